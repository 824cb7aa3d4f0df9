// A dialog's record from fields: stored bytes in the order added, tails kept.
#include "editor/field_record.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(FieldRecordTest, FieldsGiveTheirStoredBytesInOrderAndTakeThemBack) {
  Text<3> a;
  a.Decode(reinterpret_cast<const uint8_t*>("\x01xyz"));  // "x" with the tail "yz"
  uint16_t word = 0x1234;
  Text<5> b;
  b.Decode(
      reinterpret_cast<const uint8_t*>("\x09"
                                       "abcde"));  // a damaged length byte
  FieldRecord record;
  record.Add(a);
  record.Add(word);
  record.Add(b);
  ASSERT_EQ(record.size(), 4u + 2u + 6u);
  const std::vector<uint8_t> bytes = record.Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("\x01xyz\x34\x12\x09"
                                                                 "abcde",
                                                                 12));

  const std::string back("\x02QRS\xCD\xAB\x00VWXYZ", 12);
  record.Store(std::span(reinterpret_cast<const uint8_t*>(back.data()), back.size()));
  EXPECT_EQ(a.str(), "QR");
  EXPECT_EQ(a.Chars[2], 'S');
  EXPECT_EQ(word, 0xABCD);
  EXPECT_EQ(b.Length, 0);
  EXPECT_EQ(b.Chars[4], 'Z');
  EXPECT_THROW(record.Store(std::span(reinterpret_cast<const uint8_t*>(back.data()), 11)),
               std::logic_error);
}

}  // namespace
}  // namespace vornix
