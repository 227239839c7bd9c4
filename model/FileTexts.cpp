/*
 * Copies UTF-8 text while dropping the bidirectional control characters. At each position
 * BidiControlAt returns the byte length of a control that starts there, or 0. The loop skips that
 * many bytes, or copies one byte.
 */
#include "FileTexts.h"

namespace filetexts {
namespace {

// The UTF-8 length of a bidirectional control starting at, or 0.
std::size_t BidiControlAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    // Bytes past the end read as 0, which matches no pattern, so a control cut off at the end of
    // the text is copied as it is.
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  if (byte(0) == 0xD8 && byte(1) == 0x9C) return 2;  // U+061C
  if (byte(0) != 0xE2) return 0;
  const unsigned second = byte(1);
  const unsigned third = byte(2);
  if (second == 0x80 && (third == 0x8E || third == 0x8F)) return 3;   // U+200E, U+200F
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) return 3;    // U+202A..U+202E
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;    // U+2066..U+2069
  return 0;
}

}  // namespace

std::string WithoutBidiControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    if (const std::size_t length = BidiControlAt(utf8, at)) {
      at += length;
      continue;
    }
    // Every other byte is copied singly, so invalid UTF-8 passes through untouched.
    out.push_back(utf8[at++]);
  }
  return out;
}

}  // namespace filetexts
