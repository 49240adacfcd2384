/*
 * Exercises the merge of one grade list file, kept both on this computer and in a transfer folder,
 * through mergeGradeListPair. Pair builds class 9a in both places, writes the two copies, loads
 * the class and list, and runs the merge with a ReconcileKeeper that stores each replaced copy
 * before it is written over. The choosers play the user at each entry question, by a list of
 * answers or by a seeded generator, and the prompters answer message boxes. The cases cover the
 * cell rules, the questions, refusals, unreadable copies, a failure injected into each file step,
 * and 500 random pairs of edits.
 */
#include <QRandomGenerator>
#include <QTest>

#include "classes/classfile.h"
#include "state/workingstate.h"
#include "faultyfileio.h"
#include "gradeoracle.h"
#include "memorytemp.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "reconcilefolders.h"
#include "safety/gradelistmerge.h"
#include "safety/reconciliation.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// The one grade list every case merges. Pair writes and reads it in both folders, and the kept
// copies are looked up under the same name.
const QString kFile = QStringLiteral("m9a.n07");

// Answers from a list, then always `fallback`; records every question.
class ListChooser : public EntryChooser
{
public:
    // Answers are used in the order the questions come. Once they run out, every later question
    // gets `fallback`. In these cases 1 takes this computer's entry, 2 the source's and 3 keeps
    // both.
    explicit ListChooser(QList<int> answers = {}, int fallback = 1)
        : m_answers(std::move(answers)), m_fallback(fallback)
    {
    }

    // Both texts are appended, this computer's first, so texts[2i] and texts[2i + 1] belong to
    // question i. `offerBoth` records whether the third answer was on offer.
    int askWhichEntry(const QString &headline, const QString &hereText, const QString &sourceText,
                      bool offerBoth) override
    {
        headlines << headline;
        texts << hereText << sourceText;
        offered << offerBoth;
        // takeFirst consumes the list. For example, ListChooser({2, 2}) answers the first two
        // questions with 2 and every later one with 1.
        return m_answers.isEmpty() ? m_fallback : m_answers.takeFirst();
    }

    // Filled by askWhichEntry so a case can check which questions came, in what order, and whether
    // keeping both was offered.
    QStringList headlines;
    QStringList texts;
    QList<bool> offered;

private:
    QList<int> m_answers;
    int m_fallback;
};

// Answers every question by a seeded generator.
class RandomChooser : public EntryChooser
{
public:
    // The same seed gives the same sequence of answers, so a failing seed of
    // randomEditsMergeToOneState fails again in exactly the same way.
    explicit RandomChooser(quint32 seed) : m_random(seed) {}
    int askWhichEntry(const QString &, const QString &, const QString &, bool offerBoth) override
    {
        ++asked;
        // bounded(n) yields 0 to n - 1, so the answer is 1 or 2, and 3 (keep both) only when it is
        // on offer.
        return int(m_random.bounded(offerBoth ? 3 : 2)) + 1;
    }
    int asked = 0;

private:
    QRandomGenerator m_random;
};

// Answers every message box Yes (the title question) and counts them.
class YesPrompter : public Prompter
{
public:
    // Icon, buttons and default answer are ignored, so an OK box or a Retry/Cancel prompt also
    // gets Yes. This is only used where no file step is made to fail.
    Answer ask(Icon, Buttons, const QString &, const QString &text, Answer) override
    {
        texts << text;
        return Answer::Yes;
    }
    // No-ops keep the test free of any real window or event loop.
    void beep() override {}
    void processEvents() override {}
    QStringList texts;
};

// Class 9a with `students` students; the state is ready to merge m9a.n07 with source 0.
struct Pair
{
    // Uses real file access. The fault test passes a FaultyFileIo to the other constructor
    // instead.
    explicit Pair(Prompter &prompter, int students = 3) : Pair(prompter, FileIo::standard(), students) {}
    // Every file step of the folders, and of the merge that runs on their state, goes through
    // `files`. Setting transferPath to source(0) makes that folder the side the merge compares
    // against.
    Pair(Prompter &prompter, FileIo &files, int students = 3) : folders(prompter, files)
    {
        folders.writeClass(QStringLiteral("9a"), students);
        WorkingState &s = folders.state();
        s.transferPath = folders.source(0);
    }

    // The two lists only affect the source copy. `leaveOutThere` holds student numbers whose rows
    // are left out, for example {2} in studentWithoutARowTakesNothingFromThatFile. `extraThere`
    // adds rows for numbers the class does not have, for example {99}.
    void write(const GradeList &here, const GradeList &there, const QList<int> &leaveOutThere = {},
               const QList<int> &extraThere = {})
    {
        folders.writeList(folders.here(), kFile, QStringLiteral("9a"), here);
        folders.writeList(folders.source(0), kFile, QStringLiteral("9a"), there, leaveOutThere,
                          extraThere);
    }

    // Each field of the state is set just before the call that reads it: the class first, then the
    // grade list file within it.
    void load()
    {
        WorkingState &s = folders.state();
        s.activeClass = QStringLiteral("9a");
        loadClass(s);
        s.gradeListFile = kFile;
        loadGradeList(s);
    }

    // Pass `loaded` as true when the caller already ran load(), as the fault test does so that the
    // load's own file steps fall before its step offset. The keeper gets a fixed time so every run
    // keeps files alike, and short messages are collected rather than shown.
    MergeOutcome merge(EntryChooser &chooser, MergeReport &report, bool loaded = false)
    {
        WorkingState &s = folders.state();
        if (!loaded)
            load();
        ReconcileKeeper keeper(s, QDateTime({2007, 10, 1}, {8, 0}));
        MergeContext context;
        context.keeper = &keeper;
        context.shortMessage = [this](const QString &text) { shortMessages << text; };
        const MergeOutcome outcome = mergeGradeListPair(s, kFile, chooser, report, context);
        // Read only after the merge, since the keeper decides its folder while keeping. Cases then
        // look for kept copies under "Dieser PC" and "Abgleichpfad 1" below it.
        keptFolder = keeper.folder();
        return outcome;
    }

    // here() and there() parse the copies for field checks. The *Bytes variants read raw bytes, so
    // two copies can be compared byte for byte.
    GradeList here() { return folders.readList(folders.here(), kFile, QStringLiteral("9a")); }
    GradeList there() { return folders.readList(folders.source(0), kFile, QStringLiteral("9a")); }
    QByteArray hereBytes() { return TestFiles::readBytes(folders.herePath(kFile)); }
    QByteArray thereBytes() { return TestFiles::readBytes(folders.sourcePath(0, kFile)); }

