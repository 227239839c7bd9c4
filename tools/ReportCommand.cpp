/*
 * Implements the report command, which writes a PDF of the ECU's present configuration and its
 * changes since a date, made with Qt without a display. RunReportCommand checks the options and
 * the output folder before anything else, then starts an offscreen QApplication and opens the
 * dictionary language. It then connects and identifies the ECU, picks a vehicle card and a start
 * date, reads the whole configuration and collects the report data. It disconnects before writing
 * the PDF, and every failure after connecting disconnects the link first.
 */
#include "ReportCommand.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "Companion.h"
#include "ConfCar.h"
#include "HistoryCommands.h"
#include "History.h"
#include "LinkLoader.h"
#include "ModuloLingua.h"
#include "QtStandardTexts.h"
#include "ReportContents.h"
#include "ReportDocument.h"
#include "ReportOptions.h"
#include "VehicleCard.h"

namespace {

struct Options {
  std::string since;
  std::string plate;
  std::string language;
  std::string out;
};

int Usage(std::ostream& err, const std::string& why) {
  err << "ecuctl: " << why << " (ecuctl help shows the commands)\n";
  return kExitUsage;
}

// Every argument must be one of the four options followed by a non-empty value, and a repeated
// option overwrites the earlier one. A value that starts with "--" is still taken as the value:
// "--out --since" sets out to "--since".
bool Parse(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* target = a == "--since"      ? &o->since
                          : a == "--vehicle"  ? &o->plate
                          : a == "--language" ? &o->language
                          : a == "--out"      ? &o->out
                                              : nullptr;
    if (target == nullptr) {
      *error = a.rfind("--", 0) == 0 ? "unknown option " + a : "report takes no operand " + a;
      return false;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = a + " needs a value";
      return false;
    }
    *target = args[++i];
  }
  if (o->out.empty()) {
    *error = "report needs --out FILE.pdf";
    return false;
  }
  return true;
}

// Qt's own notes (a missing runtime folder, a font substituted) are not the
// command's business; what stops Qt still reaches the terminal.
void OnlyQtFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "ecuctl: %s\n", qPrintable(message));
}

// The report is made by windows that never show: Qt runs on its offscreen
// platform, so the command works without a display.
class OffscreenApplication {
 public:
  // The platform variable is set before QApplication is constructed, because Qt picks its platform
  // plugin at that point. qputenv replaces any value the environment already holds.
  OffscreenApplication() {
    qInstallMessageHandler(OnlyQtFailures);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setOrganizationName(QStringLiteral("OXT srl"));
    QApplication::setApplicationName(QStringLiteral("MirelVantor"));
    QApplication::setApplicationVersion(QStringLiteral(MV_VERSION));
  }

 private:
  // QApplication keeps references to argc and argv, so they are members. Since they are declared
  // before application_, they are destroyed after it.
  int argc_ = 1;
  char name_[7] = "ecuctl";
  // The array ends with a null pointer, as the argv passed to main does.
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// The dictionary beside the program, in the language asked for or else the
// one the program was last used in; kExitOk, or the exit code after saying
// why not.
int OpenLanguage(TModuloLingua& language, const std::string& asked, std::ostream& err) {
  const QString folder = QString::fromStdString(LinkLoader::ProgramFolder());
  if (!language.Open(folder, QStringLiteral("DizionarioVnt.dbf"))) {
    err << "ecuctl: cannot read the dictionary DizionarioVnt.dbf in " << folder.toStdString()
        << "\n";
    return kExitBadFile;
  }
  language.SetUsable(true);
  const QStringList fields = language.LanguageFields();
  QString field;
  if (!asked.empty()) {
    const QString wanted = QString::fromStdString(asked);
    // Matches a column by its name or by its locale, ignoring case. When several columns match,
    // the last one wins.
    for (const QString& f : fields)
      if (f.compare(wanted, Qt::CaseInsensitive) == 0 ||
          QtStandardTexts::LocaleOfColumn(f).compare(wanted, Qt::CaseInsensitive) == 0)
        field = f;
    if (field.isEmpty()) {
      err << "ecuctl: no language " << asked << " (one of: "
          << fields.join(QStringLiteral(", ")).toStdString() << ")\n";
      return kExitUsage;
    }
  } else {
    // Without --language, the stored Language index picks the column, and an index out of range
    // falls back to column 0. For example, a stored 7 with 4 columns gives column 0.
    const int stored = QSettings().value(QStringLiteral("Language"), 0).toInt();
    field = fields.value(stored >= 0 && stored < fields.size() ? stored : 0);
  }
  language.SetSelectedColumn(field);
  return kExitOk;
}

}  // namespace

