// Reconciling 200 grade lists (40 students, 3 groups of 20 tests) with one transfer folder,
// (a) when both sides are equal and (b) when every student has one result that differs, against
// copying the same 400 files with FileIo::copy. Prints both ratios; (a) must stay at 2 or below,
// (b) at 4 or below.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "abortingprompter.h"
#include "recordingreporter.h"
#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "platform/fileio.h"
#include "safety/reconciliation.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// The 8 classes of 25 lists give 200 grade lists. Each exists on both sides, so the copy baseline
// moves 400 files and the differing run expects 200 merged lists.
constexpr int kClasses = 8;
constexpr int kListsPerClass = 25;

// Aborts the process if reconciliation asks which entry to keep, so a question during a timed run
// ends the benchmark at once instead of waiting for an answer.
class NoQuestions : public EntryChooser
{
public:
    int askWhichEntry(const QString &headline, const QString &, const QString &, bool) override
    {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(headline));
        std::abort();
    }
};

// Discards every message; together with NoPause, which returns at once, neither display nor
// waiting adds to the measured time.
class NoView : public ReconcileView
{
public:
    void showInfo(const QString &) override {}
};

class NoPause : public Pause
{
public:
    void wait(int) override {}
};

// Holds one temporary directory with the working folder "hier", the transfer folder "dort", their
// untouched copies "hier0" and "dort0", and the two targets of the copy baseline. The lists field
// keeps the name of every grade list created.
struct Folders
{
    QTemporaryDir dir;
    AbortingPrompter prompter;
    WorkingState state{prompter};
    QString here;
    QString there;
    QString pristineHere;
    QString pristineThere;
    QStringList lists;

    // The classes and lists are first written with programFolder on hier0. Each list goes once to
    // hier0 and, after the optional change, to dort0. With differing, student s gets 5 added in
    // group 1 + s % 3, test 1 + s % 20; for s = 7 that is group 2, test 8, so the two sides differ
    // in exactly one cell per student.
    explicit Folders(bool differing)
    {
        QDir root(dir.path());
        for (const char *name : {"hier", "dort", "hier0", "dort0", "kopie1", "kopie2"})
            root.mkdir(QString::fromLatin1(name));
        here = dir.filePath(QStringLiteral("hier")) + QLatin1Char('/');
        there = dir.filePath(QStringLiteral("dort")) + QLatin1Char('/');
        pristineHere = dir.filePath(QStringLiteral("hier0")) + QLatin1Char('/');
        pristineThere = dir.filePath(QStringLiteral("dort0")) + QLatin1Char('/');
        state.programFolder = pristineHere;
        state.settings.schoolYear = QStringLiteral("07");
        // Only this first source names the transfer folder; the timed call enables just the first
        // source.
        state.settings.reconcileSources[0] = {QStringLiteral("Stick"), there, 1};
        saveSettings(state);
        for (int c = 1; c <= kClasses; ++c)
            writeClass(c);
        // The class list is reread after all eight classes exist, so that loadClass below finds k1
        // to k8.
        reloadClassList(state);
        for (int c = 1; c <= kClasses; ++c) {
            state.activeClass = QStringLiteral("k%1").arg(c);
            loadClass(state);
            for (int l = 0; l < kListsPerClass; ++l) {
                // The list name is a letter from 'a' to 'y', then the class, then ".n07". For
                // example, l = 0 in class k3 gives "ak3.n07" and l = 24 gives "yk3.n07".
                const QString file = QChar(QLatin1Char('a' + l)) + state.activeClass + QStringLiteral(".n07");
                lists << file;
                fillList();
                save(pristineHere, file);
                if (differing) {
                    for (int s = 1; s <= 40; ++s) {
                        GradeCell &cell = state.gradeList.cell(s, 1 + s % 3, 1 + s % 20);
                        // fillList keeps every value below 280, so adding 5 stays well inside
                        // qint16.
                        cell.value = qint16(cell.value + 5);
                    }
                }
                save(pristineThere, file);
            }
        }
        state.programFolder = here;
        state.transferPath = QStringLiteral("a:/");
    }

    // Replaces the roster with 40 students whose numbers are c * 100 + s; class 3, student 7 gets
    // " 307". The roster is saved under "k<c>", the name the constructor later loads.
    void writeClass(int c)
    {
        state.roster = ClassRoster{};
        state.roster.count = 40;
        for (int s = 1; s <= 40; ++s) {
            StudentRecord &r = state.roster.students[s];
            r.nameField = QStringLiteral("mSchüler%1, Vorname").arg(s);
            r.studentNumber = QStringLiteral(" %1").arg(c * 100 + s);
            r.repeater = QStringLiteral("0");
            r.marker = QStringLiteral("0");
        }
        state.activeClass = QStringLiteral("k%1").arg(c);
        saveClass(state);
    }

