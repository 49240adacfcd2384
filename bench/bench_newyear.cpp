// The change to a new school year on a program folder of 40 classes of 30 students, 200 grade
// lists and 1,200 pictures of 30 KB, answered Yes and Yes (the old data are deleted), each
// iteration on a fresh copy of the folder; against one plain copy of the same files with the
// file layer (FileIo::copy) in the same run. Prints the RATIO of the two in real time, since
// the change is as much waiting for the disk as it is work.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "classes/classfile.h"
#include "classes/studentpicture.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "safety/newschoolyear.h"
#include "state/filecatalog.h"
#include "state/gradelist.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "recordingreporter.h"

namespace {

constexpr int classCount = 40;
constexpr int studentsPerClass = 30;
constexpr int gradeListCount = 200;
constexpr int pictureBytes = 30 * 1024;

// Yes to both questions, OK to the closing message; anything else is a fault of the benchmark.
class GoAheadPrompter : public Prompter
{
public:
    Answer ask(Icon, Buttons buttons, const QString &, const QString &text, Answer) override
    {
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::Ok:
            if (text.contains(QStringLiteral("Die Daten des alten Schuljahrs")))
                return Answer::Ok;
            break;
        default:
            break;
        }
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::abort();
    }
    void beep() override {}
    void processEvents() override {}
};

// The program folder that every iteration starts from.
struct Template
{
    QTemporaryDir dir;
    QStringList names;

    Template()
    {
        GoAheadPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = path();
        state.settings.schoolYear = QStringLiteral("07");
        saveSettings(state);
        QRandomGenerator random(7);
        for (int c = 0; c < classCount; ++c) {
            state.activeClass = QStringLiteral("%1%2").arg(5 + c % 5).arg(QLatin1Char('a' + c / 5));
            ClassRoster &roster = state.roster;
            roster.count = studentsPerClass;
            roster.classHeader = QStringLiteral("Klassenlehrer");
            for (int s = 1; s <= studentsPerClass; ++s) {
                StudentRecord &student = roster.students[s];
                student.clear();
                student.nameField = (s % 2 ? QStringLiteral("f") : QStringLiteral("m"))
                    + QStringLiteral("Name%1, Vorname").arg(s, 2, 10, QLatin1Char('0'));
                student.studentNumber = QStringLiteral(" %1").arg(c * studentsPerClass + s);
                student.repeater = QStringLiteral("0");
                student.marker = QStringLiteral("0");
                QByteArray picture(pictureBytes, Qt::Uninitialized);
                random.fillRange(reinterpret_cast<quint32 *>(picture.data()), pictureBytes / 4);
                QFile file(Paths::join(path(), pictureFileName(student.studentNumber)));
                file.open(QIODevice::WriteOnly);
                file.write(picture);
            }
            saveClass(state);
            for (int l = 0; l < gradeListCount / classCount; ++l) {
                closeGradeList(state);
                state.gradeList.title = QStringLiteral("Fach %1").arg(l);
                state.gradeListFile = QLatin1Char('a' + l) + state.activeClass + QStringLiteral(".n07");
                saveGradeList(state);
            }
        }
        names = QDir(path()).entryList(QDir::Files, QDir::Name);
    }

    QString path() const { return dir.path() + QLatin1Char('/'); }
};

Template &source()
{
    static Template instance;
    return instance;
}

void copyPlainly(const QString &to)
{
    for (const QString &name : std::as_const(source().names))
        QFile::copy(Paths::join(source().path(), name), Paths::join(to, name));
}

void BM_NewSchoolYear(benchmark::State &run)
{
    for (auto _ : run) {
        run.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        copyPlainly(dir->path());
        GoAheadPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir->path() + QLatin1Char('/');
        loadSettings(state);
        refreshCatalog(state);
        listClassesOfYear(state);
        run.ResumeTiming();
        if (!startNewSchoolYear(state))
            run.SkipWithError("the new school year was not entered");
        run.PauseTiming();
        dir.reset();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_NewSchoolYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: every file of the folder copied once with the file layer.
void BM_CopyOnce(benchmark::State &run)
{
    FileIo &files = FileIo::standard();
    for (auto _ : run) {
        run.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        run.ResumeTiming();
        for (const QString &name : std::as_const(source().names)) {
            QString error;
            if (!files.copy(Paths::join(source().path(), name), Paths::join(dir->path(), name), error))
                run.SkipWithError("a copy failed");
        }
        run.PauseTiming();
        dir.reset();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_CopyOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    source();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto &t = reporter.times;
    const auto year = t.find("BM_NewSchoolYear/real_time");
    const auto copy = t.find("BM_CopyOnce/real_time");
    if (year == t.end() || copy == t.end())
        return 0; // a filtered run: no ratio
    const double ratio = year->second / copy->second;
    std::printf("RATIO %.2f: new school year / one copy of its %lld files (limit 4)\n", ratio,
                static_cast<long long>(source().names.size()));
    return ratio < 4 ? 0 : 1;
}
