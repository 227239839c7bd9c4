/*
 * Shows two configurations side by side in a dialog, each read from the ECU's store, from a
 * snapshot or from a configuration file, and lets the user export the comparison as CSV or write
 * A's values back into the ECU. The constructor builds the widgets, loads the texts, fills both
 * source lists and draws the table once; after that a change of source or of the all-parameters
 * box redraws it through Refresh. Refresh keeps the compared rows and both source names in
 * members, and ExportCsv writes exactly those, so the file matches the table on screen. Both lists
 * share one layout: the ECU at index 0, then the files, then the other-file item last.
 */
#include "Confronta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ApplicationInfo.h"
#include "ConfCar.h"
#include "ConfigurationsFolder.h"
#include "FormContext.h"
#include "GlobalData.h"
#include "History.h"
#include "LoadConfiguration.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "NamedWidgets.h"
#include "ParameterCaptions.h"
#include "Scaling.h"
#include "Utf8Path.h"
#include "WaitCursor.h"
#include "WindowTexts.h"

namespace {

// What a list item stands for: the ECU now, or a file (snapshot or not).
constexpr int kEcuSource = 0;
// These kinds are stored under kKindRole, and a file item keeps its path under kPathRole. SourceOf
// reads a file only for kFileSource; any other kind reads the ECU.
constexpr int kFileSource = 1;
constexpr int kOtherFile = 2;
// Roles from Qt::UserRole up are left free for application data, so these never clash with the
// item's display text.
constexpr int kKindRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

// The window's size on a screen 800 pixels wide; larger screens scale it, up
// to the room the screen has.
constexpr int kDesignWidth = 760;
// FitToScreen multiplies both values by the screen scale factor before it bounds them by the
// screen.
constexpr int kDesignHeight = 520;
// The lists show at least this many characters of a source's name before
// the window is made wider for them.
constexpr int kSourceNameLength = 30;

// Units as the windows show numbers: the system's decimal separator, no
// thousands separator.
QString Shown(long double value) {
  // The kMissingValue marker is shown as a dash, never as a number.
  if (value == kMissingValue) return QStringLiteral("-");
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // 'g' with 15 significant digits drops trailing zeros. For example, 1234.5 shows as 1234,5 in an
  // Italian locale, and the option above keeps 12345 from becoming 12.345.
  return locale.toString(static_cast<double>(value), 'g', 15);
}

}  // namespace

TFormConfronta::TFormConfronta(const FormContext& context, const QString& historyFolder,
                               QWidget* parent)
    : QDialog(parent), context_(context), historyFolder_(historyFolder) {
  setObjectName(QStringLiteral("FormConfronta"));
  setWindowTitle(QStringLiteral("Confronta configurazioni"));
  // Order matters here. LoadTexts must run before BuildSources, because the ECU, snapshot and
  // other-file item texts come from it.
  BuildControls();
  LoadTexts(context.language);
  BuildSources();

  // activated fires only on a user's choice, even when the item already shown is chosen again.
  // Choosing other file a second time therefore opens the file dialog again.
  connect(ComboBoxA, &QComboBox::activated, this, [this] { SourceChosen(ComboBoxA); });
  connect(ComboBoxB, &QComboBox::activated, this, [this] { SourceChosen(ComboBoxB); });
  // toggled passes the new state, which Refresh does not take; Refresh reads the box itself.
  connect(CheckTutti, &QCheckBox::toggled, this, &TFormConfronta::Refresh);
  connect(ButtonEsporta, &QPushButton::clicked, this, &TFormConfronta::Esporta);
  connect(ButtonRipristina, &QPushButton::clicked, this, &TFormConfronta::Ripristina);
  // Leaving rejects the dialog; nothing in this window accepts it.
  connect(ButtonEsci, &QPushButton::clicked, this, &QDialog::reject);

  // Refresh is called by hand because the default selections made in BuildSources emit no
  // activated. FitToScreen comes after it, so the minimum size hint counts the filled table and
  // the translated buttons.
  Refresh();
  FitToScreen();
}

