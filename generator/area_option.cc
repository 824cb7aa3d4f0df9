/*
 * Turns the first "/F=" of the option text into an area number and rewrites the configuration in
 * memory for that one area. ParseAreaNumber and AreaOptionRefusal cut the number out through the
 * same AreaText, so a refusal quotes the very characters that were judged. ApplyAreaOption parses
 * before it writes, so a refused number leaves config untouched.
 */
#include "generator/area_option.h"

#include "common/text.h"

namespace vornix {

std::string SetExtension(std::string_view path, std::string_view extension) {
  // Without a "." find gives npos, and substr then takes the whole path.
  std::string out(path.substr(0, path.find('.')));
  out += '.';
  out += extension;
  return Cut(out, PathText::kCapacity);
}

namespace {

// The characters of the area number: up to the next blank (at least one),
// the first four of them.
std::string_view AreaText(std::string_view optionText, size_t at) {
  std::string_view rest = optionText.substr(at + 3);
  // The search starts at 1, so a blank right after "/F=" counts as a character: "/F= 5" gives "
  // 5", which ParseAreaNumber refuses.
  size_t end = rest.empty() ? 0 : rest.find(' ', 1);
  return rest.substr(0, std::min<size_t>(end, 4));
}

}  // namespace

std::string AreaOptionRefusal(std::string_view optionText) {
  size_t at = optionText.find("/F=");
  const std::string_view text = at == std::string_view::npos ? "" : AreaText(optionText, at);
  return "/F=" + std::string(text) + " is not a file area (a number from " +
         std::to_string(kFirstArea) + " to " + std::to_string(kLastArea) + ")";
}

std::optional<int> ParseAreaNumber(std::string_view optionText) {
  size_t at = optionText.find("/F=");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view digits = AreaText(optionText, at);

  // A decimal number with an optional sign, as the option's users would write it.
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  int n = 0;
  // AreaText passes on at most four characters, so n stays at or below 9999 and cannot overflow.
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "-5" is read as a number and then fails the range test; "+7" gives 7.
  if (negative) n = -n;
  if (n < kFirstArea || n > kLastArea) return std::nullopt;
  return n;
}

bool ApplyAreaOption(std::string_view optionText, ConfigRecord& config) {
  std::optional<int> area = ParseAreaNumber(optionText);
  if (!area) return false;

  config.AreasToProcess.fill(0);
  // The parsed area is in 1..999, so the index is in 0..998.
  config.AreasToProcess[*area - 1] = 1;
  const std::string extension = PadLeft(*area, 3, '0');
  config.FileListPath.Set(SetExtension(config.FileListPath.view(), extension));
  config.FileLister = 1;
  if (Contains(optionText, "/T")) {
    config.TopFiles = 1;
    config.TopFilesPath.Set(SetExtension(config.TopFilesPath.view(), extension));
  }
  config.TopUpDn = 0;
  config.TopCallers = 0;
  config.ScanActivityLog = 0;
  config.CombinedLog = 0;
  config.WhoCalledYesterday = 0;
  config.DirectVideo = 0;
  config.RunBarChart = 0;
  config.BirthdayToday = 0;
  config.BackupLogs = 0;
  config.DaysToTrim = 0;
  return true;
}

}  // namespace vornix
