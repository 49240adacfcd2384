#include "numbers.h"

#include <cmath>
#include <limits>

#include <QLocale>

namespace Numbers {

namespace {

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

} // namespace

double numericValue(const QString &text)
{
    QString number;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenExponent = false;
    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        const QChar last = number.isEmpty() ? QChar() : number.back();
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            seenDigit = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && (number.isEmpty() || last == QLatin1Char('E'))) {
            number += c;
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExponent) {
            number += c;
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !seenExponent) {
            number += QLatin1Char('E');
            seenExponent = true;
        } else {
            break;
        }
    }
    while (!number.isEmpty() && !number.back().isDigit() && number.back() != QLatin1Char('.'))
        number.chop(1);
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<double> strictValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}

std::optional<qint16> toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

QString withSign(double value)
{
    const QString digits = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return value >= 0 ? QLatin1Char(' ') + digits : digits;
}

} // namespace Numbers
