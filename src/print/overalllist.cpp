/*
 * Prints the overall list of the open grade list, group by group, in landscape or portrait. It
 * also prints a summary for the modes with separate groups and builds the same data as a table for
 * the CSV file. `printOverallList` asks its questions, computes the class averages and, within one
 * printer run, prints a document per group through `LandscapeGrid` or `PortraitTable`; a
 * `GroupPage` tells each document which group it shows and whether its last column is the report
 * grade. As the code reads `GradeList::cell(student, group, test)`, student 0 holds class
 * averages, group 0 the overall average and test 0 a group's average. Values of 99 or less are no
 * grade.
 */
#include "overalllist.h"

#include <algorithm>
#include <functional>

#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/workingstate.h"

namespace {

const QString kArial = QStringLiteral("Arial");
// Three blanks stand for a missing grade, so the cell keeps its width.
const QString kThreeBlanks(3, QLatin1Char(' '));
// Room in millimetres kept below the last rule of a landscape page that goes on.
constexpr double kRuleClearance = 1;

// What one document of the overall list prints: one group, ending either in the empty column
// for the report grade (a grade page) or in the group's average (a group page).
struct GroupPage
{
    int group;
    bool gradePage;
};

int studentCount(const WorkingState &state)
{
    return std::clamp(state.roster.count, 0, int(ClassRoster::maxStudents));
}

int groupCount(const GradeList &list)
{
    // At least one group is always printed, even when `groupCount` is 0.
    return std::clamp(int(list.groupCount), 1, int(GradeList::maxGroups));
}

int testCount(const GradeList &list, int group)
{
    return std::clamp(int(list.groups[group].testCount), 0, int(GradeGroup::maxTests));
}

// The group (2 or 3) that a test of group 1 stands for; 0 for an ordinary test.
int referenceOf(const GradeList &list, int group, int test)
{
    // Only tests of group 1 can stand for another group; any result of `referencedGroup` other
    // than 2 or 3 makes the test an ordinary one.
    const int h = group == 1 ? referencedGroup(list, group, test) : 0;
    return h == 2 || h == 3 ? h : 0;
}

QString listHeading(const WorkingState &state)
{
    return state.gradeList.title + QStringLiteral(" Klasse ") + gradeListClass(state);
}

QString groupCaption(const GradeGroup &group)
{
    return group.name + QStringLiteral(" (") + group.weight + QLatin1Char(')');
}

// A single grade as the lists print it: two decimals, three blanks for no grade.
QString resultText(int value)
{
    return value <= 99 ? kThreeBlanks : gradeText(value);
}

// The student's grade in a test column; for a group reference his average in that group.
int columnResult(const WorkingState &state, int student, int group, int test)
{
    const GradeList &list = state.gradeList;
    const int h = referenceOf(list, group, test);
    // A referenced column reads the student's average in group h (test 0); an ordinary one
    // converts the student's score through `scoreToGrade`.
    return h > 0 ? list.cell(student, h, 0).value : scoreToGrade(list, student, group, test);
}

// The class average of a test column; for a group reference the class average of that group.
int columnAverage(const GradeList &list, int group, int test)
{
    const int h = referenceOf(list, group, test);
    return h > 0 ? list.cell(0, h, 0).value : list.cell(0, group, test).value;
}

QString columnWeight(const GradeList &list, int group, int test)
{
    const int h = referenceOf(list, group, test);
    return h > 0 ? list.groups[h].weight : list.groups[group].tests[test].weight;
}

QString columnDate(const GradeList &list, int group, int test)
{
    const bool reference = referenceOf(list, group, test) > 0;
    // A referenced column has no date of its own and shows "***".
    return reference ? QStringLiteral("***") : list.groups[group].tests[test].date;
}

int studentAverage(const GradeList &list, int student, const GroupPage &page)
{
    // A grade page shows the overall average (group 0); a group page shows the average of its own
    // group.
    return page.gradePage ? list.cell(student, 0, 0).value : list.cell(student, page.group, 0).value;
}

int classAverage(const GradeList &list, const GroupPage &page)
{
    return page.gradePage ? list.cell(0, 0, 0).value : list.cell(0, page.group, 0).value;
}

QString documentName(const WorkingState &state, const QString &printOut, int group = 0)
{
    QString name = printOut + QLatin1Char(' ') + gradeListClass(state) + QLatin1Char(' ') + state.gradeList.title;
    if (group > 0)
        name += QStringLiteral(" Gruppe ") + QString::number(group);
    return name;
}

void textAt(PrintDevice &printer, double x, double y, const QString &text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.printOpen(text);
}

void cell(PrintDevice &printer, double x, const QString &text)
{
    printer.setCurrentX(x);
    printer.printOpen(text);
}

// Down 0.5 mm, a rule of `length` from x 0, back to x 0 and down 0.5 mm.
void tableRule(PrintDevice &printer, double length)
{
    printer.setCurrentY(printer.currentY() + 0.5);
    printer.setCurrentX(0);
    printer.lineRight(length);
    printer.setCurrentX(0);
    printer.setCurrentY(printer.currentY() + 0.5);
}

// The landscape grid of one group. Rows that would run below the printable height go on to
// further pages, each with the heading and frame again; the averages stand under the last row.
class LandscapeGrid
{
public:
    LandscapeGrid(WorkingState &state, PrintDevice &printer, GroupPage page)
        : m_state(state), m_list(state.gradeList), m_printer(printer), m_page(page),
          m_tests(testCount(m_list, page.group)),
          m_width(m_tests == 0 ? 25.0 : std::min(25.0, 200.0 / m_tests))
    {
    }

