/*
 * Drives the tool's print command against a copy of the print-overall data folder and inspects the
 * resulting PDFs through readPdfWords. The tests check the page count, the orientation of the
 * first page, words on given pages and, for some layouts, word positions. Every call of fixture()
 * restores the folder, so slots that rewrite settings files leave nothing behind. Most slots
 * compare folderSnapshot before and after, because printing must not write into the program
 * folder. Failing runs get an output path that already holds "old" and must leave it untouched.
 * They exit 1 for a class or list that cannot be found or labels that do not fit, and 2 for
 * arguments the list refuses.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "pdfwords.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

} // namespace

class TestPrintCommand : public QObject
{
    Q_OBJECT

private:
    // Shared by all slots; the PDFs are written here, beside the program folder.
    QTemporaryDir m_dir;

    QString fixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("programm"));
        // Removing first undoes the changes other slots make to initn2.quc and var.quc.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), folder);
        return folder;
    }

private slots:
    void everyListBecomesOnePdf_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("landscape");
        // Each row gives the list name, the expected pages, a word expected on page 1, and whether
        // page 1 is wider than tall.
        QTest::newRow("spread") << "spread" << 1 << "Streuung:" << false;
        QTest::newRow("averages") << "averages" << 1 << "Gesamtschnitt" << false;
        QTest::newRow("overall-landscape") << "overall-landscape" << 2 << "Ø" << true;
        QTest::newRow("overall-portrait") << "overall-portrait" << 2 << "Schnitt" << false;
        QTest::newRow("short-landscape") << "short-landscape" << 2 << "Ø" << true;
        QTest::newRow("short-portrait: group 1 only") << "short-portrait" << 1 << "Schnitt" << false;
        QTest::newRow("summary: the short list of one main group") << "summary" << 1 << "Schnitt" << false;
    }

    void everyListBecomesOnePdf()
    {
        QFETCH(QString, list);
        QFETCH(int, pages);
        QFETCH(QString, word);
        QFETCH(bool, landscape);
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        const QString out = m_dir.filePath(list + QStringLiteral(".pdf"));
        // All of these lists are printed from the grade list m7b.n07 with no WHICH argument.
        QCOMPARE(runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"), list, out}).exitCode, 0);
        QVERIFY(folderSnapshot(folder) == before);
        QList<PdfPage> sizes;
        const QList<PdfWord> words = readPdfWords(out, &sizes);
        QCOMPARE(sizes.size(), pages);
        QCOMPARE(sizes[0].width > sizes[0].height, landscape);
        // The third argument of findWord limits the search to that page; "Mathematik" must appear
        // on page 1 of every list.
        QVERIFY(findWord(words, word, 1));
        QVERIFY(findWord(words, QStringLiteral("Mathematik"), 1));
    }

    void landscapeNamesStandInTheirRows()
    {
        const QString folder = fixture();
        const QString out = m_dir.filePath(QStringLiteral("quer.pdf"));
        QCOMPARE(runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"), QStringLiteral("overall-landscape"), out}).exitCode, 0);
        const QList<PdfWord> words = readPdfWords(out);
        const QStringList surnames = {"Bauer,", "Demir,", "Fischer,", "Krause,"};
        // k counts rows from 1. Each surname starts at left 11 and its top is 5k + 16: Bauer at
        // 21, Demir 26, Fischer 31 and Krause 36, each within 0.5.
        for (int k = 1; k <= surnames.size(); ++k) {
            const PdfWord *name = findWord(words, surnames[k - 1], 1);
            QVERIFY(name);
            QVERIFY(qAbs(name->left - 11) < 0.5);
            QVERIFY(qAbs(name->top - (5 * k + 16)) < 0.5);
        }
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown list") << QStringList{"m7b.n07", "alles"} << 2;
        QTest::newRow("class not found") << QStringList{"m7c.n07", "spread"} << 1;
        QTest::newRow("no such grade list") << QStringList{"x7b.n07", "spread"} << 1;
    }

    void failuresLeaveNoFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QString folder = fixture();
        const QString out = m_dir.filePath(QStringLiteral("alt.pdf"));
        // The stale content proves that a failed run neither overwrites nor deletes an existing
        // output file.
        TestFiles::writeBytes(out, "old");
        const ToolRun run = runTool(QStringList{QStringLiteral("print"), folder} + arguments + QStringList{out});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
        QCOMPARE(TestFiles::readBytes(out), QByteArray("old"));
    }

    void studentListsAndSheets_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FILE LIST [WHICH] without OUT
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("words");
        // WHICH is a student number, group.test, or group.test followed by a colon and marked
        // students. "1.1:2,4" prints only students 2 and 4, whose pages show Elif and Sophie.
        QTest::newRow("student-data") << QStringList{"7b07.quk", "student-data"} << 1
                                      << QStringList{"Realschule", "07/08", "Bauer,", "Wagner,"};
        QTest::newRow("class-grid") << QStringList{"7b07.quk", "class-grid"} << 1
                                    << QStringList{"Herr", "Schmitt", "Zimmermann,"};
        QTest::newRow("name-list") << QStringList{"7b07.quk", "name-list"} << 1 << QStringList{"Bauer,", "Wagner,"};
        QTest::newRow("student-grades") << QStringList{"m7b.n07", "student-grades", "2"} << 1
                                        << QStringList{"Noten", "Elif", "Demir", "Durchschnitt"};
        QTest::newRow("test-sheets: one page per student with a result")
            << QStringList{"m7b.n07", "test-sheets", "1.1"} << 11 << QStringList{"Durchschnitt:", "Gesamtstand:"};
        QTest::newRow("test-sheets of marked students") << QStringList{"m7b.n07", "test-sheets", "1.1:2,4"} << 2
                                                         << QStringList{"Elif", "Sophie"};
        QTest::newRow("labels: eight on the first sheet") << QStringList{"m7b.n07", "labels", "1.1"} << 2
                                                          << QStringList{"Anna", "Tim"};
    }

    void studentListsAndSheets()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, pages);
        QFETCH(QStringList, words);
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        // The PDF is named after the list and removed first, so a file from an earlier run cannot
        // pass the page count.
        const QString out = m_dir.filePath(arguments[1] + QStringLiteral(".pdf"));
        QFile::remove(out);
        // OUT comes before WHICH on the command line, hence the reordering.
        QStringList command = {QStringLiteral("print"), folder, arguments[0], arguments[1], out};
        command += arguments.mid(2);
        const ToolRun run = runTool(command);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(folderSnapshot(folder) == before);
        QList<PdfPage> sizes;
        const QList<PdfWord> pdf = readPdfWords(out, &sizes);
        QCOMPARE(sizes.size(), pages);
        for (const QString &word : words)
            QVERIFY2(findWord(pdf, word), qPrintable(word));
    }

    // Labels wider than the paper were printed off the sheet and the run reported success.
    void labelsWiderOrTallerThanThePaperAreRefused_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QString>("message");
        // The six settings values are labels across, labels down, label width, label height and
        // two further values left at 0. 4 across at 78 needs 4 × 78 = 312 mm against 210; 10 down
        // at 31.5 needs 10 × 31.5 = 315 mm against 297.
        QTest::newRow("4 side by side at 78") << QByteArray(" 4\r\n 4\r\n 78\r\n 31.5\r\n 0\r\n 0\r\n")
                                              << "312 mm Breite, das Papier ist 210 mm breit.";
        QTest::newRow("10 rows at 31.5") << QByteArray(" 2\r\n 10\r\n 78\r\n 31.5\r\n 0\r\n 0\r\n")
                                         << "315 mm Höhe, das Papier ist 297 mm hoch.";
    }

    void labelsWiderOrTallerThanThePaperAreRefused()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QString, message);
        const QString folder = fixture();
        const QString settings = QDir(folder).filePath(QStringLiteral("initn2.quc"));
        // Splitting on '\n' keeps each '\r', and the layout values carry theirs too, so joining
        // with '\n' writes CRLF lines again.
        QList<QByteArray> lines = TestFiles::readBytes(settings).split('\n');
        const QList<QByteArray> values = layout.split('\n');
        // The label layout occupies the six lines from index 20 to 25 of initn2.quc.
        for (int i = 0; i < 6; ++i)
            lines[20 + i] = values[i];
        TestFiles::writeBytes(settings, lines.join('\n'));
        const QString out = m_dir.filePath(QStringLiteral("etiketten.pdf"));
        TestFiles::writeBytes(out, "old");
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"), QStringLiteral("labels"), out,
                                     QStringLiteral("1.1")});
        // The layout is checked before anything is drawn: exit 1, the size in the message, and the
        // old output left in place.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(TestFiles::readBytes(out), QByteArray("old"));
    }

    void nameListPagesGoOnWithoutAProblem()
    {
        const QString folder = fixture();
        // Five names per form, with running numbers.
        TestFiles::writeBytes(QDir(folder).filePath(QStringLiteral("var.quc")), "15\r\n6,3\r\n5\r\n10\r\n80\r\n 1 \r\n");
        const auto before = folderSnapshot(folder);
        const QString out = m_dir.filePath(QStringLiteral("namen.pdf"));
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("7b07.quk"), QStringLiteral("name-list"), out});
        QCOMPARE(run.exitCode, 0);
        // With five names per form the class runs over three pages, and the tool reports each of
        // the two page breaks on stderr.
        QCOMPARE(run.err.count(QStringLiteral("Nächste Seite!")), 2);
        QVERIFY(folderSnapshot(folder) == before);
        QList<PdfPage> sizes;
        const QList<PdfWord> words = readPdfWords(out, &sizes);
        QCOMPARE(sizes.size(), 3);
        // Number 6 opens page 2 and must sit at the same height as number 1 on page 1.
        const PdfWord *sixth = findWord(words, QStringLiteral("6"), 2);
        QVERIFY(sixth);
        // 15 mm from the top less the printer's 9, 10 mm from the left less its 3 (as stored).
        const PdfWord *first = findWord(words, QStringLiteral("1"), 1);
        QVERIFY(first);
        QVERIFY(qAbs(first->left - 7) < 0.6);
        QVERIFY(qAbs(sixth->top - first->top) < 0.6);
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Each row pairs a file with a list or WHICH it does not fit. Class lists take a .quk file
        // and sheets take a grade list. WHICH must appear only where the list needs one, as
        // group.test with group 1 to 3 and an existing test, and with student numbers inside the
        // class. These rows exit 2; a class file of another year or an unknown class exits 1.
        QTest::newRow("class list of a grade list") << QStringList{"m7b.n07", "class-grid"} << 2;
        QTest::newRow("sheets of a class file") << QStringList{"7b07.quk", "test-sheets", "1.1"} << 2;
        QTest::newRow("missing WHICH") << QStringList{"m7b.n07", "labels"} << 2;
        QTest::newRow("surplus WHICH") << QStringList{"7b07.quk", "student-data", "1"} << 2;
        QTest::newRow("surplus WHICH of an old list") << QStringList{"m7b.n07", "spread", "1"} << 2;
        QTest::newRow("malformed test") << QStringList{"m7b.n07", "labels", "1-1"} << 2;
        QTest::newRow("no such test") << QStringList{"m7b.n07", "labels", "1.9"} << 2;
        QTest::newRow("no such student") << QStringList{"m7b.n07", "student-grades", "13"} << 2;
        QTest::newRow("marked student beyond the class") << QStringList{"m7b.n07", "test-sheets", "1.1:3,13"} << 2;
        QTest::newRow("class of another year") << QStringList{"7b06.quk", "class-grid"} << 1;
        QTest::newRow("unknown class") << QStringList{"7c07.quk", "class-grid"} << 1;
        QTest::newRow("group beyond three") << QStringList{"m7b.n07", "labels", "4.1"} << 2;
    }

    void wrongArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        const QString out = m_dir.filePath(QStringLiteral("alt.pdf"));
        TestFiles::writeBytes(out, "old");
        QStringList command = {QStringLiteral("print"), folder, arguments[0], arguments[1], out};
        command += arguments.mid(2);
        const ToolRun run = runTool(command);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
        // Neither the output nor the program folder may change on any of these failures.
        QCOMPARE(TestFiles::readBytes(out), QByteArray("old"));
        QVERIFY(folderSnapshot(folder) == before);
    }
};

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "test_printcommand.moc"
