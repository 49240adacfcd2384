/*
 * Renders one named print-out into a PDF file from the command line. The arguments are the program
 * folder, a FILE, the LIST (with ':' parameters for some lists), the output path and, for student
 * and test lists, WHICH. runPrint looks the list up in kPrintOuts and checks that the parameters,
 * the FILE form and WHICH fit that row. It then opens the class, the grade list or nothing, as the
 * row needs, and calls the row's print function against a PDF printer that collects into a
 * temporary folder. PrintPrompter answers the expected questions and counts every other one; a
 * counted question or an empty collection gives exitProblem, and otherwise the PDF replaces the
 * output file in one step.
 */
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include "classes/classfile.h"
#include "final/finalgrades.h"
#include "final/reportexport.h"
#include "grades/arithmetic.h"
#include "plans/planprints.h"
#include "plans/syllabusplan.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/qtprintdevice.h"
#include "print/dynconversionprotocol.h"
#include "print/gradelistprints.h"
#include "print/namelist.h"
#include "print/overalllist.h"
#include "print/parentletters.h"
#include "print/printframe.h"
#include "print/prognosis.h"
#include "print/qtbarchart.h"
#include "print/studentprints.h"
#include "print/tendency.h"
#include "print/testsheets.h"
#include "print/teststatistics.h"
#include "print/workprotocol.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// Only landscape answers Yes to "Listen im Querformat drucken?"; none and portrait both answer No,
// and that question is never counted as a problem.
enum class Orientation { none, landscape, portrait };
// What FILE names and what WHICH adds: a grade list or a class file of the school year, a
// syllabus plan (".qup"), or nothing ("-").
enum class Source { gradeList, classFile, plan, none };
// WHICH read after the LIST (student, test), or parameters inside the LIST after ":" (a test
// "protocol:G:T", a group and a weight "prognosis:G:W").
enum class Which { none, student, test, listTest, listWeight };
// The answer to the question of the parent letters.
enum class Letters { notAsked, print, cancel };

// WHICH read: a roster position, or a test "G.T" with the students marked after ":".
struct Choice
{
    // A 1-based roster position for student lists, checked against the roster by choiceInRange.
    int student = 0;
    int group = 0;
    int test = 0;
    // all stays true unless WHICH lists rows after ':'; marked then keeps those rows in the given
    // order, duplicates included.
    bool all = true;
    QList<int> marked;
    QString file; // FILE as given
    // The weight text of prognosis:G:W exactly as written; it is not checked before
    // printPrognosis.
    QString weight;
};

// The protocol of the dynamic point list as converting would print it; nothing is converted.
void printDynProtocolOnly(WorkingState &state)
{
    // A list without a dynamic point list (dynTest not positive) only gets an error message, and
    // no protocol is printed.
    if (state.gradeList.dynTest <= 0) {
        state.prompter.message(QStringLiteral("Die Notenliste führt keine dynamische Punkteliste."),
                               Prompter::Icon::Error);
        return;
    }
    // The dynamic point list lies in group 1, so group 1 and dynTest become the current test
    // before the protocol is printed.
    state.currentGroup = 1;
    state.currentTest = state.gradeList.dynTest;
    printDynConversionProtocol(state, *state.printer);
}

struct PrintOut
{
    // The LIST name that runPrint matches, with any ':' parameters removed.
    const char *name;
    Source source;
    Which which;
    Orientation orientation; // the answer to "Listen im Querformat drucken?"
    // Called once, after the file is open and the printer is set, with the Choice read from the
    // arguments.
    void (*print)(WorkingState &state, const Choice &choice);
    // notAsked leaves the Mitteilungen OK/Cancel question unanswered by PrintPrompter, so it is
    // counted as a problem.
    Letters letters = Letters::notAsked;
    bool averages = false;      // every average computed before printing
    bool blackAndWhite = false; // the printer reports that it prints in black and white
};

