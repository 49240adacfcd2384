/*
 * Produces three printed lists from the student window and one student's own grades. The
 * student-window lists share one heading block, `printClassHead`. The data list first reads the
 * class from its file again through `reloadClassForPrint`; the grade grid prints the roster
 * already in memory. `printStudentGrades` runs `computeClassAverages` first, so that row 0 of the
 * grade list holds the class averages it prints next to each result. Every loop over students is
 * bounded by `studentCount`, so a damaged count can't index past the roster.
 */
#include "studentprints.h"

#include <algorithm>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "state/guards.h"
#include "state/views.h"
#include "state/workingstate.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// Students are numbered from 1. Clamping the count to 0..`maxStudents` keeps every `students[k]`
// loop inside the roster's array even if `count` is negative or too large.
int studentCount(const WorkingState &state)
{
    return std::clamp(state.roster.count, 0, int(ClassRoster::maxStudents));
}

// The lines of the school, the school year, the class and its header that both student-window
// lists begin with.
void printClassHead(WorkingState &state, PrintDevice &printer)
{
    printer.print(state.settings.schoolData[0]);
    printer.print(schoolYearText(state));
    printer.print(QStringLiteral("Klasse ") + state.activeClass);
    printer.print(state.roster.classHeader);
}

// The empty cells ruled after each name for grades written in by hand.
const QString kGrid = QStringLiteral("|  |  |  |  |  |  |  |  |  |  |  |  |  |  |");
constexpr double kGridRowMm = 4;
constexpr double kGridRuleWidthMm = 170;

// `printOpen` leaves the cursor on the line, so the row height is added by hand and X goes back to
// the left margin before the next row.
void gridRow(PrintDevice &printer, const QString &text)
{
    printer.printOpen(text);
    printer.setCurrentY(printer.currentY() + kGridRowMm);
    printer.setCurrentX(0);
}

// The rule lies half a millimetre under the row just printed, and the next row starts a millimetre
// below the rule.
void gridRule(PrintDevice &printer)
{
    const double y = printer.currentY() + 0.5;
    printer.line(0, y, kGridRuleWidthMm, y);
    printer.setCurrentY(y + 1);
    printer.setCurrentX(0);
}

// The student before whom the girls and boys of a roster sorted by sex are parted: the first
// boy (girls first) or the first girl (boys first), unless that student leads the roster; 0 for
// none.
int secondSexStart(const WorkingState &state)
{
    // Only orders 1 and 2 sort by sex. The first letter of `nameField` is taken as the sex mark,
    // so order 1 looks for the first "m" and order 2 for the first "w".
    const qint16 order = state.settings.studentSortOrder;
    if (order != 1 && order != 2)
        return 0;
    const QLatin1String second = order == 1 ? QLatin1String("m") : QLatin1String("w");
    // If the first student already belongs to the second sex, the roster holds no one of the first
    // sex and no parting is returned. The caller's loop starts at 1, so a return of 0 never
    // matches a student.
    for (int k = 1; k <= studentCount(state); ++k) {
        if (state.roster.students[k].nameField.left(1) == second)
            return k > 1 ? k : 0;
    }
    return 0;
}

// A single result of the student's grades: the grade of the cell, "*.*" for no result and "X"
// for a student not yet in the class, padded to the width of a grade.
QString resultText(const GradeList &list, int row, int group, int test)
{
    // A value of -2 gives "X" and any other negative value gives "*.*". Only values of 0 and above
    // are turned into a grade by `scoreToGrade` and printed with two decimals.
    const int raw = list.cell(row, group, test).value;
    if (raw == -2)
        return QStringLiteral("X    ");
    if (raw < 0)
        return QStringLiteral("*.*  ");
    return gradeText(scoreToGrade(list, row, group, test), QStringLiteral("0.00 "));
}

QString groupAverageResult(const GradeList &list, int row, int group)
{
    // Test index 0 of a group holds that group's average for the row. A value below 1 counts as no
    // average.
    const int value = list.cell(row, group, 0).value;
    if (value < 1)
        return QStringLiteral("*.*  ");
    return gradeText(value, QStringLiteral("0.00 "));
}

// Whether group g counts as a grade of group 1 and is marked so.
bool countsInGroupOne(GroupMode mode, int g)
{
    // Under `mainWithParts` every group from 2 on counts toward group 1. Under `twoWithPart` only
    // group 3 does.
    return (mode == GroupMode::mainWithParts && g >= 2) || (mode == GroupMode::twoWithPart && g == 3);
}

} // namespace

bool reloadClassForPrint(WorkingState &state)
{
    if (refuseDuringStudentTransaction(state))
        return false;
    // `loadClass` replaces the roster and the active class, so copies are kept to put back if the
    // load is abandoned.
    const ClassRoster kept = state.roster;
    const QString keptClass = state.activeClass;
    if (!loadClass(state)) {
        state.roster = kept;
        state.activeClass = keptClass;
        state.dialogResult = 0;
        state.views->selectActiveClass();
        return false;
    }
    // The kept selection is taken over only if it still exists in the freshly read roster. For
    // example, student 12 of a file that now holds 10 students stays unselected, and the selection
    // `loadClass` set is kept.
    if (kept.currentStudent >= 1 && kept.currentStudent <= state.roster.count)
        state.roster.currentStudent = kept.currentStudent;
    return true;
}

