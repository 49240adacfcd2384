/*
 * Calls searchMaximum directly on fixture grade lists and checks its stepping search, its range
 * checks and the scoring it writes back. averageWith recomputes the class average on a copy for
 * any maximum, so each test can confirm that the found maximum meets the wished average and the
 * next step would not. A wished average makes the search move the maximum in 0.5 steps, down from
 * 99 for points and up from 0.5 for errors. A bare maximum or a change of kind sets the scoring
 * with no steps.
 */
#include <QTest>

#include "gradefixture.h"
#include "grades/gradetext.h"
#include "grades/maximumsearch.h"
#include "grades/testdata.h"
#include "platform/numbers.h"

namespace {

// Five students in a points test of maximum 30 in quarter grades: 4,00, 3,75, 4,25, 3,50 and
// 3,50, so the class average is 3,8.
struct SearchFixture : GradeFixture
{
    explicit SearchFixture(const QString &scoring = QStringLiteral(" 1x 30"),
                           const QList<int> &values = {120, 135, 100, 150, 140})
    {
        addTest(1, QStringLiteral("KA"), scoring, values);
        // The class average lands in cell(0, 1, 1); 5 is passed together with group 1, test 1.
        computeTestAverage(state.gradeList, 5, 1, 1);
    }

    qint16 averageWith(double maximum)
    {
        GradeList copy = state.gradeList;
        const Scoring scoring = readScoring(copy, 1, 1);
        // Only the maximum is replaced, since scoring.mode keeps the sign and kind of the stored
        // scoring.
        copy.groups[1].tests[1].scoring = scoringText(scoring.mode, maximum);
        computeTestAverage(copy, 5, 1, 1);
        return copy.cell(0, 1, 1).value;
    }

    MaximumTrialResult trial(const QString &average, const QString &maximum = {}, bool tenths = false)
    {
        // Runs on the fixture's own list, so the scoring the search settles on stays in
        // state.gradeList.
        return searchMaximum(state.gradeList, 5, 1, 1, MaximumTrialRequest{tenths, average, maximum});
    }
};

} // namespace

