// The start-up with a program folder of 60 class files and 120 grade lists of the school year,
// from `startUp` until both main windows are shown and painted (offscreen), against the same Qt
// showing an empty main window of the grade book's size with a list of 120 lines. Prints the
// ratio of the two in processor time, which other work on the machine hardly disturbs, and in
// real time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>

#include "app/gradebookwindow.h"
#include "app/startup.h"
#include "classes/classfile.h"
#include "classes/studentwindow.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "abortingprompter.h"
#include "recordingreporter.h"
#include "platform/singleinstance.h"

namespace {

constexpr int classCount = 60;
constexpr int listsPerClass = 2;

// The program folder: settings, 60 classes of 28 students, two grade lists of each class with
// three groups of tests.
struct Folder
{
    QTemporaryDir dir;
    AbortingPrompter prompter;

    Folder()
    {
        WorkingState state(prompter);
        state.programFolder = path();
        state.settings.schoolYear = QStringLiteral("07");
        saveSettings(state);
        for (int c = 0; c < classCount; ++c) {
            state.activeClass = QStringLiteral("%1%2").arg(5 + c / 10).arg(QLatin1Char('a' + c % 10));
            fillRoster(state, c);
            saveClass(state);
            for (const char *subject : {"Mathematik", "Deutsch"}) {
                fillGradeList(state, QString::fromLatin1(subject));
                state.gradeListFile = QLatin1Char(subject[0] + 32) + state.activeClass + QStringLiteral(".n07");
                saveGradeList(state);
            }
        }
    }

    QString path() const { return dir.path() + QLatin1Char('/'); }

    static void fillRoster(WorkingState &state, int c)
    {
        state.roster.count = 28;
        for (int s = 1; s <= 28; ++s) {
            StudentRecord &student = state.roster.students[s];
            student.clear();
            student.nameField = (s % 2 ? QStringLiteral("f") : QStringLiteral("m"))
                + QStringLiteral("Name%1, Vorname").arg(s);
            student.studentNumber = QStringLiteral(" %1").arg(c * 40 + s);
            student.repeater = QStringLiteral("0");
            student.marker = QStringLiteral("0");
        }
    }

    static void fillGradeList(WorkingState &state, const QString &title)
    {
        GradeList &list = state.gradeList;
        clearGradeList(list);
        list.title = title;
        list.groupCount = 3;
        list.groupMode = GroupMode::independentGroups;
        for (int g = 1; g <= 3; ++g) {
            list.groups[g].name = QStringLiteral("Gruppe %1").arg(g);
            list.groups[g].weight = QStringLiteral("100%");
            list.groups[g].testCount = 8;
            for (int t = 1; t <= 8; ++t) {
                list.groups[g].tests[t] = Test{QStringLiteral("Arbeit %1").arg(t),
                                               QStringLiteral("%1.10.07").arg(t),
                                               QStringLiteral("100%"), QStringLiteral("0")};
                for (int s = 1; s <= 28; ++s)
                    list.cell(s, g, t).value = qint16(100 + (s * 37 + g * 11 + t * 7) % 500);
            }
        }
        computeAllStudentAverages(state);
        computeClassAverages(state);
    }
};

Folder &folder()
{
    static Folder instance;
    return instance;
}

void BM_StartUp(benchmark::State &run)
{
    const QString path = folder().path();
    for (auto _ : run) {
        AbortingPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = path;
        SingleInstance instance(path);
        MainWindows windows;
        if (!startUp(state, instance, windows) || !windows.gradeBook->isVisible())
            run.SkipWithError("the main window was not shown");
        QApplication::processEvents();
        run.PauseTiming();
        windows.gradeBook.reset();
        windows.studentWindow.reset();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// The baseline: an empty main window of the grade book's size with a list of 120 lines.
void BM_EmptyWindowWithList(benchmark::State &run)
{
    for (auto _ : run) {
        auto window = std::make_unique<QMainWindow>();
        auto *list = new QListWidget(window.get());
        window->setCentralWidget(list);
        window->resize(766, 499);
        for (int i = 0; i < classCount * listsPerClass; ++i)
            list->addItem(QStringLiteral("Fach %1").arg(i));
        window->show();
        QApplication::processEvents();
        run.PauseTiming();
        window.reset();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_EmptyWindowWithList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [](const std::map<std::string, double> &t) {
        return t.at("BM_StartUp") / t.at("BM_EmptyWindowWithList");
    };
    if (!reporter.cpuTimes.count("BM_StartUp") || !reporter.cpuTimes.count("BM_EmptyWindowWithList"))
        return 0; // a filtered run: no ratio
    const double cpu = ratio(reporter.cpuTimes);
    std::printf("start-up with 60 classes and 120 grade lists / empty window with 120 lines = %.2f "
                "in processor time (limit 5), %.2f in real time\n",
                cpu, ratio(reporter.times));
    return cpu <= 5 ? 0 : 1;
}
