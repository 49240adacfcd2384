/*
 * Tests the encrypted option of the backup dialog. A Fixture builds a temporary program folder and
 * transfer folder, and opens BackupDialog with the fast key-derivation limits, as backup when
 * dialogResult is 1 and as restore when it is 0. Password dialogs are handled inside
 * whenModalOpens callbacks, which fill the line edits found by object name and click buttons by
 * object name. The tests check where the checkbox state is stored, the rules for the two password
 * boxes, cancelling, and a restore with the right and a wrong password.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "modal.h"
#include "recordingviews.h"
#include "safety/backupdialog.h"
#include "safety/encryptedbackup.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

const QString kPassword = QStringLiteral("Pausenhof 2024");
const QString kArchive = QStringLiteral("Varnolith-Sicherung.vnb");
const QString kTooShort = QStringLiteral("Das Kennwort muss mindestens 10 Zeichen lang sein.");
const QString kDiffer = QStringLiteral("Die beiden Kennwörter stimmen nicht überein.");

// Finds the button by object name. QVERIFY2 inside this void helper only ends the helper on
// failure, not the calling test.
void click(QWidget *dialog, const QString &button)
{
    QPushButton *found = dialog->findChild<QPushButton *>(button);
    QVERIFY2(found, qPrintable(button));
    QTest::mouseClick(found, Qt::LeftButton);
}

// The password boxes are named txt(0) and txt(1); this returns null when the box does not exist.
QLineEdit *box(QWidget *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(index));
}

// Types `first` and `second` into the boxes of the password dialog and clicks OK.
void typeAndConfirm(QWidget *dialog, const QString &first, const QString &second)
{
    // Each box is cleared first, because a refused attempt leaves the dialog open with the earlier
    // text still in it.
    box(dialog, 0)->clear();
    QTest::keyClicks(box(dialog, 0), first);
    // The restore dialog has only the first box, so second is then ignored.
    if (QLineEdit *again = box(dialog, 1)) {
        again->clear();
        QTest::keyClicks(again, second);
    }
    click(dialog, QStringLiteral("ok"));
}

struct NullView : BackupView
{
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

// A program folder of school year 07 with its class and grade list, and a transfer folder.
struct Fixture
{
    Fixture() : state(prompter)
    {
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), program.path());
        state.views = &views;
        state.programFolder = program.path() + QLatin1Char('/');
        loadSettings(state);
        state.transferPath = transfer.path() + QLatin1Char('/');
    }

    // The dialog in the direction `dialogResult` tells, with the fast limits of the tests.
    std::unique_ptr<BackupDialog> dialog(int dialogResult)
    {
        // 1 opens the dialog as backup, 0 as restore, as the tests below use it.
        state.dialogResult = qint16(dialogResult);
        auto made = std::make_unique<BackupDialog>(state);
        // Without the smallest limits, each key derivation in the tests would run with the
        // program's own, slower limits.
        made->setKeyDerivationLimits(EncryptedArchive::smallestLimits);
        return made;
    }
    QCheckBox *encryptedBox(QWidget *dialog) const { return dialog->findChild<QCheckBox *>(QStringLiteral("verschl")); }
    QByteArray archive() const { return TestFiles::readBytes(transfer.filePath(kArchive)); }

    QTemporaryDir program;
    QTemporaryDir transfer;
    ScriptedPrompter prompter;
    RecordingViews views;
    WorkingState state;
};

} // namespace

class TestEncryptedBackupDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so all of them start with the same current directory.
    void init() { QDir::setCurrent(QDir::tempPath()); }

    // "&Verschlüsselt" is off in a new program folder, and once turned on or off it opens so
    // the next time, without a change to the settings file.
    void encryptedIsRememberedOutsideTheSettingsFile()
    {
        Fixture f;
        const QByteArray settings = TestFiles::readBytes(f.program.filePath(QStringLiteral("initn2.quc")));
        {
            const auto dialog = f.dialog(1);
            QCheckBox *encrypted = f.encryptedBox(dialog.get());
            QVERIFY(encrypted);
            QCOMPARE(encrypted->text(), QStringLiteral("&Verschlüsselt"));
            QVERIFY(!encrypted->isChecked());
            dialog->show();
            // Clicks near the left edge, at x = 4, where the check indicator is.
            QTest::mouseClick(encrypted, Qt::LeftButton, {}, QPoint(4, encrypted->height() / 2));
            QVERIFY(encrypted->isChecked());
        }
        // The click above turned the box on, so the first dialog must open checked. Each Space
        // toggles it, so the values go true, then false, and the last toggle leaves it on.
        for (const bool on : {true, false}) {
            const auto dialog = f.dialog(0);
            QCheckBox *encrypted = f.encryptedBox(dialog.get());
            QCOMPARE(encrypted->isChecked(), on);
            dialog->show();
            QTest::keyClick(encrypted, Qt::Key_Space);
            QCOMPARE(encrypted->isChecked(), !on);
        }
        QCOMPARE(TestFiles::readBytes(f.program.filePath(QStringLiteral("initn2.quc"))), settings);
        // The choice is stored in its own file as " 1\r\n" after the last toggle turned it on,
        // while initn2.quc keeps its bytes.
        QCOMPARE(TestFiles::readBytes(f.program.filePath(QStringLiteral("sicherung.quc"))), QByteArray(" 1\r\n"));
    }

    // A backup with "&Verschlüsselt" asks the password twice, hidden, with the note, refuses a
    // short one and two that differ, and then writes the archive and nothing else.
    void backupAsksThePasswordTwice()
    {
        Fixture f;
        const auto dialog = f.dialog(1);
        f.encryptedBox(dialog.get())->setChecked(true);
        // Two refusals are expected in order: first the too-short message, then the mismatch
        // message.
        f.prompter.expect(Prompter::Answer::Ok, kTooShort);
        f.prompter.expect(Prompter::Answer::Ok, kDiffer);
        bool checked = false;
        whenModalOpens([&](QWidget *password) {
            QCOMPARE(password->objectName(), QStringLiteral("ykennwort"));
            QCOMPARE(box(password, 0)->echoMode(), QLineEdit::Password);
            QCOMPARE(box(password, 1)->echoMode(), QLineEdit::Password);
            const QLabel *note = password->findChild<QLabel *>(QStringLiteral("lbl"));
            QVERIFY(note && note->text().contains(QStringLiteral("vergessenes Kennwort kann niemand wiederherstellen")));
            typeAndConfirm(password, QStringLiteral("123456789"), QStringLiteral("123456789"));
            // After a refusal, the password dialog stays open for another attempt.
            QVERIFY(password->isVisible());
            typeAndConfirm(password, kPassword, kPassword + QLatin1Char('x'));
            QVERIFY(password->isVisible());
            typeAndConfirm(password, kPassword, kPassword);
            checked = true;
        });
        dialog->show();
        click(dialog.get(), QStringLiteral("ok"));
        QVERIFY(checked);
        QVERIFY(f.prompter.done());
        // Each of the two refusals beeps once.
        QCOMPARE(f.prompter.beeps, 2);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(QDir(f.transfer.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kArchive});
        ArchiveFiles files;
        QCOMPARE(EncryptedArchive::open(f.archive(), kPassword.toUtf8(), files), EncryptedArchive::Error::None);
        // The default choice puts the class file and the grade list into the archive.
        QCOMPARE(files.size(), 2);
    }

    // The password dialog left by its cancel button, Esc or the close box: nothing is written and
    // the backup dialog stays open.
    void cancelledPasswordWritesNothing_data()
    {
        QTest::addColumn<QString>("way");
        // "esc" is the object name of the password dialog's cancel button.
        QTest::newRow("cancel button") << "esc";
        QTest::newRow("Esc key") << "key";
        QTest::newRow("close box") << "close";
    }
    void cancelledPasswordWritesNothing()
    {
        QFETCH(QString, way);
        Fixture f;
        const auto dialog = f.dialog(1);
        f.encryptedBox(dialog.get())->setChecked(true);
        whenModalOpens([&](QWidget *password) {
            QTest::keyClicks(box(password, 0), kPassword);
            if (way == QLatin1String("esc"))
                click(password, QStringLiteral("esc"));
            else if (way == QLatin1String("key"))
                QTest::keyClick(box(password, 0), Qt::Key_Escape);
            else
                password->close();
        });
        dialog->show();
        click(dialog.get(), QStringLiteral("ok"));
        // After the cancel, the backup dialog is still open with OK enabled, so another try is
        // possible.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("ok"))->isEnabled());
        QCOMPARE(QDir(f.transfer.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The backup dialog's own cancel button closes it.
        click(dialog.get(), QStringLiteral("esc"));
        QVERIFY(!dialog->isVisible());
    }

    // A restore with "&Verschlüsselt" asks the password once and restores the archive; a wrong
    // password is told and changes nothing.
    void restoreAsksThePasswordOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("restored");
        QTest::newRow("right password") << kPassword << true;
        QTest::newRow("wrong password") << QStringLiteral("Pausenhof 2025") << false;
    }
    void restoreAsksThePasswordOnce()
    {
        QFETCH(QString, typed);
        QFETCH(bool, restored);
        Fixture f;
        QByteArray password = kPassword.toUtf8();
        NullView view;
        // The archive is written directly, without the dialog, so only the restore goes through
        // the password dialog.
        QVERIFY(backupEncrypted(f.state, defaultBackupChoice, password, view, EncryptedArchive::smallestLimits));
        const QByteArray original = TestFiles::readBytes(f.program.filePath(QStringLiteral("m9a.n07")));
        TestFiles::writeBytes(f.program.filePath(QStringLiteral("m9a.n07")), "später geändert\r\n");
        // Turns the option on beforehand, so the restore dialog opens with the box already
        // checked.
        saveEncryptedChoice(f.state, true);
        const auto dialog = f.dialog(0);
        QVERIFY(f.encryptedBox(dialog.get())->isChecked());
        if (!restored)
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Das Kennwort ist falsch oder die Sicherung ist beschädigt. Es wurde nichts verändert."));
        whenModalOpens([&](QWidget *dialogShown) {
            QVERIFY(box(dialogShown, 0));
            // A restore asks for the password once, so the second box must not exist.
            QVERIFY(!box(dialogShown, 1));
            typeAndConfirm(dialogShown, typed, {});
        });
        dialog->show();
        click(dialog.get(), QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        // The backup dialog closes after the restore, whether the password was right or wrong.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(TestFiles::readBytes(f.program.filePath(QStringLiteral("m9a.n07"))),
                 restored ? original : QByteArray("später geändert\r\n"));
        // A folder whose name starts with "Vor dem" appears only when a restore succeeded, so a
        // wrong password must leave none.
        QCOMPARE(QDir(f.program.path()).entryList({QStringLiteral("Vor dem*")}, QDir::Dirs).size(), restored ? 1 : 0);
    }
};

QTEST_MAIN(TestEncryptedBackupDialog)
#include "test_encryptedbackupdialog.moc"
