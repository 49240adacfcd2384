/*
 * Tests grade-list logic: laying out student boxes from a roster and sort order, keystroke editing
 * of a points field, converting between points text and stored tenths, normalizing weight and
 * scoring texts, checking test-name clashes, and appending or deleting tests. Helpers in the
 * anonymous namespace build rosters, expected box maps and key sequences, and data-driven slots
 * pair each `_data` table with `QFETCH`. Tests that need a `WorkingState` give it a
 * `ScriptedPrompter`, which records every message shown and answers only those it was told to
 * expect.
 */
#include <QTest>

#include "grades/gradetext.h"
#include "grades/testdata.h"
#include "state/views.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"

namespace {

// A roster of `first` students of one sex followed by `second` of the other; `boysFirst` puts
// the boys ("m") at the top, as the roster order of "Jungen zuerst" does.
ClassRoster roster(int first, int second, bool boysFirst)
{
    ClassRoster r;
    r.count = first + second;
    for (int s = 1; s <= r.count; ++s) {
        // A student is a boy when the side of `first` they fall on matches `boysFirst`; e.g.
        // first=2, boysFirst=false makes students 1 and 2 girls and student 3 a boy.
        const bool boy = (s <= first) == boysFirst;
        // The name begins with the sex letter, then "Name", then the index zero-padded to two
        // digits, e.g. student 3 as a girl gives "fName03, Vor".
        r.students[s].nameField = QStringLiteral("%1Name%2, Vor").arg(boy ? QLatin1Char('m') : QLatin1Char('f')).arg(s, 2, 10, QLatin1Char('0'));
        r.students[s].studentNumber = QStringLiteral(" %1").arg(s);
    }
    return r;
}

// "rows from box a to box b" runs, e.g. {0, 11} and {21, 34}, as the boxes should be filled.
using Runs = QList<QPair<int, int>>;

// Rows are numbered consecutively across all runs in order, so {{0, 1}, {21, 22}} puts rows 1, 2,
// 3, 4 into boxes 0, 1, 21, 22. Boxes outside every run keep the value-initialized contents of
// `BoxMap{}`.
BoxMap expectedBoxes(const Runs &runs)
{
    BoxMap boxes{};
    int row = 1;
    for (const auto &run : runs) {
        for (int box = run.first; box <= run.second; ++box)
            boxes[box] = row++;
    }
    return boxes;
}

// Feeds each character through `pointsKeystroke`, turning '<' into `backspaceKey`, and carries the
// returned entry into the next key. Beeps add up over all keys, but `wentOn` reflects only the
// last key.
QString typeKeys(PointsEntry &entry, const QString &keys, int &beeps, bool &wentOn)
{
    for (QChar key : keys) {
        const PointsKeyResult result = pointsKeystroke(entry, key == QLatin1Char('<') ? backspaceKey : key);
        entry = result.entry;
        beeps += result.beep ? 1 : 0;
        wentOn = result.goOn;
    }
    return entry.text;
}

} // namespace

