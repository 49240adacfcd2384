/*
 * Turns the cells of the open grade list into grades times 100 and writes test, group, student and
 * class averages back into the list's row 0 and column 0 cells. Each public function builds a
 * fresh TextValues cache, so the scoring and weight texts are parsed once per operation and the
 * internal helpers share that cache. The list's group mode decides how a student's group averages
 * combine into the overall grade. A negative test weight stands for another group, whose average
 * and weight then replace the test's. Every result passes through stored(), which rounds to a
 * whole number and clamps it to the qint16 range.
 */
#include "arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/numbers.h"
#include "state/gradelist.h"
#include "state/workingstate.h"

namespace {

// Each floor adds kEpsilon first, so a quotient that should be whole but lands just below it is
// not cut a step down; 2.9999999 becomes 3. Test averages use the looser kTestAverageEpsilon
// instead.
constexpr double kEpsilon = 0.00001;
constexpr double kTestAverageEpsilon = 0.0001;

// Int(x): the largest whole number not above x.
double intPart(double x)
{
    return std::floor(x);
}

// A whole result as a stored 16-bit value. The rules only produce whole numbers here; a result
// beyond the 16-bit range (possible only with odd weights) is held at its end.
qint16 stored(double value)
{
    // NaN or infinity becomes 0, which every caller treats as "no grade".
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value);
    return static_cast<qint16>(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                                          double(std::numeric_limits<qint16>::max())));
}

// Loop bounds that never leave the fixed tables, whatever the list holds.
int groupsInUse(const GradeList &list)
{
    // These clamps only bound the loops; they do not change the counts stored in the list.
    return std::clamp<int>(list.groupCount, 0, GradeList::maxGroups);
}

int testsOf(const GradeList &list, int group)
{
    return std::clamp<int>(list.groups[group].testCount, 0, GradeGroup::maxTests);
}

int studentsIn(int studentCount)
{
    return std::clamp(studentCount, 0, GradeList::maxRows);
}

// The numbers that the arithmetic reads from the texts of the tests and groups (scoring,
// weights), each read once per operation instead of once per student.
class TextValues
{
public:
    // The list must outlive the cache. Texts are read on first use and never reread, so a text
    // edited during one operation is not seen until the next public call. Cell values are always
    // read live.
    explicit TextValues(const GradeList &list) : m_list(list) {}

    const Scoring &scoring(int group, int test) { return known(group, test).scoring; }
    double testWeight(int group, int test) { return known(group, test).weight; }
    double groupWeight(int group)
    {
        if (!m_groupKnown[group]) {
            m_groupWeights[group] = Numbers::numericValue(m_list.groups[group].weight);
            m_groupKnown[group] = true;
        }
        return m_groupWeights[group];
    }

private:
    struct TestValues
    {
        bool known = false;
        Scoring scoring;
        double weight = 0;
    };

    TestValues &known(int group, int test)
    {
        TestValues &values = m_tests[group][test];
        if (!values.known) {
            values.scoring = readScoring(m_list, group, test);
            values.weight = Numbers::numericValue(m_list.groups[group].tests[test].weight);
            values.known = true;
        }
        return values;
    }

    const GradeList &m_list;
    // The arrays are sized max + 1 so that the 1-based group and test numbers index them directly.
    std::array<std::array<TestValues, GradeGroup::maxTests + 1>, GradeList::maxGroups + 1> m_tests{};
    std::array<double, GradeList::maxGroups + 1> m_groupWeights{};
    std::array<bool, GradeList::maxGroups + 1> m_groupKnown{};
};

// The group a negative weight stands for ("-2" gives 2); -1 when it names no group 1..3.
int referenceOf(double weight)
{
    // A non-negative or NaN weight is an ordinary test (0). A negative one is rounded: -2.4 gives
    // 2. -0.4 rounds to 0, which is outside 1..maxGroups, so it gives -1 and the test is skipped
    // entirely.
    if (!(weight < 0))
        return 0;
    const double h = std::nearbyint(-weight);
    return h >= 1 && h <= GradeList::maxGroups ? static_cast<int>(h) : -1;
}

