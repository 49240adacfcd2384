/*
 * Drives the printer choice and printer adjustment dialogs with real mouse and key events, then
 * checks what they leave behind. The test doubles are a RecordingPrintDevice, and a WorkingState
 * with a ScriptedPrompter whose program folder is a temporary directory. The checks cover the
 * device's current printer, the stored print offsets and the settings file initn2.quc. Controls
 * are found only by object name ("lst", "ok", "esc", "test", "txt(n)"), so renaming one in a
 * dialog breaks these tests. The adjustment dialog writes the file only on OK and stores the left
 * value one less than typed.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/gradebookwindow.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "modal.h"
#include "print/printeradjustdialog.h"
#include "print/printerchoicedialog.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"
#include "testfiles.h"

class TestPrinterDialogs : public QObject
{
    Q_OBJECT

private:
    // findChild searches the whole widget tree under the dialog, not only its direct children, so
    // a button inside a layout or group is found too.
    static QPushButton *button(QDialog &dialog, const char *name)
    {
        return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    static QLineEdit *box(QDialog &dialog, int index)
    {
        // Boxes are named "txt(0)", "txt(1)" and so on; in the adjustment dialog box 0 holds the
        // top position and box 1 the left one.
        return dialog.findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(index));
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // Focus and a full selection come first, so the typed keys replace the old text instead of
        // being inserted into it, e.g. "12,5" replaces "9,0" rather than mixing with it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    // The device lists three printers with index 1 as current; the dialog must open with exactly
    // that row selected, and OK must switch the device to the row clicked afterwards.
    void choiceSelectsTheCurrentPrinterAndTakesTheChosenOne()
    {
        RecordingPrintDevice printer;
        printer.printers = {QStringLiteral("LaserJet"), QStringLiteral("Kopierer"), QStringLiteral("PDF-Datei")};
        printer.current = 1;
        PrinterChoiceDialog dialog(printer);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("ydrucker"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Drucker wählen"));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lst"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems()[0]->text(), QStringLiteral("Kopierer"));
        // The click goes to the list's viewport at the centre of row 2, in viewport coordinates,
        // so the list's own selection handling is exercised as for a user.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(button(dialog, "ok"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(printer.deviceName(), QStringLiteral("PDF-Datei"));
    }

    // Triggering the main window's entry "yndrw" opens the choice, so the callback that answers
    // the dialog is registered with whenModalOpens before the trigger.
    void mainWindowOpensTheChoice()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        RecordingPrintDevice printer;
        state.printer = &printer;
        GradeBookWindow window(state);
        QAction *entry = window.entry(QStringLiteral("yndrw"));
        QVERIFY(entry->isEnabled());
        QString opened;
        whenModalOpens([&](QWidget *modal) {
            opened = modal->objectName();
            auto *list = modal->findChild<QListWidget *>(QStringLiteral("lst"));
            // Setting the selection directly, without a click, is enough: OK applies whatever row
            // is selected.
            list->item(1)->setSelected(true);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        });
        entry->trigger();
        QCOMPARE(opened, QStringLiteral("ydrucker"));
        QCOMPARE(printer.deviceName(), QStringLiteral("Kopierer"));
    }

    // Two dialogs on one device in turn; the inner block destroys the first before the second is
    // built, and the second sees the index the first one set.
    void choiceByDoubleClickAndEsc()
    {
        RecordingPrintDevice printer;
        {
            PrinterChoiceDialog dialog(printer);
            dialog.show();
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lst"));
            const QPoint second = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
            // The first click selects row 1; the double click on the same row accepts the dialog
            // without pressing OK.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(printer.current, 1);
        }
        PrinterChoiceDialog dialog(printer);
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lst"));
        list->item(0)->setSelected(true);
        // Esc closes without applying the newly selected row 0, so current stays at the 1 set by
        // the double click.
        QTest::mouseClick(button(dialog, "esc"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(printer.current, 1);
    }

    // With the current index past the end of the list no row is preselected, and OK with nothing
    // selected leaves the index as it was.
    void choiceWithTheCurrentPrinterNotListedKeepsIt()
    {
        RecordingPrintDevice printer;
        printer.current = 5; // gone from the list, say
        PrinterChoiceDialog dialog(printer);
        dialog.show();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lst"));
        list->setFocus();
        QVERIFY(list->selectedItems().isEmpty());
        QTest::mouseClick(button(dialog, "ok"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(printer.current, 5);
    }

    // Left is stored one less than typed and not below 0, e.g. "4,5" gives 3.5, and "0,5" gives
    // 0.0, which reopens as "1,0". Text that is not a number counts as 0, and a typed period
    // becomes a comma. Shown values have one decimal, so a stored 6.25 shows as 6.25 + 1 = 7.25,
    // i.e. "7,3".
    void adjustmentStoresTheMeasuredPositions_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<double>("storedTop");
        QTest::addColumn<double>("storedLeft");
        QTest::addColumn<QString>("shownTop");
        QTest::addColumn<QString>("shownLeft");
        QTest::newRow("commas") << "12,5" << "4,5" << 12.5 << 3.5 << "12,5" << "4,5";
        QTest::newRow("typed points") << "12.5" << "4.5" << 12.5 << 3.5 << "12,5" << "4,5";
        QTest::newRow("left below 1") << "9" << "0,5" << 9.0 << 0.0 << "9,0" << "1,0";
        QTest::newRow("text is 0") << "abc" << "7,25" << 0.0 << 6.25 << "0,0" << "7,3";
    }

    void adjustmentStoresTheMeasuredPositions()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(double, storedTop);
        QFETCH(double, storedLeft);
        QFETCH(QString, shownTop);
        QFETCH(QString, shownLeft);
        // The settings file is written under programFolder, which must end with a slash; the
        // temporary directory keeps the real folder untouched.
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        {
            PrinterAdjustDialog dialog(state);
            dialog.show();
            QCOMPARE(dialog.objectName(), QStringLiteral("yprjust"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Drucker justieren"));
            QCOMPARE(box(dialog, 0)->text(), QStringLiteral("9,0"));
            QCOMPARE(box(dialog, 1)->text(), QStringLiteral("4,0"));
            type(box(dialog, 0), top);
            type(box(dialog, 1), left);
            // The period typed in the "typed points" row already shows as a comma while typing.
            QVERIFY(!box(dialog, 0)->text().contains(QLatin1Char('.')));
            QTest::mouseClick(button(dialog, "ok"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(state.settings.printTopMm, storedTop);
        QCOMPARE(state.settings.printLeftOffsetMm, storedLeft);
        // The saved settings file has 56 lines, whatever the values.
        const QStringList lines = TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc")));
        QCOMPARE(lines.size(), 56);

        // Zeroing the top first proves that loadSettings really read it back from the file.
        state.settings.printTopMm = 0;
        loadSettings(state);
        QCOMPARE(state.settings.printTopMm, storedTop);
        PrinterAdjustDialog reopened(state);
        QCOMPARE(box(reopened, 0)->text(), shownTop);
        QCOMPARE(box(reopened, 1)->text(), shownLeft);
        // No row brings up a message, not even the one with text that is not a number.
        QVERIFY(prompter.shown.isEmpty());
    }

    void enteringABoxSelectsItsText()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        PrinterAdjustDialog dialog(state);
        dialog.show();
        // The window must be active for focus to arrive, otherwise neither hasFocus nor the
        // selection on opening could be checked.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Whether a box gets the focus on opening, by Tab or by a click, typing replaces its text.
        QVERIFY(box(dialog, 0)->hasFocus());
        QCOMPARE(box(dialog, 0)->selectedText(), QStringLiteral("9,0"));
        QTest::keyClicks(box(dialog, 0), QStringLiteral("12.5"));
        QCOMPARE(box(dialog, 0)->text(), QStringLiteral("12,5"));
        // Tab moves to box 1 and selects its "4,0", so the typed "3" replaces it.
        QTest::keyClick(box(dialog, 0), Qt::Key_Tab);
        QVERIFY(box(dialog, 1)->hasFocus());
        QTest::keyClicks(box(dialog, 1), QStringLiteral("3"));
        QCOMPARE(box(dialog, 1)->text(), QStringLiteral("3"));
        QTest::mouseClick(box(dialog, 0), Qt::LeftButton);
        // Pending events run first, so that the selection made when the click focuses the box is
        // in place before it is read.
        QCoreApplication::processEvents();
        QCOMPARE(box(dialog, 0)->selectedText(), QStringLiteral("12,5"));
        QTest::mouseClick(button(dialog, "ok"), Qt::LeftButton);
        QCOMPARE(state.settings.printTopMm, 12.5);
        // The left value typed as 3 is stored as 2.0, one less.
        QCOMPARE(state.settings.printLeftOffsetMm, 2.0);
    }

    // The test page is printed at once on the device while the dialog stays open. Escape then
    // drops the typed top of 20, leaving the default 9.0 and writing no settings file.
    void adjustmentTestPageAndCancel()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        RecordingPrintDevice printer;
        state.printer = &printer;
        PrinterAdjustDialog dialog(state);
        dialog.show();
        QTest::mouseClick(button(dialog, "test"), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(printer.documentsEnded, 1);
        QCOMPARE(printer.texts().first().text, QStringLiteral("."));
        type(box(dialog, 0), QStringLiteral("20"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(state.settings.printTopMm, 9.0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("initn2.quc"))));
    }
};

QTEST_MAIN(TestPrinterDialogs)
#include "test_printerdialogs.moc"
