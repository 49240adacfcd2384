/*
 * Tests the evaluation computations and print-outs against a PrintFixture, whose printer records
 * items and whose prompter plays a script of expected messages and answers. Cell values are grades
 * in hundredths, so 250 stands for 2,50, and -1 marks a missing entry. Typical steps are to add
 * tests with per-student cells, compute averages, set currentGroup and currentTest, run an
 * evaluation, and compare the recorded lines. compareLists proves that prognosis and missed-test
 * runs leave the grade list as it was. protocolStudentLines picks the student rows out of a
 * protocol.
 */
#include <QTest>

#include "grades/arithmetic.h"
#include "print/parentletters.h"
#include "print/printformat.h"
#include "print/prognosis.h"
#include "print/tendency.h"
#include "print/teststatistics.h"
#include "print/workprotocol.h"
#include "printfixture.h"

namespace {

// Every stored and computed field of two grade lists, compared one by one.
void compareLists(const GradeList &a, const GradeList &b)
{
    // Each field is compared separately, so a failure names the field that differs.
    QCOMPARE(a.title, b.title);
    QCOMPARE(a.groupCount, b.groupCount);
    QCOMPARE(int(a.groupMode), int(b.groupMode));
    QCOMPARE(a.dynTest, b.dynTest);
    QCOMPARE(a.dynMaximum, b.dynMaximum);
    QCOMPARE(a.dynAchievable, b.dynAchievable);
    QCOMPARE(a.dynStep, b.dynStep);
    // The bounds include the maximum, and index 0 is compared too: cell(r, 0, 0) holds a student's
    // overall standing, as prognosisComputesWithTheWeightItShows reads it.
    for (int g = 0; g <= GradeList::maxGroups; ++g) {
        QCOMPARE(a.groups[g].name, b.groups[g].name);
        QCOMPARE(a.groups[g].weight, b.groups[g].weight);
        QCOMPARE(a.groups[g].testCount, b.groups[g].testCount);
        for (int t = 0; t <= GradeGroup::maxTests; ++t) {
            QCOMPARE(a.groups[g].tests[t].name, b.groups[g].tests[t].name);
            QCOMPARE(a.groups[g].tests[t].date, b.groups[g].tests[t].date);
            QCOMPARE(a.groups[g].tests[t].weight, b.groups[g].tests[t].weight);
            QCOMPARE(a.groups[g].tests[t].scoring, b.groups[g].tests[t].scoring);
        }
    }
    for (int r = 0; r <= GradeList::maxRows; ++r) {
        QCOMPARE(a.rows[r].absentDays, b.rows[r].absentDays);
        for (int g = 0; g <= GradeList::maxGroups; ++g) {
            for (int t = 0; t <= GradeGroup::maxTests; ++t) {
                QCOMPARE(a.cell(r, g, t).value, b.cell(r, g, t).value);
                QCOMPARE(a.cell(r, g, t).text, b.cell(r, g, t).text);
            }
        }
    }
}

// The student lines of the protocol: those that begin with a rank.
QStringList protocolStudentLines(const RecordingPrintDevice &printer)
{
    QStringList lines;
    for (const QString &line : printer.printedLines()) {
        // Student rows start with a rank such as "(01)". The column header "(Platz)" also starts
        // with '(' and is excluded.
        if (line.startsWith(QLatin1Char('(')) && !line.startsWith(QLatin1String("(Platz)")))
            lines << line;
    }
    return lines;
}

} // namespace