    void print()
    {
        m_printer.setDocumentName(documentName(m_state, QStringLiteral("Gesamtliste"), m_page.group));
        m_printer.setOrientation(PrintDevice::Orientation::Landscape);
        m_printer.setScaleUnit(PrintDevice::Unit::Millimetres);
        m_printer.setOriginX(5);
        m_printer.setFontName(kArial);
        m_printer.setFontTransparent(false);
        m_printer.print();
        const int n = studentCount(m_state);
        int first = 1;
        // The do-while runs at least once: with no students, `rowsOnPage(0)` returns 0 and a
        // single page with the heading, frame and averages is printed.
        do {
            const int rows = rowsOnPage(n - first + 1);
            if (first > 1)
                m_printer.newPage();
            // `last` is true when this page reaches student n, so only the final page prints the
            // averages.
            printPage(first, rows, first + rows > n);
            first += rows;
        } while (first <= n);
        m_printer.endDocument();
    }

private:
    double columnX(int j) const { return 40 + m_width * (j - 1); }

    // How many of the `remaining` students the next page takes: all when they and the averages
    // fit; otherwise as many as fit with the frame's last rule clear of the edge, leaving some
    // for the page that ends with the averages.
    int rowsOnPage(int remaining) const
    {
        const double height = m_printer.printableHeight();
        // The averages use the 8-point row font, so its height is measured before computing where
        // they end.
        m_printer.setFontSize(8);
        const double averagesBottom = 22 + m_printer.textHeight();
        // The frame ends at y 5·rows + 20 and the averages at 5·rows + 22 plus the text height.
        // Example: with a printable height of 200 and a text height of 3.5, `fitting` is 35 and
        // `fittingWithAverages` is 34. With 35 students left, the page takes 34 and leaves 1 for a
        // final page with the averages.
        const int fitting = std::max(1, int((height - 20 - kRuleClearance) / 5));
        const int fittingWithAverages = std::max(1, int((height - averagesBottom) / 5));
        if (remaining <= fittingWithAverages)
            return remaining;
        return remaining <= fitting ? fittingWithAverages : fitting;
    }

