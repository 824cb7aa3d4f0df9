/*
 * Builds user names, towns, file names, descriptions and area names by choosing from fixed word
 * tables, in most cases with a hash of the seed and an index from Mix. Nothing is remembered
 * between calls, so entries may be asked for in any order and come out the same. The four hashing
 * functions use the keys index * 4 + 1 to index * 4 + 4, which differ modulo 4, so no two of them
 * share a hash input. Adding, removing or reordering table entries changes what an existing seed
 * produces.
 */
#include "tools/sample/sample_names.h"

#include "tools/sample/sample_random.h"

namespace vornix::sample {

namespace {

// Reduces a hash to a table position by remainder: the value 125 in a table of 60 takes entry 5.
// The table must not be empty, as the remainder would divide by zero. An entry listed twice is
// drawn twice as often.
template <typename T>
std::string_view Pick(const std::vector<T>& table, uint64_t value) {
  return table[value % table.size()];
}

const std::vector<std::string_view> kFirstNames = {
    "James",   "Mary",    "Robert",   "Patricia",   "John",    "Jennifer", "Michael", "Linda",
    "David",   "Barbara", "William",  "Susan",      "Richard", "Jessica",  "Joseph",  "Sarah",
    "Thomas",  "Karen",   "Charles",  "Nancy",      "Daniel",  "Lisa",     "Matthew", "Betty",
    "Anthony", "Sandra",  "Mark",     "Ashley",     "Steven",  "Kimberly", "Paul",    "Donna",
    "Andrew",  "Carol",   "Joshua",   "Michelle",   "Kenneth", "Emily",    "Kevin",   "Amanda",
    "Brian",   "Melissa", "George",   "Deborah",    "Timothy", "Laura",    "Ronald",  "Rebecca",
    "Edward",  "Sharon",  "Jason",    "Cynthia",    "Jeffrey", "Kathleen", "Gary",    "Angela",
    "Ryan",    "Shirley", "Nicholas", "Christopher"};

const std::vector<std::string_view> kLastNames = {
    "Smith",    "Johnson",   "Williams", "Brown",     "Jones",    "Garcia",   "Miller",
    "Davis",    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Gonzalez", "Wilson",
    "Anderson", "Thomas",    "Taylor",   "Moore",     "Jackson",  "Martin",   "Lee",
    "Perez",    "Thompson",  "White",    "Harris",    "Sanchez",  "Clark",    "Ramirez",
    "Lewis",    "Robinson",  "Walker",   "Young",     "Allen",    "King",     "Wright",
    "Scott",    "Torres",    "Nguyen",   "Hill",      "Flores",   "Green",    "Adams",
    "Nelson",   "Baker",     "Hall",     "Rivera",    "Campbell", "Mitchell", "Carter",
    "Roberts",  "Gomez",     "Phillips", "Evans",     "Turner",   "Diaz",     "Parker",
    "Cruz",     "Edwards",   "Collins",  "Montgomery"};

// UserCity returns these texts unchanged and nothing trims them, so a new entry must itself keep
// to the length and the forbidden texts given in the header.
const std::vector<std::string_view> kCities = {
    "Springfield, IL",  "Portland, OR",   "Austin, TX",      "Denver, CO",       "Boston, MA",
    "Seattle, WA",      "Phoenix, AZ",    "Dayton, OH",      "Raleigh, NC",      "Tulsa, OK",
    "Omaha, NE",        "Madison, WI",    "Albany, NY",      "Richmond, VA",     "Tampa, FL",
    "Reno, NV",         "Boise, ID",      "Fargo, ND",       "Mobile, AL",       "Provo, UT",
    "Lincoln, NE",      "Salem, OR",      "Des Moines, IA",  "Little Rock, AR",  "Kansas City, MO",
    "Colorado Springs", "Long Beach, CA", "Baton Rouge, LA", "Grand Rapids, MI", "Ann Arbor, MI",
    "Knoxville, TN",    "Lexington, KY",  "Hartford, CT",    "Burlington, VT",   "Manchester, NH",
    "Providence, RI",   "Wilmington, DE", "Charleston, SC",  "Savannah, GA",     "Anchorage, AK",
    "Honolulu, HI",     "Cheyenne, WY",   "Billings, MT",    "Sioux Falls, SD",  "Toronto, ONT",
    "Ottawa, ONT",      "Winnipeg, MB",   "Halifax, NS"};

// Prefixes have at most 5 letters and suffixes at most 4, so a pair can reach 9, one more than a
// DOS base name holds; SampleFileName cuts the excess.
const std::vector<std::string_view> kFilePrefixes = {
    "SUPER", "MEGA", "KEWL",  "DOS",  "WIN",   "NET",  "BBS",  "TEXT",  "GAME",  "ART",
    "FONT",  "DISK", "EDIT",  "VGA",  "MOD",   "ANSI", "ZIP",  "MAIL",  "CHESS", "STAR",
    "QUICK", "TINY", "HYPER", "COMM", "PRINT", "MENU", "TREK", "SPACE", "WORD",  "CALC"};
// The empty entry lets a prefix stand alone, as in "CHESS.ZIP".
const std::vector<std::string_view> kFileSuffixes = {"UTIL", "DEMO", "PAK",  "TOOL", "VIEW",
                                                     "PLAY", "COPY", "SCAN", "ED",   "MAN",
                                                     "DOC",  "KIT",  "X",    "PRO",  ""};
// Repeats act as weights: ".ZIP" fills 4 of the 10 places, so about 40 percent of the files get
// it.
const std::vector<std::string_view> kFileExtensions = {".ZIP", ".ZIP", ".ZIP", ".ARJ", ".LZH",
                                                       ".EXE", ".TXT", ".GIF", ".ZOO", ".ZIP"};

const std::vector<std::string_view> kSubjects = {
    "Text editor",         "VGA demo",      "Chess game",      "ANSI art pack",
    "Offline mail reader", "Disk utility",  "Font collection", "Modem test kit",
    "Door game",           "Screen saver",  "Virus scanner",   "BBS list",
    "Terminal program",    "Space shooter", "Tax calculator",  "Recipe database",
    "Music module",        "GIF viewer",    "File manager",    "Star Trek trivia"};
const std::vector<std::string_view> kQualifiers = {"for DOS",  "for Windows 3.1", "shareware",
                                                   "freeware", "for OS/2",        "public domain"};
// The empty entry stands for no extra text; SampleFileDescription tests for it so that no space is
// left at the end.
const std::vector<std::string_view> kExtras = {"",
                                               "with mouse support",
                                               "- registered version",
                                               "by The Night Coders",
                                               "v2.1, bug fixes",
                                               "updated monthly",
                                               "- needs a 386 and 4 MB of RAM",
                                               "with source code in Turbo Pascal",
                                               "- the sysop's favourite"};

// The position is the area number less one, so inserting an entry renames the areas after it.
const std::vector<std::string_view> kAreaNames = {
    "General Files", "DOS Utilities",     "Windows Programs",
    "Games",         "Graphics and GIFs", "Communications",
    "Programming",   "BBS Utilities",     "Door Games",
    "Text Files",    "Music and MODs",    "OS/2",
    "Amiga",         "Macintosh",         "Business",
    "Education",     "Ham Radio",         "Virus Scanners",
    "Sysop Files",   "New Uploads"};

const std::vector<std::string_view> kConferences = {
    "Main Board", "Programming", "Games", "Hardware", "For Sale", "Sysops", "Politics", "Humour"};
const std::vector<std::string_view> kDoors = {
    "Legend of the Red Dragon", "TradeWars 2002", "Usurper",
    "Barren Realms Elite",      "Global War",     "Solar Realms"};

}  // namespace

std::string UserName(uint64_t seed, uint64_t index) {
  // The fixed accounts are settled before any hashing, so their names do not depend on the seed.
  // The deleted record gives an empty name, which callers have to expect.
  switch (index) {
    case kSysopUser:
      return "SYSOP";
    case kGuestUser:
      return "GUEST";
    case kLowerCaseUser:
      return "jimmy hacker";
    case kDeletedUser:
      return "";
  }
  // One hash supplies all parts of the name, each from a different shift. Both name tables hold 60
  // entries, so without the shift James would always be a Smith.
  uint64_t h = Mix(seed, index * 4 + 1);
  std::string name(Pick(kFirstNames, h));
  // Of the 40 outcomes, 0 to 25 become the letters A to Z and the rest mean no initial, so about
  // 65 percent of users have one: 2 gives "C.", 30 gives none.
  uint64_t initial = (h >> 20) % 40;
  if (initial < 26) {
    name += ' ';
    name += char('A' + initial);
    name += '.';
  }
  name += ' ';
  // The longest result is "Christopher", a space and an initial with its point, a space and
  // "Montgomery": 11 + 3 + 1 + 10 = 25 characters, exactly the header's limit. Nothing is cut
  // here, so a longer table entry would break it.
  name += Pick(kLastNames, h >> 32);
  return name;
}

std::string UserCity(uint64_t seed, uint64_t index) {
  // A key of its own keeps the town independent of the name. The fixed users get a town as well,
  // even the one with the empty name.
  return std::string(Pick(kCities, Mix(seed, index * 4 + 2)));
}

std::string SampleFileName(uint64_t seed, uint64_t index) {
  uint64_t h = Mix(seed, index * 4 + 3);
  std::string base = std::string(Pick(kFilePrefixes, h)) + std::string(Pick(kFileSuffixes, h >> 8));
  // One name in four gets a digit, which varies names built from the same two words. Different
  // indexes can still give the same file name.
  if (((h >> 16) & 3) == 0) base += char('0' + (h >> 24) % 10);
  // The cut comes after the digit and before the extension, so the extension stays whole. "PRINT"
  // + "UTIL" + "7" has 10 characters and becomes "PRINTUTI", losing the digit too.
  if (base.size() > 8) base.resize(8);
  return base + std::string(Pick(kFileExtensions, h >> 40));
}

std::string SampleFileDescription(uint64_t seed, uint64_t index) {
  uint64_t h = Mix(seed, index * 4 + 4);
  std::string text =
      std::string(Pick(kSubjects, h)) + " " + std::string(Pick(kQualifiers, h >> 16));
  std::string_view extra = Pick(kExtras, h >> 32);
  if (!extra.empty()) text += " " + std::string(extra);
  // The longest parts make 19 + 1 + 15 + 1 + 32 = 68 characters, so a few descriptions lose their
  // end: "Offline mail reader for Windows 3.1 with source code in Turbo Pascal" stops at "Turbo
  // Pa".
  if (text.size() > 64) text.resize(64);
  return text;
}

std::string AreaName(int area) {
  // Area numbers start at 1 and the table holds 20 names, so 20 is "New Uploads" and 21 becomes
  // "File Area 21". The lower bound is tested first because a negative number cast to size_t would
  // turn huge; zero and below also take the numbered form.
  if (area >= 1 && size_t(area) <= kAreaNames.size()) return std::string(kAreaNames[area - 1]);
  return "File Area " + std::to_string(area);
}

// This and the accessors below hand out references to the tables themselves, valid while the
// program runs. The vectors are filled during start-up, so initialisers of globals in other source
// files must not rely on them.
const std::vector<std::string_view>& ConferenceNames() {
  return kConferences;
}
const std::vector<std::string_view>& DoorNames() {
  return kDoors;
}
const std::vector<std::string_view>& FirstNames() {
  return kFirstNames;
}
const std::vector<std::string_view>& LastNames() {
  return kLastNames;
}
const std::vector<std::string_view>& Cities() {
  return kCities;
}

}  // namespace vornix::sample
