#include "numbers.h"

#include <cmath>
#include <limits>

#include <QLocale>
#include <QVarLengthArray>

namespace Numbers {

namespace {

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a sign, digits and at most one point ("-12.5", "+.5", "7."), when it is exact
// enough to compute directly: up to 15 significant digits (below 2^53) and 22 decimals (10^22
// is the last power of ten a double holds exactly). The one division then rounds correctly,
// as a full conversion would. Nothing for another form, such as one with an exponent.
std::optional<double> plainDecimal(const char *text, qsizetype size)
{
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qsizetype i = 0;
    const bool negative = size > 0 && text[0] == '-';
    if (size > 0 && (text[0] == '-' || text[0] == '+'))
        ++i;
    quint64 mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool digit = false;
    for (; i < size; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isAsciiDigit(c))
            return std::nullopt;
        digit = true;
        if (mantissa > 0 || c != '0')
            ++significant;
        if (significant > 15)
            return std::nullopt;
        mantissa = mantissa * 10 + quint64(c - '0');
        if (point && ++decimals > 22)
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    const double value = double(mantissa) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace

double numericValue(const QString &text)
{
    // Only ASCII characters go into the collected number.
    QVarLengthArray<char, 64> number;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenExponent = false;
    for (QChar c : text) {
        if (isSkipped(c))
            continue;
        const char last = number.isEmpty() ? '\0' : number.back();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(c.toLatin1());
            seenDigit = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && (number.isEmpty() || last == 'E')) {
            number.append(c.toLatin1());
        } else if (c == QLatin1Char('.') && !seenPoint && !seenExponent) {
            number.append('.');
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !seenExponent) {
            number.append('E');
            seenExponent = true;
        } else {
            break;
        }
    }
    while (!number.isEmpty() && !isAsciiDigit(number.back()) && number.back() != '.')
        number.removeLast();
    if (!seenDigit)
        return 0.0;
    if (const auto value = plainDecimal(number.constData(), number.size()))
        return *value;
    bool ok = false;
    const double value = QString::fromLatin1(number.constData(), number.size()).toDouble(&ok);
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
    // Plain digits in the range a teacher types (a weight of 1000000 stays "1000000"); an
    // exponent only for the very large and the very small.
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
    const QString digits =
        QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    return value >= 0 ? QLatin1Char(' ') + digits : digits;
}

} // namespace Numbers