class TestTestData : public QObject
{
    Q_OBJECT

private slots:
    // The rows show the second sex starting at box 21 when the first sex fits in boxes 0 to 20,
    // and one box after the last of them otherwise. E.g. 22 girls take 0 to 21, box 22 stays empty
    // and the boys start at 23. Sort order 0 keeps roster order in one run, while order 5 and an
    // empty class fill no box at all.
    void studentBoxes_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("boysFirst");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("girls first 12/14") << 1 << 12 << 14 << false << Runs{{0, 11}, {21, 34}};
        QTest::newRow("girls first 25/10") << 1 << 25 << 10 << false << Runs{{0, 24}, {26, 35}};
        QTest::newRow("girls first 21/19") << 1 << 21 << 19 << false << Runs{{0, 20}, {21, 39}};
        QTest::newRow("girls first 22/3") << 1 << 22 << 3 << false << Runs{{0, 21}, {23, 25}};
        QTest::newRow("girls first 10/22") << 1 << 10 << 22 << false << Runs{{0, 9}, {11, 32}};
        QTest::newRow("girls first, no girls") << 1 << 7 << 0 << true << Runs{{0, 6}};
        QTest::newRow("girls first, no boys") << 1 << 30 << 0 << false << Runs{{0, 29}};
        QTest::newRow("boys first 14/12") << 2 << 14 << 12 << true << Runs{{0, 13}, {21, 32}};
        QTest::newRow("boys first, no boys") << 2 << 5 << 0 << false << Runs{{0, 4}};
        QTest::newRow("no sex order") << 0 << 12 << 14 << false << Runs{{0, 25}};
        QTest::newRow("unknown order") << 5 << 3 << 3 << false << Runs{};
        QTest::newRow("empty class") << 1 << 0 << 0 << false << Runs{};
    }
    void studentBoxes()
    {
        QFETCH(int, sortOrder);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, boysFirst);
        QFETCH(Runs, runs);
        QCOMPARE(layoutStudentBoxes(roster(first, second, boysFirst), sortOrder), expectedBoxes(runs));
    }

    // The roster lists the boys first, but sort order 1 still puts girls in boxes 0 and 1 and boys
    // from box 21. So the layout follows each student's sex, not their position in the roster.
    void girlsAreFoundWhereverTheRosterHasThem()
    {
        ClassRoster r = roster(2, 2, true); // boys 1, 2, girls 3, 4
        const BoxMap boxes = layoutStudentBoxes(r, 1);
        QCOMPARE(boxes[0], 3);
        QCOMPARE(boxes[1], 4);
        QCOMPARE(boxes[21], 1);
        QCOMPARE(boxes[22], 2);
    }

    // `present` is the field text before typing. Three digits make "12.5" and move on, and a comma
    // after one digit pads it to "02.". After two digits a third digit of 3 is refused with one
    // beep, while 5 or 0 completes the entry.
    void pointsKeys_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("pending");
        QTest::newRow("1 2 5") << "" << "125" << "12.5" << true << 0 << false;
        QTest::newRow("1 7 0") << "" << "170" << "17.0" << true << 0 << false;
        QTest::newRow("0 2 5") << "" << "025" << "02.5" << true << 0 << false;
        QTest::newRow("2 , 5") << "" << "2,5" << "02.5" << true << 0 << false;
        QTest::newRow("comma first") << "" << "." << "00." << false << 0 << false;
        QTest::newRow("third digit refused") << "" << "123" << "12." << false << 1 << false;
        QTest::newRow("fourth key ignored") << "12" << "3" << "12" << false << 0 << false;
        // Typing over a finished value, "*.*" or "X" starts a fresh entry instead of appending.
        QTest::newRow("over a stored value") << "12,5" << "7" << "7" << false << 0 << false;
        QTest::newRow("over *.*") << "*.*" << "4" << "4" << false << 0 << false;
        QTest::newRow("over X") << "X" << "," << "00." << false << 0 << false;
        QTest::newRow("X") << "12" << "x" << "X" << true << 0 << false;
        QTest::newRow("letters ignored") << "1" << "a" << "1" << false << 0 << false;
        QTest::newRow("backspace") << "12." << "<" << "" << false << 0 << false;
        // '+' or '-' followed by a digit adjusts the present value by whole points: 22,5 plus 3
        // gives 25,5, and 05,0 minus 9 stops at 00,0.
        QTest::newRow("plus 3") << "22,5" << "+3" << "25,5" << true << 0 << false;
        QTest::newRow("minus not below 0") << "05,0" << "-9" << "00,0" << true << 0 << false;
        QTest::newRow("plus on empty") << "*.*" << "+4" << "04,0" << true << 0 << false;
        // After '+', the keys 'a', 'x' and '<' are ignored until a digit arrives. A lone '-'
        // leaves the entry pending without going on.
        QTest::newRow("pending ignores other keys") << "10,0" << "+ax<3" << "13,0" << true << 0 << false;
        QTest::newRow("pending waits") << "10,0" << "-" << "10,0" << false << 0 << true;
    }
    void pointsKeys()
    {
        QFETCH(QString, present);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(bool, goOn);
        QFETCH(int, beeps);
        QFETCH(bool, pending);
        PointsEntry entry;
        entry.text = present;
        int beeped = 0;
        bool wentOn = false;
        QCOMPARE(typeKeys(entry, keys, beeped, wentOn), text);
        QCOMPARE(wentOn, goOn);
        QCOMPARE(beeped, beeps);
        QCOMPARE(entry.pending, pending);
    }

    // Points are stored in tenths, so "22.5" becomes 225 and "12." becomes 120. "X" maps to -2,
    // and empty, "*.*" or negative text maps to -1. Formatting pads the whole part to two digits,
    // writes a comma, and turns -1 back into "*.*".
    void pointsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed 22.5") << "22.5" << 225 << "22,5";
        QTest::newRow("typed 12.") << "12." << 120 << "12,0";
        QTest::newRow("typed 02.5") << "02.5" << 25 << "02,5";
        QTest::newRow("shown 12,5") << "12,5" << 125 << "12,5";
        QTest::newRow("zero") << "00,0" << 0 << "00,0";
        QTest::newRow("above 99") << "123,4" << 1234 << "123,4";
        QTest::newRow("X") << "X" << -2 << "X";
        QTest::newRow("empty") << "" << -1 << "*.*";
        QTest::newRow("no result") << "*.*" << -1 << "*.*";
        QTest::newRow("negative") << "-3" << -1 << "*.*";
    }
    void pointsText()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, shown);
        QCOMPARE(int(pointsFromText(typed)), value);
        // The global qualifier is needed because inside this class the name `pointsText` finds the
        // test slot first.
        QCOMPARE(::pointsText(qint16(value)), shown);
    }

    // The rows show `weightFromTyped` appending '%', dropping a minus sign, cutting the text at a
    // comma but keeping a decimal point, and giving "0%" for text that holds no number.
    void storedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("weight");
        QTest::newRow("100") << "100" << "100%";
        QTest::newRow("stored form") << "100%" << "100%";
        QTest::newRow("sign lost") << "-50" << "50%";
        QTest::newRow("comma cuts") << "33,5" << "33%";
        QTest::newRow("point") << "33.5" << "33.5%";
        QTest::newRow("no number") << "viel" << "0%";
    }
    void storedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, weight);
        QCOMPARE(weightFromTyped(typed), weight);
    }

    void scoringAndMaximumTexts()
    {
        // A factor without a sign gets a leading blank, so one and minus two give equal widths
        // before "x".
        QCOMPARE(scoringText(1, 30), QStringLiteral(" 1x 30"));
        QCOMPARE(scoringText(-2, 12), QStringLiteral("-2x 12"));
        QCOMPARE(scoringText(2, 30.5), QStringLiteral(" 2x 30.5"));
        QCOMPARE(plainNumberText(30), QStringLiteral("30"));
        QCOMPARE(plainNumberText(0), QStringLiteral("0"));
    }

    // Group 1 holds "Test 1" and " HA ", so the rows show matching that ignores case and
    // surrounding blanks. The test's own slot is skipped, and names in other groups do not count.
    void namesAreUniqueWithoutCaseAndBlanks_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same") << 1 << 3 << "Test 1" << true;
        QTest::newRow("case") << 1 << 3 << "TEST 1" << true;
        QTest::newRow("blanks") << 1 << 3 << "  test 1 " << true;
        QTest::newRow("stored with blanks") << 1 << 3 << "ha" << true;
        QTest::newRow("its own name") << 1 << 1 << "Test 1" << false;
        QTest::newRow("other group") << 2 << 1 << "Test 1" << false;
        QTest::newRow("new name") << 1 << 3 << "Test 3" << false;
    }
    void namesAreUniqueWithoutCaseAndBlanks()
    {
        QFETCH(int, group);
        QFETCH(int, test);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        GradeList list;
        list.groups[1].testCount = 3;
        list.groups[1].tests[1].name = QStringLiteral("Test 1");
        list.groups[1].tests[2].name = QStringLiteral(" HA ");
        list.groups[2].testCount = 1;
        list.groups[2].tests[1].name = QStringLiteral("Mündlich");
        QCOMPARE(testNameTaken(list, group, test, typed), taken);
    }

    // Slot 2 of group 2 is given a leftover name and row-0 value, so the test proves that
    // appending clears them.
    void newTestStartsEmpty()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.roster = roster(2, 1, false);
        GradeList &list = state.gradeList;
        list.groups[2].testCount = 1;
        list.groups[2].tests[2].name = QStringLiteral("alt");
        list.cell(0, 2, 2).value = 345;
        QVERIFY(appendNewTest(state, 2));
        QCOMPARE(list.groups[2].testCount, qint16(2));
        QCOMPARE(state.currentGroup, qint16(2));
        QCOMPARE(state.currentTest, qint16(2));
        QCOMPARE(list.groups[2].tests[2].name, QString());
        QCOMPARE(list.groups[2].tests[2].weight, QStringLiteral("100%"));
        // Row 0 of the new test is set to 0, while student rows 1 to 3 get -1, the value
        // `pointsText` shows as "*.*".
        QCOMPARE(list.cell(0, 2, 2).value, qint16(0));
        for (int s = 1; s <= 3; ++s)
            QCOMPARE(list.cell(s, 2, 2).value, qint16(-1));
        QVERIFY(prompter.shown.isEmpty());
    }

    // With 20 tests in the group, appending is refused. The message names "dieser Gruppe" only
    // when the list has more than one group.
    void twentyFirstTestRefused_data()
    {
        QTest::addColumn<int>("groupCount");
        QTest::addColumn<QString>("message");
        QTest::newRow("one group") << 1 << "Die maximale Anzahl von Einzelnoten ist erreicht.";
        QTest::newRow("groups") << 2 << "Die maximale Anzahl von Einzelnoten in dieser Gruppe ist erreicht.";
    }
    void twentyFirstTestRefused()
    {
        QFETCH(int, groupCount);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        // One Ok answer is queued for the single error message that the refusal must show.
        prompter.expect(Prompter::Answer::Ok);
        WorkingState state(prompter);
        state.gradeList.groupCount = qint16(groupCount);
        state.gradeList.groups[1].testCount = 20;
        state.currentTest = 7;
        QVERIFY(!appendNewTest(state, 1));
        QCOMPARE(state.gradeList.groups[1].testCount, qint16(20));
        QCOMPARE(state.currentTest, qint16(7));
        QCOMPARE(prompter.texts(), QStringList{message});
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
    }

    // `dynTest` starts at 4. The rows expect it to shift down when an earlier test of group 1 is
    // deleted, to become 0 when test 4 itself goes, and to stay unchanged when a later test or a
    // group 2 test is deleted.
    void deletingMovesLaterTests_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("dynTest");
        QTest::newRow("before the dynamic list") << 1 << 2 << 3;
        QTest::newRow("the dynamic list") << 1 << 4 << 0;
        QTest::newRow("after the dynamic list") << 1 << 5 << 4;
        QTest::newRow("other group") << 2 << 2 << 4;
    }
    void deletingMovesLaterTests()
    {
        QFETCH(int, group);
        QFETCH(int, deleted);
        QFETCH(int, dynTest);
        GradeList list;
        list.groupCount = 2;
        list.dynTest = 4;
        const int students = 2;
        for (int g = 1; g <= 2; ++g) {
            list.groups[g].testCount = 5;
            for (int t = 1; t <= 5; ++t) {
                // Each cell value 100*row + t encodes its origin, e.g. row 2 of test 5 holds 205,
                // so every moved cell can be traced.
                list.groups[g].tests[t] = Test{QStringLiteral("T%1").arg(t), QStringLiteral("1.%1.").arg(t),
                                               QStringLiteral("100%"), QStringLiteral("0")};
                for (int row = 0; row <= students; ++row)
                    list.cell(row, g, t) = GradeCell{qint16(100 * row + t), QStringLiteral("c%1").arg(t)};
            }
        }
        // `students` = 2, so rows 0 to 2 of each test must move.
        deleteTest(list, students, group, deleted);
        QCOMPARE(int(list.dynTest), dynTest);
        const GradeGroup &g = list.groups[group];
        QCOMPARE(g.testCount, qint16(4));
        for (int t = 1; t <= 4; ++t) {
            // Maps a slot after deletion to its original test; with test 2 deleted, slots 1 to 4
            // come from tests 1, 3, 4 and 5.
            const int from = t < deleted ? t : t + 1;
            QCOMPARE(g.tests[t].name, QStringLiteral("T%1").arg(from));
            for (int row = 0; row <= students; ++row) {
                QCOMPARE(list.cell(row, group, t).value, qint16(100 * row + from));
                QCOMPARE(list.cell(row, group, t).text, QStringLiteral("c%1").arg(from));
            }
        }
        // The freed last slot must be emptied, and the other group must keep all five tests.
        QCOMPARE(g.tests[5].name, QString());
        QCOMPARE(g.tests[5].scoring, QString());
        QCOMPARE(list.cell(2, group, 5).value, qint16(0));
        QCOMPARE(list.cell(2, group, 5).text, QString());
        QCOMPARE(list.groups[3 - group].testCount, qint16(5));
    }

    void studentSelectionClearedUnlessSiblingKeepsStudents()
    {
        // Counts calls in place of a real view so the test can see whether the selection was
        // cleared.
        struct CountingViews : Views
        {
            void clearStudentSelection() override { ++cleared; }
            int cleared = 0;
        } views;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.views = &views;
        clearStudentSelection(state);
        QCOMPARE(views.cleared, 1);
        // With a sibling present, the call must leave the views alone, so the count stays at 1.
        state.siblingPresent = true;
        clearStudentSelection(state);
        QCOMPARE(views.cleared, 1);
    }
};

// Runs the tests under a QCoreApplication without a GUI. The `.moc` include is required because
// this file defines a class that uses Q_OBJECT.
QTEST_GUILESS_MAIN(TestTestData)
#include "test_testdata.moc"
