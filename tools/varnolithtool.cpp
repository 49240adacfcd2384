/*
 * Entry point of the companion tool. It installs a message handler that keeps only critical and
 * fatal Qt messages, and it creates a widget application, with the offscreen platform, only for
 * print. It then parses the options that stand before the subcommand. The first positional
 * argument selects a row of kSubcommands; the row's counts check the remaining arguments before
 * the row's run function gets them. Help text goes to standard output with exit 0; usage errors go
 * to standard error with exit 2.
 */
#include <memory>
#include <utility>

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include "toolcommands.h"
#include "toolsupport.h"

namespace {

// One row of the command table: the name matched against the first positional argument, the usage
// text, the argument limits, and the function that runs the command.
struct Subcommand
{
    const char *name;
    const char *arguments; // as the usage text shows them
    // Required arguments after the subcommand's name; fewer of them give the usage text.
    int argumentCount;
    // With -1 there is no upper limit, because such commands take their own options as positional
    // arguments.
    int optionalArguments; // how many may follow the required ones; -1: any number
    int (*run)(const QStringList &arguments);
};

// A further subcommand is one line here and its run function in a file of its own.
constexpr Subcommand kSubcommands[] = {
    {"averages", "FOLDER FILE", 2, 0, runAverages},
    {"check", "FOLDER", 1, 0, runCheck},
    {"dbf", "[--structure] FILE", 1, 1, runDbf},
    {"export",
     "FOLDER FILE OUTDIR [--mode whole|quarter|tenth] [--better-at-half] [--only 5pluswin|sk] "
     "[--subject ABBR] [--sk-class TEXT] [--sk-subject NAME] [--append]",
     3, -1, runExport},
    {"import", "FOLDER FILE [--assign TARGET=FIELD]... [--no-preset] [--overwrite]", 2, -1,
     runImport},
    {"plan", "FOLDER FILE", 2, 0, runPlan},
    {"merge", "FOLDER FILE OTHER OUT ANSWER", 5, 0, runMerge},
    {"new-year", "FOLDER keep|delete", 2, 0, runNewYear},
    {"print", "FOLDER FILE LIST OUT.pdf [WHICH]", 4, 1, runPrint},
    {"points-table", "KIND MAXIMUM RESULT", 3, 0, runPointsTable},
    {"max-search", "FOLDER FILE GROUP TEST AVERAGE", 5, 0, runMaxSearch},
    {"reconcile-plan", "FOLDER TRANSFER OPERATION", 3, 0, runReconcilePlan},
    {"tendency", "FOLDER FILE", 2, 0, runTendency},
    {"csv", "FOLDER FILE OUT.csv", 3, 0, runCsv},
    {"backup", "FOLDER TRANSFER GROUPS", 3, 0, runBackup},
    {"restore-check", "TRANSFER", 1, 0, runRestoreCheck},
};

// The line of --help that says what a subcommand does; a subcommand without one is listed with
// its arguments only.
constexpr std::pair<const char *, const char *> kSummaries[] = {
    {"averages", "jede Zelle der Notenliste FILE nach der Berechnung aller Schnitte"},
    {"check", "eine Zeile je Problem in den Klassendateien und Notenlisten des Schuljahrs"},
    {"dbf", "Feldnamen und Datensätze einer dBASE-Datei (mit --structure ihren Aufbau)"},
    {"import", "eine dBASE-, 5PlusWin- oder Klassendatei FILE in den Programmordner importieren"},
    {"print", "den Ausdruck LIST der Notenliste FILE als PDF-Datei"},
    {"points-table", "die Zeilen der Punktetabelle"},
    {"max-search", "das Maximum einer Punkte- oder Fehlerarbeit zum gewünschten Schnitt suchen"},
    {"csv", "die Gesamtliste der Notenliste FILE als Tabelle (CSV) für Tabellenprogramme"},
    {"export", "die Zeugnisnoten der Notenliste FILE für 5PlusWin und SK-Zeugnis exportieren"},
    {"plan", "die Stoffpläne, einen Stoffplan oder den Stundenplan als Text"},
    {"merge", "eine Notenliste mit ihrer Kopie OTHER zusammenführen und nach OUT schreiben"},
    {"new-year", "den Wechsel ins neue Schuljahr als Probelauf, ohne etwas zu schreiben"},
    {"reconcile-plan", "die Schritte eines Datenabgleichs mit TRANSFER, ohne etwas zu schreiben"},
    {"tendency", "die Notentendenz jedes Schülers der Notenliste FILE"},
    {"backup", "verschlüsselte Sicherung nach TRANSFER (Kennwort als erste Zeile der Eingabe)"},
    {"restore-check", "verschlüsselte Sicherung in TRANSFER prüfen und ihre Dateien zeigen"},
};

// A linear search of kSummaries by name; an empty result makes help list the command with its
// arguments only.
QString summaryOf(const char *name)
{
    for (const auto &[command, summary] : kSummaries) {
        if (qstrcmp(command, name) == 0)
            return QString::fromUtf8(summary);
    }
    return {};
}

// Prints to standard output and exits 0, unlike usage, which writes to standard error and signals
// wrong arguments.
int help()
{
    ToolSupport::printLine(QStringLiteral("Aufruf: varnolith-tool BEFEHL ARGUMENTE\n"
                                          "        varnolith-tool --version | --help\n"
                                          "Arbeitet ohne Fenster auf einem Programmordner von Varnolith.\n"
                                          "\nBefehle:"));
    // The commands are listed in table order, each optionally followed by its indented summary.
    for (const Subcommand &command : kSubcommands) {
        ToolSupport::printLine(QStringLiteral("  ") + QLatin1String(command.name) + QLatin1Char(' ')
                               + QLatin1String(command.arguments));
        if (const QString summary = summaryOf(command.name); !summary.isEmpty())
            ToolSupport::printLine(QStringLiteral("      ") + summary);
    }
    ToolSupport::printLine(QStringLiteral("\nRückgabewerte: 0 erledigt, 1 ein Problem oder eine beschädigte Datei, "
                                          "2 falsche Argumente."));
    return ToolSupport::exitOk;
}

// Standard error carries the tool's own messages, one line each. Qt's notes about the
// surroundings (a missing runtime folder, a font) are no problem of the run and stay out of it.
void onlyQtFailures(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only critical and fatal messages pass, each flattened to a single line on standard error.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        ToolSupport::printError(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Lists every command with its arguments, without summaries, on standard error and returns the
// usage exit code.
int usage()
{
    ToolSupport::printError(QStringLiteral("Aufruf:"));
    for (const Subcommand &command : kSubcommands) {
        ToolSupport::printError(QStringLiteral("  varnolith-tool ") + QLatin1String(command.name)
                                + QLatin1Char(' ') + QLatin1String(command.arguments));
    }
    return ToolSupport::exitUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    // Print-outs need fonts, and the charts of the statistics the widget application; the tool
    // never shows a window, so it needs no display either.
    qInstallMessageHandler(onlyQtFailures);
    // The pointer's type is the base class, so either application kind can be kept alive until
    // main returns.
    std::unique_ptr<QCoreApplication> app;
    // The environment variable must be set before QApplication is constructed, or the platform
    // plugin would be chosen without it.
    if (argc > 1 && qstrcmp(argv[1], "print") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Options stand before the subcommand; everything after it belongs to the subcommand.
    QCommandLineParser parser;
    // Every argument after the first positional one is treated as positional, so a subcommand
    // option such as --append is not rejected as unknown here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption versionOption(QStringLiteral("version"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({versionOption, helpOption});
    if (!parser.parse(QCoreApplication::arguments())) {
        // A name longer than one character gets "--" and a single letter gets "-", so "-x" and
        // "--xyz" are shown as they were typed.
        ToolSupport::printError(QStringLiteral("varnolith-tool: Unbekannte Option: ")
                                + (parser.unknownOptionNames().value(0).size() > 1 ? QStringLiteral("--")
                                                                                     : QStringLiteral("-"))
                                + parser.unknownOptionNames().value(0));
        return usage();
    }
    // --help is checked before --version, so a call giving both prints only the help.
    if (parser.isSet(helpOption))
        return help();
    if (parser.isSet(versionOption)) {
        ToolSupport::printLine(QStringLiteral("varnolith-tool " VARNOLITH_VERSION));
        return ToolSupport::exitOk;
    }
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return usage();
    // The subcommand's name is removed, so run functions see their own arguments starting at index
    // 0.
    const QString name = arguments.takeFirst();
    for (const Subcommand &command : kSubcommands) {
        if (name == QLatin1String(command.name)) {
            // For print, with 4 required and 1 optional, 4 or 5 arguments pass; for export, with 3
            // and -1, any count from 3 upwards passes.
            if (arguments.size() < command.argumentCount
                || (command.optionalArguments >= 0
                    && arguments.size() > command.argumentCount + command.optionalArguments))
                return usage();
            return command.run(arguments);
        }
    }
    // A name that matches no row gets the same usage text and exit code as a wrong argument count.
    return usage();
}