// Creates every widget and layout, all parented to the dialog so they are freed with it. The
// member pointers it sets are used by every other method, so it must run first.
void TFormConfronta::BuildControls() {
  // The two sources, each with its caption.
  auto* sources = new QGridLayout;
  const char* const captionNames[] = {"LabelConfrontaA", "LabelConfrontaB"};
  const char* const captions[] = {"Configurazione A", "Configurazione B"};
  // These are pointers to the members, so the loop can store each new combo in ComboBoxA or
  // ComboBoxB.
  QComboBox** combos[] = {&ComboBoxA, &ComboBoxB};
  const char* const comboNames[] = {"ComboBoxA", "ComboBoxB"};
  for (int i = 0; i < 2; ++i) {
    QLabel* label = ui::MakeLabel(this, captionNames[i], QString::fromLatin1(captions[i]));
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(comboNames[i]));
    // A long file name must not make the window wider than the screen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(kSourceNameLength);
    label->setBuddy(combo);
    // Row i holds its caption in column 0 and its list in column 1; the stretch below gives all
    // spare width to the lists.
    sources->addWidget(label, i, 0);
    sources->addWidget(combo, i, 1);
    *combos[i] = combo;
  }
  sources->setColumnStretch(1, 1);

  CheckTutti = new QCheckBox(QStringLiteral("Mostra tutti i parametri"), this);
  CheckTutti->setObjectName(QStringLiteral("CheckTutti"));
  // The label stays empty until Refresh writes the count or a problem into it.
  LabelRisultato = ui::MakeLabel(this, "LabelRisultato", QString());
  LabelRisultato->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A file that is no configuration is named under the message: the text
  // wraps instead of widening the window.
  LabelRisultato->setWordWrap(true);
  LabelRisultato->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* options = new QHBoxLayout;
  options->addWidget(CheckTutti);
  options->addWidget(LabelRisultato, 1);

  // The four columns are caption, A, B and factory value, which is the order Refresh labels and
  // fills them in.
  TabellaConfronto = new QTableWidget(0, 4, this);
  TabellaConfronto->setObjectName(QStringLiteral("TabellaConfronto"));
  TabellaConfronto->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TabellaConfronto->setSelectionBehavior(QAbstractItemView::SelectRows);
  TabellaConfronto->verticalHeader()->hide();
  // The values keep their width; the captions take the rest, cut when they
  // must be (the whole caption is the cell's tooltip).
  TabellaConfronto->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 4; ++c)
    TabellaConfronto->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  // With no horizontal scroll bar, the stretched caption column absorbs any lack of width.
  TabellaConfronto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  ButtonEsporta = ui::MakeButton(this, "ButtonEsporta", QStringLiteral("Esporta &CSV..."));
  ButtonRipristina =
      ui::MakeButton(this, "ButtonRipristina", QStringLiteral("&Ripristina A nella centralina"));
  ButtonEsci = ui::MakeButton(this, "ButtonEsci", QStringLiteral("&Esci"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonEsporta);
  buttons->addWidget(ButtonRipristina);
  buttons->addStretch(1);
  buttons->addWidget(ButtonEsci);

  // Passing this makes the box the dialog's top layout.
  auto* window = new QVBoxLayout(this);
  window->addLayout(sources);
  window->addLayout(options);
  window->addWidget(TabellaConfronto, 1);
  window->addLayout(buttons);
}

void TFormConfronta::FitToScreen() {
  // Fonts grow with the screen as in every window; the layout does the rest.
  const double factor = ScreenScaleFactor();
  // A factor of exactly 1 leaves the widget tree as it was built.
  if (factor != 1.0) ScaleWidgetTree(this, factor);
  // Rows as tall as the scaled font needs.
  TabellaConfronto->verticalHeader()->setDefaultSectionSize(
      TabellaConfronto->fontMetrics().height() * 3 / 2);
  // A caption in its button with room on both sides, in every language.
  for (QPushButton* button : {ButtonEsporta, ButtonRipristina, ButtonEsci}) {
    // sizeHint already holds the text; twice the style's button margin adds room on both the left
    // and the right.
    button->setMinimumWidth(button->sizeHint().width() +
                            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin));
  }
  // The cast truncates. With a factor of 1.25, the window asks for 950 by 650.
  const QSize wanted(static_cast<int>(kDesignWidth * factor),
                     static_cast<int>(kDesignHeight * factor));
  // Never larger than the screen, never smaller than what shows everything.
  const QSize room(ScreenWidth() * 9 / 10, ScreenHeight() * 9 / 10);
  // For example, a factor of 1.5 asks for 1140 by 780. On a 1280 by 720 screen the room is 1152 by
  // 648, so the window gets 1140 by 648, unless minimumSizeHint is larger in either direction.
  resize(wanted.boundedTo(room).expandedTo(minimumSizeHint()));
}

