/*
 * Drives FinalGradeDialog through keyboard and mouse, and GradeBookWindow through its menu
 * entries. It checks the row layout, colours, focus moves and the grade text the dialog's sheet
 * ends up with. openClass fills the WorkingState with a class whose overall grade rises by a tenth
 * per student, so each row's proposal follows from its index. ScriptedPrompter counts beeps and
 * keeps the messages shown. whenModalOpens catches the dialog a menu entry opens, so the test can
 * read its title and close it.
 */
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "final/finalgradedialog.h"
#include "state/workingstate.h"
#include "modal.h"
#include "scriptedprompter.h"

namespace {

// Class 7a with its Mathematik grade list: `girls` girls, then `boys` boys, overall grades
// 1,00 + 0,1 per student from the first on.
void openClass(WorkingState &state, int girls, int boys)
{
    // Sort order 1 lists the girls first; students are numbered from 1.
    state.activeClass = QStringLiteral("7a");
    state.gradeList.title = QStringLiteral("Mathematik");
    state.settings.studentSortOrder = 1;
    state.roster.count = girls + boys;
    for (int i = 1; i <= state.roster.count; ++i) {
        const QString letter = i <= girls ? QStringLiteral("f") : QStringLiteral("m");
        // The first letter is the sex letter; numbers have two digits, so student 13 is named
        // Schüler13.
        state.roster.students[i].nameField = letter + QStringLiteral("Schüler%1, Vorname").arg(i, 2, 10, QLatin1Char('0'));
        state.roster.students[i].studentNumber = QStringLiteral(" %1").arg(i);
        // Overall grades are held in hundredths: student 1 gets 100, and student 13 gets 220,
        // shown as 2,2.
        state.gradeList.cell(i, 0, 0).value = qint16(100 + 10 * (i - 1));
    }
}

// Edit boxes are named by sheet row, not by student: with 12 girls, txt(21) is student 13.
QLineEdit *box(QWidget &dialog, int row)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(row));
}

