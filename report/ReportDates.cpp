/*
 * Writes a report's dates in the locale's short format, with the year widened to four digits, and
 * times in the locale's short time format, so every date in one report reads alike.
 */
#include "ReportDates.h"

namespace ReportContents {

namespace {

QString DateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // Only a two-digit year is widened: "dd/MM/yy" becomes "dd/MM/yyyy", and a format that already
  // has "yyyy" is left alone.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

}  // namespace

QString ReportDate(const QDate& date, const QLocale& locale) {
  return locale.toString(date, DateFormat(locale));
}

QString ReportDateTime(const QDateTime& time, const QLocale& locale) {
  return ReportDate(time.date(), locale) + QLatin1Char(' ') +
         locale.toString(time.time(), locale.timeFormat(QLocale::ShortFormat));
}

QString ReportDateTimeText(const QString& stamp, const QLocale& locale) {
  // The full stamp is tried first, then the date alone; any other text, the empty one included, is
  // returned unchanged.
  const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (time.isValid()) return ReportDateTime(time, locale);
  const QDate date = QDate::fromString(stamp, QStringLiteral("yyyy-MM-dd"));
  if (date.isValid()) return ReportDate(date, locale);
  return stamp;
}

}  // namespace ReportContents