// The weighted mean of the group's tests cut to tenths, or 0 without weight.
qint16 cutWeightedMean(double sum, double weights)
{
    // sum/weights is a grade times 100. Dividing by 10, flooring and multiplying by 10 cuts it to
    // tenths. For example, 250 with weight 1 and 333 with weight 2 give 9.16 / 3 = 305.33, which
    // is cut to 300.
    return weights > 0 ? stored(10 * intPart((sum / weights) / 10 + kEpsilon)) : 0;
}

qint16 overallOfMeans(double sum, double weights)
{
    // Unlike cutWeightedMean, this floors only to whole hundredths, without cutting to tenths.
    return weights > 0 ? stored(intPart(sum / weights + kEpsilon)) : 0;
}

// Step 8 of the conversion: tenths of a grade to quarter grades (x,00 x,25 x,50 x,75, or the
// next whole grade for tenths digit 9).
double toQuarters(double r)
{
    // Examples: 370 has whole 3 and tenths 7; steps 1, 3 and 6 are below 7, so the result is 375.
    // 390 passes all four steps and becomes 400. 310 passes none and stays 300. 320 becomes 325.
    const double whole = intPart(r / 100 + kEpsilon);
    const double tenths = intPart(10 * (r / 100 - whole) + kEpsilon);
    double result = 100 * whole;
    for (double step : {1.0, 3.0, 6.0, 8.0}) {
        if (tenths > step)
            result += 25;
    }
    return result;
}

// Points (or errors) `p` of a points or errors test of this mode and maximum as a grade: the
// maximum gives 1,0, nothing 6,0, linear between, cut to tenths towards the better grade and
// turned into quarters for modes 1 and -1.
qint16 gradeForPoints(double p, int mode, double maximum)
{
    // For an errors mode the errors are turned into points (maximum minus errors), floored at 0,
    // before the maximum is checked.
    if (mode < 0)
        p = std::max(maximum - p, 0.0);
    if (!(maximum > 0))
        return 0;
    // Example with maximum 40 and 30 points: 6 - 3.75 = 2.25, and 10 * floor(22.5) = 220. Mode ±1
    // then makes it 225. Points above the maximum are clamped to 100 and negative points to 600.
    double r = 10 * intPart(10 * (6 - 5 * p / maximum) + kEpsilon);
    if (mode == 1 || mode == -1)
        r = toQuarters(r);
    return stored(std::clamp(r, 100.0, 600.0));
}

qint16 gradeOf(const GradeList &list, const Scoring &scoring, int row, int group, int test)
{
    // A negative cell value means nothing was entered and yields 0. In mode 0 the value itself is
    // the grade, and 0 stays "no grade".
    const qint16 v = list.cell(row, group, test).value;
    if (v < 0)
        return 0;
    if (scoring.mode == 0)
        return v;
    // Ordinary tests store points in tenths, so 125 means 12.5 points.
    double p = v / 10.0;
    double maximum = scoring.maximum;
    // The dynamic point list stores whole points. With absent days the points are scaled up to the
    // lessons attended. For example, achievable 50, step 5 and 2 days absent leave 40 attended, so
    // 30 points count as 37.5. The maximum used is then the smaller of achievable and dynMaximum.
    if (group == 1 && test == list.dynTest && test >= 1) {
        p = v;
        if (list.dynAchievable == 0)
            return 0;
        const int absent = list.rows[row].absentDays;
        if (absent > 0) {
            const double attended = list.dynAchievable - double(list.dynStep) * absent;
            if (!(attended > 0))
                return 0;
            p = p * list.dynAchievable / attended;
        }
        maximum = std::min(list.dynAchievable, list.dynMaximum);
    }
    return gradeForPoints(p, scoring.mode, maximum);
}

void testAverage(GradeList &list, TextValues &values, int studentCount, int group, int test)
{
    const Scoring &scoring = values.scoring(group, test);
    double sum = 0;
    int count = 0;
    for (int s = 1; s <= studentsIn(studentCount); ++s) {
        const qint16 x = scoring.mode == 0 ? list.cell(s, group, test).value
                                           : gradeOf(list, scoring, s, group, test);
        // Only positive grades count, so students without a grade do not pull the class average
        // down.
        if (x > 0) {
            sum += x;
            ++count;
        }
    }
    qint16 average = 0;
    if (count > 0) {
        // The mean is floored to whole hundredths, then cut to tenths, both with the looser
        // epsilon.
        const double a = intPart(sum / count + kTestAverageEpsilon);
        average = stored(10 * intPart(a / 10 + kTestAverageEpsilon));
    }
    list.cell(0, group, test).value = average;
}

