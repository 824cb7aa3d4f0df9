/*
 * Runs the menu bar and its pull-down in an event loop of its own and draws them. Execute and its
 * helpers change the shared state (current_, dropped_, item_) and Draw shows it while open_ is
 * set. TitleX and BoxRect give the places for both drawing and mouse hits, so a change of layout
 * belongs there. CommandForKey and TitleForKey need no open bar.
 */
#include "editor/ui/menu.h"

#include <algorithm>

#include "editor/ui/application.h"
#include "editor/ui/palette.h"

namespace vornix::ui {

namespace {
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                  kHorizontal = 0xC4, kVertical = 0xB3, kTeeLeft = 0xC3, kTeeRight = 0xB4;

bool IsSeparator(const MenuItem& item) {
  return item.name.empty();
}
}  // namespace

MenuItem Item(std::string name, int command, int keyCode, std::string hint) {
  return MenuItem{std::move(name), command, keyCode, std::move(hint), {}};
}

MenuItem Separator() {
  return MenuItem{};
}

MenuItem Submenu(std::string name, std::vector<MenuItem> items) {
  return MenuItem{std::move(name), 0, key::kNone, {}, std::move(items)};
}

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus)
    : bounds_(bounds), menus_(std::move(menus)) {}

// A title takes its display length plus a blank on either side: on a bar at column 0, two titles
// of length 4 start at columns 1 and 7.
int MenuBar::TitleX(int title) const {
  int x = bounds_.left() + 1;
  for (int i = 0; i < title; ++i) x += DisplayLength(menus_[size_t(i)].name) + 2;
  return x;
}

int MenuBar::TitleAt(int x) const {
  for (int i = 0; i < int(menus_.size()); ++i) {
    const int start = TitleX(i);
    if (x >= start && x < start + DisplayLength(menus_[size_t(i)].name) + 2) return i;
  }
  return -1;
}

int MenuBar::CommandForKey(int keyCode) const {
  if (keyCode == key::kNone) return 0;
  for (const MenuItem& menu : menus_) {
    // A match without a command is passed over, since 0 tells the caller that nothing was found.
    if (menu.keyCode == keyCode && menu.command) return menu.command;
    for (const MenuItem& item : menu.items)
      if (item.keyCode == keyCode && item.command) return item.command;
  }
  return 0;
}

int MenuBar::TitleForKey(int keyCode) const {
  for (int i = 0; i < int(menus_.size()); ++i)
    if (IsAltHotKey(keyCode, HotLetter(menus_[size_t(i)].name))) return i;
  // The system menu's hot character cannot be typed; Alt+Space opens it.
  if (keyCode == key::Alt(' ') && !menus_.empty()) {
    // This applies only when the first title's hot character lies outside ASCII; otherwise
    // Alt+Space opens nothing here.
    const int hot = HotLetter(menus_[0].name);
    if (hot >= 0x80) return 0;
  }
  return -1;
}

Rect MenuBar::BoxRect(int title) const {
  const MenuItem& menu = menus_[size_t(title)];
  int w = 10;
  for (const MenuItem& item : menu.items) {
    if (IsSeparator(item)) continue;
    // The 6 columns are a margin, a frame and a blank on both sides; a hint adds itself and two
    // blanks. A name of 4 with a hint of 3 needs 4 + 6 + 3 + 2 = 15 columns.
    int l = DisplayLength(item.name) + 6;
    if (!item.hint.empty()) l += int(item.hint.size()) + 2;
    w = std::max(w, l);
  }
  const int h = int(menu.items.size()) + 2;
  int x = TitleX(title);
  // A box that would pass the right edge is moved left until it ends there.
  if (x + w > Screen::kColumns) x = Screen::kColumns - w;
  return {{x, bounds_.bottom()}, {w, h}};
}

int MenuBar::ItemAt(Point at) const {
  const Rect box = BoxRect(current_);
  // The outer margin columns hit nothing, but the frame columns beside an item count as the item.
  if (!box.Contains(at) || at.x < box.left() + 1 || at.x >= box.right() - 1) return -1;
  const int i = at.y - box.top() - 1;
  const auto& items = menus_[size_t(current_)].items;
  if (i < 0 || i >= int(items.size()) || IsSeparator(items[size_t(i)])) return -1;
  return i;
}