class TestEvaluations : public QObject
{
    Q_OBJECT

private slots:
    void wholeGrades_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("whole");
        // Each whole grade covers a band from x50 to the next x49, with 1 starting at 100 and 6
        // ending at 600. For example, 249 gives 2 and 250 gives 3. Values below 100 or above 600,
        // zero and the negative markers all give 0.
        for (auto [v, w] : std::initializer_list<std::pair<int, int>>{
                 {99, 0}, {100, 1}, {149, 1}, {150, 2}, {249, 2}, {250, 3}, {349, 3}, {350, 4},
                 {449, 4}, {450, 5}, {549, 5}, {550, 6}, {600, 6}, {601, 0}, {0, 0}, {-1, 0}, {-2, 0}})
            QTest::addRow("%d", v) << v << w;
    }

    void wholeGrades()
    {
        QFETCH(int, value);
        QFETCH(int, whole);
        QCOMPARE(wholeGrade(value), whole);
    }

    void statisticsCountsBoysAndGirls()
    {
        PrintFixture f(5);
        f.state->roster.students[1].nameField = QStringLiteral("mA, B");
        f.state->roster.students[2].nameField = QStringLiteral("MC, D"); // only "m" is a boy
        f.state->roster.students[3].nameField = QStringLiteral("wE, F");
        f.state->roster.students[4].nameField = QStringLiteral("mG, H");
        f.state->roster.students[5].nameField = QStringLiteral("wI, J");
        // The cells are whole grades 3, 2, none, 1 and 6. The counts arrays are indexed by whole
        // grade minus 1, so testAll is {1,1,1,0,0,1}. The boys are students 1 and 4 (grades 3 and
        // 1), and the girls are students 2, 3 and 5. Student 3's missing entry adds nothing.
        const int t = f.addTest(1, {250, 249, -1, 100, 600});
        for (int k = 1; k <= 5; ++k)
            f.setOverall(k, QList<int>{450, 0, 330, 149, 550}[k - 1]);
        const TestStatistics s = computeTestStatistics(*f.state, 1, t);
        QCOMPARE(s.boys, 2);
        QCOMPARE(s.girls, 3);
        QCOMPARE(s.counts[TestStatistics::testAll], (std::array<int, 6>{1, 1, 1, 0, 0, 1}));
        QCOMPARE(s.counts[TestStatistics::testBoys], (std::array<int, 6>{1, 0, 1, 0, 0, 0}));
        QCOMPARE(s.counts[TestStatistics::testGirls], (std::array<int, 6>{0, 1, 0, 0, 0, 1}));
        QCOMPARE(s.counts[TestStatistics::overallAll], (std::array<int, 6>{1, 0, 1, 0, 1, 1}));
        QCOMPARE(s.counts[TestStatistics::overallBoys], (std::array<int, 6>{1, 0, 0, 0, 1, 0}));
        const std::array<ChartData, 4> charts = statisticsCharts(s);
        QCOMPARE(charts[0].sets.size(), 1);
        QCOMPARE(charts[1].sets.size(), 2);
        // 1 of 3 girls is 33 percent, cut.
        QCOMPARE(charts[1].sets[1], (std::array<int, 6>{0, 33, 0, 0, 0, 33}));
        // Both boys have results, one with grade 1 and one with grade 3, so each share is 50.
        QCOMPARE(charts[1].sets[0], (std::array<int, 6>{50, 0, 50, 0, 0, 0}));
    }

    void shareSetsWithoutBoysOrGirls_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("name");
        QTest::newRow("only girls") << "w" << "Mädchen";
        QTest::newRow("only boys") << "m" << "Jungen";
    }

    void shareSetsWithoutBoysOrGirls()
    {
        QFETCH(QString, sex);
        QFETCH(QString, name);
        PrintFixture f(2);
        for (int k = 1; k <= 2; ++k)
            f.state->roster.students[k].nameField = sex + QStringLiteral("X, Y");
        // With every student of one sex, the share charts 1 and 3 carry a single set, named after
        // that sex.
        const int t = f.addTest(1, {200, 300});
        const std::array<ChartData, 4> charts = statisticsCharts(computeTestStatistics(*f.state, 1, t));
        for (int c : {1, 3}) {
            QCOMPARE(charts[c].sets.size(), 1);
            QCOMPARE(charts[c].names, QStringList{name});
        }
        // An empty class feeds no share set at all.
        PrintFixture empty(0);
        // Test 1 is read although no test was added. The count chart still gets one all-zero set.
        const std::array<ChartData, 4> none = statisticsCharts(computeTestStatistics(*empty.state, 1, 1));
        QVERIFY(none[1].sets.isEmpty());
        QCOMPARE(none[0].sets[0], (std::array<int, 6>{}));
    }

    void statisticsCaptions()
    {
        PrintFixture f(2);
        // The class mean of 287 and 300 is 293.5, which the caption shows cut to 2,9.
        const int t = f.addTest(1, {287, 300}, QStringLiteral("100%"), QStringLiteral("Klassenarbeit 1"));
        computeClassAverages(*f.state);
        QCOMPARE(statisticsTestCaption(*f.state, 1, t), QStringLiteral("Mathematik 7b, Klassenarbeit 1 (Ø=2,9):"));
        QCOMPARE(statisticsOverallCaption(*f.state), QStringLiteral("Gesamtstand in Mathematik 7b:"));
    }

    void protocolLines_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("scoringLine");
        // A missing cell prints asterisks and rank 00. The last column is the current standing cut
        // to one decimal, so the points row's 1,75 appears as 1,7.
        QTest::newRow("grades") << "0" << QList<int>{250, -1}
                                << QStringList{"(01) Schueler01, Kim__________2,50____________2,5",
                                               "(00) Schueler02, Kim__________*.**____________*.*"}
                                << QString();
        // In points scoring, a cell of 255 prints as 25,5 points.
        QTest::newRow("points with a missing entry")
            << " 1x 30" << QList<int>{255, -1}
            << QStringList{"(01) Schueler01, Kim__________1,75 (25,5P)____1,7",
                           "(00) Schueler02, Kim__________*.** (**.*P)____*.*"}
            << QString(30, QLatin1Char(' ')) + "Note 1 ab 30 Punkte";
        QTest::newRow("errors") << "-2x 20" << QList<int>{55, -1}
                                << QStringList{"(01) Schueler01, Kim__________2,30 (05,5F)____2,3",
                                               "(00) Schueler02, Kim__________*.** (**.*F)____*.*"}
                                << QString(30, QLatin1Char(' ')) + "Note 6 ab 20 Fehler";
    }

    void protocolLines()
    {
        QFETCH(QString, scoring);
        QFETCH(QList<int>, cells);
        QFETCH(QStringList, expected);
        QFETCH(QString, scoringLine);
        PrintFixture f(2);
        const int t = f.addTest(1, cells);
        // The scoring is set before the averages are computed, so they use it.
        f.list().groups[1].tests[t].scoring = scoring;
        computeAllStudentAverages(*f.state);
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        // False means no row was marked. Overalls below 440 stay unmarked, as
        // protocolMarksAbove439 checks.
        QVERIFY(!printWorkProtocol(*f.state, f.printer));
        QCOMPARE(protocolStudentLines(f.printer), expected);
        const QStringList lines = f.printer.printedLines();
        const qsizetype head = lines.indexOf(QStringLiteral("Arbeitsprotokoll, ") + printDate(PrintDateFormat::shortYear));
        QVERIFY(head >= 0);
        // The header is followed by the subject and test name, then the class and date.
        QCOMPARE(lines[head + 1], QStringLiteral("Mathematik                    KA1 (100%)"));
        QCOMPARE(lines[head + 2], QStringLiteral("Klasse 7b                     1.1."));
        if (!scoringLine.isEmpty())
            QVERIFY(lines.contains(scoringLine));
        QVERIFY(lines.contains(QStringLiteral("(Platz)") + QString(35, QLatin1Char(' ')) + QStringLiteral("akt.Stand")));
        QCOMPARE(f.printer.documentsEnded, 1);
    }

    void protocolOfDynamicPointListScalesForAbsentDays()
    {
        PrintFixture f(1);
        // The stored cell is 10, yet the printed line shows 15,0 points. The dynamic fields and
        // the 5 absent days therefore enter the printed value, while the threshold line still
        // names 30 points.
        const int t = f.addTest(1, {10});
        f.list().groups[1].tests[t].scoring = QStringLiteral(" 2x 30");
        f.list().dynTest = qint16(t);
        f.list().dynAchievable = 30;
        f.list().dynMaximum = 40;
        f.list().dynStep = 2;
        f.list().rows[1].absentDays = 5;
        computeAllStudentAverages(*f.state);
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        printWorkProtocol(*f.state, f.printer);
        const QStringList lines = protocolStudentLines(f.printer);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QLatin1String(" (15,0P)____")), qPrintable(lines[0]));
        QVERIFY(f.printer.printedLines().contains(QString(30, QLatin1Char(' ')) + QStringLiteral("Note 1 ab 30 Punkte")));
    }

    void protocolMarksAbove439_data()
    {
        QTest::addColumn<int>("overall");
        QTest::addColumn<bool>("marked");
        QTest::newRow("439") << 439 << false;
        QTest::newRow("440") << 440 << true;
        QTest::newRow("600") << 600 << true;
    }

    void protocolMarksAbove439()
    {
        QFETCH(int, overall);
        QFETCH(bool, marked);
        PrintFixture f(1);
        const int t = f.addTest(1, {200});
        f.setOverall(1, overall);
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        // With a single student, the return value equals whether that student's row ends with "
        // !".
        QCOMPARE(printWorkProtocol(*f.state, f.printer), marked);
        QCOMPARE(protocolStudentLines(f.printer)[0].endsWith(QLatin1String(" !")), marked);
    }

    void protocolSelection()
    {
        PrintFixture f(1, GroupMode::mainWithParts, 2);
        f.addTest(1, {200}, QStringLiteral("100%"), QStringLiteral("KA 1"));
        f.addTest(2, {200});
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Arbeit gewählt!"));
        // Each list contributes its selected row, or -1 when nothing is selected. No selection,
        // two selections and a cancelled confirmation all return false.
        QVERIFY(!selectProtocolTest(*f.state, {-1, -1, -1}));
        bool several = false;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es sind mehrere Arbeiten aktiv! Wählen Sie neu."));
        QVERIFY(!selectProtocolTest(*f.state, {0, 0, -1}, &several));
        QVERIFY(several);
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Arbeitsprotokoll von KA 1 drucken?"));
        QVERIFY(!selectProtocolTest(*f.state, {0, -1, -1}));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Arbeitsprotokoll von KA 1 drucken?"));
        QVERIFY(selectProtocolTest(*f.state, {0, -1, -1}));
        QCOMPARE(f.state->currentGroup, 1);
        // List 0, row 0 becomes group 1, test 1, and the current selection is set only after Ok.
        QCOMPARE(f.state->currentTest, 1);
        QVERIFY(f.prompter.done());
    }

    void diagramSelection_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("no list focused") << -1 << 0 << false;
        QTest::newRow("focused list without selection") << 0 << -1 << false;
        QTest::newRow("row beyond the tests") << 0 << 1 << false;
        // List 2 would be group 3, but this fixture uses two groups.
        QTest::newRow("list of a group not in use") << 2 << 0 << false;
        QTest::newRow("second group") << 1 << 0 << true;
    }

    void diagramSelection()
    {
        QFETCH(int, focused);
        QFETCH(int, row);
        QFETCH(bool, chosen);
        PrintFixture f(1, GroupMode::mainWithParts, 2);
        f.addTest(1, {200});
        f.addTest(2, {200});
        if (!chosen)
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Arbeit ausgewählt."));
        QCOMPARE(selectDiagramTest(*f.state, focused, row), chosen);
        if (chosen) {
            // A list index and row are turned into group and test by adding 1.
            QCOMPARE(f.state->currentGroup, focused + 1);
            QCOMPARE(f.state->currentTest, row + 1);
        }
        QVERIFY(f.prompter.done());
    }

    void statisticsPrintOutPlacesTheCharts()
    {
        PrintFixture f(2);
        const int t = f.addTest(1, {200, 300});
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        std::array<QImage, 4> images;
        for (QImage &image : images) {
            image = QImage(80, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
        }
        printTestStatistics(*f.state, f.printer, images);
        QList<QPointF> places;
        for (const RecordingPrintDevice::Item &item : f.printer.items) {
            if (item.kind == RecordingPrintDevice::Kind::Picture) {
                places << QPointF(item.x, item.y);
                QCOMPARE(item.x2, 80.0);
                QCOMPARE(item.y2, 40.0);
            }
        }
        // The four 80×40 images form a two-by-two grid, with columns at x 10 and 90 and rows at y
        // 50 and 130. Each picture keeps its own size as x2 and y2.
        QCOMPARE(places, (QList<QPointF>{{10, 50}, {90, 50}, {10, 130}, {90, 130}}));
        const RecordingPrintDevice::Item *note = f.printer.findText(QStringLiteral("Die Diagrammme"), true);
        QVERIFY(note);
        QCOMPARE(note->y, 222.0);
        QCOMPARE(note->size, 9.0);
        QVERIFY(note->text.endsWith(QLatin1String("\"Komma 5\"")));
        QVERIFY(f.printer.printedLines().contains(QStringLiteral("Statistik im Fach Mathematik der Klasse 7b")));
    }

    void letterTexts_data()
    {
        QTest::addColumn<int>("overall");
        QTest::addColumn<QString>("line");
        QTest::newRow("449") << 449 << "Notenstand (4,4) eventuell die Note mangelhaft.";
        QTest::newRow("450") << 450 << "Notenstand (4,5) die Note mangelhaft.";
        QTest::newRow("549") << 549 << "Notenstand (5,4) die Note mangelhaft.";
        // Bands are shown by example: 4,49 is "eventuell mangelhaft", 4,50 to 5,49 is
        // "mangelhaft", and 5,50 is "ungenügend". Numbers print cut to one decimal, so 449 appears
        // as 4,4.
        QTest::newRow("550") << 550 << "Notenstand (5,5) die Note ungenügend.";
    }

    void letterTexts()
    {
        QFETCH(int, overall);
        QFETCH(QString, line);
        PrintFixture f(2);
        f.state->roster.students[1].nameField = QStringLiteral("wMaier, Anna");
        f.state->roster.students[2].nameField = QStringLiteral("MHuber, Max");
        // Student 1 at 4,39 gets no letter, which is why "Ihre Tochter" must be absent.
        f.setOverall(1, 439);
        f.setOverall(2, overall);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("schlechter als 4,3 stehen.\nFortfahren?"));
        QVERIFY(printParentLetters(*f.state));
        const QStringList lines = f.printer.printedLines();
        QVERIFY(lines.contains(line));
        QVERIFY(lines.contains(QStringLiteral("Ihr Sohn"))); // "M" counts as son here
        QVERIFY(!lines.contains(QStringLiteral("Ihre Tochter")));
        QVERIFY(lines.contains(QString(10, QLatin1Char(' ')) + QStringLiteral("Max Huber (7b)")));
        QVERIFY(lines.contains(QStringLiteral("erhält im Fach Mathematik nach dem derzeitigen")));
        QVERIFY(lines.contains(QStringLiteral("Kenntnis genommen: ") + QString(33, QLatin1Char('.'))));
        // The prompter keeps each shown message, and the confirmation carries the title
        // "Mitteilungen".
        QCOMPARE(f.prompter.shown.first().title, QStringLiteral("Mitteilungen"));
    }

    void fiveLettersOnThreePages()
    {
        PrintFixture f(6);
        for (int k = 1; k <= 6; ++k)
            f.setOverall(k, k == 3 ? 300 : 500);
        f.prompter.expect(Prompter::Answer::Ok);
        QVERIFY(printParentLetters(*f.state));
        QCOMPARE(f.printer.pagesOf(1), 3);
        // The array is indexed by page number, so index 0 stays unused.
        int perPage[4] = {};
        for (const RecordingPrintDevice::Item &item : f.printer.texts(1)) {
            if (item.text == QLatin1String("Sehr geehrte Eltern,"))
                ++perPage[item.page];
        }
        QCOMPARE(perPage[1], 2);
        QCOMPARE(perPage[2], 2);
        QCOMPARE(perPage[3], 1);
    }

    void noLetterDiscardsTheDocument()
    {
        PrintFixture f(2);
        f.setOverall(1, 439);
        // 4,39 and 0 both qualify for no letter. After the confirmation, the document is discarded
        // or stays empty, one beep sounds, and a second message is shown.
        f.setOverall(2, 0);
        f.prompter.expect(Prompter::Answer::Ok);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("In diesem Fach steht kein Schüler schlechter als 4,3!"));
        QVERIFY(!printParentLetters(*f.state));
        QCOMPARE(f.printer.documentsEnded, 0);
        QVERIFY(f.printer.texts().isEmpty() || f.printer.documentsDiscarded == 1);
        QCOMPARE(f.prompter.beeps, 1);
        // Cancel in the question prints nothing and says nothing more.
        PrintFixture cancelled(1);
        cancelled.setOverall(1, 500);
        cancelled.prompter.expect(Prompter::Answer::Cancel);
        QVERIFY(!printParentLetters(*cancelled.state));
        QCOMPARE(cancelled.printer.documentsBegun, 0);
    }

    void gradeBoundsOfAStanding_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("bounds");
        // One earlier test of the same weight: the new overall is the mean of both, cut.
        QTest::newRow("2,50 is whole grade 3") << 250 << "_2,4__________4,5";
        // With a new grade of 1, the mean of 249 and 100 is 174.5, cut to 1,7, which is still
        // whole grade 2, so "better" is unreachable and shows the best result instead.
        QTest::newRow("2,49 is whole grade 2") << 249 << "_*(1:=1,7)____2,6";
        QTest::newRow("1,00 cannot get better") << 100 << "_*(1:=1,0)____2,0";
        QTest::newRow("6,00 cannot get worse") << 600 << "_4,9__________*(6:=6,0)";
    }

    // Bounds are one-decimal grades: the largest that improves the whole grade and the smallest
    // that worsens it. For 2,50, the mean stays below 250 only with grades under 2,50, giving 2,4,
    // and reaches 350 from 4,50 upward, giving 4,5.
    void gradeBoundsOfAStanding()
    {
        QFETCH(int, grade);
        QFETCH(QString, bounds);
        PrintFixture f(1);
        f.addTest(1, {grade});
        computeAllStudentAverages(*f.state);
        QString weight = QStringLiteral("100");
        // The weight is passed by reference and comes back in display form, so "100" becomes
        // "100%".
        const QStringList lines = prognosisLines(*f.state, 1, weight);
        QCOMPARE(weight, QStringLiteral("100%"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("besser       schlechter") + QString(40, QLatin1Char(' ')));
        QVERIFY2(lines[1].endsWith(bounds), qPrintable(lines[1]));
        QVERIFY(lines[1].startsWith(QStringLiteral("Schueler01, Kim_________________(")));
    }

    // The trial test used to store the shown text "12,5%", whose numeric value is 12: the list
    // showed and printed 12,5% but computed with 12. A student on 3,6 with 3,03 and 4,27.
    void prognosisComputesWithTheWeightItShows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("bounds");
        QTest::newRow("12.5") << "12.5" << "12,5%" << "_1,0__________*(6:=3,7)";
        QTest::newRow("12,5") << "12,5" << "12,5%" << "_1,0__________*(6:=3,7)";
        QTest::newRow("12,5% as shown") << "12,5%" << "12,5%" << "_1,0__________*(6:=3,7)";
        // Decimal point, decimal comma, a trailing percent sign and blanks all read as the same
        // weight, 12,5.
        QTest::newRow("blanks") << " 12 ,5 %" << "12,5%" << "_1,0__________*(6:=3,7)";
        QTest::newRow("12") << "12" << "12%" << "_*(1:=3,5)____*(6:=3,7)";
        QTest::newRow("13") << "13" << "13%" << "_1,1__________*(6:=3,7)";
        QTest::newRow("1") << "1" << "1%" << "_*(1:=3,6)____*(6:=3,6)";
        QTest::newRow("33,3") << "33,3" << "33,3%" << "_2,5__________*(6:=3,9)";
        QTest::newRow("50") << "50" << "50%" << "_2,8__________*(6:=4,1)";
        QTest::newRow("100%") << "100%" << "100%" << "_3,1__________*(6:=4,4)";
        QTest::newRow("150") << "150" << "150%" << "_3,2__________5,7";
        QTest::newRow("1000") << "1000" << "1000%" << "_3,4__________4,7";
    }

    void prognosisComputesWithTheWeightItShows()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, bounds);
        PrintFixture f(1);
        f.addTest(1, {303});
        f.addTest(1, {427});
        computeAllStudentAverages(*f.state);
        // The mean of 303 and 427 is 365, and the standing stores it cut to 360.
        QCOMPARE(int(f.list().cell(1, 0, 0).value), 360);
        QString weight = typed;
        const QStringList lines = prognosisLines(*f.state, 1, weight);
        QCOMPARE(weight, shown);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QStringLiteral("Schueler01, Kim_________________(3,6)__") + bounds);
        // What is shown is read back as the same weight.
        QString again = weight;
        QCOMPARE(prognosisLines(*f.state, 1, again), lines);
        QCOMPARE(again, shown);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void prognosisWithoutStanding()
    {
        PrintFixture f(1);
        f.addTest(1, {-1});
        computeAllStudentAverages(*f.state);
        QString weight = QStringLiteral("50");
        const QStringList lines = prognosisLines(*f.state, 1, weight);
        QCOMPARE(weight, QStringLiteral("50%"));
        // With only a missing entry, the standing is 0,0, and the bounds are replaced by a fixed
        // text.
        QCOMPARE(lines[1], QStringLiteral("Schueler01, Kim_________________(0,0)__Note ergibt Stand"));
    }

    void prognosisRefusals_data()
    {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("tests");
        QTest::addColumn<QString>("message");
        const QString low = QStringLiteral("Es muß die Gewichtung größer als Null sein!");
        QTest::newRow("0") << "0" << 1 << low;
        // 0,5 is refused while 1 is accepted, and text that is not a number or is empty gives the
        // same message.
        QTest::newRow("0,5") << "0,5" << 1 << low;
        QTest::newRow("0.5") << "0.5" << 1 << low;
        QTest::newRow("-2") << "-2" << 1 << low;
        QTest::newRow("abc") << "abc" << 1 << low;
        QTest::newRow("empty") << "" << 1 << low;
        // Twenty tests fill group 1 here, so no further grade can be added.
        QTest::newRow("full group") << "100%" << 20 << "Es kann in dieser Gruppe keine weitere Note erfaßt werden!";
    }

    void prognosisRefusals()
    {
        QFETCH(QString, weight);
        QFETCH(int, tests);
        QFETCH(QString, message);
        PrintFixture f(2);
        f.fillTests(1, tests);
        computeAllStudentAverages(*f.state);
        const GradeList before = f.list();
        f.prompter.expect(Prompter::Answer::Ok, message);
        // A refusal returns no lines, beeps once, and leaves every field of the list unchanged.
        QVERIFY(prognosisLines(*f.state, 1, weight).isEmpty());
        QCOMPARE(f.prompter.beeps, 1);
        compareLists(f.list(), before);
    }

    void prognosisOfAFullListUnderNoGroups()
    {
        PrintFixture f(1);
        f.fillTests(1, 20);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es kann keine weitere Note erfaßt werden!"));
        // Under no groups, a full list refuses the prognosis. With mainWithParts and two groups,
        // the same twenty tests in group 1 still allow it.
        QVERIFY(!prognosisPossible(*f.state));
        PrintFixture groups(1, GroupMode::mainWithParts, 2);
        groups.fillTests(1, 20);
        QVERIFY(prognosisPossible(*groups.state));
    }

    void evaluationsLeaveTheGradeListUnchanged_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no groups") << 0;
        QTest::newRow("main with parts") << 1;
        QTest::newRow("two with part") << 2;
        QTest::newRow("independent groups") << 3;
    }

    void evaluationsLeaveTheGradeListUnchanged()
    {
        QFETCH(int, mode);
        // The mode integer maps onto GroupMode, and the list is built with four students and three
        // groups.
        PrintFixture f(4, GroupMode(mode), 3);
        f.addTest(1, {250, -1, 0, 410});
        f.addTest(1, {300, 200, -1, -2}, QStringLiteral("200%"));
        f.addTest(2, {-1, 330, 120, 0});
        f.addTest(3, {550, 0, -1, 200});
        if (mode == 1 || mode == 2)
            f.addTest(1, {}, QStringLiteral("-3"));
        f.list().cell(2, 0, 0).text = QStringLiteral("Bemerkung");
        computeAllStudentAverages(*f.state);
        computeClassAverages(*f.state);
        // The flag is cleared so the check below shows that no evaluation sets it.
        f.state->gradesChanged = false;
        const GradeList before = f.list();
        for (int g = 1; g <= 3; ++g) {
            QString weight = QStringLiteral("150");
            // Five lines means the heading plus one line for each of the four students.
            QCOMPARE(prognosisLines(*f.state, g, weight).size(), 5);
            compareLists(f.list(), before);
        }
        const QStringList missed = missedTestLines(*f.state);
        QVERIFY(missed.size() > 3);
        compareLists(f.list(), before);
        QVERIFY(!f.state->gradesChanged);
        // A second run gives the same lines: the missed cells kept their value.
        QCOMPARE(missedTestLines(*f.state), missed);
    }

    void missedTests()
    {
        PrintFixture f(3, GroupMode::mainWithParts, 2);
        f.addTest(1, {200, -1, 0}, QStringLiteral("100%"), QStringLiteral("KA1"));
        f.addTest(1, {-1, -1, -1}, QStringLiteral("100%"), QStringLiteral("Frei"));
        f.list().groups[1].tests[2].date = QStringLiteral("=*=");
        f.addTest(1, {}, QStringLiteral("-2"), QStringLiteral("Mündlich"));
        f.addTest(2, {0, -2, 300}, QStringLiteral("100%"), QStringLiteral("Pkt"));
        f.list().groups[2].tests[1].scoring = QStringLiteral(" 1x 30");
        computeAllStudentAverages(*f.state);
        const QStringList lines = missedTestLines(*f.state);
        // Student 1: nothing missed (0 points is a result); student 2: KA1 (−1), not Pkt (−2);
        // student 3: KA1 (0 in a grades test).
        QCOMPARE(lines.size(), 6);
        // A missed student takes a name line with the standing and one line per missed test. A
        // blank line follows before the next student.
        QCOMPARE(lines[1], QStringLiteral("Schueler02, Kim (0,0)"));
        QVERIFY(lines[2].startsWith(QStringLiteral("KA1, 1.1. (100%)") + QString(23, QLatin1Char('_'))));
        QCOMPARE(lines[3], QString());
        QVERIFY(lines[4].startsWith(QStringLiteral("Schueler03, Kim (")));
        QVERIFY(lines[5].startsWith(QStringLiteral("KA1, ")));
        // The test dated "=*=" and the group-reference test are never listed as missed.
        QCOMPARE(lines.filter(QStringLiteral("Frei")).size(), 0);
        QCOMPARE(lines.filter(QStringLiteral("Mündlich")).size(), 0);
    }

    void evaluationListPrintOut()
    {
        PrintFixture f(1, GroupMode::mainWithParts, 2);
        // With true, the heading names the new weight and the group, and the given lines follow it
        // at the end of the output.
        QVERIFY(printEvaluationList(*f.state, {QStringLiteral("eins"), QStringLiteral("zwei")}, true,
                                    QStringLiteral("50%"), QStringLiteral("Gruppe1")));
        QStringList lines = f.printer.printedLines();
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{"Mathematik, Klasse 7b", "Auswirkung der neuen Note (50%)  in Gruppe1", "eins", "zwei"}));
        PrintFixture missed(1);
        QVERIFY(printEvaluationList(*missed.state, {QStringLiteral("x")}, false, QString(), QString()));
        // With false, the heading is the missed-grades one.
        QVERIFY(missed.printer.printedLines().contains(QStringLiteral("Nicht erteilte Noten:")));
    }

    void tendency_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("group1");
        QTest::addColumn<QList<int>>("group2");
        QTest::addColumn<int>("hundredths");
        QTest::addColumn<QString>("grades");
        // Within a group, the i-th grade weighs i, and the mean is cut to tenths. For example,
        // (1×300 + 2×200) / 3 is 233, which becomes 230. Each key is group × 100 plus test number.
        QTest::newRow("3,0 then 2,0 gives 2,3") << 0 << QList<int>{300, 200} << QList<int>{} << 230
                                                << "101/100/300 102/100/200";
        QTest::newRow("later grades weigh more") << 0 << QList<int>{200, 300, 400} << QList<int>{} << 330
                                                 << "101/100/200 102/100/300 103/100/400";
        // The missing grade still takes position 1, so (2×200 + 3×500) / 5 is 380.
        QTest::newRow("a missing grade keeps its position") << 0 << QList<int>{-1, 200, 500} << QList<int>{} << 380
                                                            << "102/100/200 103/100/500";
        QTest::newRow("nothing") << 0 << QList<int>{-1} << QList<int>{} << 0 << "";
        // Mode 2: group 1 at 100 %, group 2 at 100 % counted twice.
        QTest::newRow("two groups") << 2 << QList<int>{300} << QList<int>{200} << 233
                                    << "101/100/300 201/100/200";
        QTest::newRow("two groups, group 1 empty") << 2 << QList<int>{-1} << QList<int>{240} << 240
                                                   << "201/100/240";
        // Mode 3: (100 × 300 + 100 × 200) / 200.
        QTest::newRow("independent") << 3 << QList<int>{300} << QList<int>{200} << 250
                                     << "101/10000/300 201/10000/200";
    }

    void tendency()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, group1);
        QFETCH(QList<int>, group2);
        QFETCH(int, hundredths);
        QFETCH(QString, grades);
        PrintFixture f(1, GroupMode(mode), group2.isEmpty() ? 1 : 2);
        for (int v : group1)
            f.addTest(1, {v});
        for (int v : group2)
            f.addTest(2, {v});
        const Tendency t = computeTendency(f.list(), 1);
        QCOMPARE(t.hundredths, hundredths);
        QStringList texts;
        for (const TendencyGrade &g : t.grades)
            texts << QStringLiteral("%1/%2/%3").arg(g.key).arg(g.weight).arg(g.value);
        QCOMPARE(texts.join(QLatin1Char(' ')), grades);
    }

    void tendencyOfAGroupReference()
    {
        PrintFixture f(1, GroupMode::mainWithParts, 2);
        f.list().groups[2].weight = QStringLiteral("50%");
        f.addTest(1, {400});
        f.addTest(1, {}, QStringLiteral("-2"));
        f.addTest(2, {200});
        f.addTest(2, {300});
        // Group 2: (1 × 200 + 2 × 300) / 3 = 266 → 260; group 1: (1 × 100 × 400 + 2 × 50 × 260) / 200.
        QCOMPARE(timeWeightedAverage(f.list(), 1, 2), 260);
        const Tendency t = computeTendency(f.list(), 1);
        QCOMPARE(t.hundredths, 330);
        QCOMPARE(t.grades.size(), 2);
        // Key 202 is the second test of group 1, the reference, which carries group 2's weight of
        // 50 and its average of 260.
        QCOMPARE(t.grades[1].key, 202);
        QCOMPARE(t.grades[1].weight, 50);
        QCOMPARE(t.grades[1].value, 260);
    }

    void tendencyMarks_data()
    {
        QTest::addColumn<int>("overall");
        QTest::addColumn<int>("tendency");
        QTest::addColumn<bool>("marked");
        // A row is marked when the tendency is above 4,30 or the overall is 4,50 or worse.
        QTest::newRow("tendency 4,31") << 400 << 431 << true;
        QTest::newRow("tendency 4,30") << 440 << 430 << false;
        QTest::newRow("overall 4,50") << 450 << 200 << true;
        QTest::newRow("overall 4,49") << 449 << 0 << false;
    }

    void tendencyMarks()
    {
        QFETCH(int, overall);
        QFETCH(int, tendency);
        QFETCH(bool, marked);
        QCOMPARE(tendencyMarked(overall, tendency), marked);
    }

    void tendencyList()
    {
        PrintFixture f(2);
        f.addTest(1, {300, 400});
        f.addTest(1, {200, 500});
        computeAllStudentAverages(*f.state);
        QList<int> shown;
        // The callback receives each student number in order, 1 then 2.
        QVERIFY(printTendencyList(*f.state, [&shown](int k) { shown << k; }));
        QCOMPARE(shown, (QList<int>{1, 2}));
        const QStringList lines = f.printer.printedLines();
        QVERIFY(lines.contains(QStringLiteral(" 1 (01) Schueler01, Kim_______________2,5_(2,3)___|____|")));
        // Student 2 has an overall of (400 + 500) / 2 = 450 and a tendency of (400 + 2×500) / 3 =
        // 466, cut to 4,6. The overall of 4,50 marks the row with " !".
        QVERIFY(lines.contains(QStringLiteral(" 2 (02) Schueler02, Kim_______________4,5_(4,6)___|____| !")));
        QVERIFY(lines.contains(QStringLiteral("Mathematik                          Gesamtschnitt (Tendenz)")));
        QVERIFY(lines.contains(QString(51, QLatin1Char(' ')) + QStringLiteral("Note")));
    }
};

QTEST_GUILESS_MAIN(TestEvaluations)
#include "test_evaluations.moc"
