/*
 * Prints the grade-list reports: a grade spread table for one test with its spread value, a
 * document of spreads for every test of every group, and a list of each student's overall average
 * with rank. rankStudents gives shared ranks over grade values. printStudentAverages calls it with
 * -1 to rank by the overall value. The two document routines return early unless the list is ready
 * for printing and the user confirms, and then they print through state.printer.
 */
#include "gradelistprints.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/workingstate.h"

namespace {

const QString kIndent(7, QLatin1Char(' '));

int studentCount(const WorkingState &state)
{
    return std::clamp(state.roster.count, 0, int(ClassRoster::maxStudents));
}

QString subjectInClass(const WorkingState &state)
{
    return state.gradeList.title + QStringLiteral(" in Klasse ") + gradeListClass(state);
}

// The grade step of a grade value (0 for 1, 1 for 1/2 ... 10 for 6); -1 outside 100..600.
int gradeStep(int value)
{
    // These are the upper bounds of each step. lower_bound finds the first bound not below the
    // value, so 250 lands on 266 at index 3 (2/3), 133 stays at index 0 and 134 moves to index 1.
    static constexpr std::array<int, 11> upperBounds = {133, 166, 233, 266, 333, 366,
                                                        433, 466, 533, 566, 600};
    if (value < 100 || value > 600)
        return -1;
    return int(std::lower_bound(upperBounds.begin(), upperBounds.end(), value) - upperBounds.begin());
}

} // namespace

StudentRanks rankStudents(const WorkingState &state, int test)
{
    const GradeList &list = state.gradeList;
    const int n = studentCount(state);
    auto value = [&](int s) -> int {
        return test == -1 ? list.cell(s, 0, 0).value : scoreToGrade(list, s, state.currentGroup, test);
    };
    StudentRanks rank{};
    int s = 1;
    // Students without a value (0 or less) get no rank and keep 0; the first student with a value
    // starts at rank 1.
    while (s <= n && value(s) <= 0)
        ++s;
    if (s > n)
        return rank;
    rank[s] = 1;
    int withValue = 1;
    for (++s; s <= n; ++s) {
        const int v = value(s);
        if (v <= 0)
            continue;
        // The new student starts as last among those with a value. Each earlier student with a
        // greater value moves down one and passes its rank on, while an equal one shares its rank.
        // Values 200, 300, 200 give ranks 1, 3, 1.
        int r = ++withValue;
        for (int t = 1; t < s; ++t) {
            const int other = value(t);
            if (other <= 0)
                continue;
            if (other > v) {
                r = std::min(r, rank[t]);
                ++rank[t];
            } else if (other == v) {
                r = std::min(r, rank[t]);
            }
        }
        rank[s] = r;
    }
    return rank;
}

void printGradeSpread(WorkingState &state, PrintDevice &printer, int group, int test)
{
    std::array<int, 11> counts{};
    for (int s = 1; s <= studentCount(state); ++s) {
        const int step = gradeStep(scoreToGrade(state.gradeList, s, group, test));
        if (step >= 0)
            ++counts[step];
    }
    const QString rule(45, QLatin1Char('-'));
    QString countLine = QStringLiteral("Anzahl |");
    for (int count : counts)
        countLine += (QStringLiteral("   ") + QString::number(count) + QStringLiteral(" |")).right(4);
    printer.print(kIndent + rule);
    printer.print(kIndent + QStringLiteral("Note   | 1 |1/2| 2 |2/3| 3 |3/4| 4 |4/5| 5 |5/6| 6 |"));
    printer.print(kIndent + rule);
    printer.print(kIndent + countLine);
    printer.print(kIndent + rule);
    const double spread = testSpread(state.gradeList, studentCount(state), group, test);
    // The spread line is left open, so the caller's next print continues it.
    printer.printOpen(kIndent + QStringLiteral("Streuung: ") + formatNumber(spread, QStringLiteral("0.000")));
}

void printGradeSpread(WorkingState &state, PrintDevice &printer)
{
    printGradeSpread(state, printer, state.currentGroup, state.currentTest);
}

void printGradeSpreadList(WorkingState &state)
{
    if (!gradeListReadyForPrint(state)
        || !confirmPrint(state, QStringLiteral("Notenspiegel sämtlicher Einzelnoten drucken?")))
        return;
    const GradeList &list = state.gradeList;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Notenspiegel ") + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.print();
    printer.print(printDate(PrintDateFormat::twoDigits));
    printer.print(subjectInClass(state));
    printer.print(QStringLiteral("Notenspiegel sämtlicher Einzelnoten"));
    printer.print();
    int count = 0;
    // Group 1 is visited even when the list holds no groups.
    for (int g = 1; g <= std::clamp(int(list.groupCount), 1, int(GradeList::maxGroups)); ++g) {
        const GradeGroup &group = list.groups[g];
        if (!group.name.isEmpty())
            printer.print(group.name + QStringLiteral(", (") + group.weight + QLatin1Char(')'));
        for (int t = 1; t <= std::clamp(int(group.testCount), 0, int(GradeGroup::maxTests)); ++t) {
            // The counter restarts at 0 on the test that opens a new page, so the first page holds
            // six tests and each later page seven.
            if (++count > 6) {
                count = 0;
                printer.newPage();
                printer.print(QStringLiteral("Fortsetzung ") + subjectInClass(state));
            }
            const Test &test = group.tests[t];
            printer.print(kIndent + test.name + QStringLiteral(", ") + test.date + QStringLiteral(" (")
                          + test.weight + QLatin1Char(')'));
            printGradeSpread(state, printer, g, t);
            printer.print(kIndent + QStringLiteral("Durchschnitt:")
                          + averageText(list.cell(0, g, t).value, QStringLiteral(" 0.0")));
            printer.print();
        }
    }
    printer.endDocument();
}

void printStudentAverages(WorkingState &state)
{
    if (!gradeListReadyForPrint(state) || !confirmPrint(state, QStringLiteral("Durchschnitte der Schüler drucken?")))
        return;
    const GradeList &list = state.gradeList;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Durchschnitte ") + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.setFontSize(12);
    printer.print();
    printer.print(printDate(PrintDateFormat::twoDigits));
    // The title is cut or padded to 36 characters so that the heading starts in a fixed column.
    printer.print(list.title.leftJustified(36, QLatin1Char(' '), true) + QStringLiteral("Gesamtschnitt"));
    printer.print(QStringLiteral("Klasse: ") + gradeListClass(state));
    const StudentRanks ranks = rankStudents(state, -1);
    printer.print(QString(45, QLatin1Char(' ')) + QStringLiteral("Note"));
    for (int k = 1; k <= studentCount(state); ++k) {
        const int overall = list.cell(k, 0, 0).value;
        printer.print(QStringLiteral("%1").arg(k, 2) + formatNumber(ranks[k], QStringLiteral(" (00) "))
                      + printedName(state.roster.students[k]).leftJustified(30, QLatin1Char('_'), true)
                      + averageText(overall) + QStringLiteral("___|____|")
                      + (overall >= 450 ? QStringLiteral(" !") : QString()));
    }
    printer.print();
    printer.print(QStringLiteral("Durchschnitt") + QString(26, QLatin1Char('_')) + averageText(list.cell(0, 0, 0).value));
    printer.endDocument();
}
