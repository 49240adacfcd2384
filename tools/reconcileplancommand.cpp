/*
 * Prints the plan of a reconciliation between a program folder and a transfer folder. The
 * operation name is checked first, then the folder is opened, the plan is built and each step is
 * printed as one tab-separated line. Steps marked unreadable are gathered during the listing and
 * reported together on standard error afterwards, which turns the exit code into a problem.
 */
#include <QDir>

#include "safety/reconciliation.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

using namespace ToolSupport;

int runReconcilePlan(const QStringList &arguments)
{
    ReconcileOperation operation;
    // The operation is the third argument but is checked before the folder is opened, so a
    // misspelled name costs no reading and exits with the usage code 2.
    if (!reconcileOperationFromName(arguments[2], operation)) {
        printError(QStringLiteral("Unbekannter Vorgang: ") + arguments[2]
                   + QStringLiteral(" (abgleichen, noten, schueler, komplett)"));
        return exitUsage;
    }
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state)
        return exitProblem;
    // QDir::absolutePath drops a trailing separator, so one is appended before the path is stored
    // in the state and handed to the planner.
    const QString transfer = QDir(arguments[1]).absolutePath() + QLatin1Char('/');
    state->transferPath = transfer;
    const ReconcilePlan plan = planReconciliation(*state, transfer, operation);
    if (!plan.reachable) {
        printError(plan.error);
        return exitProblem;
    }
    QStringList unreadable;
    for (const ReconcileStep &step : plan.steps) {
        printLine(reconcileActionName(step.action) + QLatin1Char('\t') + step.file
                  + QLatin1Char('\t') + step.kept + QLatin1Char('\t') + step.reason);
        if (step.unreadable)
            unreadable << step.file + QStringLiteral(": ") + step.reason;
    }
    // A damaged file is a problem of the run, named on one line.
    if (!unreadable.isEmpty()) {
        printError(unreadable.join(QStringLiteral("; ")));
        return exitProblem;
    }
    return exitOk;
}
