/*
 * Tests the check result file. RowsOf turns a Check result into one row per band and fuel.
 * ResultCsv and WriteResultFile put those rows into CSV text that keeps two decimals, and
 * ParseResultCsv and ReadResultFile read it back or refuse it with an error that names the line.
 * SomeRows builds the fixture the tests share, and ResultPathFor and LogPathFor map a log's name
 * to its result's name and back.
 */
#include "ResultFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "SyntheticDrive.h"

namespace {

using calibration::ResultRow;

// Idle on petrol with the default wave, then idle on gas held at position 0.08, so gas reads lean.
// Nothing is driven at 2500 rpm, so both rows for that band carry not-recorded.
std::vector<ResultRow> SomeRows() {
  calibration::testing::Recording r;
  r.Phase(false, 800, 25).Phase(true, 800, 25, {0.08, 0.08, 0, 1});
  return calibration::RowsOf(calibration::Check(r.samples, r.car));
}

TEST(ResultFile, RowsPerBandAndFuelInAFixedOrder) {
  const auto rows = SomeRows();
  // Two bands times two fuels, ordered band first and then fuel, as the expected table lists them.
  ASSERT_EQ(rows.size(), 4u);
  const char* expected[][4] = {
      {"idle", "petrol", "ok", ""},
      {"idle", "gas", "lean-on-gas", ""},
      {"2500", "petrol", "not-enough-data", "not-recorded"},
      {"2500", "gas", "not-enough-data", "not-recorded"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].band, expected[i][0]);
    EXPECT_EQ(rows[i].fuel, expected[i][1]);
    EXPECT_EQ(rows[i].verdict, expected[i][2]);
    EXPECT_EQ(rows[i].reason, expected[i][3]);
  }
  // The gas wave is constant at 0.08, and on the default car's 0-1 V scale that mean reads as
  // about 0.08 V.
  EXPECT_NEAR(rows[1].meanLambdaVolts, 0.08, 0.01);
}

TEST(ResultFile, WrittenBesideTheLogAndReadBack) {
  const std::string folder = ::testing::TempDir();
  const std::string log = folder + "/drive-" + std::to_string(::getpid()) + ".mlg";
  const std::string path = calibration::ResultPathFor(log);
  // The last four characters (".mlg") are dropped and ".check.csv" is added, e.g. drive-123.mlg
  // becomes drive-123.check.csv.
  EXPECT_EQ(path, log.substr(0, log.size() - 4) + ".check.csv");
  // And back from a result to its log; a name that is no result's has none.
  EXPECT_EQ(calibration::LogPathFor(path), log);
  // Each of these gets no log path: a name without the result suffix, a suffix with no stem before
  // it, and a name with text after the suffix.
  for (const char* other : {"drive.csv", ".check.csv", "drive.check.csv.tmp"})
    EXPECT_EQ(calibration::LogPathFor(other), "") << other;
  auto rows = SomeRows();
  // Rounding to two decimals should bring this back as 123.46.
  for (auto& row : rows) row.actuatorMean = 123.456;  // kept to two decimals
  std::string error;
  ASSERT_TRUE(calibration::WriteResultFile(path, rows, &error)) << error;
  std::vector<ResultRow> back;
  ASSERT_TRUE(calibration::ReadResultFile(path, &back, &error)) << error;
  // The file keeps two decimals of every figure.
  ASSERT_EQ(back.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].band, rows[i].band);
    EXPECT_EQ(back[i].verdict, rows[i].verdict);
    EXPECT_EQ(back[i].reason, rows[i].reason);
    EXPECT_NEAR(back[i].actuatorMean, 123.46, 1e-9);
    // 0.005 is half the last kept decimal, the most that rounding to two places can move a figure.
    EXPECT_NEAR(back[i].validSeconds, rows[i].validSeconds, 0.005);
    EXPECT_NEAR(back[i].meanLambdaVolts, rows[i].meanLambdaVolts, 0.005);
  }
  std::remove(path.c_str());
  // Once the file is removed, reading it must fail with a "cannot open" error.
  EXPECT_FALSE(calibration::ReadResultFile(path, &back, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);

  // A file far larger than a result is refused without being read whole.
  std::ofstream(path, std::ios::binary) << std::string(8u << 20, 'x');
  EXPECT_FALSE(calibration::ReadResultFile(path, &back, &error));
  EXPECT_NE(error.find("larger than a check result"), std::string::npos) << error;
  std::remove(path.c_str());
}

// Negative figures stay numbers a spreadsheet sums; the file reads back as
// written. A text cell a spreadsheet would take as a formula is guarded.
TEST(ResultFile, FiguresStayNumbersAndTextCellsAreGuarded) {
  auto rows = SomeRows();
  rows[0].meanLambdaVolts = -0.5;
  rows[0].actuatorSpread = -12.25;
  // A cell starting with '=' would be run as a formula, so the CSV must write it with a leading
  // apostrophe, and parsing must remove that apostrophe again.
  rows[1].reason = "=HYPERLINK(\"http://x\")";
  const std::string text = calibration::ResultCsv(rows);
  EXPECT_NE(text.find(",-0.50,"), std::string::npos) << text;
  EXPECT_NE(text.find(",-12.25,"), std::string::npos) << text;
  EXPECT_NE(text.find(",'=HYPERLINK("), std::string::npos) << text;
  std::vector<ResultRow> back;
  std::string error;
  ASSERT_TRUE(calibration::ParseResultCsv(text, &back, &error)) << error;
  ASSERT_EQ(back.size(), rows.size());
  EXPECT_EQ(back[1].reason, rows[1].reason);
  EXPECT_EQ(back[0].meanLambdaVolts, -0.5);
  EXPECT_EQ(back[0].actuatorSpread, -12.25);
  // Writing the parsed rows again gives the same text byte for byte, so both the guard and the
  // two-decimal figures survive a round trip.
  EXPECT_EQ(calibration::ResultCsv(back), text);
}

TEST(ResultFile, RefusesWhatIsNotAResult) {
  const std::string header = std::string(calibration::kResultHeader) + "\n";
  // Each case pairs some input text with a fragment that the parse error must contain.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"Time,RPM\n1,800\n", "not a check result"},
      {"", "not a check result"},
      {header + "idle,gas,ok,,1,2\n", "line 2: 6 fields"},
      {header + "idle,gas,ok,,1,0.5,0.5,0.45,100,3,0.1,0,0,x\n", "line 2: 'x' is not a number"},
      // A figure that is no number, a verdict the check never gives, more
      // rows than bands and fuels.
      {header + "idle,gas,ok,,1,0.5,0.5,nan,100,3,0.1,0,0,20\n", "line 2: 'nan' is not a number"},
      {header + "idle,gas,ok,,1,0.5,0.5,0.45,inf,3,0.1,0,0,20\n", "line 2: 'inf' is not a number"},
      {header + "idle,gas,splendid,,1,0.5,0.5,0.45,100,3,0.1,0,0,20\n", "line 2: unknown band"},
      {header + "idle,diesel,ok,,1,0.5,0.5,0.45,100,3,0.1,0,0,20\n", "line 2: unknown band"},
      {[&header] {
         std::string text = header;
         for (int i = 0; i < 20000; ++i) text += "idle,gas,ok,,1,0.5,0.5,0.45,100,3,0.1,0,0,20\n";
         return text;
       }(),
       "line 6: more than the 4 rows"},
  };
  for (const auto& c : cases) {
    std::vector<ResultRow> rows;
    std::string error;
    // Every case must fail to parse.
    EXPECT_FALSE(calibration::ParseResultCsv(c.text, &rows, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
