/*
 * Computes a student's grade tendency, in which later grades count more, and prints it for the
 * whole class. The core, `timeWeighted`, takes each grade at its position t times its weight and
 * cuts the mean to tenths. `computeTendency` chooses by group mode how group averages and group
 * 1's tests feed that mean. At the same time it gathers every grade it uses into
 * `Tendency::grades` for the drawing. Grades, averages and tendencies are all integers in
 * hundredths of a grade. A value of 0 or below means no grade and is left out of every sum.
 */
#include "tendency.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "state/workingstate.h"
#include "gradelistprints.h"
#include "platform/numbers.h"
#include "platform/printdevice.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// Added before each cut to an integer, so a quotient that should land exactly on a whole number
// isn't cut one lower by floating-point error.
constexpr double kSlack = 0.00001;

int testsOf(const GradeList &list, int group)
{
    return std::clamp(int(list.groups[group].testCount), 0, int(GradeGroup::maxTests));
}

double weightOf(const QString &text)
{
    return Numbers::numericValue(text);
}

// One grade at position t with weight w, as the time-weighted average takes it.
struct Contribution
{
    int position;
    double weight;
    int value;
};

int timeWeighted(const QList<Contribution> &contributions)
{
    double s = 0;
    double w = 0;
    for (const Contribution &c : contributions) {
        if (c.value <= 0)
            continue;
        // The `/ 100` appears in both sums and cancels in `s / w`. Example: grade 200 at position
        // 1 and grade 300 at position 2, both weight 100: s = 200 + 600 = 800, w = 1 + 2 = 3, s /
        // w = 266.7, which gives 10 × int(26.67) = 260.
        s += c.position * c.weight * c.value / 100;
        w += c.position * c.weight / 100;
    }
    if (w == 0)
        return 0;
    return 10 * int(kSlack + s / w / 10);
}

QList<Contribution> groupContributions(const GradeList &list, int row, int group)
{
    QList<Contribution> contributions;
    for (int t = 1; t <= testsOf(list, group); ++t)
        contributions << Contribution{t, weightOf(list.groups[group].tests[t].weight), scoreToGrade(list, row, group, t)};
    return contributions;
}

// The quotient is cut to whole hundredths, not rounded. A zero denominator means no group had a
// grade, and the result is 0.
int combined(double numerator, double denominator)
{
    if (denominator == 0)
        return 0;
    return int(kSlack + numerator / denominator);
}

int weightNumber(double weight)
{
    return int(weight);
}

} // namespace

int timeWeightedAverage(const GradeList &list, int row, int group)
{
    // Group 0 and groups past `maxGroups` have no tests here, so they give 0 and no lookup is
    // made.
    if (group < 1 || group > GradeList::maxGroups)
        return 0;
    return timeWeighted(groupContributions(list, row, group));
}