void TFormConfronta::LoadTexts(TModuloLingua* language) {
  // The parameter captions are loaded before the null check, so they are fetched even when no
  // dictionary is given.
  captions_ = LoadParameterCaptions(language);
  // Without a dictionary the widgets keep the texts BuildControls gave them, and the message
  // members keep whatever they already hold.
  if (language == nullptr) return;
  auto* labelA = findChild<QLabel*>(QStringLiteral("LabelConfrontaA"));
  auto* labelB = findChild<QLabel*>(QStringLiteral("LabelConfrontaB"));
  // Each entry names a dictionary key and where its text goes: a widget's text, the window title,
  // or a member read later by BuildSources, Refresh, ExportCsv or Ripristina.
  const QList<WindowText> texts = {
      {QStringLiteral("FinestraConfronta"), 70, SetTitleOf(this)},
      {QStringLiteral("LabelConfrontaA"), 20, SetTextOf(labelA)},
      {QStringLiteral("LabelConfrontaB"), 20, SetTextOf(labelB)},
      {QStringLiteral("CheckTutti"), 40, SetTextOf(CheckTutti)},
      {QStringLiteral("ButtonEsporta"), 30, SetTextOf(ButtonEsporta)},
      {QStringLiteral("ButtonRipristina"), 35, SetTextOf(ButtonRipristina)},
      {QStringLiteral("ButtonEsci"), 20, SetTextOf(ButtonEsci)},
      {QStringLiteral("ColParametro"), 30, StoreIn(&parameterColumn_)},
      {QStringLiteral("ColFabbrica"), 30, StoreIn(&factoryColumn_)},
      {QStringLiteral("MantenutoCentralina"), 30, StoreIn(&keptByEcu_)},
      {QStringLiteral("ColIdentificativo"), 30, StoreIn(&identifierColumn_)},
      {QStringLiteral("ColElemento"), 30, StoreIn(&elementColumn_)},
      {QStringLiteral("ColDiverso"), 30, StoreIn(&differsColumn_)},
      {QStringLiteral("ValoreSi"), 10, StoreIn(&yes_)},
      {QStringLiteral("ValoreNo"), 10, StoreIn(&no_)},
      {QStringLiteral("SorgenteCentralina"), 40, StoreIn(&ecuNow_)},
      {QStringLiteral("SorgenteIstantanea"), 40, StoreIn(&snapshot_)},
      {QStringLiteral("SorgenteAltroFile"), 40, StoreIn(&otherFile_)},
      {QStringLiteral("MessDifferenze"), 50, StoreIn(&differing_)},
      {QStringLiteral("MessNessunaDiff"), 50, StoreIn(&noDifferences_)},
      {QStringLiteral("MessFileNonValido"), 70, StoreIn(&notAFile_)},
      {QStringLiteral("MessValoriMancanti"), 70, StoreIn(&missing_)},
      {QStringLiteral("MessRipristino"), 70, StoreIn(&willChange_)},
      {QStringLiteral("MessScrivere"), 50, StoreIn(&writeNow_)},
      {QStringLiteral("MessRipristinoOk"), 70, StoreIn(&restored_)},
      {QStringLiteral("MessRifiutati"), 70, StoreIn(&refused_)},
      {QStringLiteral("MessNienteRipristino"), 70, StoreIn(&nothingToDo_)},
      {QStringLiteral("MessErrSalvaFile"), 70, StoreIn(&exportFailed_)},
  };
  // A dictionary without these texts leaves the Italian ones: the window
  // works all the same.
  ApplyWindowTexts(*language, texts);
}

