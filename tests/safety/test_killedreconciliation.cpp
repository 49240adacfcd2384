#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "gradeoracle.h"
#include "killedrun.h"
#include "memorytemp.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "reconcilefolders.h"
#include "slowfileio.h"
#include "recordingviews.h"
#include "safety/reconciliation.h"

namespace {

const QDateTime kNow({2007, 10, 1}, {8, 15, 30});
const QString kYear = QStringLiteral("07");

class FirstEntry : public EntryChooser
{
public:
    int askWhichEntry(const QString &, const QString &, const QString &, bool) override { return 1; }
};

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

using Snapshot = QMap<QString, QByteArray>;

bool isKept(const QString &name)
{
    return name.startsWith(QStringLiteral("Vor dem Abgleich"));
}

bool isGradeList(const QString &name)
{
    return name.endsWith(QStringLiteral(".n07"), Qt::CaseInsensitive);
}

// The program folder and the transfer folders of one run, before and after.
struct World
{
    explicit World(bool mergeOnly) : mergeOnly(mergeOnly), folders(prompter, slow)
    {
        if (mergeOnly)
            writeMergePair();
        else
            folders.writeThreeSourceExample();
        folders.state().views = &views;
    }

    // Only "m9a.n07", here and in transfer folder 1, each with results the other lacks, so that
    // the merge rewrites both copies: 30 students, 10 tests.
    void writeMergePair()
    {
        folders.writeClass(QStringLiteral("9a"), 30);
        QStringList tests;
        for (int t = 1; t <= 10; ++t)
            tests << QStringLiteral("Test %1").arg(t);
        GradeList here = ReconcileFolders::list(QStringLiteral("Mathematik"), tests);
        GradeList there = here;
        for (int s = 1; s <= 30; ++s) {
            for (int t = 1; t <= 10; ++t) {
                const qint16 value = qint16(100 + (s * 7 + t * 13) % 500);
                ((s + t) % 3 == 0 ? here : there).cell(s, 1, t).value = value;
                if ((s + t) % 5 == 0)
                    here.cell(s, 1, t).value = qint16(value + 10);
            }
        }
        folders.writeList(folders.here(), QStringLiteral("m9a.n07"), QStringLiteral("9a"), here);
        folders.writeList(folders.source(0), QStringLiteral("m9a.n07"), QStringLiteral("9a"), there);
        refreshCatalog(folders.state());
    }

    QStringList paths() const
    {
        return {folders.here(), folders.source(0), folders.source(1), folders.source(2)};
    }

    QList<Snapshot> snapshot() const
    {
        // The settings name the transfer folders, whose paths differ from world to world.
        const QByteArray root = QFileInfo(folders.here().chopped(1)).absolutePath().toUtf8();
        QList<Snapshot> all;
        for (const QString &path : paths()) {
            Snapshot files = ReconcileFolders::snapshot(path);
            for (QByteArray &bytes : files)
                bytes.replace(root, "<root>");
            all << files;
        }
        return all;
    }

    QSet<QString> grades() const
    {
        QSet<QString> all;
        for (const QString &path : paths())
            all += gradesBelow(path, kYear, {folders.here()});
        return all;
    }

    ReconcileReport run(const std::array<bool, 3> &chosen, ReconcileOperation operation)
    {
        FirstEntry chooser;
        NoView view;
        NoPause pause;
        return reconcileSources(folders.state(), chosen, operation, chooser, view, pause, kNow);
    }

    bool mergeOnly;
    SlowFileIo slow;
    CancellingPrompter prompter;
    ReconcileFolders folders;
    RecordingViews views;
};

// What is wrong after a run killed at any moment: a file of before gone, a class file or
// settings file that is neither its version before nor this computer's, a file listed as a
// data file that is none, a grade of before that no file holds any more, or a folder that
// does not start without a message. Empty when all holds.
QString checkKilled(const World &world, const QList<Snapshot> &before, const QList<Snapshot> &clean,
                    const QSet<QString> &grades)
{
    const QList<Snapshot> after = world.snapshot();
    for (int f = 0; f < after.size(); ++f) {
        const QString where = QStringLiteral("folder %1: ").arg(f);
        for (auto it = before[f].cbegin(); it != before[f].cend(); ++it) {
            if (!after[f].contains(it.key()))
                return where + QStringLiteral("lost ") + it.key();
        }
        for (auto it = after[f].cbegin(); it != after[f].cend(); ++it) {
            const QString &name = it.key();
            if (isKept(name))
                continue;
            // With one pair merged, each copy is its version before or the merged one.
            if (isGradeList(name) && (!world.mergeOnly || !clean[f].contains(name)))
                continue;
            // A temporary file of a replacement may stay; the program never takes it up.
            if (!before[f].contains(name) && !clean[f].contains(name))
                continue;
            if (it.value() != before[f].value(name) && it.value() != before[0].value(name)
                && it.value() != clean[f].value(name))
                return where + QStringLiteral("broken ") + name;
        }
        CancellingPrompter silent;
        WorkingState state(silent);
        state.programFolder = world.paths()[f];
        state.settings.schoolYear = kYear;
        refreshCatalog(state);
        for (const QString &name : state.catalog.gradeListFiles + state.catalog.classFiles) {
            if (!before[f].contains(name) && !clean[f].contains(name))
                return where + QStringLiteral("listed as data: ") + name;
        }
    }
    const QStringList lost = missingGrades(grades, {world.grades()});
    if (!lost.isEmpty())
        return QStringLiteral("lost grades ") + lost.join(QStringLiteral(", "));
    QStringList messages = startMessages(world.folders.here(), kYear, true);
    for (int i = 0; i < 3; ++i)
        messages += startMessages(world.folders.source(i), kYear, false, world.folders.here());
    if (!messages.isEmpty())
        return QStringLiteral("a start asks: ") + messages.join(QLatin1Char('\n'));
    return {};
}

} // namespace

