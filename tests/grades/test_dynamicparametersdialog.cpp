/*
 * Drives the dynamic point list's parameters dialog and its new-test dialog with simulated clicks
 * and key presses, then checks memory, the saved grade list and the prompts. Each test builds a
 * ListFixture or a GradeFixture. Every message the prompter is to show must be queued with expect,
 * in order, before the click that raises it. The RecordingPrintDevice counts the documents that
 * the conversion protocol begins and ends. Dialogs that openDynamicPointList opens are modal, so
 * whenModalOpens registers their handler first, and a nested whenModalOpens catches the parameters
 * dialog that follows the new-test dialog.
 */
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "gradefixture.h"
#include "grades/dynamicparametersdialog.h"
#include "grades/dynamicpoints.h"
#include "grades/newdynamictestdialog.h"
#include "modal.h"
#include "recordingprintdevice.h"

namespace {

// Field i of a dialog is looked up by its object name "txt(i)". For example, txt(dialog, 3) is the
// achievable points, 4 the step and 5 the maximum in the parameters dialog.
QLineEdit *txt(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i));
}

void click(QWidget *dialog, const QString &name)
{
    auto *button = control<QAbstractButton>(dialog, name);
    // Push buttons are clicked at their centre. Radio buttons and check boxes are clicked 6 pixels
    // from their left edge, at half height, which is where their indicator sits.
    const QPoint at = qobject_cast<QPushButton *>(button) ? button->rect().center() : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

void screenshot(QWidget *dialog, const QString &name)
{
    // Screenshots are taken only when this environment variable names a folder. Without it the
    // call does nothing, so normal runs write no files.
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Replaces the whole text with real key events, as a user would type it, instead of calling
// setText. The field gets focus first, and selectAll makes the first typed key overwrite the old
// value.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// A grades test "KA 1" with results and the dynamic point list "Mitarbeit" (quarters) after 10
// lessons: students 1..5 have 8, 6 (2 absences), 10, 0 and 5 points; the file holds it.
struct ListFixture : GradeFixture
{
    // The printer that receives the conversion protocol. Tests set failBegin or failEnd on it to
    // make printing fail.
    RecordingPrintDevice printer;

    ListFixture()
    {
        state.printer = &printer;
        addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 300, 250});
        const int t = addTest(1, QStringLiteral("Mitarbeit"), QStringLiteral(" 1"));
        // startDynamicPointList is called after addTest, so it resets the new test 2, and only
        // then are the points and absences below filled in.
        startDynamicPointList(state.gradeList, t);
        GradeList &list = state.gradeList;
        list.dynAchievable = 10;
        const QList<int> points = {8, 6, 10, 0, 5};
        for (int s = 1; s <= 5; ++s)
            list.cell(s, 1, t).value = qint16(points[s - 1]);
        // Gives student 2 two absences. In the worked conversion, 6 points then count as 7.5 of 10
        // and give 2,25.
        list.rows[2].absentDays = 2;
        // Saves the fixture, so tests can compare f.stored() against what the dialog writes.
        write();
    }
};

} // namespace