void TFormConfronta::BuildSources() {
  QList<QPair<QString, QString>> files;  // item text, path
  // Snapshots, newest first, then the configuration files.
  const auto listing = history::ListSnapshots(platform::PathFromUtf8(historyFolder_.toStdString()));
  // Walking the listing backwards puts its last snapshot first in the lists.
  for (auto it = listing.snapshots.rbegin(); it != listing.snapshots.rend(); ++it) {
    // The item text is the snapshot word followed by the snapshot's ecu and taken fields, joined
    // by spaces. The path is kept as UTF-8 for the path role.
    files.append({snapshot_ + QStringLiteral(" ") + QString::fromStdString(it->ecu) +
                      QStringLiteral(" ") + QString::fromStdString(it->taken),
                  QString::fromStdString(platform::Utf8OfPath(it->file))});
  }
  QString preferred;
  // Without settings, the preferred folder stays empty and UsableConfigurationsFolder decides
  // alone.
  if (context_.settings != nullptr)
    context_.settings->GetPath(GlobalData::kConfigurationsFolder, preferred);
  configurationsFolder_ = UsableConfigurationsFolder(preferred);
  // An empty result means no folder to list: only snapshots appear, and the open dialog gets an
  // empty start folder.
  if (!configurationsFolder_.isEmpty()) {
    const QDir dir(configurationsFolder_);
    // Only plain files matching *.dmr are listed, sorted by name.
    for (const QString& name : dir.entryList({QStringLiteral("*.dmr")}, QDir::Files, QDir::Name))
      files.append({name, dir.filePath(name)});
  }
  // Both lists get the same items in the same order: the ECU, the snapshots, the files, and other
  // file last. AddFile relies on that last position.
  for (QComboBox* combo : {ComboBoxA, ComboBoxB}) {
    combo->addItem(ecuNow_);
    // Index 0 is the ECU item just added, since the combo starts empty.
    combo->setItemData(0, kEcuSource, kKindRole);
    for (const auto& [text, path] : files) {
      combo->addItem(text);
      combo->setItemData(combo->count() - 1, kFileSource, kKindRole);
      combo->setItemData(combo->count() - 1, path, kPathRole);
    }
    combo->addItem(otherFile_);
    combo->setItemData(combo->count() - 1, kOtherFile, kKindRole);
  }
  // What changed since the newest snapshot, by default.
  if (!listing.snapshots.empty()) ComboBoxA->setCurrentIndex(1);
  // Setting an index by code emits no activated signal, so no source is read here; the
  // constructor's Refresh does that.
  ComboBoxB->setCurrentIndex(0);
}

// Selects by exact item text, such as a snapshot's or a file's as listed. An unknown text changes
// nothing and returns false. Refresh is called here because a choice made by code emits no
// activated.
bool TFormConfronta::ChooseA(const QString& itemText) {
  const int index = ComboBoxA->findText(itemText);
  if (index < 0) return false;
  ComboBoxA->setCurrentIndex(index);
  Refresh();
  return true;
}

// Works like ChooseA, for the B list.
bool TFormConfronta::ChooseB(const QString& itemText) {
  const int index = ComboBoxB->findText(itemText);
  if (index < 0) return false;
  ComboBoxB->setCurrentIndex(index);
  Refresh();
  return true;
}

// Adds a file to both lists unless an item with the same shown text is already there, and returns
// that text so the caller can find the item. For example, on Windows C:/conf/a.dmr is shown as
// C:\conf\a.dmr, and picking it twice adds it once.
QString TFormConfronta::AddFile(const QString& path) {
  const QString text = QDir::toNativeSeparators(path);
  for (QComboBox* combo : {ComboBoxA, ComboBoxB}) {
    if (combo->findText(text) >= 0) continue;
    const int at = combo->count() - 1;  // before "other file"
    // Inserting at the old last index pushes other file down by one, so it stays last.
    combo->insertItem(at, text);
    combo->setItemData(at, kFileSource, kKindRole);
    // The path is stored as given, not in native form, and SourceOf reads it from this role.
    combo->setItemData(at, path, kPathRole);
  }
  return text;
}