    ReconcileFolders folders;
    QStringList shortMessages;
    QString keptFolder;
};

// The user of a merge with a failing file step: Retry at the file error prompt as long as
// `retries` lasts, then Cancel; Yes to the title question.
class RetryPrompter : public Prompter
{
public:
    // `retries` is how many Retry answers the file error prompt gets before Cancel.
    explicit RetryPrompter(int retries) : m_retries(retries) {}
    Answer ask(Icon, Buttons buttons, const QString &, const QString &text, Answer) override
    {
        texts << text;
        // Post-decrement: with retries = 2 the prompts get Retry, Retry, then Cancel for good.
        // With 0 the first prompt is cancelled.
        if (buttons == Buttons::RetryCancel)
            return m_retries-- > 0 ? Answer::Retry : Answer::Cancel;
        // OK boxes get OK. Everything else, such as the title question, gets Yes.
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    void beep() override {}
    void processEvents() override {}
    QStringList texts;

private:
    int m_retries;
};

// Two copies of m9a.n07 of which each holds results the other lacks, so that the merge
// rewrites both.
void writeBothRewritten(Pair &pair)
{
    // Two tests, A and B. Cell indices are (student, group, test): this computer alone holds
    // student 1 on A and student 2 on B, the source alone holds student 2 on A and student 3 on B,
    // and student 3 on A differs, 500 against 100. Each side lacks something, so the merge has to
    // write both copies.
    GradeList here = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                            {QStringLiteral("A"), QStringLiteral("B")});
    GradeList there = here;
    here.cell(1, 1, 1).value = 200;
    here.cell(2, 1, 2).value = 300;
    there.cell(2, 1, 1).value = 250;
    there.cell(3, 1, 2).value = 400;
    here.cell(3, 1, 1).value = 500;
    there.cell(3, 1, 1).value = 100;
    pair.write(here, there);
}

// The value a result cell takes when this computer holds l and the source r.
qint16 expectedRule(int mode, qint16 l, qint16 r)
{
    // Equal values need no rule. Otherwise the sign of `mode`, read from the test's scoring, picks
    // the rule, with the row names of resultCellsFollowTheRules_data telling which kind each sign
    // is.
    if (l == r)
        return l;
    // Mode 0, grades: a positive value beats any value below 1, and of two positives the smaller
    // wins, as in 300 against 250 giving 250. Of two negatives the higher wins, so -2 against -1
    // gives -1.
    if (mode == 0)
        return (l < 1 && r > 0) || (l > 0 && r > 0 && r < l) || (l < 0 && r < 0 && r > l) ? r : l;
    // Negative mode, error counts: any value of 0 or more beats a negative one, and of two such
    // values the smaller wins, as in -1 against 0 giving 0 and 30 against 20 giving 20. Two
    // different negatives keep this computer's value.
    if (mode < 0)
        return (l < 0 && r >= 0) || (l >= 0 && r >= 0 && r < l) ? r : l;
    // Positive mode, points: the larger wins, as in 120 against 150 giving 150 and -1 against 0
    // giving 0.
    return r > l ? r : l;
}

} // namespace

// Each slot builds its own Pair, writes both copies, merges and checks both files, the report and
// the questions asked. The fault slot and the random slot repeat a whole merge many times over.
class TestGradeListMerge : public QObject
{
    Q_OBJECT

    // Thousands of small files are written and synced: on the memory file system.
    const TempOnMemory m_memory;

private slots:
    // Each file step of a merge that rewrites both copies fails in turn: once with Retry, for
    // good with Cancel, for good with two retries. Each copy is then its version before or the
    // merged one, byte for byte; a replaced copy was kept first; no temporary file stays; every
    // grade of before is still in a copy or a kept file; and a merge that did not reach both
    // copies is reported as stopped or skipped, never as merged.
    void failedStepOfAMergeLeavesEachCopyWhole_data()
    {
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<int>("retries");
        // "once, Retry": the step fails once and one Retry gets past it. "for good, Cancel": it
        // keeps failing and the first prompt is cancelled. "for good, Retry twice": two Retries
        // fail again before Cancel.
        QTest::newRow("once, Retry") << false << 1;
        QTest::newRow("for good, Cancel") << true << 0;
        QTest::newRow("for good, Retry twice") << true << 2;
    }

