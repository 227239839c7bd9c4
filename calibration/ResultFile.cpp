/*
 * Turns a CheckResult into rows of tokens and figures, writes them as comma-separated text, and
 * reads such text back under strict checks. RowsOf flattens the two bands into a petrol row and
 * then a gas row each. ResultCsv writes the header and every row with two-decimal figures.
 * ParseResultCsv accepts only text with that exact header, fourteen fields a line, known band,
 * fuel and verdict tokens, finite figures and at most four rows. The file functions pair a log
 * path with its result path, write through a temporary file renamed over the target, and read back
 * no more than 4096 bytes before parsing.
 */
#include "ResultFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "CsvCells.h"
#include "FileReplace.h"
#include "RegularFiles.h"
#include "Utf8Path.h"

namespace calibration {
namespace {

// The figures after the four token cells of a row, so ParseResultCsv wants exactly 4 + 10 = 14
// fields a line.
constexpr int kFigureCount = 10;

// Fixed notation with two decimals, rounded: 1.5 is written "1.50" and 0.456 is written "0.46".
std::string Figure(double value) {
  char buffer[32];
  // to_chars is free of the locale, so the file reads the same everywhere.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, end.ptr);
}

// Succeeds only when the whole text is consumed, so "1.5x" and an empty cell both fail; "inf" and
// "nan" do parse, which is why the caller also tests std::isfinite.
bool ParseFigure(const std::string& text, double* value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *value);
  return result.ec == std::errc() && result.ptr == end;
}

// A result has a row per band and fuel; its file is the header and those.
constexpr std::size_t kMaxRows = kBands.size() * kFuels.size();
// ReadResultFile asks for one byte beyond this, so it can tell a file over the limit from one
// exactly at it.
constexpr std::size_t kMaxFileBytes = 4096;

// A cell is accepted only when it equals, character for character, the token TokenOf gives for one
// of the listed values.
template <typename E, std::size_t N>
bool IsTokenOf(const std::string& text, const std::array<E, N>& values) {
  return std::any_of(values.begin(), values.end(),
                     [&text](E value) { return text == TokenOf(value); });
}

// Analysis.h has no array of verdicts like kBands and kFuels, so all eight are listed here; a
// verdict added to the enum and not added here makes files carrying it unreadable.
bool IsVerdictToken(const std::string& text) {
  const std::array<Verdict, 8> verdicts = {Verdict::Ok,         Verdict::LeanOnGas,
                                           Verdict::RichOnGas,  Verdict::NotSwitchingOnGas,
                                           Verdict::UpperLimit, Verdict::LowerLimit,
                                           Verdict::NotEnoughData, Verdict::CompensatedByEcu};
  return IsTokenOf(text, verdicts);
}

// Each cell passes through csvcells::Unguarded, the counterpart of the Guarded call in ResultCsv.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(csvcells::Unguarded(field));
  // getline yields no field after a trailing comma, so one is added: "a,b," gives three fields,
  // the last empty, as the writer meant.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

}  // namespace

// The four token columns come first, then the ten figures in the order ResultCsv writes them and
// ParseResultCsv assigns them; the three must change together.
const char* const kResultHeader =
    "band,fuel,verdict,reason,switching_per_s,lean_share,rich_share,mean_lambda_v,"
    "actuator_mean,actuator_spread,window_use,upper_share,lower_share,valid_s";

// Rows go band by band in the result's order, petrol before gas as in kFuels; verdict and reason
// come from VerdictOf and ReasonOf, so petrol shows ok once its phase is valid while gas carries
// the band's verdict.
std::vector<ResultRow> RowsOf(const CheckResult& result) {
  std::vector<ResultRow> rows;
  for (const BandVerdict& b : result.bands) {
    for (Fuel fuel : kFuels) {
      const PhaseSummary& p = fuel == Fuel::Gas ? b.gas : b.petrol;
      ResultRow row;
      row.band = TokenOf(b.band);
      row.fuel = TokenOf(fuel);
      row.verdict = TokenOf(b.VerdictOf(fuel));
      row.reason = TokenOf(b.ReasonOf(fuel));
      row.switchingPerSecond = p.switchingPerSecond;
      row.leanShare = p.leanShare;
      row.richShare = p.richShare;
      // Hundredths of a volt to volts: a mean of 45 becomes 0.45.
      row.meanLambdaVolts = p.meanLambda / 100;
      row.actuatorMean = p.actuatorMean;
      row.actuatorSpread = p.actuatorSpread;
      row.windowUse = p.windowUse;
      row.upperShare = p.upperShare;
      row.lowerShare = p.lowerShare;
      row.validSeconds = p.validSeconds;
      rows.push_back(row);
    }
  }
  return rows;
}

