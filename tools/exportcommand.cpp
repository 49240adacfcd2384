/*
 * Exports the proposed final grades of one grade list into an output folder. runExport reads the
 * options after the three positional arguments and refuses an output folder that does not exist or
 * is the program folder. It then opens the list, computes the averages and proposes the final
 * grades on one sheet. The 5PlusWin export and the SK export both run unless --only picks one, and
 * the command ends with the larger of their exit codes.
 */
#include <algorithm>
#include <optional>

#include <QDir>
#include <QFileInfo>

#include "final/finalgrades.h"
#include "final/reportexport.h"
#include "grades/arithmetic.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// Unset optional values fall back to defaults that each export derives from the class, the list
// title or the SK settings.
struct ExportOptions
{
    FinalGradeMode mode = FinalGradeMode::whole;
    bool betterAtHalf = false;
    // Both exports are on by default; --only switches off the other one.
    bool fivePlusWin = true;
    bool sk = true;
    bool append = false;
    std::optional<QString> subject;
    std::optional<QString> skClass;
    std::optional<QString> skSubject;
};

bool readOptions(const QStringList &arguments, ExportOptions &options)
{
    // Options start after FOLDER, FILE and OUTDIR; any unknown word fails the whole parse.
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        // Takes the next argument as the option's value and moves i past it; it fails when the
        // option is the last argument.
        auto value = [&](QString &target) {
            if (i + 1 >= arguments.size())
                return false;
            target = arguments[++i];
            return true;
        };
        QString text;
        if (option == QLatin1String("--better-at-half")) {
            options.betterAtHalf = true;
        } else if (option == QLatin1String("--append")) {
            options.append = true;
        } else if (option == QLatin1String("--mode")) {
            if (!value(text))
                return false;
            if (text == QLatin1String("whole"))
                options.mode = FinalGradeMode::whole;
            else if (text == QLatin1String("quarter"))
                options.mode = FinalGradeMode::quarter;
            else if (text == QLatin1String("tenth"))
                options.mode = FinalGradeMode::tenth;
            else
                return false;
        } else if (option == QLatin1String("--only")) {
            if (!value(text))
                return false;
            if (text == QLatin1String("5pluswin"))
                options.sk = false;
            else if (text == QLatin1String("sk"))
                options.fivePlusWin = false;
            else
                return false;
        } else if (option == QLatin1String("--subject")) {
            if (!value(text))
                return false;
            options.subject = text;
        } else if (option == QLatin1String("--sk-class")) {
            if (!value(text))
                return false;
            options.skClass = text;
        } else if (option == QLatin1String("--sk-subject")) {
            if (!value(text))
                return false;
            options.skSubject = text;
        } else {
            return false;
        }
    }
    return true;
}

int usageError(const QString &text)
{
    printError(text);
    printError(QStringLiteral("Aufruf: varnolith-tool export FOLDER FILE OUTDIR [--mode whole|quarter|tenth] "
                              "[--better-at-half] [--only 5pluswin|sk] [--subject ABBR] "
                              "[--sk-class TEXT] [--sk-subject NAME] [--append]"));
    return exitUsage;
}

// A designation whose numeric value is 0 counts as a group of students, not a class.
bool isGroup(const QString &designation)
{
    return Numbers::numericValue(designation) == 0;
}

int exportFivePlusWin(WorkingState &state, const FinalGradeSheet &sheet, const ExportOptions &options)
{
    if (isGroup(state.activeClass)) {
        printError(QStringLiteral("Sie wollen Zeugnisnoten einer Schülergruppe exportieren, wobei die Schüler "
                                  "aus verschiedenen Klassen sein können. Dies wird für 5PlusWin nicht unterstützt."));
        return exitProblem;
    }
    const QString year = schoolYearDesignation(state.settings.schoolYear);
    const QString half = defaultHalfYear(state.activeClass, sheet.gradeMode);
    const QString subject = options.subject.value_or(subjectAbbreviation(state.gradeList.title));
    // Each part is checked before it becomes part of the file name, and one shared message covers
    // all three.
    if (!isFileNamePart(year) || !isFileNamePart(half) || !isFileNamePart(subject)) {
        printError(fileNamePartText());
        return exitProblem;
    }
    const QString name = fivePlusWinFileName(state.activeClass, year, half, subject);
    if (!writeFivePlusWinGrades(state, sheet, Paths::join(state.transferPath, name)))
        return exitProblem;
    // Prints the file name and the number of students in the class.
    printLine(QStringLiteral("5PlusWin\t%1\t%2").arg(name).arg(state.roster.count));
    return exitOk;
}

