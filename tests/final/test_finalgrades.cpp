/*
 * Tests the grade logic of finalgrades without widgets. It checks how proposeFinalGrades turns
 * overall averages into proposed grades and lays students out in sheet rows by sort order, how
 * typeKey applies keystrokes in each grade mode, and how stepStudent moves between students with
 * wrap-around. fillClass builds the roster and grade list each test needs, and FinalGradeSheet
 * carries the mode, the rows and the lookup by student number. The data-driven slots list worked
 * cases, and each row name gives the situation it covers.
 */
#include <QTest>

#include "final/finalgrades.h"
#include "state/classroster.h"
#include "state/gradelist.h"

// Lets FinalGradeMode travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(FinalGradeMode)

namespace {

// A roster whose students carry the given sex letters in this order, and their overall grades.
void fillClass(ClassRoster &roster, GradeList &list, const QString &letters,
               const QList<int> &overall = {})
{
    // Student i takes letters[i-1] as sex letter and overall[i-1] as grade in hundredths. Students
    // past the end of overall get 0, which counts as no grades.
    roster.count = int(letters.size());
    for (int i = 1; i <= roster.count; ++i) {
        roster.students[i].nameField = letters.at(i - 1) + QStringLiteral("Name%1, Vorname").arg(i);
        roster.students[i].studentNumber = QStringLiteral(" %1").arg(i);
        list.cell(i, 0, 0).value = qint16(i <= overall.size() ? overall.at(i - 1) : 0);
    }
}

} // namespace

class TestFinalGrades : public QObject
{
    Q_OBJECT

private slots:
    void proposalForAnAverage_data()
    {
        QTest::addColumn<int>("overall");
        QTest::addColumn<FinalGradeMode>("mode");
        QTest::addColumn<bool>("betterAtHalf");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<bool>("yellow");

        const auto whole = FinalGradeMode::whole;
        const auto quarter = FinalGradeMode::quarter;
        const auto tenth = FinalGradeMode::tenth;
        // Whole grades round the average cut to tenths: 2,44 and 2,45 both show 2,4 and give 2,
        // and at 2,5 the better-at-half box chooses between 3 and 2. From 2,6 on the grade goes
        // up, as 2,76 gives 3. A row is yellow when its first decimal is 4 or 5.
        QTest::newRow("2.44") << 244 << whole << false << "2,4" << "2" << true;
        QTest::newRow("2.45") << 245 << whole << false << "2,4" << "2" << true;
        QTest::newRow("2.50 worse") << 250 << whole << false << "2,5" << "3" << true;
        QTest::newRow("2.50 better") << 250 << whole << true << "2,5" << "2" << true;
        QTest::newRow("2.44 ticked") << 244 << whole << true << "2,4" << "2" << true;
        QTest::newRow("2.45 ticked") << 245 << whole << true << "2,4" << "2" << true;
        QTest::newRow("2.36 white") << 236 << whole << false << "2,3" << "2" << false;
        QTest::newRow("2.76 white") << 276 << whole << false << "2,7" << "3" << false;
        QTest::newRow("1.49") << 149 << whole << false << "1,4" << "1" << true;
        QTest::newRow("1.50 ticked") << 150 << whole << true << "1,5" << "1" << true;
        QTest::newRow("5.5 worse") << 550 << whole << false << "5,5" << "6" << true;
        QTest::newRow("6.00") << 600 << whole << false << "6,0" << "6" << false;
        QTest::newRow("1.00") << 100 << whole << false << "1,0" << "1" << false;
        // An average of 0 means no grades: the proposal is - in whole and quarter mode, while
        // tenth mode shows 0,0. An average of 0,95 is below 1 and also gives -.
        QTest::newRow("no grades whole") << 0 << whole << false << "0,0" << "-" << false;
        QTest::newRow("no grades quarter") << 0 << quarter << false << "0,0" << "-" << false;
        QTest::newRow("no grades tenth") << 0 << tenth << false << "0,0" << "0,0" << false;
        QTest::newRow("below 1 whole") << 95 << whole << false << "0,9" << "-" << false;
        // Quarter grades map tenths x,0 to x,1 to x, and x,2 to x,3 to x-. Tenths x,4 to x,6 give
        // the split grade x-(x+1), which is yellow, x,7 to x,8 give (x+1)+, and x,9 gives x+1. So
        // 1,4 gives 1-2, 2,7 gives 3+ and 5,9 gives 6.
        QTest::newRow("1.4 quarter") << 140 << quarter << false << "1,4" << "1-2" << true;
        QTest::newRow("2.7 quarter") << 270 << quarter << false << "2,7" << "3+" << false;
        QTest::newRow("5.6 quarter") << 560 << quarter << false << "5,6" << "5-6" << true;
        QTest::newRow("5.9 quarter") << 590 << quarter << false << "5,9" << "6" << false;
        QTest::newRow("1.1 quarter") << 119 << quarter << false << "1,1" << "1" << false;
        QTest::newRow("1.2 quarter") << 120 << quarter << false << "1,2" << "1-" << false;
        QTest::newRow("1.8 quarter") << 180 << quarter << false << "1,8" << "2+" << false;
        QTest::newRow("2.1 quarter") << 210 << quarter << false << "2,1" << "2" << false;
        QTest::newRow("3.3 quarter") << 330 << quarter << false << "3,3" << "3-" << false;
        QTest::newRow("4.6 quarter") << 469 << quarter << false << "4,6" << "4-5" << true;
        QTest::newRow("5.8 quarter") << 580 << quarter << false << "5,8" << "6+" << false;
        QTest::newRow("6.0 quarter") << 600 << quarter << false << "6,0" << "6" << false;
        // Quarter mode ignores the better-at-half box: 2,5 stays 2-3.
        QTest::newRow("quarter ignores the box") << 250 << quarter << true << "2,5" << "2-3" << true;
        // Tenth mode cuts rather than rounds: 2,49 shows 2,4, and it is yellow like a whole-mode
        // 4.
        QTest::newRow("tenths cut") << 249 << tenth << false << "2,4" << "2,4" << true;
        QTest::newRow("tenths 6") << 600 << tenth << false << "6,0" << "6,0" << false;
    }

