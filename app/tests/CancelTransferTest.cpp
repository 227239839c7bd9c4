// Stopping a transfer from its progress window, against ecu-sim on a
// pseudo-terminal through the real link library and the session worker: the
// click (or Esc) lands while a request is on the wire, the transfer stops
// before its next request, the ECU's command log holds exactly the requests
// sent, the journal exactly the writes sent, and the message says what the
// ECU now holds.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "Attendere.h"
#include "ConfCar.h"
#include "Connection.h"
#include "Events.h"
#include "FormMain.h"
#include "LoadConfiguration.h"
#include "MessageBoxes.h"
#include "ParameterTable.h"
#include "ProcessObjects.h"
#include "ShellTestSupport.h"
#include "WorkerSession.h"
#include "WriteJournal.h"

namespace {

// Acts on the progress window once it has shown a given number of progress
// events: the action is queued, so it runs while the next request waits for
// its answer, as a user's click would.
class ProgressTrigger : public QObject {
 public:
  ProgressTrigger(int afterEvents, std::function<void(TFormAttesa&)> action)
      : left_(afterEvents), action_(std::move(action)) {
    qApp->installEventFilter(this);
  }
  ~ProgressTrigger() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != kProgressEventType || left_ <= 0) return false;
    auto* window = qobject_cast<TFormAttesa*>(watched);
    if (window == nullptr || --left_ > 0) return false;
    QPointer<TFormAttesa> target(window);
    QTimer::singleShot(0, window, [this, target] {
      if (target != nullptr) action_(*target);
    });
    return false;
  }

 private:
  int left_;
  std::function<void(TFormAttesa&)> action_;
};

// The program's process objects on a session-worker link to ecu-sim, and the
// main window built on them (its start-up read done).
class ProgramOnEcu {
 public:
  // Each reply is held back a little, so the request on the wire when the
  // button is clicked is still there when the click is handled, however
  // busy the machine is.
  ProgramOnEcu()
      : session_(QStringLiteral("cancel"), {QStringLiteral("--engine"), QStringLiteral("off"),
                                           QStringLiteral("--latency"), QStringLiteral("40")}) {
    folder_.AddBuiltDictionaryAndFlags();
    process_ = std::make_unique<ProcessFixture>(folder_.Path());
    if (!session_.Ready()) return;
    Process().store = &session_.Store();
    Process().link = session_.Link();
    session_.Store().SetProgressCallback(
        [](int percent, bool add) { SendProgressToActiveWindow(percent, add); });
    session_.Link()->Disconnect();
    AnswerNextSplash(SplashAnswer::Enter);
    main_ = std::make_unique<TFormMain>(QStringList{});
    main_->show();
    QTRY_VERIFY(main_->StartupWaitWindow() == nullptr);
  }
  ~ProgramOnEcu() {
    main_.reset();
    session_.Store().SetProgressCallback(nullptr);
  }

  bool Ready() const { return main_ != nullptr && !session_.Store().LastTransfer().stopped; }
  WorkerEcuSession& Session() { return session_; }
  TFormMain& Main() { return *main_; }
  int LogSize() { return session_.Sim().Log().size(); }

 private:
  ProgramFolderFixture folder_;
  WorkerEcuSession session_;
  std::unique_ptr<ProcessFixture> process_;
  std::unique_ptr<TFormMain> main_;
};

QString WriteLine(const params::WriteStep& step, std::int32_t raw) {
  const params::Parameter& p = *params::Find(step.identifier);
  return QStringLiteral("WRITE %1 %2 %3")
      .arg(ecu::CodeAddress(p.code))
      .arg(step.element < 0 ? 0 : step.element)
      .arg(raw);
}

std::size_t SlotOf(const params::WriteStep& step) {
  return static_cast<std::size_t>(params::OwnSlot(step.identifier) +
                                  (step.element < 0 ? 0 : step.element));
}

}  // namespace

class CancelTransferTest : public QObject {
  Q_OBJECT

