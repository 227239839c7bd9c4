// A committed edit against an ECU that takes 200 ms to answer, through the
// session worker as in the program: the window thread's event loop keeps
// running while the write is on the wire (a timer fires meanwhile), the ECU
// takes the byte, and the field shows the stored value afterwards.
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ConfCar.h"
#include "ConfigWindowTestSupport.h"
#include "FieldEditor.h"
#include "FormVettura.h"
#include "MessageBoxes.h"
#include "WorkerSession.h"

class CommitWaitTest : public QObject {
  Q_OBJECT

 private slots:
  void commitKeepsTheEventLoopRunning() {
    TModuloLingua lingua;
    QVERIFY(OpenBuiltDictionary(lingua, QStringLiteral("ITALIANO")));
    WorkerEcuSession session(QStringLiteral("commit"),
                             {QStringLiteral("--engine"), QStringLiteral("off"),
                              QStringLiteral("--latency"), QStringLiteral("200")});
    QVERIFY2(session.Ready(), qPrintable(session.Errors()));
    ScopedMessageBoxCapture boxes;
    FormContext context = session.Context();
    context.language = &lingua;
    TFormVettura window(context);
    QVERIFY(ShowActive(&window));
    for (int i = 0; i < 3; ++i) KeyAt(&window, Qt::Key_Down);
    QCOMPARE(window.Editor().CurrentRow(), 3);  // the change-over speed

    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    const int logBefore = session.Sim().Log().size();
    QVERIFY(EnterValue(&window, QStringLiteral("2500")));
    const int ticksDuringCommit = ticks;
    timer.stop();

    QVERIFY2(ticksDuringCommit > 0, "the timer never fired while the write was on the wire");
    const auto address = ecu::CodeAddress(ConfCar::ParameterCode(params::Number(params::Id::ChangeOverRpm)));
    const QStringList writes = session.LogFrom(logBefore, QStringLiteral("WRITE "));
    QCOMPARE(writes.size(), 1);
    QVERIFY(writes.first().startsWith(QStringLiteral("WRITE %1 0 ").arg(address)));
    QCOMPARE(double(session.Store().GetValue(params::Id::ChangeOverRpm)), 2500.0);
    QCOMPARE(window.EditGiriCambio->text(), QStringLiteral("2500"));
    QVERIFY(boxes.Empty());
  }
};

QTEST_MAIN(CommitWaitTest)
#include "CommitWaitTest.moc"
