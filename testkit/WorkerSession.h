// ecu-sim on a pseudo-terminal, the real link library connected to it, and
// the program's session worker between them and the store: every request the
// store or a window makes goes to the wire on the worker thread, as in the
// program. Tests that link the ui library only.
#pragma once

#include <memory>

#include "RealLink.h"
#include "SessionWorker.h"

class WorkerEcuSession {
 public:
  WorkerEcuSession(const QString& name, const QStringList& options) : ecu_(name, options) {
    if (!ecu_.Ready()) return;
    link_ = std::make_unique<session::WorkerLink>(*ecu_.Link(), worker_);
    ecu_.Store().SetLink(link_.get());
  }
  ~WorkerEcuSession() {
    if (link_ != nullptr) ecu_.Store().SetLink(ecu_.Link());
  }
  WorkerEcuSession(const WorkerEcuSession&) = delete;
  WorkerEcuSession& operator=(const WorkerEcuSession&) = delete;

  bool Ready() const { return link_ != nullptr; }
  QString Errors() const { return ecu_.Errors(); }
  VirtualEcuProcess& Sim() { return ecu_.Sim(); }
  ConfCar& Store() const { return ecu_.Store(); }
  // The link the program's windows and store are handed.
  ecu::EcuLink* Link() const { return link_.get(); }
  FormContext Context() const {
    FormContext context = ecu_.Context();
    context.link = link_.get();
    return context;
  }
  // The ECU's command log lines from the first'th on, those starting with prefix.
  QStringList LogFrom(int first, const QString& prefix) {
    QStringList lines;
    const QStringList log = ecu_.Sim().Log();
    for (int i = first; i < log.size(); ++i)
      if (log.at(i).startsWith(prefix)) lines << log.at(i);
    return lines;
  }

 private:
  SimulatedEcuSession ecu_;
  session::SessionWorker worker_;
  std::unique_ptr<session::WorkerLink> link_;
};
