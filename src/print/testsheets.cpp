/*
 * Turns the current test's results into printed text. studentResultValues builds each student's
 * grade, overall grade, points and dynamic point list standing as strings, and studentsToPrint
 * picks the students. printTestSheets or printTestLabels then send them to the shared PrintDevice
 * inside one beginRun/endRun bracket. Sheets get one document per student; labels are placed by a
 * LabelCursor walking a sheet's columns and rows, with labelPlace turning that place into
 * millimetres and labelLayoutMisfit refusing layouts larger than the paper. An optional PaperWait
 * pauses the run before each hand-fed sheet and can end it early.
 */
#include "testsheets.h"

#include <algorithm>
#include <cmath>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "platform/numbers.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "state/workingstate.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// Ten spaces put before every line of a test sheet; labels are placed by coordinates instead and
// get none.
const QString kSheetIndent(10, QLatin1Char(' '));

// Only a test of group 1 can be the dynamic point list, and only the one dynTest names; a dynTest
// below 1 matches no test.
bool isDynamicTest(const GradeList &list, int group, int test)
{
    return group == 1 && test >= 1 && test == list.dynTest;
}

// The dynamic list is printed out of the smaller of its achievable and maximum points, e.g. 24
// achievable and 20 maximum print as "von 20".
int dynamicMaximum(const GradeList &list)
{
    return std::min(list.dynAchievable, list.dynMaximum);
}

// The first line of both sheet and label: name, date and weight in brackets, joined exactly as
// stored.
QString testLine(const Test &test)
{
    return test.name + QStringLiteral(", ") + test.date + QStringLiteral(", (") + test.weight + QLatin1Char(')');
}

// Indexes the current test without any check, so it is called only after refuseEmpty has passed.
QString runName(const WorkingState &state, const QString &kind)
{
    const Test &test = state.gradeList.groups[state.currentGroup].tests[state.currentTest];
    return kind + QLatin1Char(' ') + gradeListClass(state) + QLatin1Char(' ') + state.gradeList.title
           + QLatin1Char(' ') + test.name;
}

// A printable test needs group 1..maxGroups and test 1..testCount of that group; group 0 and test
// 0 never qualify.
bool currentTestValid(const WorkingState &state)
{
    return state.currentGroup >= 1 && state.currentGroup <= GradeList::maxGroups && state.currentTest >= 1
           && state.currentTest <= state.gradeList.groups[state.currentGroup].testCount;
}

// True, after a warning, when there are no students or no valid current test; the print functions
// then return true, because nothing was cut short.
bool refuseEmpty(WorkingState &state, const QList<int> &students)
{
    if (!students.isEmpty() && currentTestValid(state))
        return false;
    state.prompter.message(QStringLiteral("Kein Schüler zum Drucken ausgewählt."), Prompter::Icon::Warning);
    return true;
}

// The set-up of every label document: millimetres from the printer's first print position.
void beginLabelDocument(PrintDevice &printer, const QString &name)
{
    printer.setDocumentName(name);
    printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
}

} // namespace

// Scales the points to what the student would have had over all lessons: attended = achievable −
// absent days × step, then points × achievable / attended. With 20 achievable, step 2, 3 absent
// days and 7 points, attended is 14 and the result 10. A dynTest outside 1..maxTests gives -1; a
// negative cell (no points) or no absent days returns the points unchanged.
double scaledDynamicPoints(const GradeList &list, int k)
{
    if (list.dynTest < 1 || list.dynTest > GradeGroup::maxTests)
        return -1;
    const double points = list.cell(k, 1, list.dynTest).value;
    const int absent = list.rows[k].absentDays;
    if (points < 0 || absent <= 0)
        return points;
    const double attended = list.dynAchievable - double(absent) * list.dynStep;
    // Absences that use up all lessons give 0 instead of a division by zero or by a negative
    // number.
    return attended > 0 ? points * list.dynAchievable / attended : 0;
}

