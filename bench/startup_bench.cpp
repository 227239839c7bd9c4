// Measures the program's start on a real X server: from starting the
// process to the splash's first paint, the real program (demo mode, the
// settings' defaults of the build, so no first-run question) on its own
// Xvfb display with the xcb platform. The offscreen platform would hide what
// costs time under X (the icon themes probed for standard icons, the fonts).
// A plugin riding along (SplashProbe) notes the paint and ends the program.
//
//   startup_bench [runs]     (default 7)
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The icon themes a standard icon may be looked up in.
QStringList IconThemes() {
  QStringList themes;
  for (const QString& name : QDir(QStringLiteral("/usr/share/icons")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFile::exists(QStringLiteral("/usr/share/icons/%1/index.theme").arg(name))) themes << name;
  return themes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const QString display = QStringLiteral(":87");
  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                      QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                      QStringLiteral("tcp")});
  if (!xvfb.waitForStarted(5000)) {
    std::fprintf(stderr, "startup_bench: Xvfb cannot be started (package xvfb)\n");
    return 1;
  }
  QThread::msleep(1000);  // the server takes its display

  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(PROBE_PLUGIN_FOLDER));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("splashprobe"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(SETTINGS_DEFAULTS_FOLDER));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess program;
    program.setProcessEnvironment(environment);
    const long long start = MonotonicNs();
    program.start(QStringLiteral(PROGRAM_FILE), {QStringLiteral("/demo")});
    if (!program.waitForFinished(30000)) {
      program.kill();
      std::fprintf(stderr, "startup_bench: run %d did not reach the splash\n", run + 1);
      continue;
    }
    const QByteArray said = program.readAllStandardError();
    const qsizetype at = said.indexOf("splash-probe: painted ");
    if (at < 0) {
      std::fprintf(stderr, "startup_bench: run %d: no splash\n%s\n", run + 1, said.constData());
      continue;
    }
    const long long painted = said.mid(at + 22).split('\n').first().toLongLong();
    ms.push_back(static_cast<double>(painted - start) / 1e6);
  }
  xvfb.terminate();
  xvfb.waitForFinished(3000);
  if (ms.empty()) return 1;
  std::sort(ms.begin(), ms.end());
  std::printf("startup_bench: launch to the splash's first paint, Xvfb (xcb), %zu runs\n",
              ms.size());
  std::printf("  icon themes present: %s\n", qPrintable(IconThemes().join(QStringLiteral(", "))));
  std::printf("  median %.0f ms, fastest %.0f ms, slowest %.0f ms\n", ms[ms.size() / 2], ms.front(),
              ms.back());
  std::printf("  goal: at most 300 ms\n");
  return 0;
}
