/*
 * Helpers that decide, from the grade list alone, which cells the single-grades dialog locks and
 * which groups count as parts of group 1. They also produce the texts and the colour it shows.
 * Each takes the list as const and only reads it.
 */
#include "singlegrades.h"

#include "grades/arithmetic.h"
#include "grades/gradetext.h"
#include "platform/numbers.h"
#include "state/gradelist.h"

namespace {

const QColor lightGreen(128, 255, 128);
const QColor lightYellow(255, 255, 128);
const QColor lightRed(255, 128, 128);

} // namespace

bool isLockedCell(const GradeList &list, int group, int test)
{
    const Test &t = list.groups[group].tests[test];
    // Three separate reasons lock a cell, checked in turn: a weight whose value is below 0, a
    // scoring whose mode is not 0, or being group 1's `dynTest`.
    if (Numbers::numericValue(t.weight) < 0)
        return true;
    if (readScoring(list, group, test).mode != 0)
        return true;
    return group == 1 && test == list.dynTest;
}

bool isPartOfGroupOne(const GradeList &list, int group)
{
    switch (list.groupMode) {
    case GroupMode::mainWithParts:
        return group == 2 || group == 3;
    case GroupMode::twoWithPart:
        return group == 3;
    default:
        return false;
    }
}

QString singleGradesHeading(const GradeList &list, int group)
{
    const GradeGroup &g = list.groups[group];
    if (g.name.isEmpty())
        return QString();
    const QString mark = isPartOfGroupOne(list, group) ? QStringLiteral("*** ") : QString();
    return mark + g.name + QStringLiteral(" (") + g.weight + QLatin1Char(')');
}

QString singleGradeLabel(const GradeList &list, int group, int test)
{
    const Test &t = list.groups[group].tests[test];
    // referencedGroup gives a group number above 0 for a reference and 0 or less otherwise.
    const int h = referencedGroup(list, group, test);
    const QString weight = h > 0 ? list.groups[h].weight : t.weight;
    return QLatin1Char(' ') + t.name + QStringLiteral(" (") + weight + QLatin1Char(')');
}

QString singleGradeText(const GradeList &list, int row, int group, int test)
{
    const qint16 cell = list.cell(row, group, test).value;
    // The check below -1 comes first, so -1 alone shows "*.* ".
    if (cell < -1)
        return QStringLiteral("X");
    if (cell < 0)
        return QStringLiteral("*.* ");
    const int h = referencedGroup(list, group, test);
    // A reference shows the referenced group's average in test 0 of that group; any other test
    // converts its stored value with scoreToGrade.
    const qint16 value = h > 0 ? list.cell(row, h, 0).value : scoreToGrade(list, row, group, test);
    return twoDecimalText(value);
}

QColor overallGradeColor(int value)
{
    // The bounds are exclusive: 349 is green, 350 and 425 are yellow, and 426 is red.
    if (value < 350)
        return lightGreen;
    return value < 426 ? lightYellow : lightRed;
}