void printSheets(WorkingState &state, const Choice &choice, bool labels)
{
    // The current group and test are set before studentsToPrint, which gets all students or only
    // the marked rows.
    state.currentGroup = qint16(choice.group);
    state.currentTest = qint16(choice.test);
    const QList<int> students = studentsToPrint(state, choice.group, choice.test, choice.all, choice.marked);
    if (labels)
        printTestLabels(state, students);
    else
        printTestSheets(state, students);
}

void printStatistics(WorkingState &state, const Choice &choice)
{
    state.currentGroup = qint16(choice.group);
    state.currentTest = qint16(choice.test);
    // Four charts are rendered at a size of 80 by 40, in colour only when the printer reports
    // colour, which the statistics-bw row turns off.
    const std::array<ChartData, 4> charts = statisticsCharts(computeTestStatistics(state, choice.group, choice.test));
    std::array<QImage, 4> images;
    for (int i = 0; i < 4; ++i)
        images[i] = renderBarChart(charts[i], QSizeF(80, 40), state.printer->printsInColour());
    printTestStatistics(state, *state.printer, images);
}

void printPrognosis(WorkingState &state, const Choice &choice)
{
    // When prognosisPossible says no, nothing is printed.
    if (!prognosisPossible(state))
        return;
    // The same local weight text goes to prognosisLines and then into the printed list; an empty
    // line list prints nothing.
    QString weight = choice.weight;
    const QStringList lines = prognosisLines(state, choice.group, weight);
    if (!lines.isEmpty())
        printEvaluationList(state, lines, true, weight, state.gradeList.groups[choice.group].name);
}

// runPrint searches these rows by name without stopping at the first match, so the names must stay
// unique; unknownList shows them in this order.
constexpr PrintOut kPrintOuts[] = {
    {"spread", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printGradeSpreadList(state); }},
    {"averages", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printStudentAverages(state); }},
    {"overall-landscape", Source::gradeList, Which::none, Orientation::landscape,
     [](WorkingState &state, const Choice &) { printOverallList(state, false); }},
    {"overall-portrait", Source::gradeList, Which::none, Orientation::portrait,
     [](WorkingState &state, const Choice &) { printOverallList(state, false); }},
    {"short-landscape", Source::gradeList, Which::none, Orientation::landscape,
     [](WorkingState &state, const Choice &) { printOverallList(state, true); }},
    {"short-portrait", Source::gradeList, Which::none, Orientation::portrait,
     [](WorkingState &state, const Choice &) { printOverallList(state, true); }},
    {"summary", Source::gradeList, Which::none, Orientation::portrait,
     [](WorkingState &state, const Choice &) { printOverallSummary(state); }},
    {"student-data", Source::classFile, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printStudentDataList(state); }},
    {"class-grid", Source::classFile, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printClassGradeGrid(state); }},
    {"name-list", Source::classFile, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         // A problem with the name list layout is reported as a warning instead of printing.
         const NameListLayout layout = loadNameListLayout(state);
         const QString problem = nameListLayoutProblem(layout);
         if (!problem.isEmpty())
             state.prompter.message(problem, Prompter::Icon::Warning);
         else
             printNameList(state, layout);
     }},
    {"final-grades", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         // The averages are computed here because this row leaves averages false and takes no
         // WHICH.
         computeAllStudentAverages(state);
         computeClassAverages(state);
         FinalGradeSheet sheet;
         proposeFinalGrades(sheet, state.roster, state.gradeList, state.settings.studentSortOrder);
         printFinalGrades(state, sheet, state.settings.finalGradeLineSpacing, state.settings.studentSortOrder);
     }},
    {"student-grades", Source::gradeList, Which::student, Orientation::none,
     [](WorkingState &state, const Choice &choice) {
         // choice.student has already been checked against the roster by choiceInRange.
         state.roster.currentStudent = choice.student;
         printStudentGrades(state);
     }},
    {"test-sheets", Source::gradeList, Which::test, Orientation::none,
     [](WorkingState &state, const Choice &choice) { printSheets(state, choice, false); }},
    {"labels", Source::gradeList, Which::test, Orientation::none,
     [](WorkingState &state, const Choice &choice) { printSheets(state, choice, true); }},
    {"dyn-protocol", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printDynProtocolOnly(state); }},
    {"plan", Source::plan, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &choice) {
         SyllabusPlan plan;
         // A partly loaded plan is still printed; only a failed load prints nothing.
         if (loadPlan(state.prompter, state.files, state.programFile(choice.file), plan) != PlanLoad::Failed)
             printPlan(*state.printer, plan);
     }},
    {"all-plans", Source::none, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         // Every plan listed in the program folder is printed in one run.
         printAllPlans(*state.printer, state.prompter, state.files, state.programFolder,
                       listPlans(state.files, state.programFolder), nullptr);
     }},
    {"timetable-sheet", Source::none, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printTimetableSheet(*state.printer); }},
    {"schedule-sheet", Source::none, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printScheduleSheet(*state.printer); }},
    {"protocol", Source::gradeList, Which::listTest, Orientation::none,
     [](WorkingState &state, const Choice &choice) {
         state.currentGroup = qint16(choice.group);
         state.currentTest = qint16(choice.test);
         // The protocol row answers the parent-letters question with Cancel, and its averages flag
         // makes runPrint compute averages first.
         printProtocolAndLetters(state);
     },
     Letters::cancel, true},
    {"statistics", Source::gradeList, Which::listTest, Orientation::none, printStatistics, Letters::notAsked, true},
    {"statistics-bw", Source::gradeList, Which::listTest, Orientation::none, printStatistics, Letters::notAsked, true,
     true},
    {"letters", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printParentLetters(state); }, Letters::print, true},
    {"prognosis", Source::gradeList, Which::listWeight, Orientation::none, printPrognosis, Letters::notAsked, true},
    {"missed", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         // missed and tendency print nothing when gradeListReadyForPrint says no.
         if (gradeListReadyForPrint(state))
             printEvaluationList(state, missedTestLines(state), false, QString(), QString());
     },
     Letters::notAsked, true},
    {"tendency", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         if (gradeListReadyForPrint(state))
             printTendencyList(state);
     },
     Letters::notAsked, true},
};

