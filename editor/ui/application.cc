/*
 * Runs the event loop of a text-mode interface and a nested loop for each modal dialog. Init has
 * to come before Run for the bars to exist, though the code checks for their absence. Run passes
 * events to HandleEvent, which rewrites keys and clicks in place into commands, while ExecView
 * passes them to the dialog instead. Both loops fetch through NextEvent, so the screen is
 * repainted before the source is asked for input.
 */
#include "editor/ui/application.h"

#include "editor/ui/palette.h"

namespace vornix::ui {

Application::Application(Screen& screen, EventSource& events) : screen_(screen), events_(events) {}

Application::~Application() = default;

void Application::Init() {
  menuBar_ = InitMenuBar(Extent());
  statusLine_ = InitStatusLine(Extent());
}

std::unique_ptr<MenuBar> Application::InitMenuBar(Rect r) {
  r.size.height = 1;
  return std::make_unique<MenuBar>(r, std::vector<MenuItem>{});
}

std::unique_ptr<StatusLine> Application::InitStatusLine(Rect r) {
  r = {{r.left(), r.bottom() - 1}, {r.Width(), 1}};
  return std::make_unique<StatusLine>(r, std::vector<StatusItem>{});
}

Rect Application::DesktopRect() const {
  // A missing bar leaves its row to the desktop. On 25 rows with both bars, the desktop covers
  // rows 1 to 23.
  const Rect all = Extent();
  const int top = menuBar_ ? menuBar_->bounds().bottom() : all.top();
  const int bottom = statusLine_ ? statusLine_->bounds().top() : all.bottom();
  return Rect::Spanning({all.left(), top}, {all.right(), bottom});
}

void Application::Redraw() {
  Canvas canvas(screen_);
  // Hidden first, because the active dialog shows it again only when its focused control reports a
  // cursor position.
  screen_.SetCursorVisible(false);
  const Rect desk = DesktopRect();
  canvas.Fill(desk, color::kDesktopChar, color::kDesktop);
  for (size_t i = 0; i < dialogs_.size(); ++i) dialogs_[i]->Draw(canvas, i + 1 == dialogs_.size());
  // The bars come after the dialogs, so a dialog or shadow reaching past the desktop does not
  // cover them.
  if (statusLine_) statusLine_->Draw(canvas);
  if (menuBar_) menuBar_->Draw(canvas);
}

bool Application::NextEvent(Event& event) {
  // Queued events skip the repaint; the screen catches up before the next event from the source.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  Redraw();
  return events_.GetEvent(event);
}

void Application::Run() {
  quit_ = false;
  Event event;
  while (!quit_) {
    if (!NextEvent(event)) break;
    HandleEvent(event);
  }
  // Set when the input ends too, so quitting() holds after Run either way.
  quit_ = true;
}

void Application::RunMenu(Event& event, int title, bool dropped) {
  const int command = menuBar_->Execute(*this, title, dropped);
  if (command) {
    event = Event::Command(command);
  } else {
    event.Clear();
  }
}

void Application::HandleEvent(Event& event) {
  if (event.kind == EventKind::kKey && menuBar_) {
    if (int command = menuBar_->CommandForKey(event.key)) {
      event = Event::Command(command);
    } else if (int title = menuBar_->TitleForKey(event.key); title >= 0) {
      RunMenu(event, title, true);
    }
  }
  if (event.kind == EventKind::kKey && statusLine_) {
    if (int command = statusLine_->CommandForKey(event.key)) event = Event::Command(command);
  }
  if (event.kind == EventKind::kMouseDown) {
    if (menuBar_ && menuBar_->bounds().Contains(event.at)) {
      const int title = menuBar_->TitleAt(event.at.x);
      if (title >= 0) {
        RunMenu(event, title, true);
      } else {
        event.Clear();
      }
    } else if (statusLine_ && statusLine_->bounds().Contains(event.at)) {
      if (int command = statusLine_->CommandAt(event.at.x)) {
        event = Event::Command(command);
      } else {
        event.Clear();
      }
    }
  }
  if (event.kind == EventKind::kCommand) {
    if (event.command == kCommandMenu && menuBar_) {
      RunMenu(event, 0, false);
    }
    // Tests the event as it stands now, because the menu opened just above may have turned it into
    // the quit command.
    if (event.IsCommand(kCommandQuit)) {
      quit_ = true;
      event.Clear();
    }
  }
}

int Application::ExecView(Dialog& dialog) {
  const Rect desk = DesktopRect();
  const Rect b = dialog.bounds();
  if (dialog.centred()) {
    // On a desktop 80 by 23 that starts at row 1, a 40 by 10 dialog lands at column 20, row 1 + 6
    // = 7.
    dialog.Place({desk.left() + (desk.Width() - b.Width()) / 2,
                  desk.top() + (desk.Height() - b.Height()) / 2});
  } else {
    dialog.Place({desk.left() + b.left(), desk.top() + b.top()});
  }
  dialog.ResetEndState();
  dialog.FocusFirst();
  dialogs_.push_back(&dialog);
  Event event;
  while (dialog.endState() == 0) {
    if (!NextEvent(event)) {
      dialog.EndModal(kCommandCancel);
      break;
    }
    dialog.HandleEvent(event);
  }
  dialogs_.pop_back();
  return dialog.endState();
}

}  // namespace vornix::ui
