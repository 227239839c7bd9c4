// A Qt plugin that rides along in a real start of the program for
// startup_bench: at the splash's first paint it prints the moment
// ("splash-probe: painted <monotonic ns>") and ends the program at once.
// Loaded with QT_PLUGIN_PATH=<folder> QT_QPA_GENERIC_PLUGINS=splashprobe.
#include <time.h>

#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class SplashProbe : public QObject {
 public:
  SplashProbe() { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->inherits("TFormSplash")) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      std::fprintf(stderr, "splash-probe: painted %lld\n",
                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fflush(stderr);
      std::_Exit(0);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

class SplashProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "SplashProbe.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    if (key.compare(QLatin1String("splashprobe"), Qt::CaseInsensitive) != 0) return nullptr;
    return new SplashProbe;
  }
};

#include "SplashProbe.moc"