    void proposalForAnAverage()
    {
        QFETCH(int, overall);
        QFETCH(FinalGradeMode, mode);
        QFETCH(bool, betterAtHalf);
        QFETCH(QString, label);
        QFETCH(QString, proposal);
        QFETCH(bool, yellow);

        ClassRoster roster;
        GradeList list;
        // One boy; the name is set afterwards so the label can be checked against it without the
        // sex letter.
        fillClass(roster, list, QStringLiteral("m"), {overall});
        roster.students[1].nameField = QStringLiteral("mMaier, Hans");
        FinalGradeSheet sheet;
        sheet.gradeMode = mode;
        sheet.betterGradeAtHalf = betterAtHalf;
        // The last argument is the sort order: 1 puts girls first, 2 boys first, and 0 keeps
        // roster order.
        proposeFinalGrades(sheet, roster, list, 1);
        QCOMPARE(sheet.rows[0].rowStudent, 1);
        QCOMPARE(sheet.rows[0].averageText, label + QStringLiteral(" Maier, Hans"));
        QCOMPARE(sheet.rows[0].finalGradeText, proposal);
        QCOMPARE(sheet.rows[0].borderline, yellow);
        QCOMPARE(sheet.finalGradeText(1), proposal);
    }

    void rowsFollowTheSortOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("firstCount"); // students 1..firstCount fill rows 0..
        QTest::addColumn<int>("secondRow");  // where the others begin

