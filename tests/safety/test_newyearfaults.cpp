#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include "classes/classfile.h"
#include "faultyfileio.h"
#include "gradeoracle.h"
#include "killedrun.h"
#include "memorytemp.h"
#include "newyearfolder.h"
#include "platform/cancellingprompter.h"
#include "safety/newschoolyear.h"
#include "slowfileio.h"

namespace {

constexpr int kKilledRuns = 300;
constexpr qint64 kKillBudgetMs = 9000;

// Files of the example that are no files of this program; a start never reads them whole.
const QStringList kForeign = {QStringLiteral("notes.n07"), QStringLiteral("x-y07.quk"),
                              QStringLiteral("z07.quk")};

// The user of these runs: Yes to both questions of the change, Retry at the file error prompt
// as long as `retries` lasts and then Cancel, OK to every message.
class GoAheadPrompter : public Prompter
{
public:
    explicit GoAheadPrompter(int retries = 0) : m_retries(retries) {}
    Answer ask(Icon, Buttons buttons, const QString &, const QString &text, Answer) override
    {
        ++messages;
        texts << text;
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::Ok: return Answer::Ok;
        case Buttons::AbortRetryIgnore: return m_retries-- > 0 ? Answer::Retry : Answer::Abort;
        case Buttons::RetryCancel: return m_retries-- > 0 ? Answer::Retry : Answer::Cancel;
        default: return Answer::Cancel;
        }
    }
    void beep() override {}
    void processEvents() override {}

    int messages = 0;
    QStringList texts;

private:
    int m_retries;
};

// The example of a change, with grades in its lists.
void writeWorld(NewYearFolder &folder)
{
    folder.writeExample();
    folder.addGrades();
}

// The grades of every grade list in the folder, the safety folder and the transfer folder; a
// list whose class file was not kept beside it is read against the class wherever it is.
QSet<QString> allGrades(const NewYearFolder &folder)
{
    QStringList classFolders = {folder.path(), folder.path() + QStringLiteral("stick/")};
    if (!folder.safetyFolder().isEmpty())
        classFolders << folder.safetyFolder() << folder.safetyFolder() + QStringLiteral("Abgleichpfad 1/");
    return gradesBelow(folder.path(), QStringLiteral("07"), classFolders);
}

using Snapshot = std::map<QString, QByteArray>;

// What a fresh start finds after a change that may have been broken off anywhere: it works in
// the old or the new year; in the old one every old file is in its place unchanged, in the new
// one every carried class is there whole; and every old file is unchanged either in its place or
// in the safety folder. Empty when all holds, else what does not.
QString checkAfterwards(const NewYearFolder &folder, const Snapshot &before,
                        const QSet<QString> &grades)
{
    CancellingPrompter prompter;
    auto state = folder.open(prompter, FileIo::standard());
    if (prompter.messages() != 0)
        return QStringLiteral("the settings do not load");
    const QString year = state->settings.schoolYear;
    if (year != QLatin1String("07") && year != QLatin1String("08"))
        return QStringLiteral("school year ") + year;
    const Snapshot after = folder.snapshot();
    const QString safety = folder.safetyFolder().isEmpty()
        ? QStringLiteral("\n")
        : QDir(folder.path()).relativeFilePath(folder.safetyFolder());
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
    // Every grade of before is in the old files or in the safety copy.
    const QStringList lost = missingGrades(grades, {allGrades(folder)});
    if (!lost.isEmpty())
        return QStringLiteral("lost grades ") + lost.join(QStringLiteral(", "));
    // The program folder and the transfer folder start without a message.
    const QStringList messages =
        startMessages(folder.path(), year, true, {}, kForeign)
        + startMessages(folder.path() + QStringLiteral("stick/"), year, false, folder.path(),
                        kForeign);
    if (!messages.isEmpty())
        return QStringLiteral("a start asks: ") + messages.join(QLatin1Char('\n'));
    // No file left behind by a replacement is listed as a data file.
    state->classList.clear();
    refreshCatalog(*state);
    for (const QString &name : state->catalog.classFiles + state->catalog.gradeListFiles) {
        if (before.count(name) == 0 && !name.endsWith(QStringLiteral("08.quk")))
            return QStringLiteral("listed: ") + name;
    }
    return {};
}

const Snapshot &cleanChange();

