// The vehicle card windows on the offscreen platform, with the real
// dictionary, a history folder of the test's own and message boxes through
// the seam.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "ConfCar.h"
#include "FormContext.h"
#include "History.h"
#include "MessageBoxes.h"
#include "ModuloLingua.h"
#include "SceltaVettura.h"
#include "SchedaVettura.h"
#include "WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;
// The one identification used throughout: it goes into each window's context and into every
// ListCards call, so the test reads back exactly the cards the window wrote for that ECU.
const ecu::Identification kEcu{18, 0, 1, 23};

// Builds a card with only a plate and, optionally, a make; every other field stays as the Card
// default.
vehicle::Card CardFor(const char* plate, const char* make = "") {
  vehicle::Card card;
  card.plate = plate;
  card.make = make;
  return card;
}

}  // namespace

// Each slot builds its own window on the history folder and checks the window, the files under
// that folder, and the calls it made into the session.
class VehicleWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every test starts with no history folder at all, a freshly opened dictionary set to the
  // Italian column, and empty records of session calls.
  void init() {
    QVERIFY(dir_.isValid());
    history_ = fs::path(dir_.path().toStdString()) / "history";
    fs::remove_all(history_);
    lingua_ = std::make_unique<TModuloLingua>();
    QVERIFY(lingua_->Open(PROGRAM_FOLDER, "DizionarioVnt.dbf"));
    lingua_->SetUsable(true);
    lingua_->SetSelectedColumn("ITALIANO");
    used_.clear();
    released_ = 0;
  }

  // Dropping the dictionary here makes the next init open it anew, so a column chosen by one test
  // does not carry into the next.
  void cleanup() { lingua_.reset(); }

  // Bad input is said in the window's language and nothing is kept; a good
  // card is kept and becomes the session's car; a second card for the same
  // plate is refused.
  void SavingChecksTheCardFirst_data() {
    // Each row gives a dictionary column and the text expected for a frame number holding a
    // forbidden letter, so the message is checked in that language.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("badVin");
    QTest::newRow("Italian") << "ITALIANO"
                             << "Il numero di telaio non contiene le lettere I, O e Q.";
    QTest::newRow("German") << "DEUTSCH"
                            << "Eine Fahrgestellnummer enthält nie die Buchstaben I, O oder Q.";
  }
  void SavingChecksTheCardFirst() {
    QFETCH(QString, column);
    QFETCH(QString, badVin);
    lingua_->SetSelectedColumn(column);
    // Message boxes are captured instead of shown; Last, Clear and Requests read what the window
    // asked for.
    ScopedMessageBoxCapture boxes;
    TFormSchedaVettura window(Context(), history_, Session(""));
    window.show();
    window.EditTarga->setText(QStringLiteral("ab 123 cd"));
    // This frame number holds an O, so the card fails the letters check before anything is written
    // and before the session is told of any car.
    window.EditTelaio->setText(QStringLiteral("WVWZZZ1JZXW0O0001"));
    window.ButtonSalvaScheda->click();
    QCOMPARE(boxes.Last().text, badVin);
    QVERIFY(vehicle::ListCards(history_, kEcu).empty());
    QVERIFY(used_.isEmpty());

    // Replacing the O with a zero makes the frame number pass; the plate from before is still in
    // its edit.
    window.EditTelaio->setText(QStringLiteral("WVWZZZ1JZXW000001"));
    window.EditMarca->setText(QStringLiteral("Fiat"));
    window.EditChilometri->setText(QStringLiteral("125000"));
    window.MemoNote->setPlainText(QStringLiteral("Impianto GPL nuovo"));
    boxes.Clear();
    window.ButtonSalvaScheda->click();
    QVERIFY2(boxes.Empty(), qPrintable(boxes.Last().text));
    // The session is given the key "AB123CD" while the card keeps "AB 123 CD": the lower-case
    // input is upper-cased and its spaces are kept, but the key has none.
    QCOMPARE(used_, QStringList{QStringLiteral("AB123CD")});
    const auto cards = vehicle::ListCards(history_, kEcu);
    QCOMPARE(cards.size(), std::size_t{1});
    QCOMPARE(cards[0].card.plate, std::string("AB 123 CD"));
    QCOMPARE(cards[0].card.notes, std::string("Impianto GPL nuovo"));
    QCOMPARE(window.ListaVetture->count(), 1);
    QVERIFY(window.LabelVetturaInUso->text().contains(QStringLiteral("AB 123 CD")));
    Screenshot(&window, QStringLiteral("vehicle-card-") + column.toLower());

    window.ButtonNuova->click();
    // The same plate written with hyphens must lead to the same key, so saving it is refused with
    // a single message and the stored card count stays at one.
    window.EditTarga->setText(QStringLiteral("AB-123-CD"));
    window.ButtonSalvaScheda->click();
    QCOMPARE(boxes.Requests().size(), 1);
    QCOMPARE(vehicle::ListCards(history_, kEcu).size(), std::size_t{1});
  }

  // What a person types is kept whole, a model's full trade name included;
  // a text past its length is refused at its field with a message, never
  // cut without a word.
  void LongTextsAreKeptWholeOrRefusedAtTheirField() {
    ScopedMessageBoxCapture boxes;
    TFormSchedaVettura window(Context(), history_, Session(""));
    window.show();
    const QString model =
        QStringLiteral("Punto 1.2 8V Natural Power (metano, iniezione multipoint sequenziale)");
    window.EditTarga->setText(QStringLiteral("AB123CD"));
    window.EditModello->setText(model);
    // 101 characters: the edit holds them all, as the next check confirms, so the length check in
    // the card is what refuses them, not the widget cutting them.
    window.EditProprietario->setText(QString(101, QLatin1Char('x')));
    QCOMPARE(window.EditProprietario->text().size(), 101);
    window.ButtonSalvaScheda->click();
    QCOMPARE(boxes.Last().text, QStringLiteral("Un campo è troppo lungo."));
    // The window puts the focus on the field that failed, found through EditOf.
    QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.EditProprietario));
    QVERIFY(vehicle::ListCards(history_, kEcu).empty());

    // A name with an accented letter passes, and the long model is then stored unchanged.
    window.EditProprietario->setText(QStringLiteral("Niccolò Rossi"));
    boxes.Clear();
    window.ButtonSalvaScheda->click();
    QVERIFY2(boxes.Empty(), qPrintable(boxes.Last().text));
    const auto cards = vehicle::ListCards(history_, kEcu);
    QCOMPARE(cards.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(cards[0].card.model), model);
    Screenshot(&window, QStringLiteral("vehicle-card-long-model"));
  }

  // A control character pasted into a text (an escape sequence, a bell) is
  // refused at its field, which takes the focus; nothing is kept.
  void AControlCharacterIsRefusedAtItsField() {
    ScopedMessageBoxCapture boxes;
    TFormSchedaVettura window(Context(), history_, Session(""));
    window.show();
    window.EditTarga->setText(QStringLiteral("AB123CD"));
    window.EditMarca->setText(QStringLiteral("Fiat"));
    // An escape sequence pasted into the owner field; the ESC character alone is what makes it
    // fail.
    window.EditProprietario->setText(QStringLiteral("Rossi\x1B[2J"));
    window.ButtonSalvaScheda->click();
    QCOMPARE(boxes.Last().text,
             QStringLiteral("Il campo contiene caratteri di controllo (come ESC), non ammessi."));
    QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.EditProprietario));
    QVERIFY(vehicle::ListCards(history_, kEcu).empty());

    window.EditProprietario->setText(QStringLiteral("Rossi"));
    // In the notes a line break is allowed but the bell character is not; the boxes are not
    // cleared here, only the focus and the empty store are checked.
    window.MemoNote->setPlainText(QStringLiteral("first line\nsecond\x07"));
    window.ButtonSalvaScheda->click();
    QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.MemoNote));
    QVERIFY(vehicle::ListCards(history_, kEcu).empty());

    window.MemoNote->setPlainText(QStringLiteral("first line\nsecond"));
    boxes.Clear();
    window.ButtonSalvaScheda->click();
    QVERIFY2(boxes.Empty(), qPrintable(boxes.Last().text));
    QCOMPARE(vehicle::ListCards(history_, kEcu).size(), std::size_t{1});
  }

  // Deleting asks first; the card goes, its folder stays, and a session on
  // that car goes on without a card. Merging moves the session along.
  void DeletingAndMergingKeepTheSessionsHistory() {
    // Cards are written straight to the store, not through the window, so the window starts from
    // cards that already exist.
    QVERIFY(vehicle::AddCard(history_, kEcu, CardFor("AB123CD", "Fiat")).done);
    QVERIFY(vehicle::AddCard(history_, kEcu, CardFor("EF456GH", "Opel")).done);
    ConfCar store("x.dmr");
    // A snapshot tied to AB123CD lets the test see that merging and deleting keep the history
    // files.
    QVERIFY(history::SaveSnapshot(store, history_, kEcu, std::chrono::system_clock::now(),
                                  "AB123CD")
                .saved);
    ScopedMessageBoxCapture boxes;
    TFormSchedaVettura window(Context(), history_, Session("AB123CD"));
    // With the session on AB123CD, the window opens with that card selected and shown in the
    // edits.
    QCOMPARE(window.ListaVetture->currentRow(), 0);
    QCOMPARE(window.EditMarca->text(), QStringLiteral("Fiat"));

    // Merged into the other card: the session follows its files.
    window.ComboUnisci->setCurrentText(QStringLiteral("EF456GH"));
    // The queued Yes answers the merge question; without it the merge is not carried out.
    boxes.QueueAnswer(BoxAnswer::Yes);
    window.ButtonUnisci->click();
    // The journal is released once before files move, and the session then follows the card it was
    // merged into.
    QCOMPARE(released_, 1);
    QCOMPARE(used_, QStringList{QStringLiteral("EF456GH")});
    QCOMPARE(vehicle::ListCards(history_, kEcu).size(), std::size_t{1});
    QCOMPARE(history::ListSnapshots(history_).snapshots.size(), std::size_t{1});

    // Deleted after a No, then a Yes.
    window.ListaVetture->setCurrentRow(0);
    // No answer is queued, so the question is not answered Yes and the card stays.
    window.ButtonElimina->click();
    QCOMPARE(vehicle::ListCards(history_, kEcu).size(), std::size_t{1});
    boxes.QueueAnswer(BoxAnswer::Yes);
    window.ButtonElimina->click();
    QVERIFY(vehicle::ListCards(history_, kEcu).empty());
    // A session whose card is deleted is told to use no car, given as an empty key.
    QCOMPARE(used_.last(), QString());
    QCOMPARE(history::ListSnapshots(history_).snapshots.size(), std::size_t{1});
    QCOMPARE(window.ListaVetture->count(), 0);
  }

  // At a connection: the cards and another car, the last chosen first.
  void ChoiceListsTheCardsAndAnotherCar() {
    QVERIFY(vehicle::AddCard(history_, kEcu, CardFor("AB123CD", "Fiat")).done);
    QVERIFY(vehicle::AddCard(history_, kEcu, CardFor("EF456GH", "Opel")).done);
    // Choose records EF456GH as the last chosen card, which is why it is the one preselected
    // below.
    QVERIFY(vehicle::Choose(history_, kEcu, "EF456GH", std::chrono::system_clock::now()).done);
    lingua_->SetSelectedColumn("ENGLISH");
    TFormSceltaVettura choice(vehicle::ListCards(history_, kEcu), lingua_.get());
    // Two cards plus one row for a car without a card, its text taken from the English column.
    QCOMPARE(choice.ListaVetture->count(), 3);
    QCOMPARE(choice.ListaVetture->item(2)->text(), QStringLiteral("Another vehicle"));
    QCOMPARE(choice.ListaVetture->currentRow(), 1);
    Screenshot(&choice, QStringLiteral("vehicle-choice-english"));
    // WhenModal arranges for the callback to run on the window once exec shows it modally.
    WhenModal<TFormSceltaVettura>([](TFormSceltaVettura* window) { window->ButtonOK->click(); });
    choice.exec();
    QCOMPARE(choice.ChosenKey(), std::string("EF456GH"));
    WhenModal<TFormSceltaVettura>([](TFormSceltaVettura* window) {
      window->ListaVetture->setCurrentRow(2);
      window->ButtonOK->click();
    });
    choice.exec();
    // Picking the extra row gives an empty key, meaning no card.
    QCOMPARE(choice.ChosenKey(), std::string());
  }

 private:
  // The windows read only the language and the ECU identification from this context.
  FormContext Context() {
    FormContext context;
    context.language = lingua_.get();
    context.identification = kEcu;
    return context;
  }
  // The session's callbacks only record what the window asks: releases are counted and each car
  // key passed to useVehicle is appended in order.
  TFormSchedaVettura::Session Session(const char* key) {
    TFormSchedaVettura::Session session;
    session.key = key;
    session.releaseJournal = [this] { ++released_; };
    session.useVehicle = [this](const std::string& k) { used_.append(QString::fromStdString(k)); };
    return session;
  }

  QTemporaryDir dir_;
  fs::path history_;
  std::unique_ptr<TModuloLingua> lingua_;
  QStringList used_;
  int released_ = 0;
};

// Runs the slots with a QApplication, on the platform named in the run's environment.
QTEST_MAIN(VehicleWindowsTest)
#include "VehicleWindowsTest.moc"