qint16 groupAverage(GradeList &list, TextValues &values, int row, int group)
{
    double sum = 0;
    double weights = 0;
    for (int t = 1; t <= testsOf(list, group); ++t) {
        // The weights divided by 100 cancel in the ratio, so their units do not matter. A test
        // without a grade adds to neither sum. A negative weight is used here as a plain number.
        const double w = values.testWeight(group, t);
        const qint16 x = gradeOf(list, values.scoring(group, t), row, group, t);
        if (x > 0) {
            sum += w * x / 100;
            weights += w / 100;
        }
    }
    return list.cell(row, group, 0).value = cutWeightedMean(sum, weights);
}

// Group 1 of modes 0 to 2: its own tests by their weights, a group reference by the referenced
// group's average and weight.
qint16 firstGroupWithReferences(GradeList &list, TextValues &values, int row)
{
    double sum = 0;
    double weights = 0;
    for (int t = 1; t <= testsOf(list, 1); ++t) {
        // A reference (h > 0) recomputes the referenced group's average into that group's column 0
        // cell and counts it with the group's weight instead of the test's.
        const int h = referenceOf(values.testWeight(1, t));
        if (h < 0)
            continue;
        double w = 0;
        qint16 x = 0;
        if (h > 0) {
            x = groupAverage(list, values, row, h);
            w = values.groupWeight(h);
        } else {
            w = values.testWeight(1, t);
            x = gradeOf(list, values.scoring(1, t), row, 1, t);
        }
        if (x > 0) {
            sum += w * x / 100;
            weights += w / 100;
        }
    }
    return list.cell(row, 1, 0).value = cutWeightedMean(sum, weights);
}

qint16 studentOverall(GradeList &list, TextValues &values, int row)
{
    // Modes other than 2 and 3 (also a stored mode outside 0..3) take group 1 alone.
    const auto mode = list.groupMode;
    qint16 overall = 0;
    // All maxGroups groups are combined, whatever groupCount says. An average of 0 adds nothing to
    // the sum, and its weight is left out too.
    if (mode == GroupMode::independentGroups) {
        double sum = 0;
        double weights = 0;
        for (int h = 1; h <= GradeList::maxGroups; ++h) {
            const qint16 average = groupAverage(list, values, row, h);
            const double w = values.groupWeight(h);
            sum += average * w / 100;
            if (average > 0)
                weights += w / 100;
        }
        overall = overallOfMeans(sum, weights);
    } else {
        const qint16 first = firstGroupWithReferences(list, values, row);
        // Group 1's weight counts only when its weighted part is nonzero, that is, when it has a
        // grade and a nonzero weight.
        if (mode == GroupMode::twoWithPart) {
            const double w1 = values.groupWeight(1);
            const double w2 = values.groupWeight(2);
            double sum = first * w1 / 100;
            double weights = sum == 0 ? 0 : w1 / 100;
            const qint16 second = groupAverage(list, values, row, 2);
            sum += second * w2 / 100;
            if (second > 0)
                weights += w2 / 100;
            overall = overallOfMeans(sum, weights);
        } else {
            // Group 1's average is already whole, so the overall is simply that average.
            overall = stored(intPart(first + kEpsilon));
        }
    }
    return list.cell(row, 0, 0).value = overall;
}

} // namespace

Scoring readScoring(const GradeList &list, int group, int test)
{
    const QString &text = list.groups[group].tests[test].scoring;
    Scoring scoring;
    // The clamp to ±1000 keeps the cast to int in range for any text. nearbyint rounds half to
    // even under the default rounding mode.
    scoring.mode = static_cast<int>(
        std::clamp(std::nearbyint(Numbers::numericValue(text)), -1000.0, 1000.0));
    const qsizetype x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    // The maximum is read from the text after the first 'x' or 'X'; without one it is 0, and every
    // non-grade test then gives 0.
    scoring.maximum = x < 0 ? 0 : Numbers::numericValue(text.mid(x + 1));
    return scoring;
}