void TFormConfronta::SourceChosen(QComboBox* combo) {
  if (combo->currentData(kKindRole).toInt() == kOtherFile) {
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), configurationsFolder_,
                                                      QStringLiteral("*.dmr *.vst;;*"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // A cancelled dialog falls back to the ECU instead of leaving other file as the current item.
    if (path.isEmpty()) {
      combo->setCurrentIndex(0);
    } else {
      // AddFile returns the text even when the file was already listed, so findText lands on the
      // existing item.
      combo->setCurrentIndex(combo->findText(AddFile(path)));
    }
  }
  Refresh();
}

// Fills c and returns true when a source could be read. It returns false only when a file cannot
// be opened or has no header, and then problem holds the reason and the native path. On success,
// problem is set only if values are absent: 3 absent values give the missing text followed by 3,
// and the comparison still runs.
bool TFormConfronta::SourceOf(const QComboBox* combo, Configuration* c, QString* problem) const {
  if (combo->currentData(kKindRole).toInt() != kFileSource) {
    *c = ConfigurationOf(*context_.store);
    return true;
  }
  const QString path = combo->currentData(kPathRole).toString();
  *c = ReadConfiguration(platform::PathFromUtf8(path.toStdString()));
  if (!c->opened || !c->header) {
    *problem = notAFile_ + QStringLiteral("\n") + QDir::toNativeSeparators(path);
    return false;
  }
  if (c->absent > 0) *problem = missing_ + QStringLiteral(" ") + QString::number(c->absent);
  return true;
}

void TFormConfronta::Refresh() {
  Configuration a, b;
  QString problemA, problemB;
  const bool readA = SourceOf(ComboBoxA, &a, &problemA);
  const bool readB = SourceOf(ComboBoxB, &b, &problemB);
  // The names shown are kept for ExportCsv, which heads its columns with them.
  nameA_ = ComboBoxA->currentText();
  nameB_ = ComboBoxB->currentText();
  rows_.clear();
  // If either source fails, the table is left empty, and that also disables export below.
  if (readA && readB) rows_ = CompareConfigurations(a, b, CheckTutti->isChecked());

  // The header is set on every pass, using the column texts from LoadTexts.
  TabellaConfronto->setHorizontalHeaderLabels(
      {parameterColumn_, QStringLiteral("A"), QStringLiteral("B"), factoryColumn_});
  TabellaConfronto->setRowCount(static_cast<int>(rows_.size()));
  int differing = 0;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const CompareRow& row = rows_[static_cast<std::size_t>(r)];
    // What the ECU keeps by itself comes last, greyed and said so.
    QString caption = ParameterCaption(captions_, row.identifier, row.element);
    if (row.keptByEcu) caption += QStringLiteral(" (") + keptByEcu_ + QStringLiteral(")");
    // Missing values come out of Shown as a dash.
    const QString cells[] = {caption, Shown(row.valueA), Shown(row.valueB), Shown(row.factory)};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == 0) item->setToolTip(cells[0]);  // a narrow window cuts the caption
      QFont font = item->font();
      // Bold marks a difference and italic a value the ECU keeps; a row can have both.
      font.setBold(row.differs);
      font.setItalic(row.keptByEcu);
      item->setFont(font);
      // A row the ECU keeps gets its caption, with the note, as the tooltip on all four cells.
      if (row.keptByEcu) {
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        item->setToolTip(caption);
      }
      TabellaConfronto->setItem(r, c, item);
    }
    if (row.differs) ++differing;
  }
  // Two differing rows give the differences text followed by 2; no differing row gives the
  // no-differences text.
  QString result = differing == 0 ? noDifferences_
                                  : differing_ + QStringLiteral(" ") + QString::number(differing);
  // A problem replaces the count. When both sides have one, B's is shown, because the loop keeps
  // the last non-empty problem.
  for (const QString& problem : {problemA, problemB})
    if (!problem.isEmpty()) result = problem;
  LabelRisultato->setText(result);
  LabelRisultato->setToolTip(result);
  // Writing A back needs a file as A and the ECU on the line.
  ButtonRipristina->setEnabled(readA && ComboBoxA->currentData(kKindRole).toInt() == kFileSource &&
                               context_.Connected());
  // Export needs rows. It also stays off when both sources were read but the comparison gave no
  // rows.
  ButtonEsporta->setEnabled(!rows_.empty());
}