    void printPage(int first, int rows, bool last)
    {
        m_printer.setFontSize(10);
        QString heading = listHeading(m_state);
        if (!m_page.gradePage)
            heading += QStringLiteral(", Gruppe: ") + groupCaption(m_list.groups[m_page.group]);
        if (first > 1)
            heading += QStringLiteral(" (Fortsetzung)");
        // The heading stands at y 5, above the frame's top rule at y 10.
        textAt(m_printer, 0, 5, heading);
        m_printer.setFontSize(8);
        printFrame(rows);
        printHeadings();
        for (int i = 1; i <= rows; ++i)
            printStudent(first + i - 1, 5.0 * i + 16);
        if (last)
            printAverages(5.0 * rows + 22);
    }

    void printFrame(int rows)
    {
        m_printer.line(5, 10, 260, 10);
        // The rule at y 20 closes the three heading rows; student i then sits between the rules at
        // 15 + 5i and 20 + 5i.
        for (int i = 1; i <= rows + 1; ++i)
            m_printer.line(5, 15 + 5.0 * i, 260, 15 + 5.0 * i);
        const double bottom = 5.0 * rows + 20;
        for (double x : {5.0, 40.0, 240.0, 260.0})
            m_printer.line(x, 10, x, bottom);
        if (m_page.gradePage)
            m_printer.line(250, 10, 250, bottom);
        // At least eight test columns are ruled, so a group with few tests still fills the area
        // from x 40 to 240 (8 × 25 mm).
        for (int j = 2; j <= std::max(m_tests, 8); ++j)
            m_printer.line(columnX(j), 10, columnX(j), bottom);
    }

    void printHeadings()
    {
        for (int j = 1; j <= m_tests; ++j) {
            const double x = columnX(j) + 1;
            // Test names and dates are cut to the column width; the weight is printed as it is.
            textAt(m_printer, x, 10.5, fitText(m_printer, m_list.groups[m_page.group].tests[j].name, m_width));
            const bool reference = referenceOf(m_list, m_page.group, j) > 0;
            textAt(m_printer, x, 13.5,
                   reference ? QStringLiteral("***")
                             : fitText(m_printer, m_list.groups[m_page.group].tests[j].date, m_width));
            textAt(m_printer, x, 16.5, columnWeight(m_list, m_page.group, j));
        }
        // The column at x 240 holds the average, headed by the sign Ø.
        textAt(m_printer, 243, 11, QString(QChar(0x00D8)));
        if (m_page.gradePage)
            textAt(m_printer, 251, 11, QStringLiteral("Note"));
        else
            textAt(m_printer, 247, 11, QStringLiteral("(Gruppe)"));
        textAt(m_printer, 6, 11, schoolYearText(m_state));
        textAt(m_printer, 6, 16, printDate(PrintDateFormat::longYear));
    }

    void printStudent(int k, double y)
    {
        textAt(m_printer, 0, y, QLatin1Char(' ') + QString::number(k));
        textAt(m_printer, 6, y, fitText(m_printer, printedName(m_state.roster.students[k]), 34));
        for (int j = 1; j <= m_tests; ++j)
            textAt(m_printer, columnX(j) + 1, y, resultText(columnResult(m_state, k, m_page.group, j)));
        const int average = studentAverage(m_list, k, m_page);
        textAt(m_printer, 241, y, averageText(average));
        // On a grade page an overall average above 430 gets a "!" to the right of the frame.
        if (m_page.gradePage && average > 430)
            textAt(m_printer, 262, y, QStringLiteral("!"));
    }

    void printAverages(double y)
    {
        textAt(m_printer, 5, y, QStringLiteral("Durchschnitte:"));
        for (int j = 1; j <= m_tests; ++j)
            textAt(m_printer, columnX(j) + 1, y, averageText(columnAverage(m_list, m_page.group, j)));
        textAt(m_printer, 241, y, averageText(classAverage(m_list, m_page)));
    }

    WorkingState &m_state;
    const GradeList &m_list;
    PrintDevice &m_printer;
    GroupPage m_page;
    int m_tests;
    double m_width;
};

// The portrait table of one group: cells begin with "| " so that the strokes are characters;
// tests 11 to 20 stand in an extra row under each main row.
class PortraitTable
{
public:
    PortraitTable(WorkingState &state, PrintDevice &printer, GroupPage page)
        : m_state(state), m_list(state.gradeList), m_printer(printer), m_page(page),
          m_tests(testCount(m_list, page.group)), m_mainTests(std::min(m_tests, 10))
    {
    }

