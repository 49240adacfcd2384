/*
 * Searches for a test maximum that yields a wanted average for one points-based test of a grade
 * list. runMaxSearch reads the group and test numbers, opens the program folder and the grade
 * list, and computes all student and class averages. It then refuses tests that cannot be
 * searched, and prints each trial of searchMaximum followed by one proposal line. Any message
 * recorded by the prompter turns a finished search into exitProblem.
 */
#include <QFileInfo>

#include "grades/arithmetic.h"
#include "grades/maximumsearch.h"
#include "grades/testdata.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// The test to search on, or the reason why it cannot be searched.
QString refusalFor(const GradeList &list, int group, int test)
{
    // The range checks come first, so the lookups below never reach a group or test that does not
    // exist.
    if (group < 1 || group > list.groupCount || test < 1 || test > list.groups[group].testCount)
        return QStringLiteral("Diese Arbeit gibt es nicht.");
    if (referencedGroup(list, group, test) != 0)
        return QStringLiteral("Diese Note ist der Schnitt einer Gruppe.");
    // Only test dynTest of group 1 is the dynamic point list; the same test number in another
    // group passes.
    if (group == 1 && test == list.dynTest)
        return QStringLiteral("Diese Note ist die dynamische Punkteliste.");
    // Scoring mode 0 means the test is entered as grades, so there is no maximum to search.
    if (readScoring(list, group, test).mode == 0)
        return QStringLiteral("Diese Arbeit wird in Noten erfaßt.");
    return QString();
}

} // namespace

int runMaxSearch(const QStringList &arguments)
{
    bool groupOk = false;
    bool testOk = false;
    // Arguments are folder, grade list file, group, test and the wanted average text; group and
    // test must parse as integers.
    const int group = arguments[2].toInt(&groupOk);
    const int test = arguments[3].toInt(&testOk);
    if (!groupOk || !testOk) {
        printError(QStringLiteral("GROUP und TEST sind Zahlen."));
        return exitUsage;
    }
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    // Only the file name part of argument 1 is passed on to openGradeList.
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    // Student and class averages are computed before the refusal check and the search.
    computeAllStudentAverages(*state);
    computeClassAverages(*state);
    GradeList &list = state->gradeList;
    const QString refusal = refusalFor(list, group, test);
    if (!refusal.isEmpty()) {
        printError(refusal);
        return exitProblem;
    }
    MaximumTrialRequest request;
    // Scoring modes 2 and -2 ask for the search in tenths; other point modes do not.
    request.tenths = readScoring(list, group, test).mode == 2 || readScoring(list, group, test).mode == -2;
    request.averageText = arguments[4];
    const MaximumTrialResult result = searchMaximum(list, state->roster.count, group, test, request);
    for (const MaximumTrial &trial : result.steps)
        printLine(QStringLiteral("trial\t%1\t%2").arg(plainNumberText(trial.maximum)).arg(trial.average));
    printLine(QStringLiteral("proposal\t%1\t%2\t%3\t%4")
                  .arg(plainNumberText(result.maximum))
                  .arg(result.average)
                  .arg(result.scoring, result.text));
    // Messages counted by the prompter make the run fail even after the proposal line has been
    // printed.
    return prompter.messages() > 0 ? exitProblem : exitOk;
}