// Writes the rows and names from the last Refresh, with the captions and column words in the
// current language. It returns false when the file cannot be opened, when fewer bytes than the
// text are written, or when the flush fails.
bool TFormConfronta::ExportCsv(const QString& path) const {
  std::vector<std::string> captions;
  // The captions are computed again from the rows, so they lack the kept-by-ECU note that Refresh
  // appends; CompareCsv gets that word in words instead.
  for (const CompareRow& row : rows_)
    captions.push_back(ParameterCaption(captions_, row.identifier, row.element).toStdString());
  CsvWords words;
  words.identifier = identifierColumn_.toStdString();
  words.element = elementColumn_.toStdString();
  words.parameter = parameterColumn_.toStdString();
  words.factory = factoryColumn_.toStdString();
  words.differs = differsColumn_.toStdString();
  words.yes = yes_.toStdString();
  words.no = no_.toStdString();
  words.keptByEcu = keptByEcu_.toStdString();
  // toStdString gives UTF-8, so the file holds UTF-8 bytes exactly as CompareCsv built them.
  const std::string text =
      CompareCsv(rows_, captions, nameA_.toStdString(), nameB_.toStdString(), words);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Success needs every byte of the text written and a successful flush; QFile closes itself on
  // destruction.
  return file.write(text.data(), static_cast<qint64>(text.size())) ==
             static_cast<qint64>(text.size()) &&
         file.flush();
}

void TFormConfronta::Esporta() {
  // The dialog starts in the configurations folder and shows only .csv files.
  QFileDialog dialog(this, windowTitle(), configurationsFolder_, QStringLiteral("*.csv"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets the table's own (and the
  // question before replacing a file asks about that name).
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // Cancelling, or an accepted dialog with no file, does nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // Only a failure is reported; a written file gets no message.
  if (!ExportCsv(path))
    MessageBoxes::ShowError(
        this, exportFailed_ + QStringLiteral("\n") + QDir::toNativeSeparators(path), windowTitle());
}

void TFormConfronta::Ripristina() {
  Configuration target;
  QString problem;
  // A is read again instead of reusing what Refresh read, so the file is taken as it is now. A
  // link lost since the last Refresh makes this return without a word.
  if (!SourceOf(ComboBoxA, &target, &problem) || !context_.Connected()) return;
  // The size of the plan is the count of changes the confirmation below states.
  const auto plan = RestorePlan(*context_.store, target);
  if (plan.empty()) {
    MessageBoxes::ShowInformation(this, nothingToDo_, windowTitle());
    return;
  }
  if (!MessageBoxes::AskYesNo(this,
                              willChange_ + QStringLiteral(" ") + QString::number(plan.size()) +
                                  QStringLiteral("\n\n") + writeNow_,
                              windowTitle()))
    return;
  RestoreOutcome outcome;
  {
    // The wait cursor lives only while Restore runs, so it is gone before the table is redrawn and
    // the messages show.
    WaitCursor wait;
    outcome =
        Restore(*context_.store, target,
                ComboBoxA->currentData(kPathRole).toString().toStdString());
  }
  // The table is redrawn before any message, so it shows the store as it is after Restore.
  Refresh();
  // Success needs no refused step and a link that is still up.
  if (outcome.refused.empty() && !outcome.linkLost) {
    MessageBoxes::ShowInformation(this, restored_, windowTitle());
    return;
  }
  QStringList names;
  // Each refused step is named by its caption, one per line, under the refused text.
  for (const RestoreStep& step : outcome.refused)
    names.append(ParameterCaption(captions_, step.identifier, step.element));
  MessageBoxes::ShowError(this, refused_ + QStringLiteral("\n") + names.join(QStringLiteral("\n")),
                          windowTitle());
}
