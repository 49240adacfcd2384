/*
 * Tests the folder-browsing PathDialog and the numbered PathChoiceDialog, finding their controls
 * by object name and driving them with QTest keys, clicks and emitted signals. Helpers in the
 * anonymous namespace look up controls, abort on a missing name, and read the path box and list
 * texts. Folders makes a temporary working directory holding one file and a Sicherung subfolder
 * with another. Each test checks what confirming or cancelling leaves in WorkingState:
 * transferPath, standardTransferPath, dialogResult and, where saved, the second line of
 * initn2.quc. whenModalOpens lets a test act inside the modal dialogs opened by
 * PathChoiceDialog::choose.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "setup/pathchoicedialog.h"
#include "setup/pathdialog.h"
#include "state/workingstate.h"
#include "faultyfileio.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Finds a child of type T by object name; a missing control stops the whole test run with qFatal
// rather than crashing later on a null pointer.
template<typename T>
T *control(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void click(QWidget *dialog, const QString &button)
{
    QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
}

// Reads the path box, the plain-text control named txt.
QString pathBox(QWidget *dialog)
{
    return control<QPlainTextEdit>(dialog, QStringLiteral("txt"))->toPlainText();
}

// Collects the item texts with surrounding blanks removed, so comparisons ignore any padding the
// dialog puts around names.
QStringList entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

// A program folder as the working directory, with a folder "Sicherung" holding one file.
struct Folders
{
    // Creates Sicherung/m5a.n24 and 5a24.quk with one byte each, then makes the temporary root the
    // working directory so the dialog opens there.
    Folders()
    {
        QDir(root.path()).mkpath(QStringLiteral("Sicherung"));
        TestFiles::writeBytes(root.filePath(QStringLiteral("Sicherung/m5a.n24")), "x");
        TestFiles::writeBytes(root.filePath(QStringLiteral("5a24.quk")), "x");
        QDir::setCurrent(root.path());
    }
    // Leaves the temporary folder before root, destroyed after this body runs, removes it.
    ~Folders() { QDir::setCurrent(QDir::tempPath()); }

    QTemporaryDir root;
};

} // namespace

class TestPathDialogs : public QObject
{
    Q_OBJECT

private slots:
    // A bare drive letter, in either case, becomes that drive's root with a colon and backslash. A
    // Windows-style folder gains a trailing backslash and a slash-separated folder a trailing
    // slash, while paths already ending in their separator stay as typed.
    void confirmingTakesThePathBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("transferPath");
        QTest::newRow("drive letter") << QStringLiteral("a") << QStringLiteral("a:\\");
        QTest::newRow("capital drive letter") << QStringLiteral("E") << QStringLiteral("E:\\");
        QTest::newRow("drive folder") << QStringLiteral("d:\\daten") << QStringLiteral("d:\\daten\\");
        QTest::newRow("drive root") << QStringLiteral("d:\\") << QStringLiteral("d:\\");
        QTest::newRow("folder") << QStringLiteral("/media/stick") << QStringLiteral("/media/stick/");
        QTest::newRow("folder with separator") << QStringLiteral("/media/stick/")
                                               << QStringLiteral("/media/stick/");
        QTest::newRow("top folder") << QStringLiteral("/") << QStringLiteral("/");
    }

    // dialogResult starts at 27 so the test can see confirming reset it to 0. With the op box left
    // unchecked, standardTransferPath stays "a:/" and no initn2.quc is written.
    void confirmingTakesThePathBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, transferPath);
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.dialogResult = 27;
        PathDialog dialog(state);
        dialog.show();
        dialog.setPathText(typed);
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.transferPath, transferPath);
        QCOMPARE(state.settings.standardTransferPath, QStringLiteral("a:/"));
        QCOMPARE(state.dialogResult, qint16(0));
        QVERIFY(!QFileInfo::exists(folders.root.filePath(QStringLiteral("initn2.quc"))));
    }

    // The dialog opens in the working directory with the transfer path in its box; the first
    // Enter on a highlighted folder enters it, the second takes it.
    void enterOpensTheHighlightedFolderFirst()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.transferPath = QStringLiteral("a:/");
        PathDialog dialog(state);
        dialog.show();
        // Waits until the window is shown, since the key and mouse events below need a visible,
        // laid-out list.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *dir = control<QListWidget>(&dialog, QStringLiteral("dir"));
        auto *files = control<QListWidget>(&dialog, QStringLiteral("fle"));
        QCOMPARE(pathBox(&dialog), QStringLiteral("a:/"));
        QCOMPARE(dialog.folder(), QDir(folders.root.path()).canonicalPath());
        // The subfolder is the last entry of the dir list, and the root's only file appears in
        // fle.
        QCOMPARE(entries(dir).last(), QStringLiteral("Sicherung"));
        QCOMPARE(entries(files), QStringList{QStringLiteral("5a24.quk")});

        dir->setFocus();
        // End highlights the last entry, Sicherung. The first Return opens it, the dialog stays
        // visible, and the path box follows with a trailing slash.
        QTest::keyClick(dir, Qt::Key_End);
        QTest::keyClick(dir, Qt::Key_Return);
        const QString chosen = QDir(folders.root.path()).canonicalPath() + QStringLiteral("/Sicherung");
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.folder(), chosen);
        QCOMPARE(pathBox(&dialog), chosen + QLatin1Char('/'));
        QCOMPARE(entries(files), QStringList{QStringLiteral("m5a.n24")});
        // Inside Sicherung the last entry of the dir list is again Sicherung and stays
        // highlighted, so a second Return hits the folder just opened.
        QCOMPARE(entries(dir).last(), QStringLiteral("Sicherung"));
        QCOMPARE(dir->currentRow(), dir->count() - 1);

        // This second Return accepts the dialog and hands the shown folder, with its trailing
        // slash, to transferPath.
        QTest::keyClick(dir, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(state.transferPath, chosen + QLatin1Char('/'));
        QCOMPARE(state.dialogResult, qint16(0));
        QVERIFY(prompter.shown.isEmpty());
    }

    // A double-click on an ancestor opens it.
    void doubleClickOpensAFolder()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        PathDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.openFolder(folders.root.filePath(QStringLiteral("Sicherung")));
        auto *dir = control<QListWidget>(&dialog, QStringLiteral("dir"));
        // With Sicherung open, the parent folder sits second to last, just above the Sicherung
        // entry itself.
        const int parentRow = dir->count() - 2;
        const QRect rect = dir->visualItemRect(dir->item(parentRow));
        // A single click only selects the row and must not change the folder; only the double
        // click at the same point opens it.
        QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(dialog.folder(), QDir(folders.root.path()).canonicalPath() + QStringLiteral("/Sicherung"));
        QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(dialog.folder(), QDir(folders.root.path()).canonicalPath());
    }

    // Checking op makes confirming store the path as the new standard as well. "e" becomes "e:\",
    // is kept in settings, and is written as the second line of initn2.quc in programFolder.
    void standardPathIsSaved()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = folders.root.path() + QLatin1Char('/');
        state.dialogResult = 1;
        PathDialog dialog(state);
        dialog.show();
        dialog.setPathText(QStringLiteral("e"));
        control<QCheckBox>(&dialog, QStringLiteral("op"))->setChecked(true);
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(state.transferPath, QStringLiteral("e:\\"));
        QCOMPARE(state.settings.standardTransferPath, QStringLiteral("e:\\"));
        const QStringList lines = TestFiles::readLines(folders.root.filePath(QStringLiteral("initn2.quc")));
        QCOMPARE(lines.value(1), QStringLiteral("e:\\"));
        QCOMPARE(state.dialogResult, qint16(0));
    }

    // With an empty path box the ok click is ignored: the dialog stays open and transferPath keeps
    // its starting value "a:/".
    void emptyPathBoxKeepsTheDialogOpen()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        PathDialog dialog(state);
        dialog.show();
        dialog.setPathText(QString());
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(state.transferPath, QStringLiteral("a:/"));
    }

    // Escape rejects the dialog and sets dialogResult to WorkingState::cancelled. Despite the
    // folder opened and the checked op box, both paths stay at "a:/".
    void escapeChangesNothing()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        PathDialog dialog(state);
        dialog.show();
        dialog.openFolder(folders.root.filePath(QStringLiteral("Sicherung")));
        control<QCheckBox>(&dialog, QStringLiteral("op"))->setChecked(true);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(state.dialogResult, WorkingState::cancelled);
        QCOMPARE(state.transferPath, QStringLiteral("a:/"));
        QCOMPARE(state.settings.standardTransferPath, QStringLiteral("a:/"));
    }

    // A drive that cannot be read is refused and the drive list goes back to the folder's drive;
    // a readable one opens its top folder.
    void choosingADrive()
    {
        Folders folders;
        QTemporaryDir stick;
        FaultyFileIo files;
        // The dialog reads its drives from files. a:/ is listed as unreadable with no label, and
        // the temporary stick as readable with the label STICK.
        files.addVolume(QStringLiteral("a:/"), QString(), false);
        files.addVolume(stick.path() + QLatin1Char('/'), QStringLiteral("STICK"), true);
        ScriptedPrompter prompter;
        WorkingState state(prompter, files);
        PathDialog dialog(state);
        dialog.show();
        auto *drives = control<QComboBox>(&dialog, QStringLiteral("drv"));
        const QString before = drives->currentText();
        const QString folder = dialog.folder();

        // Choosing a:/ must show exactly this error with one beep, then put the combo box back on
        // its previous entry and leave the folder unchanged.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Laufwerk nicht verfügbar!"));
        drives->setCurrentIndex(drives->findData(QStringLiteral("a:/")));
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so the test emits it itself.
        emit drives->activated(drives->currentIndex());
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(prompter.beeps, 1);
        QCOMPARE(drives->currentText(), before);
        QCOMPARE(dialog.folder(), folder);

        const int stickRow = drives->findData(stick.path() + QLatin1Char('/'));
        // Each drive entry shows its path with native separators, followed by the label in square
        // brackets.
        QCOMPARE(drives->itemText(stickRow), QDir::toNativeSeparators(stick.path() + QLatin1Char('/'))
                                                 + QStringLiteral(" [STICK]"));
        drives->setCurrentIndex(stickRow);
        emit drives->activated(stickRow);
        // A readable drive opens its top folder, and the path box shows it with a trailing slash.
        QCOMPARE(dialog.folder(), QDir(stick.path()).absolutePath());
        QCOMPARE(pathBox(&dialog), QDir(stick.path()).absolutePath() + QLatin1Char('/'));
    }

    // Callers may replace the default title "Dateipfad festlegen", preset the box and disable op
    // before showing. Confirming then takes the preset text unchanged, since it already ends in a
    // backslash.
    void callersSetCaptionAndBox()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        PathDialog dialog(state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dateipfad festlegen"));
        dialog.setWindowTitle(QStringLiteral("Gerätepfad"));
        dialog.setPathText(QStringLiteral("f:\\quelle\\"));
        dialog.disableStandardPathOption();
        dialog.show();
        QVERIFY(!control<QCheckBox>(&dialog, QStringLiteral("op"))->isEnabled());
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(state.transferPath, QStringLiteral("f:\\quelle\\"));
    }

    void choosingANumber_data()
    {
        // oknr(0) takes the standard path and gains a trailing backslash. A number n above 0 uses
        // pathChoices[n + 2], so oknr(1) takes index 3 and gains a slash, while oknr(3) takes
        // index 5, which already ends in a backslash.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("transferPath");
        QTest::newRow("standard path") << 0 << QStringLiteral("d:\\sicher\\");
        QTest::newRow("path 2") << 1 << QStringLiteral("/media/lehrer/STICK/");
        QTest::newRow("path 4") << 3 << QStringLiteral("e:\\");
    }

    void choosingANumber()
    {
        QFETCH(int, number);
        QFETCH(QString, transferPath);
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.dialogResult = 1;
        state.settings.standardTransferPath = QStringLiteral("d:\\sicher");
        state.pathChoices = {QStringLiteral("Stick"), QStringLiteral("Netz"), QStringLiteral("Karte"),
                             QStringLiteral("/media/lehrer/STICK"), QString(), QStringLiteral("e:\\")};
        // pathChoices is copied before the dialog opens, so the test can prove that choosing by
        // number rewrites neither names nor paths.
        const auto choices = state.pathChoices;
        PathChoiceDialog dialog(state);
        dialog.show();
        // Label lp(0) shows the standard path, lp(3) the last entry of pathChoices, and box txt(1)
        // the entry at index 1.
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lp(0)"))->text(), QStringLiteral("d:\\sicher"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lp(3)"))->text(), QStringLiteral("e:\\"));
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("txt(1)"))->text(), QStringLiteral("Netz"));
        click(&dialog, QStringLiteral("oknr(%1)").arg(number));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.browseChosen());
        QCOMPARE(state.transferPath, transferPath);
        QCOMPARE(state.pathChoices, choices);
        QCOMPARE(state.dialogResult, qint16(0));
        QVERIFY(prompter.shown.isEmpty());
    }

    // A number whose folder is empty is refused and changes nothing.
    void emptyPathIsRefused()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        // Clearing the standard path makes oknr(0) empty too. Each of the four numbers must then
        // raise the same error and keep the dialog open.
        state.settings.standardTransferPath.clear();
        PathChoiceDialog dialog(state);
        dialog.show();
        for (int number = 0; number < 4; ++number) {
            prompter.expect(Prompter::Answer::Ok, QStringLiteral("Dieser Pfad ist leer!"));
            click(&dialog, QStringLiteral("oknr(%1)").arg(number));
            QVERIFY(dialog.isVisible());
        }
        QVERIFY(prompter.done());
        // Every message carries the title Pfadwahl and an error icon, and transferPath stays
        // "a:/". Pressing esc afterwards sets dialogResult to cancelled.
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Pfadwahl"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(state.transferPath, QStringLiteral("a:/"));
        click(&dialog, QStringLiteral("esc"));
        QCOMPARE(state.dialogResult, WorkingState::cancelled);
    }

    // "Durchsuchen...." closes the choice and the folder dialog decides.
    void browsingOpensTheFolderDialog()
    {
        Folders folders;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        QStringList opened;
        // whenModalOpens runs its callback when the next modal window appears. The outer callback
        // acts on the choice dialog and registers the inner one before clicking such, so it is
        // ready for the folder dialog that such opens.
        whenModalOpens([&](QWidget *choice) {
            opened << choice->objectName();
            whenModalOpens([&](QWidget *folderDialog) {
                opened << folderDialog->objectName();
                // Typing g into the folder dialog and confirming is what makes transferPath "g:\".
                static_cast<PathDialog *>(folderDialog)->setPathText(QStringLiteral("g"));
                click(folderDialog, QStringLiteral("ok"));
            });
            click(choice, QStringLiteral("such"));
        });
        PathChoiceDialog::choose(state);
        // The object names show the order: the choice dialog ypfadwahl opened first, then the
        // folder dialog ypfad.
        QCOMPARE(opened, (QStringList{QStringLiteral("ypfadwahl"), QStringLiteral("ypfad")}));
        QCOMPARE(state.transferPath, QStringLiteral("g:\\"));
        QCOMPARE(state.dialogResult, qint16(0));
    }
};

// Generates main() for the test slots; the moc include supplies the Q_OBJECT code for this
// .cpp-declared class.
QTEST_MAIN(TestPathDialogs)
#include "test_pathdialogs.moc"
