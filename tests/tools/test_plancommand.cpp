/*
 * Runs the tool's plan and print commands against a throwaway folder of plan files (.qup) and one
 * timetable (.quc). The tests check exit codes, the tab-separated text on stdout, messages on
 * stderr, and the page counts and words of the printed PDFs. folder() rebuilds that folder on
 * every call, so each slot starts from the same four plans and timetable whatever an earlier slot
 * rewrote. planBytes produces the layout the tool reads: a name line, then three CRLF-ended lines
 * per block. Exit code 1 marks a plan that is missing or incomplete, and 2 a file or file/list
 * pairing the command refuses.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "pdfwords.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// Builds a plan of a name line and `blocks` blocks of three CRLF-ended lines each. Block 1 carries
// non-ASCII bytes, a tab, a backslash and a lone LF inside its third line, so decoding and
// escaping get checked. Every later block is "Block k" followed by two empty lines. With blocks =
// 30 that is 1 + 90 lines, which the tool accepts as complete; kurz.qup gets only 2 blocks.
QByteArray planBytes(const QByteArray &name, int blocks)
{
    QByteArray bytes = name + "\r\n";
    for (int k = 1; k <= blocks; ++k) {
        if (k == 1)
            bytes += "Br\xfc" "che\r\nK\xfcrzen\tund\\Erweitern\r\nPhysik\xa1\nFolien\r\n";
        else
            bytes += "Block " + QByteArray::number(k) + "\r\n\r\n\r\n";
    }
    return bytes;
}

} // namespace

class TestPlanCommand : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test run; every slot's plan folder and PDFs are created inside it.
    QTemporaryDir m_dir;

    QString folder()
    {
        const QString path = m_dir.filePath(QStringLiteral("programm"));
        // Removing first drops what an earlier slot wrote, such as the plan.quc of the data-driven
        // timetable test or the lengthened kurz.qup.
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        TestFiles::writeBytes(path + QStringLiteral("/mathe7.qup"), planBytes("Mathematik 7", 30));
        TestFiles::writeBytes(path + QStringLiteral("/bio5.qup"), planBytes("Biologie 5", 30));
        TestFiles::writeBytes(path + QStringLiteral("/init.qup"), planBytes("Vorlage", 30));
        TestFiles::writeBytes(path + QStringLiteral("/kurz.qup"), planBytes("Kurz", 2));
        // Two filled lines, then 43 empty ones, 45 lines in all, which the tool prints as periods
        // 1 to 9 of each day from MO to FR, so line index 44 is FR 9.
        TestFiles::writeBytes(path + QStringLiteral("/plan.quc"),
                              "5a M\x84the\r\n6b\tD\r\n" + QByteArray("\r\n").repeated(43));
        return path;
    }

private slots:
    void planListInTheWindowsOrder()
    {
        // The "-" argument asks for the list of plans: file and name per line, sorted by file
        // name; init.qup must not appear.
        const ToolRun run = runTool({QStringLiteral("plan"), folder(), QStringLiteral("-")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("bio5.qup\tBiologie 5\nkurz.qup\tKurz\nmathe7.qup\tMathematik 7\n"));
    }

    void planWithItsThirtyBlocks()
    {
        const QString path = folder();
        // Kept to prove that the command only reads the plan.
        const QByteArray before = TestFiles::readBytes(path + QStringLiteral("/mathe7.qup"));
        const ToolRun run = runTool({QStringLiteral("plan"), path, QStringLiteral("mathe7.qup")});
        QCOMPARE(run.exitCode, 0);
        // 31 lines: the name as block 00, then 30 blocks numbered with two digits, each followed
        // by its three fields, separated by tabs.
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 31);
        QCOMPARE(lines[0], QStringLiteral("00\tMathematik 7"));
        // Inside a field a tab is printed as \t, a backslash is doubled and the lone LF becomes
        // \n, so there is one output line per block and tabs appear only between fields.
        QCOMPARE(lines[1], QStringLiteral("01\tBrüche\tKürzen\\tund\\\\Erweitern\tPhysik\\nFolien"));
        // The empty second and third lines of a later block leave two trailing tabs.
        QCOMPARE(lines[30], QStringLiteral("30\tBlock 30\t\t"));
        QCOMPARE(TestFiles::readBytes(path + QStringLiteral("/mathe7.qup")), before);
    }

    void shortPlanPrintsWhatWasReadAndFails()
    {
        const ToolRun run = runTool({QStringLiteral("plan"), folder(), QStringLiteral("kurz.qup")});
        QCOMPARE(run.exitCode, 1);
        // kurz.qup has two blocks: the name line and both blocks are still printed (three lines)
        // before exit code 1 and the message report the plan as incomplete.
        QCOMPARE(run.out.count(QLatin1Char('\n')), 3);
        QVERIFY(run.err.contains(QStringLiteral("Der Stoffplan kurz.qup ist unvollständig.")));
    }

    void timetableWithDosLetters()
    {
        // Each line is day, period and text; the tab in "6b\tD" comes out escaped, as it does in
        // plans.
        const ToolRun run = runTool({QStringLiteral("plan"), folder(), QStringLiteral("plan.quc")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 45);
        QCOMPARE(lines[0], QStringLiteral("MO\t1\t5a Mäthe"));
        QCOMPARE(lines[1], QStringLiteral("MO\t2\t6b\\tD"));
        QCOMPARE(lines[44], QStringLiteral("FR\t9\t"));
    }

    // A short timetable made the tool fail, though the window shows it with empty periods.
    void shortTimetableIsShownWithEmptyPeriods_data()
    {
        // Inputs shorter than 45 lines, including no line at all, must still print all periods
        // with the missing ones empty and add a note on stderr; exactly 45 lines gives no note.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("noted");
        QTest::newRow("two lines") << QByteArray("5a M\x84the\r\n6b\r\n") << true;
        // A final line without CRLF still counts, so this input has two lines.
        QTest::newRow("last line without line end") << QByteArray("5a M\x84the\r\n6b") << true;
        // 2 + 42 = 44 lines, one short of the 45 periods.
        QTest::newRow("44 lines") << QByteArray("5a M\x84the\r\n6b\r\n" + QByteArray("\r\n").repeated(42)) << true;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("45 lines") << QByteArray("5a M\x84the\r\n6b\r\n" + QByteArray("\r\n").repeated(43)) << false;
    }

    void shortTimetableIsShownWithEmptyPeriods()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, noted);
        const QString path = folder();
        TestFiles::writeBytes(path + QStringLiteral("/plan.quc"), bytes);
        const ToolRun run = runTool({QStringLiteral("plan"), path, QStringLiteral("plan.quc")});
        QCOMPARE(run.exitCode, 0);
        // Split without SkipEmptyParts, so the count proves that empty periods are printed too.
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 46); // 45 lines and the empty rest after the last line end
        // The empty file has no first period to compare.
        if (!bytes.isEmpty())
            QCOMPARE(lines[0], QStringLiteral("MO\t1\t5a Mäthe"));
        QCOMPARE(lines[2], QStringLiteral("MO\t3\t"));
        QCOMPARE(lines[44], QStringLiteral("FR\t9\t"));
        QCOMPARE(run.err.contains(QStringLiteral("unvollständig")), noted);
        // The short file is shown padded but stays unchanged on disk.
        QCOMPARE(TestFiles::readBytes(path + QStringLiteral("/plan.quc")), bytes);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("code");
        // fehlt.qup is simply absent (exit 1). The other rows name something outside the folder or
        // a file that is neither plan nor timetable (exit 2).
        QTest::newRow("missing plan") << "fehlt.qup" << 1;
        QTest::newRow("path") << "../mathe7.qup" << 2;
        QTest::newRow("absolute") << "/etc/passwd" << 2;
        QTest::newRow("other file") << "initn2.quc" << 2;
    }

    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        const ToolRun run = runTool({QStringLiteral("plan"), folder(), file});
        QCOMPARE(run.exitCode, code);
        // Every refusal must explain itself on stderr.
        QVERIFY(!run.err.isEmpty());
    }

    void printOuts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("words");
        // Arguments are print, folder, file, list name and output PDF; "-" stands for no file
        // where the list needs none.
        QTest::newRow("plan") << "mathe7.qup" << "plan" << 1 << QStringList{"Stoffplan", "Mathematik", "Brüche", "Physik", "Folien", "30"};
        QTest::newRow("all plans") << "-" << "all-plans" << 3 << QStringList{"Biologie", "Kurz", "Mathematik"};
        QTest::newRow("timetable sheet") << "-" << "timetable-sheet" << 1 << QStringList{"MO", "FR", "N", "6"};
        QTest::newRow("schedule sheet") << "-" << "schedule-sheet" << 1 << QStringList{"ZEITPLAN", "Klassenarbeiten", "30", "notieren"};
    }

    void printOuts()
    {
        QFETCH(QString, file);
        QFETCH(QString, list);
        QFETCH(int, pages);
        QFETCH(QStringList, words);
        const QString path = folder();
        // kurz.qup is rewritten to 30 blocks first so that all three printed plans are complete;
        // with two blocks it is the plan that the plan command calls incomplete.
        if (list == QLatin1String("all-plans"))
            TestFiles::writeBytes(path + QStringLiteral("/kurz.qup"), planBytes("Kurz", 30));
        const QString out = m_dir.filePath(list + QStringLiteral(".pdf"));
        const ToolRun run = runTool({QStringLiteral("print"), path, file, list, out});
        QCOMPARE(run.exitCode, 0);
        QList<PdfPage> sizes;
        // readPdfWords fills sizes with one entry per page, so its size is the page count.
        const QList<PdfWord> found = readPdfWords(out, &sizes);
        QCOMPARE(sizes.size(), pages);
        for (const QString &word : words)
            QVERIFY2(findWord(found, word), qPrintable(word));
    }

    void printNeedsTheRightFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("list");
        // The plan list needs a plan file and the schedule sheet takes none; either mismatch must
        // exit 2 without creating the PDF.
        QTest::newRow("plan without a plan") << "-" << "plan";
        QTest::newRow("sheet with a file") << "mathe7.qup" << "schedule-sheet";
    }

    void printNeedsTheRightFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, list);
        const QString out = m_dir.filePath(QStringLiteral("nicht.pdf"));
        const ToolRun run = runTool({QStringLiteral("print"), folder(), file, list, out});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestPlanCommand)
#include "test_plancommand.moc"