    // A clean run first counts the merge's file steps and records the merged bytes. Then the merge
    // is rerun with step n failing, for every n from 1 to that count, on freshly written copies.
    void failedStepOfAMergeLeavesEachCopyWhole()
    {
        QFETCH(bool, forGood);
        QFETCH(int, retries);
        int steps = 0;
        QByteArray merged;
        {
            // Scoped so that the clean run's files and folders are gone before the fault runs
            // begin.
            FaultyFileIo files;
            // No step fails here, so no Retry/Cancel prompt is expected, and the 0 only matters if
            // one comes anyway.
            RetryPrompter prompter(0);
            Pair pair(prompter, files);
            writeBothRewritten(pair);
            pair.load();
            // Counted after load(), so `steps` covers only the merge and failStep below lands
            // inside the merge.
            const int offset = int(files.steps().size());
            MergeReport report;
            ListChooser chooser;
            // The clean merge has to go on, replace both copies and leave them identical. Those
            // bytes are the only changed state any fault run may leave.
            QCOMPARE(pair.merge(chooser, report, true), MergeOutcome::next);
            QVERIFY(report.hereReplaced && report.sourceReplaced);
            steps = int(files.steps().size()) - offset;
            merged = pair.hereBytes();
            QCOMPARE(pair.thereBytes(), merged);
        }
        // More than ten steps confirms the clean merge really wrote both copies, so the loop below
        // has steps to fail.
        QVERIFY(steps > 10);
        for (int n = 1; n <= steps; ++n) {
            FaultyFileIo files;
            RetryPrompter prompter(retries);
            Pair pair(prompter, files);
            writeBothRewritten(pair);
            const QByteArray here = pair.hereBytes();
            const QByteArray there = pair.thereBytes();
            const QString herePath = pair.folders.here();
            const QString therePath = pair.folders.source(0);
            // Every grade found in either folder before the merge. After the merge the same
            // collection must still contain each of them, wherever the copies or kept files now
            // lie.
            QSet<QString> grades = gradesBelow(herePath, QStringLiteral("07"), {herePath})
                + gradesBelow(therePath, QStringLiteral("07"), {herePath});
            pair.load();
            const int offset = int(files.steps().size());
            // Steps are counted across the whole FaultyFileIo, so offset + n is the merge's nth
            // step. The name at 0-based index offset + n - 1 is the same step: with offset 7 and n
            // = 1, step 8 fails and steps()[7] names it.
            files.failStep(offset + n, forGood);
            MergeReport report;
            ListChooser chooser;
            const MergeOutcome outcome = pair.merge(chooser, report, true);
            const QString context = QStringLiteral("step %1 (%2): ").arg(n).arg(files.steps().value(offset + n - 1));
            // Each copy must be whole, either as it was or as the clean merge wrote it, never a
            // mixture or a truncated file.
            QVERIFY2(pair.hereBytes() == here || pair.hereBytes() == merged, qPrintable(context + "here"));
            QVERIFY2(pair.thereBytes() == there || pair.thereBytes() == merged, qPrintable(context + "there"));
            // A copy that changed must first have been kept unchanged, this computer's under
            // "Dieser PC" and the source's under "Abgleichpfad 1".
            if (pair.hereBytes() != here)
                QCOMPARE(TestFiles::readBytes(pair.keptFolder + QStringLiteral("/Dieser PC/") + kFile), here);
            if (pair.thereBytes() != there)
                QCOMPARE(TestFiles::readBytes(pair.keptFolder + QStringLiteral("/Abgleichpfad 1/") + kFile), there);
            // A merge that did not reach both copies may only report stopped or skipped. A stop
            // must also give outcome stop, so the caller does not go on to the next file.
            const bool done = pair.hereBytes() == merged && pair.thereBytes() == merged;
            if (!done) {
                QVERIFY2(report.result == MergeReport::Result::stopped
                             || report.result == MergeReport::Result::skipped,
                         qPrintable(context + QStringLiteral("reported as %1").arg(int(report.result))));
                QVERIFY2(report.result != MergeReport::Result::stopped || outcome == MergeOutcome::stop,
                         qPrintable(context + "a stop that goes on"));
            }
            // Only the three fixture files and entries starting with "Vor dem Abgleich" may
            // remain. Anything else, such as a temporary file from the interrupted write, fails
            // the run.
            for (const QString &folder : {herePath, therePath}) {
                for (const QString &name : ReconcileFolders::snapshot(folder).keys()) {
                    QVERIFY2(name == kFile || name == QStringLiteral("9a07.quk")
                                 || name == QStringLiteral("initn2.quc")
                                 || name.startsWith(QStringLiteral("Vor dem Abgleich")),
                             qPrintable(context + QStringLiteral("left behind: ") + name));
                }
            }
            const QSet<QString> after = gradesBelow(herePath, QStringLiteral("07"), {herePath})
                + gradesBelow(therePath, QStringLiteral("07"), {herePath});
            const QStringList lost = missingGrades(grades, {after});
            QVERIFY2(lost.isEmpty(), qPrintable(context + lost.join(QStringLiteral(", "))));
        }
        // Reports how many steps were covered, which helps to read a failure's step number.
        qInfo("%d failed steps", steps);
    }

