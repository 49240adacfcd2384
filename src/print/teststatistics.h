#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct WorkingState;

// The counts behind the statistics window of one test: six blocks of six counters, one per whole
// grade 1..6 (`counts[block][grade - 1]`), and the boys and girls of the class. A student is a
// boy when his name field begins with exactly "m"; everyone else counts as a girl.
struct TestStatistics
{
    enum Block { testAll, testBoys, testGirls, overallAll, overallBoys, overallGirls };

    std::array<std::array<int, 6>, 6> counts{};
    int boys = 0;
    int girls = 0;
};

// The whole grade of a grade value as the statistics count it: 100..149 gives 1, 150..249 2 ...
// 550..600 6, so a half grade counts as the worse grade; 0 for any other value (no grade).
int wholeGrade(int value);

// Counts the students of the roster by their grade in test (`group`, `test`) and by their
// overall grade.
TestStatistics computeTestStatistics(const WorkingState &state, int group, int test);

// What one bar chart shows: data sets of six points, one per grade 1..6, each with its name.
// A chart of shares has no set for the boys when there is no boy, none for the girls without a
// girl.
struct ChartData
{
    QList<std::array<int, 6>> sets;
    QStringList names;
};

// The four charts of the statistics window: the test by counts and by the share of boys and
// girls (percent, integer part), then the overall grades the same way.
std::array<ChartData, 4> statisticsCharts(const TestStatistics &statistics);

// The captions above the charts: "Mathematik 7b, Klassenarbeit 1 (Ø=2,8):" for the test and
// "Gesamtstand in Mathematik 7b:" for the overall grades.
QString statisticsTestCaption(const WorkingState &state, int group, int test);
QString statisticsOverallCaption(const WorkingState &state);
