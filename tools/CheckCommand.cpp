/*
 * Implements the check command, which judges the gas calibration from a recorded log.
 * ParseCheckOptions starts from the factory configuration, lets the command line override the
 * probe type, probe offset and change-over temperature, and only at the end turns the probe into
 * the low and high lambda limits. RunCheckCommand then reads the log, warns when the log was read
 * only in part, runs the check on the log's samples and prints the result as CSV or as text. The
 * exit code comes from the result, except when the options are bad or the log cannot be read or
 * checked.
 */
#include "CheckCommand.h"

#include <cmath>
#include <iomanip>
#include <new>
#include <sstream>

#include "Companion.h"
#include "ConfCar.h"
#include "FromLive.h"
#include "FromLog.h"
#include "LiveBlocks.h"
#include "LogReader.h"
#include "Parameters.h"
#include "ResultFile.h"
#include "Utf8Path.h"

namespace {

// Probe types are list positions, so --probe accepts 0 to kProbeTypes - 1.
constexpr int kProbeTypes = 6;
// The offset is one byte of hundredths of a volt.
constexpr double kMaxProbeOffset = 2.55;

// Accepts text only when the whole of it reads as a number within [low, high] in the classic
// locale. So "1,5" and "1.5V" fail, and so does a trailing space, because eof is not reached.
bool ParseNumber(const std::string& text, double low, double high, double* value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  if (!(in >> v) || !in.eof() || !(v >= low && v <= high)) return false;
  *value = v;
  return true;
}

// Uses the classic locale so the decimal mark is always '.'. For example, Fixed(3.14159, 2) gives
// "3.14".
std::string Fixed(double value, int digits) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(digits) << value;
  return out.str();
}

// Turns a share from 0 to 1 into a whole percentage. For example, 0.456 gives "46 %".
std::string Percent(double share) {
  return Fixed(share * 100, 0) + " %";
}

// meanLambda is divided by 100 before printing in volts, so 84 prints as "0.84 V". The actuator
// figures and the limit shares are added only for the gas phase.
std::string Figures(const calibration::PhaseSummary& p) {
  std::string text = "switching " + Fixed(p.switchingPerSecond, 1) + "/s, lean " +
                     Percent(p.leanShare) + ", mean " + Fixed(p.meanLambda / 100, 2) + " V";
  if (p.fuel == calibration::Fuel::Gas) {
    text += ", actuator " + Fixed(p.actuatorMean, 0) + " +- " + Fixed(p.actuatorSpread, 0) +
            " steps, upper limit " + Percent(p.upperShare) + ", lower limit " +
            Percent(p.lowerShare);
  }
  return text + " (" + Fixed(p.validSeconds, 1) + " s counted)";
}

// Pads with spaces to width to line up the columns; longer text is kept whole.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

bool IsCheckCommand(const std::string& name) {
  return name == "check";
}

const char* CheckUsage() {
  return "  check FILE.mlg [--csv] [--probe N] [--probe-offset V] [--warm DEGREES]\n"
         "                             the gas calibration check of a recorded log: a\n"
         "                             verdict per band (idle, 2500 rpm) and fuel; probe\n"
         "                             type N is its list position 0..5, V the 0.8-1.6 V\n"
         "                             probe's offset in volts, DEGREES the change-over\n"
         "                             temperature (factory values unless given); exit\n"
         "                             0 all OK, 3 something to adjust, 1 not enough data\n";
}

