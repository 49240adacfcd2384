/*
 * Looks for the sibling program quen2.exe in the program folder and brings it forward, first by
 * asking wmctrl to raise a window titled exactly "Quendal", otherwise by starting the executable
 * detached.
 */
#include "sibling.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "platform/paths.h"

namespace Sibling {

bool isPresent(const QString &programFolder)
{
    QFile file(Paths::join(programFolder, QStringLiteral("quen2.exe")));
    return file.open(QIODevice::ReadOnly);
}

void switchTo(const QString &programFolder)
{
    const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
    // wmctrl exits with 0 when it raised a window; a missing tool or window falls through to the
    // start.
    if (!wmctrl.isEmpty()
        && QProcess::execute(wmctrl, {QStringLiteral("-F"), QStringLiteral("-a"),
                                      QStringLiteral("Quendal")}) == 0)
        return;
    const QString program = Paths::join(programFolder, QStringLiteral("quen2.exe"));
    QProcess::startDetached(program, {}, programFolder);
}

} // namespace Sibling
