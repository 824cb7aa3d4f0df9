// vornix: the bulletin generator. Placeholder until the run driver lands.
#include <cstdio>

int main() {
  std::puts("vornix: run driver not built yet");
  return 0;
}
