#include "tools/view/new_files_feed.h"

#include <cstdio>

namespace vornix {

namespace {

// Text for XML content and attributes; control characters have no place in
// XML 1.0 and go (the history's texts carry none, being turned from code
// page 437 into their pictures).
void AppendXml(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
}

// An IRI's piece: letters, digits and - . _ ~ stay, every other byte is
// percent-encoded.
std::string Encoded(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string IsoDay(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// The day as an Atom date: its start, in the board's own time (given as UTC,
// for the BBS keeps no zone).
std::string AtomDate(const CalendarDate& d) {
  return IsoDay(d) + "T00:00:00Z";
}

}  // namespace

std::string NewFilesFeed(std::string_view siteTitle, const BoardHistory& history) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  out += "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<title>";
  AppendXml(out, "New files - " + std::string(siteTitle));
  out += "</title>\n<id>urn:vornix:" + Encoded(siteTitle) + ":new-files</id>\n";
  out += "<updated>" + AtomDate(history.lastDay.value_or(CalendarDate{})) + "</updated>\n";
  out += "<author><name>";
  AppendXml(out, siteTitle);
  out += "</name></author>\n<link rel=\"alternate\" href=\"index.html\"/>\n";
  if (history.lastDay) {
    const int first = DayNumber(*history.lastDay) - kFeedDays + 1;
    // The newest first, as feed readers list them.
    for (auto it = history.newFiles.rbegin(); it != history.newFiles.rend(); ++it) {
      const FeedFile& f = *it;
      if (DayNumber(f.day) < first) continue;
      out += "<entry>\n<title>";
      AppendXml(out, f.file + " in " + f.areaName);
      out += "</title>\n<id>urn:vornix:" + Encoded(siteTitle) + ":new-file:" + IsoDay(f.day) + ":" +
             std::to_string(f.area) + ":" + Encoded(f.file) + ":" + std::to_string(f.bytes) +
             "</id>\n";
      out += "<updated>" + AtomDate(f.day) + "</updated>\n<summary type=\"text\">";
      AppendXml(out, f.file + ", " + std::to_string(f.bytes) + " bytes, area " +
                         std::to_string(f.area) + " " + f.areaName + ": " + f.description);
      out += "</summary>\n<category term=\"area-" + std::to_string(f.area) + "\" label=\"";
      AppendXml(out, f.areaName);
      out += "\"/>\n</entry>\n";
    }
  }
  out += "</feed>\n";
  return out;
}

}  // namespace vornix
