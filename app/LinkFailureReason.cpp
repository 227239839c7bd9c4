/*
 * Turns a link failure into a readable reason in the current language. Known failure kinds are
 * mapped to dictionary keys, the sentence is fetched from the language module, and its %1 to %4
 * markers are filled with the port, group, error number and the system's words for that number.
 * Whenever something is missing (no failure kind, no key, no usable language, no sentence), the
 * failure's own text is returned unchanged.
 */
#include "LinkFailureReason.h"

#include "ModuloLingua.h"
#include "SystemError.h"

namespace {

// The length limit passed to the language module for each sentence.
constexpr int kReasonLength = 160;

struct ReasonKey {
  int kind;
  const char* key;
};

// A kind missing from this table has no key, and its reason is the failure's own text.
const ReasonKey kReasonKeys[] = {
    {ecu::kFailureNoSuchPort, "MessCausaPortaAssente"},
    {ecu::kFailurePortBusy, "MessCausaPortaOccupata"},
    {ecu::kFailureCannotOpen, "MessCausaPortaInutilizzabile"},
    {ecu::kFailureNoPermissionJoin, "MessCausaPermessoGruppo"},
    {ecu::kFailureNoPermissionSession, "MessCausaPermessoSessione"},
    {ecu::kFailureNoPermissionDevice, "MessCausaPermessoPorta"},
    {ecu::kFailureNotSerialPort, "MessCausaNonSeriale"},
    {ecu::kFailureNoAnswer, "MessCausaNessunaRisposta"},
    {ecu::kFailureGarbledAnswer, "MessCausaRisposteIlleggibili"},
    {ecu::kFailureSlowAnswer, "MessCausaRisposteLente"},
    {ecu::kFailurePortLost, "MessCausaPortaPersa"},
    {ecu::kFailureNoPortFound, "MessCausaNessunaPorta"},
    {ecu::kFailureNoEcuOnPorts, "MessCausaNessunaCentralina"},
};

// A linear search that returns the first matching key, or nullptr.
const char* KeyOf(int kind) {
  for (const ReasonKey& entry : kReasonKeys)
    if (entry.kind == kind) return entry.key;
  return nullptr;
}

// Fills %1..%4 in one pass, so that a port name holding "%2" stays as it is.
QString Fill(const QString& sentence, const QStringList& values) {
  QString out;
  for (qsizetype i = 0; i < sentence.size(); ++i) {
    const QChar c = sentence.at(i);
    if (c == QLatin1Char('%') && i + 1 < sentence.size()) {
      // digitValue gives -1 for a character that is not a digit, so "%a" is copied as it is.
      const int place = sentence.at(i + 1).digitValue();
      // Only %1 to the number of values are filled; with four values, "%0", "%5" and a trailing
      // "%" are copied literally.
      if (place >= 1 && place <= values.size()) {
        out += values.at(place - 1);
        // Skips the digit that has just been consumed.
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

QString LinkFailureReason(const LinkFailure& failure, TModuloLingua* language) {
  // With no failure kind, the failure's text is returned as it is.
  if (failure.kind == ecu::kFailureNone) return failure.text;
  const char* key = KeyOf(failure.kind);
  if (key == nullptr || language == nullptr || !language->IsUsable()) return failure.text;
  const std::optional<QString> sentence = language->Text(QLatin1String(key), kReasonLength);
  if (!sentence) return failure.text;
  const QString systemWords =
      failure.number != 0 ? QString::fromStdString(platform::SystemErrorText(failure.number)) : QString();
  // Place markers in order: %1 port, %2 group, %3 number, %4 system words.
  return Fill(*sentence,
              {failure.port, failure.group, QString::number(failure.number), systemWords});
}
