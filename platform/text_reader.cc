#include "platform/text_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>

namespace vornix {

namespace {

// The first LF or Ctrl-Z in [at, end), or end: one pass over the bytes,
// sixteen at a time where the processor has SSE2.
const char* FindLineEnd(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8('\x1A');
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, ctrlZ)));
    if (mask != 0) return at + std::countr_zero(unsigned(mask));
  }
#endif
  for (; at < end; ++at) {
    if (*at == '\n' || *at == '\x1A') return at;
  }
  return end;
}

}  // namespace

TextReader::TextReader(File file, size_t bufferSize)
    : file_(std::move(file)), scope_(file_.path()), buffer_(std::max<size_t>(bufferSize, 1)) {}

TextReader::TextReader(std::string_view dosName) : TextReader(File::Open(dosName, Access::kRead)) {}

bool TextReader::Fill() {
  if (ended_) return false;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  at_ = 0;
  if (end_ == 0) ended_ = true;
  if (end_ > 0 && tap_) tap_(std::string_view(buffer_.data(), end_));
  return end_ > 0;
}

bool TextReader::AtEnd() {
  if (at_ == end_ && !Fill()) return true;
  return buffer_[at_] == '\x1A';
}

std::string TextReader::ReadLine(size_t capacity) {
  std::string line;
  ReadLineInto(line, capacity);
  return line;
}

void TextReader::ReadLineInto(std::string& line, size_t capacity) {
  // One byte more than the capacity is kept: a CR there may still turn out
  // to be the line end's, which is no part of the line.
  const size_t keep = capacity + 1;
  bool overflow = false;
  line.clear();
  while (true) {
    if (at_ == end_ && !Fill()) break;
    const char* begin = buffer_.data() + at_;
    const char* const bufferEnd = buffer_.data() + end_;
    const char* found = FindLineEnd(begin, bufferEnd);
    const char* stop = found != bufferEnd && *found == '\n' ? found : nullptr;
    const char* z = found != bufferEnd && *found == '\x1A' ? found : nullptr;
    const char* pieceEnd = found;
    const size_t piece = size_t(pieceEnd - begin);
    const size_t room = keep - std::min(keep, line.size());
    line.append(begin, std::min(piece, room));
    overflow |= piece > room;
    if (z) {
      // Ctrl-Z ends the text: the line stops here and the reader stays at it.
      at_ = size_t(z - buffer_.data());
      break;
    }
    if (stop) {
      at_ = size_t(stop - buffer_.data()) + 1;
      break;
    }
    at_ = end_;
  }
  if (!overflow && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > capacity) line.resize(capacity);
}

}  // namespace vornix