    void resultCellsFollowTheRules_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<int>("here");
        QTest::addColumn<int>("there");
        QTest::addColumn<int>("merged");
        // The scoring string sets the test's mode: "0" for grades, "-1x 12" or "-2x 12" for the
        // rows named after errors, " 1x 30" or " 2x 30" for points. Each expected value is the one
        // expectedRule gives.
        QTest::newRow("better grade from the source") << "0" << 300 << 250 << 250;
        QTest::newRow("better grade here") << "0" << 250 << 300 << 250;
        QTest::newRow("no grade beats not yet in class") << "0" << -2 << -1 << -1;
        QTest::newRow("not yet in class loses to no grade") << "0" << -1 << -2 << -1;
        QTest::newRow("a grade beats no grade") << "0" << -1 << 500 << 500;
        QTest::newRow("a grade here stays") << "0" << 500 << -1 << 500;
        QTest::newRow("zero errors beat none") << "-1x 12" << -1 << 0 << 0;
        QTest::newRow("zero errors here stay") << "-1x 12" << 0 << -1 << 0;
        QTest::newRow("fewer errors") << "-2x 12" << 30 << 20 << 20;
        QTest::newRow("more points") << " 1x 30" << 120 << 150 << 150;
        QTest::newRow("more points here") << " 2x 30" << 150 << 120 << 150;
        QTest::newRow("points over no result") << " 1x 30" << -1 << 0 << 0;
    }

    // A single differing cell is settled by rule without a question. Both copies end alike, and
    // the report lists exactly that cell with its merged value and its student number.
    void resultCellsFollowTheRules()
    {
        QFETCH(QString, scoring);
        QFETCH(int, here);
        QFETCH(int, there);
        QFETCH(int, merged);
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        local.groups[1].tests[1].scoring = scoring;
        GradeList remote = local;
        local.cell(1, 1, 1).value = qint16(here);
        remote.cell(1, 1, 1).value = qint16(there);
        pair.write(local, remote);

        ListChooser chooser;
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::next);
        QVERIFY(chooser.headlines.isEmpty());
        QCOMPARE(pair.here().cell(1, 1, 1).value, qint16(merged));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
        QCOMPARE(report.cells.size(), 1);
        QCOMPARE(report.cells[0].merged, qint16(merged));
        QCOMPARE(report.cells[0].studentNumber, QStringLiteral("1"));
    }

    // Identical copies give result `same`. The folder snapshot shows nothing was rewritten, and no
    // kept folder is made.
    void equalListsAreLeftUntouched()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList list = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        list.cell(2, 1, 1).value = 300;
        pair.write(list, list);
        const auto before = ReconcileFolders::snapshot(pair.folders.here());
        ListChooser chooser;
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::next);
        QCOMPARE(report.result, MergeReport::Result::same);
        QVERIFY(chooser.headlines.isEmpty());
        QCOMPARE(ReconcileFolders::snapshot(pair.folders.here()), before);
        QVERIFY(pair.folders.keptFolders().isEmpty());
    }

    // Remarks are cell (s, 0, 0). Student 1's remark differs and student 3's exists only at the
    // source, so each student is asked once and no one else. The answers {2, 2} take the source's
    // text both times.
    void remarksAskOncePerStudent()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = local;
        local.cell(1, 0, 0).text = QStringLiteral("fleißig");
        remote.cell(1, 0, 0).text = QStringLiteral("sehr fleißig");
        remote.cell(3, 0, 0).text = QStringLiteral("neu");
        pair.write(local, remote);
        ListChooser chooser({2, 2});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(chooser.headlines, QStringList({QStringLiteral("Memo: Schüler1, Anna"),
                                                 QStringLiteral("Memo: Schüler3, Anna")}));
        QCOMPARE(pair.here().cell(1, 0, 0).text, QStringLiteral("sehr fleißig"));
        QCOMPARE(pair.there().cell(3, 0, 0).text, QStringLiteral("neu"));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // The source's second test is appended with its date, weight, scoring and results, and nothing
    // is asked. -1 under an error scoring survives as -1 rather than being turned into -2.
    void testOnlyAtTheSourceIsTakenOverWithItsResults()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                  {QStringLiteral("A"), QStringLiteral("Diktat")});
        Test &dictation = remote.groups[1].tests[2];
        dictation.date = QStringLiteral("02.11.07");
        dictation.weight = QStringLiteral("50%");
        dictation.scoring = QStringLiteral("-1x 12");
        remote.cell(1, 1, 2).value = 0;
        remote.cell(2, 1, 2).value = -1;
        remote.cell(3, 1, 2).value = 40;
        pair.write(local, remote);
        ListChooser chooser;
        MergeReport report;
        pair.merge(chooser, report);
        QVERIFY(chooser.headlines.isEmpty());
        const GradeList merged = pair.here();
        QCOMPARE(merged.groups[1].testCount, qint16(2));
        const Test &taken = merged.groups[1].tests[2];
        QCOMPARE(taken.name, QStringLiteral("Diktat"));
        QCOMPARE(taken.date, QStringLiteral("02.11.07"));
        QCOMPARE(taken.weight, QStringLiteral("50%"));
        QCOMPARE(taken.scoring, QStringLiteral("-1x 12"));
        QCOMPARE(merged.cell(1, 1, 2).value, qint16(0));
        // No errors recorded stays "no result", not "not yet in the class".
        QCOMPARE(merged.cell(2, 1, 2).value, qint16(-1));
        QCOMPARE(merged.cell(3, 1, 2).value, qint16(40));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    void titlesAreAlignedInOneWrite_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("this computer's") << 1 << "Mathematik";
        QTest::newRow("the source's") << 2 << "Mathe";
    }

    // The chooser's answer picks which title both copies get. Only the title question comes, and
    // the prompter must have been asked its one expected question.
    void titlesAreAlignedInOneWrite()
    {
        QFETCH(int, answer);
        QFETCH(QString, title);
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Yes,
                        QStringLiteral("Die Datei \"m9a.n07\" beinhaltet auf diesem Computer die "
                                       "Notenliste \"Mathematik\" und im Abgleichpfad die "
                                       "Notenliste \"Mathe\". \nSollen die Namen angepasst werden?"));
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = local;
        remote.title = QStringLiteral("Mathe");
        pair.write(local, remote);
        ListChooser chooser({answer});
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::next);
        QCOMPARE(chooser.headlines, QStringList{QStringLiteral("Notennamen verschieden")});
        QCOMPARE(pair.here().title, title);
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
        QVERIFY(prompter.done());
    }

    // Declining the name question brings the OK message, and the merge is abandoned with the
    // dialog marked cancelled. Even the source's grade of 100, which a merge would have taken
    // over, never reaches this computer's copy.
    void titlesNotAlignedAbandonAndTouchNothing()
    {
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::No, QStringLiteral("Sollen die Namen angepasst werden?"));
        prompter.expect(Prompter::Answer::Ok,
                        QStringLiteral("Bei einer der Notenlisten muß der Kennbuchstabe geändert "
                                       "werden.\nKein Abgleich."));
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = local;
        remote.title = QStringLiteral("Musik");
        remote.cell(1, 1, 1).value = 100;
        pair.write(local, remote);
        const auto here = pair.hereBytes();
        const auto there = pair.thereBytes();
        ListChooser chooser;
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::abandon);
        QCOMPARE(pair.folders.state().dialogResult, WorkingState::cancelled);
        QCOMPARE(pair.hereBytes(), here);
        QCOMPARE(pair.thereBytes(), there);
        QVERIFY(prompter.done());
    }

    void refusalsLeaveBothFiles_data()
    {
        QTest::addColumn<int>("hereMode");
        QTest::addColumn<int>("thereMode");
        QTest::addColumn<int>("hereDyn");
        QTest::addColumn<int>("thereDyn");
        QTest::addColumn<QString>("thereName");
        QTest::addColumn<QString>("message");
        // Both messages are matched in full against the one short message the merge sends.
        const QString groupChange =
            QStringLiteral("Notenliste m9a.n07 (Mathematik): KEIN Abgleich! (Gruppenänderung)");
        const QString dyn = QStringLiteral(
            "Kein Abgleich! Dynamische Punktelisten beziehen sich auf verschiedenen Noten.");
        // The columns are group mode, dynamic test number on each side, and the name of the
        // source's test 2. The last two rows put a dynamic list on test 2 on one side while the
        // two sides name test 2 differently.
        QTest::newRow("group modes") << 0 << 3 << 0 << 0 << "B" << groupChange;
        QTest::newRow("dynamic lists on different tests") << 0 << 0 << 1 << 2 << "B" << dyn;
        QTest::newRow("dynamic list onto a test of another name") << 0 << 0 << 0 << 2 << "Mündlich" << dyn;
        QTest::newRow("dynamic list here onto another name") << 0 << 0 << 2 << 0 << "Mündlich" << dyn;
    }

    // Each refusal still lets the run go on to the next file, with result refused and exactly one
    // short message. Both copies stay byte for byte as written, and nothing is kept.
    void refusalsLeaveBothFiles()
    {
        QFETCH(int, hereMode);
        QFETCH(int, thereMode);
        QFETCH(int, hereDyn);
        QFETCH(int, thereDyn);
        QFETCH(QString, thereName);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                 {QStringLiteral("A"), QStringLiteral("B")});
        GradeList remote = local;
        remote.groups[1].tests[2].name = thereName;
        local.groupMode = GroupMode(hereMode);
        remote.groupMode = GroupMode(thereMode);
        local.dynTest = qint16(hereDyn);
        remote.dynTest = qint16(thereDyn);
        // A side with a dynamic list gets scoring " 1" on that test, so the list points to a
        // points test.
        for (GradeList *list : {&local, &remote}) {
            if (list->dynTest > 0)
                list->groups[1].tests[list->dynTest].scoring = QStringLiteral(" 1");
        }
        remote.cell(1, 1, 1).value = 100;
        pair.write(local, remote);
        const auto here = pair.hereBytes();
        const auto there = pair.thereBytes();
        ListChooser chooser;
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::next);
        QCOMPARE(report.result, MergeReport::Result::refused);
        QCOMPARE(pair.shortMessages, QStringList{message});
        QCOMPARE(pair.hereBytes(), here);
        QCOMPARE(pair.thereBytes(), there);
        QVERIFY(pair.folders.keptFolders().isEmpty());
    }

    // This computer has no test 2. The source's dynamic list on "Mündlich" is taken over with its
    // settings, points and absent days, and nothing is asked, since the remarks are equal.
    void dynamicListGoesOntoAnUnnamedTest()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        local.cell(1, 0, 0).text = QStringLiteral("gleich");
        GradeList remote = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                  {QStringLiteral("A"), QStringLiteral("Mündlich")});
        remote.cell(1, 0, 0).text = QStringLiteral("gleich");
        remote.groups[1].tests[2].scoring = QStringLiteral(" 2");
        remote.dynTest = 2;
        remote.dynMaximum = 20;
        remote.dynAchievable = 6;
        remote.dynStep = 2;
        // Student s gets s points and s - 1 absent days, so a misplaced row shows up as a wrong
        // value.
        for (int s = 1; s <= 3; ++s) {
            remote.cell(s, 1, 2).value = qint16(s);
            remote.rows[s].absentDays = qint16(s - 1);
        }
        pair.write(local, remote);
        ListChooser chooser;
        MergeReport report;
        pair.merge(chooser, report);
        QVERIFY(chooser.headlines.isEmpty());
        const GradeList merged = pair.here();
        QCOMPARE(merged.dynTest, qint16(2));
        QCOMPARE(merged.dynAchievable, qint16(6));
        QCOMPARE(merged.dynStep, qint16(2));
        QCOMPARE(merged.groups[1].tests[2].name, QStringLiteral("Mündlich"));
        for (int s = 1; s <= 3; ++s) {
            QCOMPARE(merged.cell(s, 1, 2).value, qint16(s));
            QCOMPARE(merged.rows[s].absentDays, qint16(s - 1));
        }
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // Only the dynamic list's settings differ enough to be asked, and answer 2 takes the source's
    // maximum, 30, with its achievable value, 7. Without a question, absent days 2 against 1 end
    // as 2, and points 3 against 5 end as 5.
    void dynamicValuesMerge()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("Mündlich")});
        local.groups[1].tests[1].scoring = QStringLiteral(" 1");
        local.dynTest = 1;
        local.dynMaximum = 20;
        local.dynStep = 1;
        local.dynAchievable = 4;
        GradeList remote = local;
        remote.dynAchievable = 7;
        remote.dynMaximum = 30;
        local.rows[1].absentDays = 2;
        remote.rows[1].absentDays = 1;
        local.cell(2, 1, 1).value = 3;
        remote.cell(2, 1, 1).value = 5;
        pair.write(local, remote);
        ListChooser chooser({2});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(chooser.headlines, QStringList{QStringLiteral("Dyn. Punkteliste")});
        QCOMPARE(chooser.texts[0], QStringLiteral("Maximum:\n20\nSteigerung:\n1"));
        QCOMPARE(chooser.texts[1], QStringLiteral("Maximum:\n30\nSteigerung:\n1"));
        const GradeList merged = pair.here();
        QCOMPARE(merged.dynAchievable, qint16(7));
        QCOMPARE(merged.dynMaximum, qint16(30));
        QCOMPARE(merged.rows[1].absentDays, qint16(2));
        QCOMPARE(merged.cell(2, 1, 1).value, qint16(5));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // Both sides keep their dynamic point list on the same test, which one side renamed: the
    // name is asked with the other test data, and points, remarks and other tests are merged.
    void regressionRenamedDynamicTestRefusesTheWholeMerge_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("this computer's name") << 1 << "Mitarbeit";
        QTest::newRow("the source's name") << 2 << "Mündlich";
    }

    // One question is for test 2's data, without a keep-both offer since it holds the dynamic
    // list, and the answer picks its name. A second question is answered 2. Points follow the
    // larger value: 10, 50 and 30 for students 1 to 3. The source's test 3 and student 3's new
    // remark are taken over.
    void regressionRenamedDynamicTestRefusesTheWholeMerge()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                 {QStringLiteral("A"), QStringLiteral("Mitarbeit")});
        local.groups[1].tests[2].scoring = QStringLiteral(" 1");
        local.dynTest = 2;
        local.dynMaximum = 20;
        local.dynStep = 1;
        local.dynAchievable = 4;
        GradeList remote = local;
        remote.groups[1].tests[2].name = QStringLiteral("Mündlich");
        remote.groups[1].testCount = 3;
        remote.groups[1].tests[3] = remote.groups[1].tests[1];
        remote.groups[1].tests[3].name = QStringLiteral("B");
        for (int s = 1; s <= 3; ++s) {
            local.cell(s, 1, 2).value = qint16(10 * s);
            remote.cell(s, 1, 2).value = qint16(s == 2 ? 50 : 5);
            remote.cell(s, 1, 3).value = qint16(100 + s);
        }
        remote.cell(3, 0, 0).text = QStringLiteral("Neu");
        pair.write(local, remote);
        ListChooser chooser({answer, 2});
        MergeReport report;
        QCOMPARE(pair.merge(chooser, report), MergeOutcome::next);
        QCOMPARE(report.result, MergeReport::Result::merged);
        QVERIFY(pair.shortMessages.isEmpty());
        QCOMPARE(chooser.headlines.value(0), QStringLiteral("Arbeitsdaten unterschiedlich."));
        QCOMPARE(chooser.offered.value(0), false);
        QVERIFY(chooser.texts[0].startsWith(QStringLiteral("Note Nr. 2:\nMitarbeit\n100%\n")));
        QVERIFY(chooser.texts[1].startsWith(QStringLiteral("Note Nr. 2:\nMündlich\n100%\n")));
        QCOMPARE(chooser.headlines.size(), 2);
        const GradeList merged = pair.here();
        QCOMPARE(merged.dynTest, qint16(2));
        QCOMPARE(merged.groups[1].tests[2].name, name);
        QCOMPARE(merged.groups[1].testCount, qint16(3));
        QCOMPARE(merged.groups[1].tests[3].name, QStringLiteral("B"));
        for (int s = 1; s <= 3; ++s) {
            QCOMPARE(merged.cell(s, 1, 2).value, qint16(s == 2 ? 50 : 10 * s));
            QCOMPARE(merged.cell(s, 1, 3).value, qint16(100 + s));
        }
        QCOMPARE(merged.cell(3, 0, 0).text, QStringLiteral("Neu"));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // Answer 3 keeps both tests. The source's test, whose name "A" is already taken by test 1, is
    // appended as "A (2)" with its own scoring and results, while this computer's test 2 stays in
    // place.
    void differentNamesCanKeepBothTests()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                 {QStringLiteral("A"), QStringLiteral("Test")});
        GradeList remote = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                  {QStringLiteral("A"), QStringLiteral("A")});
        remote.groups[1].tests[2].scoring = QStringLiteral(" 1x 30");
        for (int s = 1; s <= 3; ++s) {
            local.cell(s, 1, 2).value = qint16(100 * s);
            remote.cell(s, 1, 2).value = qint16(50 * s);
        }
        pair.write(local, remote);
        ListChooser chooser({3});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(chooser.headlines, QStringList{QStringLiteral("Arbeitsdaten unterschiedlich.")});
        QCOMPARE(chooser.offered, QList<bool>{true});
        QCOMPARE(chooser.texts[0], QStringLiteral("Note Nr. 2:\nTest\n100%\n"));
        QCOMPARE(chooser.texts[1], QStringLiteral("Note Nr. 2:\nA\n100%\nMax: 30"));
        const GradeList merged = pair.here();
        QCOMPARE(merged.groups[1].testCount, qint16(3));
        QCOMPARE(merged.groups[1].tests[2].name, QStringLiteral("Test"));
        QCOMPARE(merged.groups[1].tests[3].name, QStringLiteral("A (2)"));
        QCOMPARE(merged.groups[1].tests[3].scoring, QStringLiteral(" 1x 30"));
        for (int s = 1; s <= 3; ++s) {
            QCOMPARE(merged.cell(s, 1, 2).value, qint16(100 * s));
            QCOMPARE(merged.cell(s, 1, 3).value, qint16(50 * s));
        }
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // With answer 3 on test 2, the merged list's test 2 is named "B", the source's name, and "A"
    // needs no renaming.
    void keptSecondTestWithAFreeNameKeepsIt()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("B")});
        pair.write(local, remote);
        ListChooser chooser({3});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(pair.here().groups[1].tests[2].name, QStringLiteral("B"));
    }

    // With 20 tests the group has no room to append, so keeping both is not offered. The answer 3
    // it gets anyway leaves 20 tests and this computer's name on test 5.
    void bothTestsAreNotOfferedInAFullGroup()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        QStringList names;
        for (int t = 1; t <= 20; ++t)
            names << QStringLiteral("T%1").arg(t);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), names);
        GradeList remote = local;
        remote.groups[1].tests[5].name = QStringLiteral("Anders");
        pair.write(local, remote);
        ListChooser chooser({3});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(chooser.offered, QList<bool>{false});
        QCOMPARE(pair.here().groups[1].testCount, qint16(20));
        QCOMPARE(pair.here().groups[1].tests[5].name, QStringLiteral("T5"));
    }

    void testsOfAnotherKindTakeTheChosenSidesResults_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("this computer's grades") << 1 << 500;
        QTest::newRow("the source's points") << 2 << 120;
    }

    // A grade test against a points test of the same name: keeping both is not offered, and the
    // answer decides whose result the cell gets, 500 for this computer or 120 for the source.
    void testsOfAnotherKindTakeTheChosenSidesResults()
    {
        QFETCH(int, answer);
        QFETCH(int, expected);
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList remote = local;
        remote.groups[1].tests[1].scoring = QStringLiteral(" 1x 30");
        local.cell(1, 1, 1).value = 500;
        remote.cell(1, 1, 1).value = 120;
        pair.write(local, remote);
        ListChooser chooser({answer});
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(chooser.offered, QList<bool>{false});
        QCOMPARE(pair.here().cell(1, 1, 1).value, qint16(expected));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // Student 2 has no row in the source's copy, so remark, absent days and points come from this
    // computer's copy alone, and nothing is asked. The merged source copy then holds them.
    void studentWithoutARowTakesNothingFromThatFile()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList local = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("Mündlich")});
        local.groups[1].tests[1].scoring = QStringLiteral(" 1");
        local.dynTest = 1;
        local.dynStep = 1;
        local.dynMaximum = 20;
        local.dynAchievable = 5;
        GradeList remote = local;
        local.cell(2, 0, 0).text = QStringLiteral("nur hier");
        local.rows[2].absentDays = 0;
        local.cell(2, 1, 1).value = 4;
        pair.write(local, remote, {2}, {});
        ListChooser chooser;
        MergeReport report;
        pair.merge(chooser, report);
        QVERIFY(chooser.headlines.isEmpty());
        const GradeList merged = pair.there();
        QCOMPARE(merged.rows[2].absentDays, qint16(0));
        QCOMPARE(merged.cell(2, 0, 0).text, QStringLiteral("nur hier"));
        QCOMPARE(merged.cell(2, 1, 1).value, qint16(4));
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
    }

    // Row 99 matches no student of the class, so it is named in the report and dropped from both
    // merged copies.
    void rowsOfUnknownStudentsAreNamed()
    {
        ScriptedPrompter prompter;
        Pair pair(prompter);
        GradeList list = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        pair.write(list, list, {}, {99});
        ListChooser chooser;
        MergeReport report;
        pair.merge(chooser, report);
        QCOMPARE(report.unknownStudents, QStringList{QStringLiteral("99")});
        QCOMPARE(pair.hereBytes(), pair.thereBytes());
        // The dropped row is still in the kept copy of the source's file.
        const QByteArray kept = TestFiles::readBytes(pair.keptFolder + QStringLiteral("/Abgleichpfad 1/m9a.n07"));
        QVERIFY(kept.contains(" 99\r\n"));
    }

    void unreadableCopyIsNeverWrittenOver_data()
    {
        QTest::addColumn<bool>("damagedHere");
        QTest::newRow("source damaged") << false;
        QTest::newRow("this computer's damaged") << true;
    }

    // A copy that fails to parse draws the "Ungültige Anzahl" message, answered Cancel. The merge
    // is skipped with the side named in report.text, and neither copy is touched.
    void unreadableCopyIsNeverWrittenOver()
    {
        QFETCH(bool, damagedHere);
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Ungültige Anzahl"));
        Pair pair(prompter);
        GradeList list = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        pair.write(list, list);
        const QString damaged = damagedHere ? pair.folders.herePath(kFile)
                                            : pair.folders.sourcePath(0, kFile);
        // Two lines that make the list unreadable. The state is set up by hand with loadClass
        // only, since loading a damaged copy here would fail before the merge.
        TestFiles::writeLines(damaged, {QStringLiteral("Mathematik"), QStringLiteral(" 9 ")});
        const auto here = pair.hereBytes();
        const auto there = pair.thereBytes();
        MergeReport report;
        ListChooser chooser;
        WorkingState &s = pair.folders.state();
        s.activeClass = QStringLiteral("9a");
        loadClass(s);
        ReconcileKeeper keeper(s, QDateTime::currentDateTime());
        MergeContext context;
        context.keeper = &keeper;
        QCOMPARE(mergeGradeListPair(s, kFile, chooser, report, context), MergeOutcome::next);
        QCOMPARE(report.result, MergeReport::Result::skipped);
        QCOMPARE(report.text, damagedHere ? QStringLiteral("hier nicht lesbar")
                                          : QStringLiteral("im Abgleichpfad nicht lesbar"));
        QCOMPARE(pair.hereBytes(), here);
        QCOMPARE(pair.thereBytes(), there);
    }

    // Random edits on both sides, merged with random answers: both files end alike, each value is
    // one side's, every replaced file is kept, and a second merge finds nothing to do.
    void randomEditsMergeToOneState()
    {
        // 500 seeds, each a separate pair of folders. The first seed that fails stops the test
        // with its seed number and reason.
        for (quint32 seed = 1; seed <= 500; ++seed) {
            const QString failure = checkSeed(seed);
            if (!failure.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(failure)));
        }
    }

