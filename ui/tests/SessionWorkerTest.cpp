// The session worker on a stand-in link whose requests take a while: the
// requests run on the worker's thread in the order made, the window thread's
// event loop runs meanwhile, a poll that comes round then skips its turn, the
// link's connection news waits until the request is over, and an answer is
// handed over only whole.
#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Events.h"
#include "SessionWorker.h"

namespace {

// Each request takes 30 ms and notes its name and thread; a failed read
// scribbles over its buffer, as a link may.
class SlowLink final : public ecu::EcuLink {
 public:
  int GetPortInUse() override { return 0; }
  void SetStartOptionA(int) override {}
  void SetStartOptionB(int) override {}
  void AttachScreen(ecu::ConnectionSink*) override {}
  int IsConnected() override { return 1; }
  bool Connect() override { return true; }
  void Disconnect() override {}
  bool WriteParameterElement(std::uint32_t, int, std::int32_t) override { return true; }
  bool ReadIdentification(ecu::Identification*) override { return true; }
  bool OpenLink() override { return true; }
  void SetIndicatorOutput(int, int) override {}

  bool ReadParameter(std::uint32_t, std::int32_t* destination) override {
    Note("read");
    destination[0] = answer ? 42 : -1;
    return answer;
  }
  bool WriteParameter(std::uint32_t, std::int32_t) override {
    Note("write");
    return true;
  }
  bool ReadLiveBlock(int, std::uint8_t* buffer, int length) override {
    Note("live");
    for (int i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(i);
    return true;
  }

  std::vector<std::string> calls;
  std::vector<QThread*> threads;
  bool answer = true;

 private:
  void Note(const char* name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::lock_guard lock(mutex_);
    calls.emplace_back(name);
    threads.push_back(QThread::currentThread());
  }
  std::mutex mutex_;
};

// Counts the connection news it is given.
class NewsReceiver : public QObject {
 public:
  int heard = 0;

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() == kConnectionStateEventType) ++heard;
  }
};

}  // namespace

class SessionWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  void requestsRunOnTheWorkerInOrderWhileTheLoopRuns() {
    SlowLink slow;
    session::SessionWorker worker;
    session::WorkerLink link(slow, worker);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();

    std::int32_t value = 0;
    QVERIFY(link.ReadParameter(1, &value));
    QVERIFY(link.WriteParameter(1, 5));
    std::uint8_t block[ecu::kLiveBlockSize] = {};
    QVERIFY(link.ReadLiveBlock(0, block, ecu::kLiveBlockSize));

    QCOMPARE(value, 42);
    QCOMPARE(int(block[19]), 19);
    QCOMPARE(slow.calls, (std::vector<std::string>{"read", "write", "live"}));
    for (QThread* thread : slow.threads) QCOMPARE(thread, worker.Thread());
    QVERIFY(ticks > 0);
    QVERIFY(!session::WindowThreadWaits());
  }

  void aFailedReadLeavesTheDestinationAsItWas() {
    SlowLink slow;
    slow.answer = false;
    session::SessionWorker worker;
    session::WorkerLink link(slow, worker);
    std::int32_t value = 7;
    QVERIFY(!link.ReadParameter(1, &value));
    QCOMPARE(value, 7);
  }

  // While a request is on the wire: a poll skips its turn, and news of the
  // connection reaches its receiver only once the request is over.
  void pollsSkipAndNewsWaitsWhileARequestIsOnTheWire() {
    SlowLink slow;
    session::SessionWorker worker;
    session::WorkerLink link(slow, worker);
    NewsReceiver receiver;
    bool waited = false;
    bool skipped = false;
    int heardDuringRequest = -1;
    QTimer::singleShot(0, [&] {
      waited = session::WindowThreadWaits();
      const session::PollTurn turn;
      skipped = turn.Skipped();
      QCoreApplication::postEvent(&receiver, new ConnectionStateEvent(false));
      QCoreApplication::processEvents();
      heardDuringRequest = receiver.heard;
    });
    std::int32_t value = 0;
    link.ReadParameter(1, &value);

    QVERIFY(waited);
    QVERIFY(skipped);
    QCOMPARE(heardDuringRequest, 0);
    QTRY_COMPARE(receiver.heard, 1);
    const session::PollTurn turn;
    QVERIFY(!turn.Skipped());
  }
};

QTEST_MAIN(SessionWorkerTest)
#include "SessionWorkerTest.moc"
