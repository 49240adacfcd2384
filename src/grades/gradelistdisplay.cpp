/*
 * Turns the open grade list into the text lines the main window shows. A row's cell (0,0) holds a
 * student's overall grade, and row 0 holds class averages: cell (0,g,t) is a test's average and
 * (0,g,0) is a group's average.
 */
#include "gradelistdisplay.h"

#include "grades/arithmetic.h"
#include "grades/gradetext.h"
#include "state/workingstate.h"

bool countsInGroupOne(const GradeList &list, int group)
{
    return (list.groupMode == GroupMode::mainWithParts && (group == 2 || group == 3))
        || (list.groupMode == GroupMode::twoWithPart && group == 3);
}

QString studentLine(const WorkingState &state, int student)
{
    const qint16 overall = state.gradeList.cell(student, 0, 0).value;
    // Values are in hundredths of a grade, so 430 is 4,3: a value of 445 gets "!" and a value of
    // 429 gets a blank.
    const QChar flag = overall >= 430 ? QLatin1Char('!') : QLatin1Char(' ');
    return flag + QLatin1Char(' ') + cutOneDecimalText(overall) + QStringLiteral("  ")
        + state.roster.students[student].nameField.mid(1);
}

QString columnHeading(const GradeList &list, int group)
{
    const GradeGroup &g = list.groups[group];
    if (list.groupMode == GroupMode::noGroups || g.name.isEmpty())
        return {};
    return (countsInGroupOne(list, group) ? QStringLiteral("*** ") : QString()) + g.name
        + QStringLiteral(" (") + g.weight + QLatin1Char(')');
}

QString testLine(const GradeList &list, int group, int test)
{
    const Test &t = list.groups[group].tests[test];
    qint16 average = list.cell(0, group, test).value;
    QString weight = t.weight;
    const int referenced = referencedGroup(list, group, test);
    // A test that refers to a group shows that group's class average and weight instead of its
    // own.
    if (referenced > 0) {
        average = list.cell(0, referenced, 0).value;
        weight = list.groups[referenced].weight;
    }
    return cutOneDecimalText(average) + QStringLiteral("  ") + t.name + QStringLiteral(", ")
        + t.date + QStringLiteral(" (") + weight + QLatin1Char(')');
}
