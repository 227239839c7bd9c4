// Bidirectional controls are dropped from texts read from files, and from
// nothing else: letters of every script, other marks and broken UTF-8 stay.
#include <gtest/gtest.h>

#include "FileTexts.h"
#include "VehicleCard.h"

namespace {

TEST(FileTexts, BidirectionalControlsAreDroppedAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"AB\u202E123CD", "AB123CD"},                       // right-to-left override
      {"\u202A\u202B\u202C\u202D\u202E", ""},             // embeddings, pop, overrides
      {"\u2066x\u2067y\u2068z\u2069", "xyz"},             // isolates
      {"a\u200Eb\u200Fc\u061Cd", "abcd"},                 // marks
      {"\u200D\u2060\u202F\u2065", "\u200D\u2060\u202F\u2065"},  // neighbours stay
      {"Niccol\u00F2 \u0141\u00F3d\u017A \u0645\u0631\u062D\u0628\u0627", "Niccol\u00F2 \u0141\u00F3d\u017A \u0645\u0631\u062D\u0628\u0627"},
      {"56 \u2192 2600", "56 \u2192 2600"},
      {"cut \xE2\x80", "cut \xE2\x80"},  // a control cut short is no control
      {"\xD8", "\xD8"},
  };
  for (const auto& [text, kept] : cases)
    EXPECT_EQ(filetexts::WithoutBidiControls(text), kept) << text;
}

TEST(FileTexts, AVehicleCardReadsWithoutThem) {
  const vehicle::Card card =
      vehicle::ParseCard("plate=AB 123 CD\nmake=\u202EtaiF\nowner=\u2067Rossi\u2069\nnotes=a\u200Fb\n");
  EXPECT_EQ(card.plate, "AB 123 CD");
  EXPECT_EQ(card.make, "taiF");
  EXPECT_EQ(card.owner, "Rossi");
  EXPECT_EQ(card.notes, "ab");
}

}  // namespace
