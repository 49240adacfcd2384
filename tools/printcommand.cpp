#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include "app/workingstate.h"
#include "classes/classfile.h"
#include "final/finalgrades.h"
#include "final/reportexport.h"
#include "grades/arithmetic.h"
#include "platform/qtprintdevice.h"
#include "print/gradelistprints.h"
#include "print/dynconversionprotocol.h"
#include "print/namelist.h"
#include "print/overalllist.h"
#include "print/studentprints.h"
#include "print/testsheets.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

enum class Orientation { none, landscape, portrait };
// What FILE names and what WHICH adds.
enum class Source { gradeList, classFile };
enum class Which { none, student, test };

// WHICH read: a roster position, or a test "G.T" with the students marked after ":".
struct Choice
{
    int student = 0;
    int group = 0;
    int test = 0;
    bool all = true;
    QList<int> marked;
};

// The protocol of the dynamic point list as converting would print it; nothing is converted.
void printDynProtocolOnly(WorkingState &state)
{
    if (state.gradeList.dynTest <= 0) {
        state.prompter.message(QStringLiteral("Die Notenliste führt keine dynamische Punkteliste."),
                               Prompter::Icon::Error);
        return;
    }
    state.currentGroup = 1;
    state.currentTest = state.gradeList.dynTest;
    printDynConversionProtocol(state, *state.printer);
}

struct PrintOut
{
    const char *name;
    Source source;
    Which which;
    Orientation orientation; // the answer to "Listen im Querformat drucken?"
    void (*print)(WorkingState &state, const Choice &choice);
};

void printSheets(WorkingState &state, const Choice &choice, bool labels)
{
    state.currentGroup = qint16(choice.group);
    state.currentTest = qint16(choice.test);
    const QList<int> students = studentsToPrint(state, choice.group, choice.test, choice.all, choice.marked);
    if (labels)
        printTestLabels(state, students);
    else
        printTestSheets(state, students);
}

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
         const NameListLayout layout = loadNameListLayout(state);
         const QString problem = nameListLayoutProblem(layout);
         if (!problem.isEmpty())
             state.prompter.message(problem, Prompter::Icon::Warning);
         else
             printNameList(state, layout);
     }},
    {"final-grades", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) {
         computeAllStudentAverages(state);
         computeClassAverages(state);
         FinalGradeSheet sheet;
         proposeFinalGrades(sheet, state.roster, state.gradeList, state.settings.studentSortOrder);
         printFinalGrades(state, sheet, state.settings.finalGradeLineSpacing, state.settings.studentSortOrder);
     }},
    {"student-grades", Source::gradeList, Which::student, Orientation::none,
     [](WorkingState &state, const Choice &choice) {
         state.roster.currentStudent = choice.student;
         printStudentGrades(state);
     }},
    {"test-sheets", Source::gradeList, Which::test, Orientation::none,
     [](WorkingState &state, const Choice &choice) { printSheets(state, choice, false); }},
    {"labels", Source::gradeList, Which::test, Orientation::none,
     [](WorkingState &state, const Choice &choice) { printSheets(state, choice, true); }},
    {"dyn-protocol", Source::gradeList, Which::none, Orientation::none,
     [](WorkingState &state, const Choice &) { printDynProtocolOnly(state); }},
};

// Confirms every print-out and answers the orientation question as the list asks; every other
// message is answered and reported as the tool always does. "Nächste Seite!" of the name list
// is reported but is no problem.
class PrintPrompter : public CancellingPrompter
{
public:
    explicit PrintPrompter(Orientation orientation) : CancellingPrompter(true), m_orientation(orientation) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text, Answer preselected) override
    {
        if (buttons == Buttons::OkCancel && title == QLatin1String("Drucken"))
            return Answer::Ok;
        if (buttons == Buttons::YesNo && text == QLatin1String("Listen im Querformat drucken?"))
            return m_orientation == Orientation::landscape ? Answer::Yes : Answer::No;
        if (text != QStringLiteral("Nächste Seite!"))
            ++m_problems;
        return CancellingPrompter::ask(icon, buttons, title, text, preselected);
    }

    int problems() const { return m_problems; }

