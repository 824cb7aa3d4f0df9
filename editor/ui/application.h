// The application: a menu bar on the first screen line, the status line on
// the last, the desktop in between, and the modal dialogs executed on it.
//
// Programs derive from it and replace HandleEvent (calling this one first),
// InitMenuBar and InitStatusLine; Init() builds the bar and the line through
// them. Keys and clicks for the menu bar and the status line act only while
// no dialog is open; a chosen item becomes a command event.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "editor/ui/dialog.h"
#include "editor/ui/event_source.h"
#include "editor/ui/menu.h"
#include "editor/ui/status_line.h"
#include "platform/screen.h"

namespace vornix::ui {

class Application {
 public:
  Application(Screen& screen, EventSource& events);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Builds the menu bar and the status line.
  void Init();
  // The event loop, until kCommandQuit (or the end of the input).
  void Run();
  // Executes dialog modally on the desktop and returns the command that
  // ended it (kCommandCancel when the input ends).
  int ExecView(Dialog& dialog);

  virtual void HandleEvent(Event& event);

  // The whole screen and the desktop between the bar and the status line.
  static Rect Extent() { return {{0, 0}, {Screen::kColumns, Screen::kRows}}; }
  Rect DesktopRect() const;

  // An event to handle before the next one from the source.
  void PutEvent(const Event& event) { pending_.push_back(event); }
  // Draws everything and takes the next event. False when the input ended.
  bool NextEvent(Event& event);
  void Redraw();

  Screen& screen() { return screen_; }
  MenuBar* menuBar() const { return menuBar_.get(); }
  StatusLine* statusLine() const { return statusLine_.get(); }
  bool quitting() const { return quit_; }

 protected:
  virtual std::unique_ptr<MenuBar> InitMenuBar(Rect r);
  virtual std::unique_ptr<StatusLine> InitStatusLine(Rect r);

 private:
  // Opens the menu bar and turns its answer into a command event (or clears it).
  void RunMenu(Event& event, int title, bool dropped);

  Screen& screen_;
  EventSource& events_;
  std::unique_ptr<MenuBar> menuBar_;
  std::unique_ptr<StatusLine> statusLine_;
  std::vector<Dialog*> dialogs_;  // executing, the top one last
  std::deque<Event> pending_;
  bool quit_ = false;
};

}  // namespace vornix::ui