bool IsReportCommand(const std::string& name) {
  return name == "report";
}

int RunReportCommand(const std::vector<std::string>& args, ecu::EcuLink& link, std::ostream& out,
                     std::ostream& err) {
  Options o;
  std::string error;
  if (!Parse(args, &o, &error)) return Usage(err, error);
  const QFileInfo target(QFile::decodeName(o.out.c_str()));
  // These checks run before Qt starts or the ECU is contacted.
  if (target.isDir()) return Usage(err, o.out + " is a folder; --out names the PDF file");
  if (!target.absoluteDir().exists()) {
    err << "ecuctl: no folder " << target.absolutePath().toStdString() << " to write the report in\n";
    return kExitBadFile;
  }

  OffscreenApplication application;
  TModuloLingua language;
  if (const int opened = OpenLanguage(language, o.language, err); opened != kExitOk) return opened;

  ecu::Identification id;
  if (const int connected = ConnectAndIdentify(link, &id, err); connected != kExitOk) {
    link.Disconnect();
    return connected;
  }
  const std::filesystem::path folder = history::DefaultFolder();
  std::string key;
  if (!o.plate.empty()) {
    // An unknown plate is an error. Without --vehicle, the last card chosen is used if there is
    // one; otherwise the report is made with an empty key.
    const auto card = vehicle::FindCard(folder, id, o.plate);
    if (!card) {
      link.Disconnect();
      err << "ecuctl: no vehicle card " << o.plate << " for "
          << history::EcuFolderName(id) << " (ecuctl vehicle list shows the cards)\n";
      return kExitUsage;
    }
    key = card->key;
  } else if (const auto last = vehicle::LastChosen(folder, id)) {
    key = last->key;
  }
  // The start date defaults to today in ISO form.
  std::string since = QDate::currentDate().toString(Qt::ISODate).toStdString();
  if (!o.since.empty()) {
    const auto start = report_since::Resolve(o.since, history::ListSnapshots(folder).snapshots,
                                             history::EcuFolderName(id, key));
    // Resolve signals failure with an empty since and gives the reason in error.
    if (start.since.empty()) {
      link.Disconnect();
      return Usage(err, start.error);
    }
    since = start.since;
  }

  // The ECU's present configuration, read whole as the program reads it.
  ConfCar store("ecuctl.dmr", &link);
  store.SetVariantFlag(id.variant == 2);
  store.ReadAll();
  if (!link.IsConnected()) {
    link.Disconnect();
    err << "ecuctl: the ECU stopped answering while its configuration was read; no report made\n";
    return kExitLinkLost;
  }
  FormContext context;
  context.store = &store;
  context.link = &link;
  context.language = &language;
  context.identification = id;
  const ReportData data =
      ReportContents::Collect(context, {folder, key}, QString::fromStdString(since));
  // The link is closed as soon as the data is collected, since writing the PDF needs only the
  // data.
  link.Disconnect();

  QString why;
  if (!WriteReportPdf(data, target.absoluteFilePath(), &why)) {
    err << "ecuctl: " << why.toStdString() << "\n";
    return kExitBadFile;
  }
  // Counts the changes marked refused, so the summary can name them.
  int refused = 0;
  for (const ReportChange& change : data.changes) refused += change.refused ? 1 : 0;
  out << "report written to " << o.out << ": " << (key.empty() ? "no vehicle card" : "car " + key)
      << ", " << data.changes.size() << " change(s) since " << since;
  if (refused > 0) out << " (" << refused << " refused)";
  out << "\n";
  // Made all the same, without the logo: the workshop should know why.
  if (const QString problem = LoadLogo(data.workshop.logoFile).problem; !problem.isEmpty())
    err << "ecuctl: the workshop logo is left out of the report: "
        << data.workshop.logoFile.toStdString() << ": " << problem.toStdString() << "\n";
  // A logo that cannot be loaded only prints a warning; the exit code stays kExitOk.
  return kExitOk;
}
