/*
 * Unit tests for the grade arithmetic: turning a stored result into a grade through its test's
 * scoring string, test, group, student and class averages, the dynamic point list, the spread of a
 * test and the percent table. Each slot builds a small GradeList with ListBuilder, calls one
 * arithmetic function on it and compares the value it returns or the cells it writes. Results read
 * as hundredths of a grade (220 is 2,20) or tenths of a point. Row 0 holds class values, test 0 a
 * group's average and group 0 the overall grade. Data-driven slots pair a *_data slot with the
 * slot of the same name through QTest columns.
 */
#include <QTest>

#include <memory>

#include "grades/arithmetic.h"
#include "state/gradelist.h"

namespace {

// A grade list built in a few lines: addTest appends a test to a group and gives its results
// for students 1, 2, ... in order.
struct ListBuilder
{
    // Owned by the builder; tests hand *b.list to the functions under test and sometimes edit its
    // fields directly before a call.
    std::unique_ptr<GradeList> list = std::make_unique<GradeList>();

    // Every cell of every row starts at -1, the value the cases treat as no result, so a student
    // given no result for a test reads as missing and not as a grade or score of 0.
    ListBuilder(GroupMode mode, int groups)
    {
        list->groupMode = mode;
        list->groupCount = static_cast<qint16>(groups);
        for (auto &row : list->rows)
            for (auto &group : row.cells)
                for (auto &cell : group)
                    cell.value = -1;
    }
    // Returns the builder so group weights chain, as in b.group(1, ...).group(2, ...).
    ListBuilder &group(int g, const QString &weight)
    {
        list->groups[g].weight = weight;
        return *this;
    }
    // Test numbers start at 1 because testCount is raised before use, which leaves test 0 free for
    // the group average. results[s] goes to row s + 1, so row 0 stays free for class averages. The
    // default scoring "0" makes the stored value the grade itself, as the "grade itself" case
    // shows.
    ListBuilder &addTest(int g, const QString &weight, QList<int> results,
                         const QString &scoring = QStringLiteral("0"))
    {
        GradeGroup &group = list->groups[g];
        const int t = ++group.testCount;
        group.tests[t].weight = weight;
        group.tests[t].scoring = scoring;
        for (int s = 0; s < results.size(); ++s)
            list->cell(s + 1, g, t).value = static_cast<qint16>(results[s]);
        return *this;
    }
    qint16 value(int row, int g, int t) const { return list->cell(row, g, t).value; }
};

} // namespace

class TestArithmetic : public QObject
{
    Q_OBJECT

private slots:
    // A scoring string holds a signed mode and, after "x" or "X", the maximum; values are tenths
    // of points, so 225 is 22.5 points. Mode 2 grades in tenths and mode 1 in quarters. A negative
    // mode counts errors, so more of them give a worse grade: 12 errors of 20 give 4,00.
    void scoreToGradeConverts_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("grade");

