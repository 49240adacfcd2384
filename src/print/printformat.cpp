/*
 * Formats numbers after a picture pattern of '0' and '#' places with a decimal comma. Grade texts,
 * average texts and print dates are built on it.
 */
#include "printformat.h"

#include <cmath>

namespace {

// '0' places force a digit; '#' places are optional.
bool isDigitPlace(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Absorbs representation errors such as 2.675 * 100 = 267.4999...
constexpr double kRoundingSlack = 1e-7;

} // namespace

// Only the span from the first to the last digit place is replaced by the number; text before and
// after it is copied unchanged. A pattern with no digit place comes back as it is.
QString formatNumber(double value, const QString &pattern)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isDigitPlace(pattern[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return pattern;
    const QString places = pattern.mid(first, last - first + 1);
    const qsizetype point = places.indexOf(QLatin1Char('.'));
    const QString integerPlaces = point < 0 ? places : places.left(point);
    const QString decimalPlaces = point < 0 ? QString() : places.mid(point + 1);
    const int decimals = int(decimalPlaces.size());
    const int minimumIntegerDigits = int(integerPlaces.count(QLatin1Char('0')));

    const double scale = std::pow(10.0, decimals);
    // Rounds the magnitude half up; the sign is added at the end.
    const auto scaled = static_cast<long long>(std::floor(std::abs(value) * scale + 0.5 + kRoundingSlack));
    const auto whole = static_cast<long long>(scale);
    // A zero integer part prints nothing unless '0' places demand digits: 0.5 with "#.0" gives
    // ",5", and with "0.0" it gives "0,5".
    QString integerText = scaled / whole == 0 ? QString() : QString::number(scaled / whole);
    while (integerText.size() < minimumIntegerDigits)
        integerText.prepend(QLatin1Char('0'));
    QString number = integerText;
    if (point >= 0) {
        QString decimalText = QStringLiteral("%1").arg(scaled % whole, decimals, 10, QLatin1Char('0'));
        // Trailing zeros are dropped only under '#' places, from the right: 2.5 with "0.0#" gives
        // "2,5".
        for (int i = decimals - 1; i >= 0 && decimalPlaces[i] == QLatin1Char('#')
                                   && decimalText.endsWith(QLatin1Char('0'));
             --i)
            decimalText.chop(1);
        number += QLatin1Char(',') + decimalText;
    }
    // No minus sign when the value rounds to zero, so -0.04 with "0.0" gives "0,0".
    if (value < 0 && scaled != 0)
        number.prepend(QLatin1Char('-'));
    return pattern.left(first) + number + pattern.mid(last + 1);
}

QString gradeText(int value, const QString &pattern)
{
    // Grade values are held in hundredths.
    return formatNumber(value / 100.0, pattern);
}

// Truncates to tenths instead of rounding: 467 gives 4.6, and any negative value gives 0.
double cutAverage(int value)
{
    if (value < 0)
        return 0;
    return (value / 10) / 10.0;
}

QString averageText(int value, const QString &pattern)
{
    return formatNumber(cutAverage(value), pattern);
}

QString printDate(PrintDateFormat format, QDate date)
{
    switch (format) {
    case PrintDateFormat::twoDigits:
        return date.toString(QStringLiteral("dd.MM.yy"));
    case PrintDateFormat::shortYear:
        return date.toString(QStringLiteral("d.M.yy"));
    case PrintDateFormat::longYear:
        break;
    }
    // longYear and any other value end here, as "d.M.yyyy".
    return date.toString(QStringLiteral("d.M.yyyy"));
}
