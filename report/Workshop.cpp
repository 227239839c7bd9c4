#include "Workshop.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include "FileTexts.h"

namespace {

// A text of the settings file as the report prints it: without the
// bidirectional controls that would turn it around.
QString SettingsText(const QSettings& settings, const QString& key) {
  const QByteArray utf8 = settings.value(key).toString().toUtf8();
  return QString::fromStdString(
      filetexts::WithoutBidiControls(std::string_view(utf8.constData(), utf8.size())));
}

}  // namespace

WorkshopDetails LoadWorkshop() {
  QSettings settings(QStringLiteral("OXT srl"), QStringLiteral("MirelVantor"));
  settings.beginGroup(QStringLiteral("Officina"));
  WorkshopDetails details;
  details.name = SettingsText(settings, QStringLiteral("Nome"));
  details.address = SettingsText(settings, QStringLiteral("Indirizzo"));
  details.phone = SettingsText(settings, QStringLiteral("Telefono"));
  details.vatNumber = SettingsText(settings, QStringLiteral("PartitaIva"));
  details.logoFile = settings.value(QStringLiteral("Logo")).toString();
  return details;
}

bool SaveWorkshop(const WorkshopDetails& details) {
  QSettings settings(QStringLiteral("OXT srl"), QStringLiteral("MirelVantor"));
  settings.beginGroup(QStringLiteral("Officina"));
  settings.setValue(QStringLiteral("Nome"), details.name);
  settings.setValue(QStringLiteral("Indirizzo"), details.address);
  settings.setValue(QStringLiteral("Telefono"), details.phone);
  settings.setValue(QStringLiteral("PartitaIva"), details.vatNumber);
  settings.setValue(QStringLiteral("Logo"), details.logoFile);
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}

Logo LoadLogo(const QString& file) {
  Logo logo;
  if (file.isEmpty()) return logo;
  const QFileInfo info(file);
  if (!info.exists()) {
    logo.problem = QStringLiteral("no such file");
    return logo;
  }
  // A folder, a FIFO or a device: never opened (a FIFO's open would wait).
  if (!info.isFile()) {
    logo.problem = QStringLiteral("not a picture file");
    return logo;
  }
  if (info.size() > kLogoFileBytes) {
    logo.problem =
        QStringLiteral("%1 bytes, more than a logo's %2").arg(info.size()).arg(kLogoFileBytes);
    return logo;
  }
  QImageReader reader(file);
  const QSize size = reader.size();
  if (size.width() > kLogoSide || size.height() > kLogoSide) {
    logo.problem = QStringLiteral("%1 x %2 pixels, more than a logo's %3 x %3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(kLogoSide);
    return logo;
  }
  // A picture whose header says nothing of its size is held to the same
  // pixels while it is decoded (4 bytes each).
  reader.setAllocationLimit(kLogoSide * kLogoSide * 4 / (1024 * 1024));
  logo.image = reader.read();
  if (logo.image.isNull()) {
    logo.problem = QStringLiteral("not a picture that can be read (%1)").arg(reader.errorString());
  } else if (logo.image.width() > kLogoSide || logo.image.height() > kLogoSide) {
    logo.image = QImage();
    logo.problem = QStringLiteral("more than a logo's %1 x %1 pixels").arg(kLogoSide);
  }
  return logo;
}
