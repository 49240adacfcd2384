/*
 * GUI tests of DynEntryDialog, which takes one lesson's points for every student of the dynamic
 * point list. Each slot builds an EntryFixture whose grade list is already written to its file and
 * opens the dialog on the fixture's state. It drives the dialog through clicks and key presses on
 * controls found by object name, then checks the boxes, the focus, the list in memory and the list
 * read back by stored(). "ok" counts the lesson and saves, "ohne" saves the typed points without
 * counting the lesson, and "esc" asks before reading the list again. Message boxes and beeps go
 * through the fixture's prompter, whose expected answers are set before the click.
 */
#include <QClipboard>
#include <QDir>
#include <QPushButton>

#include "gradefixture.h"
#include "grades/dynamicentrydialog.h"
#include "grades/dynamicpoints.h"

namespace {

// Student boxes are named t(i): girls fill i = 0 on in the left column, boys start at 21 in the
// right one, as the tests check.
QLineEdit *box(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("t(%1)").arg(i));
}

// Label i shows the points so far, the grade they give in parentheses, and the name, e.g. "04
// (1,00) Name01, Vor01".
QLabel *label(QWidget *dialog, int i)
{
    return control<QLabel>(dialog, QStringLiteral("lb(%1)").arg(i));
}

// txt(i) are the test's fields: 0 name, 1 date, 2 weight, 3 achievable points, 4 step, 5 maximum.
QLineEdit *txt(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i));
}

// Buttons are found by name: "ok", "ohne" or "esc".
void click(QWidget *dialog, const QString &name)
{
    QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// Clicks the student's label, which enters his box, and types `keys` there.
void typeInto(QWidget *dialog, int i, const QString &keys)
{
    // Each key goes to whichever widget has focus at that moment, because a finished entry moves
    // focus to the next box. An empty keys string only moves into the box.
    QTest::mouseClick(label(dialog, i), Qt::LeftButton);
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// Saves a picture of the window into the folder named by VARNOLITH_SCREENSHOTS, when set.
void screenshot(QWidget *dialog, const QString &name)
{
    // Without the variable nothing is saved, so normal runs write no files.
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Three girls and two boys; test 1 of group 1 ("Mitarbeit", tenths) runs as the dynamic point
// list after 4 counted lessons, with the points 4, 2, 3, 0, 1 so far; the file holds it.
struct EntryFixture : GradeFixture
{
    // With the defaults there are five students: rows 1 to 3 girls, 4 and 5 boys.
    explicit EntryFixture(int girls = 3, int boys = 2) : GradeFixture(girls, boys)
    {
        // KA 1 comes first, so Mitarbeit is test 2 of group 1, the cells the checks read as (row,
        // 1, 2).
        addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 300});
        const int t = addTest(1, QStringLiteral("Mitarbeit"), QStringLiteral(" 2"));
        startDynamicPointList(state.gradeList, t);
        GradeList &list = state.gradeList;
        list.dynAchievable = 4;
        // points.value gives 0 past the fifth student, so larger rosters start at 0 points.
        const QList<int> points = {4, 2, 3, 0, 1};
        for (int s = 1; s <= state.roster.count; ++s)
            list.cell(s, 1, t).value = qint16(points.value(s - 1, 0));
        // Writing here makes the file hold the starting list, which stored() and the reload after
        // leaving are compared against.
        write();
    }
};

} // namespace

