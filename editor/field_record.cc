/*
 * Turns a list of fields into one byte run and back through a pair of functions per field. These
 * hold references, so the fields must stay in place as long as the record is used.
 */
#include "editor/field_record.h"

#include <stdexcept>

#include "common/bytes.h"

namespace vornix {

void FieldRecord::Add(uint16_t& word) {
  fields_.push_back({2, [&word](uint8_t* p) { PutU16(p, word); },
                     [&word](const uint8_t* p) { word = GetU16(p); }});
}

size_t FieldRecord::size() const {
  size_t n = 0;
  for (const Field& f : fields_) n += f.size;
  return n;
}

std::vector<uint8_t> FieldRecord::Bytes() const {
  std::vector<uint8_t> bytes(size());
  uint8_t* p = bytes.data();
  for (const Field& f : fields_) {
    f.encode(p);
    // Each field starts where the last one ended: with names of 26 bytes the third begins at byte
    // 52.
    p += f.size;
  }
  return bytes;
}

void FieldRecord::Store(std::span<const uint8_t> bytes) const {
  // Checked before the first decode, so a wrong size changes no field.
  if (bytes.size() != size()) throw std::logic_error("field record of the wrong size");
  const uint8_t* p = bytes.data();
  for (const Field& f : fields_) {
    f.decode(p);
    p += f.size;
  }
}

}  // namespace vornix
