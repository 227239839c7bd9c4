/*
 * Checks WriteCsv: a names line and a units line with a trailing Marker column, then records and
 * markers merged by time, each marker on a row of its own. Texts a spreadsheet would read as
 * formulas are prefixed with an apostrophe.
 */
#include "CsvExport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using logging::Channel;
using logging::DisplayStyle;
using logging::ValueType;

TEST(CsvExport, NamesUnitsRecordsAndMarkerLinesInTimeOrder) {
  logging::Log log;
  log.channels = {{ValueType::U32, "Time", "s", DisplayStyle::Float, 0.001f, 0, 3},
                  {ValueType::S16, "Min TPS", "V", DisplayStyle::Float, 0.01f, 0, 2},
                  {ValueType::U08, "Cut-off", "", DisplayStyle::OnOff, 1, 0, 0}};
  log.times = {0.1, 0.2};
  // Values are row-major, three per time; -0.004 shown with 2 digits prints as 0.00.
  log.values = {0.1, -0.004, 1,  //
                0.2, 4.5, 0};
  // The 0.15 marker lies between the two records, so its row falls between theirs. The comma and
  // quotes in the first marker force quoting and doubled quotes.
  log.markers = {{0.0, "start, \"first\""}, {0.15, "56 \u2192 2600"}, {0.9, "end"}};
  std::ostringstream out;
  logging::WriteCsv(log, out);
  EXPECT_EQ(out.str(),
            "Time,Min TPS,Cut-off,Marker\n"
            "s,V,,\n"
            "0.000,,,\"start, \"\"first\"\"\"\n"
            "0.100,0.00,1,\n"
            "0.150,,,56 \u2192 2600\n"
            "0.200,4.50,0,\n"
            "0.900,,,end\n");
}

// Texts from the log that a spreadsheet would take as formulas (a channel's
// name or units, a marker) are written as text; negative values stay numbers.
TEST(CsvExport, FormulasFromTheLogBecomeTextAndNumbersStayNumbers) {
  logging::Log log;
  log.channels = {{ValueType::U32, "Time", "s", DisplayStyle::Float, 0.001f, 0, 3},
                  {ValueType::S16, "=1+1", "@V", DisplayStyle::Float, 0.1f, 0, 1}};
  log.times = {0.1};
  log.values = {0.1, -12.5};
  log.markers = {{0.2, "-cmd|' /C calc'!A0"}, {0.3, "+SUM(A1), again"}};
  std::ostringstream out;
  logging::WriteCsv(log, out);
  EXPECT_EQ(out.str(),
            "Time,'=1+1,Marker\n"
            "s,'@V,\n"
            "0.100,-12.5,\n"
            "0.200,,'-cmd|' /C calc'!A0\n"
            "0.300,,\"'+SUM(A1), again\"\n");
}

}  // namespace
