/*
 * Tests the backup and restore dialog end to end. Each Fixture makes a program folder and a
 * transfer folder holding different bytes of the same two files. A ScriptedPrompter supplies the
 * message answers in order, and whenModalOpens drives the modal dialog as it opens. The tests
 * reach the dialog in three ways: through startRestore, through the main window's menu entry, or
 * by building BackupDialog directly. They then check the captions, the messages, the view calls
 * and which side's bytes each folder ends with. VolumesFileIo replaces the drive list so a test
 * can choose which volumes the dialog may offer.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/gradebookwindow.h"
#include "setup/pathdialog.h"
#include "state/settings.h"
#include "state/workingstate.h"
#include "modal.h"
#include "platform/fileio.h"
#include "recordingviews.h"
#include "safety/backupdialog.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Finds a push button by object name and left-clicks it. If the button is missing, QVERIFY2 fails
// the running test with the name as its message and returns from click only.
void click(QWidget *dialog, const QString &button)
{
    QPushButton *found = dialog->findChild<QPushButton *>(button);
    QVERIFY2(found, qPrintable(button));
    QTest::mouseClick(found, Qt::LeftButton);
}

// A class file and a grade list, both named with the year 24 that every Fixture sets. The default
// choice therefore copies both, which is where the "2 Dateien wurden kopiert." count comes from.
const QStringList kFiles = {QStringLiteral("5a24.quk"), QStringLiteral("m5a.n24")};

// The exact question startRestore asks first; each test registers it with the prompter so the
// answer given to it can be scripted.
const QString kQuestion = QStringLiteral(
    "Beim Rücklesen werden die Daten dieses PCs überschrieben. Sollte\n"
    "es dabei zu einem Fehler kommen, kann der Datenbestand unbrauchbar\n"
    "werden. Daher sollten Sie zuerst den jetzigen Datenbestand sichern\n"
    "Wollen Sie jetzt sichern?");
// The last message of a restore, shown however the dialog was left and followed by the quitProgram
// view call.
const QString kEnd = QStringLiteral("Das Programm wird jetzt beendet. Starten Sie es neu.");

// A program folder of school year 24 and a transfer folder, each with its own version of the
// same two files.
struct Fixture
{
    // Every member that state uses (the folders, prompter and views) is declared before state, so
    // each one exists when state is built from the prompter.
    Fixture() : state(prompter)
    {
        state.views = &views;
        // Both paths get a trailing slash, because tests compare the dialog's path label with
        // transferPath character for character.
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("24");
        // The two folders get different bytes ("hier" and "dort"), so after a run each file shows
        // which side it was copied from.
        for (const QString &name : kFiles) {
            TestFiles::writeBytes(program.filePath(name), "hier");
            TestFiles::writeBytes(transfer.filePath(name), "dort");
        }
    }

    QByteArray programBytes(const QString &name) const { return TestFiles::readBytes(program.filePath(name)); }
    QByteArray transferBytes(const QString &name) const { return TestFiles::readBytes(transfer.filePath(name)); }

    QTemporaryDir program;
    QTemporaryDir transfer;
    ScriptedPrompter prompter;
    RecordingViews views;
    WorkingState state;
};

// The real files, with the volumes a test gives.
class VolumesFileIo : public QtFileIo
{
public:
    // Returns whatever list the test put into given, so the dialog only sees the volumes the test
    // chose.
    QList<Volume> volumes() override { return given; }
    QList<Volume> given;
};

} // namespace

class TestBackupDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and moves the current directory into the temporary folder, so any
    // relative path a run might create lands there.
    void init() { QDir::setCurrent(QDir::tempPath()); }

    // Columns: the answer to the question, the object name of the button clicked in the dialog
    // ("esc", or empty for the Escape key), the caption expected, and the bytes expected
    // afterwards. For example, No then "ok" restores "dort" over the program folder, while Yes
    // then "ok" backs up "hier" over the transfer folder.
    void restoreAsksAndEndsTheProgram_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("transfer");
        using A = Prompter::Answer;
        QTest::newRow("yes backs up first") << A::Yes << "ok" << "Sichern von Daten"
                                            << QByteArray("hier") << QByteArray("hier");
        QTest::newRow("no restores") << A::No << "ok" << "Rücklesen von Daten" << QByteArray("dort")
                                     << QByteArray("dort");
        QTest::newRow("no, then cancel") << A::No << "esc" << "Rücklesen von Daten"
                                         << QByteArray("hier") << QByteArray("dort");
        QTest::newRow("yes, then cancel") << A::Yes << "esc" << "Sichern von Daten"
                                          << QByteArray("hier") << QByteArray("dort");
        QTest::newRow("no, then escape key") << A::No << "" << "Rücklesen von Daten"
                                             << QByteArray("hier") << QByteArray("dort");
    }

    // However the dialog is left, the program ends with its message; a Yes backs up and
    // restores nothing.
    void restoreAsksAndEndsTheProgram()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, transfer);
        Fixture f;
        // The expectations are queued in the order the messages must appear: the question, an
        // optional count, then the end message.
        f.prompter.expect(answer, kQuestion);
        // A backup that copied every file says how many.
        if (caption == QLatin1String("Sichern von Daten") && button == QLatin1String("ok"))
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("2 Dateien wurden kopiert."));
        f.prompter.expect(Prompter::Answer::Ok, kEnd);
        QString shownCaption;
        // Runs once the dialog is modal. It records the caption and checks the object name "yrs"
        // before leaving the dialog in the way the row asks.
        whenModalOpens([&](QWidget *dialog) {
            shownCaption = dialog->windowTitle();
            QCOMPARE(dialog->objectName(), QStringLiteral("yrs"));
            if (button.isEmpty())
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                click(dialog, button);
        });

        // startRestore returns only after the whole sequence has run, so everything below checks
        // the final state.
        startRestore(f.state);

        // done() requires every queued message to have been shown; a message left out would fail
        // here.
        QVERIFY(f.prompter.done());
        QCOMPARE(shownCaption, caption);
        // shown[0] is always the question, because every row queues kQuestion first.
        const ScriptedPrompter::Shown &question = f.prompter.shown[0];
        QCOMPARE(question.title, QStringLiteral("Rücklesen von Daten"));
        QCOMPARE(question.icon, Prompter::Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(question.text, kQuestion);
        const ScriptedPrompter::Shown &end = f.prompter.shown.last();
        QCOMPARE(end.text, kEnd);
        QCOMPARE(end.icon, Prompter::Icon::None);
        QCOMPARE(end.buttons, Prompter::Buttons::Ok);
        // quitProgram must be the last view call and must occur exactly once, whichever way the
        // dialog closed.
        QCOMPARE(f.views.calls.last(), QStringLiteral("quitProgram"));
        QCOMPARE(f.views.calls.count(QStringLiteral("quitProgram")), 1);
        // Whatever value the dialog ran with, the result is back at 0 once the program is told to
        // end.
        QCOMPARE(f.state.dialogResult, qint16(0));
        // Checks both folders file by file against the row; a cancelled dialog must leave "hier"
        // and "dort" where they were.
        for (const QString &name : kFiles) {
            QCOMPARE(f.programBytes(name), program);
            QCOMPARE(f.transferBytes(name), transfer);
        }
    }

    // Cancel on the question stops before any dialog opens: no view call, no modal window left
    // behind, and the program file still holds "hier".
    void cancelledQuestionChangesNothing()
    {
        Fixture f;
        f.prompter.expect(Prompter::Answer::Cancel, kQuestion);
        startRestore(f.state);
        QVERIFY(f.prompter.done());
        QVERIFY(f.views.calls.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.programBytes(kFiles[0]), QByteArray("hier"));
    }

    // A missing drive at a restore: the file error box, Abort closes the dialog and the program
    // ends without a file restored.
    void missingDriveAbortClosesTheDialog()
    {
        Fixture f;
        // A drive letter that does not exist here, so the restore's listing fails and raises the
        // file error box answered below.
        f.state.transferPath = QStringLiteral("a:/");
        f.prompter.expect(Prompter::Answer::No, kQuestion);
        f.prompter.expect(Prompter::Answer::Abort,
                          QStringLiteral("Kontrollieren Sie das Laufwerk und die Pfadangabe!\n"
                                         "Eventuell enthält der Datenträger eine benötigte Datei nicht."));
        f.prompter.expect(Prompter::Answer::Ok, kEnd);
        // Clicking "ok" with the No answer starts the restore that meets the missing drive.
        whenModalOpens([&](QWidget *dialog) { click(dialog, QStringLiteral("ok")); });
        startRestore(f.state);
        QVERIFY(f.prompter.done());
        // shown[1] is the file error box, between the question and the end message.
        QCOMPARE(f.prompter.shown[1].title, QStringLiteral("Dateifehler"));
        QCOMPARE(f.views.calls.last(), QStringLiteral("quitProgram"));
        QCOMPARE(f.programBytes(kFiles[0]), QByteArray("hier"));
    }

    // "&Sicherung" in the main window: the dialog with its defaults backs up and closes; the
    // phase of the last group is what the path label showed last.
    void mainMenuBacksUp()
    {
        Fixture f;
        TestFiles::writeBytes(f.program.filePath(QStringLiteral("deu.qup")), "plan");
        GradeBookWindow window(f.state);
        // The menu entries are looked up by object name; both backup and restore must be enabled
        // for a program folder with data.
        QAction *backup = window.entry(QStringLiteral("ysich"));
        QVERIFY(backup->isEnabled());
        QVERIFY(window.entry(QStringLiteral("yruck"))->isEnabled());
        QStringList shown;
        whenModalOpens([&](QWidget *dialog) {
            shown << dialog->windowTitle();
            // The four boxes chk(0) to chk(3) are read in group order. The expected list shows the
            // defaults: only the class and grade boxes are checked.
            for (int i = 0; i < 4; ++i) {
                auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("chk(%1)").arg(i));
                shown << box->text() + (box->isChecked() ? QStringLiteral(" an") : QStringLiteral(" aus"));
            }
            auto *path = dialog->findChild<QLabel *>(QStringLiteral("lbl"));
            shown << path->text();
            shown << dialog->findChild<QPushButton *>(QStringLiteral("such"))->text();
            // After "ok" the label holds the name of the last phase shown ("Notendaten", the last
            // checked group), and the dialog has closed.
            click(dialog, QStringLiteral("ok"));
            shown << path->text() << (dialog->isVisible() ? QStringLiteral("offen") : QStringLiteral("zu"));
        });
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("2 Dateien wurden kopiert."));
        backup->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Sichern von Daten"));
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Information);
        QCOMPARE(shown, (QStringList{QStringLiteral("Sichern von Daten"),
                                     QStringLiteral("&Grundeinstellung aus"),
                                     QStringLiteral("&Klassendaten (Schüler) an"),
                                     QStringLiteral("&Notendaten an"), QStringLiteral("&Stoffpläne aus"),
                                     f.state.transferPath, QStringLiteral("&Durchsuchen...."),
                                     QStringLiteral("Notendaten"), QStringLiteral("zu")}));
        for (const QString &name : kFiles)
            QCOMPARE(f.transferBytes(name), QByteArray("hier"));
        // Neither the plan nor a settings file reaches the transfer folder, since their groups are
        // unchecked.
        QVERIFY(!QFileInfo::exists(f.transfer.filePath(QStringLiteral("deu.qup"))));
        QVERIFY(!QFileInfo::exists(f.transfer.filePath(QStringLiteral("initn2.quc"))));
        // A backup shows only its count message and makes no view call; a restore would rebuild
        // the views.
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.views.calls.isEmpty());
    }

    // A transfer path on a drive the machine does not have ("a:/"): the dialog offers the first
    // removable volume, else the folder of the last backup, and "&Beginnen" backs up there and
    // says how many files were saved.
    void regressionBackupOffersADriveTheMachineDoesNotHave_data()
    {
        // stick adds a removable volume and backedUpBefore sets a previous backup folder. When
        // both exist, the removable volume wins.
        QTest::addColumn<bool>("stick");
        QTest::addColumn<bool>("backedUpBefore");
        QTest::newRow("a removable volume") << true << false;
        QTest::newRow("a removable volume before the last folder") << true << true;
        QTest::newRow("the last folder") << false << true;
    }

    void regressionBackupOffersADriveTheMachineDoesNotHave()
    {
        QFETCH(bool, stick);
        QFETCH(bool, backedUpBefore);
        // files is declared before the Fixture and the state, so the FileIo outlives the
        // WorkingState built on it.
        VolumesFileIo files;
        Fixture f;
        // A state of its own, because the Fixture's state is bound to the standard FileIo and
        // cannot see the given volumes.
        WorkingState state(f.prompter, files);
        state.views = &f.views;
        state.programFolder = f.state.programFolder;
        state.settings.schoolYear = QStringLiteral("24");
        QTemporaryDir usb;
        QTemporaryDir last;
        // Two fixed volumes (third field false) that the dialog must pass over; only a volume
        // marked true counts as removable.
        files.given = {{QStringLiteral("/"), {}, false},
                       {QStringLiteral("/mnt/fest/"), QStringLiteral("fest"), false}};
        if (stick)
            files.given << Volume{usb.path() + QLatin1Char('/'), QStringLiteral("STICK"), true};
        if (backedUpBefore)
            state.lastTransferFolder = last.path() + QLatin1Char('/');
        state.transferPath = QStringLiteral("a:/");
        // The path the dialog should offer, written with the trailing slash the label shows.
        const QString offered = stick ? usb.path() + QLatin1Char('/') : last.path() + QLatin1Char('/');

        // Opens the dialog as a backup; pathButtonChangesThePath shows the same value giving
        // direction() Backup.
        state.dialogResult = 1;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("2 Dateien wurden kopiert."));
        QString shown;
        whenModalOpens([&](QWidget *dialog) {
            shown = dialog->findChild<QLabel *>(QStringLiteral("lbl"))->text();
            click(dialog, QStringLiteral("ok"));
        });
        BackupDialog dialog(state);
        dialog.exec();
        QVERIFY(f.prompter.done());
        QCOMPARE(shown, offered);
        // A finished backup takes the offered path as the transfer path and also remembers it as
        // lastTransferFolder.
        QCOMPARE(state.transferPath, offered);
        for (const QString &name : kFiles)
            QCOMPARE(TestFiles::readBytes(QDir(offered).filePath(name)), QByteArray("hier"));
        QCOMPARE(state.lastTransferFolder, offered);
    }

    // An available transfer path is kept; with nothing better the unavailable one stays, and
    // "&Beginnen" reports the drive as before. A backup that could not copy everything gives
    // no count of its own.
    void availablePathIsKeptAndNoCountAfterAFailure()
    {
        VolumesFileIo files;
        Fixture f;
        WorkingState state(f.prompter, files);
        state.views = &f.views;
        state.programFolder = f.state.programFolder;
        state.transferPath = f.state.transferPath;
        files.given = {{QStringLiteral("/media/stick/"), {}, true}};
        // A path that exists is kept even when a removable volume is on offer.
        QCOMPARE(offeredTransferPath(state), f.state.transferPath);
        files.given.clear();
        state.transferPath = QStringLiteral("a:/");
        state.lastTransferFolder = QStringLiteral("b:/");
        // With no volumes and a last folder that is also missing, the unavailable path stays and
        // the dialog reports the drive when the backup starts.
        QCOMPARE(offeredTransferPath(state), QStringLiteral("a:/"));
        BackupReport report;
        report.copied = 3;
        // The count text has a plural form (3 files) and a singular form (1 file). It comes only
        // from a backup with no failure, no abort and no skipped group; a restore gets an empty
        // text.
        QCOMPARE(backupCompleteText(BackupDirection::Backup, report), QStringLiteral("3 Dateien wurden kopiert."));
        report.copied = 1;
        QCOMPARE(backupCompleteText(BackupDirection::Backup, report), QStringLiteral("1 Datei wurde kopiert."));
        QCOMPARE(backupCompleteText(BackupDirection::Restore, report), QString());
        report.failed << QStringLiteral("5a24.quk");
        QCOMPARE(backupCompleteText(BackupDirection::Backup, report), QString());
        report.failed.clear();
        report.aborted = true;
        QCOMPARE(backupCompleteText(BackupDirection::Backup, report), QString());
        report.aborted = false;
        report.skippedGroups << QStringLiteral("Notendaten");
        QCOMPARE(backupCompleteText(BackupDirection::Backup, report), QString());
    }

    // The path button opens the folder dialog, or the path choice beside the sibling program,
    // and the label shows the path chosen there.
    void pathButtonChangesThePath_data()
    {
        // sibling switches the path button between the folder dialog and the path choice; caption
        // and opened are the button text and inner dialog name each row expects.
        QTest::addColumn<bool>("sibling");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("opened");
        QTest::newRow("folder dialog") << false << "&Durchsuchen...." << "ypfad";
        QTest::newRow("path choice") << true << "Pfad wählen" << "ypfadwahl";
    }

    void pathButtonChangesThePath()
    {
        QFETCH(bool, sibling);
        QFETCH(QString, caption);
        QFETCH(QString, opened);
        Fixture f;
        f.state.siblingPresent = sibling;
        // Both rows must end at this standard path: the folder dialog is given "h", and the path
        // choice's first option is taken.
        f.state.settings.standardTransferPath = QStringLiteral("h:\\");
        f.state.dialogResult = 1;
        BackupDialog dialog(f.state);
        // show() rather than exec(), so the test can click the path button itself while only the
        // inner dialog runs modally.
        dialog.show();
        auto *such = dialog.findChild<QPushButton *>(QStringLiteral("such"));
        QCOMPARE(such->text(), caption);
        QString seen;
        whenModalOpens([&](QWidget *inner) {
            seen = inner->objectName();
            // The folder dialog gets a path typed in and "ok"; anything else is taken to be the
            // path choice and its first button, oknr(0).
            if (auto *folders = qobject_cast<PathDialog *>(inner)) {
                folders->setPathText(QStringLiteral("h"));
                click(inner, QStringLiteral("ok"));
            } else {
                click(inner, QStringLiteral("oknr(0)"));
            }
        });
        QTest::mouseClick(such, Qt::LeftButton);
        QCOMPARE(seen, opened);
        // The transfer path and the label both end up "h:\\" in either row.
        QCOMPARE(f.state.transferPath, QStringLiteral("h:\\"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl"))->text(), QStringLiteral("h:\\"));
        // Choosing a path leaves the dialog open, still in the backup direction it was opened
        // with.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.direction(), BackupDirection::Backup);
    }
};

// A full QApplication is needed, since these tests open real widgets and modal dialogs.
QTEST_MAIN(TestBackupDialog)
#include "test_backupdialog.moc"
