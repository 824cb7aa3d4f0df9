// Plain UTF-8 text of a bulletin with the display codes stripped, for diffing
// and for reading in any editor. Lines end in LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/view/display_codes.h"

namespace vornix {

class TextRenderer : public DisplaySink {
 public:
  explicit TextRenderer(std::string& out) : out_(out) {}
  void Text(std::string_view cp437, uint8_t attribute) override;
  void LineEnd() override { out_ += '\n'; }
  void ClearScreen() override {}
  bool Pause() override { return true; }

 private:
  std::string& out_;
};

// A bulletin as plain text, written piece by piece as its bytes arrive; a
// last line without a line end gets one.
class TextStream {
 public:
  explicit TextStream(std::function<void(std::string_view)> write)
      : write_(std::move(write)), renderer_(text_), player_(renderer_) {}
  void Feed(std::string_view bytes);
  void Finish();

 private:
  void Flush();
  std::function<void(std::string_view)> write_;
  std::string text_;
  TextRenderer renderer_;
  BulletinPlayer player_;
  char last_ = '\n';  // the last byte written; a line end before anything was
};

// The whole bulletin as plain text; a last line without a line end gets one.
std::string BulletinAsText(std::string_view bytes);

}  // namespace vornix