private:
    Orientation m_orientation;
    int m_problems = 0;
};

// Puts the PDF file `from` in place of `to` in one step.
bool replaceFile(const QString &from, const QString &to)
{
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
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,7}[0-9]{2}\\.quk$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool isGradeListName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9]{1,7}\\.n[0-9]{2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Reads WHICH as the list asks for it; false when it does not have that form.
bool readChoice(Which which, const QString &text, Choice &choice)
{
    static const QRegularExpression student(QStringLiteral("^[0-9]{1,2}$"));
    static const QRegularExpression test(QStringLiteral("^([1-3])\\.([0-9]{1,2})(?::([0-9]{1,2}(?:,[0-9]{1,2})*))?$"));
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
    const QString base = QFileInfo(fileName).completeBaseName();
    if (base.right(2) != state.settings.schoolYear) {
        printError(QStringLiteral("Die Klassendatei ") + fileName + QStringLiteral(" gehört nicht zum Schuljahr ")
                   + state.settings.schoolYear + QLatin1Char('.'));
        return false;
    }
    state.activeClass = base.chopped(2);
    if (findClass(state) < 0) {
        printError(QStringLiteral("Klasse nicht gefunden!"));
        return false;
    }
    return loadClass(state);
}

int unknownList(const QString &name)
{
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
    for (const PrintOut &candidate : kPrintOuts) {
        if (arguments[2] == QLatin1String(candidate.name))
            printOut = &candidate;
    }
    if (!printOut)
        return unknownList(arguments[2]);
    const QString fileName = QFileInfo(arguments[1]).fileName();
    const bool fileFits = printOut->source == Source::classFile ? isClassFileName(fileName) : isGradeListName(fileName);
    if (!fileFits) {
        printError(QStringLiteral("Die Liste ") + arguments[2]
                   + (printOut->source == Source::classFile ? QStringLiteral(" braucht eine Klassendatei (7b07.quk).")
                                                            : QStringLiteral(" braucht eine Notenliste (m7b.n07).")));
        return exitUsage;
    }
    Choice choice;
    const bool hasWhich = arguments.size() > 4;
    if (hasWhich != (printOut->which != Which::none)
        || (hasWhich && !readChoice(printOut->which, arguments[4], choice))) {
        printError(printOut->which == Which::student  ? QStringLiteral("WHICH: die Nummer des Schülers in der Klasse, z.B. 3")
                   : printOut->which == Which::test   ? QStringLiteral("WHICH: Gruppe.Arbeit, z.B. 1.2, oder 1.2:3,5 für markierte Schüler")
                                                      : QStringLiteral("Die Liste ") + arguments[2] + QStringLiteral(" kennt kein WHICH."));
        return exitUsage;
    }

    PrintPrompter prompter(printOut->orientation);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state)
        return exitProblem;
    if (printOut->source == Source::classFile) {
        if (!openClass(*state, fileName))
            return exitProblem;
    } else {
        if (!openGradeList(*state, fileName))
            return exitProblem;
        if (printOut->which != Which::none) {
            if (!choiceInRange(*state, printOut->which, choice)) {
                printError(QStringLiteral("WHICH nennt keinen Schüler oder keine Arbeit der Notenliste: ") + arguments[4]);
                return exitUsage;
            }
            computeAllStudentAverages(*state);
            computeClassAverages(*state);
        }
    }
    QTemporaryDir work;
    const QString rendered = work.filePath(QStringLiteral("liste.pdf"));
    QtPrintDevice printer(prompter, work.path());
    printer.collectInto(rendered);
    state->printer = &printer;
    printOut->print(*state, choice);
    const bool written = printer.finishCollection();
    if (prompter.problems() > 0 || !written) {
        if (!written)
            printError(QStringLiteral("Es wurde nichts gedruckt."));
        return exitProblem;
    }
    return replaceFile(rendered, arguments[3]) ? exitOk : exitProblem;
}
