// A dialog's data record built from fields of the configuration's records.
// Each field gives its bytes as stored in the file (a text's length byte and
// all its character bytes, the tail behind the text included; a word's two
// bytes, low byte first), one field after another in the order they were
// added, which is the order of the dialog's controls. The exchange with the
// controls is therefore byte for byte what the file holds, and a field that
// no control changed goes back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/text.h"

namespace vornix {

class FieldRecord {
 public:
  template <size_t N>
  void Add(Text<N>& field) {
    fields_.push_back({Text<N>::kSize, [&field](uint8_t* p) { field.Encode(p); },
                       [&field](const uint8_t* p) { field.Decode(p); }});
  }
  void Add(uint16_t& word);

  size_t size() const;
  // The fields' bytes, one field after another.
  std::vector<uint8_t> Bytes() const;
  // Stores bytes back into the fields. REQUIRES: bytes.size() == size().
  void Store(std::span<const uint8_t> bytes) const;

 private:
  struct Field {
    size_t size;
    std::function<void(uint8_t*)> encode;
    std::function<void(const uint8_t*)> decode;
  };
  std::vector<Field> fields_;
};

}  // namespace vornix
