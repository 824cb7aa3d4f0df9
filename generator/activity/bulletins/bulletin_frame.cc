/*
 * Sends the three lines above and the three below a bulletin's own rows, which the caller writes
 * between OpenFrame and CloseFrame.
 */
#include "generator/activity/bulletins/bulletin_frame.h"

#include <string>

#include "common/program_title.h"

namespace vornix::activity {

void OpenFrame(LineSink& sink, std::string_view title) {
  sink.Line("@CLS@");
  sink.Line(std::string(30, ' ') + "@0F@ " + std::string(title));
  sink.Line(kFrameTop);
}

void CloseFrame(LineSink& sink) {
  sink.Line(kFrameBottom);
  sink.Line(std::string(38, ' ') + std::string(kProgramTitle));
  sink.Line("@PAUSE@");
}

}  // namespace vornix::activity