int MenuBar::FirstItem() const {
  const auto& items = menus_[size_t(current_)].items;
  for (int i = 0; i < int(items.size()); ++i)
    if (!IsSeparator(items[size_t(i)])) return i;
  return -1;
}

// Steps up or down past separators and wraps round: with 5 items, up from item 0 gives (0 - 1 + 5)
// % 5 = 4. At most n tries are made, so a pull-down of separators alone leaves item_ as it was.
void MenuBar::MoveItem(int step) {
  const auto& items = menus_[size_t(current_)].items;
  const int n = int(items.size());
  if (n == 0) return;
  int i = item_;
  for (int tries = 0; tries < n; ++tries) {
    i = (i + step + n) % n;
    if (!IsSeparator(items[size_t(i)])) {
      item_ = i;
      return;
    }
  }
}

int MenuBar::ItemForLetter(int keyCode) const {
  for (int i = 0; i < int(menus_[size_t(current_)].items.size()); ++i) {
    if (IsPlainHotKey(keyCode, HotLetter(menus_[size_t(current_)].items[size_t(i)].name))) return i;
  }
  return -1;
}

int MenuBar::TitleForLetter(int keyCode) const {
  for (int i = 0; i < int(menus_.size()); ++i)
    if (IsPlainHotKey(keyCode, HotLetter(menus_[size_t(i)].name))) return i;
  return -1;
}

// The menus are asked first, so a key found in both gives the menu's command.
int MenuBar::KeyCommand(const Application& app, int keyCode) const {
  if (int command = CommandForKey(keyCode)) return command;
  if (const StatusLine* status = app.statusLine()) return status->CommandForKey(keyCode);
  return 0;
}

// Returns 0 when the bar is left without a choice, when the events end, or at once when there are
// no menus. Only the titles' own items can be chosen; deeper levels are not opened.
int MenuBar::Execute(Application& app, int start, bool dropped) {
  if (menus_.empty()) return 0;
  const int n = int(menus_.size());
  open_ = true;
  // A start outside the titles, such as the -1 of a failed title search, falls on the nearest one.
  current_ = std::clamp(start, 0, n - 1);
  dropped_ = dropped;
  item_ = FirstItem();
  int result = 0;
  auto openTitle = [&](int title) {
    current_ = title;
    dropped_ = true;
    item_ = FirstItem();
  };
  // Stores the item's command as the result. An item without a command gives false, and the menu
  // stays open.
  auto choose = [&](int item) -> bool {
    const MenuItem& chosen = menus_[size_t(current_)].items[size_t(item)];
    if (!chosen.command) return false;
    result = chosen.command;
    return true;
  };

  Event e;
  bool running = true;
  // running is tested first, so no further event is taken from the application after a choice.
  while (running && app.NextEvent(e)) {
    if (e.kind == EventKind::kKey) {
      const int k = e.key;
      if (k == key::kEsc) {
        if (dropped_) {
          dropped_ = false;
        } else {
          running = false;
        }
      } else if (k == key::F(10)) {
        running = false;
      } else if (k == key::kLeft || k == key::kRight) {
        // Adding n - 1 steps left without going negative: with 4 titles, left from 0 gives 3.
        // dropped_ is kept, so an open pull-down moves along to the neighbour.
        current_ = (current_ + (k == key::kLeft ? n - 1 : 1)) % n;
        item_ = FirstItem();
      } else if (dropped_ && (k == key::kUp || k == key::kDown)) {
        MoveItem(k == key::kUp ? -1 : 1);
      } else if (k == key::kEnter || k == key::kDown) {
        // With a pull-down open, Down was taken by the branch above; here it opens one, as Enter
        // does.
        if (!dropped_) {
          openTitle(current_);
        } else if (item_ >= 0 && choose(item_)) {
          running = false;
        }
      } else if (int title = TitleForKey(k); title >= 0) {
        // Alt + a letter looks in the bar's titles ...
        openTitle(title);
      } else if (dropped_ && ItemForLetter(k) >= 0) {
        // ... a letter alone in the open pull-down, or in the bar's titles.
        item_ = ItemForLetter(k);
        if (choose(item_)) running = false;
      } else if (int title = TitleForLetter(k); !dropped_ && title >= 0) {
        openTitle(title);
      } else if (int command = KeyCommand(app, k)) {
        // An item's key or a status-line key closes the menu and acts.
        result = command;
        running = false;
      }
    } else if (e.kind == EventKind::kMouseDown) {
      // Only presses are handled: the release belonging to the click that opened the bar changes
      // nothing.
      if (bounds_.Contains(e.at)) {
        const int title = TitleAt(e.at.x);
        if (title >= 0) {
          openTitle(title);
        } else {
          running = false;
        }
      } else if (dropped_ && BoxRect(current_).Contains(e.at)) {
        const int item = ItemAt(e.at);
        // A separator or the frame's top and bottom give -1, and the click leaves the menu open.
        if (item >= 0) {
          item_ = item;
          if (choose(item)) running = false;
        }
      } else {
        running = false;
      }
    }
  }
  open_ = false;
  dropped_ = false;
  return result;
}

