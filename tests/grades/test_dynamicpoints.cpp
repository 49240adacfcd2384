/*
 * Checks the dynamic point list at the level of its functions, without dialogs: starting a list on
 * a test, counting lessons into points and absences, reading and typing the day's points, the
 * student label, making a test the list, and converting its points into grades with a printed
 * protocol. DynFixture runs test 1 of group 1 as the list. Its lesson helper builds one DayPoints
 * array per lesson and requires countDynLesson to accept it. Grades are expected in hundredths, so
 * 200 means 2,00, and 0 stands for no grade. The prompter must have each expected message queued
 * in order before the call that shows it.
 */
#include <QTest>

#include "gradefixture.h"
#include "grades/dynamicpoints.h"
#include "grades/gradetext.h"
#include "recordingprintdevice.h"

namespace {

using DayPoints = std::array<qint16, GradeList::maxRows + 1>;

// A grade list of five students whose test 1 of group 1 runs as the dynamic point list.
struct DynFixture : GradeFixture
{
    // Receives the conversion protocol. failBegin and failEnd make printing fail at the start or
    // at the end.
    RecordingPrintDevice printer;

    // The default scoring " 2" is tenths. gradesAfterLessons passes " 1" for quarters.
    explicit DynFixture(const QString &scoring = QStringLiteral(" 2"))
    {
        state.printer = &printer;
        addTest(1, QStringLiteral("Mitarbeit"), scoring);
        // Makes test 1 the list, which resets achievable to 0, step to 1 and maximum to 20, as
        // startingValues checks.
        startDynamicPointList(state.gradeList, 1);
    }

    // One lesson with the given points of the day for students 1, 2, ... (the rest 0).
    void lesson(const QList<int> &points, bool counted = true)
    {
        // Index 0 is unused: day[s] holds student s's points, and every student not given stays 0.
        DayPoints day{};
        for (int s = 1; s <= points.size(); ++s)
            day[s] = qint16(points[s - 1]);
        // counted is passed through. A lesson that is not counted still adds points and absences
        // but leaves the achievable points unchanged.
        QVERIFY(countDynLesson(state.gradeList, state.roster.count, day, counted));
    }

    // The grade of student's test 1 in group 1, in hundredths, computed from the list's points.
    int grade(int student) const { return scoreToGrade(state.gradeList, student, 1, 1); }
};

// Used in the day arrays for a student who is absent in that lesson. It adds an absence instead of
// points.
constexpr int absent = absentDayPoints;

} // namespace

