/*
 * Imports students into the program folder from a file named on the command line. The import path
 * is chosen by the file's extension: a .dbf database read through a field assignment, an .imp
 * class file, or a .quk class file of the folder's school year. runImport first reads the options
 * that follow the folder and file arguments. For .dbf files it builds the field assignment before
 * the folder is opened, then opens the folder with an ImportPrompter and prints one tab-separated
 * line per report entry. The exit code is exitUsage for bad arguments, exitProblem when the
 * folder, file or import fails, and exitOk only when the report is done.
 */
#include <QFileInfo>

#include "classes/classimport.h"
#include "platform/paths.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// Answers the question whether an existing class is to be overwritten with Yes when asked to,
// every other message as the recording prompter does.
class ImportPrompter : public RecordingPrompter
{
public:
    // The overwrite flag changes only the answer to one Yes/No question of the import; every other
    // answer comes from the base prompter unchanged.
    explicit ImportPrompter(bool overwrite) : RecordingPrompter(true), m_overwrite(overwrite) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override
    {
        // The base prompter is asked in every case, so the question is still recorded even when
        // its answer is then replaced by Yes.
        const Answer answer = RecordingPrompter::ask(icon, buttons, title, text, preselected);
        // Only a Yes/No question titled IMP-Import is overridden, and only with --overwrite;
        // without it the recorded answer stands.
        if (m_overwrite && buttons == Buttons::YesNo && title == QLatin1String("IMP-Import"))
            return Answer::Yes;
        return answer;
    }

private:
    bool m_overwrite;
};

// The raw TARGET=FIELD texts are kept in the order given, so when two name the same target the
// later one wins when they are applied.
struct Options
{
    QStringList assignments; // TARGET=FIELD
    bool noPreset = false;
    bool overwrite = false;
};

bool parseOptions(const QStringList &arguments, Options &options)
{
    // Arguments 0 and 1 are the program folder and the import file, so options start at index 2.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--no-preset")) {
            options.noPreset = true;
        } else if (argument == QLatin1String("--overwrite")) {
            options.overwrite = true;
        } else if (argument == QLatin1String("--assign") && i + 1 < arguments.size()) {
            options.assignments << arguments[++i];
        } else {
            printError(QStringLiteral("Unbekannte Option: ") + argument);
            return false;
        }
    }
    return true;
}

bool applyAssignments(const QStringList &assignments, DbfAssignment &assignment)
{
    for (const QString &text : assignments) {
        // The target is the text before the first '='; with no '=' (indexOf gives -1) or with '='
        // at position 0 the loop never runs, so the assignment is rejected.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        int target = -1;
        for (int k = 0; equals > 0 && k < DbfAssignment::targetCount; ++k) {
            if (text.left(equals) == dbfTargetKeyword(k))
                target = k;
        }
        if (target < 0) {
            printError(QStringLiteral("Unbekannte Zuweisung: ") + text);
            return false;
        }
        // Everything after the '=' becomes the field name, possibly empty, and replaces whatever
        // the preset held for that target.
        assignment.fields[target] = text.mid(equals + 1);
    }
    return true;
}

void printReport(const ImportReport &report)
{
    for (const ImportLine &line : report.lines) {
        // Each report entry gives one line: counter, result name, class name, number and name
        // field.
        printLine(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                      .arg(line.n)
                      .arg(importResultName(line.result), line.className, line.number,
                           line.nameField));
    }
}

} // namespace

int runImport(const QStringList &arguments)
{
    Options options;
    if (!parseOptions(arguments, options))
        return exitUsage;
    const QFileInfo file(arguments[1]);
    const QString name = file.fileName();
    // The folder, with a trailing separator, is where the class file importers look for the named
    // file.
    const QString folder = Paths::withSeparator(file.absolutePath());
    const QString lower = name.toLower();

    DbfAssignment assignment;
    // Extension checks use the lower-cased name, so .DBF and .dbf are treated alike.
    if (lower.endsWith(QLatin1String(".dbf"))) {
        // Unless --no-preset is given, bestand.dbf always gets the Bestand preset and other names
        // get whatever presetForFileName picks; --assign entries then override single targets.
        if (!options.noPreset)
            assignment = presetAssignment(lower == QLatin1String("bestand.dbf")
                                              ? DbfPreset::Bestand
                                              : presetForFileName(name));
        if (!applyAssignments(options.assignments, assignment))
            return exitUsage;
    } else if (!lower.endsWith(QLatin1String(".imp")) && !lower.endsWith(QLatin1String(".quk"))) {
        printError(QStringLiteral("Keine Importdatei (.dbf, .imp, .quk): ") + name);
        return exitUsage;
    }

    ImportPrompter prompter(options.overwrite);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state)
        return exitProblem;
    // The file is checked only after the folder opens, so a folder that fails to open is reported
    // first.
    if (!file.isFile()) {
        printError(QStringLiteral("Datei nicht gefunden: ") + arguments[1]);
        return exitProblem;
    }

    ImportReport report;
    if (lower.endsWith(QLatin1String(".dbf"))) {
        report = importDbfStudents(*state, file.absoluteFilePath(), assignment);
    } else if (lower.endsWith(QLatin1String(".imp"))) {
        report = importClassFiles(*state, ClassFileKind::Imp, folder, {name});
    } else {
        const QString year = state->settings.schoolYear;
        const QString suffix = year + QStringLiteral(".quk");
        // A .quk name is designation plus school year plus .quk; with year 07, 7b07.quk gives 7b.
        // A name no longer than the suffix is rejected below, whatever left() returned here.
        const QString designation = name.left(name.size() - suffix.size());
        // The suffix match ignores case, and the designation must also be one of the sibling
        // classes found in the file's folder.
        if (name.size() <= suffix.size() || !name.endsWith(suffix, Qt::CaseInsensitive)
            || !siblingClassesIn(*state, folder).contains(designation)) {
            printError(QStringLiteral("Keine Klassendatei des Schuljahrs ") + year + QStringLiteral(": ")
                       + name);
            return exitProblem;
        }
        report = importClassFiles(*state, ClassFileKind::Sibling, folder, {designation});
    }
    printReport(report);
    // The report is printed in every case, and the exit code follows report.done.
    return report.done ? exitOk : exitProblem;
}
