/*
 * Implements the frame encoding, the CRC and the parser that pulls frames back out of a byte
 * stream.
 */
#include "Protocol.h"

#include <algorithm>

namespace wire {

// Works bit by bit, most significant first: each byte is folded into the high half and shifted out
// eight times, XORing the polynomial whenever a 1 leaves the top.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

std::vector<std::uint8_t> Encode(const Frame& frame) {
  const std::size_t length = std::min(frame.data.size(), kMaxData);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kOverhead + length);
  bytes.push_back(frame.start);
  bytes.push_back(frame.sequence);
  bytes.push_back(frame.command);
  bytes.push_back(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), frame.data.begin(),
               frame.data.begin() + static_cast<std::ptrdiff_t>(length));
  // The CRC covers everything after the start byte, so a frame with 3 data bytes is 9 bytes long,
  // with its CRC computed over bytes 1 to 6.
  const std::uint16_t crc = Crc16(std::span(bytes).subspan(1));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return bytes;
}

void FrameParser::Feed(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Frame> FrameParser::Next() {
  std::size_t pos = 0;
  std::optional<Frame> found;
  while (pos < buffer_.size()) {
    if (buffer_[pos] != start_) {
      ++pos;
      ++skipped_;
      continue;
    }
    const std::size_t available = buffer_.size() - pos;
    // An incomplete header or frame stops the scan and keeps its bytes from pos onward, so the
    // next Feed can complete it.
    if (available < kHeaderSize) break;
    const std::size_t length = buffer_[pos + 3];
    // A bad length, like a bad CRC below, drops only the start byte, so a real frame that begins
    // inside the rejected bytes is still found.
    if (length > kMaxData) {
      ++pos;
      ++skipped_;
      continue;
    }
    if (available < kOverhead + length) break;
    const auto body = std::span(buffer_).subspan(pos + 1, kHeaderSize - 1 + length);
    const std::size_t crcAt = pos + kHeaderSize + length;
    const std::uint16_t sent =
        static_cast<std::uint16_t>((buffer_[crcAt] << 8) | buffer_[crcAt + 1]);
    if (Crc16(body) != sent) {
      ++pos;
      ++skipped_;
      continue;
    }
    Frame frame;
    frame.start = start_;
    frame.sequence = buffer_[pos + 1];
    frame.command = buffer_[pos + 2];
    frame.data.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(pos + kHeaderSize),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(crcAt));
    pos = crcAt + kCrcSize;
    found = std::move(frame);
    // Returns one frame per call; callers loop until nothing comes back.
    break;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
  return found;
}

std::size_t FrameParser::Missing() const {
  if (buffer_.empty() || buffer_[0] != start_) return 0;
  // Three header bytes so far give 6 − 3 = 3; a full header announcing 5 data bytes, with 7 bytes
  // held, gives 11 − 7 = 4.
  if (buffer_.size() < kHeaderSize) return kOverhead - buffer_.size();
  const std::size_t length = buffer_[3];
  if (length > kMaxData || buffer_.size() >= kOverhead + length) return 0;
  return kOverhead + length - buffer_.size();
}

}  // namespace wire