// Reads everything from grade list cells: row 0 holds the class averages, cell (k, 0, 0) the
// overall grade and cell (k, group, test) the raw result. Grade and overall fall back to " *.*"
// when they are below 1.
StudentResultValues studentResultValues(const WorkingState &state, int group, int test, int k)
{
    const GradeList &list = state.gradeList;
    StudentResultValues values;
    values.classAverage = averageText(list.cell(0, group, test).value, QStringLiteral(" 0.0"));
    const StudentName name = splitNameField(state.roster.students[k].nameField, true);
    values.firstName = name.firstName;
    values.surname = name.surname;
    const int grade = scoreToGrade(list, k, group, test);
    values.grade = grade >= 1 ? gradeText(grade, QStringLiteral(" 0.00")) : QStringLiteral(" *.*");
    const int overall = list.cell(k, 0, 0).value;
    values.overall = overall >= 1 ? averageText(overall, QStringLiteral(" 0.0")) : QStringLiteral(" *.*");

    // Mode 0 is a grades test and gets no points line; a positive mode counts points, a negative
    // one errors. A negative raw cell means no result.
    const Scoring scoring = readScoring(list, group, test);
    const int raw = list.cell(k, group, test).value;
    if (scoring.mode != 0 && raw >= 0) {
        const bool dynamic = isDynamicTest(list, group, test);
        // Ordinary tests store tenths, so a raw 255 prints as 25.5 points; the dynamic list stores
        // whole points.
        const double points = dynamic ? raw : raw / 10.0;
        const double maximum = dynamic ? dynamicMaximum(list) : scoring.maximum;
        values.pointsLine = formatNumber(points, QStringLiteral("(#0.0 "))
                            + (scoring.mode > 0 ? QStringLiteral("Punkte") : QStringLiteral("Fehler"))
                            + QStringLiteral(" von ") + formatNumber(maximum, QStringLiteral("##0.0"))
                            + QLatin1Char(')');
    }

    // The dynamic line is filled for any test, not only the dynamic one, whenever the student has
    // points in the list. Sheets always print it; labels use dynamicLabelLine only when there is
    // no points line.
    const double dynamicPoints = scaledDynamicPoints(list, k);
    if (list.dynTest >= 1 && list.dynTest <= GradeGroup::maxTests && dynamicPoints >= 0) {
        const QString head = QLatin1Char('(') + list.groups[1].tests[list.dynTest].name + QStringLiteral(": ")
                             + formatNumber(dynamicPoints, QStringLiteral("#0.0 ")) + QStringLiteral("von ");
        // The grade in brackets comes from scoreToGrade on the dynamic test itself; the format
        // string closes both brackets.
        values.dynamicLine = head + formatNumber(dynamicMaximum(list), QStringLiteral("##0")) + QStringLiteral(" (")
                             + gradeText(scoreToGrade(list, k, 1, list.dynTest), QStringLiteral("0.00))"));
        values.dynamicLabelLine = head + formatNumber(dynamicMaximum(list), QStringLiteral("##0)"));
    }
    return values;
}

// Students are roster numbers 1..count, with count clamped to 0..maxStudents. Marked numbers
// outside that range are dropped, and the result keeps roster order whatever order marked has.
QList<int> studentsToPrint(const WorkingState &state, int group, int test, bool all, const QList<int> &marked)
{
    const int count = std::clamp(state.roster.count, 0, int(ClassRoster::maxStudents));
    QList<int> students;
    if (all) {
        // In a grades test a raw 0 is no grade, so only 1 and above count; in a points test 0
        // points is a result. Negative cells are left out in both cases.
        const bool grades = readScoring(state.gradeList, group, test).mode == 0;
        for (int k = 1; k <= count; ++k) {
            const int raw = state.gradeList.cell(k, group, test).value;
            if (raw >= 0 && !(grades && raw < 1))
                students << k;
        }
        return students;
    }
    for (int k = 1; k <= count; ++k) {
        if (marked.contains(k))
            students << k;
    }
    return students;
}

