// A full grade list (40 students, 3 groups of 20 points tests, a remark per student): loading,
// computing every average, saving, against reading the same file as raw bytes and replacing it
// atomically the same way. Prints the ratio of load + compute + save to that baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "platform/fileio.h"
#include "state/workingstate.h"
#include "abortingprompter.h"
#include "recordingreporter.h"

namespace {

// A shared fixture holding a full grade list that was already saved, so loading and the raw
// baseline read the same file.
struct Bench
{
    QTemporaryDir dir;
    AbortingPrompter prompter;
    // Declared after the prompter, which therefore exists before the state is built with it.
    WorkingState state{prompter};
    QString path;

    Bench()
    {
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        state.gradeListFile = QStringLiteral("m9a.n07");
        // Taken only after the program folder and the file name are set, since the path is derived
        // from both.
        path = gradeListPath(state);
        fillRoster();
        fillGradeList();
        // The averages are computed before the first save, so the file on disk holds a complete
        // list before any benchmark reads it.
        computeAllStudentAverages(state);
        computeClassAverages(state);
        saveGradeList(state);
    }

    void fillRoster()
    {
        state.roster.count = ClassRoster::maxStudents;
        for (int s = 1; s <= ClassRoster::maxStudents; ++s) {
            state.roster.students[s].nameField = QStringLiteral("mSchüler%1, Vorname").arg(s);
            state.roster.students[s].studentNumber = QStringLiteral(" %1").arg(100 + s);
        }
    }

    void fillGradeList()
    {
        GradeList &list = state.gradeList;
        clearGradeList(list);
        list.title = QStringLiteral("Mathematik");
        list.groupCount = GradeList::maxGroups;
        list.groupMode = GroupMode::independentGroups;
        for (int g = 1; g <= GradeList::maxGroups; ++g) {
            GradeGroup &group = list.groups[g];
            group.name = QStringLiteral("Gruppe %1").arg(g);
            group.weight = QStringLiteral("100%");
            group.testCount = GradeGroup::maxTests;
            for (int t = 1; t <= GradeGroup::maxTests; ++t) {
                group.tests[t].name = QStringLiteral("Arbeit %1").arg(t);
                group.tests[t].date = QStringLiteral("%1.10.07").arg(t);
                group.tests[t].weight = QStringLiteral("100%");
                // Odd tests are scored " 1x 30" and even ones " 2x 40", so both scorings are
                // parsed and computed.
                group.tests[t].scoring = t % 2 ? QStringLiteral(" 1x 30") : QStringLiteral(" 2x 40");
            }
        }
        for (int s = 1; s <= ClassRoster::maxStudents; ++s) {
            // Cell (s, 0, 0) carries the student's remark text rather than a grade.
            list.cell(s, 0, 0).text = QStringLiteral("Bemerkung zu Schüler %1: arbeitet mit").arg(s);
            for (int g = 1; g <= GradeList::maxGroups; ++g) {
                for (int t = 1; t <= GradeGroup::maxTests; ++t)
                    list.cell(s, g, t).value = static_cast<qint16>((s * 37 + g * 11 + t * 7) % 300);
            }
        }
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_LoadGradeList(benchmark::State &run)
{
    WorkingState &state = bench().state;
    // Each iteration loads the same file again into the shared state.
    for (auto _ : run)
        benchmark::DoNotOptimize(loadGradeList(state));
}
BENCHMARK(BM_LoadGradeList);

void BM_ComputeAverages(benchmark::State &run)
{
    WorkingState &state = bench().state;
    for (auto _ : run) {
        computeAllStudentAverages(state);
        computeClassAverages(state);
        // Keeps the compiler from dropping the averages' writes to memory, which nothing in the
        // loop reads.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeAverages);

void BM_SaveGradeList(benchmark::State &run)
{
    WorkingState &state = bench().state;
    // Each iteration saves the shared state over the same file.
    for (auto _ : run)
        benchmark::DoNotOptimize(saveGradeList(state));
}
BENCHMARK(BM_SaveGradeList);

// The baseline: the same file read whole and replaced through the same atomic writer.
void BM_RawReadAndAtomicWrite(benchmark::State &run)
{
    FileIo &files = bench().state.files;
    const QString &path = bench().path;
    for (auto _ : run) {
        QByteArray bytes;
        QString error;
        // The bytes just read are written back unchanged, so the file the other benchmarks use
        // stays the same.
        bool done = files.readAll(path, bytes, error);
        auto replacement = files.beginReplace(path, error);
        done = done && replacement && replacement->write(bytes, error) && replacement->commit(error);
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_RawReadAndAtomicWrite);

// Keeps the time per iteration of every benchmark run.
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &t = reporter.times;
    const char *parts[] = {"BM_LoadGradeList", "BM_ComputeAverages", "BM_SaveGradeList",
                           "BM_RawReadAndAtomicWrite"};
    // All four runs are needed for the ratio; a filter that skipped any of them exits with 0.
    for (const char *name : parts) {
        if (!t.count(name))
            return 0; // a filtered run: no ratio
    }
    const double total = t.at("BM_LoadGradeList") + t.at("BM_ComputeAverages") + t.at("BM_SaveGradeList");
    // For example, load 0.4 + compute 0.2 + save 0.6 = 1.2 against a baseline of 0.8 gives 1.50,
    // which is within the limit of 2.
    const double ratio = total / t.at("BM_RawReadAndAtomicWrite");
    std::printf("load + compute + save / raw read + atomic write = %.2f (limit 2)\n", ratio);
    return ratio <= 2.0 ? 0 : 1;
}