class TestDynamicParametersDialog : public QObject
{
    Q_OBJECT

private slots:
    void parametersShownAndSaved()
    {
        // The fixture starts with achievable 10, step 1, maximum 20 and quarters (" 1"), so op(0)
        // starts checked.
        ListFixture f;
        DynParametersDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dynamische Punkteliste"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl"))->text(), QStringLiteral("Mitarbeit, 1.10."));
        QCOMPARE(txt(&dialog, 3)->text(), QStringLiteral("10"));
        QCOMPARE(txt(&dialog, 4)->text(), QStringLiteral("1"));
        QCOMPARE(txt(&dialog, 5)->text(), QStringLiteral("20"));
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(0)"))->isChecked());
        screenshot(&dialog, QStringLiteral("ydynp"));
        retype(txt(&dialog, 3), QStringLiteral("12"));
        retype(txt(&dialog, 4), QStringLiteral("2"));
        retype(txt(&dialog, 5), QStringLiteral("8"));
        // Switching to op(1) should store scoring " 2", which the first test file describes as
        // tenths.
        click(&dialog, QStringLiteral("op(1)"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        const GradeList stored = f.stored();
        // The new maximum 8 is below the achievable 12, and student 1's 8 points give grade 1,00
        // in cell (1,1,2).
        QCOMPARE(stored.dynAchievable, qint16(12));
        QCOMPARE(stored.dynStep, qint16(2));
        QCOMPARE(stored.dynMaximum, qint16(8));
        QCOMPARE(stored.groups[1].tests[2].scoring, QStringLiteral(" 2"));
        QCOMPARE(stored.dynTest, qint16(2));
        // 8 points against the maximum 8: grade 1, and the overall grade follows.
        QCOMPARE(stored.cell(1, 1, 0).value, qint16(150)); // (2,00 + 1,00) / 2
        // A successful save shows no prompt at all.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void parametersRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row types one bad value into one field and expects the matching warning. 32768 is
        // one past the largest qint16, and 100000 also lies beyond 16 bits.
        QTest::newRow("step 0") << 4 << "0" << "Steigerungswert muß größer Null sein!";
        QTest::newRow("negative maximum") << 5 << "-3" << "Maximum muß größer Null sein!";
        QTest::newRow("start beyond 16 bits") << 3 << "32768" << "Wert zu groß!";
        QTest::newRow("step beyond 16 bits") << 4 << "100000" << "Wert zu groß!";
    }

    void parametersRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ListFixture f;
        DynParametersDialog dialog(f.state);
        showActive(&dialog);
        retype(txt(&dialog, field), typed);
        // Queued before the click, so the prompter can check the warning text and answer Ok.
        f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(dialog.isVisible());
        // After a refusal the dialog stays open, focus goes back to the refused field, and the
        // list in memory keeps its old achievable value of 10.
        QCOMPARE(QApplication::focusWidget(), txt(&dialog, field));
        QCOMPARE(f.state.gradeList.dynAchievable, qint16(10));
    }

    void convertingAsksPrintsAndEndsTheList()
    {
        ListFixture f;
        DynParametersDialog dialog(f.state);
        showActive(&dialog);
        auto *chk = control<QCheckBox>(&dialog, QStringLiteral("chk"));
        const QString question = QStringLiteral("Sollen wirklich die Punkte von Mitarbeit in Noten umgerechnet werden?\n"
                                                "Dieser Vorgang ist nicht mehr umkehrbar!\n(Es wird ein Protokoll gedruckt.)");
        chk->setChecked(true);
        // A "No" must leave the dialog open and uncheck the box. Focus then moves to "esc", and
        // nothing is printed.
        f.prompter.expect(Prompter::Answer::No, question);
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isVisible());
        QVERIFY(!chk->isChecked());
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(&dialog, QStringLiteral("esc")));
        QCOMPARE(f.printer.documentsBegun, 0);
        QCOMPARE(f.prompter.shown.last().buttons, Prompter::Buttons::YesNoCancel);

        chk->setChecked(true);
        f.prompter.expect(Prompter::Answer::Yes, question);
        const int beeps = f.prompter.beeps;
        // beeps is read before the click, so the check below finds exactly one extra beep on
        // "Yes".
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(f.prompter.beeps, beeps + 1);
        QCOMPARE(f.printer.documentsEnded, 1);
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynTest, qint16(0));
        QCOMPARE(stored.groups[1].tests[2].scoring, QStringLiteral("0"));
        // The fixture's points (8, 6 with 2 absences, 10, 0, 5 of 10 achievable) give these
        // hundredths: 8 of 10 gives 2,00, 7.5 of 10 gives 2,25, full points give 1,00, none give
        // 6,00, and half give 3,50.
        const QList<int> grades = {200, 225, 100, 600, 350};
        for (int s = 1; s <= 5; ++s)
            QCOMPARE(int(stored.cell(s, 1, 2).value), grades[s - 1]);
    }

    void failedProtocolLeavesTheListRunning()
    {
        ListFixture f;
        // failEnd makes the protocol's end fail. Conversion must then be refused, both in memory
        // and in the saved file.
        f.printer.failEnd = true;
        DynParametersDialog dialog(f.state);
        showActive(&dialog);
        control<QCheckBox>(&dialog, QStringLiteral("chk"))->setChecked(true);
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Sollen wirklich die Punkte von Mitarbeit"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Das Protokoll konnte nicht gedruckt werden. Die Punkte werden nicht umgewandelt."));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.state.gradeList.dynTest, qint16(2));
        QCOMPARE(f.state.gradeList.cell(1, 1, 2).value, qint16(8));
        QCOMPARE(f.stored().dynTest, qint16(2));
    }

    void escapeReadsTheListAgain_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : leavingWays())
            QTest::newRow(qPrintable(way)) << way;
    }

    void escapeReadsTheListAgain()
    {
        // A grades test with results becomes the list, then the parameters are left with "&ESC",
        // the Esc key or the close box; the next save of a test writes none of it.
        QFETCH(QString, way);
        ListFixture f;
        // Test 1 (KA 1, which holds results) is to become the list, so the running list is removed
        // and that state is saved first.
        f.state.gradeList.dynTest = 0;
        f.write();
        // The expected bytes are built before the dialog runs. Any leftover of the abandoned list
        // in memory would make the later save differ from them.
        const QByteArray expected = f.fileWith({{1, 1, 1, 300}});
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Note KA 1 enthält bereits Daten."));
        bool shown = false;
        whenModalOpens([&](QWidget *modal) {
            shown = modal->objectName() == QLatin1String("ydynp");
            // While the dialog is open, test 1 is already the list and its results are wiped to 0.
            // Leaving the dialog must restore both from the file.
            QCOMPARE(f.state.gradeList.dynTest, qint16(1));
            QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(0));
            showActive(modal);
            leaveBy(modal, way);
            QVERIFY(modal->isHidden());
        });
        openDynamicPointList(f.state, 1, nullptr);
        QVERIFY(shown);
        QCOMPARE(f.state.gradeList.dynTest, qint16(0));
        QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(200));
        QCOMPARE(f.stored().dynTest, qint16(0));
        saveAnotherTest(f, 1, 1);
        QCOMPARE(f.file(), expected);
    }

    void newTestBecomesTheList()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        f.write();
        // Three prompts, in order: the offer of a new test, the missing name, and the duplicate
        // name.
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Es ist keine Note gewählt.\nSoll eine neue Note angelegt werden?"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Bezeichnung der Note fehlt!"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Diese Bezeichnung gibt es schon!"));
        QStringList opened;
        whenModalOpens([&](QWidget *modal) {
            opened << modal->objectName();
            QCOMPARE(txt(modal, 2)->text(), QStringLiteral("100%"));
            click(modal, QStringLiteral("ok")); // without a name
            QVERIFY(modal->isVisible());
            // "ka 1 " differs from the existing "KA 1" in case and has a trailing blank, yet it is
            // refused as a duplicate, and the field is emptied.
            txt(modal, 0)->setText(QStringLiteral("ka 1 "));
            click(modal, QStringLiteral("ok"));
            QCOMPARE(txt(modal, 0)->text(), QString()); // the name is emptied
            txt(modal, 0)->setText(QStringLiteral("Mitarbeit"));
            txt(modal, 1)->setText(QStringLiteral("2.2."));
            txt(modal, 2)->setText(QStringLiteral("50"));
            // Registered before the click on "ok" below, because that click opens the parameters
            // dialog modally from inside this handler.
            whenModalOpens([&](QWidget *parameters) {
                opened << parameters->objectName();
                QCOMPARE(control<QLabel>(parameters, QStringLiteral("lbl"))->text(), QStringLiteral("Mitarbeit, 2.2."));
                QCOMPARE(txt(parameters, 3)->text(), QStringLiteral("0"));
                click(parameters, QStringLiteral("ok"));
            });
            click(modal, QStringLiteral("ok"));
        });
        openDynamicPointList(f.state, 0, nullptr);
        // yndneu is the new-test dialog and ydynp the parameters dialog, opened in that order.
        QCOMPARE(opened, (QStringList{QStringLiteral("yndneu"), QStringLiteral("ydynp")}));
        QVERIFY(f.prompter.done());
        const GradeList stored = f.stored();
        QCOMPARE(stored.groups[1].testCount, qint16(2));
        QCOMPARE(stored.dynTest, qint16(2));
        QCOMPARE(stored.groups[1].tests[2].name, QStringLiteral("Mitarbeit"));
        // The typed weight 50 is stored as "50%". The new list starts with quarters (" 1") and the
        // maximum 20.
        QCOMPARE(stored.groups[1].tests[2].weight, QStringLiteral("50%"));
        QCOMPARE(stored.groups[1].tests[2].scoring, QStringLiteral(" 1"));
        QCOMPARE(stored.dynMaximum, qint16(20));
    }

    // "Nein" to converting the running list left the new test typed in yndneu in memory, and
    // the next save wrote it as a test without results, missed by every student. A new test that
    // does not become the dynamic point list is dropped, whatever stopped it.
    void declinedConversionLeftAPhantomTest_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("protocolFails");
        QTest::newRow("Nein") << Prompter::Answer::No << false;
        QTest::newRow("Abbrechen") << Prompter::Answer::Cancel << false;
        QTest::newRow("Ja, the protocol fails") << Prompter::Answer::Yes << true;
    }

    void declinedConversionLeftAPhantomTest()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, protocolFails);
        ListFixture f;
        // Only in the "Ja" row does the protocol fail at its start, which adds the third prompt
        // below.
        f.printer.failBegin = protocolFails;
        const QByteArray expected = f.fileWith({{1, 1, 1, 300}});
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Es ist keine Note gewählt.\nSoll eine neue Note angelegt werden?"));
        f.prompter.expect(answer, QStringLiteral("Bisher wird Mitarbeit als dydnamische Punkteliste geführt."));
        if (protocolFails)
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Das Protokoll konnte nicht gedruckt werden."));
        QStringList opened;
        whenModalOpens([&](QWidget *modal) {
            opened << modal->objectName();
            showActive(modal);
            QTest::keyClicks(txt(modal, 0), QStringLiteral("Referat"));
            QTest::keyClicks(txt(modal, 1), QStringLiteral("5.3."));
            click(modal, QStringLiteral("ok"));
        });
        openDynamicPointList(f.state, 0, nullptr);
        // The parameters dialog never opens. The new test Referat is dropped, testCount stays 2,
        // and test 2 keeps running with student 1's 8 points.
        QCOMPARE(opened, QStringList{QStringLiteral("yndneu")});
        QVERIFY(f.prompter.done());
        const GradeList &list = f.state.gradeList;
        QCOMPARE(list.groups[1].testCount, qint16(2));
        QCOMPARE(list.dynTest, qint16(2));
        QCOMPARE(list.groups[1].tests[2].scoring, QStringLiteral(" 1"));
        QCOMPARE(f.value(1, 1, 2), qint16(8));

        // The save is compared byte for byte with the file built at the start, so a phantom third
        // test would show as a difference.
        saveAnotherTest(f, 1, 1);
        QCOMPARE(f.file(), expected);
    }

    void newTestLeftWithEscape_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : leavingWays())
            QTest::newRow(qPrintable(way)) << way;
    }

    void newTestLeftWithEscape()
    {
        QFETCH(QString, way);
        GradeFixture f;
        f.write();
        NewDynamicTestDialog dialog(f.state);
        showActive(&dialog);
        QTest::keyClicks(txt(&dialog, 0), QStringLiteral("Referat"));
        leaveBy(&dialog, way);
        QVERIFY(dialog.isHidden());
        // Leaving by any way marks the result as cancelled and adds no test, even though a name
        // was already typed.
        QCOMPARE(f.state.dialogResult, WorkingState::cancelled);
        QCOMPARE(f.state.gradeList.groups[1].testCount, qint16(0));
    }
};

QTEST_MAIN(TestDynamicParametersDialog)
#include "test_dynamicparametersdialog.moc"