// Confirms every print-out and answers the orientation question as the list asks; every other
// message is answered and reported as the tool always does. "Nächste Seite!" of the name list
// is reported but is no problem.
class PrintPrompter : public CancellingPrompter
{
public:
    PrintPrompter(Orientation orientation, Letters letters)
        : CancellingPrompter(true), m_orientation(orientation), m_letters(letters)
    {
    }

    // The Drucken OK/Cancel question is always confirmed, the Mitteilungen question follows the
    // row's letters setting, and the landscape question follows its orientation. None of these
    // three is counted.
    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text, Answer preselected) override
    {
        if (buttons == Buttons::OkCancel && title == QLatin1String("Drucken"))
            return Answer::Ok;
        if (buttons == Buttons::OkCancel && title == QLatin1String("Mitteilungen") && m_letters != Letters::notAsked)
            return m_letters == Letters::print ? Answer::Ok : Answer::Cancel;
        if (buttons == Buttons::YesNo && text == QLatin1String("Listen im Querformat drucken?"))
            return m_orientation == Orientation::landscape ? Answer::Yes : Answer::No;
        // Every other question counts as a problem, except the name list's "Nächste Seite!", and
        // is then answered by the cancelling base prompter.
        if (text != QStringLiteral("Nächste Seite!"))
            ++m_problems;
        return CancellingPrompter::ask(icon, buttons, title, text, preselected);
    }

    int problems() const { return m_problems; }

private:
    Orientation m_orientation;
    Letters m_letters;
    int m_problems = 0;
};

// The PDF printer, or one that says it prints in black and white.
class BlackAndWhiteCapable : public QtPrintDevice
{
public:
    BlackAndWhiteCapable(Prompter &prompter, const QString &folder, bool blackAndWhite)
        : QtPrintDevice(prompter, folder), m_blackAndWhite(blackAndWhite)
    {
    }
    // Colour needs both the row to allow it and the PDF device to report colour.
    bool printsInColour() const override { return !m_blackAndWhite && QtPrintDevice::printsInColour(); }

private:
    bool m_blackAndWhite;
};