// The reconciliation and the merge of a grade list killed at random moments: every grade of
// both sides is still in the program folder, a transfer folder or the kept files, every file
// is whole, and both folders start without a message.
class TestKilledReconciliation : public QObject
{
    Q_OBJECT

private slots:
    void killedRunKeepsEveryGrade_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("mergeOnly");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("budgetMs");
        // The merge of one pair, both copies rewritten.
        QTest::newRow("merge of one pair") << int(ReconcileOperation::mergeGrades) << true << 300 << 5000;
        // All three sources: merges, copies both ways, copies to an empty folder, two passes.
        QTest::newRow("merge, three sources") << int(ReconcileOperation::mergeGrades) << false << 300 << 5000;
        QTest::newRow("grade data") << int(ReconcileOperation::copyGrades) << false << 150 << 2000;
        QTest::newRow("class data") << int(ReconcileOperation::copyClasses) << false << 150 << 2000;
        QTest::newRow("complete data") << int(ReconcileOperation::copyAll) << false << 150 << 2000;
    }

    void killedRunKeepsEveryGrade()
    {
        QFETCH(int, operation);
        QFETCH(bool, mergeOnly);
        QFETCH(int, runs);
        QFETCH(int, budgetMs);
        const TempOnMemory memory;
        const auto op = ReconcileOperation(operation);
        const std::array<bool, 3> chosen =
            mergeOnly ? std::array<bool, 3>{true, false, false} : std::array<bool, 3>{true, true, true};

        // How long a whole run takes here, and what it leaves.
        qint64 runUs = 0;
        QList<Snapshot> clean;
        {
            World world(mergeOnly);
            const QSet<QString> grades = world.grades();
            QVERIFY(grades.size() >= 5);
            QElapsedTimer timing;
            timing.start();
            SlowFileIo::slow = true;
            world.run(chosen, op);
            SlowFileIo::slow = false;
            runUs = std::max<qint64>(100, timing.nsecsElapsed() / 1000);
            clean = world.snapshot();
            QVERIFY(missingGrades(grades, {world.grades()}).isEmpty());
        }

        int killed = 0;
        int done = 0;
        int between = 0; // runs that left some files of before and some of the end
        qint64 windowUs = runUs * 6 / 5;
        QElapsedTimer budget;
        budget.start();
        while (killed + done < runs && budget.elapsed() < budgetMs) {
            World world(mergeOnly);
            const QList<Snapshot> before = world.snapshot();
            const QSet<QString> grades = world.grades();
            bool wasKilled = false;
            runKilledAtRandomMoment([&] { world.run(chosen, op); }, windowUs, wasKilled);
            if (QTest::currentTestFailed())
                return;
            ++(wasKilled ? killed : done);
            // The moments follow the length of a run under the present load of the machine: a
            // run that ended by itself narrows the window, a killed one widens it again.
            windowUs = wasKilled ? std::min(windowUs * 21 / 20 + 1, 4 * runUs) : windowUs * 4 / 5;
            const QString problem = checkKilled(world, before, clean, grades);
            const QList<Snapshot> after = world.snapshot();
            bool anyBefore = false;
            bool anyAfter = false;
            for (int f = 0; f < after.size(); ++f) {
                for (auto it = clean[f].cbegin(); it != clean[f].cend(); ++it) {
                    if (isKept(it.key()) || before[f].value(it.key()) == it.value())
                        continue;
                    (after[f].value(it.key()) == it.value() ? anyAfter : anyBefore) = true;
                }
            }
            between += anyBefore && anyAfter;
            QVERIFY2(problem.isEmpty(),
                     qPrintable(QStringLiteral("run %1: ").arg(killed + done) + problem));
            // The run begun anew finishes what the killed one left, with every grade still there.
            const ReconcileReport again = world.run(chosen, op);
            QVERIFY2(!again.somethingLeftUndone(),
                     qPrintable(QStringLiteral("run %1 again: ").arg(killed + done) + again.closingText()));
            QVERIFY2(missingGrades(grades, {world.grades()}).isEmpty(),
                     qPrintable(QStringLiteral("run %1 again: grades lost").arg(killed + done)));
        }
        qInfo("%d runs killed, %d of them half way, %d ended by themselves (a run takes about "
              "%lld us)",
              killed, between, done, runUs);
        QVERIFY(killed >= 20);
        // The long run over three sources is met half way often, whatever the load of the
        // machine; the window between the two saves of one pair is short.
        if (op == ReconcileOperation::mergeGrades && !mergeOnly)
            QVERIFY(between > 0);
    }
};

QTEST_GUILESS_MAIN(TestKilledReconciliation)
#include "test_killedreconciliation.moc"
