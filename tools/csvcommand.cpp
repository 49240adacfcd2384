/*
 * Writes the overall table of one grade list as a CSV file to a target path. Only the file name
 * part of the list argument is used, a relative target is resolved against the current directory,
 * and a failed write is reported as leaving any earlier file unchanged.
 */
#include <QDir>
#include <QFileInfo>

#include "print/overallcsv.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

using namespace ToolSupport;

int runCsv(const QStringList &arguments)
{
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    const QString target = QDir().absoluteFilePath(arguments[2]);
    if (!OverallCsv::write(*state, target)) {
        printError(QStringLiteral("Die Datei ") + target
                   + QStringLiteral(" wurde nicht geschrieben; eine vorige Datei ist unverändert."));
        return exitProblem;
    }
    return exitOk;
}
