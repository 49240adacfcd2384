/*
 * Opens a grade list in a program folder, computes every average, and prints one tab-separated
 * line per roster student. Each line holds the student's overall value, their tendency in
 * hundredths, a "!" mark, and the grades that fed the tendency. The opening order is fixed: the
 * folder first, then the grade list with its class, and only then the averages, because the
 * printed values are read from cells the computation fills.
 */
#include <QFileInfo>

#include <algorithm>

#include "grades/arithmetic.h"
#include "print/printframe.h"
#include "print/tendency.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

int runTendency(const QStringList &arguments)
{
    using namespace ToolSupport;
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    computeAllStudentAverages(*state);

    const GradeList &list = state->gradeList;
    // The roster count is clamped to 0..maxRows so that a damaged count cannot reach past the
    // grade list; a count of -3 prints no lines. Rows run from 1 to n.
    const int n = std::clamp(state->roster.count, 0, int(GradeList::maxRows));
    for (int k = 1; k <= n; ++k) {
        const StudentRecord &record = state->roster.students[k];
        // The value at group 0, test 0 of row k is printed as the overall column; it is current
        // only because computeAllStudentAverages ran before the loop.
        const int overall = list.cell(k, 0, 0).value;
        const Tendency tendency = computeTendency(list, k);
        QStringList grades;
        for (const TendencyGrade &grade : tendency.grades)
            grades << QStringLiteral("%1/%2/%3").arg(grade.key).arg(grade.weight).arg(grade.value);
        printLine(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7")
                      .arg(k)
                      .arg(record.studentNumber.trimmed(), printedName(record))
                      .arg(overall)
                      .arg(tendency.hundredths)
                      .arg(tendencyMarked(overall, tendency.hundredths) ? QStringLiteral("!") : QString(),
                           grades.join(QLatin1Char(' '))));
    }
    // Any message box shown during the run turns the exit code into a problem, even though every
    // line has been printed.
    return prompter.messages() > 0 ? exitProblem : exitOk;
}