namespace {

// A stored label count as whole labels, at least one.
int wholeCount(double count)
{
    // Values below 1, and NaN, which fails the comparison, give 1; others are capped at 1000 and
    // cut, so 2.7 gives 2.
    return count >= 1 ? int(std::min(count, 1000.0)) : 1;
}

} // namespace

// Counts are fixed here; column and row start at 0, so the first next() always begins a sheet.
LabelCursor::LabelCursor(double columns, double rows) : m_columns(wholeCount(columns)), m_rows(wholeCount(rows))
{
}

// On a 3 × 2 sheet the first call starts at (1, 1) and returns true. The next five give (2, 1),
// (3, 1), (1, 2), (2, 2), (3, 2) and false. The seventh finds the last place taken and begins a
// new sheet at (1, 1).
bool LabelCursor::next()
{
    if (m_row == 0 || (m_column >= m_columns && m_row >= m_rows)) {
        startSheet();
        return true;
    }
    // Past the last column the cursor wraps to column 1 of the next row; the full-sheet test above
    // keeps the row within m_rows.
    if (++m_column > m_columns) {
        m_column = 1;
        ++m_row;
    }
    return false;
}

// Resets to the first place and leaves the counts as they are; printTestLabels also calls it when
// a row would run below the page.
void LabelCursor::startSheet()
{
    m_column = 1;
    m_row = 1;
}

// layout[5] and layout[4] are the first label's offsets, layout[2] and layout[3] the distances
// between columns and rows. With offset 5, distance 70 and column 3, x = 5 + 2 × 70 = 145.
LabelPlace labelPlace(const std::array<double, 6> &layout, int column, int row)
{
    return {layout[5] + layout[2] * (column - 1), layout[4] + layout[3] * (row - 1)};
}

