#include "SessionWorker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "Events.h"

namespace session {
namespace {

constexpr int kWaitCursorDelayMs = 200;

// What the window thread's waits share; only the window thread touches it.
struct WaitState {
  int depth = 0;        // waits under way (a wait inside a wait is possible)
  int polls = 0;        // polls under way: their waits show no cursor
  int acceptInput = 0;  // cancellable transfers under way
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> held;
};

WaitState& State() {
  static WaitState state;
  return state;
}

bool OnWindowThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// Installed on the application for the outermost wait: holds back the link's
// connection news and refuses the window system's requests to close a window.
class WaitFilter : public QObject {
 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == kConnectionStateEventType) {
      const bool connected = static_cast<ConnectionStateEvent*>(event)->Connected();
      QPointer<QObject> receiver(target);
      WhenNotWaiting(target, [receiver, connected] {
        if (receiver == nullptr) return;
        ConnectionStateEvent news(connected);
        QCoreApplication::sendEvent(receiver, &news);
      });
      return true;
    }
    if (event->type() == QEvent::Close && event->spontaneous() && target->isWidgetType()) {
      event->ignore();
      return true;
    }
    return false;
  }
};

// What waited for the window thread to be free goes back to its event loop,
// to run as soon as no wait is under way.
void ReleaseHeld() {
  auto held = std::exchange(State().held, {});
  for (auto& [context, action] : held) {
    if (context == nullptr) continue;
    QObject* target = context.data();
    QTimer::singleShot(0, target, [target, action = std::move(action)] {
      WhenNotWaiting(target, action);
    });
  }
}

// Lets the window thread's event loop run until done is set.
void Wait(const std::atomic<bool>& done) {
  WaitState& state = State();
  const bool outermost = state.depth == 0;
  ++state.depth;
  std::unique_ptr<WaitFilter> filter;
  std::unique_ptr<QTimer> cursorTimer;
  bool cursorShown = false;
  if (outermost) {
    filter = std::make_unique<WaitFilter>();
    QCoreApplication::instance()->installEventFilter(filter.get());
    if (state.polls == 0 && state.acceptInput == 0 &&
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
      cursorTimer = std::make_unique<QTimer>();
      cursorTimer->setSingleShot(true);
      QObject::connect(cursorTimer.get(), &QTimer::timeout, [&cursorShown] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown = true;
      });
      cursorTimer->start(kWaitCursorDelayMs);
    }
  }
  // Input typed meanwhile waits for the answer, as it did while the window
  // thread itself was on the wire; a cancellable transfer takes it at once.
  const QEventLoop::ProcessEventsFlags flags =
      QEventLoop::WaitForMoreEvents |
      (state.acceptInput > 0 ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  while (!done.load(std::memory_order_acquire)) QCoreApplication::processEvents(flags);
  --state.depth;
  cursorTimer.reset();
  if (cursorShown) QGuiApplication::restoreOverrideCursor();
  if (outermost) {
    filter.reset();
    ReleaseHeld();
  }
}

// How many 32-bit values a parameter code reads.
int ValuesRead(std::uint32_t code) {
  return ecu::CodeIsArray(code) ? std::max(1, ecu::CodeElementCount(code)) : 1;
}

}  // namespace

SessionWorker::SessionWorker() : runner_(new QObject) {
  thread_.setObjectName(QStringLiteral("session worker"));
  runner_->moveToThread(&thread_);
  thread_.start();
}

SessionWorker::~SessionWorker() {
  thread_.quit();
  thread_.wait();
  delete runner_;
}

void SessionWorker::Post(std::function<void()> request) {
  QMetaObject::invokeMethod(runner_, std::move(request), Qt::QueuedConnection);
}

void WorkerLink::Run(const std::function<void()>& request) {
  if (!OnWindowThread()) {
    request();
    return;
  }
  std::atomic<bool> done{false};
  worker_.Post([&request, &done] {
    request();
    done.store(true, std::memory_order_release);
    // Wakes the window thread's event loop, which may be asleep.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
  });
  Wait(done);
}

bool WorkerLink::Connect() {
  bool connected = false;
  Run([&] { connected = link_.Connect(); });
  return connected;
}

void WorkerLink::Disconnect() {
  Run([&] { link_.Disconnect(); });
}

// Answers are read into buffers of the worker's own and handed over whole
// once the request is done: the window thread never sees half an answer.
bool WorkerLink::ReadParameter(std::uint32_t code, std::int32_t* destination) {
  std::array<std::int32_t, 256> values{};
  bool read = false;
  Run([&] { read = link_.ReadParameter(code, values.data()); });
  if (read && destination != nullptr)
    std::copy_n(values.begin(), ValuesRead(code), destination);
  return read;
}

bool WorkerLink::ReadLiveBlock(int kind, std::uint8_t* buffer, int length) {
  std::vector<std::uint8_t> block(static_cast<std::size_t>(std::max(length, 0)));
  if (buffer != nullptr) std::copy_n(buffer, block.size(), block.begin());
  bool read = false;
  Run([&] { read = link_.ReadLiveBlock(kind, block.data(), length); });
  if (buffer != nullptr) std::copy(block.begin(), block.end(), buffer);
  return read;
}

bool WorkerLink::WriteParameter(std::uint32_t code, std::int32_t value) {
  bool taken = false;
  Run([&] { taken = link_.WriteParameter(code, value); });
  return taken;
}

bool WorkerLink::WriteParameterElement(std::uint32_t code, int index, std::int32_t value) {
  bool taken = false;
  Run([&] { taken = link_.WriteParameterElement(code, index, value); });
  return taken;
}

bool WorkerLink::ReadIdentification(ecu::Identification* record) {
  ecu::Identification read{};
  if (record != nullptr) read = *record;
  bool filled = false;
  Run([&] { filled = link_.ReadIdentification(&read); });
  if (record != nullptr) *record = read;
  return filled;
}

bool WorkerLink::OpenLink() {
  bool opened = false;
  Run([&] { opened = link_.OpenLink(); });
  return opened;
}

void WorkerLink::SetIndicatorOutput(int value, int second) {
  Run([&] { link_.SetIndicatorOutput(value, second); });
}

bool WindowThreadWaits() {
  return State().depth > 0;
}

void WhenNotWaiting(QObject* context, std::function<void()> action) {
  if (State().depth == 0) {
    action();
    return;
  }
  State().held.emplace_back(context != nullptr ? context : QCoreApplication::instance(),
                            std::move(action));
}

PollTurn::PollTurn() : skipped_(WindowThreadWaits()) {
  if (!skipped_) ++State().polls;
}

PollTurn::~PollTurn() {
  if (!skipped_) --State().polls;
}

InputDuringWaits::InputDuringWaits() {
  ++State().acceptInput;
}

InputDuringWaits::~InputDuringWaits() {
  --State().acceptInput;
}

}  // namespace session
