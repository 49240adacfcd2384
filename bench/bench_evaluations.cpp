// The missed tests of a full grade list (40 students, three groups of 20 tests, one grade per
// student and group, every other test missed) against the bare trial: 51 overall grades per
// student and missed test, computed on one copy of the list. Prints the ratio of the two in
// processor time; a copy of the list per trial would put it far above the limit of 1.5.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "grades/arithmetic.h"
#include "platform/cancellingprompter.h"
#include "print/prognosis.h"
#include "state/workingstate.h"
#include "recordingreporter.h"

namespace {

CancellingPrompter prompter;

WorkingState &fullState()
{
    static WorkingState state(prompter);
    static bool built = false;
    if (built)
        return state;
    built = true;
    GradeList &list = state.gradeList;
    list.title = QStringLiteral("Mathematik");
    list.groupMode = GroupMode::independentGroups;
    list.groupCount = 3;
    state.gradeListFile = QStringLiteral("m7b.n07");
    state.roster.count = 40;
    for (int k = 1; k <= 40; ++k)
        state.roster.students[k].nameField = QStringLiteral("mSchueler%1, Kim").arg(k);
    for (int g = 1; g <= 3; ++g) {
        list.groups[g].name = QStringLiteral("Gruppe%1").arg(g);
        list.groups[g].weight = QStringLiteral("100%");
        list.groups[g].testCount = 20;
        for (int t = 1; t <= 20; ++t) {
            list.groups[g].tests[t] = Test{QStringLiteral("KA%1").arg(t), QStringLiteral("1.1."), QStringLiteral("100%"),
                                           QStringLiteral("0")};
            for (int k = 1; k <= 40; ++k)
                list.cell(k, g, t).value = qint16(t == 1 ? 100 + (k * 13 + g * 7) % 500 : -1);
        }
    }
    computeAllStudentAverages(state);
    return state;
}

void BM_MissedTests(benchmark::State &run)
{
    const WorkingState &state = fullState();
    for (auto _ : run)
        benchmark::DoNotOptimize(missedTestLines(state));
}
BENCHMARK(BM_MissedTests)->Unit(benchmark::kMillisecond);

void BM_BareTrials(benchmark::State &run)
{
    const WorkingState &state = fullState();
    for (auto _ : run) {
        GradeList copy = state.gradeList;
        for (int k = 1; k <= 40; ++k) {
            for (int g = 1; g <= 3; ++g) {
                for (int t = 2; t <= 20; ++t) {
                    for (int i = 10; i <= 60; ++i) {
                        copy.cell(k, g, t).value = qint16(10 * i);
                        computeStudentOverall(copy, k);
                    }
                    copy.cell(k, g, t).value = -1;
                }
            }
            computeStudentOverall(copy, k);
        }
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_BareTrials)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!reporter.cpuTimes.count("BM_MissedTests") || !reporter.cpuTimes.count("BM_BareTrials"))
        return 0; // a filtered run: no ratio
    const double ratio = reporter.cpuTimes.at("BM_MissedTests") / reporter.cpuTimes.at("BM_BareTrials");
    std::printf("RATIO missed tests / bare trials = %.2f in processor time (limit 1.5)\n", ratio);
    return ratio < 1.5 ? 0 : 1;
}
