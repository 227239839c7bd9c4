/*
 * Gathers everything a handover report shows into one ReportData, with every text already in the
 * report's language. Collect fills in the workshop, the vehicle card, the ECU's identification,
 * the dates, the configuration, the journal's changes, the diagnosis and the latest check.
 * Configuration and Diagnosis build the program's own windows, run their show steps off screen so
 * they fill themselves from the store, and read captions and values back from their widgets, so
 * the report says what those windows display. Wherever the language module is inactive, it is
 * activated only for the lookups and deactivated again afterwards.
 */
#include "ReportContents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTimer>
#include <array>

#include "ConfCar.h"
#include "ConfOptFields.h"
#include "ConfSwFields.h"
#include "Diagnosi.h"
#include "FieldEditor.h"
#include "FormConfOpt.h"
#include "FormConfSw.h"
#include "FormEmulazione.h"
#include "FormSensore.h"
#include "FormVettura.h"
#include "History.h"
#include "LatestCheck.h"
#include "ModuloLingua.h"
#include "ParameterCaptions.h"
#include "QtStandardTexts.h"
#include "ReportDates.h"
#include "ReportDocument.h"
#include "VehicleHandlers.h"
#include "WindowTexts.h"
#include "Workshop.h"
#include "WriteJournal.h"

namespace {

// The position config::EmulationPositionOf gives for the built wave; only for that choice is the
// wave's window added to the configuration.
constexpr int kBuiltWavePosition = 3;

// Runs the window's show steps (which fill its fields from the store)
// without putting it on the screen.
void ShowOffScreen(QWidget& window) {
  // The attribute is set before show() so the show steps run without anything appearing; hide()
  // right after leaves the filled widgets to be read.
  window.setAttribute(Qt::WA_DontShowOnScreen);
  window.show();
  window.hide();
}

// Trimmed text of a label that exists and is not hidden, otherwise empty, so a missing or hidden
// unit label adds no unit.
QString Shown(const QLabel* label) {
  return label != nullptr && !label->isHidden() ? label->text().trimmed() : QString();
}

// Removes every '&', Qt's accelerator marker in captions: "&Soglia" becomes "Soglia".
QString WithoutAccelerator(QString text) {
  return text.remove(QLatin1Char('&'));
}

// The rows of editor from first up to (not including) end, as the window
// shows them: hidden rows are left out.
QList<ReportRow> RowsOf(const FieldEditor& editor, int first, int end, const ReportTexts& texts) {
  // A row is skipped when its caption or input is missing or hidden. The value comes from
  // whichever kind of input the row has: a line edit's text with its shown unit, a combo box's
  // current text, or a check box as the yes/no texts; any other input leaves the value empty.
  QList<ReportRow> rows;
  for (int r = first; r < end; ++r) {
    const QLabel* caption = editor.Caption(r);
    const QWidget* input = editor.Input(r);
    if (caption == nullptr || input == nullptr || caption->isHidden() || input->isHidden())
      continue;
    ReportRow row;
    row.caption = WithoutAccelerator(caption->text()).trimmed();
    if (const QLineEdit* edit = editor.Edit(r)) {
      row.value = edit->text();
      row.unit = Shown(editor.UnitLabel(r));
    } else if (const QComboBox* list = editor.List(r)) {
      row.value = list->currentText();
    } else if (const QCheckBox* check = editor.CheckBox(r)) {
      row.value = check->isChecked() ? texts.yes : texts.no;
    }
    rows.append(row);
  }
  return rows;
}

// Each page covers its rows from its firstRow up to the next page's firstRow, and the last page up
// to RowCount: pages starting at 0, 12 and 30 in a 40-row editor give rows 0–11, 12–29 and 30–39.
// The page index also picks the tab title, so pages and tabs must be in the same order. A page
// whose rows are all hidden adds no group.
void AddPagedWindow(PagedConfigWindow& window, FieldPages pages, const ReportTexts& texts,
                    QList<ReportGroup>* groups) {
  ShowOffScreen(window);
  FieldEditor& editor = window.Editor();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const int end = p + 1 < pages.size() ? pages[p + 1].firstRow : editor.RowCount();
    ReportGroup group;
    group.title = WithoutAccelerator(window.PageControl1->tabText(static_cast<int>(p)));
    group.rows = RowsOf(editor, pages[p].firstRow, end, texts);
    if (!group.rows.isEmpty()) groups->append(group);
  }
}

// caption and edit must not be null; unit may be null and then gives no unit.
ReportRow LabelledEdit(const QLabel* caption, const QLineEdit* edit, const QLabel* unit) {
  return {WithoutAccelerator(caption->text()).trimmed(), edit->text(), Shown(unit)};
}