    void print()
    {
        m_printer.setDocumentName(documentName(m_state, QStringLiteral("Gesamtliste"), m_page.group));
        initPrinterPage(m_printer);
        m_printer.setFontName(kArial);
        printHead(false);
        const int n = studentCount(m_state);
        // A continuation page is needed only when every student takes two lines (more than 10
        // tests) and there are more than 32 students; the break then comes after student 30.
        const bool pageBreak = n > 32 && m_tests > 10;
        for (int k = 1; k <= n; ++k) {
            printStudent(k);
            if (pageBreak && k == 30) {
                m_printer.print(QStringLiteral("Fortsetzung nächste Seite"));
                m_printer.newPage();
                printHead(true);
            }
        }
        printAverages();
        m_printer.endDocument();
    }

private:
    bool hasExtraRows() const { return m_tests > 10; }
    // Columns are 12 mm wide from x 30; tests 11..20 reuse columns 1..10 in the extra rows through
    // t − 10.
    double testX(int t) const { return 30 + 12.0 * (t - 1); }
    double averageX() const { return 30 + 12.0 * m_mainTests; }
    double gradeX() const { return 30 + 12.0 * (m_mainTests + 1); }
    double closingX() const { return 30 + 12.0 * (m_mainTests + 2); }
    // The length covers the test columns plus the average and grade columns and, on a grade page,
    // the closing stroke. Example: 10 main tests on a grade page give 174 mm.
    double ruleLength() const { return 12.0 * m_mainTests + (m_page.gradePage ? 54 : 42); }
    const Test &test(int t) const { return m_list.groups[m_page.group].tests[t]; }

    void rule() { tableRule(m_printer, ruleLength()); }

    void printHead(bool continuation)
    {
        m_printer.setFontSize(10);
        m_printer.print();
        m_printer.print(schoolYearText(m_state));
        m_printer.print(listHeading(m_state) + (continuation ? QStringLiteral(" (Fortsetzung)") : QString()));
        m_printer.setFontSize(8);
        if (m_page.gradePage)
            m_printer.print();
        else
            m_printer.print(QStringLiteral("Gruppe: ") + groupCaption(m_list.groups[m_page.group]));
        m_printer.printOpen(printDate(PrintDateFormat::longYear));
        printHeadingRows();
        if (hasExtraRows())
            printExtraHeadingRows();
        rule();
    }

    void printHeadingRows()
    {
        for (int t = 1; t <= m_mainTests; ++t)
            cell(m_printer, testX(t), QStringLiteral("| ") + test(t).name);
        cell(m_printer, averageX(), m_page.gradePage ? QStringLiteral("|") : QStringLiteral("|Gruppen-"));
        cell(m_printer, gradeX(), QStringLiteral("| "));
        endRow(QStringLiteral("|"));

        for (int t = 1; t <= m_mainTests; ++t)
            cell(m_printer, testX(t), QStringLiteral("| ") + columnDate(m_list, m_page.group, t));
        cell(m_printer, averageX(), QStringLiteral("| Schnitt"));
        cell(m_printer, gradeX(), m_page.gradePage ? QStringLiteral("| Note") : QStringLiteral("|"));
        endRow(QStringLiteral("|"));

        for (int t = 1; t <= m_mainTests; ++t)
            cell(m_printer, testX(t), QStringLiteral("| ") + columnWeight(m_list, m_page.group, t));
        cell(m_printer, averageX(), QStringLiteral("|"));
        cell(m_printer, gradeX(), QStringLiteral("|"));
        endRow(QStringLiteral("|"));
    }