namespace {

// A length as the label messages name it: "78", "31,5".
QString millimetres(double value)
{
    // The number text is trimmed of padding and its decimal point turned into the comma the German
    // messages use.
    return Numbers::withSign(value).trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// The counts go through LabelCursor, so fractional or too small counts are judged the way the run
// will place them. Three labels 70 mm apart need 210 mm and fit paper exactly 210 mm wide; the
// tolerance keeps rounding from refusing an exact fit. Width is checked first, so only the first
// misfit is reported.
QString labelLayoutMisfit(const std::array<double, 6> &layout, QSizeF paperMm)
{
    const LabelCursor counts(layout[0], layout[1]);
    const double width = counts.columns() * layout[2];
    const double height = counts.rows() * layout[3];
    constexpr double tolerance = 1e-6;
    if (width > paperMm.width() + tolerance)
        return QStringLiteral("Die Etiketten passen nicht auf das Papier: %1 Etiketten nebeneinander im Abstand von "
                              "%2 mm brauchen %3 mm Breite, das Papier ist %4 mm breit.")
            .arg(counts.columns())
            .arg(millimetres(layout[2]), millimetres(width), millimetres(paperMm.width()));
    if (height > paperMm.height() + tolerance)
        return QStringLiteral("Die Etiketten passen nicht auf das Papier: %1 Etikettenreihen im Abstand von "
                              "%2 mm brauchen %3 mm Höhe, das Papier ist %4 mm hoch.")
            .arg(counts.rows())
            .arg(millimetres(layout[3]), millimetres(height), millimetres(paperMm.height()));
    return {};
}

// Each student becomes his own document within one run. wait is asked first with his roster
// number, and a refusal stops the loop before he is printed. The font is set again for every
// document.
bool printTestSheets(WorkingState &state, const QList<int> &students, const PaperWait &wait)
{
    if (refuseEmpty(state, students))
        return true;
    const GradeList &list = state.gradeList;
    const Test &test = list.groups[state.currentGroup].tests[state.currentTest];
    PrintDevice &printer = *state.printer;
    const QString name = runName(state, QStringLiteral("Arbeit"));
    bool completed = true;
    printer.beginRun(name);
    for (int k : students) {
        if (wait && !wait(k)) {
            completed = false;
            break;
        }
        const StudentResultValues v = studentResultValues(state, state.currentGroup, state.currentTest, k);
        printer.setDocumentName(name);
        printer.setFontName(QStringLiteral("Arial"));
        printer.setFontSize(10);
        printer.print(kSheetIndent + testLine(test));
        printer.print(kSheetIndent + QStringLiteral("Durchschnitt:") + v.classAverage);
        printer.print(kSheetIndent + v.firstName + QLatin1Char(' ') + v.surname);
        printer.print(kSheetIndent + QStringLiteral("Note:") + v.grade + QStringLiteral(", Gesamtstand:") + v.overall);
        if (!v.pointsLine.isEmpty())
            printer.print(kSheetIndent + v.pointsLine);
        if (!v.dynamicLine.isEmpty())
            printer.print(kSheetIndent + v.dynamicLine);
        printer.endDocument();
    }
    printer.endRun();
    return completed;
}

// The layout is checked before beginRun, so a misfit prints nothing and returns true, the same as
// an empty selection.
bool printTestLabels(WorkingState &state, const QList<int> &students, const PaperWait &wait)
{
    if (refuseEmpty(state, students))
        return true;
    const GradeList &list = state.gradeList;
    const std::array<double, 6> &layout = state.settings.labelLayout;
    const Test &test = list.groups[state.currentGroup].tests[state.currentTest];
    PrintDevice &printer = *state.printer;
    const QString misfit = labelLayoutMisfit(layout, printer.paperSizeMm());
    if (!misfit.isEmpty()) {
        state.prompter.message(misfit, Prompter::Icon::Warning);
        return true;
    }
    const QString name = runName(state, QStringLiteral("Etiketten"));
    LabelCursor cursor(layout[0], layout[1]);
    bool completed = true;
    bool first = true;
    printer.beginRun(name);
    for (int k : students) {
        bool newSheet = cursor.next();
        if (!newSheet) {
            // A row that would run below the page goes on the next sheet whole.
            const double bottom = labelPlace(layout, cursor.column(), cursor.row()).y
                                  + labelLineStepMm * (labelLineCount - 1) + printer.textHeight();
            // The last line starts four steps of 4.3 mm (17.2 mm) below the label's top and
            // reaches one text height further down; the tiny tolerance lets an exact fit stay on
            // the page.
            if (bottom > printer.printableHeight() + 1e-9) {
                cursor.startSheet();
                newSheet = true;
            }
        }
        // With wait, the current document is ended and a fresh one begun after the wait, so each
        // sheet is its own document. Without wait, the first sheet begins the run's only document
        // and later sheets are new pages in it.
        if (newSheet) {
            if (wait) {
                printer.endDocument();
                if (!wait(0)) {
                    completed = false;
                    break;
                }
                beginLabelDocument(printer, name);
            } else if (first) {
                beginLabelDocument(printer, name);
            } else {
                printer.newPage();
            }
            first = false;
        }
        const StudentResultValues v = studentResultValues(state, state.currentGroup, state.currentTest, k);
        // Lines are placed by their index, so an empty fifth line (a grades test without dynamic
        // points) is skipped while the others keep their positions.
        const QString lines[labelLineCount] = {
            testLine(test), QStringLiteral("Durchschnitt:") + v.classAverage, v.firstName + QLatin1Char(' ') + v.surname,
            QStringLiteral("Note:") + v.grade + QStringLiteral(", Gesamtstand:") + v.overall,
            v.pointsLine.isEmpty() ? v.dynamicLabelLine : v.pointsLine};
        const LabelPlace place = labelPlace(layout, cursor.column(), cursor.row());
        for (int i = 0; i < labelLineCount; ++i) {
            if (lines[i].isEmpty())
                continue;
            // Each line is placed absolutely: the label's x, and its top plus one 4.3 mm step per
            // line index.
            printer.setCurrentX(place.x);
            printer.setCurrentY(place.y + labelLineStepMm * i);
            printer.printOpen(lines[i]);
        }
    }
    // A run ended at a wait discards the open document instead of ending it.
    if (completed)
        printer.endDocument();
    else
        printer.discardDocument();
    printer.endRun();
    return completed;
}