// A value of the journal in the report's language: its decimal separator,
// and no more than two decimals (a converted value such as a temperature is
// kept in the journal with all of its digits).
QString LocalNumber(const std::string& text, QLocale locale) {
  // Text that does not read as a number, the empty text included, comes back unchanged.
  bool ok = false;
  const double value = QString::fromStdString(text).toDouble(&ok);
  if (!ok) return QString::fromStdString(text);
  // No group separator: 1500 stays "1500" rather than "1.500".
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString shown = locale.toString(value, 'f', 2);
  // The trailing zeros and then a bare separator are cut off: in Italian "20.5" formats as "20,50"
  // and ends as "20,5", "20" formats as "20,00" and ends as "20", and "21.456" ends as "21,46".
  const QString point = locale.decimalPoint();
  while (shown.endsWith(QLatin1Char('0'))) shown.chop(1);
  if (shown.endsWith(point)) shown.chop(point.size());
  return shown;
}

// Dates and numbers as the report's language writes them.
QLocale ReportLocale(const TModuloLingua* language) {
  // The locale named for the module's selected column, or Italian when there is no module or no
  // name.
  const QString name =
      language != nullptr ? QtStandardTexts::LocaleOfColumn(language->SelectedColumn()) : QString();
  return QLocale(name.isEmpty() ? QStringLiteral("it") : name);
}

}  // namespace

