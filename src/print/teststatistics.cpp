/*
 * Counts the whole grades of one test and the class's overall grades into six blocks, then turns
 * them into the data of four bar charts and their captions. computeTestStatistics fills the counts
 * and the boy and girl totals. statisticsCharts reads them: raw counts for the whole class,
 * integer percentages for boys and girls.
 */
#include "teststatistics.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "state/workingstate.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// A chart of absolute counts has exactly one data set.
ChartData countChart(const std::array<int, 6> &counts)
{
    ChartData chart;
    chart.sets << counts;
    chart.names << QStringLiteral("Anzahl");
    return chart;
}

// Integer percent, cut: 3 of 7 boys with a grade gives 300 / 7 = 42. students must be above 0,
// which shareChart checks.
std::array<int, 6> shares(const std::array<int, 6> &counts, int students)
{
    std::array<int, 6> result{};
    for (int i = 0; i < 6; ++i)
        result[i] = 100 * counts[i] / students;
    return result;
}

// The shares are of all boys or girls in the roster, ungraded ones included, so a set need not add
// up to 100.
ChartData shareChart(const TestStatistics &statistics, int boysBlock, int girlsBlock)
{
    ChartData chart;
    if (statistics.boys > 0) {
        chart.sets << shares(statistics.counts[boysBlock], statistics.boys);
        chart.names << QStringLiteral("Jungen");
    }
    if (statistics.girls > 0) {
        chart.sets << shares(statistics.counts[girlsBlock], statistics.girls);
        chart.names << QStringLiteral("Mädchen");
    }
    return chart;
}

} // namespace

// Example: 250 gives (250 + 50) / 100 = 3, so a 2.5 counts as 3; 600 gives 6.
int wholeGrade(int value)
{
    if (value < 100 || value > 600)
        return 0;
    if (value < 150)
        return 1;
    return std::min(6, (value + 50) / 100);
}

TestStatistics computeTestStatistics(const WorkingState &state, int group, int test)
{
    TestStatistics statistics;
    const GradeList &list = state.gradeList;
    // Every roster student counts toward boys or girls, graded or not; only grades 1..6 enter the
    // blocks.
    const int n = std::clamp(state.roster.count, 0, int(GradeList::maxRows));
    for (int k = 1; k <= n; ++k) {
        const bool boy = state.roster.students[k].nameField.startsWith(QLatin1Char('m'));
        ++(boy ? statistics.boys : statistics.girls);
        const int inTest = wholeGrade(scoreToGrade(list, k, group, test));
        if (inTest > 0) {
            ++statistics.counts[TestStatistics::testAll][inTest - 1];
            ++statistics.counts[boy ? TestStatistics::testBoys : TestStatistics::testGirls][inTest - 1];
        }
        // Cell (k, 0, 0) holds the overall grade and does not depend on group or test.
        const int overall = wholeGrade(list.cell(k, 0, 0).value);
        if (overall > 0) {
            ++statistics.counts[TestStatistics::overallAll][overall - 1];
            ++statistics.counts[boy ? TestStatistics::overallBoys : TestStatistics::overallGirls][overall - 1];
        }
    }
    return statistics;
}

std::array<ChartData, 4> statisticsCharts(const TestStatistics &statistics)
{
    return {countChart(statistics.counts[TestStatistics::testAll]),
            shareChart(statistics, TestStatistics::testBoys, TestStatistics::testGirls),
            countChart(statistics.counts[TestStatistics::overallAll]),
            shareChart(statistics, TestStatistics::overallBoys, TestStatistics::overallGirls)};
}

QString statisticsTestCaption(const WorkingState &state, int group, int test)
{
    const GradeList &list = state.gradeList;
    // QChar 0xD8 is the "Ø" printed before the test's class average, which is read from row 0.
    return list.title + QLatin1Char(' ') + gradeListClass(state) + QStringLiteral(", ")
           + list.groups[group].tests[test].name + QStringLiteral(" (") + QChar(0xD8) + QLatin1Char('=')
           + averageText(list.cell(0, group, test).value, QStringLiteral("0.0)")) + QLatin1Char(':');
}

QString statisticsOverallCaption(const WorkingState &state)
{
    return QStringLiteral("Gesamtstand in ") + state.gradeList.title + QLatin1Char(' ') + gradeListClass(state)
           + QLatin1Char(':');
}
