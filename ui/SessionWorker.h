// The session worker: one thread that owns every exchange with the ECU, so
// the window thread never waits on the wire.
//
// The store and the windows keep their synchronous shape: they call the link
// as before, but the link they are handed is a WorkerLink, which hands each
// call to the worker thread and lets the window thread wait for the answer in
// its event loop (painting, firing its timers). Requests reach the wire one
// at a time, in the order they were made. While the window thread waits:
//   - user input waits too (it is delivered after the answer, as typed), unless
//     a cancellable transfer accepts it (its modal progress window has the
//     only input: "Annulla" and Esc);
//   - a window is not closed by the window system;
//   - the link's news of a lost connection is held back and delivered when
//     nothing waits, after the operation that was running, as before;
//   - a poll that comes round (the live view, diagnosis, level sensor) skips
//     its turn instead of queueing behind the request (PollTurn);
//   - after 200 ms the wait cursor shows (not for polls nor for transfers that
//     show their own progress).
// Off the window thread (ecuctl, plain tests) a WorkerLink calls straight
// through on the calling thread.
#pragma once

#include <QObject>
#include <QThread>
#include <functional>

#include "EcuLink.h"

namespace session {

// Runs requests on a thread of its own, one after the other, in the order
// they were posted.
class SessionWorker : public QObject {
  Q_OBJECT

 public:
  SessionWorker();
  ~SessionWorker() override;
  SessionWorker(const SessionWorker&) = delete;
  SessionWorker& operator=(const SessionWorker&) = delete;

  // Queues request for the worker thread.
  void Post(std::function<void()> request);
  // The thread the requests run on.
  QThread* Thread() { return &thread_; }

 private:
  QThread thread_;
  QObject* runner_;  // lives on thread_; requests are queued to it
};

// The link the store and the windows are handed: every call that goes to the
// wire runs on the worker thread while the caller waits for its answer. The
// calls that only look at the link's state (connected, port, options, where
// news goes) are answered at once: the link keeps them safe across threads.
class WorkerLink final : public ecu::EcuLink {
 public:
  WorkerLink(ecu::EcuLink& link, SessionWorker& worker) : link_(link), worker_(worker) {}
  ~WorkerLink() = default;
  WorkerLink(const WorkerLink&) = delete;
  WorkerLink& operator=(const WorkerLink&) = delete;

  ecu::EcuLink& Inner() { return link_; }

  int GetPortInUse() override { return link_.GetPortInUse(); }
  void SetStartOptionA(int option) override { link_.SetStartOptionA(option); }
  void SetStartOptionB(int option) override { link_.SetStartOptionB(option); }
  void AttachScreen(ecu::ConnectionSink* sink) override { link_.AttachScreen(sink); }
  int IsConnected() override { return link_.IsConnected(); }
  bool Connect() override;
  void Disconnect() override;
  bool ReadParameter(std::uint32_t code, std::int32_t* destination) override;
  bool ReadLiveBlock(int kind, std::uint8_t* buffer, int length) override;
  bool WriteParameter(std::uint32_t code, std::int32_t value) override;
  bool WriteParameterElement(std::uint32_t code, int index, std::int32_t value) override;
  bool ReadIdentification(ecu::Identification* record) override;
  bool OpenLink() override;
  void SetIndicatorOutput(int value, int second) override;

 private:
  // Runs request on the worker thread and waits for it in the event loop.
  void Run(const std::function<void()>& request);

  ecu::EcuLink& link_;
  SessionWorker& worker_;
};

// true while the window thread waits for an answer from the worker.
bool WindowThreadWaits();

// Runs action at once when nothing waits; otherwise once the window thread
// is back to its own business (after the operation under way), as long as
// context lives.
void WhenNotWaiting(QObject* context, std::function<void()> action);

// A poll's turn: skipped when the window thread already waits for an answer
// (the poll comes round again on the next tick); a poll that runs shows no
// wait cursor.
class PollTurn {
 public:
  PollTurn();
  ~PollTurn();
  PollTurn(const PollTurn&) = delete;
  PollTurn& operator=(const PollTurn&) = delete;
  bool Skipped() const { return skipped_; }

 private:
  bool skipped_;
};

// For its lifetime, the waits accept user input and show no wait cursor: a
// transfer whose modal progress window offers "Annulla" (input to every other
// window is blocked by that window's modality).
class InputDuringWaits {
 public:
  InputDuringWaits();
  ~InputDuringWaits();
  InputDuringWaits(const InputDuringWaits&) = delete;
  InputDuringWaits& operator=(const InputDuringWaits&) = delete;
};

}  // namespace session