// A file outside the safety folder that is none of before or of a clean change: a temporary
// file that a failed replacement left behind. Empty when there is none.
QString leftBehind(const NewYearFolder &folder, const Snapshot &before)
{
    const Snapshot &clean = cleanChange();
    for (const auto &[name, bytes] : folder.snapshot()) {
        if (!name.startsWith(QStringLiteral("Vor dem neuen Schuljahr")) && before.count(name) == 0
            && clean.count(name) == 0)
            return QStringLiteral("left behind: ") + name;
    }
    return {};
}

// The files outside the safety folder, the folder's own path in them made neutral.
Snapshot outsideSafety(const NewYearFolder &folder)
{
    Snapshot files;
    const QByteArray root = folder.path().toUtf8();
    for (auto [name, bytes] : folder.snapshot()) {
        if (name.startsWith(QStringLiteral("Vor dem neuen Schuljahr")))
            continue;
        bytes.replace(root, "<root>");
        files[name] = bytes;
    }
    return files;
}

// What a change without failures leaves outside the safety folder.
const Snapshot &cleanChange()
{
    static const Snapshot files = [] {
        NewYearFolder folder;
        writeWorld(folder);
        GoAheadPrompter prompter;
        auto state = folder.open(prompter, FileIo::standard());
        startNewSchoolYear(*state);
        return outsideSafety(folder);
    }();
    return files;
}

// What a change that met a failure did not do and did not tell: empty when every file that a
// clean change leaves outside the safety folder is there as after it or is named in a message,
// and a change not entered said so. A file that was to be deleted may stay unnamed: deleting
// never reports a failure.
QString untold(const NewYearFolder &folder, bool entered, const QStringList &texts,
               const Snapshot &before)
{
    auto named = [&](const QString &name) {
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&](const QString &text) { return text.contains(name); });
    };
    if (!entered) {
        const bool told = std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) {
            return text.contains(QStringLiteral("Es wurde nichts geändert."))
                || text.contains(QStringLiteral("konnte nicht eingetragen werden"));
        });
        if (!told)
            return QStringLiteral("not entered, and not told");
        // What the change wrote before it gave up is named.
        for (const auto &[name, bytes] : folder.snapshot()) {
            if (name.startsWith(QStringLiteral("Vor dem neuen Schuljahr")))
                continue;
            const auto was = before.find(name);
            if ((was == before.end() || was->second != bytes) && !named(name))
                return QStringLiteral("not entered, and written unnamed: ") + name;
        }
        return {};
    }
    const Snapshot &clean = cleanChange();
    const Snapshot after = outsideSafety(folder);
    for (const auto &[name, bytes] : clean) {
        const auto found = after.find(name);
        if ((found == after.end() || found->second != bytes) && !named(name))
            return QStringLiteral("not done and not named: ") + name;
    }
    return {};
}

QStringList cleanSteps()
{
    NewYearFolder folder;
    writeWorld(folder);
    GoAheadPrompter prompter;
    FaultyFileIo files;
    auto state = folder.open(prompter, files);
    const qsizetype before = files.steps().size();
    if (!startNewSchoolYear(*state))
        return {};
    return files.steps().mid(before);
}


} // namespace

// The change to a new school year broken off at every file step and killed at random moments:
// no old file is ever lost and the program always starts in a whole school year.
class TestNewYearFaults : public QObject
{
    Q_OBJECT

