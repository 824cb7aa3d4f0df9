// The path settings of the configuration with the captions under which the
// editor's Paths dialog shows them, so that every program names a setting
// the way the sysop sees it there.
#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

#include "common/config_record.h"

namespace vornix {

struct PathSetting {
  PathText ConfigRecord::*Field;
  // Exactly as the dialog shows it (one has a trailing blank).
  std::string_view Caption;
  // The width of the caption's label in the dialog (a caption may pass it).
  int LabelWidth;
  // The caption without trailing blanks, for messages.
  constexpr std::string_view Name() const {
    std::string_view name = Caption;
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
  }
};

// In the order of the dialog.
inline constexpr std::array<PathSetting, 9> kPathSettings = {{
    {&ConfigRecord::FileListPath, "Path\\Name File list", 22},
    {&ConfigRecord::TopUpDnPath, "Path\\Name Top ul/dl", 22},
    {&ConfigRecord::TopCallsPath, "Path\\Name Top Calls", 22},
    {&ConfigRecord::NodeBulletinDir, "Path for Activity.xxx", 22},
    {&ConfigRecord::WhoYestPath, "Path\\Name Who Yest ", 22},
    {&ConfigRecord::TopFilesPath, "Path\\Name Top 15 Files", 23},
    {&ConfigRecord::BarChartPath, "Path\\Name of BarChart", 22},
    {&ConfigRecord::BirthdayPath, "Path\\Name for Birthdays", 22},
    {&ConfigRecord::BbsDir, "Path for Makewild.dat", 22},
}};

// The setting of field (one of the nine).
constexpr const PathSetting& PathSettingOf(PathText ConfigRecord::*field) {
  for (const PathSetting& setting : kPathSettings) {
    if (setting.Field == field) return setting;
  }
  throw std::invalid_argument("not a path setting");
}

}  // namespace vornix