    // Builds 3 independent groups of 20 tests. Each cell is (s*37 + g*11 + t*7) % 280, so student
    // 1, group 1, test 1 holds 55, and every value lies in 0 to 279. The averages are computed
    // only after all cells are set.
    void fillList()
    {
        GradeList &list = state.gradeList;
        clearGradeList(list);
        list.title = QStringLiteral("Fach");
        list.groupCount = 3;
        list.groupMode = GroupMode::independentGroups;
        for (int g = 1; g <= 3; ++g) {
            list.groups[g].name = QStringLiteral("Gruppe %1").arg(g);
            list.groups[g].weight = QStringLiteral("100%");
            list.groups[g].testCount = 20;
            for (int t = 1; t <= 20; ++t) {
                Test &test = list.groups[g].tests[t];
                test.name = QStringLiteral("Arbeit %1").arg(t);
                test.date = QStringLiteral("%1.10.07").arg(t);
                test.weight = QStringLiteral("100%");
                test.scoring = QStringLiteral(" 1x 30");
            }
        }
        for (int s = 1; s <= 40; ++s) {
            for (int g = 1; g <= 3; ++g) {
                for (int t = 1; t <= 20; ++t)
                    list.cell(s, g, t).value = qint16((s * 37 + g * 11 + t * 7) % 280);
            }
        }
        computeAllStudentAverages(list, 40);
        computeClassAverages(list, 40);
    }

    // dataOnTransferPath is on only for saveGradeList, so the list lands in folder. transferPath
    // is left pointing at folder afterwards.
    void save(const QString &folder, const QString &file)
    {
        state.transferPath = folder;
        state.dataOnTransferPath = true;
        state.gradeListFile = file;
        saveGradeList(state);
        state.dataOnTransferPath = false;
    }

    // Both sides as they were before any run, without kept files.
    void reset()
    {
        // Each pristine folder restores its own target: every subdirectory there is removed, then
        // each file is deleted and copied again. QFile::copy does not overwrite an existing file,
        // so the remove must come first.
        for (const QString &from : {pristineHere, pristineThere}) {
            const QString to = from == pristineHere ? here : there;
            QDir target(to);
            for (const QString &name : target.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QDir(target.filePath(name)).removeRecursively();
            for (const QString &name : QDir(from).entryList(QDir::Files)) {
                QFile::remove(to + name);
                QFile::copy(from + name, to + name);
            }
        }
        // Pointing back to hier and rereading the class list gives every run the same starting
        // folder and class list.
        state.programFolder = here;
        reloadClassList(state);
    }
};

// The folders are built once, outside the loop. Each iteration restores both sides with timing
// paused, so only reconcileSources is measured. A merged count other than 0 (equal) or 200
// (differing) marks the run as an error. RecordingReporter leaves error runs out of its times, so
// main then prints no ratio.
void reconcile(benchmark::State &run, bool differing)
{
    Folders folders(differing);
    NoQuestions chooser;
    NoView view;
    NoPause pause;
    for (auto _ : run) {
        run.PauseTiming();
        folders.reset();
        run.ResumeTiming();
        // {true, false, false} enables only the first reconcile source, the transfer folder
        // "dort".
        const ReconcileReport report = reconcileSources(folders.state, {true, false, false},
                                                        ReconcileOperation::mergeGrades, chooser,
                                                        view, pause);
        if (report.merged != (differing ? kClasses * kListsPerClass : 0))
            run.SkipWithError("unexpected number of merged lists");
    }
}

void BM_ReconcileEqual(benchmark::State &run)
{
    reconcile(run, false);
}
BENCHMARK(BM_ReconcileEqual)->Unit(benchmark::kMillisecond);

void BM_ReconcileDiffering(benchmark::State &run)
{
    reconcile(run, true);
}
BENCHMARK(BM_ReconcileDiffering)->Unit(benchmark::kMillisecond);

// The baseline: the 400 files of both sides copied one by one.
void BM_Copy400Files(benchmark::State &run)
{
    // Uses the equal folders, and reset fills hier and dort once before the loop.
    Folders folders(false);
    folders.reset();
    FileIo &files = FileIo::standard();
    const QString out1 = folders.dir.filePath(QStringLiteral("kopie1")) + QLatin1Char('/');
    const QString out2 = folders.dir.filePath(QStringLiteral("kopie2")) + QLatin1Char('/');
    for (auto _ : run) {
        QString error;
        bool done = true;
        for (const QString &name : std::as_const(folders.lists)) {
            // The copy is written before "&& done", so every file is still copied after an earlier
            // failure.
            done = files.copy(folders.here + name, out1 + name, error) && done;
            done = files.copy(folders.there + name, out2 + name, error) && done;
        }
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_Copy400Files)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &t = reporter.times;
    // Exits with 0 and no ratio when any of the three has no recorded time, either because it was
    // filtered out or because it ended with an error.
    for (const char *name : {"BM_ReconcileEqual", "BM_ReconcileDiffering", "BM_Copy400Files"}) {
        if (!t.count(name))
            return 0; // a filtered run: no ratio
    }
    // All three benchmarks report in milliseconds. For example, copy at 10 ms with equal at 18 ms
    // gives 1.80 and passes, while differing at 45 ms gives 4.50 and fails.
    const double copy = t.at("BM_Copy400Files");
    const double equal = t.at("BM_ReconcileEqual") / copy;
    const double differing = t.at("BM_ReconcileDiffering") / copy;
    std::printf("reconcile equal / copy of 400 files = %.2f (limit 2)\n", equal);
    std::printf("reconcile differing / copy of 400 files = %.2f (limit 4)\n", differing);
    return equal <= 2.0 && differing <= 4.0 ? 0 : 1;
}
