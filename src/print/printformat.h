#pragma once

#include <QDate>
#include <QString>

// How numbers and dates appear on paper. The decimal separator is the comma.

// `value` in a pattern: "0" is a digit that is always printed, "#" a digit left out when it
// would be a leading zero (in the decimals: a trailing zero), "." the decimal comma; the
// characters before the first and after the last digit place are printed as they stand
// (" (00) " prints 5 as " (05) "). The value is rounded to the pattern's decimals, halves away
// from zero.
QString formatNumber(double value, const QString &pattern);

// A grade value (grade times 100) as a single grade: 275 in "0.00" gives 2,75.
QString gradeText(int value, const QString &pattern = QStringLiteral("0.00"));
// A grade value as an average: cut to one decimal, never rounded up (287 gives 2,8); a value
// below 0 counts as 0.
QString averageText(int value, const QString &pattern = QStringLiteral("0.0"));
// The one-decimal cut of a grade value as a number: 299 gives 2.9.
double cutAverage(int value);

enum class PrintDateFormat {
    twoDigits, // dd.mm.yy: 05.03.07
    shortYear, // d.m.yy: 5.3.07
    longYear,  // d.m.yyyy: 5.3.2007
};

// The date of printing (today unless given) in one of the three formats of the print-outs.
QString printDate(PrintDateFormat format, QDate date = QDate::currentDate());
