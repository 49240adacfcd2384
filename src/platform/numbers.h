#pragma once

#include <QString>

#include <optional>

// Numbers as the data files and the typed boxes hold them.
namespace Numbers {

// The number at the start of `text`, with "." as decimal point and an optional sign, stopping at
// the first character that cannot continue it; blanks, tabs and line feeds are skipped wherever
// they stand ("1 5" gives 15); 0 when the text does not start with a number.
double numericValue(const QString &text);

// The whole of `text` (surrounding blanks aside) as a number; nothing when it is not one.
// An empty text is 0.
std::optional<double> strictValue(const QString &text);

// Rounds half to even, as the integer conversions of the stored files do.
long long roundHalfEven(double value);

// A 16-bit integer from `value`, rounded half to even; nothing when out of range.
std::optional<qint16> toInt16(double value);

// A number as text with a blank before a non-negative value and "." as decimal point
// (" 17", "-3", " 31.5", " 1000000"); an exponent only below 0.0001 or from 10^15 on.
QString withSign(double value);

} // namespace Numbers