    // Tests 11..20 as stored; a test number beyond the group's tests has an empty cell.
    void printExtraHeadingRows()
    {
        const auto extraRow = [this](auto text, const QString &average, const QString &grade) {
            for (int t = 11; t <= 20; ++t)
                cell(m_printer, testX(t - 10), QStringLiteral("| ") + (t <= m_tests ? text(test(t)) : QString()));
            // Extra rows exist only with more than 10 tests, so `m_mainTests` is 10 there and x
            // 150 and 162 equal `averageX()` and `gradeX()`.
            cell(m_printer, 150, average);
            cell(m_printer, 162, grade);
            endRow(QStringLiteral("|"));
        };
        extraRow([](const Test &t) { return t.name; }, QStringLiteral("|"), QStringLiteral("|"));
        extraRow([](const Test &t) { return t.date; }, QStringLiteral("| "), QStringLiteral("| "));
        extraRow([](const Test &t) { return t.weight; }, QStringLiteral("|"), QStringLiteral("|"));
    }

    // Ends a row: on grade pages with `closing` at the closing stroke.
    void endRow(const QString &closing)
    {
        // Group pages have no closing stroke; the row ends at the grade column.
        if (m_page.gradePage)
            cell(m_printer, closingX(), closing);
        m_printer.print();
    }

    void printStudent(int k)
    {
        m_printer.setCurrentX(0);
        m_printer.printOpen(fitText(m_printer, printedName(m_state.roster.students[k]), 30));
        for (int t = 1; t <= m_mainTests; ++t)
            cell(m_printer, testX(t), QStringLiteral("| ") + resultText(columnResult(m_state, k, m_page.group, t)));
        const int average = studentAverage(m_list, k, m_page);
        cell(m_printer, averageX(), QStringLiteral("| ") + averageText(average));
        cell(m_printer, gradeX(), QStringLiteral("|"));
        if (m_page.gradePage) {
            cell(m_printer, closingX(), QStringLiteral("|"));
            // A student with an overall average from 431 up is marked with " !" after the closing
            // stroke.
            if (m_list.cell(k, 0, 0).value >= 431)
                m_printer.printOpen(QStringLiteral(" !"));
        }
        m_printer.print();
        if (hasExtraRows()) {
            for (int t = 11; t <= 20; ++t) {
                const QString result = t <= m_tests ? resultText(scoreToGrade(m_list, k, m_page.group, t)) : QString();
                cell(m_printer, testX(t - 10), QStringLiteral("| ") + result);
            }
            cell(m_printer, 150, QStringLiteral("| "));
            cell(m_printer, 162, QStringLiteral("|"));
            cell(m_printer, 174, QStringLiteral("|"));
            m_printer.print();
        }
        rule();
    }

    void printAverages()
    {
        m_printer.setCurrentX(0);
        m_printer.printOpen(QStringLiteral("Durchschnitte"));
        for (int t = 1; t <= m_mainTests; ++t)
            cell(m_printer, testX(t), QStringLiteral("| ") + averageText(columnAverage(m_list, m_page.group, t)));
        cell(m_printer, averageX(), QStringLiteral("| ") + averageText(classAverage(m_list, m_page)));
        cell(m_printer, gradeX(), QStringLiteral("|"));
        endRow(QStringLiteral("|"));
        if (hasExtraRows()) {
            for (int t = 11; t <= 20; ++t) {
                // The extra-row averages are read directly from row 0 of the group.
                const QString average = t <= m_tests ? averageText(m_list.cell(0, m_page.group, t).value) : QString();
                cell(m_printer, testX(t - 10), QStringLiteral("| ") + average);
            }
            cell(m_printer, 150, QStringLiteral("| "));
            cell(m_printer, 162, QStringLiteral("|"));
            endRow(QStringLiteral("|"));
        }
        rule();
    }