int exportSk(WorkingState &state, const FinalGradeSheet &sheet, const ExportOptions &options)
{
    // The SK settings supply the defaults, which the --sk-class and --sk-subject options override.
    const SkSettings settings = loadSkSettings(state.files, skSettingsPath(state));
    SkExportRequest request;
    request.medium = state.transferPath;
    request.classDesignation = options.skClass.value_or(skClassDesignation(state.activeClass, settings));
    request.subject = options.skSubject.value_or(skSubjectFor(settings, state.gradeList.title));
    request.gradeKind = skGradeKind(settings, sheet.gradeMode);
    if (request.classDesignation.isEmpty()) {
        printError(QStringLiteral("Klasse fehlt!"));
        return exitProblem;
    }
    if (request.subject.isEmpty()) {
        printError(QStringLiteral("Fach fehlt!"));
        return exitProblem;
    }
    if (request.gradeKind.isEmpty()) {
        printError(QStringLiteral("Zeugnisart fehlt!"));
        return exitProblem;
    }

    const SkClassNames names = readSkClassNames(state.files, request.medium, request.classDesignation);
    // A truncated or unchecked name list only gives a warning, and the export still goes on.
    if (names.truncated)
        printError(skTruncatedText());
    if (names.status != SkClassStatus::Ok)
        printError(skUncheckedText());
    NameTest test;
    // The third argument records whether the SK name list was read fully.
    test.build(state.roster, names.names, names.status == SkClassStatus::Ok);
    // Students left unpaired are named on standard error but do not stop the export.
    for (int s : test.unpairedStudents())
        printError(QStringLiteral("Nicht zugeordnet: ") + NameTest::gradeBookName(state.roster, s).text());

    const SkExportResult result = exportSkGrades(state, sheet, test, request, options.append);
    if (!result.done)
        return exitProblem;
    // Prints the number of appended entries and the number now in the file.
    printLine(QStringLiteral("SK-Zeugnis\t%1\t%2").arg(result.appended).arg(result.inFile));
    return exitOk;
}

} // namespace

int runExport(const QStringList &arguments)
{
    ExportOptions options;
    if (!readOptions(arguments, options))
        return usageError(QStringLiteral("Unbekannte oder unvollständige Option."));
    // canonicalFilePath is empty for a missing path, so a missing OUTDIR fails the folder test. A
    // missing program folder skips the equality test and fails when it is opened.
    const QString folder = QFileInfo(arguments[0]).canonicalFilePath();
    const QString outDir = QFileInfo(arguments[2]).canonicalFilePath();
    if (outDir.isEmpty() || !QFileInfo(outDir).isDir())
        return usageError(QStringLiteral("OUTDIR ist kein Ordner: ") + arguments[2]);
    if (!folder.isEmpty() && folder == outDir)
        return usageError(QStringLiteral("OUTDIR darf nicht der Programmordner sein."));

    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    computeAllStudentAverages(*state);
    computeClassAverages(*state);
    // The separator lets the exports join file names directly onto the output folder.
    state->transferPath = Paths::withSeparator(outDir);

    FinalGradeSheet sheet;
    sheet.gradeMode = options.mode;
    sheet.betterGradeAtHalf = options.betterAtHalf;
    proposeFinalGrades(sheet, state->roster, state->gradeList, state->settings.studentSortOrder);

    // std::max keeps the larger code, so a problem in either export decides the result even when
    // the other one succeeds.
    int code = exitOk;
    if (options.fivePlusWin)
        code = std::max(code, exportFivePlusWin(*state, sheet, options));
    if (options.sk)
        code = std::max(code, exportSk(*state, sheet, options));
    return code;
}