class TestDynamicPoints : public QObject
{
    Q_OBJECT

private slots:
    void startingValues()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("A"), QStringLiteral("0"), {200, 300, 400});
        f.state.gradeList.rows[2].absentDays = 4;
        // Row 0, the row outside the students 1..maxRows, is set too. The loop below shows that
        // starting the list clears row 0 along with every student row.
        f.state.gradeList.cell(0, 1, 1).value = 300;
        startDynamicPointList(f.state.gradeList, 1);
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.dynTest, qint16(1));
        QCOMPARE(list.dynAchievable, qint16(0));
        QCOMPARE(list.dynStep, qint16(1));
        QCOMPARE(list.dynMaximum, qint16(20));
        // Every row's absences and test-1 cell must be 0, including student 2's 4 absences and the
        // 300 in row 0.
        for (int row = 0; row <= GradeList::maxRows; ++row) {
            QCOMPARE(list.rows[row].absentDays, qint16(0));
            QCOMPARE(list.cell(row, 1, 1).value, qint16(0));
        }
    }

    // The worked cases: nothing achievable at the start; 8 of 10 points; 6 points with 2
    // absences (7.5 of 10); 20 and more points after 30 lessons against a maximum of 20.
    void gradesAfterLessons_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<int>("lessons");
        QTest::addColumn<QList<int>>("grades");
        // Student 1 gets 1 point in the first 8 lessons, student 2 is absent in the first two
        // lessons and gets 1 point in 6 of the others, student 3 gets 1 point every time,
        // student 4 1 point in the first 20 lessons and student 5 2 points every time.
        QTest::newRow("start: no grade for anyone") << " 2" << 0 << QList<int>{0, 0, 0, 0, 0};
        // After 10 lessons: 8 of 10 gives 2,00, 6 points with 2 absences (7.5 of 10) give 2,20 in
        // tenths but 2,25 in quarters, and 10 or more points give 1,00.
        QTest::newRow("10 lessons, tenths") << " 2" << 10 << QList<int>{200, 220, 100, 100, 100};
        QTest::newRow("10 lessons, quarters") << " 1" << 10 << QList<int>{200, 225, 100, 100, 100};
        // Against the maximum of 20: 8 points give 4,0, 6 points with 2 absences 6 × 30 / 28.
        QTest::newRow("30 lessons: 20 points and more give 1") << " 2" << 30 << QList<int>{400, 430, 100, 100, 100};
    }

    void gradesAfterLessons()
    {
        QFETCH(QString, scoring);
        QFETCH(int, lessons);
        QFETCH(QList<int>, grades);
        DynFixture f(scoring);
        for (int k = 1; k <= lessons; ++k) {
            // Student 2 is absent in lessons 1 and 2, gets 1 point in lessons 3..8, and gets 0
            // after that, so his absences stop at 2.
            const int second = k <= 2 ? absent : (k <= 8 ? 1 : 0);
            f.lesson({k <= 8 ? 1 : 0, second, 1, k <= 20 ? 1 : 0, 2});
        }
        QCOMPARE(f.state.gradeList.dynAchievable, qint16(lessons));
        // Absences count once per absent lesson, so they are capped by the number of lessons run.
        QCOMPARE(f.state.gradeList.rows[2].absentDays, qint16(std::min(lessons, 2)));
        QList<int> actual;
        for (int s = 1; s <= 5; ++s)
            actual << f.grade(s);
        QCOMPARE(actual, grades);
    }

    void lessonWithoutCountingKeepsAchievable()
    {
        DynFixture f;
        // Student 2 is absent in the counted lesson, and student 3 in the uncounted one. Each ends
        // with exactly one absence.
        f.lesson({3, absent, 1});
        f.lesson({2, 0, absent}, false);
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.dynAchievable, qint16(1));
        // Student 1's 3 + 2 points add up to 5, even though only one lesson raised the achievable
        // points.
        QCOMPARE(list.cell(1, 1, 1).value, qint16(5));
        QCOMPARE(list.rows[2].absentDays, qint16(1));
        QCOMPARE(list.rows[3].absentDays, qint16(1));
        QCOMPARE(list.cell(3, 1, 1).value, qint16(1));
    }

    void negativePointsNeverTakeTheTotalBelowZero()
    {
        DynFixture f;
        f.lesson({2, 1});
        f.lesson({-5, -1});
        // Student 1 would reach 2 − 5 = −3, but the total stops at 0. Student 2 reaches exactly 0.
        QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(0));
        QCOMPARE(f.state.gradeList.cell(2, 1, 1).value, qint16(0));
    }

    void lessonBeyondSixteenBitsIsRefused()
    {
        DynFixture f;
        GradeList &list = f.state.gradeList;
        list.dynAchievable = 32760;
        list.dynStep = 8;
        DayPoints day{};
        day[1] = 3;
        // 32760 + 8 = 32768 is one past the qint16 maximum. The whole lesson is refused, and
        // student 1's points are not added either.
        QVERIFY(!countDynLesson(list, 5, day, true));
        QCOMPARE(list.dynAchievable, qint16(32760));
        QCOMPARE(list.cell(1, 1, 1).value, qint16(0));
        QVERIFY(countDynLesson(list, 5, day, false)); // not counted: nothing to overflow
        list.dynStep = 7;
        // 32760 + 7 = 32767 exactly fits and is accepted.
        QVERIFY(countDynLesson(list, 5, day, true));
        QCOMPARE(list.dynAchievable, qint16(32767));
    }

    // A negative step read from a grade list wrapped the achievable points round to the top
    // of the range instead of refusing the lesson.
    void negativeStepBelowSixteenBitsIsRefused()
    {
        DynFixture f;
        GradeList &list = f.state.gradeList;
        list.dynAchievable = -32768;
        list.dynStep = -1;
        DayPoints day{};
        day[1] = 3;
        // −32768 + (−1) would fall below the qint16 minimum, so the lesson is refused with nothing
        // changed. From −32767 the same step reaches −32768 and is allowed.
        QVERIFY(!countDynLesson(list, 5, day, true));
        QCOMPARE(list.dynAchievable, qint16(-32768));
        QCOMPARE(list.cell(1, 1, 1).value, qint16(0));
        list.dynAchievable = -32767;
        QVERIFY(countDynLesson(list, 5, day, true));
        QCOMPARE(list.dynAchievable, qint16(-32768));
    }

    void fieldValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value"); // -99999 for a refused field
        QTest::newRow("plain") << "12" << 12;
        // Reading stops at the first non-number character, so "12,7" gives 12. A dot is read as a
        // decimal point and rounded half to even: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("comma stops the number") << "12,7" << 12;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("half to even upwards") << "3.5" << 4;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("largest") << "32767" << 32767;
        // Values outside qint16 give an empty optional instead of a wrapped number.
        QTest::newRow("too large") << "32768" << -99999;
        QTest::newRow("far too large") << "99999999999" << -99999;
    }

    void fieldValues()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        const std::optional<qint16> read = dynFieldValue(typed);
        QCOMPARE(read.has_value() ? int(*read) : -99999, value);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("taken");
        // A digit replaces the box's text, except after a lone minus, where it is appended. Minus
        // and backspace are taken but leave goOn false. Blank is taken as 0, x is stored as
        // capital X, and other keys are not taken and leave the text unchanged.
        QTest::newRow("digit replaces the star") << "*" << "7" << "7" << true << true;
        QTest::newRow("digit replaces a digit") << "3" << "5" << "5" << true << true;
        QTest::newRow("minus") << "4" << "-" << "-" << false << true;
        QTest::newRow("digit after minus") << "-" << "2" << "-2" << true << true;
        QTest::newRow("blank counts as 0") << "*" << " " << "0" << true << true;
        QTest::newRow("blank after minus") << "-" << " " << "-0" << true << true;
        QTest::newRow("small x") << "5" << "x" << "X" << true << true;
        QTest::newRow("capital X") << "" << "X" << "X" << true << true;
        QTest::newRow("backspace") << "-3" << QString(backspaceKey) << "" << false << true;
        QTest::newRow("letter ignored") << "3" << "a" << "3" << false << false;
        QTest::newRow("plus ignored") << "3" << "+" << "3" << false << false;
        QTest::newRow("comma ignored") << "3" << "," << "3" << false << false;
        QTest::newRow("digit after X") << "X" << "4" << "4" << true << true;
    }

    void keys()
    {
        QFETCH(QString, present);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, goOn);
        QFETCH(bool, taken);
        const DynKeyResult result = dynKeystroke(present, key.front());
        QCOMPARE(result.text, text);
        QCOMPARE(result.goOn, goOn);
        QCOMPARE(result.taken, taken);
    }

    void leavingABox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("shown");
        // A star, an empty box and a lone minus all count as 0 points and are shown as "0". X maps
        // to absentDayPoints and is shown back as X.
        QTest::newRow("star") << "*" << 0 << "0";
        QTest::newRow("empty") << "" << 0 << "0";
        QTest::newRow("lone minus") << "-" << 0 << "0";
        QTest::newRow("digit") << "7" << 7 << "7";
        QTest::newRow("negative") << "-3" << -3 << "-3";
        QTest::newRow("absent") << "X" << int(absentDayPoints) << "X";
    }

    void leavingABox()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(QString, shown);
        QCOMPARE(int(dayPointsFromText(text)), points);
        QCOMPARE(dayPointsText(dayPointsFromText(text)), shown);
    }

    void studentLabel()
    {
        // The number is padded to two digits, and the grade is given in hundredths with a decimal
        // comma, so 250 becomes "(2,50)". A three-digit number such as 123 is kept whole.
        QCOMPARE(dynStudentLabel(7, 250, QStringLiteral("Adler, Bernd")), QStringLiteral("07 (2,50) Adler, Bernd"));
        QCOMPARE(dynStudentLabel(0, 0, QStringLiteral("Bauer, Eva")), QStringLiteral("00 (0,00) Bauer, Eva"));
        QCOMPARE(dynStudentLabel(123, 100, QStringLiteral("C")), QStringLiteral("123 (1,00) C"));
    }

    // ---- making a test the dynamic point list ------------------------------------------------

    void referenceCannotBecomeTheList()
    {
        GradeFixture f;
        // A test in group 1 named after group 2, with weight "-2" in mainWithParts mode, is a
        // computed grade. Making it the list is refused with an error icon and a beep, and dynTest
        // stays 0.
        f.state.gradeList.groupMode = GroupMode::mainWithParts;
        f.state.gradeList.groupCount = 2;
        f.state.gradeList.groups[2].name = QStringLiteral("Tests");
        const int t = f.addTest(1, QStringLiteral("Tests"), QStringLiteral("0"));
        f.state.gradeList.groups[1].tests[t].weight = QStringLiteral("-2");
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Eine errechnete Note kann keine dynamische Punkteliste werden."));
        QVERIFY(!makeDynamicPointList(f.state, t, [] { return false; }));
        QCOMPARE(f.state.gradeList.dynTest, qint16(0));
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        QVERIFY(f.prompter.beeps > 0);
    }

    // Any result asks before it is wiped: grades above 0, points and errors of 0 or more.
    void testsHoldingResultsAskBeforeTheyAreWiped_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("asked");
        // Grade values above 0 count as results, while −1, −2 and 0 do not. For point and error
        // tests, values of 0 or more count, so an errors test of all zeros still asks.
        QTest::newRow("grades") << "0" << QList<int>{-1, 250, -2} << true;
        QTest::newRow("grades without results") << "0" << QList<int>{-1, 0, -2} << false;
        QTest::newRow("points test") << " 1x 30" << QList<int>{-1, 225} << true;
        QTest::newRow("errors test of all zeros") << "-1x 10" << QList<int>{0, 0, 0, 0, 0} << true;
        QTest::newRow("points test without results") << " 2x 30" << QList<int>{-1, -2, -1} << false;
    }

    void testsHoldingResultsAskBeforeTheyAreWiped()
    {
        QFETCH(QString, scoring);
        QFETCH(QList<int>, values);
        QFETCH(bool, asked);
        // Each answer runs on a fresh fixture. No must keep the old values, and Yes must wipe them
        // and select test 1.
        for (const Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
            GradeFixture f;
            f.addTest(1, QStringLiteral("KA 1"), scoring, values);
            if (asked)
                f.prompter.expect(answer, QStringLiteral("Note KA 1 enthält bereits Daten. Diese werden gelöscht!\nTrotzdem fortfahren?"));
            const bool made = makeDynamicPointList(f.state, 1, [] { return false; });
            QVERIFY(f.prompter.done());
            const bool expected = !asked || answer == Prompter::Answer::Yes;
            QCOMPARE(made, expected);
            QCOMPARE(f.state.gradeList.dynTest, qint16(expected ? 1 : 0));
            if (asked) {
                QCOMPARE(f.prompter.shown.last().buttons, Prompter::Buttons::YesNoCancel);
                QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Question);
            }
            if (expected) {
                QCOMPARE(f.state.gradeList.cell(2, 1, 1).value, qint16(0));
                QCOMPARE(f.state.currentTest, qint16(1));
            } else {
                // values.value(1) is student 2's entry, since values start at student 1.
                QCOMPARE(f.state.gradeList.cell(2, 1, 1).value, qint16(values.value(1)));
            }
        }
    }

    void selectedListGoesStraightToItsParameters()
    {
        DynFixture f;
        f.lesson({3});
        // Test 1 already runs as the list, so the call succeeds without asking, and lessons and
        // points stay as they were.
        QVERIFY(makeDynamicPointList(f.state, 1, [] { return false; }));
        QCOMPARE(f.state.gradeList.dynAchievable, qint16(1)); // nothing started anew
        QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(3));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void withoutSelectionANewTestIsOffered_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("text");
        // With more than one group, the message names the first group, because the list is made
        // from group 1's tests.
        QTest::newRow("one group") << 1 << "Es ist keine Note gewählt.\nSoll eine neue Note angelegt werden?";
        QTest::newRow("two groups")
            << 2 << "Es ist keine Note aus der ersten Gruppe gewählt.\nSoll eine neue Note angelegt werden?";
    }

    void withoutSelectionANewTestIsOffered()
    {
        QFETCH(int, groups);
        QFETCH(QString, text);
        GradeFixture f;
        f.state.gradeList.groupCount = qint16(groups);
        f.addTest(1, QStringLiteral("KA"), QStringLiteral("0"), {200});
        f.prompter.expect(Prompter::Answer::No, text);
        int asked = 0;
        // On "No" the callback for a new test is never called.
        QVERIFY(!makeDynamicPointList(f.state, 0, [&] { ++asked; return true; }));
        QCOMPARE(asked, 0);
        QCOMPARE(f.prompter.shown.last().text, text);

        f.prompter.expect(Prompter::Answer::Yes, text);
        // The callback returning false, as when the new-test dialog is left, makes the whole call
        // fail with no list started.
        QVERIFY(!makeDynamicPointList(f.state, 0, [&] { ++asked; return false; })); // "&ESC"
        QCOMPARE(asked, 1);
        QCOMPARE(f.state.gradeList.dynTest, qint16(0));

        f.prompter.expect(Prompter::Answer::Yes, text);
        QVERIFY(makeDynamicPointList(f.state, 0, [&] {
            // The callback appends test 2, which then becomes the list. The typed weight "-50" is
            // stored as "0%".
            appendDynamicTest(f.state, QStringLiteral("Mitarbeit"), QStringLiteral("3.2."), QStringLiteral("-50"));
            return true;
        }));
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.groups[1].testCount, qint16(2));
        QCOMPARE(list.dynTest, qint16(2));
        QCOMPARE(list.groups[1].tests[2].name, QStringLiteral("Mitarbeit"));
        QCOMPARE(list.groups[1].tests[2].date, QStringLiteral("3.2."));
        QCOMPARE(list.groups[1].tests[2].weight, QStringLiteral("0%"));
        QCOMPARE(list.cell(1, 1, 2).value, qint16(0));
        QVERIFY(f.prompter.done());
    }

    void fullGroupOffersNoNewTest()
    {
        GradeFixture f;
        // Group 1 is filled to 20 tests. The list below expects an error prompt instead of the
        // offer of a new test.
        for (int t = 1; t <= 20; ++t)
            f.addTest(1, QStringLiteral("KA %1").arg(t), QStringLiteral("0"));
        f.prompter.expect(Prompter::Answer::Ok,
                          QStringLiteral("Es ist keine Note gewählt.\nEs kann keine Note mehr angelegt werden."));
        QVERIFY(!makeDynamicPointList(f.state, 0, [] { return true; }));
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        // Nor is the last test ever overwritten by a new one.
        QVERIFY(!appendDynamicTest(f.state, QStringLiteral("Neu"), QString(), QStringLiteral("100")));
        QCOMPARE(f.state.gradeList.groups[1].testCount, qint16(20));
        QCOMPARE(f.state.gradeList.groups[1].tests[20].name, QStringLiteral("KA 20"));
    }

    void withoutOpenGradeListNothingIsAdded()
    {
        GradeFixture f;
        // An empty file name means no grade list is open. The call stops at the first message,
        // before any test is offered.
        f.state.gradeListFile.clear();
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        int asked = 0;
        QVERIFY(!makeDynamicPointList(f.state, 0, [&] { ++asked; return true; }));
        QCOMPARE(asked, 0);
        QCOMPARE(f.state.gradeList.groups[1].testCount, qint16(0));
    }

    void runningListIsConvertedBeforeAnotherStarts()
    {
        DynFixture f;
        f.addTest(1, QStringLiteral("Referat"), QStringLiteral("0"));
        // 10 lessons: student 1 gets 10 points, student 2 gets 5 and student 3 gets 0, which
        // convert to 1,00, 3,50 and 6,00.
        for (int k = 0; k < 10; ++k)
            f.lesson({1, k < 5 ? 1 : 0});
        const QString question = QStringLiteral(
            "Bisher wird Mitarbeit als dydnamische Punkteliste geführt.\n"
            "Es kann pro Notenliste nur eine dyn. Punkteliste geführt werden. Damit\n"
            "Referat als neue dyn. Punkteliste geführt werden kann, muß Mitarbeit als\n"
            "normale Note geführt werden. Sollen jetzt die Punkte von Mitarbeit in Noten\n"
            "umgewandelt werden?\n"
            "Dieser Vorgang ist nicht mehr umkehrbar!\n"
            "(Es wird ein Protokoll gedruckt.)");
        f.prompter.expect(Prompter::Answer::No, question);
        // "No" keeps Mitarbeit as the list, and nothing is printed.
        QVERIFY(!makeDynamicPointList(f.state, 2, [] { return false; }));
        QCOMPARE(f.state.gradeList.dynTest, qint16(1));
        QCOMPARE(f.printer.documentsBegun, 0);

        f.prompter.expect(Prompter::Answer::Yes, question);
        QVERIFY(makeDynamicPointList(f.state, 2, [] { return false; }));
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.dynTest, qint16(2));
        QCOMPARE(list.groups[1].tests[1].scoring, QStringLiteral("0"));
        // On "Yes" the old list becomes a normal grade test (scoring "0") before Referat, test 2,
        // takes over and is selected.
        QCOMPARE(list.cell(1, 1, 1).value, qint16(100));
        QCOMPARE(list.cell(2, 1, 1).value, qint16(350));
        QCOMPARE(list.cell(3, 1, 1).value, qint16(600));
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.printer.findText(QStringLiteral("Umwandlung der dynamischen Punkteliste in Noten")));
        QCOMPARE(f.state.currentTest, qint16(2));
    }

    void conversionTurnsPointsIntoGrades()
    {
        DynFixture f;
        for (int k = 0; k < 10; ++k)
            f.lesson({1, k < 2 ? absent : (k < 8 ? 1 : 0), 0, k < 5 ? 1 : 0, 0});
        f.state.currentGroup = 1;
        f.state.currentTest = 1;
        QVERIFY(convertDynamicPointList(f.state));
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.dynTest, qint16(0));
        QCOMPARE(list.groups[1].tests[1].scoring, QStringLiteral("0"));
        const QList<int> expected = {100, 220, 600, 350, 600};
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(int(list.cell(s, 1, 1).value), expected[s - 1]);
        // Cell (1,0,0) holds student 1's overall grade, which converts at once to his single
        // test's 1,00.
        QCOMPARE(list.cell(1, 0, 0).value, qint16(100)); // the averages follow at once
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void conversionWithoutAnyLessonGivesNoGrades()
    {
        DynFixture f;
        f.state.currentTest = 1;
        // With no lesson counted, achievable is 0. Conversion still succeeds, but every student
        // gets 0, which is no grade.
        QVERIFY(convertDynamicPointList(f.state));
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(f.state.gradeList.cell(s, 1, 1).value, qint16(0));
    }

    void failedProtocolKeepsTheListRunning()
    {
        DynFixture f;
        f.lesson({1, 1});
        // A failure at the protocol's end refuses the conversion after the question has been
        // answered. The scoring stays " 2" and the points stay 1.
        f.printer.failEnd = true;
        f.state.currentTest = 1;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral(
            "Das Protokoll konnte nicht gedruckt werden. Die Punkte werden nicht umgewandelt."));
        QVERIFY(!convertDynamicPointList(f.state));
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.dynTest, qint16(1));
        QCOMPARE(list.groups[1].tests[1].scoring, QStringLiteral(" 2"));
        QCOMPARE(list.cell(1, 1, 1).value, qint16(1));
    }

    void failedProtocolStartsNoOtherList()
    {
        DynFixture f;
        f.addTest(1, QStringLiteral("Referat"), QStringLiteral("0"));
        f.lesson({1});
        // failBegin makes the protocol fail at its start. Referat must then not become the list,
        // and Mitarbeit keeps running with its points.
        f.printer.failBegin = true;
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Bisher wird Mitarbeit"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Das Protokoll konnte nicht gedruckt werden."));
        QVERIFY(!makeDynamicPointList(f.state, 2, [] { return false; }));
        QCOMPARE(f.state.gradeList.dynTest, qint16(1));
        QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(1));
    }
};

QTEST_MAIN(TestDynamicPoints)
#include "test_dynamicpoints.moc"
