/*
 * Helpers for the two-digit school year: its successor, whether it can be part of a file name, and
 * today's value.
 */
#include "settings.h"

#include <algorithm>

#include <QDate>

#include "platform/numbers.h"

QString Settings::followingYear(const QString &schoolYear)
{
    int next = static_cast<int>(Numbers::numericValue(schoolYear)) + 1;
    // 100 wraps to 0, so "99" gives "00".
    if (next > 99)
        next -= 100;
    return QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
}

bool Settings::isValidSchoolYear(const QString &year)
{
    return !year.isEmpty() && year.size() <= 7
        && std::all_of(year.cbegin(), year.cend(), [](QChar c) {
               // The ASCII bound keeps out letters such as "ü" that isLetterOrNumber would accept.
               return c.unicode() < 128 && c.isLetterOrNumber();
           });
}

QString Settings::currentSchoolYear()
{
    return QDate::currentDate().toString(QStringLiteral("yy"));
}