    WorkingState &m_state;
    const GradeList &m_list;
    PrintDevice &m_printer;
    GroupPage m_page;
    int m_tests;
    int m_mainTests;
};

bool isGradePage(GroupMode mode, int group)
{
    // With no groups, the one group carries the report grade, and with main and parts only group 1
    // does. The two remaining modes print group pages only; their grade column appears in the
    // summary.
    switch (mode) {
    case GroupMode::noGroups:
        return true;
    case GroupMode::mainWithParts:
        return group == 1;
    case GroupMode::twoWithPart:
    case GroupMode::independentGroups:
        break;
    }
    return false;
}

// The head of the summary; the date's line stays open for the first heading row.
void printSummaryHead(const WorkingState &state, PrintDevice &printer)
{
    initPrinterPage(printer);
    printer.setFontName(kArial);
    printer.setFontSize(10);
    printer.print();
    printer.print(schoolYearText(state));
    printer.print(listHeading(state));
    printer.setFontSize(8);
    printer.print(QStringLiteral("Zusammenfassung"));
    printer.printOpen(printDate(PrintDateFormat::longYear));
}

// One row of the summary: a cell per group column, then the overall, grade and closing cells.
void summaryRow(PrintDevice &printer, int groups, const std::function<QString(int)> &groupCell,
                const QString &overall, const QString &grade, const QString &closing)
{
    // Groups get 20 mm columns from x 30, followed by the overall, grade and closing cells.
    // Example: 2 groups give x 30 and 50, overall at 70, grade at 90 and closing at 102.
    for (int j = 1; j <= groups; ++j)
        cell(printer, 30 + 20.0 * (j - 1), groupCell(j));
    cell(printer, 30 + 20.0 * groups, overall);
    cell(printer, 30 + 20.0 * (groups + 1), grade);
    cell(printer, 42 + 20.0 * (groups + 1), closing);
}

} // namespace

void printOverallList(WorkingState &state, bool shortForm)
{
    if (!gradeListReadyForPrint(state))
        return;
    const QString question = shortForm ? QStringLiteral("Gesamtliste (ohne alle Einzelnoten) drucken?")
                                       : QStringLiteral("Gesamtliste sämtlicher Einzelnoten drucken?");
    if (!confirmPrint(state, question))
        return;
    // The averages that the lists print are computed before any document starts.
    computeClassAverages(state);
    state.prompter.beep();
    // The question defaults to Yes, so landscape is the answer offered first.
    const bool landscape = state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                                              Prompter::programTitle(),
                                              QStringLiteral("Listen im Querformat drucken?"),
                                              Prompter::Answer::Yes)
                           == Prompter::Answer::Yes;
    const GradeList &list = state.gradeList;
    // A document per group and the summary: one print-out, on "PDF-Datei" one file.
    state.printer->beginRun(documentName(state, QStringLiteral("Gesamtliste")));
    for (int g = 1; g <= groupCount(list); ++g) {
        const GroupPage page{g, isGradePage(list.groupMode, g)};
        if (landscape) {
            LandscapeGrid(state, *state.printer, page).print();
        } else {
            // In portrait, the short form of main-with-parts lists stops after group 1; in
            // landscape every group is printed, whatever `shortForm` says.
            if (shortForm && list.groupMode == GroupMode::mainWithParts && g > 1)
                break;
            PortraitTable(state, *state.printer, page).print();
        }
    }
    if (list.groupMode == GroupMode::twoWithPart || list.groupMode == GroupMode::independentGroups)
        printOverallSummary(state);
    state.printer->endRun();
}

