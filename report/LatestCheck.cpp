/*
 * Finds the newest readable check result under a folder and turns its gas rows into report bands
 * with translated texts. Result files are gathered recursively and sorted newest first, and each
 * is read in turn until one yields at least one gas row. The check's time comes from the done
 * marker of the matching log, or else from the file's own time. Every displayed word passes
 * through TextOf, which prefers the dictionary and falls back to the Italian text or the raw
 * token.
 */
#include "LatestCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "Guide.h"
#include "History.h"
#include "LogReader.h"
#include "ReportDates.h"
#include "ResultFile.h"
#include "Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// A token of the result file, the dictionary key of its text and the Italian
// text kept when the dictionary has none.
struct Word {
  const char* token;
  const char* key;
  const char* italian;
};

const Word kBands[] = {
    {"idle", "LabelBandaMinimo", "Minimo"},
    {"2500", "LabelBandaGiri", "2500 giri/min"},
};

const Word kVerdicts[] = {
    {"ok", "EsitoOk", "OK"},
    {"lean-on-gas", "EsitoMagro", "Magro a gas"},
    {"rich-on-gas", "EsitoRicco", "Ricco a gas"},
    {"lambda-not-switching", "EsitoSondaFerma", "Lambda non commuta a gas"},
    {"actuator-upper-limit", "EsitoLimiteSup", "Attuatore al limite superiore"},
    {"actuator-lower-limit", "EsitoLimiteInf", "Attuatore al limite inferiore"},
    {"not-enough-data", "EsitoDatiInsufficienti", "Dati insufficienti"},
    {"compensated-by-ecu", "EsitoCompensato", "Riduttore compensato dalla centralina"},
};

const Word kAdvice[] = {
    {"ok", "ConsiglioOk", "Nessuna regolazione necessaria."},
    {"lean-on-gas", "ConsiglioMagro",
     "Arricchire: aprire un poco la regolazione del gas su riduttore o miscelatore; controllare "
     "perdite e filtro."},
    {"rich-on-gas", "ConsiglioRicco",
     "Smagrire: chiudere un poco la regolazione del gas su riduttore o miscelatore."},
    {"lambda-not-switching", "ConsiglioSonda",
     "Controllare la sonda lambda, il suo cablaggio e il tipo di emulazione."},
    {"actuator-upper-limit", "ConsiglioLimiteSup",
     "Attuatore senza corsa: aprire la regolazione del gas finché lavora dentro la sua finestra."},
    {"actuator-lower-limit", "ConsiglioLimiteInf",
     "Attuatore senza corsa: chiudere la regolazione del gas finché lavora dentro la sua "
     "finestra."},
    {"compensated-by-ecu", "ConsiglioCompensato",
     "La centralina compensa il riduttore: regolare il gas finché l'attuatore lavora vicino al "
     "default a benzina (aprire se sta sopra, chiudere se sotto)."},
};

// The words of a band's figures.
const Word kFigureWords[] = {
    {"actuator", "LabelVisAtt", "Attuatore"},
    {"steps", "UnitaPassi", "passi"},
};

// Why a band has no verdict.
const Word kReasons[] = {
    {"not-recorded", "MotivoNonRegistrato", "Fase non ancora registrata."},
    {"too-short", "MotivoBreve", "Meno di 20 s nella fascia di giri."},
    {"cold", "MotivoFreddo", "Motore freddo: attendere che si scaldi."},
    {"not-steady", "MotivoNonStabile", "Giri non stabili: tenerli fermi per 20 s."},
    {"no-switching", "MotivoSondaBenzina", "La sonda non commuta a benzina: controllarla."},
    {"no-petrol-reference", "MotivoRiferimento",
     "Manca la stessa fase a benzina per il confronto."},
};

// Finds token in words and returns the dictionary text for its key. A missing lookup, a missing
// key or an empty text gives the Italian text instead. A token not in the table comes back as
// itself, so "foo" shows as "foo".
template <std::size_t N>
QString TextOf(const Word (&words)[N], const std::string& token,
               const ReportContents::Lookup& lookup) {
  for (const Word& w : words) {
    if (token != w.token) continue;
    if (lookup) {
      if (const auto found = lookup(QLatin1String(w.key)); found && !found->isEmpty()) return *found;
    }
    return QString::fromUtf8(w.italian);
  }
  return QString::fromStdString(token);
}

struct Candidate {
  // The file's last write time, which is the sort key.
  fs::path file;
  fs::file_time_type written;
};

