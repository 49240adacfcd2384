/*
 * Tests the printing of labels and test sheets for one test. This covers how LabelCursor walks the
 * places on a sheet, how labelLayoutMisfit checks a layout against the paper, and how
 * printTestLabels and printTestSheets split runs into documents, pages and waits. It also covers
 * which students studentsToPrint picks and how studentResultValues derives the points, errors and
 * dynamic-list lines. addPointsTest and addDynamicList build the test in group 1. addPointsTest
 * also recomputes the averages and makes its test the state's current one, which is what the print
 * routines read. Output is checked on the recording device, whose texts, pages, logs and document
 * counts the fixture exposes.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <QTest>

#include "grades/arithmetic.h"
#include "print/printformat.h"
#include "print/testsheets.h"
#include "printfixture.h"

namespace {

// A points test "SA 1" of 30 points in group 1 of `students` with the given cells (points × 10).
int addPointsTest(PrintFixture &f, const QList<int> &cells)
{
    // Cells are points × 10, so 255 is shown as 25,5 points of 30,0.
    const int t = f.addTest(1, cells, QStringLiteral("100%"), QStringLiteral("SA 1"));
    f.list().groups[1].tests[t].scoring = QStringLiteral(" 1x 30");
    f.list().groups[1].tests[t].date = QStringLiteral("12.09.07");
    // The student and class averages are recomputed after the cells are set, because the sheet
    // prints the class average from the list.
    computeAllStudentAverages(*f.state);
    computeClassAverages(*f.state);
    // The print routines take no test argument; they print the state's current group and test.
    f.state->currentGroup = 1;
    f.state->currentTest = qint16(t);
    return t;
}

// A dynamic point list "Mitarbeit" as test `t` of group 1: 30 achievable, maximum 20, step 2.
int addDynamicList(PrintFixture &f, const QList<int> &points, const QList<int> &absent)
{
    // The scoring " 2", dynTest and the three dyn values make this test the dynamic list. The
    // absent days are stored per row, counted from 1.
    const int t = f.addTest(1, points, QStringLiteral("100%"), QStringLiteral("Mitarbeit"));
    GradeList &l = f.list();
    l.groups[1].tests[t].scoring = QStringLiteral(" 2");
    l.dynTest = qint16(t);
    l.dynAchievable = 30;
    l.dynMaximum = 20;
    l.dynStep = 2;
    for (int k = 1; k <= absent.size(); ++k)
        l.rows[k].absentDays = qint16(absent[k - 1]);
    return t;
}

} // namespace

class TestTestSheets : public QObject
{
    Q_OBJECT

private slots:
    void labelCursorRunsByColumnsThenRows()
    {
        // Two columns and four rows, so eight places a sheet.
        LabelCursor cursor(2, 4);
        QList<QPair<int, int>> places;
        QList<int> sheets;
        for (int i = 1; i <= 17; ++i) {
            // next() moves to the following place and returns true when that place begins a new
            // sheet, so the first call already reports one.
            if (cursor.next())
                sheets << i;
            places << qMakePair(cursor.column(), cursor.row());
        }
        // Places fill a row from left to right before moving down.
        QCOMPARE(places.mid(0, 4), (QList<QPair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
        QCOMPARE(places[7], qMakePair(2, 4));
        // The ninth label wraps back to the first place of a fresh sheet.
        QCOMPARE(places[8], qMakePair(1, 1));
        // A sheet is begun for the 1st, 9th and 17th label, never after the last one.
        QCOMPARE(sheets, (QList<int>{1, 9, 17}));
    }

    void labelCountsAreWholeAndAtLeastOne_data()
    {
        QTest::addColumn<double>("columns");
        QTest::addColumn<double>("rows");
        QTest::addColumn<int>("wholeColumns");
        QTest::addColumn<int>("wholeRows");
        // A count of zero or below becomes 1.
        QTest::newRow("zero") << 0.0 << 0.0 << 1 << 1;
        QTest::newRow("negative") << -3.0 << 2.0 << 1 << 2;
        // Fractions are cut toward zero, not rounded: 2.9 gives 2.
        QTest::newRow("fractions are cut") << 2.9 << 4.5 << 2 << 4;
        QTest::newRow("below one") << 0.7 << 1.0 << 1 << 1;
        // NaN also becomes 1, while the other count keeps its own whole value.
        QTest::newRow("not a number") << std::nan("") << 3.0 << 1 << 3;
    }

    void labelCountsAreWholeAndAtLeastOne()
    {
        QFETCH(double, columns);
        QFETCH(double, rows);
        QFETCH(int, wholeColumns);
        QFETCH(int, wholeRows);
        LabelCursor cursor(columns, rows);
        QCOMPARE(cursor.columns(), wholeColumns);
        QCOMPARE(cursor.rows(), wholeRows);
    }

    void labelsOnTheRecordingPrinter()
    {
        PrintFixture f(9);
        addPointsTest(f, {255, 300, 200, 100, 150, 250, 280, 290, 0});
        // Values in order: columns, rows, column spacing, row spacing, then the down and right
        // corrections in mm.
        f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        QList<int> all;
        for (int k = 1; k <= 9; ++k)
            all << k;
        QVERIFY(printTestLabels(*f.state, all));
        // One document: 8 labels on sheet 1, the 9th at column 1, row 1 of sheet 2.
        QCOMPARE(f.printer.documentsBegun, 1);
        // Nine labels need two sheets, and they stay in one document.
        QCOMPARE(f.printer.pagesOf(1), 2);
        const auto *ninth = f.printer.findText(QStringLiteral("Kim Schueler09"));
        QVERIFY(ninth);
        QCOMPARE(ninth->page, 2);
        QCOMPARE(ninth->x, 0.0);
        // The name is the third of five lines spaced 4.3 mm apart, so it stands 2 × 4.3 = 8.6 mm
        // below the label's top.
        QCOMPARE(ninth->y, 8.6);
        // Column 2, row 3 is student 6: first line at x 78, y 63, last line at y 80.2.
        const auto *sixth = f.printer.findText(QStringLiteral("Kim Schueler06"));
        QVERIFY(sixth);
        QCOMPARE(sixth->x, 78.0);
        // Column 2, row 3: x = 1 × 78 and y = 2 × 31.5 = 63, plus 8.6 for the name line.
        QCOMPARE(sixth->y, 63 + 8.6);
        QList<double> rows;
        for (const auto &item : f.printer.texts(1, 1)) {
            if (item.x == 78.0 && item.y >= 63 && item.y < 90)
                rows << item.y;
        }
        // The first line is at 63 and the last at 63 + 4 × 4.3 = 80.2, so all five lines stay
        // inside this label's 31.5 mm.
        QCOMPARE(rows.size(), 5);
        QVERIFY(qAbs(rows.first() - 63) < 1e-9);
        QVERIFY(qAbs(rows.last() - 80.2) < 1e-9);
        QCOMPARE(f.printer.findText(QStringLiteral("SA 1"), true)->font, QStringLiteral("Arial"));
        QCOMPARE(f.printer.findText(QStringLiteral("SA 1"), true)->size, 10.0);
        // Student 1's 255 and student 9's 0 both get a points line, since 0 points is a result.
        QVERIFY(f.printer.findText(QStringLiteral("(25,5 Punkte von 30,0)")));
        QVERIFY(f.printer.findText(QStringLiteral("(0,0 Punkte von 30,0)")));
    }

    void eightLabelsFillOneSheet()
    {
        PrintFixture f(8);
        addPointsTest(f, QList<int>(8, 200));
        f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        printTestLabels(*f.state, {1, 2, 3, 4, 5, 6, 7, 8});
        QCOMPARE(f.printer.pagesOf(1), 1);
        // A full sheet with no labels left must not start an empty second page.
        QVERIFY(!f.printer.log.contains(QStringLiteral("page 2")));
    }

    void aRowBelowThePageGoesOnTheNextSheet()
    {
        PrintFixture f(3);
        addPointsTest(f, {100, 200, 300});
        // Three rows 95 mm apart fit the sheet, but shifted down by a correction of 90 mm the
        // third would run below 297 mm.
        f.state->settings.labelLayout = {1, 3, 78, 95, 90, 5};
        // Rows start at 90, 185 and 280 mm, and a label at 280 would run past the 297 mm page.
        printTestLabels(*f.state, {1, 2, 3});
        // Moving a row to the next sheet is not a misfit, so no warning is shown.
        QVERIFY(f.prompter.shown.isEmpty());
        const auto *third = f.printer.findText(QStringLiteral("Kim Schueler03"));
        QVERIFY(third);
        QCOMPARE(third->page, 2);
        // On the new sheet the row starts again from the top, shifted down by the 90 mm
        // correction, with the right correction of 5 mm as x.
        QCOMPARE(third->y, 90 + 8.6);
        QCOMPARE(third->x, 5.0);
        // No label is split by a page break: all five lines of each lie on one page.
        QCOMPARE(f.printer.texts(1, 1).size(), 10);
        // Two labels of five lines on page 1, the third label alone on page 2.
        QCOMPARE(f.printer.texts(1, 2).size(), 5);
        QCOMPARE(f.printer.pagesOf(1), 2);
    }

    // A layout wider or taller than the paper printed its last columns off the sheet and
    // reported success.
    void labelLayoutThatDoesNotFitThePaperIsRefused_data()
    {
        // An empty message means the layout fits; otherwise it is the exact warning text with
        // numbers in decimal-comma form.
        QTest::addColumn<QList<double>>("layout");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QString>("message");
        const QSizeF a4(210, 297);
        const QString wide = QStringLiteral("Die Etiketten passen nicht auf das Papier: %1 Etiketten nebeneinander im "
                                            "Abstand von %2 mm brauchen %3 mm Breite, das Papier ist %4 mm breit.");
        const QString tall = QStringLiteral("Die Etiketten passen nicht auf das Papier: %1 Etikettenreihen im Abstand "
                                            "von %2 mm brauchen %3 mm Höhe, das Papier ist %4 mm hoch.");
        QTest::newRow("2 at 78 fit") << QList<double>{2, 4, 78, 31.5, 0, 0} << a4 << QString();
        // 2 × 105 = 210 equals the paper width and is accepted.
        QTest::newRow("2 at 105 fill the width") << QList<double>{2, 8, 105, 37.125, 0, 0} << a4 << QString();
        QTest::newRow("4 at 78") << QList<double>{4, 4, 78, 31.5, 0, 0} << a4 << wide.arg(4).arg(QStringLiteral("78"), QStringLiteral("312"), QStringLiteral("210"));
        QTest::newRow("3 at 78,5") << QList<double>{3, 4, 78.5, 31.5, 0, 0} << a4 << wide.arg(3).arg(QStringLiteral("78,5"), QStringLiteral("235,5"), QStringLiteral("210"));
        // 2 × 105.5 = 211 exceeds 210 by one millimetre and is refused.
        QTest::newRow("2 at 105,5") << QList<double>{2, 4, 105.5, 31.5, 0, 0} << a4 << wide.arg(2).arg(QStringLiteral("105,5"), QStringLiteral("211"), QStringLiteral("210"));
        // 2.9 counts as 2 whole columns: 2 × 100 = 200 fits.
        QTest::newRow("a fraction of a label counts not") << QList<double>{2.9, 4, 100, 31.5, 0, 0} << a4 << QString();
        QTest::newRow("corrections take no room") << QList<double>{2, 8, 105, 37.125, 30, 40} << a4 << QString();
        QTest::newRow("9 rows at 33 fill the height") << QList<double>{2, 9, 78, 33, 0, 0} << a4 << QString();
        // 10 × 31.5 = 315 mm is taller than 297.
        QTest::newRow("10 rows at 31,5") << QList<double>{2, 10, 78, 31.5, 0, 0} << a4 << tall.arg(10).arg(QStringLiteral("31,5"), QStringLiteral("315"), QStringLiteral("297"));
        // When both are too large, only the width is named.
        QTest::newRow("too wide and too tall names the width") << QList<double>{3, 10, 78, 31.5, 0, 0} << a4 << wide.arg(3).arg(QStringLiteral("78"), QStringLiteral("234"), QStringLiteral("210"));
        // Letter paper: 9 × 33 = 297 mm exceeds its 279.4 mm height, while 2 × 105 = 210 fits its
        // width.
        QTest::newRow("letter paper") << QList<double>{2, 9, 105, 33, 0, 0} << QSizeF(215.9, 279.4) << tall.arg(9).arg(QStringLiteral("33"), QStringLiteral("297"), QStringLiteral("279,4"));
        // On a landscape sheet 3 × 78 = 234 ≤ 297 and 4 × 31.5 = 126 ≤ 210.
        QTest::newRow("landscape sheet") << QList<double>{3, 4, 78, 31.5, 0, 0} << QSizeF(297, 210) << QString();
    }

    void labelLayoutThatDoesNotFitThePaperIsRefused()
    {
        QFETCH(QList<double>, layout);
        QFETCH(QSizeF, paper);
        QFETCH(QString, message);
        // The six layout values are copied into the fixed array the settings and labelLayoutMisfit
        // use.
        std::array<double, 6> values{};
        std::copy(layout.cbegin(), layout.cend(), values.begin());
        QCOMPARE(labelLayoutMisfit(values, paper), message);

        // The print run refuses it before anything is printed, and reports no success.
        PrintFixture f(3);
        // The same layout is then given to a full print run on paper of the row's size.
        addPointsTest(f, {100, 200, 300});
        f.printer.portraitSize = paper;
        f.state->settings.labelLayout = values;
        if (!message.isEmpty())
            f.prompter.expect(Prompter::Answer::Ok, message);
        printTestLabels(*f.state, {1, 2, 3});
        QVERIFY(f.prompter.done());
        // A refused layout begins no document at all.
        QCOMPARE(f.printer.documentsBegun, message.isEmpty() ? 1 : 0);
        if (!message.isEmpty())
            QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Warning);
    }

    void handFedLabelSheetsAreOneDocumentEach()
    {
        PrintFixture f(5);
        addPointsTest(f, QList<int>(5, 200));
        // Four places a sheet, so five labels need two sheets.
        f.state->settings.labelLayout = {2, 2, 78, 31.5, 0, 0};
        QList<int> waits;
        QList<int> endedAtWait;
        // The wait callback is called before each sheet; returning true lets the run go on.
        const bool done = printTestLabels(*f.state, {1, 2, 3, 4, 5}, [&](int student) {
            waits << student;
            endedAtWait << f.printer.documentsEnded;
            return true;
        });
        QVERIFY(done);
        // For labels the callback gets 0, not a student number.
        QCOMPARE(waits, (QList<int>{0, 0}));
        // The first sheet is sent before the wait for the second.
        QCOMPARE(endedAtWait, (QList<int>{0, 1}));
        // Each hand-fed sheet is a document of its own.
        QCOMPARE(f.printer.documentsBegun, 2);
        QCOMPARE(f.printer.documentsEnded, 2);
        // Both documents lie inside one run named after class, subject and test, and the run is
        // closed last.
        QVERIFY(f.printer.log.contains(QStringLiteral("run Etiketten 7b Mathematik SA 1")));
        QCOMPARE(f.printer.log.last(), QStringLiteral("run end"));
    }

    void aWaitAnsweredWithEscEndsTheRun()
    {
        PrintFixture f(3);
        addPointsTest(f, {200, 200, 200});
        int calls = 0;
        // Before each student's sheet the wait is called; it answers true for student 1 and false
        // for student 2.
        const bool done = printTestSheets(*f.state, {1, 2, 3}, [&](int student) {
            ++calls;
            return student < 2;
        });
        // The run ends at the false answer, so student 3 is never asked for, and the function
        // reports failure.
        QVERIFY(!done);
        QCOMPARE(calls, 2);
        // Only student 1's sheet was printed; the run and its documents are closed even though it
        // ended early.
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(!f.printer.documentOpen());
        QVERIFY(!f.printer.inRun());
    }

    void testSheetsOneDocumentPerStudent()
    {
        PrintFixture f(2);
        addPointsTest(f, {255, -1});
        f.setOverall(1, 287);
        f.state->roster.students[1].nameField = QStringLiteral("wMaier, Anna");
        QVERIFY(printTestSheets(*f.state, {1, 2}));
        QCOMPARE(f.printer.documentsEnded, 2);
        const QString indent(10, QLatin1Char(' '));
        // The grade is derived from the points, in the " 0.00" form the sheet uses.
        const QString grade = gradeText(scoreToGrade(f.list(), 1, 1, 1), QStringLiteral(" 0.00"));
        // Five lines, each indented 10 spaces: test with date and weight, class average, name with
        // the sex letter dropped and first name first, grade with the overall average of 287 cut
        // to 2,8, then the points.
        QCOMPARE(f.printer.printedLines(1),
                 (QStringList{indent + "SA 1, 12.09.07, (100%)", indent + "Durchschnitt:" + averageText(f.list().cell(0, 1, 1).value, " 0.0"),
                              indent + "Anna Maier", indent + "Note:" + grade + ", Gesamtstand: 2,8",
                              indent + "(25,5 Punkte von 30,0)"}));
        // A marked student without result: "*.*" and no points line.
        QCOMPARE(f.printer.printedLines(2).mid(3), (QStringList{indent + "Note: *.*, Gesamtstand: *.*"}));
        // One document per student, both named after class, subject and test.
        QCOMPARE(f.printer.documentNames, (QStringList{"Arbeit 7b Mathematik SA 1", "Arbeit 7b Mathematik SA 1"}));
        // Sheets begin at the top of the page with no offset.
        QCOMPARE(f.printer.texts().first().y, 0.0);
    }

    void selection_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<int>>("printed");
        // With scoring "0", a 0 is no result either, so students 2, 3 and 4 are skipped.
        QTest::newRow("all: no result and not in class skipped")
            << "0" << QList<int>{200, -1, -2, 0, 300} << true << QList<int>{} << QList<int>{1, 5};
        // With points scoring, the 0 of student 1 is kept.
        QTest::newRow("all: points of 0 are a result")
            << " 1x 30" << QList<int>{0, -1, -2, 150} << true << QList<int>{} << QList<int>{1, 4};
        // Marked students are printed whatever their cells hold, sorted into roster order.
        QTest::newRow("marked: printed whatever the result, in roster order")
            << "0" << QList<int>{200, -1, -2, 0} << false << QList<int>{4, 3, 2} << QList<int>{2, 3, 4};
        QTest::newRow("marked: none") << "0" << QList<int>{200} << false << QList<int>{} << QList<int>{};
    }

    void selection()
    {
        QFETCH(QString, scoring);
        QFETCH(QList<int>, cells);
        QFETCH(bool, all);
        QFETCH(QList<int>, marked);
        QFETCH(QList<int>, printed);
        PrintFixture f(int(cells.size()));
        const int t = f.addTest(1, cells);
        f.list().groups[1].tests[t].scoring = scoring;
        // Only the student list is compared; nothing is printed here.
        QCOMPARE(studentsToPrint(*f.state, 1, t, all, marked), printed);
    }

    void nobodyToPrintIsSaid()
    {
        PrintFixture f(2);
        // Both students lack a result, so the all-selection below is empty.
        addPointsTest(f, {-1, -1});
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Kein Schüler zum Drucken ausgewählt."));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Kein Schüler zum Drucken ausgewählt."));
        // Each routine shows the message for an empty selection and prints nothing.
        printTestSheets(*f.state, studentsToPrint(*f.state, 1, 1, true, {}));
        printTestLabels(*f.state, {});
        QVERIFY(f.prompter.done());
        QVERIFY(f.printer.items.isEmpty());
    }

    void dynamicValues_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("absent");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("labelLine");
        // 10 points after 5 absent days: 10 × 30 / (30 − 10) = 15
        QTest::newRow("scaled for absent days") << 10 << 5 << "(Mitarbeit: 15,0 von 20 (%1))" << "(Mitarbeit: 15,0 von 20)";
        // With no absent days the points are shown unscaled, against the maximum of 20.
        QTest::newRow("no absent days") << 12 << 0 << "(Mitarbeit: 12,0 von 20 (%1))" << "(Mitarbeit: 12,0 von 20)";
        // 15 absent days × step 2 = 30 leaves a divisor of 0, and the value shown is 0.
        QTest::newRow("divisor of 0 gives 0") << 10 << 15 << "(Mitarbeit: 0,0 von 20 (%1))" << "(Mitarbeit: 0,0 von 20)";
        // 20 × 2 = 40 > 30 gives a negative divisor, also shown as 0.
        QTest::newRow("divisor below 0 gives 0") << 10 << 20 << "(Mitarbeit: 0,0 von 20 (%1))" << "(Mitarbeit: 0,0 von 20)";
        // A student without points in the dynamic list gets neither line.
        QTest::newRow("no points: no line") << -1 << 0 << "" << "";
    }

    void dynamicValues()
    {
        QFETCH(int, points);
        QFETCH(int, absent);
        QFETCH(QString, line);
        QFETCH(QString, labelLine);
        PrintFixture f(1);
        // The dynamic list is added first, then the points test that becomes the current test.
        const int dyn = addDynamicList(f, {points}, {absent});
        const int t = addPointsTest(f, {255});
        const StudentResultValues v = studentResultValues(*f.state, 1, t, 1);
        // The sheet line ends with the dynamic list's grade; the label line leaves it out.
        const QString grade = gradeText(scoreToGrade(f.list(), 1, 1, dyn), QStringLiteral("0.00"));
        QCOMPARE(v.dynamicLine, line.isEmpty() ? QString() : line.arg(grade));
        QCOMPARE(v.dynamicLabelLine, labelLine);
        // The points test's own line is not changed by the dynamic list.
        QCOMPARE(v.pointsLine, QStringLiteral("(25,5 Punkte von 30,0)"));
    }

    void dynamicLineExample()
    {
        PrintFixture f(1);
        addDynamicList(f, {25}, {0});
        f.list().dynAchievable = 20;
        // The achievable points are lowered to 20 to give the 12,5 in the example below.
        f.list().dynMaximum = 20;
        // 12,5 needs scaling: 10 points with 2 absent days of step 2 on 20 achievable gives 12,5.
        f.list().cell(1, 1, 1).value = 10;
        // 2 absent days × step 2 = 4, so the divisor is 20 − 4 = 16 and 10 × 20 / 16 = 12.5.
        f.list().rows[1].absentDays = 2;
        const int t = addPointsTest(f, {200});
        const StudentResultValues v = studentResultValues(*f.state, 1, t, 1);
        QCOMPARE(v.dynamicLine, QStringLiteral("(Mitarbeit: 12,5 von 20 (")
                                    + gradeText(scoreToGrade(f.list(), 1, 1, 1)) + QStringLiteral("))"));
    }

    void pointsLineOfTheDynamicListAndOfErrors()
    {
        PrintFixture f(1);
        const int dyn = addDynamicList(f, {14}, {0});
        const StudentResultValues own = studentResultValues(*f.state, 1, dyn, 1);
        // The dynamic list's own points line counts against dynMaximum, 20, not the 30 achievable.
        QCOMPARE(own.pointsLine, QStringLiteral("(14,0 Punkte von 20,0)"));
        const int t = f.addTest(1, {35});
        // A negative factor in the scoring turns the line into errors: 35 gives 3,5 errors of
        // 12,0.
        f.list().groups[1].tests[t].scoring = QStringLiteral("-2x 12");
        QCOMPARE(studentResultValues(*f.state, 1, t, 1).pointsLine, QStringLiteral("(3,5 Fehler von 12,0)"));
        // Scoring "0" has no points, so the line is empty.
        f.list().groups[1].tests[t].scoring = QStringLiteral("0");
        QCOMPARE(studentResultValues(*f.state, 1, t, 1).pointsLine, QString());
    }

    void labelFifthLineFallsBackToTheDynamicList()
    {
        PrintFixture f(1);
        addDynamicList(f, {10}, {5});
        // SA 2 gets no scoring, so it has no points line of its own.
        const int t = f.addTest(1, {250}, QStringLiteral("100%"), QStringLiteral("SA 2"));
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        printTestLabels(*f.state, {1});
        // The fifth label line falls back to the dynamic list: 10 × 30 / (30 − 5 × 2) = 15.
        QVERIFY(f.printer.findText(QStringLiteral("(Mitarbeit: 15,0 von 20)")));
        // Without scoring the cell is shown as the grade 2,50, and with no overall average set the
        // Gesamtstand is *.*.
        QVERIFY(f.printer.findText(QStringLiteral("Note: 2,50, Gesamtstand: *.*")));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestTestSheets)
#include "test_testsheets.moc"
