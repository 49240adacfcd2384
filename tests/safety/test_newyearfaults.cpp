#include <csignal>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include "classes/classfile.h"
#include "faultyfileio.h"
#include "newyearfolder.h"
#include "platform/cancellingprompter.h"
#include "safety/newschoolyear.h"

namespace {

constexpr int kKilledRuns = 120;
constexpr qint64 kKillBudgetMs = 15000;

// The user of these runs: Yes to both questions of the change, Cancel at every file error
// prompt, OK to every message.
class GoAheadPrompter : public Prompter
{
public:
    Answer ask(Icon, Buttons buttons, const QString &, const QString &, Answer) override
    {
        ++messages;
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::Ok: return Answer::Ok;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Cancel;
        }
    }
    void beep() override {}
    void processEvents() override {}

    int messages = 0;
};

using Snapshot = std::map<QString, QByteArray>;

// What a fresh start finds after a change that may have been broken off anywhere: it works in
// the old or the new year; in the old one every old file is in its place unchanged, in the new
// one every carried class is there whole; and every old file is unchanged either in its place or
// in the safety folder. Empty when all holds, else what does not.
QString checkAfterwards(const NewYearFolder &folder, const Snapshot &before)
{
    CancellingPrompter prompter;
    auto state = folder.open(prompter, FileIo::standard());
    if (prompter.messages() != 0)
        return QStringLiteral("the settings do not load");
    const QString year = state->settings.schoolYear;
    if (year != QLatin1String("07") && year != QLatin1String("08"))
        return QStringLiteral("school year ") + year;
    const Snapshot after = folder.snapshot();
    const QString safety = QDir(folder.path()).relativeFilePath(folder.safetyFolder());
    for (const auto &[name, bytes] : before) {
        const auto here = after.find(name);
        const bool inPlace = here != after.end() && here->second == bytes;
        const bool ofNewYear = name.endsWith(QStringLiteral("08.quk"), Qt::CaseInsensitive);
        if (year == QLatin1String("07") && !inPlace && !ofNewYear)
            return QStringLiteral("old year without its file ") + name;
        if (inPlace)
            continue;
        QString kept = name;
        kept.replace(QStringLiteral("stick/"), QStringLiteral("Abgleichpfad 1/"));
        const auto copy = after.find(safety + QLatin1Char('/') + kept);
        // A new-year file replaced by the change is kept like the old year's files.
        if (copy == after.end() || copy->second != bytes)
            return QStringLiteral("lost ") + name;
    }
    if (year == QLatin1String("08")) {
        for (const auto &[designation, count] : NewYearFolder::exampleCarried()) {
            state->activeClass = designation;
            if (!loadClass(*state) || state->roster.count != count || prompter.messages() != 0)
                return QStringLiteral("new year without class ") + designation;
        }
    }
    return {};
}

QStringList cleanSteps()
{
    NewYearFolder folder;
    folder.writeExample();
    GoAheadPrompter prompter;
    FaultyFileIo files;
    auto state = folder.open(prompter, files);
    const qsizetype before = files.steps().size();
    if (!startNewSchoolYear(*state))
        return {};
    return files.steps().mid(before);
}

void pauseMicroseconds(qint64 us)
{
    timespec pause{static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

} // namespace

// The change to a new school year broken off at every file step and killed at random moments:
// no old file is ever lost and the program always starts in a whole school year.
class TestNewYearFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedStepLosesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forGood");
        const QStringList steps = cleanSteps();
        QVERIFY(steps.size() > 20);
        for (int n = 1; n <= steps.size(); ++n) {
            for (const bool forGood : {false, true}) {
                QTest::addRow("step %d (%s), %s", n, qPrintable(steps[n - 1]),
                              forGood ? "for good" : "once")
                    << n << forGood;
            }
        }
    }

    void failedStepLosesNothing()
    {
        QFETCH(int, step);
        QFETCH(bool, forGood);
        NewYearFolder folder;
        folder.writeExample();
        const Snapshot before = folder.snapshot();
        GoAheadPrompter prompter;
        FaultyFileIo files;
        auto state = folder.open(prompter, files);
        files.failStep(step + int(files.steps().size()), forGood);
        const bool entered = startNewSchoolYear(*state);
        QVERIFY(files.failures > 0);
        QCOMPARE(entered, state->settings.schoolYear == QLatin1String("08"));
        const QString problem = checkAfterwards(folder, before);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void killedChangeLosesNothing()
    {
        // How long a whole change takes here.
        qint64 changeUs = 0;
        {
            NewYearFolder folder;
            folder.writeExample();
            GoAheadPrompter prompter;
            auto state = folder.open(prompter, FileIo::standard());
            QElapsedTimer timing;
            timing.start();
            QVERIFY(startNewSchoolYear(*state));
            changeUs = std::max<qint64>(100, timing.nsecsElapsed() / 1000);
        }
        int runs = 0;
        int oldYear = 0;
        int newYear = 0;
        QElapsedTimer budget;
        budget.start();
        while (runs < kKilledRuns && budget.elapsed() < kKillBudgetMs) {
            NewYearFolder folder;
            folder.writeExample();
            const Snapshot before = folder.snapshot();
            GoAheadPrompter prompter;
            auto state = folder.open(prompter, FileIo::standard());
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                const char start = 's';
                if (::write(ready[1], &start, 1) != 1)
                    ::_exit(3);
                startNewSchoolYear(*state);
                ::_exit(0);
            }
            char start = 0;
            const bool started = ::read(ready[0], &start, 1) == 1;
            ::close(ready[0]);
            ::close(ready[1]);
            if (started)
                pauseMicroseconds(QRandomGenerator::global()->bounded(changeUs * 6 / 5));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            ++runs;
            const QString problem = checkAfterwards(folder, before);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(QStringLiteral("run %1: ").arg(runs) + problem));
            CancellingPrompter quiet;
            ++(folder.open(quiet, FileIo::standard())->settings.schoolYear == QLatin1String("08")
                   ? newYear
                   : oldYear);
        }
        qInfo("%d changes killed (a change takes about %lld us): %d in the old year, %d in the new",
              runs, changeUs, oldYear, newYear);
        QVERIFY(runs >= 20);
    }
};

QTEST_GUILESS_MAIN(TestNewYearFaults)
#include "test_newyearfaults.moc"