// Every result file under folder, newest first.
std::vector<Candidate> ResultFiles(const fs::path& folder) {
  std::vector<Candidate> found;
  std::error_code error;
  // Folders that deny permission are skipped; any other error ends the walk with what was found so
  // far.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                           error),
       end;
       !error && it != end; it.increment(error)) {
    const std::string name = platform::Utf8OfPath(it->path().filename());
    if (calibration::LogPathFor(name).empty()) continue;  // not a result's name
    std::error_code e;
    // Entries whose type or time cannot be read are left out.
    if (!it->is_regular_file(e)) continue;
    const auto written = it->last_write_time(e);
    if (!e) found.push_back({it->path(), written});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    // Equal times are ordered by path, descending, so the order does not depend on the walk.
    return a.written != b.written ? a.written > b.written : a.file > b.file;
  });
  return found;
}

// When the check was done: the done marker of the log beside the result
// (the log's start and the marker's offset); the result file's own time
// where that log is gone or has no such marker.
QString WhenChecked(const fs::path& resultFile, const QLocale& locale) {
  // The log path is derived from the result's name by LogPathFor, the same test ResultFiles uses
  // to recognise a result.
  const std::string name = platform::Utf8OfPath(resultFile);
  // The log's outline: its markers without holding its records.
  const logging::OutlineResult read =
      logging::ReadLogOutline(platform::PathFromUtf8(calibration::LogPathFor(name)));
  QDateTime when = QFileInfo(QString::fromStdString(name)).lastModified();
  if (read.ok) {
    for (const logging::Marker& marker : read.outline.markers) {
      if (marker.text != calibration::MarkerTextOf(calibration::Step::Done)) continue;
      // Seconds are floored: a start of 1000 and a marker at 42.7 s give 1042. Only the first done
      // marker counts.
      when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(read.outline.startTime) +
                                           static_cast<qint64>(std::floor(marker.time)));
      break;
    }
  }
  return ReportContents::ReportDateTime(when, locale);
}

// What the verdict rests on, on gas: how often the lambda switched and where
// the actuator worked ("λ 1,3/s · Attuatore 92 ± 8 passi").
QString Figures(const calibration::ResultRow& gas, const ReportContents::Lookup& lookup,
                const QLocale& locale) {
  // Numbers follow the locale: switching is shown with one decimal, and the actuator mean and
  // spread are rounded to whole steps.
  return QStringLiteral("λ %1/s · %2 %3 ± %4 %5")
      .arg(locale.toString(gas.switchingPerSecond, 'f', 1), TextOf(kFigureWords, "actuator", lookup),
           locale.toString(gas.actuatorMean, 'f', 0), locale.toString(gas.actuatorSpread, 'f', 0),
           TextOf(kFigureWords, "steps", lookup));
}

}  // namespace

namespace ReportContents {

fs::path LogsFolder(const fs::path& historyFolder, const ecu::Identification& id,
                    std::string_view vehicleKey) {
  // The logs sit in a Logs folder beside the history folder, so a history at D/History gives
  // D/Logs/<ECU folder>.
  return historyFolder.parent_path() / "Logs" / history::EcuFolderName(id, vehicleKey);
}

std::optional<ReportCheck> LatestCheck(const fs::path& folder, const Lookup& lookup,
                                       const QLocale& locale) {
  for (const Candidate& candidate : ResultFiles(folder)) {
    std::vector<calibration::ResultRow> rows;
    std::string error;
    // An unreadable result is skipped and the next older file is tried.
    if (!calibration::ReadResultFile(platform::Utf8OfPath(candidate.file), &rows, &error)) continue;
    ReportCheck check;
    check.taken = WhenChecked(candidate.file, locale);
    // The gas line carries the band's verdict, gas judged against petrol.
    for (const calibration::ResultRow& row : rows) {
      // Rows of any other fuel add no band.
      if (row.fuel != "gas") continue;
      ReportCheckBand band;
      band.band = TextOf(kBands, row.band, lookup);
      band.verdict = TextOf(kVerdicts, row.verdict, lookup);
      // ok is set only for the "ok" verdict, while every verdict except "not-enough-data" counts
      // as judged. An unjudged band shows the reason it has no verdict, and no figures.
      band.ok = row.verdict == "ok";
      band.judged = row.verdict != "not-enough-data";
      band.advice = band.judged ? TextOf(kAdvice, row.verdict, lookup)
                                : TextOf(kReasons, row.reason, lookup);
      if (band.judged) band.figures = Figures(row, lookup, locale);
      check.bands.append(band);
    }
    // A file with no gas line yields nothing, and the search moves to the next older file; the
    // result is nullopt when no file has one.
    if (!check.bands.isEmpty()) return check;
  }
  return std::nullopt;
}

}  // namespace ReportContents
