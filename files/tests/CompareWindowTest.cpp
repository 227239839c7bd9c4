// The compare window on the offscreen platform: the real dictionary in two
// languages, a snapshot in a history folder of the test's own, a store on a
// recording link, message boxes through the seam.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ConfCar.h"
#include "ConfigurationsFolder.h"
#include "Confronta.h"
#include "FormContext.h"
#include "History.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "RecordingLink.h"
#include "Scaling.h"
#include "TextFit.h"
#include "WindowTestSupport.h"

namespace {

// The ECU identification given both to the snapshot and to the window's context; the snapshot's
// entry in ComboBoxA carries its four numbers as ecu-18-0-1-23.
const ecu::Identification kEcu{18, 0, 1, 23};

// What of the window cannot be seen: controls reaching past its edges, table
// columns past the table's edge, texts that do not fit.
QStringList Hidden(const TFormConfronta& window) {
  // Starts from the text-fit problems of the whole window and adds one line for each failure found
  // below, so an empty list means everything is in sight.
  QStringList hidden = TextFitProblems(&window);
  const QList<QWidget*> controls = {window.ComboBoxA,     window.ComboBoxB,
                                    window.CheckTutti,    window.LabelRisultato,
                                    window.TabellaConfronto, window.ButtonEsporta,
                                    window.ButtonRipristina, window.ButtonEsci};
  for (const QWidget* control : controls) {
    // The control's rectangle in window coordinates, from mapTo of its own origin and its size; it
    // must lie wholly inside window.rect().
    const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
    if (!window.rect().contains(area))
      hidden.append(control->objectName() + QStringLiteral(" at (%1, %2) %3 x %4")
                                                .arg(area.x())
                                                .arg(area.y())
                                                .arg(area.width())
                                                .arg(area.height()));
  }
  const QHeaderView* header = window.TabellaConfronto->horizontalHeader();
  const int visibleWidth = window.TabellaConfronto->viewport()->width();
  for (int c = 0; c < header->count(); ++c) {
    // The right edge of column c in viewport pixels. A column is also flagged when squeezed below
    // half its size hint, for example a hint of 200 and a size of 99.
    const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
    if (right > visibleWidth || header->sectionSize(c) < header->sectionSizeHint(c) / 2)
      hidden.append(QStringLiteral("column %1 ends at %2 of %3").arg(c).arg(right).arg(visibleWidth));
  }
  const QSize size = window.size();
  // Besides its parts, the window as a whole must not exceed ScreenWidth() by ScreenHeight().
  if (size.width() > ScreenWidth() || size.height() > ScreenHeight())
    hidden.append(QStringLiteral("window %1 x %2").arg(size.width()).arg(size.height()));
  return hidden;
}

QStringList Column(const QTableWidget* table, int column) {
  QStringList cells;
  // Collects the text of each row's cell in the column; every cell is expected to hold an item,
  // since item() gives null for an empty cell.
  for (int r = 0; r < table->rowCount(); ++r) cells.append(table->item(r, column)->text());
  return cells;
}

}  // namespace

class CompareWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // All of a test's files live under home_, and QTemporaryDir is invalid when the directory
    // could not be made.
    QVERIFY(home_.isValid());
    // Under XDG, the settings and user data paths follow these variables, so the machine's own
    // folders are neither read nor written.
    qputenv("XDG_CONFIG_HOME", QDir(home_.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home_.path()).filePath("data").toLocal8Bit());
    history_ = QDir(home_.path()).filePath("history");
    // A fresh link for each test, so the calls, memory and refused codes of the previous test do
    // not carry over.
    link_ = RecordingLink();
    link_.connected = true;
    // Made after the link is reset, since the store is given the link's address.
    store_ = std::make_unique<ConfCar>("default.dmr", &link_);
    // The snapshot at connection: factory values.
    QVERIFY(history::SaveSnapshot(*store_, history_.toStdString(), kEcu,
                                  std::chrono::system_clock::now())
                .saved);
    // Three changes since: change-over speed, cut-off end, one gauge output.
    QCOMPARE(store_->SetValue(56, 3000), 1);
    QCOMPARE(store_->SetValue(41, 1500), 1);
    QCOMPARE(store_->SetElement(61, 2, 120), 1.0);
    // Drops the calls made during setup, so that Writes() later holds only what the restore sends.
    link_.calls.clear();
    lingua_ = std::make_unique<TModuloLingua>();
    // The real dictionary from the program folder; SetUsable(true) lets the window take its texts
    // from it.
    QVERIFY(lingua_->Open(PROGRAM_FOLDER, "DizionarioVnt.dbf"));
    lingua_->SetUsable(true);
  }

  void cleanup() {
    // Given 0 after each test, so a screen size set by one data row is not left for the tests that
    // follow.
    OverrideScreenWidth(0);
    lingua_.reset();
    store_.reset();
  }

  void ShowsWhatChangedSinceTheSnapshotInEachLanguage_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("changeOver");
    QTest::newRow("Italian") << "ITALIANO"
                             << "Confronta configurazioni"
                             << "Numero di giri per il passaggio benzina - gas";
    QTest::newRow("English") << "ENGLISH"
                             << "Compare configurations"
                             << "Engine speed for petrol to gas changeover";
  }

  void ShowsWhatChangedSinceTheSnapshotInEachLanguage() {
    QFETCH(QString, column);
    QFETCH(QString, title);
    QFETCH(QString, changeOver);
    lingua_->SetSelectedColumn(column);
    TFormConfronta window(Context(), history_);
    window.show();
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.ComboBoxB->currentIndex(), 0);  // the ECU now
    QVERIFY(window.ComboBoxA->currentText().contains(QStringLiteral("ecu-18-0-1-23")));
    // By default only the three changed parameters are listed. Row 1 is the change-over speed,
    // with 2000 in the snapshot, 3000 on the ECU now and 2000 as the factory value.
    const QStringList captions = Column(window.TabellaConfronto, 0);
    QCOMPARE(captions.size(), 3);
    QCOMPARE(captions.at(1), changeOver);
    QCOMPARE(Column(window.TabellaConfronto, 1).at(1), QStringLiteral("2000"));
    QCOMPARE(Column(window.TabellaConfronto, 2).at(1), QStringLiteral("3000"));
    QCOMPARE(Column(window.TabellaConfronto, 3).at(1), QStringLiteral("2000"));
    // The result label ends with the count of differences, 3, whatever the language.
    QVERIFY(window.LabelRisultato->text().endsWith(QStringLiteral(" 3")));
    QVERIFY(window.ButtonRipristina->isEnabled());
    Screenshot(&window, QStringLiteral("compare-") + column.toLower());

    // Showing all parameters lists far more rows, but the count of differences stays 3.
    window.CheckTutti->setChecked(true);
    QVERIFY(window.TabellaConfronto->rowCount() > 70);
    QVERIFY(window.LabelRisultato->text().endsWith(QStringLiteral(" 3")));
  }

  // On every screen the window opens with all of it in sight, smaller than
  // the screen, and stays whole when made as small as it goes or larger.
  void ShowsEverythingOnEveryScreen_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("column");
    QTest::newRow("800 x 600 Italian") << 800 << 600 << "ITALIANO";
    QTest::newRow("800 x 600 Polish") << 800 << 600 << "POLSKI";
    QTest::newRow("1024 x 768 Italian") << 1024 << 768 << "ITALIANO";
    QTest::newRow("1024 x 768 German") << 1024 << 768 << "DEUTSCH";
    QTest::newRow("1280 x 1024 French") << 1280 << 1024 << "FRANCAIS";
    QTest::newRow("1920 x 1080 Italian") << 1920 << 1080 << "ITALIANO";
    QTest::newRow("1920 x 1080 German") << 1920 << 1080 << "DEUTSCH";
  }
  void ShowsEverythingOnEveryScreen() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, column);
    OverrideScreenWidth(width, height);
    lingua_->SetSelectedColumn(column);
    TFormConfronta window(Context(), history_);
    window.show();
    // Layout is checked only once the offscreen platform has exposed the window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList hidden = Hidden(window);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join('\n')));
    // A minimum below the maximum in both directions means the window can still be resized.
    QVERIFY(window.minimumWidth() < window.maximumWidth());
    QVERIFY(window.minimumHeight() < window.maximumHeight());
    Screenshot(&window, QStringLiteral("compare-%1-%2").arg(width).arg(column.toLower()));

    // First the smallest size the layout allows, then nine tenths of the screen, for example 720 x
    // 540 for 800 x 600. After each resize, events are processed so the layout follows before
    // Hidden looks.
    for (const QSize size : {window.minimumSizeHint(), QSize(width, height) * 9 / 10}) {
      window.resize(size);
      QCoreApplication::processEvents();
      hidden = Hidden(window);
      QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("at %1 x %2:\n")
                                                .arg(window.width())
                                                .arg(window.height()) +
                                            hidden.join('\n')));
    }
  }

  void ForeignFileIsSaidAndCannotBeRestored() {
    lingua_->SetSelectedColumn("ENGLISH");
    // A .dmr file whose content is plain text, not a configuration.
    const QString foreign = QDir(home_.path()).filePath("notes.dmr");
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("shopping list\n");
    file.close();
    TFormConfronta window(Context(), history_);
    // AddFile puts the file in the list and ChooseA selects it as side A. The label then starts
    // "The file is not", the table stays empty, and restore and export stay disabled.
    QVERIFY(window.ChooseA(window.AddFile(foreign)));
    QVERIFY(window.LabelRisultato->text().startsWith(QStringLiteral("The file is not")));
    QCOMPARE(window.TabellaConfronto->rowCount(), 0);
    QVERIFY(!window.ButtonRipristina->isEnabled());
    QVERIFY(!window.ButtonEsporta->isEnabled());
  }

  void RestoreAsksWithTheCountThenWritesOnlyTheDifferences() {
    lingua_->SetSelectedColumn("ITALIANO");
    TFormConfronta window(Context(), history_);
    // From here on, message boxes are recorded instead of shown, and their answers come from a
    // queue.
    ScopedMessageBoxCapture boxes;
    // No: nothing is written.
    window.ButtonRipristina->click();
    QCOMPARE(boxes.Requests().size(), 1);
    // The question names how many values will change: the three set in init.
    QVERIFY(boxes.Last().text.contains(QStringLiteral("cambieranno: 3")));
    QVERIFY(link_.Writes().empty());

    // Yes, with the gauge output refused: the refusal is named.
    link_.refusedCodes.insert(61);
    // Every address starts at six zeros. The two plain values are then given what the restore
    // writes, while element 2 of code 61 is left at 120 against the 100 written, and code 61 is
    // refused by the link.
    for (int address = 0; address < 256; ++address) link_.memory[address] = {0, 0, 0, 0, 0, 0};
    link_.memory[56] = {60};
    link_.memory[41] = {12};
    link_.memory[61] = {20, 50, 120, 150, 200, 250};
    boxes.QueueAnswer(BoxAnswer::Yes);
    window.ButtonRipristina->click();
    using Call = RecordingLink::Call;
    const std::vector<Call> writes = {
        {"write", 56, 0, 60}, {"write", 41, 0, 12}, {"element", 61, 2, 100}};
    // Only the three differences are written, in this order: two plain values, then element 2 of
    // code 61.
    QVERIFY(link_.Writes() == writes);
    QCOMPARE(boxes.Last().icon, BoxIcon::Error);
    QVERIFY2(boxes.Last().text.contains(QStringLiteral("Impostazione Indicatore originale [2]")),
             qPrintable(boxes.Last().text));
  }

  // The default position and the error flags move on the ECU by themselves:
  // listed last and said so, not counted, not written back, and no refusal
  // when they have moved again by the read-back.
  void ValuesKeptByTheEcuAreShownApartAndLeftAlone() {
    lingua_->SetSelectedColumn("ENGLISH");
    // Raw values are put straight into the store at the members behind codes 40 and 53, so they
    // differ from the snapshot without going through SetValue.
    store_->StoreRaw(store_->MemberAddress(40), 104);
    store_->StoreRaw(store_->MemberAddress(53), 1);
    TFormConfronta window(Context(), history_);
    const QStringList captions = Column(window.TabellaConfronto, 0);
    // The three changes plus these two; rows 3 and 4 are the two kept by the ECU, and they stay
    // out of the count of 3.
    QCOMPARE(captions.size(), 5);
    for (int r = 3; r < 5; ++r)
      QVERIFY2(captions.at(r).endsWith(QStringLiteral(" (kept by the ECU)")),
               qPrintable(captions.at(r)));
    QVERIFY(window.LabelRisultato->text().endsWith(QStringLiteral(" 3")));

    ScopedMessageBoxCapture boxes;
    for (int address = 0; address < 256; ++address) link_.memory[address] = {0, 0, 0, 0, 0, 0};
    link_.memory[56] = {60};
    link_.memory[41] = {12};
    link_.memory[61] = {20, 50, 100, 150, 200, 250};
    // On the ECU these differ again from both the store and the snapshot. Even so, no write and no
    // refusal follows, and the restore ends in the information box.
    link_.memory[40] = {121};
    link_.memory[53] = {4};
    boxes.QueueAnswer(BoxAnswer::Yes);
    window.ButtonRipristina->click();
    // The first box is the question; the last is the final report.
    QVERIFY(boxes.Requests().first().text.contains(QStringLiteral("change: 3")));
    using Call = RecordingLink::Call;
    const std::vector<Call> writes = {
        {"write", 56, 0, 60}, {"write", 41, 0, 12}, {"element", 61, 2, 100}};
    QVERIFY(link_.Writes() == writes);
    QCOMPARE(boxes.Last().icon, BoxIcon::Information);
    QCOMPARE(boxes.Last().text, QStringLiteral("Restore complete."));
  }

  void ExportsTheShownTableAsCsv() {
    lingua_->SetSelectedColumn("ENGLISH");
    TFormConfronta window(Context(), history_);
    const QString csv = QDir(home_.path()).filePath("diff.csv");
    // ExportCsv returns whether the file was written; the table shows only the three changes, so
    // there are three data rows.
    QVERIFY(window.ExportCsv(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5);  // header, three rows, the last line end
    QVERIFY(lines.at(0).startsWith("Identifier,Element,Parameter,"));
    // Row 2 is code 56, with an empty element, then its snapshot, ECU and factory values, and yes
    // for different.
    QCOMPARE(lines.at(2),
             QByteArray("56,,Engine speed for petrol to gas changeover,2000,3000,2000,yes"));
    // A path inside a folder that does not exist cannot be written, so the export returns false.
    QVERIFY(!window.ExportCsv(QDir(home_.path()).filePath("none/diff.csv")));
  }

  // The export button: its dialog opens in the configurations folder, a
  // name typed without an extension gets ".csv", and the table is headed in
  // the program's language.
  void ExportButtonSavesACsvFileInTheConfigurationsFolder_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("Italian, no extension")
        << "ITALIANO" << "differenze" << "differenze.csv"
        << QByteArray("Identificativo,Elemento,Parametro,")
        << QByteArray(",Valore di fabbrica,Diverso");
    QTest::newRow("German, with extension")
        << "DEUTSCH" << "unterschiede.csv" << "unterschiede.csv"
        << QByteArray("Kennung,Element,Parameter,") << QByteArray(",Werkswert,Abweichend");
  }

  void ExportButtonSavesACsvFileInTheConfigurationsFolder() {
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, row);
    lingua_->SetSelectedColumn(column);
    TFormConfronta window(Context(), history_);
    // The folder that UsableConfigurationsFolder gives for an empty argument must be the same as
    // the window's own.
    const QString folder = UsableConfigurationsFolder(QString());
    QVERIFY(!folder.isEmpty());
    QCOMPARE(window.ConfigurationsFolder(), folder);
    QString openedIn;
    // Set up before the click because the file dialog is modal. The handler records the folder the
    // dialog starts in, selects the typed name and accepts.
    WhenModal<QFileDialog>([typed, &openedIn](QFileDialog* dialog) {
      openedIn = dialog->directory().absolutePath();
      dialog->selectFile(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    window.ButtonEsporta->click();
    QCOMPARE(openedIn, QDir(folder).absolutePath());
    QFile file(QDir(folder).filePath(written));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY2(lines.at(0).startsWith(header), lines.at(0).constData());
    QVERIFY2(lines.at(0).endsWith(row), lines.at(0).constData());
    // No file without the extension is left beside the .csv one, for example no bare differenze.
    QVERIFY(!QFile::exists(QDir(folder).filePath(QFileInfo(written).completeBaseName())));
  }

 private:
  // The window's context: the store, the recording link, the dictionary and the same ECU
  // identification as the snapshot.
  FormContext Context() {
    FormContext context;
    context.store = store_.get();
    context.link = &link_;
    context.language = lingua_.get();
    context.identification = kEcu;
    return context;
  }

  // The program's settings, the user's and the system's defaults, in a
  // folder of the test's own: none of the machine's count.
  SettingsSandbox settings_sandbox_;
  QTemporaryDir home_;
  QString history_;
  RecordingLink link_;
  std::unique_ptr<ConfCar> store_;
  std::unique_ptr<TModuloLingua> lingua_;
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