 private slots:
  // "Annulla" clicked while the first request of the fourth group is on the
  // wire: the read stops after it, and says the ECU keeps its configuration.
  void fullReadStopsBetweenTwoRequests() {
    ProgramOnEcu program;
    QVERIFY2(program.Ready(), qPrintable(program.Session().Errors()));
    WorkerEcuSession& session = program.Session();
    // The start-up read gave the whole order of the full read's requests.
    const QStringList wholeRead = session.LogFrom(0, QStringLiteral("READ "));
    QCOMPARE(wholeRead.size(), session.Store().LastTransfer().total);

    Connection::DisconnectEcu(program.Main());
    const int before = program.LogSize();
    ProgressTrigger click(3, [](TFormAttesa& window) {
      QVERIFY(window.isModal());
      QTest::mouseClick(window.Button1, Qt::LeftButton);
    });
    ScopedMessageBoxCapture boxes;
    Connection::ManualConnection(program.Main());

    const ConfCar::Transfer transfer = session.Store().LastTransfer();
    QVERIFY(transfer.stopped);
    QCOMPARE(transfer.sent, 3 + 4 + 5 + 1);
    QCOMPARE(session.LogFrom(before, QStringLiteral("READ ")), wholeRead.mid(0, transfer.sent));
    QCOMPARE(boxes.Requests().size(), 1);
    QCOMPARE(boxes.Last().text, program.Main()
                                    .MessageText(QStringLiteral("MessLetturaInterrotta"))
                                    .arg(transfer.sent)
                                    .arg(transfer.total));
    QVERIFY(boxes.Last().text.contains(QStringLiteral("conserva tutta la sua configurazione")));
  }

  // Esc while the eleventh write of a file load is on the wire: the load
  // stops after it; the ECU took exactly those writes, the journal tells
  // exactly the changed ones among them, and the message says the ECU holds
  // part of each configuration.
  void fileLoadStopsBetweenTwoWrites() {
    ProgramOnEcu program;
    QVERIFY2(program.Ready(), qPrintable(program.Session().Errors()));
    WorkerEcuSession& session = program.Session();
    ConfCar& store = session.Store();
    const ConfCar::Image before = store.RawImage();

    // A file that changes two values the load reaches before Esc and one it
    // does not reach.
    std::vector<params::WriteStep> steps = params::FullWriteOrder();
    const std::size_t changed[] = {2, 6, 24};
    for (const std::size_t index : changed) {
      const std::size_t slot = SlotOf(steps[index]);
      store.StoreRaw(static_cast<int>(slot), before[slot] > 0 ? before[slot] - 1 : 1);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("changed.vst"));
    QVERIFY(store.SetFileName(StoreFileName(file)));
    QVERIFY(store.SaveFile());
    const ConfCar::Image fromFile = store.RawImage();
    for (std::size_t slot = 0; slot < before.size(); ++slot) store.StoreRaw(static_cast<int>(slot), before[slot]);

    JournalWriter journal;
    const std::filesystem::path journalFile =
        std::filesystem::path(folder.path().toStdString()) / "journal.csv";
    journal.SetFile(journalFile);
    store.AddWriteObserver(&journal);
    const int logBefore = program.LogSize();
    ProgressTrigger escape(10, [](TFormAttesa& window) {
      Screenshot(&window, "progress-file-load");
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    ScopedMessageBoxCapture boxes;
    const LoadOutcome outcome =
        LoadConfigurationFile(store, file, &program.Main(), Process().language);
    store.RemoveWriteObserver(&journal);

    QCOMPARE(int(outcome), int(LoadOutcome::Stopped));
    const ConfCar::Transfer transfer = store.LastTransfer();
    QVERIFY(transfer.stopped);
    QCOMPARE(transfer.sent, 11);
    QStringList sent;
    for (int i = 0; i < transfer.sent; ++i)
      sent << WriteLine(steps[std::size_t(i)], fromFile[SlotOf(steps[std::size_t(i)])]);
    QCOMPARE(session.LogFrom(logBefore, QStringLiteral("WRITE ")), sent);

    const JournalReading reading = ReadJournal(journalFile);
    QVERIFY(reading.opened);
    QCOMPARE(int(reading.lines.size()), 1 + 2);  // the run, then the two changes sent
    QCOMPARE(reading.lines[0].event, std::string("file load"));
    for (int i = 0; i < 2; ++i) {
      const JournalLine& line = reading.lines[std::size_t(i) + 1];
      const params::WriteStep& step = steps[changed[i]];
      QCOMPARE(line.identifier, step.identifier);
      QCOMPARE(line.newRaw, fromFile[SlotOf(step)]);
      QCOMPARE(line.answer, std::string("accepted"));
    }

    QCOMPARE(boxes.Requests().size(), 1);
    QVERIFY(boxes.Last().text.startsWith(QStringLiteral("Caricamento interrotto dopo 11 valori scritti su %1")
                                             .arg(transfer.total)));
    QVERIFY(boxes.Last().text.contains(
        QStringLiteral("in parte la nuova configurazione e in parte la vecchia")));
  }
};

QTEST_MAIN(CancelTransferTest)
#include "CancelTransferTest.moc"
