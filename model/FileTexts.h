// Texts that come from files (a log's channel names, units, markers and info
// text, a vehicle card's fields, the workshop's details) are shown in the
// chart, the windows and the PDF. Bidirectional controls in them (the
// embeddings and overrides U+202A..U+202E, the isolates U+2066..U+2069, the
// marks U+200E, U+200F and U+061C) would turn the text around it, so a
// right-to-left override makes "AB123CD" print as "DC321BA". They are
// dropped where such a text is read, by this one helper; every other
// character stays as it is (bytes that are no UTF-8 among them).
#pragma once

#include <string>
#include <string_view>

namespace filetexts {

std::string WithoutBidiControls(std::string_view utf8);

}  // namespace filetexts