qint16 scoreToGrade(const GradeList &list, int row, int group, int test)
{
    return gradeOf(list, readScoring(list, group, test), row, group, test);
}

qint16 gradeForScore(int value, int mode, double maximum)
{
    if (value < 0)
        return 0;
    if (mode == 0)
        return stored(value);
    return gradeForPoints(value / 10.0, mode, maximum);
}

void computeTestAverage(GradeList &list, int studentCount, int group, int test)
{
    // A fresh cache for each call means texts edited since the previous call are reread.
    TextValues values(list);
    testAverage(list, values, studentCount, group, test);
}

void computeGroupAverage(GradeList &list, int row, int group)
{
    TextValues values(list);
    groupAverage(list, values, row, group);
}

int referencedGroup(const GradeList &list, int group, int test)
{
    return referenceOf(Numbers::numericValue(list.groups[group].tests[test].weight));
}

void computeStudentOverall(GradeList &list, int row)
{
    TextValues values(list);
    studentOverall(list, values, row);
}

void computeAllStudentAverages(GradeList &list, int studentCount)
{
    TextValues values(list);
    double sum = 0;
    int count = 0;
    // Every student's overall is recomputed and written before the class mean is taken. Only
    // positive overalls count, floored to whole hundredths.
    for (int s = 1; s <= studentsIn(studentCount); ++s) {
        const qint16 overall = studentOverall(list, values, s);
        if (overall > 0) {
            sum += overall;
            ++count;
        }
    }
    list.cell(0, 0, 0).value = count > 0 ? stored(intPart(sum / count + kEpsilon)) : 0;
}

void computeAllStudentAverages(WorkingState &state)
{
    computeAllStudentAverages(state.gradeList, state.roster.count);
}

void computeClassAverages(GradeList &list, int studentCount)
{
    TextValues values(list);
    // For each group in use, every test's class average is first recomputed into row 0 and then
    // weighted. A reference test uses its group's weight in every group here, not only in group 1.
    for (int g = 1; g <= groupsInUse(list); ++g) {
        double sum = 0;
        double weights = 0;
        for (int t = 1; t <= testsOf(list, g); ++t) {
            testAverage(list, values, studentCount, g, t);
            const int h = referenceOf(values.testWeight(g, t));
            if (h < 0)
                continue;
            const double w = h > 0 ? values.groupWeight(h) : values.testWeight(g, t);
            const qint16 average = list.cell(0, g, t).value;
            if (average > 0) {
                sum += w * average / 100;
                weights += w / 100;
            }
        }
        list.cell(0, g, 0).value = overallOfMeans(sum, weights);
    }
}

void computeClassAverages(WorkingState &state)
{
    computeClassAverages(state.gradeList, state.roster.count);
}

double testSpread(const GradeList &list, int studentCount, int group, int test)
{
    const Scoring scoring = readScoring(list, group, test);
    // The mean is read from the stored class average, which is cut to tenths and is only current
    // after computeTestAverage or computeClassAverages has run.
    const double mean = list.cell(0, group, test).value;
    double squares = 0;
    int count = 0;
    for (int s = 1; s <= studentsIn(studentCount); ++s) {
        const qint16 x = gradeOf(list, scoring, s, group, test);
        if (x > 0) {
            squares += (x - mean) * (x - mean);
            ++count;
        }
    }
    return count > 0 ? std::sqrt(squares / count) / 100 : 0.0;
}

qint16 percentTableGrade(double pointsTimesTen, double percentFor44, double maximum)
{
    if (!(maximum > 0))
        return 0;
    // Example with 50 % for 4,4, maximum 40 and 30 points (pointsTimesTen 300): 30 is not below
    // 20, so y = 0.9999 + 7 - 5.25 = 2.7499 and the grade is 270. Exactly 20 points give 440, and
    // 10 points give 6 - 0.75 = 5.25, which is 520.
    const double x = pointsTimesTen / 10;
    const double f = percentFor44 / 100;
    double y = 0;
    if (x < f * maximum)
        y = 6 - 1.5 * x / (f * maximum);
    else
        y = 0.9999 + 3.5 / (1 - f) - 3.5 * x / ((1 - f) * maximum);
    const double r = 10 * intPart(10 * y);
    return stored(std::max(r, 100.0));
}
