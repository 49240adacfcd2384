/*
 * Checks the grade-list printouts: rankStudents, the spread block for one test, the paged spread
 * list of all tests and the student averages list. Each is compared with the lines, fonts and
 * pages the fixture's recording printer captured. The whole-list prints are called with a scripted
 * confirmation prompt. A cancelled prompt or a missing list title must leave the printer
 * untouched.
 */
#include <QTest>

#include "grades/arithmetic.h"
#include "print/gradelistprints.h"
#include "print/printformat.h"
#include "printfixture.h"

class TestGradeListPrints : public QObject
{
    Q_OBJECT

private slots:
    void ranks_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("ranks");
        // The lowest value ranks first and tied values share a rank, with the following rank
        // skipped: 200, 200 give 1 and 300 gives 3. Values of zero or below get rank 0.
        QTest::newRow("ties share a rank") << QList<int>{200, 300, 200, 0} << QList<int>{1, 3, 1, 0};
        QTest::newRow("leading students without value") << QList<int>{0, -1, 250, 150} << QList<int>{0, 0, 2, 1};
        QTest::newRow("nobody has a value") << QList<int>{0, 0, -2} << QList<int>{0, 0, 0};
        QTest::newRow("worst first") << QList<int>{300, 200, 200, 100} << QList<int>{4, 2, 2, 1};
        QTest::newRow("all equal") << QList<int>{230, 230, 230} << QList<int>{1, 1, 1};
        QTest::newRow("gap in the middle") << QList<int>{410, 0, 120, 410, 330} << QList<int>{3, 0, 1, 3, 2};
    }

    void ranks()
    {
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, ranks);
        PrintFixture overall(int(values.size()));
        PrintFixture byTest(int(values.size()));
        // The same values are ranked twice, once as overall grades and once as one test. Both must
        // give the same ranks.
        const int t = byTest.addTest(1, values);
        byTest.state->currentGroup = 1;
        for (int k = 1; k <= values.size(); ++k)
            overall.setOverall(k, values[k - 1]);
        // -1 ranks the overall grades; a test index ranks that test of currentGroup.
        const StudentRanks fromOverall = rankStudents(*overall.state, -1);
        const StudentRanks fromTest = rankStudents(*byTest.state, t);
        for (int k = 1; k <= values.size(); ++k) {
            QCOMPARE(fromOverall[k], ranks[k - 1]);
            QCOMPARE(fromTest[k], ranks[k - 1]);
        }
    }

    void spreadBlock_data()
    {
        QTest::addColumn<QList<int>>("grades");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("spread");
        // 100 and 133 fall in "1", 134 in "1/2", 466 in "4/5", 467 in "5" and 600 in "6". 99, 601,
        // -1, -2 and 0 are not counted.
        QTest::newRow("bucket edges")
            << QList<int>{133, 134, 466, 467, 100, 600, 99, 601, -1, -2, 0}
            << "Anzahl | 2 | 1 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 0 | 1 |" << "2,142";
        QTest::newRow("every edge") << QList<int>{166, 167, 233, 234, 266, 267, 333, 334, 366, 367, 433, 434, 533, 534, 566, 567}
                                    << "Anzahl | 0 | 1 | 2 | 2 | 2 | 2 | 2 | 1 | 1 | 2 | 1 |" << "1,328";
        QTest::newRow("nobody has a grade") << QList<int>{-1, -2, 0}
                                            << "Anzahl | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 |" << "0,000";
        // Twelve grades of 300 give a two-digit count, which fills its column with no leading
        // blank.
        QTest::newRow("two-digit count") << QList<int>(12, 300)
                                         << "Anzahl | 0 | 0 | 0 | 0 |12 | 0 | 0 | 0 | 0 | 0 | 0 |" << "0,000";
    }

    void spreadBlock()
    {
        QFETCH(QList<int>, grades);
        QFETCH(QString, counts);
        QFETCH(QString, spread);
        PrintFixture f(int(grades.size()));
        const int t = f.addTest(1, grades);
        computeClassAverages(*f.state);
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        // The printer is set up as a page would be before the block is printed on its own.
        initPrinterPageForTest(f);
        printGradeSpread(*f.state, f.printer);
        const QStringList lines = f.printer.printedLines();
        const QString indent(7, QLatin1Char(' '));
        // The block is the last six lines: rules of 45 dashes, each line indented by seven blanks.
        QCOMPARE(lines.mid(lines.size() - 6),
                 (QStringList{indent + QString(45, QLatin1Char('-')),
                              indent + "Note   | 1 |1/2| 2 |2/3| 3 |3/4| 4 |4/5| 5 |5/6| 6 |",
                              indent + QString(45, QLatin1Char('-')), indent + counts,
                              indent + QString(45, QLatin1Char('-')), indent + "Streuung: " + spread}));
        // The spread line stays open for the caller.
        QVERIFY(f.printer.log.last().endsWith(QLatin1String(" open")));
        QVERIFY(f.printer.texts().last().font.contains(QLatin1String("Courier")));
    }

    void spreadListPutsSixTestsOnTheFirstPageAndSevenOnEveryOther()
    {
        // Two independent groups: ten tests in group 1 and four in group 2, fourteen in all.
        PrintFixture f(3, GroupMode::independentGroups, 2);
        f.fillTests(1, 10);
        f.fillTests(2, 4);
        // Group 2 has no name, so its heading line is left out (see the check below).
        f.list().groups[2].name.clear();
        computeClassAverages(*f.state);
        f.confirm();
        printGradeSpreadList(*f.state);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.printer.documentsEnded, 1);
        QCOMPARE(f.printer.pagesOf(1), 3);
        QList<int> testsPerPage(4, 0);
        for (const auto &item : f.printer.texts()) {
            if (item.text.startsWith(QLatin1String("       KA")))
                ++testsPerPage[item.page];
        }
        // Page 1 holds 6 tests and page 2 holds 7 (KA7 to KA10 of group 1 and three of group 2).
        // The fourteenth test goes to page 3. Index 0 stays unused.
        QCOMPARE(testsPerPage, (QList<int>{0, 6, 7, 1}));
        const QStringList lines = f.printer.printedLines();
        QCOMPARE(lines[0], printDate(PrintDateFormat::twoDigits));
        QCOMPARE(lines[1], QStringLiteral("Mathematik in Klasse 7b"));
        QCOMPARE(lines[2], QStringLiteral("Notenspiegel sämtlicher Einzelnoten"));
        QCOMPARE(lines[3], QStringLiteral("Gruppe1, (100%)"));
        QCOMPARE(lines[4], QStringLiteral("       KA1, 1.1. (100%)"));
        QVERIFY(lines[10].endsWith(QLatin1String("Streuung: 0,000       Durchschnitt: 2,0")));
        QVERIFY(!lines.contains(QStringLiteral("Gruppe2, (100%)")));
        const auto secondPage = f.printer.texts(1, 2);
        QCOMPARE(secondPage.first().text, QStringLiteral("Fortsetzung Mathematik in Klasse 7b"));
        // A continuation page starts with its header at y 0.
        QCOMPARE(secondPage.first().y, 0.0);
        QCOMPARE(secondPage[1].text, QStringLiteral("       KA7, 1.7. (100%)"));
        QCOMPARE(f.printer.texts(1, 3)[1].text, QStringLiteral("       KA4, 1.4. (100%)"));
    }

    void averagesListMarksFromFourPointFive()
    {
        PrintFixture f(4);
        f.state->roster.students[3].nameField = QStringLiteral("mMaier, Hans");
        // The first letter of a name field is not printed, so "mMaier, Hans" appears as "Maier,
        // Hans".
        f.state->roster.students[4].nameField = QStringLiteral("wSehr-Langer-Doppelname-Mustermann, Anna");
        const QList<int> overall = {450, 449, 287, 0};
        for (int k = 1; k <= 4; ++k)
            f.setOverall(k, overall[k - 1]);
        f.list().cell(0, 0, 0).value = 395;
        f.confirm();
        printStudentAverages(*f.state);
        QVERIFY(f.prompter.done());
        const QStringList lines = f.printer.printedLines();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], printDate(PrintDateFormat::twoDigits));
        QCOMPARE(lines[1], QStringLiteral("Mathematik") + QString(26, QLatin1Char(' ')) + "Gesamtschnitt");
        QCOMPARE(lines[2], QStringLiteral("Klasse: 7b"));
        QCOMPARE(lines[3], QString(45, QLatin1Char(' ')) + "Note");
        // 450 is printed as 4,5 and marked with "!". 449 is printed as 4,4 with no mark.
        QCOMPARE(lines[4], QStringLiteral(" 1 (03) Schueler01, Kim") + QString(15, QLatin1Char('_')) + QStringLiteral("4,5___|____| !"));
        QCOMPARE(lines[5], QStringLiteral(" 2 (02) Schueler02, Kim") + QString(15, QLatin1Char('_')) + QStringLiteral("4,4___|____|"));
        QCOMPARE(lines[6], QStringLiteral(" 3 (01) Maier, Hans") + QString(19, QLatin1Char('_')) + QStringLiteral("2,8___|____|"));
        // A long name is cut so that the grade column stays in place.
        QCOMPARE(lines[7], QStringLiteral(" 4 (00) Sehr-Langer-Doppelname-Musterm0,0___|____|"));
        QCOMPARE(lines[8], QStringLiteral("Durchschnitt__________________________3,9"));
        // Columns by characters: the page is in Courier 12.
        for (const auto &item : f.printer.texts()) {
            QCOMPARE(item.font, QStringLiteral("Courier New"));
            QCOMPARE(item.size, 12.0);
        }
        QCOMPARE(f.printer.documentNames, QStringList{QStringLiteral("Durchschnitte 7b Mathematik")});
    }

    void refusedOrCancelledPrintsNothing_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("spread list") << 0;
        QTest::newRow("averages") << 1;
    }

    void refusedOrCancelledPrintsNothing()
    {
        QFETCH(int, which);
        auto run = [which](WorkingState &state) {
            if (which == 0)
                printGradeSpreadList(state);
            else
                printStudentAverages(state);
        };
        PrintFixture f(2);
        f.addTest(1, {200, 300});
        // Cancelling the confirmation prints nothing and does not beep.
        f.confirm(Prompter::Answer::Cancel);
        run(*f.state);
        f.list().title.clear();
        // With its title cleared the list counts as inactive, which is reported with one beep.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        run(*f.state);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(f.printer.documentsBegun, 0);
        QVERIFY(f.printer.items.isEmpty());
    }

private:
    static void initPrinterPageForTest(PrintFixture &f);
};

// Sets millimetres and Courier New 12 on the recording printer.
void TestGradeListPrints::initPrinterPageForTest(PrintFixture &f)
{
    f.printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    f.printer.setFontName(QStringLiteral("Courier New"));
    f.printer.setFontSize(12);
}

QTEST_MAIN(TestGradeListPrints)
#include "test_gradelistprints.moc"
