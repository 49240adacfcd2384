/*
 * Starts the program. --version and --help are answered from the raw arguments before a display is
 * needed. Then the application is made, the arguments Qt leaves are parsed again, and a German
 * locale with Qt's own translations is set. The program folder is settled and made the working
 * directory. The working state, printer and single-instance guard go to startUp before the event
 * loop runs. Each refusal returns its exit code from CommandLine.
 */
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/commandline.h"
#include "app/startup.h"
#include "platform/qtprintdevice.h"
#include "platform/qtprompter.h"
#include "platform/singleinstance.h"
#include "state/programlocation.h"
#include "state/workingstate.h"

namespace {

// Writes the UTF-8 bytes of `text` as they are, adding no line break.
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Answers --version and --help; -1 when the program is to run.
int answerCommandLine(const CommandLine &line)
{
    // Only the version text gets a line break added; the help text is written as it stands.
    switch (line.action) {
    case CommandLine::Action::showVersion:
        write(stdout, CommandLine::versionText() + QLatin1Char('\n'));
        return CommandLine::exitDone;
    case CommandLine::Action::showHelp:
        write(stdout, CommandLine::helpText());
        return CommandLine::exitDone;
    case CommandLine::Action::wrongArguments:
        write(stderr, QStringLiteral("varnolith: ") + line.error
                          + QStringLiteral("\nSiehe varnolith --help.\n"));
        return CommandLine::exitWrongArguments;
    case CommandLine::Action::run:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // --version and --help need no display. Anything else the toolkit may claim (-platform,
    // -style, ...), so the line is judged again once the application has taken its options.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = CommandLine::parse(given);
    // A wrong-arguments result is not answered here: toolkit options such as -style would look
    // wrong before QApplication removes them.
    if (early.action == CommandLine::Action::showVersion || early.action == CommandLine::Action::showHelp)
        return answerCommandLine(early);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolith"));
    QApplication::setDesktopFileName(QStringLiteral("de.varnolith.Varnolith"));
    // QApplication::arguments() no longer holds the options Qt took for itself.
    const CommandLine line = CommandLine::parse(QApplication::arguments());
    // A value of 0 or more is an exit code from answerCommandLine; -1 means run.
    if (const int answered = answerCommandLine(line); answered >= 0)
        return answered;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslator;
    // The qtbase translations for the default locale are installed only when found; otherwise Qt's
    // standard texts stay as they are.
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QtPrompter prompter;
    // A folder given on the command line wins over the environment variable; only an empty one
    // falls back to it.
    const QString explicitFolder = line.programFolder.isEmpty()
                                       ? qEnvironmentVariable(ProgramLocation::environmentVariable)
                                       : line.programFolder;
    const QString programFolder = ProgramLocation::prepare(
        prompter, ProgramLocation::requestFor(QApplication::applicationDirPath(), explicitFolder, QDir::homePath()));
    // An empty folder means preparation was refused or failed.
    if (programFolder.isEmpty())
        return CommandLine::exitRefused;
    // The program folder is the working directory too.
    QDir::setCurrent(programFolder);

    WorkingState state(prompter);
    state.programFolder = programFolder;
    // `state.printer` points at this local, which lives until main returns after the event loop.
    QtPrintDevice printer(prompter, programFolder);
    printer.setOpenPdfViewer(true);
    state.printer = &printer;
    SingleInstance instance(programFolder);
    MainWindows windows;
    // A false result, for example when startUp refuses to go on, ends the program with exitRefused
    // before the event loop.
    if (!startUp(state, instance, windows))
        return CommandLine::exitRefused;
    return app.exec();
}
