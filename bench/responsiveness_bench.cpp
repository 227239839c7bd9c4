// responsiveness_bench: how long the window thread stops answering while the
// program talks to the ECU. The real windows run offscreen against ecu-sim
// --pace (19200 baud) with 0, 200 and 500 ms of latency before each reply; a
// 5 ms timer on the window thread notes how late each of its turns comes. For
// each case it prints the longest stall and the 99th percentile of the
// lateness: connecting with the full read, loading a file (the whole
// configuration written), committed edits in the vehicle window, 10 s of live
// view at 10 Hz and as fast as the line allows with the chart open, and 10 s
// of diagnosis; and, for comparison, 5 s with nothing on the wire.
//
//   responsiveness_bench [--direct] [latency ms ...]
//
// --direct hands the windows the link itself, as before the session worker:
// every request then runs on the window thread.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Attendere.h"
#include "BenchSupport.h"
#include "ConfCar.h"
#include "Diagnosi.h"
#include "Events.h"
#include "FormContext.h"
#include "FormVettura.h"
#include "LoadConfiguration.h"
#include "LiveTick.h"
#include "MessageBoxes.h"
#include "SessionWorker.h"
#include "Visualizza.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTickMs = 5;
constexpr int kWatchMs = 10000;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The 5 ms timer on the window thread and how late each turn came.
class StallMeter {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
  }
  void Start() {
    late_.clear();
    last_ = Clock::now();
    timer_.start();
  }
  void Stop() {
    Turn();
    timer_.stop();
  }
  void Print(const char* what, int latency) const {
    std::printf("  %-44s %4d ms   longest %8.1f ms   p99 %7.1f ms   (%zu turns)\n", what,
                latency, bench::Percentile(late_, 1.0), bench::Percentile(late_, 0.99),
                late_.size());
    std::fflush(stdout);
  }

 private:
  void Turn() {
    const Clock::time_point now = Clock::now();
    late_.push_back(std::max(0.0, Ms(now - last_) - kTickMs));
    last_ = now;
  }

  QTimer timer_;
  Clock::time_point last_;
  std::vector<double> late_;
};

// A key pressed and released at a widget, as typed.
void Key(QWidget* widget, int key, const QString& text = QString()) {
  if (widget == nullptr) return;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) Key(widget, Qt::Key_0 + (c.unicode() - '0'), QString(c));
}

// Lets the event loop run for ms.
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// ecu-sim as its own process, pacing its bytes, with a latency.
class EcuSim {
 public:
  explicit EcuSim(int latency) {
    process_.setProgram(QString::fromStdString(bench::ProgramFolder() + "ecu-sim"));
    process_.setArguments({QStringLiteral("--pace"), QStringLiteral("--latency"),
                           QString::number(latency)});
    process_.start();
    if (!process_.waitForStarted(5000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
    }
    port_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    qputenv("SEROXT_PORT", port_.toLocal8Bit());
    qputenv("SEROXT_BAUD", "19200");
  }
  ~EcuSim() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(3000);
  }
  bool Running() const { return !port_.isEmpty(); }

 private:
  QProcess process_;
  QString port_;
};

// Every case at one latency.
void RunCases(int latency, bool direct) {
  EcuSim sim(latency);
  if (!sim.Running()) {
    std::fprintf(stderr, "responsiveness_bench: ecu-sim did not start\n");
    return;
  }
  bench::LoadedLink loaded("responsiveness_bench");
  if (!loaded.Connected()) return;
  session::SessionWorker worker;
  session::WorkerLink workerLink(*loaded.Link(), worker);
  ecu::EcuLink* link = direct ? loaded.Link() : static_cast<ecu::EcuLink*>(&workerLink);
  ConfCar store("bench.dmr", link);
  store.SetProgressCallback([](int percent, bool add) { SendProgressToActiveWindow(percent, add); });
  ScopedMessageBoxCapture boxes;  // no dictionary: the design texts stay
  FormContext context;
  context.store = &store;
  context.link = link;
  StallMeter meter;
  QWidget host;
  host.resize(800, 600);
  host.show();

  {  // Nothing on the wire: what the machine itself costs the timer.
    meter.Start();
    RunFor(kWatchMs / 2);
    meter.Stop();
    meter.Print("idle (the machine's own noise), 5 s", latency);
  }
  {  // Connecting: open, connect, identify, then the full read in its progress window.
    link->Disconnect();
    meter.Start();
    ecu::Identification id;
    link->OpenLink();
    link->Connect();
    link->ReadIdentification(&id);
    TFormAttesa progress(&host);
    progress.OfferCancel(QString());
    progress.ShowAndPaint();
    progress.RunCancellable(store, [&store] { store.ReadAll(); });
    progress.close();
    meter.Stop();
    meter.Print("connect with the full read", latency);
  }
  {  // The whole configuration from a file.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("bench.vst"));
    store.SetFileName(StoreFileName(file));
    store.SaveFile();
    meter.Start();
    LoadConfigurationFile(store, file, &host);
    meter.Stop();
    meter.Print("file load", latency);
  }
  {  // Five edits of the change-over speed, each confirmed with Enter.
    TFormVettura window(context);
    window.show();
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < 3; ++i) Key(window.focusWidget(), Qt::Key_Down);
    meter.Start();
    for (int i = 0; i < 5; ++i) {
      auto* edit = qobject_cast<QLineEdit*>(window.focusWidget());
      if (edit == nullptr) break;
      edit->clear();
      Type(edit, i % 2 == 0 ? QStringLiteral("2500") : QStringLiteral("2000"));
      Key(edit, Qt::Key_Return, QStringLiteral("\r"));
      Key(window.focusWidget(), Qt::Key_Up);
      Key(window.focusWidget(), Qt::Key_Down);
    }
    meter.Stop();
    meter.Print("committed edit, vehicle window (5)", latency);
  }
  {  // The live view at its 10 Hz.
    TFormVisualizza window(context);
    window.show();
    window.SetRecordingRate(live::kShownRate);
    meter.Start();
    RunFor(kWatchMs);
    meter.Stop();
    meter.Print("live view, 10 Hz, 10 s", latency);
  }
  {  // As fast as the line allows, the chart open over the view.
    TFormVisualizza window(context);
    window.show();
    window.SetRecordingRate(live::kAsFastAsTheLineAllows);
    meter.Start();
    QTimer::singleShot(0, &window, [&window] { window.OpenChart(); });
    QTimer::singleShot(kWatchMs, &window, [] {
      if (QWidget* chart = QApplication::activeModalWidget()) chart->close();
    });
    RunFor(kWatchMs + 100);
    meter.Stop();
    window.SetRecordingRate(live::kShownRate);
    meter.Print("live view, line speed, chart open, 10 s", latency);
  }
  {  // The diagnosis window reading the error flags.
    TFormDiagnosi window(context);
    window.show();
    meter.Start();
    RunFor(kWatchMs);
    meter.Stop();
    meter.Print("diagnosis, 10 s", latency);
  }
  store.SetProgressCallback(nullptr);
  link->Disconnect();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bool direct = false;
  std::vector<int> latencies;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--direct") {
      direct = true;
    } else {
      latencies.push_back(std::atoi(argv[i]));
    }
  }
  if (latencies.empty()) latencies = {0, 200, 500};
  std::printf("window thread stalls (5 ms timer), %s; goal: longest <= 50 ms, p99 <= 20 ms\n",
              direct ? "requests on the window thread" : "requests on the session worker");
  for (const int latency : latencies) RunCases(latency, direct);
  return 0;
}