private:
    // One value in six is -1 and one in six is -2. The rest, for grades, are 100 to 600 in steps
    // of 25; for other modes they are 0 to 299.
    static qint16 randomValue(QRandomGenerator &random, int mode)
    {
        const int pick = int(random.bounded(6));
        if (pick == 0)
            return -1;
        if (pick == 1)
            return -2;
        if (mode == 0)
            return qint16(100 + 25 * random.bounded(21));
        return qint16(random.bounded(300));
    }

    // Makes 0 to 5 random edits to group 1. Kinds 0 and 1 both set a cell, so that edit is twice
    // as likely as each of the others.
    static void randomEdits(QRandomGenerator &random, GradeList &list, int students,
                            const QStringList &extraNames)
    {
        GradeGroup &group = list.groups[1];
        const int edits = int(random.bounded(6));
        for (int e = 0; e < edits; ++e) {
            const int kind = int(random.bounded(8));
            const int s = 1 + int(random.bounded(students));
            // With no tests the range is 1..1, so t is 1. The cases that need a test check
            // testCount themselves.
            const int t = 1 + int(random.bounded(qMax<int>(1, group.testCount)));
            switch (kind) {
            case 0:
            case 1:
                if (group.testCount > 0) {
                    list.cell(s, 1, t).value =
                        randomValue(random, readScoring(list, 1, t).mode);
                }
                break;
            case 2:
                // Appends a test only while the group has fewer than 20. Its date is "1" followed
                // by k % 10, so test 4 gets "14.11.07" and test 10 gets "10.11.07".
                if (group.testCount < 20) {
                    const int k = ++group.testCount;
                    group.tests[k].name = extraNames[int(random.bounded(extraNames.size()))];
                    group.tests[k].date = QStringLiteral("1%1.11.07").arg(k % 10);
                    group.tests[k].weight = QStringLiteral("100%");
                    const QStringList scorings = {QStringLiteral("0"), QStringLiteral(" 1x 30"),
                                                  QStringLiteral("-1x 10")};
                    group.tests[k].scoring = scorings[int(random.bounded(3))];
                    for (int r = 1; r <= students; ++r)
                        list.cell(r, 1, k).value = randomValue(random, readScoring(list, 1, k).mode);
                }
                break;
            case 3:
                // Renaming or rescoring the dynamic test is left out, so these edits never touch
                // the test the dynamic list points to.
                if (group.testCount > 0 && t != list.dynTest)
                    group.tests[t].name += QStringLiteral("x");
                break;
            case 4:
                if (group.testCount > 0 && t != list.dynTest && readScoring(list, 1, t).mode != 0)
                    group.tests[t].scoring = QStringLiteral(" 1x 4%1").arg(random.bounded(10));
                break;
            case 5:
                list.cell(s, 0, 0).text = QStringLiteral("Bemerkung %1").arg(random.bounded(3));
                break;
            case 6:
                list.rows[s].absentDays = qint16(random.bounded(4));
                break;
            case 7:
                // Raises the achievable points by one step and the student's points on the dynamic
                // test by one, keeping the list's values together.
                list.dynAchievable = qint16(list.dynAchievable + list.dynStep);
                list.cell(s, 1, list.dynTest).value = qint16(list.cell(s, 1, list.dynTest).value + 1);
                break;
            }
        }
    }

    // Returns an empty string when seed `seed` passes, else the first failure found. Both sides
    // start from one base with 2 to 5 students and a dynamic list on test 1, then are edited
    // apart.
    static QString checkSeed(quint32 seed)
    {
        QRandomGenerator random(seed);
        const int students = 2 + int(random.bounded(4));
        YesPrompter prompter;
        Pair pair(prompter, students);
        GradeList base = ReconcileFolders::list(QStringLiteral("Mathematik"),
                                                {QStringLiteral("Mündlich"), QStringLiteral("A"),
                                                 QStringLiteral("B")});
        base.groups[1].tests[1].scoring = QStringLiteral(" 1");
        base.groups[1].tests[3].scoring = QStringLiteral(" 1x 30");
        base.dynTest = 1;
        base.dynMaximum = 20;
        base.dynStep = 1;
        base.dynAchievable = 3;
        for (int s = 1; s <= students; ++s) {
            base.cell(s, 1, 1).value = qint16(random.bounded(4));
            base.cell(s, 1, 2).value = randomValue(random, 0);
            base.cell(s, 1, 3).value = randomValue(random, 1);
        }
        GradeList local = base;
        GradeList remote = base;
        // "C" is listed twice, so two draws in three take it, and both sides often append a test
        // of the same name.
        const QStringList names = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("C")};
        randomEdits(random, local, students, names);
        randomEdits(random, remote, students, names);
        // One seed in four gives the source another title, one in six another group weight, one in
        // four a missing row, and one in four an extra row numbered 90 to 94.
        if (random.bounded(4) == 0)
            remote.title = QStringLiteral("Mathe");
        if (random.bounded(6) == 0)
            remote.groups[1].weight = QStringLiteral("50%");
        QList<int> leaveOut;
        QList<int> extra;
        if (random.bounded(4) == 0)
            leaveOut << 1 + int(random.bounded(students));
        if (random.bounded(4) == 0)
            extra << 90 + int(random.bounded(5));
        pair.write(local, remote, leaveOut, extra);

        const QByteArray hereBefore = pair.hereBytes();
        const QByteArray thereBefore = pair.thereBytes();
        const GradeList hereList = pair.here();
        const GradeList thereList = pair.there();
        RandomChooser chooser(seed);
        MergeReport report;
        // Every seed must let the run go on. A refusal passes only if it left both copies byte for
        // byte as they were.
        if (pair.merge(chooser, report) != MergeOutcome::next)
            return QStringLiteral("outcome is not next");
        if (report.result == MergeReport::Result::refused) {
            if (pair.hereBytes() != hereBefore || pair.thereBytes() != thereBefore)
                return QStringLiteral("a refused merge changed a file");
            return {};
        }
        if (pair.hereBytes() != pair.thereBytes())
            return QStringLiteral("files differ after the merge");
        const GradeList merged = pair.here();
        // Exactly the extra row, if any, must be named as unknown, and nothing else.
        if (report.unknownStudents != (extra.isEmpty() ? QStringList() : QStringList{QString::number(extra[0])}))
            return QStringLiteral("dropped rows not named: ") + report.unknownStudents.join(QLatin1Char(','));

        // Every merged cell of a test at its old place is one side's value; where both sides
        // kept the same test, it is the one the rules pick.
        for (int t = 1; t <= merged.groups[1].testCount; ++t) {
            const Test &m = merged.groups[1].tests[t];
            const Test &h = hereList.groups[1].tests[t];
            const Test &r = thereList.groups[1].tests[t];
            for (int s = 1; s <= students; ++s) {
                if (leaveOut.contains(s))
                    continue;
                const qint16 v = merged.cell(s, 1, t).value;
                const qint16 l = hereList.cell(s, 1, t).value;
                const qint16 rv = thereList.cell(s, 1, t).value;
                // A test name is empty where a side has no test at that position.
                const bool namedBoth = !h.name.isEmpty() && !r.name.isEmpty();
                // Only positions that existed on at least one side are checked here. Tests
                // appended past both counts are checked by the next loop.
                if (t <= hereList.groups[1].testCount || t <= thereList.groups[1].testCount) {
                    if (v != l && v != rv)
                        return QStringLiteral("cell %1/%2 holds %3, neither %4 nor %5")
                            .arg(s).arg(t).arg(v).arg(l).arg(rv);
                }
                // The rules only hold where both sides kept the same test, with equal name, weight
                // and scoring, and the merge left its scoring as it was.
                if (namedBoth && h.name == r.name && h.weight == r.weight && h.scoring == r.scoring
                    && m.scoring == h.scoring) {
                    const qint16 expected = expectedRule(readScoring(merged, 1, t).mode, l, rv);
                    if (v != expected)
                        return QStringLiteral("cell %1/%2 is %3, the rules give %4")
                            .arg(s).arg(t).arg(v).arg(expected);
                }
                // A test present on one side only must bring that side's results unchanged.
                if (!h.name.isEmpty() && r.name.isEmpty() && v != l)
                    return QStringLiteral("test only here lost its result %1/%2").arg(s).arg(t);
                if (h.name.isEmpty() && !r.name.isEmpty() && v != rv)
                    return QStringLiteral("test only at the source lost its result %1/%2").arg(s).arg(t);
            }
        }
        // Every source test of another name that was kept as well holds its results.
        for (int t = hereList.groups[1].testCount + 1; t <= merged.groups[1].testCount; ++t) {
            // Positions within the source's count were checked by the loop above.
            if (t <= thereList.groups[1].testCount)
                continue;
            const Test &m = merged.groups[1].tests[t];
            bool found = false;
            for (int k = 1; k <= thereList.groups[1].testCount && !found; ++k) {
                const Test &r = thereList.groups[1].tests[k];
                // A prefix match, since a kept source test may have been renamed, as "A" became "A
                // (2)". Scoring and every present student's value must then match that source
                // test.
                if (!m.name.startsWith(r.name) || m.scoring != r.scoring)
                    continue;
                bool same = true;
                for (int s = 1; s <= students; ++s) {
                    if (!leaveOut.contains(s) && merged.cell(s, 1, t).value != thereList.cell(s, 1, k).value)
                        same = false;
                }
                found = same;
            }
            if (!found)
                return QStringLiteral("appended test %1 does not hold a source test's results").arg(t);
        }

        // Every replaced file is kept unchanged.
        if (report.hereReplaced
            && TestFiles::readBytes(pair.keptFolder + QStringLiteral("/Dieser PC/m9a.n07")) != hereBefore)
            return QStringLiteral("this computer's file was not kept");
        // The source copy is kept under "Abgleichpfad 1", matching the path used for this
        // computer's copy above.
        if (report.sourceReplaced
            && TestFiles::readBytes(pair.keptFolder + QStringLiteral("/Abgleichpfad 1/m9a.n07")) != thereBefore)
            return QStringLiteral("the source's file was not kept");

        // A second merge of the merged copies must ask nothing, report `same` and write nothing,
        // so the merge settles in one pass.
        ListChooser none;
        MergeReport again;
        const QByteArray after = pair.hereBytes();
        pair.merge(none, again);
        if (!none.headlines.isEmpty() || again.result != MergeReport::Result::same
            || pair.hereBytes() != after || pair.thereBytes() != after)
            return QStringLiteral("a second merge changed something");
        return {};
    }

};

// No QApplication is needed, since every question goes to a scripted prompter or chooser.
QTEST_GUILESS_MAIN(TestGradeListMerge)
#include "test_gradelistmerge.moc"
