// vornixview: shows BBS bulletins on a terminal, as plain text, as one HTML
// page or as a small web site.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/program_version.h"
#include "common/usage_refusal.h"
#include "platform/bulletin_writer.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/io_error.h"
#include "platform/run_main.h"
#include "tools/view/ansi_renderer.h"
#include "tools/view/build_site.h"
#include "tools/view/html_page.h"
#include "tools/view/terminal_keys.h"
#include "tools/view/text_renderer.h"
#include "tools/view/view_command.h"

namespace vornix {
namespace {

constexpr size_t kReadPiece = 64 * 1024;

// A failed write stops the viewer at once (a reader that went away ends it
// with the signal of a pipe, as usual).
void WriteOut(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  if (std::fflush(stdout) != 0) throw StandardOutputError(errno);
}

// The last component of a path, for headings.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the file to its end in pieces; take returns false to stop early.
void ReadInPieces(File& file, const std::function<bool(std::string_view)>& take) {
  std::string buffer(kReadPiece, '\0');
  while (size_t n = file.Read(buffer.data(), buffer.size())) {
    if (!take(std::string_view(buffer.data(), n))) return;
  }
}

int Run(const ViewCommand& command) {
  HostEnv env;
  if (command.mode == ViewMode::kSite) {
    SiteRequest request;
    request.outDir = command.siteDir;
    if (!command.files.empty()) request.configName = command.files[0];
    request.showPauses = command.showPauses;
    if (!command.historyDir.empty()) request.historyDir = command.historyDir;
    BuildSite(env, request);
    return 0;
  }
  // Every file is opened before anything is shown or written, so a missing
  // one stops the program without half an output; then each is read in
  // pieces, so that memory stays bounded whatever its size.
  std::vector<File> bulletins;
  for (const std::string& name : command.files) bulletins.push_back(env.Open(name, Access::kRead));

  switch (command.mode) {
    case ViewMode::kText:
      for (File& b : bulletins) {
        TextStream text(WriteOut);
        ReadInPieces(b, [&](std::string_view piece) {
          text.Feed(piece);
          return true;
        });
        text.Finish();
      }
      return 0;
    case ViewMode::kHtml: {
      std::string title;
      for (size_t i = 0; i < bulletins.size(); ++i) {
        title += (i ? ", " : "") + BaseName(command.files[i]);
      }
      // Whole, like every page: a web server never sends half of it; never
      // in place of a bulletin it shows, whatever name or link leads there.
      for (const std::string& name : command.files) env.KeepUnreplaced(name);
      BulletinWriter out(env, command.htmlOut);
      HtmlPageStream page([&out](std::string_view bytes) { out.Write(bytes); },
                          "BBS bulletins: " + title);
      for (size_t i = 0; i < bulletins.size(); ++i) {
        page.BeginBulletin(BaseName(command.files[i]));
        ReadInPieces(bulletins[i], [&](std::string_view piece) {
          page.Feed(piece);
          return true;
        });
        page.EndBulletin();
      }
      page.Finish();
      out.Close();
      return 0;
    }
    case ViewMode::kSite:
      break;  // handled above
    case ViewMode::kTerminal: {
      bool pausing = !command.noPause && IsTerminal(STDIN_FILENO) && IsTerminal(STDOUT_FILENO);
      AnsiRenderer renderer(
          WriteOut, pausing ? std::function<PauseAnswer(std::string_view)>(WaitForKey) : nullptr,
          UseColours(command.colour, IsTerminal(STDOUT_FILENO), std::getenv("NO_COLOR")));
      for (File& b : bulletins) {
        BulletinPlayer player(renderer);
        ReadInPieces(b, [&](std::string_view piece) { return player.Feed(piece); });
        player.Finish();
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
  const vornix::ViewCommand command =
      vornix::ParseViewCommand(std::vector<std::string>(argv + 1, argv + argc));
  return vornix::RunMain("vornixview", [&] {
    if (!command.refusal.empty()) {
      std::fputs(vornix::kViewUsage, stderr);
      std::fprintf(
          stderr, "%s\n",
          vornix::EscapeControls(vornix::UsageRefusalLine("vornixview", command.refusal)).c_str());
      return 1;
    }
    if (command.help) {
      std::fputs(vornix::kViewUsage, stdout);
      return 0;
    }
    if (command.version) {
      std::puts(vornix::VersionLine("vornixview").c_str());
      return 0;
    }
    return vornix::Run(command);
  });
}
