// What the sysop answers at a "@PAUSE@" on the terminal.
#pragma once

namespace vornix {

enum class PauseAnswer {
  kGoOn,          // any other key
  kNextBulletin,  // N: skip the rest of this bulletin
  kQuit,          // Q, Esc or Ctrl-C: stop the viewer
};

}  // namespace vornix