    const TempOnMemory m_memory;

private slots:
    void failedStepLosesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<int>("retries");
        const QStringList steps = cleanSteps();
        QVERIFY(steps.size() > 20);
        for (int n = 1; n <= steps.size(); ++n) {
            for (const bool forGood : {false, true}) {
                for (const int retries : {0, forGood ? 2 : 1}) {
                    QTest::addRow("step %d (%s), %s, %s", n, qPrintable(steps[n - 1]),
                                  forGood ? "for good" : "once",
                                  retries == 0 ? "Cancel" : (forGood ? "Retry twice" : "Retry"))
                        << n << forGood << retries;
                }
            }
        }
    }

    void failedStepLosesNothing()
    {
        QFETCH(int, step);
        QFETCH(bool, forGood);
        QFETCH(int, retries);
        NewYearFolder folder;
        writeWorld(folder);
        const Snapshot before = folder.snapshot();
        const QSet<QString> grades = allGrades(folder);
        GoAheadPrompter prompter(retries);
        FaultyFileIo files;
        auto state = folder.open(prompter, files);
        files.failStep(step + int(files.steps().size()), forGood);
        const bool entered = startNewSchoolYear(*state);
        QVERIFY(files.failures > 0);
        QCOMPARE(entered, state->settings.schoolYear == QLatin1String("08"));
        const QString problem = checkAfterwards(folder, before, grades);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString notTold = untold(folder, entered, prompter.texts, before);
        QVERIFY2(notTold.isEmpty(), qPrintable(notTold));
        const QString left = leftBehind(folder, before);
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }

    // A deletion that fails leaves the file where it was: the change is entered all the same,
    // nothing is lost, and the program starts in the new year without a message.
    void failedDeletionLosesNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"5a07.quk", "09c07.quk", "m5a.n07", "stick/m5a.n07",
                                 "stick/5a07.quk", "q0000003.jpg"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void failedDeletionLosesNothing()
    {
        QFETCH(QString, name);
        NewYearFolder folder;
        writeWorld(folder);
        const Snapshot before = folder.snapshot();
        const QSet<QString> grades = allGrades(folder);
        GoAheadPrompter prompter;
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Remove, folder.path() + name);
        auto state = folder.open(prompter, files);
        QVERIFY(startNewSchoolYear(*state));
        QCOMPARE(files.failures, 1);
        QCOMPARE(folder.snapshot().at(name), before.at(name));
        const QString problem = checkAfterwards(folder, before, grades);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void killedChangeLosesNothing()
    {
        // How long a whole change takes here.
        qint64 changeUs = 0;
        {
            NewYearFolder folder;
            writeWorld(folder);
            GoAheadPrompter prompter;
            SlowFileIo files;
            auto state = folder.open(prompter, files);
            QElapsedTimer timing;
            timing.start();
            SlowFileIo::slow = true;
            QVERIFY(startNewSchoolYear(*state));
            SlowFileIo::slow = false;
            changeUs = std::max<qint64>(100, timing.nsecsElapsed() / 1000);
        }
        int runs = 0;
        int finished = 0;
        qint64 windowUs = changeUs * 6 / 5;
        int oldYear = 0;
        int newYear = 0;
        QElapsedTimer budget;
        budget.start();
        while (runs < kKilledRuns && budget.elapsed() < kKillBudgetMs) {
            NewYearFolder folder;
            writeWorld(folder);
            const Snapshot before = folder.snapshot();
            const QSet<QString> grades = allGrades(folder);
            GoAheadPrompter prompter;
            SlowFileIo files;
            auto state = folder.open(prompter, files);
            bool killed = false;
            runKilledAtRandomMoment([&] { startNewSchoolYear(*state); }, windowUs, killed);
            if (QTest::currentTestFailed())
                return;
            ++runs;
            // The moments follow the length of a change under the present load of the machine.
            if (killed) {
                windowUs = std::min(windowUs * 21 / 20 + 1, 4 * changeUs);
            } else {
                ++finished;
                windowUs = windowUs * 4 / 5;
            }
            const QString problem = checkAfterwards(folder, before, grades);
            QVERIFY2(problem.isEmpty(),
                     qPrintable(QStringLiteral("run %1: ").arg(runs) + problem));
            CancellingPrompter quiet;
            const bool entered =
                folder.open(quiet, FileIo::standard())->settings.schoolYear == QLatin1String("08");
            ++(entered ? newYear : oldYear);
            if (!entered) {
                // The change begun anew in the old year is entered, and every grade is kept.
                GoAheadPrompter again;
                auto restarted = folder.open(again, FileIo::standard());
                QVERIFY2(startNewSchoolYear(*restarted),
                         qPrintable(QStringLiteral("run %1: not entered again: ").arg(runs)
                                    + again.texts.join(QLatin1Char('\n'))));
                const QStringList lost = missingGrades(grades, {allGrades(folder)});
                QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("run %1 again: lost ").arg(runs)
                                                    + lost.join(QStringLiteral(", "))));
            }
        }
        qInfo("%d changes killed, %d of them ended by themselves first (a change takes about %lld "
              "us): %d in the old year, %d in the new",
              runs, finished, changeUs, oldYear, newYear);
        QVERIFY(runs >= 20);
    }
};

QTEST_GUILESS_MAIN(TestNewYearFaults)
#include "test_newyearfaults.moc"
