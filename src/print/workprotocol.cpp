/*
 * Prints, for one test, a work protocol and a statistics page, and picks the test to print from
 * the three test lists. The print functions check `currentGroup` and `currentTest` first. They
 * refresh the class averages and then write fixed-width text lines, padded to column 30, to a
 * `PrintDevice`. The helpers in the anonymous namespace build each student's result column from
 * the test's scoring mode and points. When a standing is marked, `printProtocolAndLetters` goes on
 * to the parent letters. The two select functions set `currentGroup` and `currentTest`, which the
 * print functions then read.
 */
#include "workprotocol.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "state/workingstate.h"
#include "gradelistprints.h"
#include "parentletters.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "printformat.h"
#include "printframe.h"
#include "printtestselection.h"

namespace {

// Pads a line to column 30, where the second column of the header lines starts after
// `leftJustified(30, …)`.
const QString kBlanks30(30, QLatin1Char(' '));

// A negative roster count gives 0 rows, and a count above `maxRows` stops at the last row the list
// holds.
int studentCount(const WorkingState &state)
{
    return std::clamp(state.roster.count, 0, int(GradeList::maxRows));
}

// Writes a decimal comma in place of the point, e.g. 12.5 becomes "12,5".
QString numberText(double value)
{
    return QString::number(value).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Only group 1 can hold the dynamic point list; `test >= 1` keeps a `dynTest` of 0 from matching.
bool isDynTest(const GradeList &list, int group, int test)
{
    return group == 1 && test >= 1 && test == list.dynTest;
}

// The maximum a points or errors test names on paper; for the dynamic point list the points that
// count as the best grade.
double shownMaximum(const GradeList &list, int group, int test)
{
    if (isDynTest(list, group, test))
        return std::min(list.dynAchievable, list.dynMaximum);
    return readScoring(list, group, test).maximum;
}

// Mode 0 means no scoring, and the empty string then prints as a blank line. A negative mode
// counts errors, so the line names the error count from which grade 6 is given; a positive mode
// names the points from which grade 1 is given.
QString scoringLine(const GradeList &list, int group, int test)
{
    const int mode = readScoring(list, group, test).mode;
    if (mode == 0)
        return QString();
    const QString maximum = QLatin1Char(' ') + numberText(shownMaximum(list, group, test));
    if (mode < 0)
        return kBlanks30 + QStringLiteral("Note 6 ab") + maximum + QStringLiteral(" Fehler");
    return kBlanks30 + QStringLiteral("Note 1 ab") + maximum + QStringLiteral(" Punkte");
}

// The points of the dynamic point list as they count: scaled up for the days the student was
// absent, 0 when he was absent for all of them.
double dynPoints(const GradeList &list, int row, int value)
{
    // With no absent days the raw value counts as it is.
    const int absent = list.rows[row].absentDays;
    if (absent <= 0)
        return value;
    // Example: achievable 40, step 5 and 2 absent days give 30 attended points, so 24 points count
    // as 24 * 40 / 30 = 32. The negated comparison also returns 0 when `attended` is not a number.
    const double attended = list.dynAchievable - double(absent) * list.dynStep;
    if (!(attended > 0))
        return 0;
    return double(value) * list.dynAchievable / attended;
}

QString resultText(const GradeList &list, int row, int group, int test)
{
    // A grade below 1 means the student has no grade, and masked placeholders are printed instead.
    const int grade = scoreToGrade(list, row, group, test);
    const bool graded = grade >= 1;
    QString text = graded ? gradeText(grade, QStringLiteral("0.00")) : QStringLiteral("*.**");
    const int mode = readScoring(list, group, test).mode;
    // The 12 underscores take the place of the 8-character score part and the 4 trailing
    // underscores, so the standing column lines up in every mode.
    if (mode == 0)
        return text + QString(12, QLatin1Char('_'));
    const QChar unit = mode < 0 ? QLatin1Char('F') : QLatin1Char('P');
    const int value = list.cell(row, group, test).value;
    if (!graded) {
        text += QStringLiteral(" (**.*") + unit + QLatin1Char(')');
    } else {
        // Ordinary tests store tenths, e.g. a value of 125 is 12.5 points or errors. The dynamic
        // list stores whole points, which are scaled for absence.
        const double amount = isDynTest(list, group, test) ? dynPoints(list, row, value) : value / 10.0;
        text += formatNumber(amount, QStringLiteral(" (00.0") + unit + QLatin1Char(')'));
    }
    return text + QStringLiteral("____");
}

// A standing below 1 means there is none yet.
QString standingText(int overall)
{
    return overall < 1 ? QStringLiteral("*.*") : averageText(overall);
}

} // namespace

bool printWorkProtocol(WorkingState &state, PrintDevice &printer)
{
    const int g = state.currentGroup;
    const int t = state.currentTest;
    GradeList &list = state.gradeList;
    // Groups and tests are 1-based. Index 0 holds the class averages and the overall standing read
    // below.
    if (g < 1 || g > GradeList::maxGroups || t < 1 || t > GradeGroup::maxTests)
        return false;
    // Must run before the rows are read, because the average line reads `cell(0, g, t)` and
    // `cell(0, 0, 0)`.
    computeClassAverages(state);
    const Test &test = list.groups[g].tests[t];
    printer.setDocumentName(QStringLiteral("Arbeitsprotokoll ") + gradeListClass(state) + QLatin1Char(' ')
                            + list.title + QLatin1Char(' ') + test.name);
    initPrinterPage(printer);
    printer.print();
    printer.print(QStringLiteral("Arbeitsprotokoll, ") + printDate(PrintDateFormat::shortYear));
    printer.print(list.title.leftJustified(30, QLatin1Char(' '), true) + test.name + QStringLiteral(" (")
                  + test.weight + QLatin1Char(')'));
    printer.print((QStringLiteral("Klasse ") + gradeListClass(state)).leftJustified(30, QLatin1Char(' '), true)
                  + test.date);
    if (list.groupMode != GroupMode::noGroups)
        printer.print(kBlanks30 + QLatin1Char('[') + list.groups[g].name + QStringLiteral(" (")
                      + list.groups[g].weight + QStringLiteral(")]"));
    printer.print(scoringLine(list, g, t));
    printer.print(QStringLiteral("(Platz)") + QString(35, QLatin1Char(' ')) + QStringLiteral("akt.Stand"));
    // Ranks are indexed by student row, from 1.
    const StudentRanks ranks = rankStudents(state, t);
    bool marked = false;
    for (int k = 1; k <= studentCount(state); ++k) {
        // Group 0, test 0 of a row holds that student's overall standing.
        const int overall = list.cell(k, 0, 0).value;
        QString line = formatNumber(ranks[k], QStringLiteral("(00) "))
                       + printedName(state.roster.students[k]).leftJustified(25, QLatin1Char('_'), true)
                       + resultText(list, k, g, t) + standingText(overall);
        // A standing above 439 is flagged with " !" and makes the function return true, so the
        // caller offers parent letters.
        if (overall > 439) {
            line += QStringLiteral(" !");
            marked = true;
        }
        printer.print(line);
    }
    printer.print();
    printer.print(QStringLiteral("Durchschnitt") + QString(18, QLatin1Char('_'))
                  + gradeText(list.cell(0, g, t).value, QStringLiteral("0.00")) + QString(12, QLatin1Char('_'))
                  + averageText(list.cell(0, 0, 0).value));
    printer.print();
    printGradeSpread(state, printer, g, t);
    printer.endDocument();
    return marked;
}

// Prints the title lines, the grade spread and the average, then places the four chart images in a
// 2 × 2 grid, each 80 wide and 40 high. Captions go at y 90 and 170, right below each row of
// images.
void printTestStatistics(WorkingState &state, PrintDevice &printer, const std::array<QImage, 4> &images)
{
    const int g = state.currentGroup;
    const int t = state.currentTest;
    if (g < 1 || g > GradeList::maxGroups || t < 1 || t > GradeGroup::maxTests)
        return;
    computeClassAverages(state);
    const GradeList &list = state.gradeList;
    const Test &test = list.groups[g].tests[t];
    const QString indent(7, QLatin1Char(' '));
    printer.setDocumentName(QStringLiteral("Statistik ") + gradeListClass(state) + QLatin1Char(' ') + list.title
                            + QLatin1Char(' ') + test.name);
    initPrinterPage(printer);
    printer.print(QStringLiteral("Statistik im Fach ") + list.title + QStringLiteral(" der Klasse ")
                  + gradeListClass(state));
    printer.print();
    printer.print(indent + test.name + QStringLiteral(", ") + test.date + QStringLiteral(" (") + test.weight
                  + QLatin1Char(')'));
    printGradeSpread(state, printer, g, t);
    printer.print(indent + QStringLiteral("Durchschnitt:")
                  + averageText(list.cell(0, g, t).value, QStringLiteral(" 0.0")));
    // The factor that turns the millimetre figures below into printer units.
    const double mm = printer.inUnit(1);
    const std::array<QPointF, 4> places = {QPointF(10, 50), QPointF(90, 50), QPointF(10, 130), QPointF(90, 130)};
    for (int i = 0; i < 4; ++i)
        printer.picture(images[i], places[i].x() * mm, places[i].y() * mm, 80 * mm, 40 * mm);
    // Puts `text` at an absolute position given in millimetres, without moving to a new line.
    auto at = [&](double x, double y, const QString &text) {
        printer.setCurrentX(x * mm);
        printer.setCurrentY(y * mm);
        printer.printOpen(text);
    };
    const QString share = QStringLiteral("Prozentuale Verteilung Jungen/Mädchen");
    at(20, 90, QStringLiteral("Anzahl"));
    at(90, 90, share);
    at(20, 120, QStringLiteral("Gesamtstand in ") + list.title);
    at(20, 170, QStringLiteral("Anzahl"));
    at(90, 170, share);
    printer.setFontSize(9);
    // Resets X, because `at` left the cursor at the last caption.
    printer.setCurrentX(0);
    printer.setCurrentY(222 * mm);
    printer.print(QStringLiteral("Die Diagrammme erwecken u.U. einen etwas zu schlechten Eindruck, da die Note ")
                  + QStringLiteral("\"Komma 5\""));
    printer.print(QStringLiteral("zur schlechteren Note zugezählt wird. Je nach Anteil dieser Zwischennoten muss das"));
    printer.print(QStringLiteral("Diagramm um einige Zehntel nach links (zum Besseren) verschoben werden."));
    printer.endDocument();
}

// The parent letters follow only when the protocol marked at least one student.
void printProtocolAndLetters(WorkingState &state)
{
    if (printWorkProtocol(state, *state.printer))
        printParentLetters(state);
}

// `several` is optional and is set before any early return, so the caller learns of refused
// multiple selections even when no test was chosen.
bool selectProtocolTest(WorkingState &state, const std::array<int, 3> &selectedRows, bool *several)
{
    const PrintTestChoice choice = selectPrintTest(state, selectedRows);
    if (several)
        *several = choice == PrintTestChoice::several;
    if (choice != PrintTestChoice::chosen)
        return false;
    const GradeGroup &group = state.gradeList.groups[state.currentGroup];
    // `selectPrintTest` has set `currentGroup` and `currentTest`; a test number past the group's
    // count names no test.
    if (state.currentTest > group.testCount) {
        state.prompter.refuse(QStringLiteral("Es ist keine Arbeit gewählt!"));
        return false;
    }
    return confirmPrint(state, QStringLiteral("Arbeitsprotokoll von ") + group.tests[state.currentTest].name
                                   + QStringLiteral(" drucken?"));
}

// `focusedList` and `selectedRow` are 0-based, while groups and tests are 1-based. For example,
// list 0 and row 2 select group 1, test 3.
bool selectDiagramTest(WorkingState &state, int focusedList, int selectedRow)
{
    const GradeList &list = state.gradeList;
    const bool open = !list.title.isEmpty() && !gradeListClass(state).isEmpty();
    const int group = focusedList + 1;
    // Thanks to short-circuit evaluation, `groups[group]` is read only once `focusedList` is known
    // to be in range.
    if (!open || focusedList < 0 || focusedList >= std::min(int(list.groupCount), int(GradeList::maxGroups))
        || selectedRow < 0 || selectedRow >= list.groups[group].testCount) {
        state.prompter.message(QStringLiteral("Keine Arbeit ausgewählt."), Prompter::Icon::Error);
        return false;
    }
    state.currentGroup = qint16(group);
    state.currentTest = qint16(selectedRow + 1);
    return true;
}
