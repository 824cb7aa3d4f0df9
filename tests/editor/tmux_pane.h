// A program in a tmux pane (80 x 25 unless told otherwise) of a private tmux
// server: keys go in one at a time with send-keys, the screen comes back with
// capture-pane. The pane stays after the program has ended, so that what it
// left on the terminal can be read.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vornix::testing {

inline bool TmuxAvailable() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string RunShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

struct PaneOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> env;  // "NAME=value" for the program
};

class TmuxPane {
 public:
  // Starts build/<program> with args in cwd; its exit code lands in a file.
  TmuxPane(const TempDir& work, const std::string& cwd, const std::string& program,
           const std::vector<std::string>& args, const PaneOptions& options = {})
      : socket_(work / "tmux.sock"), rcFile_(work / "rc"), rows_(options.rows) {
    std::string command = "cd " + Quote(cwd) + " && env";
    for (const std::string& e : options.env) command += " " + Quote(e);
    command += " " + Quote(std::string(VORNIX_BIN_DIR) + "/" + program);
    for (const std::string& a : args) command += " " + Quote(a);
    // The shell stays a while, and with it the pane and what it shows.
    command += "; echo $? > " + Quote(rcFile_) + "; sleep 60";
    Tmux("-f /dev/null new-session -d -x " + std::to_string(options.columns) + " -y " +
         std::to_string(options.rows) + " -s t " + Quote(command));
  }
  ~TmuxPane() { Tmux("kill-server"); }

  // One key as tmux names it ("F2", "M-x", "Enter", "Escape", "y").
  void Send(const std::string& key) {
    Tmux("send-keys -t t " + Quote(key));
    // An Esc alone is told from an Alt prefix by a pause: leave it one.
    if (key == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Bytes as they are, as if the terminal had sent them (a mouse report).
  void SendBytes(const std::string& bytes) { Tmux("send-keys -t t -l " + Quote(bytes)); }
  // The pane's rows as UTF-8 text, trailing blanks removed.
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    std::string text = Tmux("capture-pane -p -t t");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rows.push_back(TrimRight(text.substr(start, end - start)));
      start = end + 1;
    }
    rows.resize(size_t(rows_));
    return rows;
  }
  // Waits until the row holds text; false after the timeout.
  bool WaitFor(int row, const std::string& text, int timeoutMs = 20000) {
    return WaitUntil(
        [&](const std::vector<std::string>& rows) {
          return rows[size_t(row)].find(text) != std::string::npos;
        },
        timeoutMs);
  }
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (done(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The program's exit code once it has ended, or -1 after the timeout.
  int WaitForExit(int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      std::string rc = RunShell("cat " + Quote(rcFile_) + " 2>/dev/null");
      if (!rc.empty()) return std::stoi(rc);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  static std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

 private:
  std::string Tmux(const std::string& args) {
    return RunShell("LC_ALL=C.UTF-8 tmux -S " + Quote(socket_) + " " + args + " 2>/dev/null");
  }
  std::string socket_;
  std::string rcFile_;
  int rows_;
};

}  // namespace vornix::testing
