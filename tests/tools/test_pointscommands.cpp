/*
 * Checks the tool's points-table and max-search commands and its dyn-protocol print against the
 * library functions behind them. Each expected result is computed in-process with pointsTable or
 * searchMaximum on the same input and compared line by line with the tool's stdout. fixture()
 * copies a worked data folder, loads class 9a through a WorkingState and saves pointsList() beside
 * it as p9a.n07, so the commands read a list whose cells are known here. Commands that only
 * compute or print are checked with folderSnapshot before and after, proving they save nothing.
 * Exit code 1 answers input the command reads but rejects; 2 answers arguments it cannot use.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "classes/classfile.h"
#include "grades/dynamicpoints.h"
#include "grades/gradelistfile.h"
#include "grades/maximumsearch.h"
#include "grades/pointstable.h"
#include "grades/testdata.h"
#include "state/workingstate.h"
#include "pdfwords.h"
#include "scriptedprompter.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// Drops the empty piece after the final newline, so the result compares directly with a list of
// lines.
QStringList outputLines(const ToolRun &run)
{
    return run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Group 1 of the list p9a.n07 of the two students of 9a: 1 a points test of 30 in quarters,
// 2 a grades test, 3 an errors test, 4 the dynamic point list; group 2 is referenced by test 5.
GradeList pointsList()
{
    GradeList list;
    list.title = QStringLiteral("Physik");
    list.groupCount = 2;
    list.groupMode = GroupMode::mainWithParts;
    list.groups[1] = GradeGroup{QStringLiteral("Schriftlich"), QStringLiteral("100%"), 5, {}};
    list.groups[2] = GradeGroup{QStringLiteral("Tests"), QStringLiteral("100%"), 0, {}};
    GradeGroup &g = list.groups[1];
    g.tests[1] = Test{QStringLiteral("KA 1"), QStringLiteral("1.10."), QStringLiteral("100%"), QStringLiteral(" 1x 30")};
    g.tests[2] = Test{QStringLiteral("KA 2"), QStringLiteral("1.11."), QStringLiteral("100%"), QStringLiteral("0")};
    g.tests[3] = Test{QStringLiteral("Diktat"), QStringLiteral("1.12."), QStringLiteral("100%"), QStringLiteral("-2x 12")};
    g.tests[4] = Test{QStringLiteral("Mitarbeit"), QString(), QStringLiteral("100%"), QStringLiteral(" 2")};
    g.tests[5] = Test{QStringLiteral("Tests"), QStringLiteral("***"), QStringLiteral("-2"), QStringLiteral("0")};
    // Raw cell values for each student, tests 1 to 5 in order; the loop writes them to student s
    // and test t of group 1, using s-1 and t-1 as array indices. Test 5 is 0 in both rows.
    const std::array<std::array<int, 5>, 2> cells = {{{120, 250, 30, 7, 0}, {135, 300, 60, 5, 0}}};
    for (int s = 1; s <= 2; ++s) {
        for (int t = 1; t <= 5; ++t)
            list.cell(s, 1, t).value = qint16(cells[s - 1][t - 1]);
    }
    // Marks test 4 as the dynamic point list and sets its achievable, step and maximum values.
    // max-search refuses this test and dyn-protocol relies on it.
    list.dynTest = 4;
    list.dynAchievable = 10;
    list.dynStep = 1;
    list.dynMaximum = 20;
    // Student 2 gets two absent days, the only row value set here.
    list.rows[2].absentDays = 2;
    return list;
}

} // namespace

class TestPointsCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The worked folder with the list p9a.n07 beside m9a.n07.
    QString fixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("programm"));
        // Each call starts from an empty folder, so files saved by an earlier slot never remain.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), folder);
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = folder + QLatin1Char('/');
        // The school year "07" matches the endings of m9a.n07 and p9a.n07.
        state.settings.schoolYear = QStringLiteral("07");
        state.activeClass = QStringLiteral("9a");
        // On failure QVERIFY returns with no value, which a function returning QString cannot do,
        // so each check runs inside a void lambda. A failure is recorded and fixture still returns
        // the folder.
        [&] { QVERIFY(loadClass(state)); }();
        // saveGradeList writes state.gradeList under state.gradeListFile, so both are set first;
        // the built list replaces whatever loadClass left.
        state.gradeList = pointsList();
        state.gradeListFile = QStringLiteral("p9a.n07");
        [&] { QVERIFY(saveGradeList(state)); }();
        return folder;
    }

private slots:
    void pointsTablePrintsTheLinesOfTheList_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("percent");
        // kind and result are the enum values the tool's words map to: punkte 0, fehler 1, xliste
        // 2; viertel 0, zehntel 1, prozent 2. For xliste the third argument is the percentage and
        // result stays 0.
        QTest::newRow("points in quarters") << QStringList{"punkte", "30", "viertel"} << 0 << 0 << "";
        QTest::newRow("points in tenths of 12,7") << QStringList{"punkte", "12,7", "zehntel"} << 0 << 1 << "";
        QTest::newRow("percentages") << QStringList{"punkte", "12", "prozent"} << 0 << 2 << "";
        QTest::newRow("errors") << QStringList{"fehler", "8", "zehntel"} << 1 << 1 << "";
        QTest::newRow("x%-list") << QStringList{"xliste", "20", "50"} << 2 << 0 << "50";
    }

    void pointsTablePrintsTheLinesOfTheList()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(QString, percent);
        const ToolRun run = runTool(QStringList{QStringLiteral("points-table")} + arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // arguments[1] goes to pointsTable as text, so "12,7" keeps its comma exactly as the tool
        // receives it.
        const PointsTable table = pointsTable({PointsTableKind(kind), arguments[1], PointsTableResult(result), percent});
        QCOMPARE(outputLines(run), table.lines);
        // The last line must end with a newline too, which outputLines cannot show.
        QVERIFY(run.out.endsWith(QLatin1Char('\n')));
    }

    void pointsTableRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Rows with a message expect exactly that text plus a newline on stderr and exit 1. Rows
        // without one are usage errors, exit 2, whose wording is not fixed.
        QTest::newRow("above 100") << QStringList{"punkte", "100,5", "viertel"} << 1 << "Maximal 100 Punkte";
        QTest::newRow("no points") << QStringList{"punkte", "0", "viertel"} << 1 << "Punktezahl fehlt!";
        QTest::newRow("below 0") << QStringList{"fehler", "-5", "viertel"} << 1 << "Fehlerzahl fehlt!";
        QTest::newRow("percentage") << QStringList{"xliste", "20", "100"} << 1 << "Prozentangaben nicht sinnvoll";
        QTest::newRow("errors in percent") << QStringList{"fehler", "20", "prozent"} << 2 << "";
        QTest::newRow("unknown kind") << QStringList{"noten", "20", "viertel"} << 2 << "";
        QTest::newRow("missing argument") << QStringList{"punkte", "20"} << 2 << "";
    }

    void pointsTableRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const ToolRun run = runTool(QStringList{QStringLiteral("points-table")} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        // No partial table may reach stdout on any refusal.
        QCOMPARE(run.out, QString());
        if (!message.isEmpty())
            QCOMPARE(run.err, message + QLatin1Char('\n'));
        else
            QVERIFY(!run.err.isEmpty());
    }

    void maxSearchShowsEveryTrialAndSavesNothing_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("average");
        // The average may be written with a comma or a point; test 3 is the errors test.
        QTest::newRow("points, comma") << 1 << "3,0";
        QTest::newRow("points, point") << 1 << "2.5";
        QTest::newRow("errors") << 3 << "2";
    }

    void maxSearchShowsEveryTrialAndSavesNothing()
    {
        QFETCH(int, test);
        QFETCH(QString, average);
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        // Arguments: folder, list file, group, test and the wanted average.
        const ToolRun run = runTool({QStringLiteral("max-search"), folder, QStringLiteral("p9a.n07"),
                                 QStringLiteral("1"), QString::number(test), average});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // The search only reports; the list file stays exactly as fixture saved it.
        QVERIFY(folderSnapshot(folder) == before);

        GradeList list = pointsList();
        list.dynTest = 4;
        // The same search runs in-process on the same list; the request's flag is true only for
        // the errors test.
        const MaximumTrialResult expected =
            searchMaximum(list, 2, 1, test, MaximumTrialRequest{test == 3, average, {}});
        QStringList lines;
        // One "trial" line per step with maximum and average, then one "proposal" line with the
        // chosen maximum, its average, scoring and text, all separated by tabs.
        for (const MaximumTrial &trial : expected.steps)
            lines << QStringLiteral("trial\t") + plainNumberText(trial.maximum) + QLatin1Char('\t') + QString::number(trial.average);
        lines << QStringLiteral("proposal\t") + plainNumberText(expected.maximum) + QLatin1Char('\t')
                     + QString::number(expected.average) + QLatin1Char('\t') + expected.scoring + QLatin1Char('\t')
                     + expected.text;
        QCOMPARE(outputLines(run), lines);
        // Pins the starting value apart from the library: 0.5 for the errors test, 99 for a points
        // test.
        QVERIFY(lines.first().startsWith(test == 3 ? QStringLiteral("trial\t0.5\t") : QStringLiteral("trial\t99\t")));
    }

    void maxSearchRefusesOtherTests_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("test");
        QTest::addColumn<int>("exitCode");
        // The grades test, the dynamic list, the reference, a missing test and a missing group all
        // exit 1; a group that is not a number exits 2. Stdout stays empty either way.
        QTest::newRow("grades test") << "1" << "2" << 1;
        QTest::newRow("dynamic point list") << "1" << "4" << 1;
        QTest::newRow("reference") << "1" << "5" << 1;
        QTest::newRow("missing test") << "1" << "6" << 1;
        QTest::newRow("missing group") << "3" << "1" << 1;
        QTest::newRow("not a number") << "eins" << "1" << 2;
    }

    void maxSearchRefusesOtherTests()
    {
        QFETCH(QString, group);
        QFETCH(QString, test);
        QFETCH(int, exitCode);
        const QString folder = fixture();
        const ToolRun run = runTool({QStringLiteral("max-search"), folder, QStringLiteral("p9a.n07"), group, test,
                                 QStringLiteral("3")});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.isEmpty());
    }

    void dynProtocolPrintsWithoutConverting()
    {
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        const QString out = m_dir.filePath(QStringLiteral("protokoll.pdf"));
        // Print reads p9a.n07 and writes the protocol only to the PDF; the snapshot shows that the
        // list is not converted on disk.
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("p9a.n07"),
                                 QStringLiteral("dyn-protocol"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(folderSnapshot(folder) == before);
        const QList<PdfWord> words = readPdfWords(out);
        // The words are UTF-8 literals turned into QString, and the same char pointer serves as
        // the failure message.
        for (const char *word : {"Umwandlung", "dynamischen", "Punkteliste", "Steigerungsrate:", "(korr.)",
                                 "Adler,", "(7,000)", "(6,250)", "2,50"})
            QVERIFY2(findWord(words, QString::fromUtf8(word)), word);
    }

    void dynProtocolNeedsTheList()
    {
        const QString folder = fixture();
        const QString out = m_dir.filePath(QStringLiteral("leer.pdf"));
        // m9a.n07 is the list copied from the worked folder, not the one pointsList built;
        // printing its protocol must exit 1 and create no PDF.
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("m9a.n07"),
                                 QStringLiteral("dyn-protocol"), out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestPointsCommands)
#include "test_pointscommands.moc"
