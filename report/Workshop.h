// The workshop's own details, printed at the head of every report: kept in
// the program's settings (group "Officina"), so the program and ecuctl read
// the same ones.
#pragma once

#include <QImage>
#include <QString>

struct WorkshopDetails {
  QString name;
  QString address;
  QString phone;
  QString vatNumber;
  QString logoFile;  // a picture file; empty for none

  bool operator==(const WorkshopDetails&) const = default;
};

// The longest name, address, phone and VAT number a report prints whole.
constexpr int kWorkshopFieldLength = 80;

// Reads them from the settings of organisation "OXT srl", application
// "MirelVantor"; empty fields when none were kept.
WorkshopDetails LoadWorkshop();
// Writes them there at once; false when the settings cannot be written.
bool SaveWorkshop(const WorkshopDetails& details);

// The workshop's logo as the report prints it: a picture of at most
// kLogoFileBytes bytes and kLogoSide pixels each way. A file larger than
// that, a picture claiming more pixels, a folder, a missing or unreadable
// file gives no image and the reason, which the report window and ecuctl
// report say; a picture is never decoded before its size is known.
struct Logo {
  QImage image;
  QString problem;  // why it is not printed (the file not named); empty when it is, or there is none
};
constexpr qint64 kLogoFileBytes = 2 * 1024 * 1024;
constexpr int kLogoSide = 4096;
Logo LoadLogo(const QString& file);
