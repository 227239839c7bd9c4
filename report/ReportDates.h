// One way to write a date in a report, per language: the language's own
// order of day, month and year with the year in four digits, and times as the
// language writes them. The header's date, the changes' times and the
// check's time read alike in one document.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ReportContents {

QString ReportDate(const QDate& date, const QLocale& locale);
QString ReportDateTime(const QDateTime& time, const QLocale& locale);
// A journal's or snapshot's "YYYY-MM-DD HH:MM:SS" (or its date alone) in the
// report's words; any other text as it is.
QString ReportDateTimeText(const QString& stamp, const QLocale& locale);

}  // namespace ReportContents
