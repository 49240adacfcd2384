#include <QPushButton>
#include <QTimer>

#include "gradefixture.h"
#include "grades/singlegradesdialog.h"
#include "modal.h"

namespace {

// Mode 1: group 1 "Schriftlich" with its references to groups 2 and 3, a grades test, a points
// test and the dynamic point list; group 2 "Mündlich" with two grades tests; group 3 "Tests".
void buildThreeGroups(GradeFixture &f)
{
    GradeList &list = f.state.gradeList;
    list.groupCount = 3;
    list.groupMode = GroupMode::mainWithParts;
    list.groups[1].weight = QStringLiteral("200%");
    list.groups[2].name = QStringLiteral("Mündlich");
    list.groups[2].weight = QStringLiteral("100%");
    list.groups[3].name = QStringLiteral("Tests");
    list.groups[3].weight = QStringLiteral("50%");
    f.addTest(1, QStringLiteral("Mündlich"), QStringLiteral("0"));
    list.groups[1].tests[1].date = QStringLiteral("***");
    list.groups[1].tests[1].weight = QStringLiteral("-2");
    f.addTest(1, QStringLiteral("Tests"), QStringLiteral("0"));
    list.groups[1].tests[2].date = QStringLiteral("***");
    list.groups[1].tests[2].weight = QStringLiteral("-3");
    f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, -2, 400});
    f.addTest(1, QStringLiteral("KA 2"), QStringLiteral(" 1x 30"), {225, 150, 300});
    f.addTest(1, QStringLiteral("HA"), QStringLiteral("1"), {5, 6, 7});
    list.dynTest = 5;
    list.dynMaximum = 20;
    list.dynAchievable = 10;
    list.dynStep = 1;
    f.addTest(2, QStringLiteral("Abfrage 1"), QStringLiteral("0"), {300, 200});
    f.addTest(2, QStringLiteral("Abfrage 2"), QStringLiteral("0"));
    f.addTest(3, QStringLiteral("Test 1"), QStringLiteral("0"), {250});
    list.cell(1, 0, 0).text = QStringLiteral("arbeitet mit");
    f.write();
}

QLineEdit *box(QWidget *dialog, int group, int i)
{
    const QString suffix = group == 1 ? QString() : QString::number(group);
    return control<QLineEdit>(dialog, QStringLiteral("txt%1(%2)").arg(suffix).arg(i));
}

QString labelText(QWidget *dialog, const QString &name)
{
    return control<QLabel>(dialog, name)->text();
}

void typeInto(QWidget *dialog, int group, int i, const QString &keys)
{
    const QString suffix = group == 1 ? QString() : QString::number(group);
    QTest::mouseClick(control<QLabel>(dialog, QStringLiteral("lbl%1(%2)").arg(suffix).arg(i)), Qt::LeftButton);
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void click(QWidget *dialog, const QString &name)
{
    QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
}

} // namespace

class TestSingleGradesDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheStudentsResults()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Mathe 9a"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbn")), QStringLiteral(" Vor02 Name02"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(0)")), QStringLiteral("Schriftlich (200%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(1)")), QStringLiteral("*** Mündlich (100%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(2)")), QStringLiteral("*** Tests (50%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(0)")), QStringLiteral(" Mündlich (100%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(1)")), QStringLiteral(" Tests (50%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(3)")), QStringLiteral(" KA 2 (100%)"));
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("2,00")); // group-2 average
        QCOMPARE(box(&dialog, 1, 1)->text(), QStringLiteral("0,00")); // no result in group 3
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("X"));
        QCOMPARE(box(&dialog, 1, 3)->text(), QStringLiteral("3,50")); // 15 of 30 points
        QCOMPARE(box(&dialog, 2, 1)->text(), QStringLiteral("*.* "));
        QVERIFY(box(&dialog, 1, 5)->isHidden());
        QVERIFY(box(&dialog, 2, 2)->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("lbld(0)"))->isHidden()); // only in modes 2 and 3
        QCOMPARE(labelText(&dialog, QStringLiteral("lbnn")), QStringLiteral("2,8"));
        QCOMPARE(control(&dialog, QStringLiteral("lbnn"))->palette().color(QPalette::Window), QColor(128, 255, 128));
        QVERIFY(control(&dialog, QStringLiteral("fehlt"))->isHidden());
        QVERIFY(!f.state.gradesChanged);
    }

    void lockedCellsRefusedWithNote_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("deleteEmpties"); // a grade test's box; else Delete beeps
        QTest::newRow("reference") << 1 << 1 << true;
        QTest::newRow("points test") << 1 << 3 << false;
        QTest::newRow("dynamic point list") << 1 << 4 << false;
    }
    void lockedCellsRefusedWithNote()
    {
        QFETCH(int, group);
        QFETCH(int, box);
        QFETCH(bool, deleteEmpties);
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        const qint16 before = f.value(1, group, box + 1);
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, group, box, QStringLiteral("2"));
        QCOMPARE(f.prompter.beeps, 1);
        const QString shown = QApplication::focusWidget()->property("text").toString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(f.prompter.beeps, deleteEmpties ? 1 : 2);
        QCOMPARE(QApplication::focusWidget()->property("text").toString(),
                 deleteEmpties ? QString() : shown);
        QLabel *note = control<QLabel>(&dialog, QStringLiteral("fehlt"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Note kann hier nicht geändert werden!"));
        auto *timer = dialog.findChild<QTimer *>(QStringLiteral("fehltTimer"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // moving on is allowed
        QCOMPARE(f.value(1, group, box + 1), before);
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QVERIFY(note->isHidden());
    }

    void groupTwoAverageFollowsTyping()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("3,00"));
        typeInto(&dialog, 2, 1, QStringLiteral("1-"));
        QCOMPARE(f.value(1, 2, 2), qint16(125));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 2, 0)); // after the last the first
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("2,10"));
        QCOMPARE(f.value(1, 2, 0), qint16(210));
        QVERIFY(f.state.gradesChanged);
        QCOMPARE(f.state.currentGroup, qint16(2));
        QCOMPARE(f.state.currentTest, qint16(1));
    }

    void typingOverXAndSaving()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, 1, 2, QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f.value(2, 1, 3), qint16(300));
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("3,00"));
        typeInto(&dialog, 3, 0, QStringLiteral("7"));
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(box(&dialog, 3, 0)->text(), QStringLiteral("*.* "));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("44"));
        QCOMPARE(f.value(2, 3, 1), qint16(440)); // the only test of its column
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 3, 0));
        control<QLineEdit>(&dialog, QStringLiteral("ynbem"))->setFocus();
        QTest::keyClicks(control<QLineEdit>(&dialog, QStringLiteral("ynbem")), QStringLiteral("neu"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QVERIFY(!f.state.gradesChanged);
        const GradeList stored = f.stored();
        QCOMPARE(stored.cell(2, 1, 3).value, qint16(300));
        QCOMPARE(stored.cell(2, 3, 1).value, qint16(440));
        QCOMPARE(stored.cell(2, 0, 0).text, QStringLiteral("neu"));
        QCOMPARE(stored.cell(0, 3, 1).value, qint16(340)); // class averages computed
    }

    void previousAndNextStopAtTheEnds()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 5;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        click(&dialog, QStringLiteral("plus"));
        QCOMPARE(f.state.roster.currentStudent, 5);
        QCOMPARE(labelText(&dialog, QStringLiteral("lbn")), QStringLiteral(" Vor05 Name05"));
        for (int i = 0; i < 5; ++i)
            click(&dialog, QStringLiteral("minus"));
        QCOMPARE(f.state.roster.currentStudent, 1);
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("2,00"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1, 0));
    }

    void cancelRestoresBothStudents()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        whenModalOpens([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("ynn"));
            showActive(dialog);
            typeInto(dialog, 1, 2, QStringLiteral("55"));
            click(dialog, QStringLiteral("plus"));
            typeInto(dialog, 2, 0, QStringLiteral("1"));
            click(dialog, QStringLiteral("esc"));
        });
        openSingleGrades(f.state, 1, nullptr);
        QCOMPARE(f.state.dialogResult, qint16(27));
        QCOMPARE(f.value(1, 1, 3), qint16(200));
        QCOMPARE(f.value(2, 2, 1), qint16(200));
        QVERIFY(f.prompter.done());
    }

    void closeBoxKeepsTheBoxBeingTypedUnsaved()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, 2, 1, QStringLiteral("4"));
        f.prompter.expect(Prompter::Answer::No, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        dialog.close();
        QVERIFY(dialog.isVisible());
        f.prompter.expect(Prompter::Answer::Yes);
        dialog.close();
        QVERIFY(dialog.isHidden());
        QCOMPARE(f.value(1, 2, 2), qint16(400)); // the box being typed is stored as it is left
        QCOMPARE(f.stored().cell(1, 2, 2).value, qint16(-1));
        QVERIFY(!dialog.reloaded());
        QVERIFY(f.prompter.done());
    }
};

QTEST_MAIN(TestSingleGradesDialog)
#include "test_singlegradesdialog.moc"
