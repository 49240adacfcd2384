/*
 * Drives the test dialog's "aadrk" button against a gradebook written by the fixture and a print
 * device that records what it is sent. The first test follows the success path: the renamed test
 * is stored, one protocol document is printed, the letters prompt is declined, and the statistics
 * window opens for the same test and is closed. The second test gives a name that test 1 already
 * uses: the warning is acknowledged, nothing is printed and the dialog stays open. closeStatistics
 * has to be armed before the click, because the statistics window opens modally while the click is
 * being handled.
 */
#include <QPushButton>

#include "gradefixture.h"
#include "grades/testdialog.h"
#include "modal.h"
#include "recordingprintdevice.h"

namespace {

// Works the statistics window when it opens: keeps its caption and closes it with "&ESC".
void closeStatistics(QString *caption, int *test, WorkingState *state)
{
    // The lambda copies the pointers, so the caller's locals must still exist when the window
    // opens. The test number is read from the state at that moment, which shows which test the
    // statistics were opened for.
    whenModalOpens([=](QWidget *dialog) {
        *caption = dialog->objectName();
        *test = state->currentTest;
        // The window is closed from inside the handler because the modal statistics window would
        // otherwise keep the click in the test from returning.
        dialog->findChild<QPushButton *>(QStringLiteral("esc"))->click();
    });
}

} // namespace

// "&Drucken u. Speichern" of the test dialog: save, protocol, statistics.
class TestTestDialogPrint : public QObject
{
    Q_OBJECT

private slots:
    void printAndSaveSavesPrintsAndShowsTheStatistics()
    {
        GradeFixture f;
        RecordingPrintDevice printer;
        f.state.printer = &printer;
        // Group 1 gets two tests so that test 2 can be edited while test 1 already holds the name
        // "KA 1".
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 300, 500, 250, 600});
        f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), {200, 300, 500, 250, 600});
        f.write();
        f.state.currentGroup = 1;
        f.state.currentTest = 2;
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        auto *button = control<QPushButton>(&dialog, QStringLiteral("aadrk"));
        QVERIFY(button->isEnabled());
        // The new name must differ from "KA 1"; reusing it leads to the refusal path checked in
        // the second test.
        control<QLineEdit>(&dialog, QStringLiteral("txt(0)"))->setText(QStringLiteral("Arbeit 2"));
        // Students at 5,0 and 6,0 are marked: the letters are offered and declined.
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Mitteilungen an die Eltern"));
        QString shown;
        int test = 0;
        // The handler is registered before the click because the statistics window opens during
        // the click itself.
        closeStatistics(&shown, &test, &f.state);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("ystatist"));
        QCOMPARE(test, 2);
        QVERIFY(dialog.isHidden());
        QCOMPARE(f.stored().groups[1].tests[2].name, QStringLiteral("Arbeit 2"));
        QCOMPARE(printer.documentsEnded, 1);
        // The padding between subject and test name is part of the expected text, so a change in
        // the print layout's column widths breaks this check.
        QVERIFY(printer.findText(QStringLiteral("Mathe                         Arbeit 2 (100%)")));
        // No confirmation before the protocol.
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.prompter.done());
    }

    void printAndSaveWithARefusedNamePrintsNothing()
    {
        GradeFixture f;
        RecordingPrintDevice printer;
        f.state.printer = &printer;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 300});
        f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), {200, 300});
        f.write();
        f.state.currentGroup = 1;
        f.state.currentTest = 2;
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        control<QLineEdit>(&dialog, QStringLiteral("txt(0)"))->setText(QStringLiteral("KA 1"));
        // Giving test 2 the name of test 1 brings up this warning, and the scripted answer Ok
        // acknowledges it.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Diese Bezeichnung gibt es schon!"));
        QTest::mouseClick(control<QPushButton>(&dialog, QStringLiteral("aadrk")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(printer.documentsBegun, 0);
        QVERIFY(f.prompter.done());
        // Only the test dialog may still be modal, so no statistics window or other modal window
        // was left open by the refused save.
        QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &dialog);
    }
};

QTEST_MAIN(TestTestDialogPrint)
#include "test_testdialogprint.moc"
