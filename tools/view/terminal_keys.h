// The terminal the viewer runs on: whether a descriptor is a terminal, and
// waiting for one key press at a "@PAUSE@".
#pragma once

#include <string_view>

#include "tools/view/pause_answer.h"

namespace vornix {

bool IsTerminal(int fd);

// Shows prompt on standard output and waits for one key on standard input,
// which must be a terminal, with echo and line editing off for the wait. Keys
// typed before the prompt are dropped, those typed after it never are.
// Q, Esc or Ctrl-C quit, N skips to the next bulletin, any other key (and an
// ended input) goes on.
PauseAnswer WaitForKey(std::string_view prompt);

}  // namespace vornix