void MenuBar::Draw(Canvas& screenCanvas) const {
  Canvas bar = screenCanvas.Sub(bounds_);
  bar.Fill(bounds_.AtOrigin(), ' ', color::kMenuNormal);
  for (int i = 0; i < int(menus_.size()); ++i) {
    const bool lit = open_ && i == current_;
    const uint8_t attr = lit ? color::kMenuSelected : color::kMenuNormal;
    const uint8_t hot = lit ? color::kMenuSelectedHot : color::kMenuHot;
    const int x = TitleX(i) - bounds_.left();
    const int l = DisplayLength(menus_[size_t(i)].name);
    if (x + l >= bounds_.Width()) break;
    bar.Put(x, 0, ' ', attr);
    bar.WriteHot(x + 1, 0, menus_[size_t(i)].name, attr, hot);
    bar.Put(x + l + 1, 0, ' ', attr);
  }
  // The pull-down hangs below the bar's single row, so it needs the whole screen's canvas.
  if (open_ && dropped_) DrawBox(screenCanvas);
}

void MenuBar::DrawBox(Canvas& screenCanvas) const {
  const Rect r = BoxRect(current_);
  // The shadow is two strips, two columns at the right from one row down and one row below from
  // two columns in. They meet at the corner without overlapping, so no cell is shaded twice.
  screenCanvas.Shade({{r.right(), r.top() + 1}, {2, r.Height()}});
  screenCanvas.Shade({{r.left() + 2, r.bottom()}, {r.Width() - 2, 1}});
  Canvas box = screenCanvas.Sub(r);
  const int w = r.Width(), h = r.Height();
  const uint8_t normal = color::kMenuNormal;
  box.Fill(r.AtOrigin(), ' ', normal);
  // Draws one row of the box between the margin columns 0 and w - 1, which stay blank.
  auto line = [&](int y, uint8_t left, uint8_t fill, uint8_t right) {
    box.Put(1, y, left, normal);
    for (int x = 2; x < w - 2; ++x) box.Put(x, y, fill, normal);
    box.Put(w - 2, y, right, normal);
  };
  line(0, kTopLeft, kHorizontal, kTopRight);
  line(h - 1, kBottomLeft, kHorizontal, kBottomRight);
  const auto& items = menus_[size_t(current_)].items;
  for (int i = 0; i < int(items.size()); ++i) {
    const int y = i + 1;
    const MenuItem& item = items[size_t(i)];
    if (IsSeparator(item)) {
      line(y, kTeeLeft, kHorizontal, kTeeRight);
      continue;
    }
    line(y, kVertical, ' ', kVertical);
    const bool lit = i == item_;
    const uint8_t attr = lit ? color::kMenuSelected : normal;
    const uint8_t hot = lit ? color::kMenuSelectedHot : color::kMenuHot;
    box.Fill({{2, y}, {w - 4, 1}}, ' ', attr);
    box.WriteHot(3, y, item.name, attr, hot);
    // The hint ends one blank before the right frame: in a box 15 wide, a hint of 3 takes columns
    // 9 to 11.
    if (!item.hint.empty()) box.Write(w - 3 - int(item.hint.size()), y, item.hint, attr);
  }
}

}  // namespace vornix::ui