        // The same 22.5 of 30 gives 2,20 in tenths but 2,25 in quarters, so the mode alone decides
        // the last digit.
        QTest::newRow("22.5 of 30 in tenths") << " 2x 30" << 225 << 220;
        QTest::newRow("22.5 of 30 in quarters") << " 1x 30" << 225 << 225;
        QTest::newRow("12 errors of 20 in tenths") << "-2x 20" << 120 << 400;
        QTest::newRow("12 errors of 20 in quarters") << "-1x 20" << 120 << 400;
        QTest::newRow("15 of 20 tenths") << " 2x 20" << 150 << 220;
        QTest::newRow("15 of 20 quarters") << " 1x 20" << 150 << 225;
        QTest::newRow("19 of 20 tenths") << " 2x 20" << 190 << 120;
        QTest::newRow("19 of 20 quarters") << " 1x 20" << 190 << 125;
        QTest::newRow("19.5 of 20 tenths") << " 2x 20" << 195 << 110;
        // At 19.5 of 20 the tenths grade 1,10 has tenths digit 1, which the quarter rule below
        // turns into 1,00.
        QTest::newRow("19.5 of 20 quarters") << " 1x 20" << 195 << 100;
        // Quarters by the tenths digit: 0-1 x,00; 2-3 x,25; 4-6 x,50; 7-8 x,75; 9 next grade.
        QTest::newRow("tenths 2,9 tenths") << " 2x 50" << 310 << 290;
        // 31 of 50 is 2,90 in tenths; its tenths digit 9 carries the quarter grade on to 3,00.
        QTest::newRow("tenths 2,9 quarters") << " 1x 50" << 310 << 300;
        QTest::newRow("tenths 2,7 quarters") << " 1x 50" << 330 << 275;
        QTest::newRow("tenths 2,6 quarters") << " 1x 50" << 340 << 250;
        QTest::newRow("tenths 2,4 quarters") << " 1x 50" << 360 << 250;
        QTest::newRow("tenths 2,3 quarters") << " 1x 50" << 370 << 225;
        QTest::newRow("tenths 2,1 quarters") << " 1x 50" << 390 << 200;
        // A value of 1 is one tenth of a point out of 30 and still gives 5,90, not 6,00, while 0
        // points give 6,00.
        QTest::newRow("cut towards the better grade") << " 2x 30" << 1 << 590;
        QTest::newRow("zero points") << " 2x 30" << 0 << 600;
        // Results beyond the maximum stop at the end of the scale: too many points give 1,00, too
        // many errors 6,00.
        QTest::newRow("points above the maximum") << " 2x 20" << 250 << 100;
        QTest::newRow("errors above the maximum") << "-2x 20" << 250 << 600;
        // Without a usable maximum, whether it is 0 or missing, the result is 0, the same as no
        // result.
        QTest::newRow("maximum 0") << " 2x 0" << 150 << 0;
        QTest::newRow("no maximum") << " 2" << 150 << 0;
        QTest::newRow("upper-case X") << " 2X 30" << 225 << 220;
        // A fractional mode is rounded half to even. 2.5 becomes 2 and gives 2,20 as mode 2 does;
        // 0.5 becomes 0, which reads 225 as the grade 2,25.
        QTest::newRow("mode rounds half to even") << " 2.5x 30" << 225 << 220;
        QTest::newRow("mode 0.5 is a grades test") << "0.5x 30" << 225 << 225;
        QTest::newRow("grade itself") << "0" << 375 << 375;
        // Both -1 and -2 yield 0, whether the test is graded directly or by points.
        QTest::newRow("grade no result") << "0" << -1 << 0;
        QTest::newRow("points no result") << " 2x 30" << -1 << 0;
        QTest::newRow("points not yet in class") << " 1x 30" << -2 << 0;
    }
    void scoreToGradeConverts()
    {
        QFETCH(QString, scoring);
        QFETCH(int, value);
        QFETCH(int, grade);
        // A single student in a single group: the converted cell is row 1, group 1, test 1.
        ListBuilder b(GroupMode::noGroups, 1);
        b.addTest(1, QStringLiteral("100%"), {value}, scoring);
        QCOMPARE(int(scoreToGrade(*b.list, 1, 1, 1)), grade);
    }

    // readScoring separates mode and maximum; a string without "x" still has a mode but maximum 0.
    void readScoringTakesModeAndMaximum()
    {
        ListBuilder b(GroupMode::noGroups, 1);
        b.addTest(1, QStringLiteral("100%"), {}, QStringLiteral("-2x 12"));
        Scoring s = readScoring(*b.list, 1, 1);
        QCOMPARE(s.mode, -2);
        QCOMPARE(s.maximum, 12.0);
        // The scoring is changed in the list and read again, so readScoring takes it from the list
        // at every call.
        b.list->groups[1].tests[1].scoring = QStringLiteral(" 1");
        s = readScoring(*b.list, 1, 1);
        QCOMPARE(s.mode, 1);
        QCOMPARE(s.maximum, 0.0);
    }

    // The dynamic point list: test 1 of group 1 holds whole points; maximum 20.
    void dynamicPointList_data()
    {
        // achievable goes to dynAchievable, step to dynStep and absent to the student's absent
        // days; the maximum is 20 in every row.
        QTest::addColumn<int>("achievable");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("absent");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<int>("grade");

        QTest::newRow("nothing achievable yet") << 0 << 1 << 0 << 5 << " 2" << 0;
        QTest::newRow("all points") << 10 << 1 << 0 << 10 << " 2" << 100;
        QTest::newRow("half the points") << 10 << 1 << 0 << 5 << " 2" << 350;
        // Absent days times step come off the achievable points: 10 - 2 × 1 = 8, and 4 of 8 grades
        // as 5 of 10 does, 3,50. Once they reach the achievable points, as 10 × 1 or 5 × 2 against
        // 10, the result is 0.
        QTest::newRow("scaled up for absent days") << 10 << 1 << 2 << 4 << " 2" << 350;
        QTest::newRow("absent every lesson") << 10 << 1 << 10 << 4 << " 2" << 0;
        QTest::newRow("absent days times step reach it") << 10 << 2 << 5 << 4 << " 2" << 0;
        // Achievable points above the maximum are taken as 20: 10 of them gives 3,50, and 11 in
        // quarters gives 3,25.
        QTest::newRow("achievable above the maximum") << 30 << 1 << 0 << 10 << " 2" << 350;
        QTest::newRow("quarters") << 30 << 1 << 0 << 11 << " 1" << 325;
        QTest::newRow("no points yet") << 10 << 1 << 0 << 0 << " 2" << 600;
    }
    void dynamicPointList()
    {
        QFETCH(int, achievable);
        QFETCH(int, step);
        QFETCH(int, absent);
        QFETCH(int, points);
        QFETCH(QString, scoring);
        QFETCH(int, grade);
        // Two groups each get a test 1 with the same points and scoring, so the two checks differ
        // only in the group.
        ListBuilder b(GroupMode::noGroups, 2);
        b.addTest(1, QStringLiteral("100%"), {points}, scoring);
        b.addTest(2, QStringLiteral("100%"), {points}, scoring);
        GradeList &list = *b.list;
        // The dynamic test is test 1 of group 1 here, as the second check below confirms;
        // dynMaximum supplies the maximum that the bare scoring " 2" lacks.
        list.dynTest = 1;
        list.dynMaximum = 20;
        list.dynAchievable = static_cast<qint16>(achievable);
        list.dynStep = static_cast<qint16>(step);
        // Absent days are kept per row, here for row 1, the only student.
        list.rows[1].absentDays = static_cast<qint16>(absent);
        QCOMPARE(int(scoreToGrade(list, 1, 1, 1)), grade);
        // The same test number in another group is no dynamic list: no maximum, no grade.
        QCOMPARE(int(scoreToGrade(list, 1, 2, 1)), 0);
    }

    void testAverageIsCutToTenths_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<int>("average");

        // 200, 250 and 260 average 236.7, cut to 2,30; only results of 1 or more count, so 375
        // alone gives 3,70. Points are averaged through their grades: 150 and 190 of 20 in mode 2
        // are 2,20 and 1,20, whose mean is 1,70.
        QTest::newRow("mean cut") << "0" << QList<int>{200, 250, 260} << 230;
        QTest::newRow("exact tenth") << "0" << QList<int>{200, 300} << 250;
        QTest::newRow("only X and *.*") << "0" << QList<int>{-2, -1, 0} << 0;
        QTest::newRow("skips results below 1") << "0" << QList<int>{-2, 375, -1} << 370;
        QTest::newRow("points through their grades") << " 2x 20" << QList<int>{150, 190} << 170;
        QTest::newRow("maximum 0") << " 2x 0" << QList<int>{150, 190} << 0;
    }
    void testAverageIsCutToTenths()
    {
        QFETCH(QString, scoring);
        QFETCH(QList<int>, results);
        QFETCH(int, average);
        ListBuilder b(GroupMode::noGroups, 1);
        b.addTest(1, QStringLiteral("100%"), results, scoring);
        // The count of students comes from the results list, and the average is written to row 0
        // of the test.
        computeTestAverage(*b.list, int(results.size()), 1, 1);
        QCOMPARE(int(b.value(0, 1, 1)), average);
    }

    void workedExampleOfModeTwo()
    {
        // Group 1 Schriftlich 200%: A 2,00, B 3,00 and the reference to group 3 (Tests, 100%:
        // 2,50 and 3,50); group 2 Mündlich 100%: 1,50. Student 2 has nothing in group 1.
        ListBuilder b(GroupMode::twoWithPart, 3);
        b.group(1, QStringLiteral("200%")).group(2, QStringLiteral("100%")).group(3, QStringLiteral("100%"));
        // A weight of "-3" makes the third test of group 1 stand for group 3's average; its own
        // cells stay -1.
        b.addTest(1, QStringLiteral("100%"), {200, -1})
            .addTest(1, QStringLiteral("100%"), {300, -2})
            .addTest(1, QStringLiteral("-3"), {-1, -1})
            .addTest(2, QStringLiteral("100%"), {150, 255})
            .addTest(3, QStringLiteral("100%"), {250, -1})
            .addTest(3, QStringLiteral("100%"), {350, -1});
        // Student averages land in test 0 of each group and the overall grade in group 0; the
        // class overall goes to row 0, group 0.
        computeAllStudentAverages(*b.list, 2);
        QCOMPARE(b.value(1, 3, 0), qint16(300));
        // (200 + 300 + 300) / 3 = 266.7, cut to 2,60, with the reference counting as group 3's
        // 3,00.
        QCOMPARE(b.value(1, 1, 0), qint16(260));
        QCOMPARE(b.value(1, 2, 0), qint16(150));
        // With group weights 200% and 100%: (2 × 260 + 150) / 3 = 223.3, kept as 2,23.
        QCOMPARE(b.value(1, 0, 0), qint16(223));
        // A group-1 average of 0 takes group 1's weight out: group 2 alone, 2,55 cut to 250.
        QCOMPARE(b.value(2, 1, 0), qint16(0));
        QCOMPARE(b.value(2, 0, 0), qint16(250));
        // Class overall: (223 + 250) / 2 = 236.5, cut.
        QCOMPARE(b.value(0, 0, 0), qint16(236));

        // Fills row 0 from the student rows: each test's class average and each group's.
        computeClassAverages(*b.list, 2);
        // Test A's class average is student 1's 2,00 alone, since student 2's -1 is skipped;
        // likewise test B keeps 3,00 over the -2.
        QCOMPARE(b.value(0, 1, 1), qint16(200));
        QCOMPARE(b.value(0, 1, 3), qint16(0)); // a reference has no results of its own
        // Group 3 holds only student 1's results, so its class average is that student's 3,00.
        QCOMPARE(b.value(0, 3, 0), qint16(300));
        // Group 1 of the class: A and B only; the reference's average is 0 and does not count.
        QCOMPARE(b.value(0, 1, 0), qint16(250));
        QCOMPARE(b.value(0, 2, 0), qint16(200)); // (150 + 255) / 2 = 202.5 -> 200 as a test average
    }

    void overallByGroupMode_data()
    {
        // The mode column is cast to GroupMode; the rows use 0 for no groups, 1 main with parts, 2
        // two with part and 3 independent groups.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("firstGroup");
        QTest::addColumn<int>("overall");

        // Group 1 (100%): 2,00 (41%), 2,70 (59%) and the reference "-2"; group 2 (50%): 3,00;
        // group 3 (50%): 4,00. With the reference group 1 is (82 + 159.3 + 150) / 1.5 -> 260,
        // without it (mode 3 reads none) 245.4 -> 240.
        QTest::newRow("no groups: group 1 is the overall grade") << 0 << 260 << 260;
        QTest::newRow("main with parts: the same") << 1 << 260 << 260;
        // 260 × 1 + 300 × 0.5 = 410 over the weights 1.5 gives 273.3, kept as 273.
        QTest::newRow("two with part: (260 + 150) / 1.5") << 2 << 260 << 273;
        // Mode 3 weighs every group: 240 × 1 + 300 × 0.5 + 400 × 0.5 = 590 over the weights 2.0
        // gives 295.
        QTest::newRow("independent: (240 + 150 + 200) / 2") << 3 << 240 << 295;
    }
    void overallByGroupMode()
    {
        QFETCH(int, mode);
        QFETCH(int, firstGroup);
        QFETCH(int, overall);
        ListBuilder b(static_cast<GroupMode>(mode), 3);
        b.group(1, QStringLiteral("100%")).group(2, QStringLiteral("50%")).group(3, QStringLiteral("50%"));
        b.addTest(1, QStringLiteral("41%"), {200})
            .addTest(1, QStringLiteral("59%"), {270})
            .addTest(1, QStringLiteral("-2"), {-1})
            .addTest(2, QStringLiteral("100%"), {300})
            .addTest(3, QStringLiteral("100%"), {400});
        // Computes one student's group averages and overall grade; the checks read group 1's
        // average and the overall grade of row 1.
        computeStudentOverall(*b.list, 1);
        QCOMPARE(int(b.value(1, 1, 0)), firstGroup);
        QCOMPARE(int(b.value(1, 0, 0)), overall);
    }

    void weightedMeansAreCutNotRounded()
    {
        // 2.454 stays 240 as a group average and 245 as an overall grade of mode 3.
        ListBuilder b(GroupMode::independentGroups, 2);
        b.group(1, QStringLiteral("41%")).group(2, QStringLiteral("59%"));
        b.addTest(1, QStringLiteral("100%"), {210}).addTest(2, QStringLiteral("100%"), {270});
        b.addTest(2, QStringLiteral("0%"), {100}); // weight 0 counts for nothing
        // The 0% test adds nothing, so group 2 stays at 2,70; the overall is 0.41 × 210 + 0.59 ×
        // 270 = 245.4 over weight 1.0, cut to 245.
        computeStudentOverall(*b.list, 1);
        QCOMPARE(b.value(1, 2, 0), qint16(270));
        QCOMPARE(b.value(1, 0, 0), qint16(245));

        ListBuilder c(GroupMode::noGroups, 1);
        c.addTest(1, QStringLiteral("41%"), {210}).addTest(1, QStringLiteral("59%"), {270});
        // computeGroupAverage works on one student row and one group: the same 245.4 becomes 2,40
        // here.
        computeGroupAverage(*c.list, 1, 1);
        QCOMPARE(c.value(1, 1, 0), qint16(240));
    }

    void groupWithoutGradesCarriesNoWeight()
    {
        ListBuilder b(GroupMode::independentGroups, 3);
        b.group(1, QStringLiteral("100%")).group(2, QStringLiteral("300%")).group(3, QStringLiteral("100%"));
        // Group 2's only result is -2, so its average is 0 and its 300% weight drops out; the
        // overall is group 1's 2,50 alone.
        b.addTest(1, QStringLiteral("100%"), {250}).addTest(2, QStringLiteral("100%"), {-2});
        computeStudentOverall(*b.list, 1);
        QCOMPARE(b.value(1, 2, 0), qint16(0));
        QCOMPARE(b.value(1, 0, 0), qint16(250));
        // Nothing anywhere: 0.
        ListBuilder c(GroupMode::twoWithPart, 3);
        c.group(1, QStringLiteral("100%")).group(2, QStringLiteral("100%"));
        computeStudentOverall(*c.list, 1);
        QCOMPARE(c.value(1, 0, 0), qint16(0));
    }

    void referenceToNoGroupCountsForNothing()
    {
        ListBuilder b(GroupMode::mainWithParts, 2);
        b.group(1, QStringLiteral("100%")).group(2, QStringLiteral("100%"));
        // "-7" names no group of the two, so neither the reference nor its cell value 500 counts:
        // the student's overall and the class's group 1 both stay at 2,00.
        b.addTest(1, QStringLiteral("100%"), {200}).addTest(1, QStringLiteral("-7"), {500});
        computeAllStudentAverages(*b.list, 1);
        computeClassAverages(*b.list, 1);
        QCOMPARE(b.value(1, 0, 0), qint16(200));
        QCOMPARE(b.value(0, 1, 0), qint16(200));
    }

    void testSpreadAroundStoredAverage()
    {
        ListBuilder b(GroupMode::noGroups, 1);
        b.addTest(1, QStringLiteral("100%"), {200, 400, -1, -2});
        // The spread is taken around the average stored in row 0, so the average is computed
        // first. 2,00 and 4,00 both lie 1,00 from 3,00 and the spread is 1.0, with -1 and -2 left
        // out.
        computeTestAverage(*b.list, 4, 1, 1);
        QCOMPARE(testSpread(*b.list, 4, 1, 1), 1.0);
        ListBuilder c(GroupMode::noGroups, 1);
        c.addTest(1, QStringLiteral("100%"), {-1, -2});
        // With no result of 1 or more the spread is 0.0, and no average needs to be stored first.
        QCOMPARE(testSpread(*c.list, 2, 1, 1), 0.0);
    }

    void percentTable_data()
    {
        // Points come times ten, percent is the share of the maximum that gives 4,40, and the
        // grade is in hundredths.
        QTest::addColumn<double>("pointsTimesTen");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("grade");

        QTest::newRow("no points") << 0.0 << 50.0 << 20.0 << 600;
        // 10 of 20 points is 50%, exactly the share for 4,40; above it the grade runs up to 1,00
        // at the maximum, below it down to 6,00 at 0 points.
        QTest::newRow("exactly the 4,4 share") << 100.0 << 50.0 << 20.0 << 440;
        QTest::newRow("all points, raised to 1,0") << 200.0 << 50.0 << 20.0 << 100;
        QTest::newRow("upper side") << 150.0 << 50.0 << 20.0 << 270;
        QTest::newRow("lower side") << 50.0 << 50.0 << 20.0 << 520;
        // 12 of 30 points is 40%, the share given, so 4,40 again; a maximum of 0 gives 0.
        QTest::newRow("4,4 at 40 percent") << 120.0 << 40.0 << 30.0 << 440;
        QTest::newRow("no maximum") << 50.0 << 50.0 << 0.0 << 0;
    }
    void percentTable()
    {
        QFETCH(double, pointsTimesTen);
        QFETCH(double, percent);
        QFETCH(double, maximum);
        QFETCH(int, grade);
        QCOMPARE(int(percentTableGrade(pointsTimesTen, percent, maximum)), grade);
    }
};

// The arithmetic needs no widgets, so the tests run under a core application.
QTEST_GUILESS_MAIN(TestArithmetic)
#include "test_arithmetic.moc"
