// vornixview: shows BBS bulletins on a terminal, as plain text, as one HTML
// page or as a small web site.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/program_version.h"
#include "platform/bulletin_writer.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/run_main.h"
#include "tools/view/ansi_renderer.h"
#include "tools/view/build_site.h"
#include "tools/view/html_page.h"
#include "tools/view/terminal_keys.h"
#include "tools/view/text_renderer.h"
#include "tools/view/view_command.h"

namespace vornix {
namespace {

void WriteOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// The last component of a path, for headings.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Run(const ViewCommand& command) {
  if (command.mode == ViewMode::kSite) {
    SiteRequest request;
    request.outDir = command.siteDir;
    if (!command.files.empty()) request.configName = command.files[0];
    request.showPauses = command.showPauses;
    HostEnv env;
    BuildSite(env, request);
    return 0;
  }
  // Every file is read before anything is shown or written, so a missing one
  // stops the program without half an output.
  std::vector<std::string> bulletins;
  for (const std::string& name : command.files) bulletins.push_back(ReadWholeFile(name));

  switch (command.mode) {
    case ViewMode::kText:
      for (const std::string& b : bulletins) WriteOut(BulletinAsText(b));
      return 0;
    case ViewMode::kHtml: {
      HtmlPage page;
      std::string title;
      for (size_t i = 0; i < bulletins.size(); ++i) {
        page.AddBulletin(BaseName(command.files[i]), bulletins[i]);
        title += (i ? ", " : "") + BaseName(command.files[i]);
      }
      // Whole, like every page: a web server never sends half of it; never
      // in place of a bulletin it shows, whatever name or link leads there.
      HostEnv env;
      for (const std::string& name : command.files) env.KeepUnreplaced(name);
      WriteWholeBulletin(env, command.htmlOut, page.Finish("BBS bulletins: " + title));
      return 0;
    }
    case ViewMode::kSite:
      break;  // handled above
    case ViewMode::kTerminal: {
      bool pausing = !command.noPause && IsTerminal(STDIN_FILENO) && IsTerminal(STDOUT_FILENO);
      AnsiRenderer renderer(
          WriteOut, pausing ? std::function<PauseAnswer(std::string_view)>(WaitForKey) : nullptr);
      for (const std::string& b : bulletins) {
        PlayBulletin(b, renderer);
        if (renderer.quit()) break;
      }
      renderer.Finish();
      return 0;
    }
  }
  return 0;
}

}  // namespace
}  // namespace vornix

int main(int argc, char** argv) {
  std::optional<vornix::ViewCommand> command =
      vornix::ParseViewCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (!command) {
    std::fputs(vornix::kViewUsage, stderr);
    return 1;
  }
  if (command->help) {
    std::fputs(vornix::kViewUsage, stdout);
    return 0;
  }
  if (command->version) {
    std::puts(vornix::VersionLine("vornixview").c_str());
    return 0;
  }
  return vornix::RunMain("vornixview", [&] { return vornix::Run(*command); });
}
