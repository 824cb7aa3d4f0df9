// Events of the windowing layer: keys, mouse clicks and commands, with the
// key codes and the library's own command values.
#pragma once

#include <string>
#include <string_view>

#include "editor/ui/geometry.h"

namespace vornix::ui {

// The windowing layer's commands; programs number their own from 100 on.
inline constexpr int kCommandQuit = 1;
inline constexpr int kCommandMenu = 3;
inline constexpr int kCommandClose = 4;
inline constexpr int kCommandOk = 10;
inline constexpr int kCommandCancel = 11;
inline constexpr int kCommandYes = 12;

// Key codes. A character is its code page 437 byte (32..255); Ctrl+letter is
// 1..26 (Backspace 8, Tab 9 and Enter 13 among them); the other keys lie above
// 255. kAlt is added to a capital letter, a digit, a blank or a function key.
namespace key {
inline constexpr int kNone = 0;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kShiftTab = 0x101;
inline constexpr int kLeft = 0x102;
inline constexpr int kRight = 0x103;
inline constexpr int kUp = 0x104;
inline constexpr int kDown = 0x105;
inline constexpr int kHome = 0x106;
inline constexpr int kEnd = 0x107;
inline constexpr int kInsert = 0x108;
inline constexpr int kDelete = 0x109;
inline constexpr int kPageUp = 0x10A;
inline constexpr int kPageDown = 0x10B;
constexpr int F(int n) {
  return 0x110 + n;
}  // F1 .. F12
inline constexpr int kAlt = 0x1000;
constexpr int Alt(int base) {
  return kAlt | ((base >= 'a' && base <= 'z') ? base - 32 : base);
}
constexpr int Ctrl(char letter) {
  return (letter | 0x20) - 'a' + 1;
}
}  // namespace key

enum class EventKind { kNothing, kKey, kMouseDown, kMouseUp, kCommand };

// A mouse event's position is a screen cell counted from 0 (see
// screen_point.h); only the left button makes mouse events.
struct Event {
  EventKind kind = EventKind::kNothing;
  int key = key::kNone;
  Point at;
  int command = 0;

  static Event Key(int code) { return {EventKind::kKey, code, {}, 0}; }
  static Event MouseDown(Point at) { return {EventKind::kMouseDown, 0, at, 0}; }
  static Event MouseUp(Point at) { return {EventKind::kMouseUp, 0, at, 0}; }
  static Event Command(int command) { return {EventKind::kCommand, 0, {}, command}; }
  void Clear() { *this = Event{}; }
  bool IsKey(int code) const { return kind == EventKind::kKey && key == code; }
  bool IsCommand(int c) const { return kind == EventKind::kCommand && command == c; }
};

// "~F~ile": the hot letter is the character between the tildes, as a capital.
// 0 when the text has none.
int HotLetter(std::string_view tildeText);
// The text without its tildes, and its length on screen.
std::string StripTildes(std::string_view tildeText);
inline int DisplayLength(std::string_view tildeText) {
  return int(StripTildes(tildeText).size());
}
// True when key is Alt + the hot letter (a letter matches in either case).
bool IsAltHotKey(int keyCode, int hotLetter);
// True when key is the hot letter typed alone (either case).
bool IsPlainHotKey(int keyCode, int hotLetter);

}  // namespace vornix::ui
