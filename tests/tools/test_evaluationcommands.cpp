/*
 * Runs the tool's print and tendency commands on fresh copies of the print-overall folder and
 * checks the PDF files and lines they produce. Each list argument names a kind of evaluation, with
 * group and test or weight after colons. Good lists must give a PDF with the expected page count
 * and words; bad ones must leave an older file untouched. One test instead writes its own grade
 * list through GradeBookFolder inside the process and then prints it with the tool, so the printed
 * weight can be checked against the grades it was computed from.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "gradebookfolder.h"
#include "pdfwords.h"
#include "scriptedprompter.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

} // namespace

// The evaluations of the companion tool, run as processes on the class 7b: twelve students,
// grade list m7b.n07 with a main group and group 2 counted as a test of it.
class TestEvaluationCommands : public QObject
{
    Q_OBJECT

private:
    // Lasts as long as the test object; fixture() clears its programm folder before each copy.
    QTemporaryDir m_dir;

    QString fixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("programm"));
        // Starts from an empty folder, so no file changed by an earlier row is seen.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), folder);
        return folder;
    }

private slots:
    void evaluationsBecomePdfFiles_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("words");
        // Each row gives the list argument as kind:group:test, kind:group:weight or a bare kind,
        // the expected page count, and words that must appear in the PDF.
        QTest::newRow("protocol: letters' question cancelled")
            << "protocol:1:1" << 1 << QStringList{"Arbeitsprotokoll,", "akt.Stand", "Streuung:", "!"};
        QTest::newRow("statistics") << "statistics:1:2" << 1
                                    << QStringList{"Statistik", "Diagrammme", "Anzahl", "Jungen/Mädchen"};
        QTest::newRow("statistics in black and white") << "statistics-bw:1:1" << 1 << QStringList{"Statistik"};
        QTest::newRow("letters: two on one page") << "letters" << 1 << QStringList{"Felix", "Paul", "mangelhaft."};
        QTest::newRow("prognosis") << "prognosis:1:50" << 1 << QStringList{"(50%)", "Schriftlich", "besser"};
        QTest::newRow("prognosis of group 2") << "prognosis:2:100" << 1 << QStringList{"(100%)", "besser"};
        QTest::newRow("missed") << "missed" << 1 << QStringList{"Nicht", "Zimmermann,"};
        QTest::newRow("tendency") << "tendency" << 1 << QStringList{"(Tendenz)", "Durchschnitt__________________________3,0"};
    }

    void evaluationsBecomePdfFiles()
    {
        QFETCH(QString, list);
        QFETCH(int, pages);
        QFETCH(QStringList, words);
        const QString folder = fixture();
        const QString out = m_dir.filePath(QStringLiteral("aus.pdf"));
        // Removed first, so a PDF left by an earlier row cannot pass the checks.
        QFile::remove(out);
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"), list, out});
        QCOMPARE(run.exitCode, 0);
        QList<PdfPage> sizes;
        // The PDF's words are read back together with one entry per page, whose count is the page
        // count.
        const QList<PdfWord> pdf = readPdfWords(out, &sizes);
        QCOMPARE(sizes.size(), pages);
        for (const QString &word : words)
            QVERIFY2(findWord(pdf, word), qPrintable(word));
    }

    void refusalsLeaveNoFile_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 1 marks a refusal of a well-formed request, such as a missing test or group or
        // a weight the tool does not accept. Exit code 2 marks a list argument of the wrong form,
        // and its message names LIST or the plain list given.
        QTest::newRow("no such test") << "protocol:1:9" << 1 << "Es ist keine Arbeit gewählt!";
        QTest::newRow("no such group") << "statistics:3:1" << 1 << "Es ist keine Arbeit gewählt!";
        QTest::newRow("prognosis in no such group") << "prognosis:3:50" << 1 << "Es ist keine Arbeit gewählt!";
        QTest::newRow("weight 0,5") << "prognosis:1:0,5" << 1 << "Es muß die Gewichtung größer als Null sein!";
        QTest::newRow("weight abc") << "prognosis:1:abc" << 1 << "Es muß die Gewichtung größer als Null sein!";
        QTest::newRow("malformed test") << "protocol:1" << 2 << "LIST";
        QTest::newRow("test without parameters") << "statistics" << 2 << "LIST";
        QTest::newRow("parameters of a plain list") << "letters:1" << 2 << "letters";
        QTest::newRow("prognosis without weight") << "prognosis:1:" << 2 << "LIST";
    }

    void refusalsLeaveNoFile()
    {
        QFETCH(QString, list);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString folder = fixture();
        const QString out = m_dir.filePath(QStringLiteral("alt.pdf"));
        // An older file at the output path must still hold exactly "old" after every refusal.
        TestFiles::writeBytes(out, "old");
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"), list, out});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(TestFiles::readBytes(out), QByteArray("old"));
    }

    // The print-out said "(12,5%)" but computed with 12. Every student of 9a stands on 3,6 with
    // 3,03 and 4,27; a new test of 12.5 % lifts him to 3,4 with a 1,0.
    void prognosisPrintsWhatItComputedWith_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::newRow("decimal point") << "12.5";
        QTest::newRow("decimal comma") << "12,5";
    }

    void prognosisPrintsWhatItComputedWith()
    {
        QFETCH(QString, weight);
        ScriptedPrompter prompter;
        GradeBookFolder folder(prompter);
        // The folder is built inside this process, and the scripted prompter answers its
        // questions; isValid must hold before the state is changed.
        QVERIFY(folder.isValid());
        WorkingState &state = folder.state();
        GradeList &list = state.gradeList;
        // One group with the two tests SA 1 and SA 2 and dynTest set to 0, so each student's
        // grades are just the two cells set below.
        list.groupMode = GroupMode::noGroups;
        list.groupCount = 1;
        list.dynTest = 0;
        GradeGroup &group = list.groups[1];
        group.testCount = 2;
        group.tests[1] = Test{QStringLiteral("SA 1"), QStringLiteral("1.10."), QStringLiteral("100"), QStringLiteral("0")};
        group.tests[2] = Test{QStringLiteral("SA 2"), QStringLiteral("1.12."), QStringLiteral("100"), QStringLiteral("0")};
        for (int k = 1; k <= state.roster.count; ++k) {
            // Grades are stored in hundredths: 303 and 427 are the 3,03 and 4,27 of the comment
            // above, given to every student of the roster.
            list.cell(k, 1, 1) = GradeCell{303, QString()};
            list.cell(k, 1, 2) = GradeCell{427, QString()};
        }
        // Averages are computed and the list saved, because the tool runs as a separate process
        // and reads the folder from disk.
        computeAllStudentAverages(state);
        QVERIFY(saveGradeList(state));
        const QString out = m_dir.filePath(QStringLiteral("prognose.pdf"));
        QFile::remove(out);
        // The weight is passed with either a point or a comma; both rows must print it as (12,5%).
        const ToolRun run = runTool({QStringLiteral("print"), folder.folder(), QStringLiteral("m9a.n07"),
                                     QStringLiteral("prognosis:1:") + weight, out});
        QCOMPARE(run.exitCode, 0);
        const QList<PdfWord> pdf = readPdfWords(out);
        QVERIFY(findWord(pdf, QStringLiteral("(12,5%)")));
        int lines = 0;
        for (const PdfWord &word : pdf) {
            // No line may end the way it would with a weight of 12. Each student's line must
            // instead show the average 3,6 and the 1,0 of the comment above.
            QVERIFY2(!word.text.endsWith(QStringLiteral("*(1:=3,5)____*(6:=3,7)")), qPrintable(word.text));
            // Counts the words that end with the expected line; the bool adds 0 or 1.
            lines += word.text.endsWith(QStringLiteral("(3,6)___1,0__________*(6:=3,7)"));
        }
        // Exactly one such line for each student of the roster.
        QCOMPARE(lines, state.roster.count);
    }

    void tendencyLines()
    {
        const QString folder = fixture();
        const ToolRun run = runTool({QStringLiteral("tendency"), folder, QStringLiteral("m7b.n07")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.outLines();
        // One tab-separated line per student of 7b: position, number, name, two values, a mark,
        // and the circles as space-separated triples.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines[0], QStringLiteral("1\t101\tBauer, Anna\t190\t180\t\t101/100/200 102/100/225 104/100/175 203/100/160"));
        // A student without grades has no tendency and no circles.
        QCOMPARE(lines[5], QStringLiteral("6\t106\tZimmermann, Mia\t0\t0\t\t"));
        // Felix Beck carries the mark "!" with both values at 460.
        QVERIFY(lines[7].startsWith(QStringLiteral("8\t108\tBeck, Felix\t460\t460\t!\t")));
        // A grade list name that does not exist gives exit code 1.
        QCOMPARE(runTool({QStringLiteral("tendency"), folder, QStringLiteral("x7b.n07")}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TestEvaluationCommands)
#include "test_evaluationcommands.moc"
