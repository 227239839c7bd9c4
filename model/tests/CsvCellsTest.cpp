// Formula injection: every CSV the tool writes guards a cell a spreadsheet
// would take as a formula with an apostrophe; numbers stay numbers, and the
// tool's own files read back as written.
#include <gtest/gtest.h>

#include "Compare.h"
#include "ConfCar.h"
#include "CsvCells.h"
#include "WriteJournal.h"

namespace {

TEST(CsvCells, FormulasBecomeTextAndNumbersStayNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+SUM(A1:A9)", "'+SUM(A1:A9)"},
      {"-2+3", "'-2+3"},
      {"-cmd|' /C calc'!A0", "'-cmd|' /C calc'!A0"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"-", "'-"},
      {"-12.5 V", "'-12.5 V"},
      {"'quoted", "''quoted"},
      {"-12.5", "-12.5"},
      {"+3", "+3"},
      {"-.5", "-.5"},
      {"1e-05", "1e-05"},
      {"-1.5E+20", "-1.5E+20"},
      {"lean-on-gas", "lean-on-gas"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(csvcells::Guarded(text), written) << text;
    EXPECT_EQ(csvcells::Unguarded(csvcells::Guarded(text)), text) << text;
  }
}

TEST(CsvCells, TheJournalGuardsItsCellsAndReadsThemBack) {
  const JournalLine line = {"2026-12-10 13:23:41", "file load", -1,  -1, "-2.5",
                            "=1+1",                -1,          -1,  "",  "@evil.dmr"};
  const std::string text = FormatJournalLine(line);
  EXPECT_NE(text.find(",-2.5,'=1+1,"), std::string::npos) << text;
  EXPECT_NE(text.find(",'@evil.dmr"), std::string::npos) << text;
  const auto back = ParseJournalLine(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(*back, line);
}

TEST(CsvCells, TheComparisonGuardsFileNamesAndCaptions) {
  const Configuration factory = ConfigurationOf(ConfCar(""));
  const auto rows = CompareConfigurations(factory, factory, true);
  ASSERT_FALSE(rows.empty());
  const std::string csv = CompareCsv({rows[0]}, {"=Tipo"}, "=cmd.dmr", "-ECU");
  EXPECT_EQ(csv,
            "identifier,element,parameter,'=cmd.dmr,'-ECU,factory,differs\n"
            "1,,'=Tipo,0,0,0,no\n");
}

}  // namespace
