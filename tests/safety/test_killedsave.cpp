#include <csignal>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include "grades/gradelistfile.h"
#include "state/filecatalog.h"
#include "gradebookfolder.h"
#include "platform/cancellingprompter.h"

namespace {

constexpr int kRuns = 300;
constexpr qint64 kTimeBudgetMs = 17000;

// Exit codes of a child that ended by itself instead of being killed.
constexpr int kChildSaveFailed = 3;
constexpr int kChildLoopEnded = 4;

void pauseMicroseconds(qint64 us)
{
    timespec pause{static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

} // namespace

// A program that saves a grade list over and over is killed at random moments: the file is
// always one of the two versions it writes, whole, and nothing it leaves behind is listed as a
// data file.
class TestKilledSave : public QObject
{
    Q_OBJECT

private:
    CancellingPrompter m_prompter;

    // The remark of the first student switches between a short and a long text, so the two
    // versions differ in their length too.
    static void setVersion(WorkingState &state, bool longer)
    {
        state.gradeList.cell(1, 0, 0).text =
            longer ? QStringLiteral("eine deutlich längere Bemerkung, ").repeated(8)
                   : QStringLiteral("kurz");
    }

    // Tells the parent through `ready` that it starts, then saves in a loop until it is killed;
    // never returns.
    [[noreturn]] static void saveForever(WorkingState &state, int ready)
    {
        const char start = 's';
        if (::write(ready, &start, 1) != 1)
            ::_exit(kChildSaveFailed);
        for (int i = 0; i < 1000000; ++i) {
            setVersion(state, i % 2 == 0);
            if (!saveGradeList(state))
                ::_exit(kChildSaveFailed);
        }
        ::_exit(kChildLoopEnded);
    }

private slots:
    void killedSaveLeavesOldOrNewFile()
    {
        GradeBookFolder folder(m_prompter);
        QVERIFY(folder.isValid());
        WorkingState &state = folder.state();
        const QString file = folder.path(QStringLiteral("m9a.n07"));

        setVersion(state, true);
        QVERIFY(saveGradeList(state));
        const QByteArray longer = folder.bytes(QStringLiteral("m9a.n07"));
        QElapsedTimer timing;
        timing.start();
        constexpr int kTimedSaves = 10;
        for (int i = 0; i < kTimedSaves; ++i) {
            setVersion(state, false);
            QVERIFY(saveGradeList(state));
        }
        const qint64 saveUs = std::max<qint64>(50, timing.nsecsElapsed() / 1000 / kTimedSaves);
        const QByteArray shorter = folder.bytes(QStringLiteral("m9a.n07"));
        QVERIFY(longer.size() > shorter.size() + 200);

        int runs = 0;
        int foundShorter = 0;
        int foundLonger = 0;
        QElapsedTimer budget;
        budget.start();
        while (runs < kRuns && budget.elapsed() < kTimeBudgetMs) {
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0)
                saveForever(state, ready[1]);
            char start = 0;
            const bool started = ::read(ready[0], &start, 1) == 1;
            ::close(ready[0]);
            ::close(ready[1]);
            // Anywhere within the first two saves, the start of the first one included.
            if (started)
                pauseMicroseconds(QRandomGenerator::global()->bounded(2 * saveUs));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                     qPrintable(QStringLiteral("the child ended by itself with %1")
                                    .arg(WEXITSTATUS(status))));
            ++runs;

            const QByteArray found = folder.bytes(QStringLiteral("m9a.n07"));
            QVERIFY2(found == shorter || found == longer,
                     qPrintable(QStringLiteral("run %1 left %2 bytes, neither version")
                                    .arg(runs).arg(found.size())));
            ++(found == longer ? foundLonger : foundShorter);

            refreshCatalog(state);
            QCOMPARE(state.catalog.gradeListFiles, QStringList{QStringLiteral("m9a.n07")});
            QCOMPARE(state.catalog.classFiles, QStringList{QStringLiteral("9a07.quk")});
        }
        QVERIFY(QFileInfo(file).isFile());
        const qsizetype leftOver = folder.fileNames().size() - 3;
        qInfo("%d runs killed in %lld ms (a save takes about %lld us): %d left the shorter, %d "
              "the longer version; %lld temporary files left behind",
              runs, budget.elapsed(), saveUs, foundShorter, foundLonger,
              static_cast<long long>(leftOver));
        QVERIFY(runs >= 50);
        QVERIFY(foundShorter > 0 && foundLonger > 0);
    }
};

QTEST_GUILESS_MAIN(TestKilledSave)
#include "test_killedsave.moc"