QString focusName()
{
    // Empty when no widget has focus, so a comparison fails instead of dereferencing null.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestFinalGradeDialog : public QObject
{
    Q_OBJECT

private slots:
    void typingGrades()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        // 12 girls fill rows 0 to 11, and 14 boys fill rows 21 to 34.
        openClass(state, 12, 14);
        FinalGradeDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zeugnisnote Mathematik 7a"));

        // Girls on the left, boys at the top of the right column, the rest hidden.
        QVERIFY(box(dialog, 11)->isVisible());
        // Row 12 lies in the gap between the groups, and row 35 comes after the last boy.
        QVERIFY(!box(dialog, 12)->isVisible());
        QVERIFY(box(dialog, 21)->isVisible());
        QVERIFY(!box(dialog, 35)->isVisible());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl(21)"))->text(),
                 QStringLiteral("2,2 Schüler13, Vorname"));
        // Student 5 averages 1,4 and student 6 averages 1,5. With the box unticked, 1,5 goes to
        // the worse grade, 2.
        QCOMPARE(box(dialog, 4)->text(), QStringLiteral("1")); // 1,4
        QCOMPARE(box(dialog, 5)->text(), QStringLiteral("2")); // 1,5

        // The focus starts in row 0: white on dark blue; the other rows keep their colour.
        QCOMPARE(focusName(), QStringLiteral("txt(0)"));
        QCOMPARE(state.roster.currentStudent, 1);
        QCOMPARE(box(dialog, 0)->palette().color(QPalette::Base), QColor(Qt::darkBlue));
        QCOMPARE(box(dialog, 0)->palette().color(QPalette::Text), QColor(Qt::white));
        // Row 4 is yellow because its first decimal, 4, lies at the edge between grades; row 3, at
        // 1,3, is not.
        QCOMPARE(box(dialog, 4)->palette().color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(box(dialog, 3)->palette().color(QPalette::Base), QColor(Qt::white));

        // A whole grade takes one key: it is stored, the focus moves on, and the row it left gets
        // its normal colours back.
        QTest::keyClick(box(dialog, 0), Qt::Key_4);
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("4"));
        QCOMPARE(focusName(), QStringLiteral("txt(1)"));
        QCOMPARE(box(dialog, 0)->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box(dialog, 0)->palette().color(QPalette::Text), QColor(Qt::black));
        // Plus is refused in whole mode and beeps. A key without a character is ignored, and
        // Backspace empties the row without moving on.
        QTest::keyClick(box(dialog, 1), Qt::Key_Plus);
        QCOMPARE(prompter.beeps, 1);
        QTest::keyClick(box(dialog, 1), Qt::Key_Shift); // no character: no beep
        QTest::keyClick(box(dialog, 1), Qt::Key_Backspace);
        QCOMPARE(box(dialog, 1)->text(), QString());
        QCOMPARE(focusName(), QStringLiteral("txt(1)"));
        QCOMPARE(dialog.sheet().finalGradeText(2), QString());

        // From the last girl on to the first boy, from the last boy back to the first girl.
        box(dialog, 11)->setFocus();
        // Row 11 holds the last girl, so the row after it is 21, the first boy, skipping the gap.
        QTest::keyClick(box(dialog, 11), Qt::Key_3);
        QCOMPARE(focusName(), QStringLiteral("txt(21)"));
        QTest::keyClick(box(dialog, 21), Qt::Key_Up);
        QCOMPARE(focusName(), QStringLiteral("txt(11)"));
        // PageDown steps 8 students: from student 12 to student 20, whose row is 21 + 7 = 28. From
        // student 20 it wraps to the first, since 28 exceeds the 26 students. PageUp from the
        // first wraps to student 26 in row 34.
        QTest::keyClick(box(dialog, 11), Qt::Key_PageDown);
        QCOMPARE(focusName(), QStringLiteral("txt(28)")); // student 20
        QTest::keyClick(box(dialog, 28), Qt::Key_PageDown);
        QCOMPARE(focusName(), QStringLiteral("txt(0)")); // 28 is beyond 26: the first
        QTest::keyClick(box(dialog, 0), Qt::Key_PageUp);
        QCOMPARE(focusName(), QStringLiteral("txt(34)")); // the last
        // Completing the last row wraps the focus to the first.
        QTest::keyClick(box(dialog, 34), Qt::Key_6);
        QCOMPARE(focusName(), QStringLiteral("txt(0)"));
        // finalGradeText takes a student number: 26 is the last boy, and 12 is the girl typed in
        // row 11.
        QCOMPARE(dialog.sheet().finalGradeText(26), QStringLiteral("6"));
        QCOMPARE(dialog.sheet().finalGradeText(12), QStringLiteral("3"));

        // Quarter grades replace everything typed so far.
        dialog.findChild<QRadioButton *>(QStringLiteral("op(1)"))->click();
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("chk"))->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txt(0)"));
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("1"));
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("1"));
        QCOMPARE(box(dialog, 4)->text(), QStringLiteral("1-2"));
        QCOMPARE(dialog.sheet().finalGradeText(9), QStringLiteral("2+"));

        // A quarter grade waits for a second key: 3 alone keeps the focus, and slash completes 3-4
        // and moves on.
        QTest::keyClick(box(dialog, 0), Qt::Key_3);
        QCOMPARE(focusName(), QStringLiteral("txt(0)"));
        QTest::keyClick(box(dialog, 0), Qt::Key_Slash);
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("3-4"));
        QCOMPARE(focusName(), QStringLiteral("txt(1)"));
        // 1+ is refused with a beep. The 1 stays and the row keeps the focus, so a following minus
        // still completes 1-.
        QTest::keyClick(box(dialog, 1), Qt::Key_1);
        QTest::keyClick(box(dialog, 1), Qt::Key_Plus);
        QCOMPARE(prompter.beeps, 2);
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("1"));
        QCOMPARE(focusName(), QStringLiteral("txt(1)"));
        QTest::keyClick(box(dialog, 1), Qt::Key_Minus);
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("1-"));
        QTest::keyClick(box(dialog, 2), Qt::Key_6);
        QTest::keyClick(box(dialog, 2), Qt::Key_Plus);
        QCOMPARE(box(dialog, 2)->text(), QStringLiteral("6+"));

        // Leaving a row between the two keys starts the entry afresh.
        QTest::keyClick(box(dialog, 3), Qt::Key_2);
        QTest::keyClick(box(dialog, 3), Qt::Key_Down);
        QTest::keyClick(box(dialog, 4), Qt::Key_Up);
        QTest::keyClick(box(dialog, 3), Qt::Key_Plus);
        QCOMPARE(prompter.beeps, 3);

        // Tenths, and back to whole grades with the better grade at a first decimal of 5.
        dialog.findChild<QRadioButton *>(QStringLiteral("op(2)"))->click();
        QCOMPARE(box(dialog, 5)->text(), QStringLiteral("1,5"));
        QTest::keyClick(box(dialog, 0), Qt::Key_2);
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("2,"));
        QTest::keyClick(box(dialog, 0), Qt::Key_7);
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("2,7"));
        // Back in whole mode, row 0 is proposed anew as 1. Ticking the box turns student 6's 1,5
        // into the better grade 1 and returns the focus to row 0.
        dialog.findChild<QRadioButton *>(QStringLiteral("op(0)"))->click();
        auto *better = dialog.findChild<QCheckBox *>(QStringLiteral("chk"));
        QVERIFY(better->isVisible());
        QVERIFY(!better->isChecked());
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("1"));
        better->click();
        QCOMPARE(box(dialog, 5)->text(), QStringLiteral("1"));
        QCOMPARE(focusName(), QStringLiteral("txt(0)"));
        // Refused keys only beep; no message box was shown.
        QVERIFY(prompter.shown.isEmpty());
    }

    void labelsTipsAndButtons()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        // 23 girls fill rows 0 to 22; the 5 boys begin at row 24, after one empty row, and end at
        // row 28.
        openClass(state, 23, 5);
        FinalGradeDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(box(dialog, 22)->isVisible());
        QVERIFY(!box(dialog, 23)->isVisible());
        QVERIFY(box(dialog, 24)->isVisible());
        QVERIFY(box(dialog, 28)->isVisible());
        QVERIFY(!box(dialog, 29)->isVisible());

        // Clicking a name label moves the focus to its row and makes its student current. Student
        // 24 is the first boy, in row 24.
        QTest::mouseClick(dialog.findChild<QLabel *>(QStringLiteral("lbl(24)")), Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("txt(24)"));
        QCOMPARE(state.roster.currentStudent, 24);

        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("tendenz"))->isEnabled());
        for (const char *name : {"drucken", "export"})
            QVERIFY(dialog.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled());
        auto *tips = dialog.findChild<QFrame *>(QStringLiteral("tipps"));
        QVERIFY(!tips->isVisible());
        dialog.findChild<QPushButton *>(QStringLiteral("tipp"))->click();
        QVERIFY(tips->isVisible());
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("tipptext"))->text().startsWith(
            QStringLiteral("Die Noten werden bei ganzen Noten mit einem Tastendruck")));
        // Escape closes the tips panel first, leaving the dialog open and the focus where it was.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!tips->isVisible());
        QVERIFY(dialog.isVisible());
        QCOMPARE(focusName(), QStringLiteral("txt(24)"));

        // The esc button rejects the dialog.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void menuEntriesNeedAnOpenGradeList_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("activeClass");
        QTest::addColumn<bool>("opens");

        // Each row picks a menu entry, plus the grade-list title and active class to set. If
        // either the title or the class is empty, the entry must stop with an error instead of
        // opening the dialog.
        QTest::newRow("export, open") << "endnote1" << "Mathematik" << "7a" << true;
        QTest::newRow("grades, open") << "endnote2" << "Mathematik" << "7a" << true;
        QTest::newRow("no grade list") << "endnote2" << "" << "7a" << false;
        QTest::newRow("no class") << "endnote1" << "Mathematik" << "" << false;
    }

    void menuEntriesNeedAnOpenGradeList()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, activeClass);
        QFETCH(bool, opens);

        ScriptedPrompter prompter;
        WorkingState state(prompter);
        openClass(state, 2, 1);
        state.gradeList.title = title;
        state.activeClass = activeClass;
        GradeBookWindow window(state);
        // The expected message and its Ok answer are queued before the entry is triggered.
        if (!opens)
            prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        QString caption;
        if (opens) {
            // The hook reads the title of the dialog the entry opens, then closes it with esc so
            // the modal dialog ends and trigger returns.
            whenModalOpens([&](QWidget *dialog) {
                caption = dialog->windowTitle();
                dialog->findChild<QPushButton *>(QStringLiteral("esc"))->click();
            });
        }
        // The entry stays enabled without a grade list; the check happens only when it is
        // triggered.
        QVERIFY(window.entry(entry)->isEnabled());
        window.entry(entry)->trigger();
        if (opens) {
            QCOMPARE(caption, QStringLiteral("Zeugnisnote Mathematik 7a"));
            QCOMPARE(prompter.beeps, 0);
        } else {
            // A blocked entry beeps once and shows exactly one error message.
            QCOMPARE(prompter.beeps, 1);
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        }
        QVERIFY(prompter.done());
    }
};

QTEST_MAIN(TestFinalGradeDialog)
#include "test_finalgradedialog.moc"
