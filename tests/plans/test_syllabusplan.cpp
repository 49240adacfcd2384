/*
 * Tests the syllabus plan model: its file of 91 CR LF lines (the plan name, then title,
 * description and remark for each of 30 blocks), the reader's line splitting and character
 * handling, the text cleaning done before saving, loading and saving through a prompter with
 * injected file failures, the block cut, paste and insert operations, the listing of plans in a
 * folder and the checks on a new plan's names. Helpers build plans with numbered titles, split raw
 * bytes into lines as the reader does and predict how a saved text reads back. ScriptedPrompter
 * records each prompt and hands out queued answers, so tests assert which messages appeared and
 * that every queued answer was used.
 */
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "faultyfileio.h"
#include "plans/syllabusplan.h"
#include "platform/textcodec.h"
#include "scriptedprompter.h"
#include "testfiles.h"

using Answer = Prompter::Answer;

// Needed so SyllabusEntry can be a column of the data-driven test at the insertion refusal.
Q_DECLARE_METATYPE(SyllabusEntry)

namespace {

// A plan whose block k has the title "T<k>".
SyllabusPlan numberedPlan(int filled = SyllabusPlan::entryCount)
{
    // With the default all 30 blocks get titles; fileName and name are set so saved and loaded
    // copies can be compared field by field.
    SyllabusPlan plan;
    plan.fileName = QStringLiteral("mathe7.qup");
    plan.name = QStringLiteral("Mathematik 7");
    for (int k = 1; k <= filled; ++k)
        plan.entry(k).title = QStringLiteral("T%1").arg(k);
    return plan;
}

QStringList titles(const SyllabusPlan &plan)
{
    QStringList result;
    for (const SyllabusEntry &e : plan.entries)
        result << e.title;
    return result;
}

// The file lines as the plan reader counts them: ended by CR LF.
QList<QByteArray> crLfLines(const QByteArray &bytes)
{
    // Splitting only on CR and then dropping one leading LF per piece turns "a\r\nb\r\n" into "a",
    // "b", while a lone LF, such as the one after a break mark, stays inside its line.
    QList<QByteArray> lines = bytes.split('\r');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith('\n'))
            lines[i].remove(0, 1);
    }
    // The final CR leaves an empty piece behind; removing it makes the count equal the number of
    // ended lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString expectedText(const QString &text)
{
    // Predicts a description or remark after a save and load: cleaned first, then each CR LF, lone
    // CR or lone LF becomes CR LF. CR LF is folded first so "a\r\nb" does not turn into two
    // breaks; "a\rb\nc" ends as "a\r\nb\r\nc".
    QString t = cleanPlanText(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

} // namespace

class TestSyllabusPlan : public QObject
{
    Q_OBJECT

private slots:
    // A remark of three lines must stay in one file line: each CR LF is written as the byte 0xA1
    // followed by LF, which the reader does not treat as a line end.
    void remarkOfThreeLinesIsStoredWithBreakMarks()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        SyllabusPlan plan = numberedPlan(1);
        plan.entry(1).remark = QStringLiteral("Physik\r\nFolien\r\nTafel");
        plan.entry(1).description = QStringLiteral("Kürzen und Erweitern");
        const QString path = dir.filePath(QStringLiteral("mathe7.qup"));
        QVERIFY(savePlan(prompter, FileIo::standard(), path, plan, QStringLiteral("Mathematik 7")));

        const QByteArray bytes = TestFiles::readBytes(path);
        const QList<QByteArray> lines = crLfLines(bytes);
        QCOMPARE(lines.size(), SyllabusPlan::fileLines);
        // The break marks add no CR LF, so the count of line ends equals the count of file lines.
        QCOMPARE(bytes.count("\r\n"), SyllabusPlan::fileLines);
        QCOMPARE(lines[0], QByteArray("Mathematik 7"));
        QCOMPARE(lines[1], QByteArray("T1"));
        // Text is written one byte per character, so ü becomes a single byte.
        QCOMPARE(lines[2], QByteArray("K\xfc" "rzen und Erweitern"));
        QCOMPARE(lines[3], QByteArray("Physik\xa1\nFolien\xa1\nTafel"));

        SyllabusPlan back;
        QCOMPARE(loadPlan(prompter, FileIo::standard(), path, back), PlanLoad::Complete);
        QCOMPARE(back.fileName, QStringLiteral("mathe7.qup"));
        QCOMPARE(back.name, QStringLiteral("Mathematik 7"));
        QCOMPARE(back.entries, plan.entries);
        // A round trip of a complete file shows no prompt at all.
        QCOMPARE(prompter.shown.size(), 0);
    }

    void newPlanHoldsItsNameAndNinetyEmptyLines()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        SyllabusPlan plan;
        const QString path = dir.filePath(QStringLiteral("mathe7.qup"));
        QVERIFY(savePlan(prompter, FileIo::standard(), path, plan, QStringLiteral("Mathematik 7")));
        // An empty plan still writes 91 line ends: one after the name and one for each of the 90
        // empty block lines.
        QCOMPARE(TestFiles::readBytes(path), QByteArray("Mathematik 7") + QByteArray("\r\n").repeated(91));
    }

    void readerEndsLinesOnlyAtCarriageReturn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("remark");
        QTest::newRow("lone line feed stays in the text")
            << QByteArray("P\r\nT\r\nein\nzwei\r\nR\r\n") << "T" << "ein\nzwei" << "R";
        QTest::newRow("lone carriage return ends a line")
            << QByteArray("P\rT\rD\rR\r") << "T" << "D" << "R";
        QTest::newRow("break mark becomes a carriage return")
            << QByteArray("P\r\nT\r\nD\xa1\nE\r\nR\xa1\n\r\n") << "T" << "D\r\nE" << "R\r\n";
        QTest::newRow("last line without its end")
            << QByteArray("P\r\nT\r\nD\r\nR") << "T" << "D" << "R";
        QTest::newRow("line feed or break mark in a title becomes a blank")
            << QByteArray("P\r\nA\nB\xa1" "C\r\nD\r\nR\r\n") << "A B C" << "D" << "R";
        // The bytes are decoded with the Windows code page, as the expected strings in this row
        // show.
        QTest::newRow("Windows letters") << QByteArray("P\r\n\x80 \xe4\r\n\x84\r\n\xdf\r\n")
                                         << QString::fromUtf8("€ ä") << QString::fromUtf8("„")
                                         << QString::fromUtf8("ß");
    }

    void readerEndsLinesOnlyAtCarriageReturn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, remark);
        // The plan starts with all titles filled, which shows that parsing clears the blocks the
        // file does not reach: block 2 loses its "T2".
        SyllabusPlan plan = numberedPlan();
        // parsePlanFile returns the number of lines it read, 4 in every row.
        QCOMPARE(parsePlanFile(bytes, plan), 4);
        QCOMPARE(plan.name, QStringLiteral("P"));
        QCOMPARE(plan.entry(1).title, title);
        QCOMPARE(plan.entry(1).description, description);
        QCOMPARE(plan.entry(1).remark, remark);
        QVERIFY(!plan.entry(2).hasText());
    }

    // Five lines give the name, all of block 1 and the title of block 2. The load reports
    // Incomplete, shows one Ok-only message naming the file, keeps what it read and clears the
    // rest.
    void shortFileLoadsAsFarAsItGoes()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        const QString path = dir.filePath(QStringLiteral("kurz.qup"));
        TestFiles::writeBytes(path, "Kurz\r\nA\r\nB\r\nC\r\nD\r\n");
        prompter.expect(Answer::Ok, QStringLiteral("Der Stoffplan kurz.qup ist unvollständig."));
        SyllabusPlan plan = numberedPlan();
        int lines = 0;
        QCOMPARE(loadPlan(prompter, FileIo::standard(), path, plan, &lines), PlanLoad::Incomplete);
        // The optional out-parameter reports how many lines were read.
        QCOMPARE(lines, 5);
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].buttons, Prompter::Buttons::Ok);
        QCOMPARE(plan.name, QStringLiteral("Kurz"));
        QCOMPARE(plan.entry(1).remark, QStringLiteral("C"));
        QCOMPARE(plan.entry(2).title, QStringLiteral("D"));
        QVERIFY(!plan.entry(3).hasText());
    }

    void unreadableFileMeetsTheFilePrompt()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        const QString path = dir.filePath(QStringLiteral("mathe7.qup"));
        // Saved before any failure is armed, so the file exists for the reads below.
        QVERIFY(savePlan(prompter, files, path, numberedPlan(), QStringLiteral("M")));
        // With a count of 1 the read fails only once, so the single Retry succeeds and the full
        // plan is loaded.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("mathe7.qup"), 1);
        prompter.expect(Answer::Retry);
        SyllabusPlan plan;
        QCOMPARE(loadPlan(prompter, files, path, plan), PlanLoad::Complete);
        QCOMPARE(plan.entry(30).title, QStringLiteral("T30"));

        // Without a count the read keeps failing, so Cancel at the prompt makes the load report
        // Failed.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("mathe7.qup"));
        prompter.expect(Answer::Cancel);
        QCOMPARE(loadPlan(prompter, files, path, plan), PlanLoad::Failed);
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.last().title, QStringLiteral("Fehler aufgetreten"));
    }

    void writeFaultsKeepTheOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("create") << int(FaultyFileIo::Step::Create);
        QTest::newRow("write") << int(FaultyFileIo::Step::Write);
        QTest::newRow("flush") << int(FaultyFileIo::Step::Flush);
        QTest::newRow("commit") << int(FaultyFileIo::Step::Commit);
    }

    // Each write step in turn fails for good; after Retry fails again and Cancel gives up,
    // savePlan reports false, the old bytes are still there and the folder holds no other file.
    void writeFaultsKeepTheOldFile()
    {
        QFETCH(int, step);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        const QString path = dir.filePath(QStringLiteral("mathe7.qup"));
        QVERIFY(savePlan(prompter, files, path, numberedPlan(), QStringLiteral("Alt")));
        const QByteArray old = TestFiles::readBytes(path);
        files.failAt(FaultyFileIo::Step(step), QStringLiteral("mathe7"));
        prompter.expect(Answer::Retry);
        prompter.expect(Answer::Cancel);
        QVERIFY(!savePlan(prompter, files, path, SyllabusPlan(), QStringLiteral("Neu")));
        QVERIFY(prompter.done());
        QCOMPARE(TestFiles::readBytes(path), old);
        // Only the plan file remains, so the failed attempt left nothing behind in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mathe7.qup")});
    }

    // Random texts of every kind of character: what is saved and read back has 91 lines and
    // the same texts, but for the substitutions the file needs.
    void randomTextsSurviveSaveAndLoad()
    {
        // The pool mixes letters of the code page, the euro sign, tab, backslash, the break mark,
        // CR and LF, characters outside the code page (ł, Ж, an emoji), punctuation and U+0081.
        const QString pool = QString::fromUtf8("aZ 9äöüßÄ€„\t\\¡\r\n\r\nłЖ😀,;\"'~") + QChar(0x81);
        // A fixed seed makes every run draw the same texts, so a failing round can be repeated.
        QRandomGenerator random(20070914);
        auto randomText = [&]() {
            QString text;
            // Lengths run from 0 to 11, so empty texts are covered too.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                text += pool[random.bounded(int(pool.size()))];
            return text;
        };
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        const QString path = dir.filePath(QStringLiteral("zufall.qup"));
        for (int round = 0; round < 80; ++round) {
            SyllabusPlan plan;
            const QString name = randomText();
            for (SyllabusEntry &e : plan.entries)
                e = {randomText(), randomText(), randomText()};
            QVERIFY(savePlan(prompter, FileIo::standard(), path, plan, name));
            // Whatever breaks the texts hold, the file keeps exactly its 91 lines.
            QCOMPARE(crLfLines(TestFiles::readBytes(path)).size(), SyllabusPlan::fileLines);
            SyllabusPlan back;
            QCOMPARE(loadPlan(prompter, FileIo::standard(), path, back), PlanLoad::Complete);
            // The plan name is cleaned the same way as a title.
            QCOMPARE(back.name, cleanPlanTitle(name));
            for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
                QCOMPARE(back.entry(k).title, cleanPlanTitle(plan.entry(k).title));
                QCOMPARE(back.entry(k).description, expectedText(plan.entry(k).description));
                QCOMPARE(back.entry(k).remark, expectedText(plan.entry(k).remark));
                // A title never reads back with a CR, and a remark never with the break mark
                // character.
                QVERIFY(!back.entry(k).title.contains(QLatin1Char('\r')));
                QVERIFY(!back.entry(k).remark.contains(QChar(0xA1)));
            }
        }
        // No round shows a prompt.
        QCOMPARE(prompter.shown.size(), 0);
    }

    void cleaningTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("remark");
        // A title turns each break, whether CR LF, LF or CR, into one blank; a description or
        // remark keeps the breaks as they are.
        QTest::newRow("breaks") << "a\r\nb\nc\rd" << "a b c d" << "a\r\nb\nc\rd";
        // The break mark character becomes a blank in both, because the file reserves it.
        QTest::newRow("break mark") << "a¡b" << "a b" << "a b";
        // Characters the code page lacks are dropped: "Łódź 😀" keeps ó, d and the blank, giving
        // "ód ".
        QTest::newRow("outside the code page") << "Łódź 😀" << "ód " << "ód ";
        // The euro sign and the typographic quotes exist in the code page and stay.
        QTest::newRow("euro and quotes stay") << "€ „x“" << "€ „x“" << "€ „x“";
    }

    void cleaningTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, remark);
        QCOMPARE(cleanPlanTitle(text), title);
        QCOMPARE(cleanPlanText(text), remark);
    }

    void cutAndPasteMoveABlock()
    {
        // Cutting block 5 of 20 moves blocks 6 to 20 up one place and empties block 30.
        SyllabusPlan plan = numberedPlan(20);
        SyllabusEntry clipboard;
        cutEntry(plan, 5, clipboard);
        QCOMPARE(clipboard.title, QStringLiteral("T5"));
        QCOMPARE(plan.entry(5).title, QStringLiteral("T6"));
        QCOMPARE(plan.entry(9).title, QStringLiteral("T10"));
        QCOMPARE(plan.entry(19).title, QStringLiteral("T20"));
        QVERIFY(!plan.entry(30).hasText());
        // Pasting at 10 inserts before the block now there (T11, after the shift), so T5 lands
        // between T10 and T11; the clipboard is emptied.
        QVERIFY(pasteEntry(plan, 10, clipboard));
        QVERIFY(!clipboard.hasText());
        QStringList expected;
        for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
            expected << QStringLiteral("T%1").arg(k);
        while (expected.size() < 30)
            expected << QString();
        QCOMPARE(titles(plan), expected);
    }

    void cutOfTheLastBlockEmptiesIt()
    {
        // The last block has nothing below it to move up, so it is just emptied.
        SyllabusPlan plan = numberedPlan();
        SyllabusEntry clipboard;
        cutEntry(plan, 30, clipboard);
        QCOMPARE(clipboard.title, QStringLiteral("T30"));
        QVERIFY(!plan.entry(30).hasText());
        QCOMPARE(plan.entry(29).title, QStringLiteral("T29"));
    }

    void insertingMovesEveryBlockDown()
    {
        // Insertion needs block 30 empty, hence only 29 titles; all blocks move down one and T29
        // reaches block 30.
        SyllabusPlan plan = numberedPlan(29);
        SyllabusEntry clipboard{QStringLiteral("K"), {}, {}};
        QVERIFY(insertEmptyEntry(plan, 1));
        QVERIFY(!plan.entry(1).hasText());
        QCOMPARE(plan.entry(2).title, QStringLiteral("T1"));
        QCOMPARE(plan.entry(30).title, QStringLiteral("T29"));
        // Inserting an empty block leaves the clipboard alone.
        QCOMPARE(clipboard.title, QStringLiteral("K"));
    }

    void insertingIsRefusedWhileTheLastBlockHoldsText_data()
    {
        QTest::addColumn<SyllabusEntry>("last");
        QTest::newRow("title") << SyllabusEntry{QStringLiteral("T"), {}, {}};
        QTest::newRow("only a description") << SyllabusEntry{{}, QStringLiteral("D"), {}};
        QTest::newRow("only a remark") << SyllabusEntry{{}, {}, QStringLiteral("R")};
    }

    void insertingIsRefusedWhileTheLastBlockHoldsText()
    {
        // Any text in block 30, even only a description or a remark, blocks insertion, since
        // moving down would push it out of the plan.
        QFETCH(SyllabusEntry, last);
        SyllabusPlan plan = numberedPlan(10);
        plan.entry(30) = last;
        const SyllabusPlan before = plan;
        SyllabusEntry clipboard{QStringLiteral("K"), QStringLiteral("D"), {}};
        QVERIFY(!canInsertEntry(plan));
        QVERIFY(!pasteEntry(plan, 3, clipboard));
        QVERIFY(!insertEmptyEntry(plan, 3));
        QCOMPARE(plan.entries, before.entries);
        // A refused paste keeps the clipboard's content.
        QCOMPARE(clipboard.title, QStringLiteral("K"));
    }

    void pasteTakesAClipboardWithoutTitle()
    {
        // hasText counts description and remark too, so a clipboard without a title can be pasted.
        SyllabusPlan plan = numberedPlan(3);
        SyllabusEntry clipboard{{}, QStringLiteral("nur Beschreibung"), QStringLiteral("R")};
        QVERIFY(pasteEntry(plan, 2, clipboard));
        QCOMPARE(plan.entry(2).description, QStringLiteral("nur Beschreibung"));
        QCOMPARE(plan.entry(3).title, QStringLiteral("T2"));
        QVERIFY(!clipboard.hasText());
    }

    void entryLines()
    {
        SyllabusPlan plan;
        plan.entry(1).title = QStringLiteral("Bruchrechnung");
        // The number is two digits; an empty title leaves a trailing blank, as "30 " shows.
        QCOMPARE(entryLine(plan, 1), QStringLiteral("01 Bruchrechnung"));
        QCOMPARE(entryLine(plan, 30), QStringLiteral("30 "));
    }

    // The listing takes the first line of each .qup file, matched without case, as the name. It
    // leaves out init.qup in any case, files that cannot be read, other extensions and plan.quc,
    // and keeps an empty file with an empty name.
    void planListLeavesOutInitAndUnreadableFiles()
    {
        QTemporaryDir dir;
        FaultyFileIo files;
        TestFiles::writeBytes(dir.filePath(QStringLiteral("mathe7.qup")), "Mathematik 7\r\nA\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("Bio5.QUP")), "Biologie 5\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("init.qup")), "Vorlage\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("INIT.QUP")), "Vorlage\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("kaputt.qup")), "Kaputt\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("leer.qup")), "");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("lang.qup")), QByteArray(600, 'x') + "\r\nT\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("plan.quc")), "MO\r\n");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("ohne.qupx")), "Nein\r\n");
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("kaputt.qup"));
        const QList<PlanListing> plans = listPlans(files, dir.path());
        QStringList shown;
        for (const PlanListing &p : plans)
            shown << p.fileName + QLatin1Char('=') + p.name.left(12);
        // The entries come ordered by file name; names are cut to 12 here only for comparison.
        QCOMPARE(shown, (QStringList{QStringLiteral("Bio5.QUP=Biologie 5"),
                                     QStringLiteral("lang.qup=xxxxxxxxxxxx"),
                                     QStringLiteral("leer.qup="),
                                     QStringLiteral("mathe7.qup=Mathematik 7")}));
        // The 600-character first line is listed whole.
        QCOMPARE(plans[1].name.size(), 600);
    }

    void newPlanNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("check");
        // A file name must be 1 to 8 lower-case letters or digits; "init" and "stoff" are
        // reserved, and a name already listed or on disk is taken regardless of case.
        QTest::newRow("fine") << "Mathematik 7" << "mathe7" << int(PlanNameCheck::Ok);
        QTest::newRow("eight characters") << "M" << "abcdefg8" << int(PlanNameCheck::Ok);
        QTest::newRow("no name") << "" << "mathe7" << int(PlanNameCheck::NameMissing);
        QTest::newRow("no file name") << "M" << "" << int(PlanNameCheck::FileNameMissing);
        QTest::newRow("init") << "M" << "init" << int(PlanNameCheck::FileNameTaken);
        QTest::newRow("stoff") << "M" << "stoff" << int(PlanNameCheck::FileNameTaken);
        // "mathe7x.qup" is also listed, yet "mathe7" passes in the first row, so only whole names
        // collide.
        QTest::newRow("listed, other case") << "M" << "bio5" << int(PlanNameCheck::FileNameTaken);
        QTest::newRow("unlisted file on disk") << "M" << "versteck" << int(PlanNameCheck::FileNameTaken);
        QTest::newRow("capital letter") << "M" << "Mathe7" << int(PlanNameCheck::FileNameInvalid);
        QTest::newRow("point") << "M" << "a.b" << int(PlanNameCheck::FileNameInvalid);
        QTest::newRow("nine characters") << "M" << "abcdefgh9" << int(PlanNameCheck::FileNameInvalid);
        QTest::newRow("path") << "M" << "../x" << int(PlanNameCheck::FileNameInvalid);
    }

    void newPlanNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(int, check);
        QTemporaryDir dir;
        // The disk file has a capital name, so the disk check must ignore case to refuse
        // "versteck".
        TestFiles::writeBytes(dir.filePath(QStringLiteral("VERSTECK.qup")), "V\r\n");
        const QStringList listed = {QStringLiteral("Bio5.QUP"), QStringLiteral("mathe7x.qup")};
        QCOMPARE(int(checkNewPlanName(name, fileName, listed, FileIo::standard(), dir.path())), check);
    }

    void newPlanMessages()
    {
        QCOMPARE(planNameMessage(PlanNameCheck::NameMissing), QStringLiteral("Bezeichnung fehlt."));
        QCOMPARE(planNameMessage(PlanNameCheck::FileNameMissing), QStringLiteral("Dateibezeichnung fehlt."));
        QCOMPARE(planNameMessage(PlanNameCheck::FileNameTaken), QStringLiteral("Dateibezeichnung gibt es schon."));
    }
};

QTEST_GUILESS_MAIN(TestSyllabusPlan)
#include "test_syllabusplan.moc"
