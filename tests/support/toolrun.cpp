/*
 * Runs varnolith-tool from the build folder as a child process without a display and collects its
 * exit code and both output streams once it ends. runToolWithInput feeds it bytes followed by end
 * of input, and runTool gives it an empty standard input or a pipe left open. Both kill a run that
 * outlasts the timeout. folderSnapshot records a folder tree so that tests can show a run wrote
 * nothing.
 */
#include "toolrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include "testfiles.h"

namespace {

QStringList nonEmptyLines(const QString &text)
{
    // The trailing newline of the last line adds no entry, but a carriage return before \n stays
    // part of its line.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QStringList ToolRun::outLines() const
{
    return nonEmptyLines(out);
}

QStringList ToolRun::errLines() const
{
    return nonEmptyLines(err);
}

namespace {

void prepareTool(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY and QT_QPA_PLATFORM the tool finds no display, as when a script runs it.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(VARNOLITH_BINARY_DIR "/varnolith-tool"));
    process.setArguments(arguments);
}

ToolRun finishTool(QProcess &process, int timeoutMs)
{
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        // A run that was killed keeps the defaults: exitCode -1 and empty out and err, whatever it
        // printed.
        return run;
    }
    // A crash reports -2 instead of the value exitCode() holds.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

ToolRun runToolWithInput(const QStringList &arguments, const QByteArray &input, int timeoutMs)
{
    QProcess process;
    prepareTool(process, arguments);
    process.start();
    process.write(input);
    // Closing the write channel gives the tool end of input after the bytes, so a read for a
    // further line ends instead of waiting.
    process.closeWriteChannel();
    return finishTool(process, timeoutMs);
}

ToolRun runTool(const QStringList &arguments, ToolInput input, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(VARNOLITH_BINARY_DIR "/varnolith-tool"));
    process.setArguments(arguments);
    // With ToolInput::Open, standard input stays the default pipe, which nothing writes to or
    // closes, so a tool that reads it blocks until the timeout kills it.
    if (input == ToolInput::Closed)
        process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

std::map<QString, QByteArray> folderSnapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders map to empty bytes; the keys are relative paths, so snapshots of two runs
        // compare equal when the same tree holds the same bytes.
        files[root.relativeFilePath(path)] =
            QFileInfo(path).isDir() ? QByteArray() : TestFiles::readBytes(path);
    }
    return files;
}