namespace ReportContents {

ReportTexts Texts(TModuloLingua* language) {
  // Without a usable module, or when activation fails, the report keeps ReportTexts' built-in
  // Italian words.
  if (language == nullptr || !language->IsUsable()) return ReportTexts{};
  const bool wasActive = language->IsActive();
  if (!wasActive && !language->Activate()) return ReportTexts{};
  ReportTexts texts = LoadReportTexts(
      [language](const QString& key) { return language->Text(key, 200); });
  // Only a module this call activated is deactivated, so a caller's active module stays active.
  if (!wasActive) language->Deactivate();
  return texts;
}

// The groups come in a fixed order: the vehicle window, the built wave when it is chosen, the
// level sensor, then the pages of the two paged windows. Each window is local to its own block, so
// each is destroyed before the next is built. Without a store the list is empty.
QList<ReportGroup> Configuration(const FormContext& context) {
  QList<ReportGroup> groups;
  if (context.store == nullptr) return groups;
  const ReportTexts texts = Texts(context.language);
  ConfCar& store = *context.store;
  {
    TFormVettura window(context);
    ShowOffScreen(window);
    // The vehicle window has no pages: one group holds all of its rows, from row 0.
    ReportGroup group{window.windowTitle(), RowsOf(window.Editor(), 0, window.Editor().RowCount(), texts)};
    groups.append(group);
  }
  // The built wave's times, as its window shows them, when it is the chosen
  // emulation.
  const config::EmulationValues wave = config::StoredEmulation(store);
  if (config::EmulationPositionOf(wave) == kBuiltWavePosition) {
    // The wave's window is built from the stored values and read without the off-screen show; its
    // edits hold what the constructor put in them.
    TFormEmulazione window(context.language, wave.high, wave.low, wave.triState, wave.waves);
    groups.append({window.windowTitle(),
                   {LabelledEdit(window.LabelTempoAlto, window.EditAlto, window.LabelMs1),
                    LabelledEdit(window.LabelTempoBasso, window.EditBasso, window.LabelMs2),
                    LabelledEdit(window.LabelTempoTristate, window.EditTristate, window.LabelS),
                    LabelledEdit(window.LabelNOnde, window.EditOnde, nullptr)}});
  }
  {
    // Zeroed first, then filled from the store's calibration and handed to the window, whose edits
    // then show the thresholds.
    std::array<int, TFormSensore::kThresholds> thresholds{};
    store.ReadArray(params::Id::LevelSensorCalibration, thresholds.data());
    TFormSensore window(context.language, nullptr);
    window.SetThresholds(thresholds);
    const QLabel* captions[] = {window.LabelLivVuoto, window.LabelLivRiserva, window.LabelLiv1_4,
                                window.LabelLiv2_4,   window.LabelLiv3_4,     window.LabelLivPieno};
    ReportGroup group{window.windowTitle(), {}};
    const QLineEdit* edits[] = {window.Edit1, window.Edit2, window.Edit3,
                                window.Edit4, window.Edit5, window.Edit6};
    // captions and edits are paired by index and both hold six entries.
    for (std::size_t i = 0; i < std::size(edits); ++i)
      group.rows.append(LabelledEdit(captions[i], edits[i], nullptr));
    groups.append(group);
  }
  {
    TFormConfOpt window(context);
    AddPagedWindow(window, kConfOptPages, texts, &groups);
  }
  {
    TFormConfSw window(context);
    AddPagedWindow(window, kConfSwPages, texts, &groups);
  }
  return groups;
}

QString Diagnosis(const FormContext& context) {
  // For variant 2, or without a store, the diagnosis is empty and ReportDocument leaves its
  // section out.
  if (context.store == nullptr || context.identification.variant == 2) return {};
  TFormDiagnosi window(context);
  ShowOffScreen(window);
  // The window's timer is stopped once the show steps have run and before its labels are read.
  window.Timer1->stop();
  const ReportTexts texts = Texts(context.language);
  QStringList lines;
  const QCheckBox* checks[] = {window.CheckBox1, window.CheckBox2, window.CheckBox3};
  const QLabel* descriptions[] = {window.LabelDLambdaGiusto, window.LabelDLambdaMagro,
                                  window.LabelDLambdaRicco};
  const QLabel* states[] = {window.LabelStato1, window.LabelStato2, window.LabelStato3};
  // One line per lambda check box: its description, then its state label when checked or the "off"
  // text when not.
  for (int i = 0; i < 3; ++i) {
    lines << descriptions[i]->text() + QStringLiteral(": ") +
                 (checks[i]->isChecked() ? states[i]->text() : texts.off);
  }
  return lines.join(QLatin1Char('\n'));
}

QList<ReportChange> Changes(const std::filesystem::path& journal, const QString& since,
                            TModuloLingua* language) {
  QList<ReportChange> changes;
  const QLocale locale = ReportLocale(language);
  const QHash<int, QString> captions = LoadParameterCaptions(language);
  // Only journal lines from since on are read, reduced by NetChanges before they are turned into
  // rows.
  for (const JournalLine& line : NetChanges(ReadJournal(journal, since.toStdString()).lines)) {
    // A run's opening line and the vehicle card's own lines change no value.
    if (line.identifier < 0) continue;
    ReportChange change;
    change.time = ReportDateTimeText(QString::fromStdString(line.time), locale);
    change.caption = ParameterCaption(captions, line.identifier, line.element);
    change.oldValue = LocalNumber(line.oldValue, locale);
    change.newValue = LocalNumber(line.newValue, locale);
    // A line with a note but no new value shows the note in the after column.
    if (!line.note.empty() && line.newValue.empty()) change.newValue = QString::fromStdString(line.note);
    // Any answer other than exactly "accepted", the empty answer included, marks the change as
    // refused.
    change.refused = line.answer != "accepted";
    changes.append(change);
  }
  return changes;
}

ReportData Collect(const FormContext& context, const Session& session, const QString& since) {
  ReportData data;
  data.texts = Texts(context.language);
  data.workshop = LoadWorkshop();
  // The card is looked up only when the session has a vehicle key; otherwise data.card stays empty
  // and the report says there is no card.
  if (!session.vehicleKey.empty()) {
    if (const auto card = vehicle::FindCard(session.historyFolder, context.identification,
                                            session.vehicleKey))
      data.card = card->card;
  }
  const ecu::Identification& id = context.identification;
  // Type code 18, variant 0, flags 1 and version 23 give "18-0-1-23".
  data.identification = QStringLiteral("%1-%2-%3-%4")
                            .arg(id.typeCode)
                            .arg(id.variant)
                            .arg(id.featureFlags)
                            .arg(id.version);
  data.programVersion = QCoreApplication::applicationVersion();
  data.date = ReportDate(QDate::currentDate(), ReportLocale(context.language));
  // A since that is not a journal stamp shows as it is, and an empty one leaves the heading
  // without its "since" part.
  data.changesSince = ReportDateTimeText(since, ReportLocale(context.language));
  data.configuration = Configuration(context);
  // Without a history folder there is no journal, so the changes stay empty and the report says
  // so.
  if (!session.historyFolder.empty()) {
    const std::filesystem::path folder =
        vehicle::CarFolder(session.historyFolder, id, session.vehicleKey);
    data.changes = Changes(folder / "journal.csv", since, context.language);
  }
  data.diagnosis = Diagnosis(context);
  if (!session.historyFolder.empty()) {
    TModuloLingua* language = context.language;
    const bool usable = language != nullptr && language->IsUsable();
    const bool wasActive = usable && language->IsActive();
    // Activate is called only for a usable module that is not yet active.
    const bool active = usable && (wasActive || language->Activate());
    // The lookup is used inside LatestCheck while the module is still active; when activation
    // failed it answers nullopt, so LatestCheck gets no texts from the module.
    data.check = LatestCheck(
        LogsFolder(session.historyFolder, id, session.vehicleKey),
        [&](const QString& key) -> std::optional<QString> {
          return active ? language->Text(key, 200) : std::nullopt;
        },
        ReportLocale(language));
    if (active && !wasActive) language->Deactivate();
  }
  return data;
}

}  // namespace ReportContents