class TestDynamicEntryDialog : public QObject
{
    Q_OBJECT

private slots:
    void lessonTypedAndCounted()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(dialog.objectName(), QStringLiteral("ydyna"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dynamische Punkteliste: Mathe 9a"));
        QCOMPARE(txt(&dialog, 0)->text(), QStringLiteral("Mitarbeit"));
        QCOMPARE(txt(&dialog, 2)->text(), QStringLiteral("100%"));
        QCOMPARE(txt(&dialog, 3)->text(), QStringLiteral(" 4"));
        QCOMPARE(txt(&dialog, 4)->text(), QStringLiteral(" 1"));
        QCOMPARE(txt(&dialog, 5)->text(), QStringLiteral(" 20"));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("*"));
        // 4 of 4 points gives 1,00, 2 of 4 gives 3,50 and 0 gives 6,00.
        QCOMPARE(label(&dialog, 0)->text(), QStringLiteral("04 (1,00) Name01, Vor01"));
        QCOMPARE(label(&dialog, 1)->text(), QStringLiteral("02 (3,50) Name02, Vor02"));
        QCOMPARE(label(&dialog, 21)->text(), QStringLiteral("00 (6,00) Name04, Vor04")); // the first boy
        // With three girls box 3 is the first unused box of the left column and stays hidden.
        QVERIFY(box(&dialog, 3)->isHidden());

        // A digit is a whole entry: it fills the box and moves focus and currentStudent on.
        typeInto(&dialog, 0, QStringLiteral("3"));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1)); // went on to the next student
        QCOMPARE(f.state.roster.currentStudent, 2);
        // X marks the student absent for the lesson and moves on; dayPoints then reports
        // absentDayPoints.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(box(&dialog, 1)->text(), QStringLiteral("X"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 2));
        // "-" waits for a digit, so "-5" stays in one box before focus moves on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("-"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("-5"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 21)); // the boys stand in the right column
        // Space writes 0 without moving on; the following 9 leaves 9 points for student 5 and, at
        // the last box, wraps focus to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(box(&dialog, 21)->text(), QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 0)); // after the last the first
        QCOMPARE(dialog.dayPoints(1), qint16(3));
        QCOMPARE(dialog.dayPoints(2), absentDayPoints);
        QCOMPARE(dialog.dayPoints(3), qint16(-5));
        QCOMPARE(dialog.dayPoints(5), qint16(9));
        // The current student's box is shown navy, the others white.
        QCOMPARE(box(&dialog, 1)->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box(&dialog, 0)->palette().color(QPalette::Base), QColor(0, 0, 128));
        QVERIFY(f.state.gradesChanged);

        // "ok" counts the lesson: dynAchievable 4 + step 1 = 5, and each day's points are added to
        // the student's total.
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.state.gradesChanged);
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynAchievable, qint16(5));
        // Student 1: 4 + 3 = 7; student 2 keeps 2 points and gains an absent day; student 5: 1 + 9
        // = 10.
        QCOMPARE(stored.cell(1, 1, 2).value, qint16(7));
        QCOMPARE(stored.cell(2, 1, 2).value, qint16(2));
        QCOMPARE(stored.rows[2].absentDays, qint16(1));
        QCOMPARE(stored.cell(3, 1, 2).value, qint16(0)); // 3 - 5 stops at 0
        QCOMPARE(stored.cell(4, 1, 2).value, qint16(0));
        QCOMPARE(stored.cell(5, 1, 2).value, qint16(10));
        QCOMPARE(stored.cell(1, 0, 0).value, f.state.gradeList.cell(1, 0, 0).value);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // Saving cleared the change mark and closed the dialog also when the grade list could not be
    // written. Now the dialog stays open with its changes marked and the lesson not yet counted,
    // so the next save counts it once.
    void failedSaveClearedTheChangeMark()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, 0, QStringLiteral("3"));
        // The helper is given FaultyFileIo::Step::Create, a save by "ok", a leave by "esc" and a
        // check. The check requires the lesson to be uncounted in memory after the failure:
        // achievable still 4, student 1 still at 4 points.
        checkFailedSaveKeepsTheChanges(
            f, dialog, FaultyFileIo::Step::Create, [&] { click(&dialog, QStringLiteral("ok")); },
            [&] { click(&dialog, QStringLiteral("esc")); },
            [&] {
                QCOMPARE(f.state.gradeList.dynAchievable, qint16(4));
                QCOMPARE(f.value(1, 1, 2), qint16(4));
            });
        // What is stored afterwards counts the lesson exactly once: 4 + 3 = 7 and achievable 5.
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynAchievable, qint16(5));
        QCOMPARE(stored.cell(1, 1, 2).value, qint16(7));
    }

    void withoutCountingTheLessonStaysAsItWas()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // "2X" gives student 1 two points and student 2 an absent day, since focus moves on after
        // the 2.
        typeInto(&dialog, 0, QStringLiteral("2X"));
        click(&dialog, QStringLiteral("ohne"));
        QVERIFY(dialog.isHidden());
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynAchievable, qint16(4));
        // The points and absent day are stored, 4 + 2 = 6, but achievable stays 4 because the
        // lesson was not counted.
        QCOMPARE(stored.cell(1, 1, 2).value, qint16(6));
        QCOMPARE(stored.rows[2].absentDays, qint16(1));
    }

    // A counted lesson is saved even when no key was typed; without counting, nothing changes.
    void savingWithoutAnyKey_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("achievable");
        // With no key typed, "ok" still raises achievable to 5 while each student's points stay as
        // they were.
        QTest::newRow("counted lesson is kept") << "ok" << 5;
        QTest::newRow("without counting nothing is written") << "ohne" << 4;
    }

    void savingWithoutAnyKey()
    {
        QFETCH(QString, button);
        QFETCH(int, achievable);
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        click(&dialog, button);
        QVERIFY(dialog.isHidden());
        QCOMPARE(int(f.stored().dynAchievable), achievable);
        QCOMPARE(f.stored().cell(1, 1, 2).value, qint16(4));
    }

    void absentDaysBelongToTheStudentTheyWereShownFor()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // "fehl" shows the absent days of the student whose label was clicked last.
        auto *fehl = control<QLineEdit>(&dialog, QStringLiteral("fehl"));
        QTest::mouseClick(label(&dialog, 1), Qt::LeftButton);
        QCOMPARE(fehl->text(), QStringLiteral("0"));
        fehl->setFocus();
        fehl->selectAll();
        QTest::keyClicks(fehl, QStringLiteral("2"));
        // Changing currentStudent outside the dialog must not move the typed 2: it is stored for
        // student 2 once another label is clicked.
        f.state.roster.currentStudent = 4; // another student chosen meanwhile
        QTest::mouseClick(label(&dialog, 0), Qt::LeftButton);
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.rows[2].absentDays, qint16(2));
        QCOMPARE(list.rows[4].absentDays, qint16(0));
        QCOMPARE(list.rows[1].absentDays, qint16(0));
        // 2 points with 2 of 4 lessons missed count as 4 of 4.
        QCOMPARE(label(&dialog, 1)->text(), QStringLiteral("02 (1,00) Name02, Vor02"));
        QCOMPARE(fehl->text(), QStringLiteral("0")); // now those of student 1
    }

    void boxStoresIntoItsOwnRowAfterTheStudentChanged()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // "-" alone, left in student 2's box, counts as 0 points.
        typeInto(&dialog, 1, QStringLiteral("-"));
        // currentStudent now points elsewhere; the box still stores into row 2, and row 5 is
        // untouched.
        f.state.roster.currentStudent = 5;
        click(&dialog, QStringLiteral("ohne"));
        const GradeList stored = f.stored();
        QCOMPARE(stored.cell(2, 1, 2).value, qint16(2)); // "-" alone is 0 points
        QCOMPARE(stored.cell(5, 1, 2).value, qint16(1));

        EntryFixture g;
        DynEntryDialog second(g.state);
        showActive(&second);
        // Down leaves box 0 for box 1; with currentStudent then set to 1, the 4 still lands in row
        // 2 and row 1 keeps 0 from its "-".
        typeInto(&second, 0, QStringLiteral("-"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        g.state.roster.currentStudent = 1;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
        QCOMPARE(second.dayPoints(2), qint16(4));
        QCOMPARE(second.dayPoints(1), qint16(0));
    }

    void pasteTypesThroughTheKeyRules()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // Pasted text runs through the same key rules as typing: "-4" fills box 1 and moves on,
        // and the rest is rejected with one beep.
        QGuiApplication::clipboard()->setText(QStringLiteral("-49\n7"));
        typeInto(&dialog, 1, QString());
        QTest::keyClick(box(&dialog, 1), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box(&dialog, 1)->text(), QStringLiteral("-4"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 2)); // went on after the digit
        QCOMPARE(f.prompter.beeps, 1);                          // "9" was left over
        // A paste with no acceptable key leaves the box at "*" and beeps once more.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
        QTest::keyClick(box(&dialog, 2), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("*"));
        QCOMPARE(f.prompter.beeps, 2);
        // Down stores box 2; its untouched "*" counts as 0 for student 3.
        QTest::keyClick(box(&dialog, 2), Qt::Key_Down);
        QCOMPARE(dialog.dayPoints(2), qint16(-4));
        QCOMPARE(dialog.dayPoints(3), qint16(0));
    }

    void textEntersOnlyThroughTheKeys()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        QGuiApplication::clipboard()->setText(QString());
        QTest::mouseClick(label(&dialog, 0), Qt::LeftButton);
        QLineEdit *first = box(&dialog, 0);
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier); // nothing to paste
        // Alt+7, letters and commas are not among the accepted keys, so the box keeps its "*".
        QTest::keyClick(first, Qt::Key_7, Qt::AltModifier);
        QTest::keyClick(first, Qt::Key_A);
        QTest::keyClick(first, Qt::Key_Comma);
        QCOMPARE(first->text(), QStringLiteral("*"));
        // Context menu, drops and middle-click paste are closed off, so text reaches the box only
        // through the keys.
        QCOMPARE(first->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!first->acceptDrops());
        QTest::mouseClick(first, Qt::MiddleButton);
        QCOMPARE(first->text(), QStringLiteral("*"));
        QTest::keyClick(first, Qt::Key_Minus);
        // Neither the paste of an empty clipboard nor an undo changes "-".
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(first->text(), QStringLiteral("-"));
        QTest::keyClick(first, Qt::Key_Backspace);
        QCOMPARE(first->text(), QString());
        // The 8 moves focus on; Up returns to the first box, where Delete clears it and the day's
        // points are 0 again.
        QTest::keyClick(first, Qt::Key_8);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Delete);
        QCOMPARE(first->text(), QString());
        // Up from the first box wraps to the last used box, 22, the second boy's.
        QTest::keyClick(first, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 22)); // before the first the last
        QCOMPARE(dialog.dayPoints(1), qint16(0));
    }

    void fieldsAreChecked_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // The name is compared with the other tests' names regardless of case and leading spaces,
        // as " ka 1" against "KA 1" shows.
        QTest::newRow("no name") << 0 << "  " << "ok" << "Bezeichnung der Note fehlt!" << 0;
        QTest::newRow("name of another test") << 0 << " ka 1" << "ok" << "Diese Bezeichnung gibt es schon!" << 0;
        QTest::newRow("step 0") << 4 << "0" << "ok" << "Steigerung muß mindestens 1 sein!" << 4;
        QTest::newRow("maximum 0") << 5 << "-1" << "ohne" << "Maximum muß mindestens 1 sein!" << 5;
        // 40000 is above the 16-bit limit 32767. In the achievable field 32768 fails with "ohne",
        // and 32767 fails with "ok" because counting the lesson adds the step 1 to it.
        QTest::newRow("maximum beyond 16 bits") << 5 << "40000" << "ok" << "Wert zu groß!" << 5;
        QTest::newRow("achievable beyond 16 bits") << 3 << "32768" << "ohne" << "Wert zu groß!" << 3;
        QTest::newRow("lesson beyond 16 bits") << 3 << "32767" << "ok" << "Wert zu groß!" << 3;
    }

    void fieldsAreChecked()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(int, focus);
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // The typed 5 must not reach the list when a field check fails, as the last checks show.
        typeInto(&dialog, 0, QStringLiteral("5"));
        txt(&dialog, field)->setFocus();
        txt(&dialog, field)->selectAll();
        QTest::keyClicks(txt(&dialog, field), typed);
        // The expected message is answered with Ok; the dialog must then stay open with focus on
        // the failing field.
        f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, button);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().text, message);
        QCOMPARE(f.prompter.shown.last().icon, field == 0 ? Prompter::Icon::Error : Prompter::Icon::Warning);
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), txt(&dialog, focus));
        // A name that matched another test is put back to "Mitarbeit"; a blank one is not checked
        // for this.
        if (field == 0 && !typed.trimmed().isEmpty())
            QCOMPARE(txt(&dialog, 0)->text(), QStringLiteral("Mitarbeit"));
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynAchievable, qint16(4));
        QCOMPARE(stored.cell(1, 1, 2).value, qint16(4));
        QCOMPARE(f.state.gradeList.cell(1, 1, 2).value, qint16(4)); // nothing counted
    }

    void fieldsAreStoredWithTheLesson()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        // setText bypasses the key handling; only the saved values are checked.
        txt(&dialog, 0)->setText(QStringLiteral("Mündlich"));
        txt(&dialog, 1)->setText(QStringLiteral("12.3."));
        // The weight "-50" is stored as "50%", and the maximum "15,7" as 15.
        txt(&dialog, 2)->setText(QStringLiteral("-50"));
        // Achievable 10 plus the counted lesson at step 2 gives 12.
        txt(&dialog, 3)->setText(QStringLiteral("10"));
        txt(&dialog, 4)->setText(QStringLiteral("2"));
        txt(&dialog, 5)->setText(QStringLiteral("15,7"));
        click(&dialog, QStringLiteral("ok"));
        const GradeList stored = f.stored();
        QCOMPARE(stored.groups[1].tests[2].name, QStringLiteral("Mündlich"));
        QCOMPARE(stored.groups[1].tests[2].date, QStringLiteral("12.3."));
        QCOMPARE(stored.groups[1].tests[2].weight, QStringLiteral("50%"));
        QCOMPARE(stored.dynAchievable, qint16(12));
        QCOMPARE(stored.dynStep, qint16(2));
        QCOMPARE(stored.dynMaximum, qint16(15));
    }

    void cancelAsksAndReadsTheListAgain()
    {
        EntryFixture f;
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, 0, QStringLiteral("5"));
        // Answering No keeps the dialog open with its typed points.
        f.prompter.expect(Prompter::Answer::No, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        click(&dialog, QStringLiteral("esc"));
        QVERIFY(dialog.isVisible());
        f.state.gradeList.dynAchievable = 99; // would be dropped by reading the file again
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern"));
        click(&dialog, QStringLiteral("esc"));
        QVERIFY(dialog.isHidden());
        // dynAchievable back at 4 shows the 99 set in memory was replaced by the list read from
        // the file.
        QVERIFY(dialog.reloaded());
        QCOMPARE(f.state.dialogResult, WorkingState::cancelled);
        QCOMPARE(f.state.gradeList.dynAchievable, qint16(4));
    }

    // Leaving the lesson entry by its close box with "Ja" kept what had reached the list in
    // memory (absent days, a name), and the next save of another test wrote it. Every way of
    // leaving now reads the list again; "Nein" keeps the dialog open with the typed points.
    void leftWithoutSavingTheNextSaveWroteTheChanges_data()
    {
        addLeavingColumns();
        addLeavingRows("");
    }

    void leftWithoutSavingTheNextSaveWroteTheChanges()
    {
        QFETCH(QString, way);
        QFETCH(Prompter::Answer, answer);
        EntryFixture f;
        // expected is built before the dialog opens, so it cannot hold anything typed there; after
        // saveAnotherTest the file must equal it byte for byte.
        const QByteArray expected = f.fileWith({{1, 1, 1, 300}});
        const QString question = QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?");
        // When the first answer is No, a second Yes is set for the second attempt to leave.
        f.prompter.expect(answer, question);
        if (answer == Prompter::Answer::No)
            f.prompter.expect(Prompter::Answer::Yes, question);
        // The checks run in a callback given to whenModalOpens, which receives the dialog opened
        // by openDynamicEntry below. The inner lambda is called at once so a failing QVERIFY or
        // QCOMPARE returns only from it, and endIfStillOpen still runs.
        whenModalOpens([&](QWidget *dialog) {
            [&] {
                showActive(dialog);
                auto *fehl = control<QLineEdit>(dialog, QStringLiteral("fehl"));
                // Student 2 gets 3 absent days and student 1 five points before the dialog is
                // left.
                QTest::mouseClick(label(dialog, 1), Qt::LeftButton);
                fehl->setFocus();
                fehl->selectAll();
                QTest::keyClicks(fehl, QStringLiteral("3"));
                typeInto(dialog, 0, QStringLiteral("5"));
                leaveBy(dialog, way);
                if (answer == Prompter::Answer::No) {
                    QVERIFY(dialog->isVisible());
                    QCOMPARE(f.state.gradeList.rows[2].absentDays, qint16(3));
                    leaveBy(dialog, way);
                }
                QVERIFY(dialog->isHidden());
            }();
            endIfStillOpen(dialog);
        });
        openDynamicEntry(f.state, nullptr);
        QVERIFY(f.prompter.done());
        QVERIFY(!f.state.gradesChanged);
        QCOMPARE(f.state.gradeList.rows[2].absentDays, qint16(0));
        QCOMPARE(f.value(1, 1, 2), qint16(4));

        saveAnotherTest(f, 1, 1);
        QCOMPARE(f.file(), expected);
    }

    void manyStudentsFillBothColumns()
    {
        // 14 girls and 14 boys; with two groups the title adds group 1's name.
        EntryFixture f(14, 14);
        f.state.gradeList.groupCount = 2;
        f.state.gradeList.groups[2].name = QStringLiteral("Mündlich");
        DynEntryDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dynamische Punkteliste: Mathe 9a (Schriftlich)"));
        // rowOfBox maps a box to its student row: the last girl's box 13 is row 14, and box 21,
        // the first boy's, is row 15.
        QCOMPARE(dialog.rowOfBox()[13], 14);
        QCOMPARE(dialog.rowOfBox()[21], 15);
        // Box 14 lies past the girls and stays hidden; box 34 is the 14th boy's.
        QVERIFY(box(&dialog, 14)->isHidden());
        QVERIFY(box(&dialog, 34)->isVisible());
        // After the last girl, focus goes on to the first boy's box 21.
        typeInto(&dialog, 13, QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 21));
        screenshot(&dialog, QStringLiteral("ydyna-28"));
    }
};

// Widgets and the clipboard need a full application, hence QTEST_MAIN.
QTEST_MAIN(TestDynamicEntryDialog)
#include "test_dynamicentrydialog.moc"
