// The encrypted backup of a full school year (40 classes, 200 grade lists of 40 students with 3
// groups of 20 tests) against the plain backup of the same files into the transfer path. The key
// derivation is measured on its own with the program's limits and left out of the ratio: the
// encrypted backup in the comparison derives its key with the smallest limits. Prints the ratio;
// it must stay at 1.5 or below.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "abortingprompter.h"
#include "recordingreporter.h"
#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "safety/backupset.h"
#include "safety/encryptedbackup.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// Each of the 40 classes gets one class file and five grade lists, so 200 lists in all; the plain
// backup below expects 40 × (5 + 1) = 240 copied files.
constexpr int kClasses = 40;
constexpr int kListsPerClass = 5;

// Gives the backups a view that discards every phase and the closing call, so nothing is shown
// during a timed run.
class NoView : public BackupView
{
public:
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

// A program folder of school year 07 with the classes and lists, and an empty transfer folder.
struct SchoolYear
{
    QTemporaryDir dir;
    AbortingPrompter prompter;
    // Members are built in declaration order, so the prompter exists before the state takes it;
    // putting this line above the prompter would hand the state an unbuilt object.
    WorkingState state{prompter};
    NoView view;

    SchoolYear()
    {
        QDir(dir.path()).mkdir(QStringLiteral("programm"));
        QDir(dir.path()).mkdir(QStringLiteral("stick"));
        state.programFolder = dir.filePath(QStringLiteral("programm")) + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        // The settings are saved before any class or list, with school year 07, which matches the
        // .n07 ending of the list names below.
        saveSettings(state);
        for (int c = 1; c <= kClasses; ++c) {
            writeClass(c);
            for (int l = 0; l < kListsPerClass; ++l) {
                // The same grade list object is refilled for every file; the seed c + l makes
                // neighbouring lists differ in their values.
                fillList(c + l);
                // The list letter comes from l and the class from c: l = 0, c = 3 gives "ak3.n07";
                // l = 4, c = 40 gives "ek40.n07".
                state.gradeListFile = QChar(QLatin1Char('a' + l)) + QStringLiteral("k%1.n07").arg(c);
                saveGradeList(state);
            }
        }
        // Set only after every file is saved in the program folder; the backups copy into this
        // stick folder, which starts empty.
        state.transferPath = dir.filePath(QStringLiteral("stick")) + QLatin1Char('/');
    }

    void writeClass(int c)
    {
        // Reset for every class so that nothing from the previous class's roster remains.
        state.roster = ClassRoster{};
        state.roster.count = 40;
        for (int s = 1; s <= 40; ++s) {
            StudentRecord &r = state.roster.students[s];
            r.nameField = QStringLiteral("mSchüler%1, Vorname").arg(s);
            // Student numbers are c × 100 + s with a leading space, so class 3 student 7 gets "
            // 307"; with at most 40 students they never collide across classes.
            r.studentNumber = QStringLiteral(" %1").arg(c * 100 + s);
            r.repeater = QStringLiteral("0");
            r.marker = QStringLiteral("0");
        }
        state.activeClass = QStringLiteral("k%1").arg(c);
        saveClass(state);
    }

    void fillList(int seed)
    {
        GradeList &list = state.gradeList;
        // Clearing first drops the groups, tests and cells of the list that was saved before.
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
                    list.cell(s, g, t).value = qint16((s * 37 + g * 11 + t * 7 + seed) % 280);
            }
        }
        // The averages are computed before the save, so each saved file carries them.
        computeAllStudentAverages(list, 40);
        computeClassAverages(list, 40);
    }
};

// The year is built once, on the first call, after main has created the QCoreApplication. Both
// backup benchmarks share it, and its construction falls outside their timed loops.
SchoolYear &schoolYear()
{
    static SchoolYear year;
    return year;
}

void BM_PlainBackup(benchmark::State &run)
{
    SchoolYear &year = schoolYear();
    // Every iteration backs up the same program folder into the same transfer folder.
    for (auto _ : run) {
        const BackupReport report =
            copyBackupSet(year.state, BackupDirection::Backup, defaultBackupChoice, year.view);
        // Only a full copy counts; any other count marks the benchmark as failed instead of timing
        // a partial backup.
        if (report.copied != kClasses * (kListsPerClass + 1))
            run.SkipWithError("not every file was copied");
    }
}
BENCHMARK(BM_PlainBackup)->Unit(benchmark::kMillisecond);

void BM_EncryptedBackup(benchmark::State &run)
{
    SchoolYear &year = schoolYear();
    for (auto _ : run) {
        QByteArray password("Bench-Kennwort 1");
        if (!backupEncrypted(year.state, defaultBackupChoice, password, year.view,
                             EncryptedArchive::smallestLimits))
            run.SkipWithError("the archive was not written");
    }
}
BENCHMARK(BM_EncryptedBackup)->Unit(benchmark::kMillisecond);

// The key derivation with the program's limits, on its own: an archive of no files.
void BM_KeyDerivation(benchmark::State &run)
{
    for (auto _ : run) {
        // Sealing no files leaves the derivation of the key as nearly all of the work, now with
        // the program's own limits.
        const QByteArray archive = EncryptedArchive::seal({}, QByteArray("Bench-Kennwort 1"),
                                                          EncryptedArchive::schoolLaptopLimits);
        // An empty archive is taken as the sign that the derivation could not get its memory.
        if (archive.isEmpty())
            run.SkipWithError("no memory for the key derivation");
        benchmark::DoNotOptimize(archive.data());
    }
}
// The derivation is costly, so the run is held to a fixed five iterations instead of the library's
// own count.
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The reporter's times are looked up by benchmark name once all runs are done.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &t = reporter.times;
    if (!t.count("BM_PlainBackup") || !t.count("BM_EncryptedBackup"))
        return 0; // a filtered run: no ratio
    // For example, 300 ms encrypted against 250 ms plain gives 1.20, which is within the limit.
    const double ratio = t.at("BM_EncryptedBackup") / t.at("BM_PlainBackup");
    std::printf("encrypted backup / plain backup of 40 classes and 200 lists = %.2f (limit 1.5)\n",
                ratio);
    if (t.count("BM_KeyDerivation"))
        std::printf("key derivation alone (Argon2id, opslimit %u, memlimit %llu MiB) = %.0f ms\n",
                    EncryptedArchive::schoolLaptopLimits.opsLimit,
                    static_cast<unsigned long long>(EncryptedArchive::schoolLaptopLimits.memLimit >> 20),
                    t.at("BM_KeyDerivation"));
    // A ratio above 1.5 makes the program exit with 1, so whoever runs it sees the check fail.
    return ratio <= 1.5 ? 0 : 1;
}
