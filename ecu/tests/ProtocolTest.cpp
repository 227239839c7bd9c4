/*
 * Checks the wire framing in four ways: Crc16 against a standard check input, Encode against fixed
 * frames byte for byte, FrameParser fed one byte at a time, and FrameParser on noise and a
 * corrupted frame that come before good ones. It also checks that a parser ignores frames whose
 * start byte belongs to the other direction.
 */
#include "Protocol.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using wire::Frame;
using wire::FrameParser;

// Converts text to raw bytes with no terminating zero, so the CRC sees exactly the characters
// given.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Crc16, MatchesTheCcittFalseCheckValue) {
  EXPECT_EQ(wire::Crc16(Bytes("123456789")), 0x29B1);
}

// Worked examples of the protocol document, byte for byte.
TEST(Encode, GivesTheDocumentedFrames) {
  const struct {
    Frame frame;
    std::vector<std::uint8_t> bytes;
  } examples[] = {
      {{wire::kRequestStart, 0x10, 0x01, {}}, {0xA5, 0x10, 0x01, 0x00, 0xBC, 0xCE}},
      {{wire::kReplyStart, 0x13, 0x82, {0x19, 0, 0, 3, 0, 0x66, 0xB2}},
       {0x5A, 0x13, 0x82, 0x07, 0x19, 0x00, 0x00, 0x03, 0x00, 0x66, 0xB2, 0xDB, 0xD3}},
      {{wire::kRequestStart, 0x15, 0x03, {0x07, 1, 0, 0, 5}},
       {0xA5, 0x15, 0x03, 0x05, 0x07, 0x01, 0x00, 0x00, 0x05, 0x9E, 0x72}},
      {{wire::kReplyStart, 0x18, 0x7F, {0x03, 0x06}},
       {0x5A, 0x18, 0x7F, 0x02, 0x03, 0x06, 0xDA, 0x15}},
      {{wire::kRequestStart, 0x1B, 0x05, {0x45, 0x52}},
       {0xA5, 0x1B, 0x05, 0x02, 0x45, 0x52, 0xA3, 0x02}},
  };
  for (const auto& e : examples) EXPECT_EQ(wire::Encode(e.frame), e.bytes);
}

TEST(FrameParser, RoundTripsAFrameFedOneByteAtATime) {
  const Frame sent{wire::kRequestStart, 7, 0x03, {25, 0, 1, 0, 102}};
  FrameParser parser(wire::kRequestStart);
  std::optional<Frame> got;
  const std::vector<std::uint8_t> bytes = wire::Encode(sent);
  // i is the number of bytes fed before this step. The frame is complete only after its last byte,
  // so got must stay empty on every pass.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_FALSE(got.has_value());
    // What is still missing: the rest of the header until its length byte
    // tells, then exactly the rest of the frame.
    const std::size_t missing = i < wire::kHeaderSize ? wire::kOverhead - i : bytes.size() - i;
    // With nothing fed yet the expected count is 0, not kOverhead. After the first byte, i is 1
    // and kOverhead - 1 is expected, until i reaches kHeaderSize.
    EXPECT_EQ(parser.Missing(), i == 0 ? 0 : missing) << i;
    parser.Feed(std::span(&bytes[i], 1));
    got = parser.Next();
  }
  // Once the whole frame has been fed and Next has taken it, nothing is owed.
  EXPECT_EQ(parser.Missing(), 0u);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->sequence, 7);
  EXPECT_EQ(got->command, 0x03);
  EXPECT_EQ(got->data, sent.data);
}

TEST(FrameParser, FindsFramesAfterGarbageAndAfterABrokenFrame) {
  const Frame first{wire::kReplyStart, 1, 0x81, {18, 0, 1, 23}};
  const Frame second{wire::kReplyStart, 2, 0x87, {}};
  auto broken = wire::Encode(first);
  broken[5] ^= 0x10;                                                  // a flipped bit in the data
  std::vector<std::uint8_t> stream = {0x00, 0x5A, 0xFF, 0x5A, 0x40};  // noise, fake starts
  stream.insert(stream.end(), broken.begin(), broken.end());
  const auto good1 = wire::Encode(first);
  const auto good2 = wire::Encode(second);
  stream.insert(stream.end(), good1.begin(), good1.end());
  stream.insert(stream.end(), good2.begin(), good2.end());

  FrameParser parser(wire::kReplyStart);
  parser.Feed(stream);
  // Only the good copy of first and then second come out; the broken copy yields no frame.
  auto a = parser.Next();
  auto b = parser.Next();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->sequence, 1);
  EXPECT_EQ(a->data, first.data);
  EXPECT_EQ(b->sequence, 2);
  EXPECT_FALSE(parser.Next().has_value());
  // The skipped count covers at least the whole broken frame; the noise before it may add more.
  EXPECT_GT(parser.Skipped(), broken.size() - 1);
}

TEST(FrameParser, IgnoresFramesOfTheOtherDirection) {
  FrameParser parser(wire::kReplyStart);
  // A request frame, even a well-formed one, is no frame to a parser that waits for reply starts.
  parser.Feed(wire::Encode({wire::kRequestStart, 3, 0x07, {}}));
  EXPECT_FALSE(parser.Next().has_value());
}

}  // namespace