void printOverallSummary(WorkingState &state)
{
    if (!gradeListReadyForPrint(state))
        return;
    const GradeList &list = state.gradeList;
    if (list.groupMode == GroupMode::mainWithParts) {
        // For main-with-parts the summary is the short form of the overall list, which asks its
        // own questions.
        printOverallList(state, true);
        return;
    }
    if (!confirmPrint(state, QStringLiteral("Gesamtliste (ohne alle Einzelnoten) drucken?")))
        return;
    computeClassAverages(state);
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(documentName(state, QStringLiteral("Zusammenfassung")));
    printSummaryHead(state, printer);
    // `twoWithPart` shows at most two groups in the summary.
    const int groups = list.groupMode == GroupMode::twoWithPart ? std::min(2, groupCount(list)) : groupCount(list);
    // The rule ends at the closing stroke: 42 + 20·(groups + 1) gives 102 for two groups and 122
    // for three.
    const double ruleLength = list.groupMode == GroupMode::independentGroups && groups == 3 ? 122 : 102;
    const QString bar = QStringLiteral("|   ");
    const QString stroke = QStringLiteral("|");

    summaryRow(printer, groups, [&](int g) { return QStringLiteral("| ") + list.groups[g].name; },
               QStringLiteral("|Gesamtschnitt"), QStringLiteral("| Note"), stroke);
    printer.print();
    summaryRow(printer, groups, [&](int g) { return QStringLiteral("| ") + list.groups[g].weight; }, stroke,
               stroke, stroke);
    printer.print();
    tableRule(printer, ruleLength);

    for (int k = 1; k <= studentCount(state); ++k) {
        printer.setCurrentX(0);
        printer.printOpen(fitText(printer, printedName(state.roster.students[k]), 30));
        const int overall = list.cell(k, 0, 0).value;
        const auto groupAverage = [&](int g) {
            const int average = list.cell(k, g, 0).value;
            return bar + (average <= 99 ? kThreeBlanks : averageText(average));
        };
        summaryRow(printer, groups, groupAverage, bar + averageText(overall), stroke, stroke);
        if (overall >= 431)
            printer.printOpen(QStringLiteral(" !"));
        printer.print();
        tableRule(printer, ruleLength);
    }
    // A second rule under the last student closes the student rows with a double line before the
    // averages.
    tableRule(printer, ruleLength);

    printer.setCurrentX(0);
    printer.printOpen(QStringLiteral("Durchschnitte"));
    summaryRow(printer, groups, [&](int g) { return bar + averageText(list.cell(0, g, 0).value); },
               bar + averageText(list.cell(0, 0, 0).value), stroke, stroke);
    printer.print();
    tableRule(printer, ruleLength);
    printer.endDocument();
}

QList<QStringList> overallListTable(WorkingState &state)
{
    // The table computes the averages itself, so `OverallCsv::write` needs no earlier print.
    computeClassAverages(state);
    const GradeList &list = state.gradeList;
    const int groups = groupCount(list);
    const auto groupAverageHead = [&](int g) {
        const QString &name = list.groups[g].name;
        return QStringLiteral("Schnitt ") + (name.isEmpty() ? QStringLiteral("Gruppe ") + QString::number(g) : name);
    };

    // A test's date and weight in brackets after its name; what is empty is left out.
    const auto testHead = [&](int g, int t) {
        QStringList details{columnDate(list, g, t), columnWeight(list, g, t)};
        // An empty date or weight is left out, so a test with neither shows only its name.
        details.removeAll(QString());
        const QString &name = list.groups[g].tests[t].name;
        return details.isEmpty() ? name : name + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    // An average that is no grade (nothing to average) is an empty cell, which a spreadsheet
    // leaves out of its sums, not the number 0.
    const auto average = [](int value) { return value <= 99 ? QString() : averageText(value); };

    QStringList head{QStringLiteral("Nr."), QStringLiteral("Name")};
    for (int g = 1; g <= groups; ++g) {
        for (int t = 1; t <= testCount(list, g); ++t)
            head << testHead(g, t);
        head << groupAverageHead(g);
    }
    head << QStringLiteral("Gesamtschnitt");
    QList<QStringList> table{head};

    for (int k = 1; k <= studentCount(state); ++k) {
        QStringList row{QString::number(k), printedName(state.roster.students[k])};
        for (int g = 1; g <= groups; ++g) {
            for (int t = 1; t <= testCount(list, g); ++t)
                row << resultText(columnResult(state, k, g, t)).trimmed();
            row << average(list.cell(k, g, 0).value);
        }
        row << average(list.cell(k, 0, 0).value);
        table << row;
    }

    // The averages row has an empty number cell, so the student numbers above it stay a clean
    // column of integers.
    QStringList averages{QString(), QStringLiteral("Durchschnitte")};
    for (int g = 1; g <= groups; ++g) {
        for (int t = 1; t <= testCount(list, g); ++t)
            averages << average(columnAverage(list, g, t));
        averages << average(list.cell(0, g, 0).value);
    }
    averages << average(list.cell(0, 0, 0).value);
    table << averages;
    return table;
}
