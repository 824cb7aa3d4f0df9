// The menu bar and its pull-down menus. Titles and items carry "~x~" hot
// letters; items may show a key hint at their right and answer to that key
// whenever no dialog is open. F10 (kCommandMenu), Alt + a title's hot letter
// or a click opens the bar; the arrows move, Enter or an item's hot letter
// chooses, Esc closes the pull-down and then the bar. While the bar is open,
// Alt + a letter looks in the titles and a letter alone in the open
// pull-down (or, with none open, in the titles); an item's key or a
// status-line key closes the menu and gives its command.
#pragma once

#include <string>
#include <vector>

#include "editor/ui/canvas.h"
#include "editor/ui/event.h"
#include "editor/ui/geometry.h"

namespace vornix::ui {

class Application;

struct MenuItem {
  std::string name;  // empty: a separator line
  int command = 0;
  int keyCode = key::kNone;
  std::string hint;
  std::vector<MenuItem> items;  // the pull-down of a title
};

MenuItem Item(std::string name, int command, int keyCode = key::kNone, std::string hint = {});
MenuItem Separator();
MenuItem Submenu(std::string name, std::vector<MenuItem> items);

class MenuBar {
 public:
  // bounds: screen cells, one row.
  MenuBar(const Rect& bounds, std::vector<MenuItem> menus);

  const Rect& bounds() const { return bounds_; }
  const std::vector<MenuItem>& menus() const { return menus_; }
  void Draw(Canvas& screenCanvas) const;

  // The command of the item whose key this is, or 0.
  int CommandForKey(int keyCode) const;
  // The title that Alt + keyCode opens, or -1.
  int TitleForKey(int keyCode) const;
  // The title under screen column x on the bar, or -1.
  int TitleAt(int x) const;
  // The screen rectangle of a title's pull-down (frame and margins included).
  Rect BoxRect(int title) const;

  // Runs the bar until an item is chosen (its command is returned) or the
  // bar is left (0). start is the title to highlight; dropped opens its pull-down.
  int Execute(Application& app, int start, bool dropped);
  bool isOpen() const { return open_; }
  int currentTitle() const { return current_; }
  bool dropped() const { return dropped_; }
  int currentItem() const { return item_; }

 private:
  int TitleX(int title) const;
  int ItemAt(Point at) const;
  int FirstItem() const;
  void MoveItem(int step);
  // The item of the open pull-down whose hot letter keyCode is (alone), or -1.
  int ItemForLetter(int keyCode) const;
  // The title whose hot letter keyCode is (alone), or -1.
  int TitleForLetter(int keyCode) const;
  // The command of an item's key or of a status-line key, or 0.
  int KeyCommand(const Application& app, int keyCode) const;
  void DrawBox(Canvas& screenCanvas) const;

  Rect bounds_;
  std::vector<MenuItem> menus_;
  bool open_ = false;
  int current_ = 0;
  bool dropped_ = false;
  int item_ = -1;
};

}  // namespace vornix::ui