        const QString f = QStringLiteral("f");
        const QString m = QStringLiteral("m");
        // With girls first, the boys begin at row 21 where they fit, as with 12/14 and 21/19.
        // Otherwise they follow one empty row after the last girl: 23/5 starts them at 24, 5/25 at
        // 6 and 18/22 at 19. A capital M also counts as a boy.
        QTest::newRow("girls first 12/14") << 1 << f.repeated(12) + m.repeated(14) << 12 << 21;
        QTest::newRow("girls first 23/5 gap") << 1 << f.repeated(23) + m.repeated(5) << 23 << 24;
        QTest::newRow("girls first 5/25 gap") << 1 << f.repeated(5) + m.repeated(25) << 5 << 6;
        QTest::newRow("girls first 21/19") << 1 << f.repeated(21) + m.repeated(19) << 21 << 21;
        QTest::newRow("girls first 18/22 gap") << 1 << f.repeated(18) + m.repeated(22) << 18 << 19;
        QTest::newRow("girls first 22/18 gap") << 1 << f.repeated(22) + m.repeated(18) << 22 << 23;
        // With only one group present, the whole class is the first group: 25 boys fill rows 0 to
        // 24, and order 0 keeps all 40 in roster order.
        QTest::newRow("girls first, no boys") << 1 << f.repeated(3) << 3 << 21;
        QTest::newRow("girls first, no girls") << 1 << m.repeated(25) << 25 << 25;
        QTest::newRow("capital M is a boy") << 1 << QStringLiteral("ffMm") << 2 << 21;
        QTest::newRow("boys first 14/12") << 2 << m.repeated(14) + QStringLiteral("w").repeated(12) << 14 << 21;
        QTest::newRow("boys first 3/30 gap") << 2 << m.repeated(3) + QStringLiteral("w").repeated(30) << 3 << 4;
        QTest::newRow("boys first, no boys") << 2 << QStringLiteral("w").repeated(30) << 30 << 30;
        QTest::newRow("mixed") << 0 << QStringLiteral("fmmfwmfm").repeated(5) << 40 << 40;
        QTest::newRow("empty class") << 1 << QString() << 0 << 0;
    }

    void rowsFollowTheSortOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, letters);
        QFETCH(int, firstCount);
        QFETCH(int, secondRow);

        ClassRoster roster;
        GradeList list;
        fillClass(roster, list, letters);
        FinalGradeSheet sheet;
        // A row left from an earlier proposal must be cleared, since the expected array below
        // holds 0 there.
        sheet.rows[41].rowStudent = 7; // left over from before: cleared
        proposeFinalGrades(sheet, roster, list, order);

        std::array<int, FinalGradeSheet::rowCount> expected = {};
        // Student i goes to row i - 1 in the first group, else to secondRow + i - firstCount - 1.
        // With 12/14, student 13 lands in row 21.
        for (int i = 1; i <= roster.count; ++i)
            expected[i <= firstCount ? i - 1 : secondRow + i - firstCount - 1] = i;
        for (int r = 0; r < FinalGradeSheet::rowCount; ++r) {
            QCOMPARE(sheet.rows[r].rowStudent, expected[r]);
            // Exactly the occupied rows get a proposal text.
            QCOMPARE(sheet.rows[r].finalGradeText.isEmpty(), expected[r] == 0);
        }
        // rowOf must give back the row of every student the layout placed.
        for (int i = 1; i <= roster.count; ++i)
            QCOMPARE(sheet.rows[sheet.rowOf(i)].rowStudent, i);
    }

    void keysOfTheModes_data()
    {
        QTest::addColumn<FinalGradeMode>("mode");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("waiting"); // for the second key

        const auto whole = FinalGradeMode::whole;
        const auto quarter = FinalGradeMode::quarter;
        const auto tenth = FinalGradeMode::tenth;
        // Whole mode takes one digit from 1 to 6 and completes at once. 0, 7, signs and letters
        // are refused and leave the old grade.
        QTest::newRow("whole digit") << whole << "2" << "4" << "4" << 0 << true << false;
        QTest::newRow("whole 6") << whole << "-" << "6" << "6" << 0 << true << false;
        QTest::newRow("whole 0") << whole << "2" << "0" << "2" << 1 << false << false;
        QTest::newRow("whole 7") << whole << "2" << "7" << "2" << 1 << false << false;
        QTest::newRow("whole plus") << whole << "2" << "+" << "2" << 1 << false << false;
        QTest::newRow("whole letter") << whole << "2" << "a" << "2" << 1 << false << false;
        // Quarter mode takes a digit and then a second key. Slash or 5 gives the split grade with
        // the next digit, + and - give sign grades, and 0 keeps the plain digit. The keys 1+, 6-,
        // 6/ and 65 are refused, and the row keeps waiting.
        QTest::newRow("quarter 3 /") << quarter << "2" << "3/" << "3-4" << 0 << true << false;
        QTest::newRow("quarter 3 5") << quarter << "2" << "35" << "3-4" << 0 << true << false;
        QTest::newRow("quarter 6 +") << quarter << "2" << "6+" << "6+" << 0 << true << false;
        QTest::newRow("quarter 2 -") << quarter << "2" << "2-" << "2-" << 0 << true << false;
        QTest::newRow("quarter 4 0") << quarter << "2" << "40" << "4" << 0 << true << false;
        QTest::newRow("quarter 1 + beeps") << quarter << "2" << "1+" << "1" << 1 << false << true;
        QTest::newRow("quarter 1 + then 0") << quarter << "2" << "1+0" << "1" << 1 << true << false;
        QTest::newRow("quarter 6 - beeps") << quarter << "2" << "6-" << "6" << 1 << false << true;
        QTest::newRow("quarter 6 / beeps") << quarter << "2" << "6/" << "6" << 1 << false << true;
        QTest::newRow("quarter 6 5 beeps") << quarter << "2" << "65" << "6" << 1 << false << true;
        // A second digit other than 0 or 5 is ignored without a beep, and so is a letter, as 4x+
        // still ends as 4+.
        QTest::newRow("quarter second digit silent") << quarter << "2" << "43" << "4" << 0 << false << true;
        QTest::newRow("quarter second letter silent") << quarter << "2" << "4x+" << "4+" << 0 << true << false;
        // A first key of 0 or plus is refused and keeps the old grade. A valid first digit
        // replaces the old grade at once with the digit alone.
        QTest::newRow("quarter first key 0") << quarter << "2-3" << "0" << "2-3" << 1 << false << false;
        QTest::newRow("quarter first key plus") << quarter << "2-3" << "+" << "2-3" << 1 << false << false;
        QTest::newRow("quarter first only") << quarter << "2-3" << "5" << "5" << 0 << false << true;
        // Tenth mode takes a digit from 1 to 6 and then a tenth digit, showing the first digit
        // with a comma in between. Values past 6,0 are refused, as 65 beeps. A letter or comma as
        // second key is refused while the entry keeps waiting.
        QTest::newRow("tenth 2 4") << tenth << "3,1" << "24" << "2,4" << 0 << true << false;
        QTest::newRow("tenth 1 0") << tenth << "3,1" << "10" << "1,0" << 0 << true << false;
        QTest::newRow("tenth 5 9") << tenth << "3,1" << "59" << "5,9" << 0 << true << false;
        QTest::newRow("tenth 6 0") << tenth << "3,1" << "60" << "6,0" << 0 << true << false;
        QTest::newRow("tenth 6 5 beeps") << tenth << "3,1" << "65" << "6," << 1 << false << true;
        QTest::newRow("tenth first only") << tenth << "3,1" << "4" << "4," << 0 << false << true;
        QTest::newRow("tenth first 0") << tenth << "3,1" << "0" << "3,1" << 1 << false << false;
        QTest::newRow("tenth second letter") << tenth << "3,1" << "2a" << "2," << 1 << false << true;
        QTest::newRow("tenth second comma") << tenth << "3,1" << "2," << "2," << 1 << false << true;
    }

    void keysOfTheModes()
    {
        QFETCH(FinalGradeMode, mode);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        QFETCH(int, beeps);
        QFETCH(bool, complete);
        QFETCH(bool, waiting);

        // Row 0 holds student 1 with the old grade; firstKeyDone tells whether the row waits for a
        // second key.
        FinalGradeSheet sheet;
        sheet.gradeMode = mode;
        sheet.rows[0].rowStudent = 1;
        sheet.rows[0].finalGradeText = before;
        int refused = 0;
        FinalGradeKey last = FinalGradeKey::ignored;
        // Each refused key counts as one beep, the same count the dialog test reads from the
        // prompter; only the last key's result is compared for complete.
        for (const QChar key : keys) {
            last = sheet.typeKey(0, key);
            if (last == FinalGradeKey::refused)
                ++refused;
        }
        QCOMPARE(sheet.rows[0].finalGradeText, after);
        QCOMPARE(refused, beeps);
        QCOMPARE(last == FinalGradeKey::complete, complete);
        QCOMPARE(sheet.rows[0].firstKeyDone, waiting);

        // clearEntry empties both the text and the waiting flag, whatever state the keys left.
        sheet.clearEntry(0);
        QVERIFY(sheet.rows[0].finalGradeText.isEmpty());
        QVERIFY(!sheet.rows[0].firstKeyDone);
    }

    void movingBetweenStudents_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("target");

        // Steps of 1 and 8 wrap: a step landing outside 1 to count goes to the other end. So 20 +
        // 8 = 28 > 25 gives 1, 8 - 8 = 0 gives 25, and 9 - 8 = 1 stays at 1.
        QTest::newRow("down") << 5 << 1 << 25 << 6;
        QTest::newRow("down from the last") << 25 << 1 << 25 << 1;
        QTest::newRow("page down") << 10 << 8 << 25 << 18;
        QTest::newRow("page down onto the last") << 17 << 8 << 25 << 25;
        QTest::newRow("page down from the 20th") << 20 << 8 << 25 << 1;
        QTest::newRow("up") << 5 << -1 << 25 << 4;
        QTest::newRow("up from the first") << 1 << -1 << 25 << 25;
        QTest::newRow("page up") << 20 << -8 << 25 << 12;
        QTest::newRow("page up onto 1") << 9 << -8 << 25 << 1;
        QTest::newRow("page up to 0") << 8 << -8 << 25 << 25;
        QTest::newRow("page up below 0") << 3 << -8 << 25 << 25;
        QTest::newRow("one student") << 1 << 1 << 1 << 1;
    }

    void movingBetweenStudents()
    {
        QFETCH(int, current);
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(int, target);
        QCOMPARE(stepStudent(current, step, count), target);
    }

    void gradesAreReadByRosterIndex()
    {
        ClassRoster roster;
        GradeList list;
        // Five students sorted boys first: the three boys take rows 0 to 2 and the girls begin at
        // row 21, so student 4 is in row 21.
        fillClass(roster, list, QStringLiteral("mmmff"), {200, 300, 400, 500, 0});
        FinalGradeSheet sheet;
        proposeFinalGrades(sheet, roster, list, 2);
        QCOMPARE(sheet.rowOf(1), 0);
        QCOMPARE(sheet.rowOf(4), 21);
        // Typing into student 2's row changes only student 2, because finalGradeText reads by
        // student number, not by row. Student 5's average of 0 gives -.
        sheet.typeKey(sheet.rowOf(2), QLatin1Char('1'));
        const QStringList expected = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("-")};
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(sheet.finalGradeText(s), expected.at(s - 1));
        // A student past the roster has no text, and student 0 has no row.
        QCOMPARE(sheet.finalGradeText(6), QString());
        QCOMPARE(sheet.rowOf(0), -1);
    }
};

QTEST_GUILESS_MAIN(TestFinalGrades)
#include "test_finalgrades.moc"