Tendency computeTendency(const GradeList &list, int row)
{
    Tendency tendency;
    const GroupMode mode = list.groupMode;
    // Grades of 0 or below stay out of the drawing's list. Weights are cut to whole numbers.
    auto addGrade = [&tendency](int key, double weight, int value) {
        if (value > 0)
            tendency.grades << TendencyGrade{key, weightNumber(weight), value};
    };
    if (mode == GroupMode::independentGroups) {
        double numerator = 0;
        double denominator = 0;
        for (int g = 1; g <= std::clamp(int(list.groupCount), 1, int(GradeList::maxGroups)); ++g) {
            // Every group is weighted by its group weight. A group without grades (tg 0) adds
            // nothing to the numerator and is kept out of the denominator. Example: group 1 weight
            // 1 with 250 and group 2 weight 2 with none gives 250 / 1 = 250.
            const double wg = weightOf(list.groups[g].weight);
            const int tg = timeWeightedAverage(list, row, g);
            numerator += wg * tg;
            if (tg > 0)
                denominator += wg;
            for (int t = 1; t <= testsOf(list, g); ++t)
                addGrade(g * 100 + t, wg * weightOf(list.groups[g].tests[t].weight), scoreToGrade(list, row, g, t));
        }
        tendency.hundredths = combined(numerator, denominator);
    } else {
        QList<Contribution> first;
        for (int t = 1; t <= testsOf(list, 1); ++t) {
            const int referenced = referencedGroup(list, 1, t);
            // A reference takes the time-weighted average of the referenced group, at the test's
            // own position in group 1 and with that group's weight. Its key sorts it among the
            // referenced group's grades.
            if (referenced > 0) {
                const double w = weightOf(list.groups[referenced].weight);
                const int v = timeWeightedAverage(list, row, referenced);
                first << Contribution{t, w, v};
                addGrade(referenced * 100 + t, w, v);
            } else {
                // Under `twoWithPart` all of group 1's own tests carry group 1's weight. Otherwise
                // each test keeps its own weight.
                const double w = mode == GroupMode::twoWithPart ? weightOf(list.groups[1].weight)
                                                                : weightOf(list.groups[1].tests[t].weight);
                const int v = scoreToGrade(list, row, 1, t);
                first << Contribution{t, w, v};
                addGrade(100 + t, w, v);
            }
        }
        const int t1 = timeWeighted(first);
        if (mode == GroupMode::twoWithPart) {
            const double w1 = weightOf(list.groups[1].weight);
            const double w2 = weightOf(list.groups[2].weight);
            const int t2 = timeWeightedAverage(list, row, 2);
            // Group 2 counts twice its weight. Example: w1 = w2 = 1, t1 = 300, t2 = 200 gives (300
            // + 400) / 3 = 233. If t2 is 0, the result is 300 / 1 = 300.
            const double numerator = w1 * t1 + 2 * w2 * t2;
            const double denominator = (t1 > 0 ? w1 : 0) + (t2 > 0 ? 2 * w2 : 0);
            tendency.hundredths = combined(numerator, denominator);
            for (int t = 1; t <= testsOf(list, 2); ++t)
                addGrade(200 + t, weightOf(list.groups[2].tests[t].weight), scoreToGrade(list, row, 2, t));
        } else {
            // In the remaining modes, only group 1 (with its references) makes up the tendency.
            tendency.hundredths = t1;
        }
    }
    // A stable sort keeps grades with equal keys, such as a reference to group 2 and group 2's own
    // test at the same position, in the order they were added.
    std::stable_sort(tendency.grades.begin(), tendency.grades.end(),
                     [](const TendencyGrade &a, const TendencyGrade &b) { return a.key < b.key; });
    return tendency;
}

bool tendencyMarked(int overall, int tendencyHundredths)
{
    // Both values are in hundredths: a tendency of 431 is marked and one of 430 isn't; an overall
    // grade of 450 is marked.
    return tendencyHundredths > 430 || overall >= 450;
}

bool printTendencyList(WorkingState &state, const std::function<void(int student)> &showStudent)
{
    const GradeList &list = state.gradeList;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Notentendenz ") + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.setFontSize(12);
    printer.print();
    printer.print(printDate(PrintDateFormat::twoDigits));
    printer.print(list.title.leftJustified(36, QLatin1Char(' '), true) + QStringLiteral("Gesamtschnitt (Tendenz)"));
    printer.print(QStringLiteral("Klasse: ") + gradeListClass(state));
    const StudentRanks ranks = rankStudents(state, -1);
    printer.print(QString(51, QLatin1Char(' ')) + QStringLiteral("Note"));
    // Rows of the grade list run from 1, so the count is clamped to its row limit.
    const int n = std::clamp(state.roster.count, 0, int(GradeList::maxRows));
    for (int k = 1; k <= n; ++k) {
        // Called before the student's line is printed, so the window can follow the list.
        if (showStudent)
            showStudent(k);
        const int overall = list.cell(k, 0, 0).value;
        const int tendency = computeTendency(list, k).hundredths;
        printer.print(QStringLiteral("%1").arg(k, 2) + formatNumber(ranks[k], QStringLiteral(" (00) "))
                      + printedName(state.roster.students[k]).leftJustified(30, QLatin1Char('_'), true)
                      + averageText(overall) + averageText(tendency, QStringLiteral("_(0.0)"))
                      + QStringLiteral("___|____|") + (tendencyMarked(overall, tendency) ? QStringLiteral(" !") : QString()));
    }
    printer.print();
    printer.print(QStringLiteral("Durchschnitt") + QString(26, QLatin1Char('_')) + averageText(list.cell(0, 0, 0).value));
    // The result is whatever `endDocument` reports for the print job.
    return printer.endDocument();
}
