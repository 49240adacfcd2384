#include <memory>

#include <QApplication>
#include <QStringList>

#include "toolcommands.h"
#include "toolsupport.h"

namespace {

struct Subcommand
{
    const char *name;
    const char *arguments; // as the usage text shows them
    int argumentCount;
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
};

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
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && qstrcmp(argv[1], "print") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return usage();
    const QString name = arguments.takeFirst();
    for (const Subcommand &command : kSubcommands) {
        if (name == QLatin1String(command.name)) {
            if (arguments.size() < command.argumentCount
                || (command.optionalArguments >= 0
                    && arguments.size() > command.argumentCount + command.optionalArguments))
                return usage();
            return command.run(arguments);
        }
    }
    return usage();
}
