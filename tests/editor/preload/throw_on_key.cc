// Preloaded into vornixcfg by the tests (LD_PRELOAD): the first key read from
// the terminal throws std::bad_alloc, as running out of memory in the middle
// of the windowed phase would. Everything else is the terminal library's own.
#include <dlfcn.h>

#include <new>

// The terminal library's wget_wch; its types are pointers either way.
extern "C" int wget_wch(void* window, unsigned int* ch) {
  using Real = int (*)(void*, unsigned int*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "wget_wch"));
  const int got = real(window, ch);
  if (got != -1) throw std::bad_alloc();  // -1 is the library's ERR
  return got;
}
