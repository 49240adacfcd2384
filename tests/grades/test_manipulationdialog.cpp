/*
 * Drives the maximum manipulation dialog through real mouse clicks and key presses, both when it
 * is opened from the test dialog's mani button and when it is shown on its own. The callback given
 * to whenModalOpens is registered before the click that opens the modal dialog, and the assertions
 * after that click rely on the callback having closed it. Expected outcomes come from calling
 * searchMaximum on a copied grade list, so they match the dialog's proposal without touching the
 * fixture. The tests check that accepting keeps the new scoring and recomputed grades, and that
 * every way of leaving restores the stored scoring.
 */
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "gradefixture.h"
#include "grades/gradetext.h"
#include "grades/manipulationdialog.h"
#include "grades/maximumsearch.h"
#include "grades/testdialog.h"
#include "modal.h"
#include "platform/numbers.h"

namespace {

void click(QWidget *dialog, const QString &name)
{
    auto *button = control<QAbstractButton>(dialog, name);
    // Push buttons are clicked in their middle; other buttons, such as radio buttons, are clicked
    // six pixels from the left edge at half height.
    const QPoint at = qobject_cast<QPushButton *>(button) ? button->rect().center() : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

QString text(QWidget *dialog, const QString &name)
{
    // Labels are looked up first, then buttons; any other name is read as a line edit.
    if (auto *label = dialog->findChild<QLabel *>(name))
        return label->text();
    if (auto *button = dialog->findChild<QAbstractButton *>(name))
        return button->text();
    return control<QLineEdit>(dialog, name)->text();
}

void typeInto(QWidget *dialog, const QString &name, const QString &typed)
{
    auto *field = control<QLineEdit>(dialog, name);
    // Focus goes to the field first, so the typed keys reach it as a user's typing would.
    field->setFocus();
    QTest::keyClicks(field, typed);
}

void screenshot(QWidget *dialog, const QString &name)
{
    // A screenshot is written only when VARNOLITH_SCREENSHOTS names a folder, as one PNG file per
    // name.
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A points test of maximum 30 in quarter grades whose class average is 3,8, saved.
struct PointsFixture : GradeFixture
{
    // Adds the test KA 1 with scoring 1x 30 and five values to group 1, writes it out, and selects
    // group 1, test 1 so the dialogs open on it.
    PointsFixture()
    {
        addTest(1, QStringLiteral("KA 1"), QStringLiteral(" 1x 30"), {120, 135, 100, 150, 140});
        write();
        state.currentGroup = 1;
        state.currentTest = 1;
    }
};

} // namespace

class TestManipulationDialog : public QObject
{
    Q_OBJECT

private slots:
    void proposalTakenFromTheTestDialog()
    {
        PointsFixture f;
        TestDialog test(f.state, false);
        showActive(&test);
        auto *mani = control<QPushButton>(&test, QStringLiteral("mani"));
        QVERIFY(mani->isVisible());
        QVERIFY(mani->isEnabled());
        QCOMPARE(text(&test, QStringLiteral("asn")), QStringLiteral("3,8"));
        MaximumTrialResult expected;
        {
            // searchMaximum writes its scoring into the list it is given, so the expectation is
            // computed on a throwaway copy, using the same request the dialog will send: a wished
            // average of 3,0 in quarter grades.
            GradeList copy = f.state.gradeList;
            expected = searchMaximum(copy, 5, 1, 1, MaximumTrialRequest{false, QStringLiteral("3,0"), {}});
        }
        whenModalOpens([&](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("ymani"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(4)")), QStringLiteral("KA 1"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(0)")), QStringLiteral("3,8"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(1)")), QStringLiteral(" 30"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(2)")), QStringLiteral("Viertelnoten"));
            QCOMPARE(text(dialog, QStringLiteral("ok")), QStringLiteral("Änderung &testen"));
            QVERIFY(control<QRadioButton>(dialog, QStringLiteral("op(0)"))->isChecked());
            // Typing a maximum switches the ok caption to its plural wording. Typing a wished
            // average afterwards empties the maximum field, because only one target is sent.
            typeInto(dialog, QStringLiteral("txt(1)"), QStringLiteral("25"));
            QCOMPARE(text(dialog, QStringLiteral("ok")), QStringLiteral("Änderungen &testen"));
            typeInto(dialog, QStringLiteral("txt(0)"), QStringLiteral("3,0"));
            QCOMPARE(text(dialog, QStringLiteral("txt(1)")), QString()); // only one target
            // The first ok click runs the trial and shows its sentence in lbl(5). The caption then
            // changes to taking over the proposal, and the second click accepts it.
            click(dialog, QStringLiteral("ok"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(5)")), expected.text);
            QCOMPARE(text(dialog, QStringLiteral("ok")), QStringLiteral("&Vorschlag übernehmen."));
            screenshot(dialog, QStringLiteral("ymani-trial"));
            click(dialog, QStringLiteral("ok"));
        });
        click(&test, QStringLiteral("mani"));
        // After accepting, the live list keeps the trial's scoring and the grades are marked as
        // changed. The test dialog then refreshes its maximum label, its average and the first
        // student's line from that scoring.
        QVERIFY(f.state.gradesChanged);
        QCOMPARE(f.state.dialogResult, qint16(0));
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, expected.scoring);
        QCOMPARE(text(&test, QStringLiteral("lbl(4)")),
                 QStringLiteral("Max:") + Numbers::withSign(expected.maximum) + QStringLiteral(" Punkte"));
        QCOMPARE(text(&test, QStringLiteral("asn")), cutOneDecimalText(expected.average));
        const qint16 first = scoreToGrade(f.state.gradeList, 1, 1, 1);
        QCOMPARE(text(&test, QStringLiteral("lb(0)")),
                 QStringLiteral(" (") + twoDecimalText(first) + QStringLiteral(") Name01, Vor01"));
        // The lower maximum must lift the first student to a grade better than 4,00.
        QVERIFY(first < 400);

        // Leaving the test dialog without saving asks and puts the stored maximum back.
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern"));
        click(&test, QStringLiteral("esc"));
        // Leaving the test dialog unsaved restores the stored maximum, even though the
        // manipulation dialog had accepted.
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, QStringLiteral(" 1x 30"));
    }

    void cancelPutsTheScoringBack_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : leavingWays())
            QTest::newRow(qPrintable(way)) << way;
    }

    void cancelPutsTheScoringBack()
    {
        QFETCH(QString, way);
        PointsFixture f;
        TestDialog test(f.state, false);
        showActive(&test);
        whenModalOpens([&](QWidget *dialog) {
            // op(1) switches to tenths, so the trial with 20,5 writes 2x 20.5 into the live list
            // while the dialog is still open. The typed comma is stored as a point.
            click(dialog, QStringLiteral("op(1)"));
            typeInto(dialog, QStringLiteral("txt(1)"), QStringLiteral("20,5"));
            click(dialog, QStringLiteral("ok"));
            QCOMPARE(text(dialog, QStringLiteral("lbl(5)")).left(37), QStringLiteral("Bei einem Maximum von  20.5 Punkten w"));
            QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, QStringLiteral(" 2x 20.5"));
            leaveBy(dialog, way);
            QVERIFY(dialog->isHidden());
        });
        click(&test, QStringLiteral("mani"));
        // After leaving, the stored scoring, the stored average of 380 and the unchanged flag all
        // return, and the test dialog closes without asking.
        QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring, QStringLiteral(" 1x 30"));
        QCOMPARE(f.state.gradeList.cell(0, 1, 1).value, qint16(380)); // not the trial's average
        QCOMPARE(f.state.dialogResult, qint16(0));
        QVERIFY(!f.state.gradesChanged);
        QCOMPARE(text(&test, QStringLiteral("lbl(4)")), QStringLiteral("Max: 30 Punkte"));
        QCOMPARE(text(&test, QStringLiteral("asn")), QStringLiteral("3,8"));
        click(&test, QStringLiteral("esc")); // nothing changed: no question
        QVERIFY(test.isHidden());
    }

    void errorsTestAndRefusedMaximum()
    {
        GradeFixture f;
        // The leading minus marks an errors test, so the dialog opens with op(1) selected and
        // shows tenths.
        f.addTest(1, QStringLiteral("Diktat"), QStringLiteral("-2x 10"), {20, 40, 60, 80});
        f.write();
        f.state.currentGroup = 1;
        f.state.currentTest = 1;
        ManipulationDialog dialog(f.state);
        showActive(&dialog);
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(1)"))->isChecked());
        QCOMPARE(text(&dialog, QStringLiteral("lbl(2)")), QStringLiteral("Zehntelnoten"));
        // 100 is outside the accepted error range. The refusal appears as an error message, focus
        // returns to the maximum field and the dialog stays in trial mode.
        typeInto(&dialog, QStringLiteral("txt(1)"), QStringLiteral("100"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Wert für Fehler falsch!"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(&dialog, QStringLiteral("txt(1)")));
        QCOMPARE(text(&dialog, QStringLiteral("ok")), QStringLiteral("Änderungen &testen"));
        control<QLineEdit>(&dialog, QStringLiteral("txt(1)"))->clear();
        typeInto(&dialog, QStringLiteral("txt(0)"), QStringLiteral("2"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(text(&dialog, QStringLiteral("lbl(5)")).contains(QStringLiteral(" Fehlern wird der Durchschnitt ")));
        // Choosing an option after a trial puts ok back into trial mode, so the next click tests
        // again. With op(0), the errors sign stays and the kind becomes 1.
        click(&dialog, QStringLiteral("op(0)")); // an option asks for a new trial
        QCOMPARE(text(&dialog, QStringLiteral("ok")), QStringLiteral("Änderungen &testen"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.state.gradeList.groups[1].tests[1].scoring.startsWith(QStringLiteral("-1x")));
        // This click takes the proposal and closes the dialog as accepted.
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestManipulationDialog)
#include "test_manipulationdialog.moc"