class TestMaximumSearch : public QObject
{
    Q_OBJECT

private slots:
    void wishedAverageFindsTheLargestMaximum()
    {
        SearchFixture f;
        QCOMPARE(f.state.gradeList.cell(0, 1, 1).value, qint16(380));
        const MaximumTrialResult result = f.trial(QStringLiteral("3,0"));
        QVERIFY(!result.refused());
        // The search stops at the first maximum whose average is 3,00 or better, so half a point
        // more must miss it. Each maximum tried is recorded from 99 downward, (99 − maximum)/0.5 +
        // 1 steps in all.
        QVERIFY(f.averageWith(result.maximum) <= 300);
        QVERIFY(f.averageWith(result.maximum + 0.5) > 300);
        QVERIFY(result.maximum < 30);
        QCOMPARE(result.average, f.averageWith(result.maximum));
        QCOMPARE(result.steps.first().maximum, 99.0);
        QCOMPARE(result.steps.last().maximum, result.maximum);
        QCOMPARE(result.steps.size(), int((99 - result.maximum) / 0.5) + 1);
        for (int k = 1; k < result.steps.size(); ++k)
            QCOMPARE(result.steps[k].maximum, result.steps[k - 1].maximum - 0.5);
        QCOMPARE(result.scoring, scoringText(1, result.maximum));
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, result.scoring);
        QCOMPARE(f.state.gradeList.cell(0, 1, 1).value, result.average);
        QCOMPARE(result.text, QStringLiteral("Bei einem Maximum von ") + Numbers::withSign(result.maximum)
                                  + QStringLiteral(" Punkten wird der Durchschnitt ") + cutOneDecimalText(result.average));
        // withSign puts a blank before a positive number, hence the two blanks before the 2.
        QVERIFY(result.text.startsWith(QStringLiteral("Bei einem Maximum von  2")));
    }

    void errorsSearchUpwards()
    {
        // 2, 4, 6 and 8 errors and one student without a result, 10 errors for a 6 in tenths.
        SearchFixture f(QStringLiteral("-2x 10"), {20, 40, 60, 80, -1});
        // For errors the search climbs from 0.5 and stops at the first maximum that reaches 2,50,
        // so half an error less must miss it.
        const MaximumTrialResult result = f.trial(QStringLiteral("2.5"), {}, true);
        QVERIFY(f.averageWith(result.maximum) <= 250);
        QVERIFY(f.averageWith(result.maximum - 0.5) > 250);
        QCOMPARE(result.steps.first().maximum, 0.5);
        QCOMPARE(result.steps.last().maximum, result.maximum);
        QCOMPARE(result.scoring, scoringText(-2, result.maximum));
        QVERIFY(result.text.contains(QStringLiteral(" Fehlern wird der Durchschnitt ")));
    }

    void wishedAverageIsCutAndHeldWithinTheScale_data()
    {
        QTest::addColumn<QString>("wished");
        QTest::addColumn<int>("limit");
        QTest::newRow("comma read as the point") << "2,5" << 250;
        // A comma is read as the point and the wish is cut to hundredths, so 3.789 aims at 378.
        // Wishes are held between 100 and 600.
        QTest::newRow("hundredths cut") << "3.789" << 378;
        QTest::newRow("below 1 held at 1") << "0,2" << 100;
        QTest::newRow("above 6 held at 6") << "7" << 600;
    }

    void wishedAverageIsCutAndHeldWithinTheScale()
    {
        QFETCH(QString, wished);
        QFETCH(int, limit);
        SearchFixture f(QStringLiteral(" 1x 30"), {300, 300, 300, 300, 295});
        const MaximumTrialResult result = f.trial(wished);
        QVERIFY(result.average <= limit);
        // At 99 there is no larger step left to compare against.
        if (result.maximum < 99)
            QVERIFY(f.averageWith(result.maximum + 0.5) > limit);
    }

    void unreachableWishKeepsTheLastMaximumTried()
    {
        SearchFixture f(QStringLiteral(" 1x 30"), {0, 300, 300, 300, 300}); // 0 points give 6
        const MaximumTrialResult result = f.trial(QStringLiteral("1"));
        // The student with 0 keeps a 6 at any maximum, so a wish of 1 is never met. Every step
        // from 99 down to 0.5 is tried, (99 − 0.5)/0.5 + 1 = 198, and the last one is kept.
        QCOMPARE(result.steps.size(), 198);
        QCOMPARE(result.maximum, 0.5);
        QCOMPARE(result.scoring, QStringLiteral(" 1x 0.5"));
    }

    void withoutResultsTheMaximumStays()
    {
        SearchFixture f(QStringLiteral(" 1x 30"), {-1, -2, -1, -1, -1});
        const MaximumTrialResult result = f.trial(QStringLiteral("3"));
        // When no student has a result, the search leaves the maximum and the scoring alone and
        // reports an average of 0.
        QCOMPARE(result.maximum, 30.0);
        QCOMPARE(result.average, qint16(0));
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, QStringLiteral(" 1x 30"));
        QCOMPARE(result.text, QStringLiteral("Bei einem Maximum von  30 Punkten wird der Durchschnitt 0,0"));
    }

    void newMaximumOrKind_data()
    {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<QString>("scoring");
        QTest::newRow("new maximum") << "25" << false << " 1x 25";
        QTest::newRow("comma read as the point") << "25,5" << false << " 1x 25.5";
        // An empty maximum keeps 30 and only switches to tenths, which is kind 2. A comma in the
        // maximum is written as a point.
        QTest::newRow("only the kind changes") << "" << true << " 2x 30";
        QTest::newRow("smallest") << "1" << false << " 1x 1";
        QTest::newRow("largest") << "99" << true << " 2x 99";
    }

    void newMaximumOrKind()
    {
        QFETCH(QString, maximum);
        QFETCH(bool, tenths);
        QFETCH(QString, scoring);
        SearchFixture f;
        const MaximumTrialResult result = f.trial({}, maximum, tenths);
        QVERIFY(!result.refused());
        QVERIFY(result.steps.isEmpty());
        QCOMPARE(result.scoring, scoring);
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, scoring);
        GradeList copy = f.state.gradeList;
        computeTestAverage(copy, 5, 1, 1);
        // The reported average must equal a fresh computation under the new scoring.
        QCOMPARE(result.average, copy.cell(0, 1, 1).value);
    }

    void maximumOutsideTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("message");
        // For points, 1 and 99 are accepted while 0 and 99,5 are refused; for errors, 100 and 0,5
        // are refused. A refusal leaves the stored scoring unchanged.
        QTest::newRow("points 0") << " 1x 30" << "0" << "Wert für Punkte falsch!";
        QTest::newRow("points 99,5") << " 1x 30" << "99,5" << "Wert für Punkte falsch!";
        QTest::newRow("errors 100") << "-1x 10" << "100" << "Wert für Fehler falsch!";
        QTest::newRow("errors 0,5") << "-1x 10" << "0,5" << "Wert für Fehler falsch!";
    }

    void maximumOutsideTheRangeIsRefused()
    {
        QFETCH(QString, scoring);
        QFETCH(QString, maximum);
        QFETCH(QString, message);
        SearchFixture f(scoring);
        const MaximumTrialResult result = f.trial({}, maximum);
        QCOMPARE(result.refusal, message);
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, scoring);
    }
};

QTEST_MAIN(TestMaximumSearch)
#include "test_maximumsearch.moc"