// Puts the PDF file `from` in place of `to` in one step.
bool replaceFile(const QString &from, const QString &to)
{
    // QSaveFile writes to a temporary file and only commit() replaces `to`, so a failed copy
    // leaves any old output in place.
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        printError(QStringLiteral("Die Datei ") + to + QStringLiteral(" kann nicht geschrieben werden."));
        return false;
    }
    target.write(source.readAll());
    if (!target.commit()) {
        printError(QStringLiteral("Die Datei ") + to + QStringLiteral(" kann nicht geschrieben werden: ")
                   + target.errorString());
        return false;
    }
    return true;
}

bool isClassFileName(const QString &name)
{
    // Class file names are one to seven letters or digits, then two digits and .quk, in any case;
    // 7b07.quk matches.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,7}[0-9]{2}\\.quk$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool isPlanFileName(const QString &name)
{
    // Any name ending in .qup that contains no '/', '\' or ':'.
    static const QRegularExpression pattern(QStringLiteral("^[^/\\\\:]+\\.qup$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool isGradeListName(const QString &name)
{
    // Grade list names are a letter, one to seven letters or digits, then .n and two digits;
    // m7b.n07 matches.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9]{1,7}\\.n[0-9]{2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Reads WHICH as the list asks for it; false when it does not have that form.
bool readChoice(Which which, const QString &text, Choice &choice)
{
    static const QRegularExpression student(QStringLiteral("^[0-9]{1,2}$"));
    // A test is group 1 to 3, a dot and a test of one or two digits, optionally followed by ':'
    // and comma-separated rows, as in 1.2:3,5.
    static const QRegularExpression test(QStringLiteral("^([1-3])\\.([0-9]{1,2})(?::([0-9]{1,2}(?:,[0-9]{1,2})*))?$"));
    // runPrint calls this only for student and test lists, so anything that is not a student is
    // read as a test.
    if (which == Which::student) {
        if (!student.match(text).hasMatch())
            return false;
        choice.student = text.toInt();
        return true;
    }
    const QRegularExpressionMatch match = test.match(text);
    if (!match.hasMatch())
        return false;
    choice.group = match.captured(1).toInt();
    choice.test = match.captured(2).toInt();
    // With rows after ':' only those are printed; their range is checked later by choiceInRange,
    // once the roster is known.
    if (match.hasCaptured(3)) {
        choice.all = false;
        for (const QString &row : match.captured(3).split(QLatin1Char(',')))
            choice.marked << row.toInt();
    }
    return true;
}

// Whether the choice names a student or test that the open grade list has.
bool choiceInRange(const WorkingState &state, Which which, const Choice &choice)
{
    if (which == Which::student)
        return choice.student >= 1 && choice.student <= state.roster.count;
    if (which == Which::test) {
        // The pattern already limits the group to 1 to 3, so only groupCount has to be checked
        // before groups[] is indexed; a marked row outside the roster rejects the whole choice.
        if (choice.group > state.gradeList.groupCount || choice.test < 1
            || choice.test > state.gradeList.groups[choice.group].testCount)
            return false;
        for (int row : choice.marked) {
            if (row < 1 || row > state.roster.count)
                return false;
        }
    }
    return true;
}

// Opens the class of the class file `fileName` (7b07.quk) of the folder's school year.
bool openClass(WorkingState &state, const QString &fileName)
{
    // completeBaseName drops .quk, so 7b07 splits into designation 7b and year 07, and the year
    // must equal the folder's school year.
    const QString base = QFileInfo(fileName).completeBaseName();
    if (base.right(2) != state.settings.schoolYear) {
        printError(QStringLiteral("Die Klassendatei ") + fileName + QStringLiteral(" gehört nicht zum Schuljahr ")
                   + state.settings.schoolYear + QLatin1Char('.'));
        return false;
    }
    // activeClass is set before findClass and loadClass, which are given only the state.
    state.activeClass = base.chopped(2);
    if (findClass(state) < 0) {
        printError(QStringLiteral("Klasse nicht gefunden!"));
        return false;
    }
    return loadClass(state);
}

// The parameters inside the LIST: "G:T" or "G:W"; false when they do not have that form.
bool readListParameters(Which which, const QString &text, Choice &choice)
{
    static const QRegularExpression test(QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})$"));
    static const QRegularExpression weight(QStringLiteral("^([0-9]{1,2}):(.+)$"));
    // For listTest both parts are one or two digits; for listWeight the weight is any non-empty
    // text after the first ':'.
    const QRegularExpressionMatch match = (which == Which::listTest ? test : weight).match(text);
    if (!match.hasMatch())
        return false;
    choice.group = match.captured(1).toInt();
    if (which == Which::listTest)
        choice.test = match.captured(2).toInt();
    else
        choice.weight = match.captured(2);
    return true;
}

bool listParametersInRange(const WorkingState &state, Which which, const Choice &choice)
{
    const GradeList &list = state.gradeList;
    // The group must lie within the list's groupCount and never above GradeList::maxGroups;
    // prognosis checks only the group.
    if (choice.group < 1 || choice.group > std::min(int(list.groupCount), int(GradeList::maxGroups)))
        return false;
    return which != Which::listTest || (choice.test >= 1 && choice.test <= list.groups[choice.group].testCount);
}

int unknownList(const QString &name)
{
    // After the unknown name, every known list name is printed in table order, and exitUsage is
    // returned for runPrint to pass on.
    printError(QStringLiteral("Unbekannte Liste: ") + name);
    QStringList names;
    for (const PrintOut &candidate : kPrintOuts)
        names << QString::fromLatin1(candidate.name);
    printError(QStringLiteral("Listen: ") + names.join(QStringLiteral(", ")));
    return exitUsage;
}

} // namespace

int runPrint(const QStringList &arguments)
{
    const PrintOut *printOut = nullptr;
    // The list name is the text before the first ':'. Whether a ':' is present is noted
    // separately, so "spread:" counts as having parameters and is refused.
    const QString listName = arguments[2].section(QLatin1Char(':'), 0, 0);
    const bool listHasParameters = arguments[2].contains(QLatin1Char(':'));
    for (const PrintOut &candidate : kPrintOuts) {
        if (listName == QLatin1String(candidate.name))
            printOut = &candidate;
    }
    if (!printOut)
        return unknownList(arguments[2]);
    const bool inList = printOut->which == Which::listTest || printOut->which == Which::listWeight;
    Choice choice;
    // Lists with ':' parameters must have them and others must not; "protocol:1:2" passes the text
    // after the first ':', here 1:2, to readListParameters.
    if (inList != listHasParameters
        || (inList && !readListParameters(printOut->which, arguments[2].section(QLatin1Char(':'), 1), choice))) {
        printError(printOut->which == Which::listTest     ? QStringLiteral("LIST: ") + listName + QStringLiteral(":G:T, z.B. ") + listName + QStringLiteral(":1:2")
                   : printOut->which == Which::listWeight ? QStringLiteral("LIST: prognosis:G:W, z.B. prognosis:1:50")
                                                          : QStringLiteral("Die Liste ") + listName + QStringLiteral(" hat keine Angaben nach \":\"."));
        return exitUsage;
    }
    // Only the file name part of FILE is used; any folder part in the argument is dropped.
    const QString fileName = QFileInfo(arguments[1]).fileName();
    bool fileFits = false;
    QString wanted;
    switch (printOut->source) {
    case Source::gradeList:
        fileFits = isGradeListName(fileName);
        wanted = QStringLiteral(" braucht eine Notenliste (m7b.n07).");
        break;
    case Source::classFile:
        fileFits = isClassFileName(fileName);
        wanted = QStringLiteral(" braucht eine Klassendatei (7b07.quk).");
        break;
    case Source::plan:
        fileFits = isPlanFileName(fileName);
        wanted = QStringLiteral(" braucht einen Stoffplan (mathe7.qup).");
        break;
    case Source::none:
        // For rows that need no file, the raw argument must be exactly "-".
        fileFits = arguments[1] == QLatin1String("-");
        wanted = QStringLiteral(" braucht als Datei -.");
        break;
    }
    if (!fileFits) {
        printError(QStringLiteral("Die Liste ") + arguments[2] + wanted);
        return exitUsage;
    }
    choice.file = fileName;
    // WHICH is the fifth argument and must be present exactly for student and test lists.
    const bool hasWhich = arguments.size() > 4;
    const bool takesWhich = printOut->which == Which::student || printOut->which == Which::test;
    if (hasWhich != takesWhich
        || (hasWhich && !readChoice(printOut->which, arguments[4], choice))) {
        printError(printOut->which == Which::student  ? QStringLiteral("WHICH: die Nummer des Schülers in der Klasse, z.B. 3")
                   : printOut->which == Which::test   ? QStringLiteral("WHICH: Gruppe.Arbeit, z.B. 1.2, oder 1.2:3,5 für markierte Schüler")
                                                      : QStringLiteral("Die Liste ") + arguments[2] + QStringLiteral(" kennt kein WHICH."));
        return exitUsage;
    }

    PrintPrompter prompter(printOut->orientation, printOut->letters);
    std::unique_ptr<WorkingState> state;
    if (printOut->source == Source::plan || printOut->source == Source::none) {
        // Plans and blank sheets need no settings of the folder.
        state = std::make_unique<WorkingState>(prompter);
        // Without openProgramFolder the state only gets the folder as an absolute path with a
        // separator, which the plan rows read plans from.
        state->programFolder = Paths::withSeparator(QDir(arguments[0]).absolutePath());
    } else {
        state = openProgramFolder(prompter, arguments[0]);
        if (!state)
            return exitProblem;
    }
    if (printOut->source == Source::classFile) {
        if (!openClass(*state, fileName))
            return exitProblem;
    } else if (printOut->source == Source::gradeList) {
        if (!openGradeList(*state, fileName))
            return exitProblem;
        // ':' parameters can be range-checked only once the grade list is open; if they are out of
        // range the result is exitProblem, while an out-of-range WHICH gives exitUsage.
        if (inList && !listParametersInRange(*state, printOut->which, choice)) {
            printError(QStringLiteral("Es ist keine Arbeit gewählt!"));
            return exitProblem;
        }
        if (takesWhich && !choiceInRange(*state, printOut->which, choice)) {
            printError(QStringLiteral("WHICH nennt keinen Schüler oder keine Arbeit der Notenliste: ") + arguments[4]);
            return exitUsage;
        }
        // Averages are computed before printing for every row with WHICH or ':' parameters and for
        // every row that sets averages.
        if (printOut->which != Which::none || printOut->averages) {
            computeAllStudentAverages(*state);
            computeClassAverages(*state);
        }
    }
    // The PDF is collected in a temporary folder that QTemporaryDir removes on return, so only
    // replaceFile puts it at the output path.
    QTemporaryDir work;
    const QString rendered = work.filePath(QStringLiteral("liste.pdf"));
    BlackAndWhiteCapable printer(prompter, work.path(), printOut->blackAndWhite);
    // collectInto comes before printing and finishCollection after it; state->printer points at
    // this local device only for the rest of this function.
    printer.collectInto(rendered);
    state->printer = &printer;
    printOut->print(*state, choice);
    const bool written = printer.finishCollection();
    // A counted prompter question fails the run even when a PDF was written, and the output file
    // is then left untouched.
    if (prompter.problems() > 0 || !written) {
        if (!written)
            printError(QStringLiteral("Es wurde nichts gedruckt."));
        return exitProblem;
    }
    return replaceFile(rendered, arguments[3]) ? exitOk : exitProblem;
}