void printStudentDataList(WorkingState &state)
{
    if (!classReadyForPrint(state, Prompter::Icon::Error) || !reloadClassForPrint(state))
        return;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Schülerdaten ") + state.activeClass);
    initPrinterPage(printer);
    printer.setFontName(QStringLiteral("Arial"));
    printClassHead(state, printer);
    printer.print();
    printer.print();
    for (int k = 1; k <= studentCount(state); ++k) {
        const StudentRecord &s = state.roster.students[k];
        // The number is printed with two digits, so 7 gives "07 ". The name is fitted to 58 mm so
        // that it ends before the first data column at 60 mm.
        printer.printOpen(fitText(printer, formatNumber(k, QStringLiteral("00 ")) + printedName(s), 58));
        // X positions in millimetres. Nationality is printed last with `print`, which ends the
        // line.
        const std::pair<double, const QString *> columns[] = {
            {60, &s.birthDate}, {90, &s.telephone}, {140, &s.religion},
            {150, &s.elective1}, {160, &s.elective2}};
        for (const auto &[x, text] : columns) {
            printer.setCurrentX(x);
            printer.printOpen(*text);
        }
        printer.setCurrentX(170);
        printer.print(s.nationality);
    }
    printer.endDocument();
}

void printClassGradeGrid(WorkingState &state)
{
    // Unlike the data list, this grid doesn't read the class again. It prints the roster in
    // memory.
    if (!classReadyForPrint(state, Prompter::Icon::Error) || refuseDuringStudentTransaction(state))
        return;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Notenliste ") + state.activeClass);
    initPrinterPage(printer);
    printClassHead(state, printer);
    printer.print();
    // 24 blanks match the width of a student's prefix, "%1 " (3 characters) plus a name padded or
    // cut to 21, so the blank rows' cells line up with the students' rows.
    const QString blankRow = QString(24, QLatin1Char(' ')) + kGrid;
    gridRow(printer, blankRow);
    gridRow(printer, blankRow);
    gridRule(printer);
    const int parted = secondSexStart(state);
    for (int k = 1; k <= studentCount(state); ++k) {
        // The rule after the previous row and this extra rule together give the double rule
        // between the sexes.
        if (k == parted)
            gridRule(printer);
        const QString name = printedName(state.roster.students[k]).leftJustified(21, QLatin1Char(' '), true);
        gridRow(printer, QStringLiteral("%1 ").arg(k, 2) + name + kGrid);
        gridRule(printer);
    }
    // Three empty rows after the last student leave room for names added by hand.
    for (int i = 0; i < 3; ++i) {
        gridRow(printer, blankRow);
        gridRule(printer);
    }
    printer.endDocument();
}

void printStudentGrades(WorkingState &state)
{
    // Without a selected student in 1..`studentCount`, nothing is printed.
    const int k = state.roster.currentStudent;
    if (k < 1 || k > studentCount(state))
        return;
    computeClassAverages(state);
    const StudentName name = splitStudentName(state, true);
    const GradeList &list = state.gradeList;
    const QString className = gradeListClass(state);
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Noten ") + name.surname + QLatin1Char(' ') + name.firstName
                            + QLatin1Char(' ') + className + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.print();
    printer.print(printDate(PrintDateFormat::shortYear));
    printer.print(QStringLiteral("Noten von ") + name.firstName + QLatin1Char(' ') + name.surname
                  + QStringLiteral(" in ") + list.title + QLatin1Char(' ') + className);
    printer.print();
    // At least group 1 is printed even if `groupCount` is 0.
    const int groups = std::clamp(int(list.groupCount), 1, int(GradeList::maxGroups));
    for (int g = 1; g <= groups; ++g) {
        const GradeGroup &group = list.groups[g];
        if (list.groupMode != GroupMode::noGroups)
            printer.print((countsInGroupOne(list.groupMode, g) ? QStringLiteral("*** ") : QString()) + group.name);
        for (int t = 1; t <= std::clamp(int(group.testCount), 0, int(GradeGroup::maxTests)); ++t) {
            const Test &test = group.tests[t];
            const int referenced = referencedGroup(list, g, t);
            QString result;
            int classAverage;
            QString weight;
            // A test that refers to another group shows the student's average of that group, the
            // class average of that group from row 0, and that group's weight, in place of a grade
            // and weight of its own.
            if (referenced > 0) {
                result = groupAverageResult(list, k, referenced);
                classAverage = list.cell(0, referenced, 0).value;
                weight = list.groups[referenced].weight;
            } else {
                result = resultText(list, k, g, t);
                classAverage = list.cell(0, g, t).value;
                weight = test.weight;
            }
            printer.print(result + QStringLiteral("(") + QChar(0xD8) + averageText(classAverage, QStringLiteral("0.0) "))
                          + test.name + QStringLiteral(", ") + test.date + QStringLiteral(" (") + weight
                          + QLatin1Char(')'));
        }
    }
    printer.print();
    // Only these two modes print group averages. `twoWithPart` prints at most groups 1 and 2, so a
    // third, part group gets no line of its own.
    if (list.groupMode == GroupMode::twoWithPart || list.groupMode == GroupMode::independentGroups) {
        const int averaged = list.groupMode == GroupMode::twoWithPart ? std::min(groups, 2) : groups;
        for (int g = 1; g <= averaged; ++g) {
            const GradeGroup &group = list.groups[g];
            printer.print(averageText(list.cell(k, g, 0).value, QStringLiteral("0.0  ")) + QStringLiteral("Schnitt ")
                          + group.name + QStringLiteral(" (") + group.weight + QLatin1Char(')'));
        }
        printer.print();
    }
    printer.print(averageText(list.cell(k, 0, 0).value, QStringLiteral("0.0  ")) + QStringLiteral("Durchschnitt"));
    printer.endDocument();
}