std::string ResultCsv(const std::vector<ResultRow>& rows) {
  std::string text = std::string(kResultHeader) + "\n";
  for (const ResultRow& r : rows) {
    for (const std::string* cell : {&r.band, &r.fuel, &r.verdict})
      text += csvcells::Guarded(*cell) + ",";
    // No comma after the reason; each figure brings its own leading comma, which keeps every line
    // at fourteen fields.
    text += csvcells::Guarded(r.reason);
    for (double v : {r.switchingPerSecond, r.leanShare, r.richShare, r.meanLambdaVolts,
                     r.actuatorMean, r.actuatorSpread, r.windowUse, r.upperShare, r.lowerShare,
                     r.validSeconds})
      text += "," + Figure(v);
    text += "\n";
  }
  return text;
}

// Lines are numbered from 1 for the header; blank lines are skipped but still counted in the
// numbers. The rows pointer is set only on success and stays untouched on any error.
bool ParseResultCsv(const std::string& text, std::vector<ResultRow>* rows, std::string* error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kResultHeader) {
    *error = "line 1: not a check result (unknown header)";
    return false;
  }
  std::vector<ResultRow> parsed;
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 4 + kFigureCount) {
      *error = "line " + std::to_string(number) + ": " + std::to_string(f.size()) +
               " fields instead of " + std::to_string(4 + kFigureCount);
      return false;
    }
    // Checked after the field count, so a well-formed fifth row is refused here.
    if (parsed.size() == kMaxRows) {
      *error = "line " + std::to_string(number) + ": more than the " + std::to_string(kMaxRows) +
               " rows of a result (one per band and fuel)";
      return false;
    }
    if (!IsTokenOf(f[0], kBands) || !IsTokenOf(f[1], kFuels) || !IsVerdictToken(f[2])) {
      *error = "line " + std::to_string(number) + ": unknown band, fuel or verdict";
      return false;
    }
    ResultRow r{f[0], f[1], f[2], f[3]};
    double* figures[kFigureCount] = {&r.switchingPerSecond, &r.leanShare,    &r.richShare,
                                     &r.meanLambdaVolts,    &r.actuatorMean, &r.actuatorSpread,
                                     &r.windowUse,          &r.upperShare,   &r.lowerShare,
                                     &r.validSeconds};
    for (int i = 0; i < kFigureCount; ++i) {
      // Rejects infinities and NaN, which from_chars accepts.
      if (!ParseFigure(f[4 + i], figures[i]) || !std::isfinite(*figures[i])) {
        *error = "line " + std::to_string(number) + ": '" + f[4 + i] + "' is not a number";
        return false;
      }
    }
    parsed.push_back(r);
  }
  *rows = std::move(parsed);
  return true;
}

namespace {
constexpr std::string_view kLogEnding = ".mlg";
constexpr std::string_view kResultEnding = ".check.csv";

// True when text is more than its ending.
bool EndsIn(std::string_view text, std::string_view ending) {
  // ".check.csv" alone is no result name, so LogPathFor gives an empty string for it rather than
  // the bare ".mlg".
  return text.size() > ending.size() && text.ends_with(ending);
}
}  // namespace

// "drive.mlg" gives "drive.check.csv"; a name without ".mlg" keeps all of it, so "drive.txt" gives
// "drive.txt.check.csv".
std::string ResultPathFor(const std::string& logPath) {
  const std::string_view stem =
      EndsIn(logPath, kLogEnding) ? std::string_view(logPath).substr(0, logPath.size() - kLogEnding.size())
                                  : std::string_view(logPath);
  return std::string(stem) + std::string(kResultEnding);
}

std::string LogPathFor(const std::string& resultPath) {
  if (!EndsIn(resultPath, kResultEnding)) return {};
  return resultPath.substr(0, resultPath.size() - kResultEnding.size()) + std::string(kLogEnding);
}

bool WriteResultFile(const std::string& path, const std::vector<ResultRow>& rows,
                     std::string* error) {
  const std::filesystem::path temporary = platform::PathFromUtf8(path + ".tmp");
  std::error_code ignored;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ResultCsv(rows);
    out.close();
    if (!out) {
      *error = "cannot write " + path + ".tmp";
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  // Over an earlier result (a plain rename would refuse on Windows).
  std::error_code replaced;
  // On either failure the temporary is removed, so no stray ".tmp" is left beside the log.
  if (!platform::RenameOver(temporary, platform::PathFromUtf8(path), replaced)) {
    *error = "cannot write " + path;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool ReadResultFile(const std::string& path, std::vector<ResultRow>* rows, std::string* error) {
  // Never more than a result can hold: a huge file is refused, not read.
  std::string text;
  std::string why;
  // The reader's own message in why is dropped; the caller sees only that the path could not be
  // opened.
  if (!regularfile::ReadStart(platform::PathFromUtf8(path), kMaxFileBytes + 1, &text, &why)) {
    *error = "cannot open " + path;
    return false;
  }
  if (text.size() > kMaxFileBytes) {
    *error = path + " is larger than a check result can be (" + std::to_string(kMaxFileBytes) +
             " bytes)";
    return false;
  }
  return ParseResultCsv(text, rows, error);
}

}  // namespace calibration
