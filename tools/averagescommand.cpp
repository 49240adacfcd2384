/*
 * Recomputes a grade list's student and class averages and prints every cell as a tab line of row,
 * group, test, value and grade. Rows run from 0 up to the roster count, and each row prints its
 * overall cell (group 0, test 0) and then tests 0 to testCount of each group.
 */
#include <QFileInfo>

#include "grades/arithmetic.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

void printCell(const GradeList &list, int row, int group, int test)
{
    const qint16 value = list.cell(row, group, test).value;
    // Only cells with all three indices at least 1 are results, whose grade is converted from the
    // score; other cells repeat the value.
    const bool result = row >= 1 && group >= 1 && test >= 1;
    const qint16 grade = result ? scoreToGrade(list, row, group, test) : value;
    printLine(QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(row).arg(group).arg(test).arg(value).arg(grade));
}

} // namespace

int runAverages(const QStringList &arguments)
{
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    computeAllStudentAverages(*state);
    computeClassAverages(*state);

    const GradeList &list = state->gradeList;
    for (int r = 0; r <= state->roster.count; ++r) {
        printCell(list, r, 0, 0);
        for (int g = 1; g <= list.groupCount; ++g) {
            for (int t = 0; t <= list.groups[g].testCount; ++t)
                printCell(list, r, g, t);
        }
    }
    // Any message recorded while opening or computing makes the exit code a problem, even though
    // all lines were printed.
    return prompter.messages() > 0 ? exitProblem : exitOk;
}