// Because the lambda scale is computed after the loop, the order of the options does not matter. A
// repeated option overwrites the earlier one, and a second operand is an error. A lone "-" is
// taken as the file name, since only arguments longer than one character that start with '-' count
// as options.
bool ParseCheckOptions(const std::vector<std::string>& args, CheckOptions* options,
                       std::string* error) {
  // What the log does not hold starts as the factory configuration.
  ConfCar factory("factory.dmr");
  options->car = calibration::CarSettingsOf(factory);
  double probe = static_cast<double>(factory.GetValue(params::Number(params::Id::LambdaProbeType)));
  double offset =
      static_cast<double>(factory.GetValue(params::Number(params::Id::LambdaReferenceOffset)));
  double warm = options->car.changeOverTemperature;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--csv") {
      options->csv = true;
      continue;
    }
    if (a == "--probe" || a == "--probe-offset" || a == "--warm") {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      // The increment consumes the value, so it is not read again as an operand.
      const std::string& value = args[++i];
      bool ok = false;
      if (a == "--probe") {
        // Only whole numbers pass: "2.0" is accepted, while "2.5" fails the trunc comparison.
        ok = ParseNumber(value, 0, kProbeTypes - 1, &probe) && probe == std::trunc(probe);
      } else if (a == "--probe-offset") {
        ok = ParseNumber(value, 0, kMaxProbeOffset, &offset);
      } else {
        ok = ParseNumber(value, -40, 150, &warm) && warm == std::trunc(warm);
      }
      if (!ok) {
        *error = "bad value '" + value + "' for " + a;
        return false;
      }
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    }
    if (!options->file.empty()) {
      *error = "check takes one log";
      return false;
    }
    options->file = a;
  }
  if (options->file.empty()) {
    *error = "check needs a log (FILE.mlg)";
    return false;
  }
  // The offset in volts is turned into whole hundredths before the probe type and offset become
  // the low and high lambda limits.
  const auto scale = live::LambdaScale(static_cast<int>(probe), params::WholeHundredths(offset));
  options->car.lambdaLow = scale[0];
  options->car.lambdaHigh = scale[1];
  options->car.changeOverTemperature = static_cast<int>(warm);
  return true;
}

// In CSV mode only the result rows are printed. In text mode each band prints one line per fuel in
// kFuels order: the verdict, followed by the reason when data was lacking, or else the phase
// figures.
void PrintCheck(const calibration::CheckResult& result, bool csv, std::ostream& out) {
  if (csv) {
    out << calibration::ResultCsv(calibration::RowsOf(result));
    return;
  }
  for (const calibration::BandVerdict& band : result.bands) {
    const char* bandText = band.band == calibration::Band::Idle ? "idle" : "2500 rpm";
    for (calibration::Fuel fuel : calibration::kFuels) {
      const calibration::Verdict verdict = band.VerdictOf(fuel);
      const calibration::Reason reason = band.ReasonOf(fuel);
      const auto& phase = fuel == calibration::Fuel::Gas ? band.gas : band.petrol;
      out << Padded(bandText, 10) << Padded(calibration::TokenOf(fuel), 8)
          << calibration::TextOf(verdict);
      if (verdict == calibration::Verdict::NotEnoughData) {
        out << ": " << calibration::TextOf(reason);
      } else {
        out << "; " << Figures(phase);
      }
      out << "\n";
      // What to do: under the gas line (the band's verdict), and under any
      // line that lacks data.
      if (fuel == calibration::Fuel::Gas || verdict == calibration::Verdict::NotEnoughData)
        out << std::string(18, ' ') << calibration::RecommendationOf(verdict, reason) << "\n";
    }
  }
}

// Returns kExitUsage for bad options and kExitBadFile for a log that cannot be read or does not
// fit in memory. Otherwise it returns what ExitCodeOf gives for the result.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CheckOptions options;
  std::string error;
  if (!ParseCheckOptions(args, &options, &error)) {
    err << "ecuctl: " << error << " (ecuctl help shows the commands)\n";
    return kExitUsage;
  }
  const logging::ReadResult read = logging::ReadLog(platform::PathFromUtf8(options.file));
  if (!read.ok) {
    err << "ecuctl: " << options.file << " cannot be read: " << read.error << "\n";
    return kExitBadFile;
  }
  // A log that was cut short is still checked, and the warning names where reading stopped.
  if (!read.log.stoppedEarly.empty()) {
    err << "ecuctl: " << options.file << " is read up to its last whole block ("
        << read.log.stoppedEarly << ")\n";
  }
  // The samples of a very long log may not fit beside it: said, not aborted.
  calibration::CheckResult result;
  // Only std::bad_alloc is caught here, and it is reported as a log too long to check.
  try {
    result = calibration::Check(calibration::SamplesOf(read.log), options.car);
  } catch (const std::bad_alloc&) {
    err << "ecuctl: " << options.file << " is too long to check in the memory available\n";
    return kExitBadFile;
  }
  PrintCheck(result, options.csv, out);
  const int code = calibration::ExitCodeOf(result);
  // This note goes to err, while the verdicts already printed to out stay usable.
  if (code == kCheckNotEnoughData)
    err << "ecuctl: " << options.file << " has not enough data for every band\n";
  return code;
}
