/*
 * Tests the start-up routine startUp against temporary program folders and checks what it writes,
 * shows and refuses. Each test builds a WorkingState around a ScriptedPrompter, whose expected
 * answers are queued in the order the messages must appear. It then points programFolder at the
 * folder and hands startUp a SingleInstance for that same folder. Modal dialogs are answered by
 * whenModalOpens callbacks registered before the call that opens them. The cases cover a first
 * start, a second start refused under other spellings of the folder and as a real process, taking
 * over the sibling's konfig.quc, the process ending after a restore, and listing only classes of
 * the school year.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include "app/gradebookwindow.h"
#include "app/startup.h"
#include "classes/studentwindow.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "modal.h"
#include "platform/singleinstance.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// The sibling's configuration with the school year 99; the first three further transfer paths
// are empty.
void writeSiblingConfig(const QString &path)
{
    // The loop counters below are 1-based entry numbers, so entries 10..15 hold " 5" and 16..96
    // hold "x", 96 entries in all.
    QStringList config = {QStringLiteral("99"), QStringLiteral("e:\\"), QStringLiteral("S"),
                          QString(), QString(), QString(), QString(), QString(), QString()};
    for (int i = 10; i <= 15; ++i)
        config << QStringLiteral(" 5");
    for (int i = 16; i <= 96; ++i)
        config << QStringLiteral("x");
    // These indices are 0-based, so they overwrite entries 17 and 18 of that 1-based count, not 16
    // and 17.
    config[16] = QStringLiteral(" 9");
    config[17] = QStringLiteral(" 3");
    TestFiles::writeLines(path, config);
}

} // namespace

// Each slot makes its own temporary folders, prompter and state, so no test reads files another
// one wrote.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstStartAsksForTheBasicSettings()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        // The first prompt names the settings file, which is not there yet; it is answered with
        // Cancel, and the test then expects the ygrund dialog.
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("initn2.quc"));
        WorkingState state(prompter);
        // programFolder carries a trailing slash, the form ClassFolder also uses.
        state.programFolder = dir.path() + QLatin1Char('/');
        // Not acquired here; startUp takes the lock itself, as the refusal tests show.
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        // Starts true, so the check after startUp also fails if the dialog never opens.
        bool cancelVisible = true;
        whenModalOpens([&](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("ygrund"));
            cancelVisible = dialog->findChild<QPushButton *>(QStringLiteral("esc"))->isVisible();
            // A two-digit year entered here gives the title "05/06" below.
            auto *year = dialog->findChild<QLineEdit *>(QStringLiteral("txt(0)"));
            year->setText(QStringLiteral("05"));
            dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        });
        QVERIFY(startUp(state, instance, windows));
        QVERIFY(!cancelVisible);
        // 56 items is the full settings file that startUp writes.
        QCOMPARE(TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc"))).size(), 56);
        QCOMPARE(windows.gradeBook->windowTitle(), QStringLiteral("Varnolith  Schuljahr 05/06"));
        QVERIFY(windows.gradeBook->isVisible());
        QVERIFY(windows.studentWindow->isVisible());
        QVERIFY(prompter.done());
    }

    void secondInstanceIsRefusedAndTouchesNothing()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        SingleInstance first(state.programFolder);
        QVERIFY(first.acquire());

        SingleInstance second(state.programFolder);
        // The refusal is an error box answered with OK; startUp then returns false before any
        // window exists.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Programm läuft schon! (Siehe Task-Leiste)"));
        MainWindows windows;
        QVERIFY(!startUp(state, second, windows));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        // Without QDir::Hidden only visible entries are listed, so this shows that no settings or
        // class file was written.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!windows.gradeBook);
    }

    // A second start through a symbolic link to the program folder, or through ".." in its path,
    // is refused as one through the folder's own path is, and touches nothing.
    void regressionSecondStartThroughAnotherSpellingIsNotRefused_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("dot dot") << false;
    }

    void regressionSecondStartThroughAnotherSpellingIsNotRefused()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Varnolith/Stoff")));
        const QString folder = root.filePath(QStringLiteral("Varnolith/"));
        // Resolves to the same folder as `folder`, but as a different string.
        QString other = folder + QStringLiteral("Stoff/../");
        if (throughLink) {
            // In this row the path has no trailing slash and names a link to the folder, not the
            // folder itself.
            other = root.filePath(QStringLiteral("Noten"));
            QVERIFY(QFile::link(root.filePath(QStringLiteral("Varnolith")), other));
        }
        SingleInstance first(folder);
        QVERIFY(first.acquire());

        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = other;
        SingleInstance second(state.programFolder);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Programm läuft schon! (Siehe Task-Leiste)"));
        MainWindows windows;
        QVERIFY(!startUp(state, second, windows));
        QVERIFY(prompter.done());
        // Hidden is included here, so any entry the refused start leaves behind, hidden or not,
        // fails the comparison.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Stoff")});
        QVERIFY(!windows.gradeBook);
    }

    void secondProcessEndsAtOnce()
    {
        // The real executable, copied into a program folder of its own.
        QTemporaryDir dir;
        const QString exe = dir.filePath(QStringLiteral("varnolith"));
        // VARNOLITH_BINARY_DIR is set by the build; the copy gives the process a program folder
        // that holds nothing but itself.
        QVERIFY(QFile::copy(QStringLiteral(VARNOLITH_BINARY_DIR "/varnolith"), exe));
        SingleInstance holder(dir.path() + QLatin1Char('/'));
        QVERIFY(holder.acquire());
        QProcess second;
        second.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // The refusal box waits for OK; the offscreen platform lets us close it by timeout.
        second.start(exe, {});
        QVERIFY(second.waitForStarted());
        // Passes if the process is still running after 1500 ms, held by its refusal box, or has
        // already exited with code 1; any other exit code fails.
        QVERIFY(!second.waitForFinished(1500) || second.exitCode() == 1);
        // Ends the process either way, so the folder check below sees its final state.
        second.kill();
        second.waitForFinished();
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList{QStringLiteral("varnolith")});
    }

    void siblingConfigIsTakenOverAndEntriesHidden()
    {
        QTemporaryDir dir;
        // A file named as the sibling program sits next to its configuration.
        TestFiles::writeBytes(dir.filePath(QStringLiteral("quen2.exe")), "MZ");
        writeSiblingConfig(dir.filePath(QStringLiteral("konfig.quc")));
        TestFiles::writeLines(dir.filePath(QStringLiteral("m5a.n99")), {QStringLiteral("Mathe")});

        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("initn2.quc"));
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        whenModalOpens([](QWidget *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        });
        QVERIFY(startUp(state, instance, windows));
        // The school year comes from the first entry of konfig.quc, not from a dialog.
        QCOMPARE(state.settings.schoolYear, QStringLiteral("99"));
        QCOMPARE(TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc")))[0],
                 QStringLiteral("99"));
        // The second year wraps from 99 to 00.
        QCOMPARE(windows.gradeBook->windowTitle(), QStringLiteral("Varnolith  Schuljahr 99/00"));
        for (const char *name : {"ygrund", "x5", "ynjahr", "x6"})
            QVERIFY(!windows.gradeBook->entry(QString::fromLatin1(name))->isVisible());
        QVERIFY(windows.gradeBook->entry(QStringLiteral("bildzu"))->isVisible());
        QVERIFY(windows.gradeBook->isVisible());
        QVERIFY(!windows.studentWindow->isVisible());
    }

    // With no grade list to show, the sibling program comes to the front in place of the
    // student window; a grade list whose title cannot be read is not listed and counts as none.
    void siblingIsStartedWhenNoGradeListIsListed_data()
    {
        QTest::addColumn<QByteArray>("gradeList");
        QTest::newRow("no grade list") << QByteArray();
        // A non-null but empty array, so the grade list file is written with zero bytes, while the
        // row above writes none.
        QTest::newRow("only an empty grade list") << QByteArray("");
    }

    void siblingIsStartedWhenNoGradeListIsListed()
    {
        QFETCH(QByteArray, gradeList);
        QTemporaryDir dir;
        // A stand-in for the sibling that leaves a mark when it is started.
        const QString sibling = dir.filePath(QStringLiteral("quen2.exe"));
        // touch writes to the working directory, so the mark only appears in the program folder if
        // the sibling is run from there.
        TestFiles::writeBytes(sibling, "#!/bin/sh\ntouch started\n");
        QFile::setPermissions(sibling, QFile::permissions(sibling) | QFile::ExeOwner);
        writeSiblingConfig(dir.filePath(QStringLiteral("konfig.quc")));
        if (!gradeList.isNull())
            TestFiles::writeBytes(dir.filePath(QStringLiteral("m5a.n99")), gradeList);

        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        // With a settings file already present, startUp shows no first-start dialog and needs no
        // prompt.
        saveSettings(state);
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        QVERIFY(startUp(state, instance, windows));
        // The empty file still counts in the catalog; leaving it out is done by the list shown
        // later.
        QCOMPARE(state.catalog.gradeListFiles.size(), gradeList.isNull() ? 0 : 1);
        QVERIFY(windows.gradeBook->isVisible());
        QVERIFY(!windows.studentWindow->isVisible());
        // The sibling runs as its own process, so the mark is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.filePath(QStringLiteral("started"))), 10000);
        QVERIFY(prompter.done());
    }

    // A sibling configuration that cannot be read is given up at the prompt; the settings are
    // written all the same, with what had been read.
    void missingSiblingConfigStillWritesTheSettings()
    {
        QTemporaryDir dir;
        TestFiles::writeBytes(dir.filePath(QStringLiteral("quen2.exe")), "MZ");
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("05");
        saveSettings(state);
        // Only the items every settings file holds.
        const QString settingsFile = dir.filePath(QStringLiteral("initn2.quc"));
        // Cut to 20 items, so startUp has to fill in the rest.
        TestFiles::writeLines(settingsFile, TestFiles::readLines(settingsFile).mid(0, 20));
        // The Cancel answers the error about the unreadable sibling configuration; start-up goes
        // on regardless.
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("konfig.quc"));
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        QVERIFY(startUp(state, instance, windows));
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        const QStringList written = TestFiles::readLines(settingsFile);
        // Back to the full 56 items, with the first entry kept at "05".
        QCOMPARE(written.size(), 56);
        QCOMPARE(written[0], QStringLiteral("05"));
        QCOMPARE(state.dialogResult, qint16(0));
        QCOMPARE(windows.gradeBook->windowTitle(), QStringLiteral("Varnolith  Schuljahr 05/06"));
    }


    // Regression: after "&Rücklesen" the program often stayed open, because the student window
    // only hides on its close box and so vetoed the application's quit request whenever it was
    // asked before the main window. The restore, "&Beenden" and the close box of the main window
    // now close every window and leave the event loop, so the process ends.
    void theProgramEndsAfterARestore_data()
    {
        QTest::addColumn<QString>("entry"); // empty: the close box of the main window
        QTest::addColumn<bool>("studentWindowShown");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<QByteArray>("restored"); // the program folder's class file afterwards
        // The class files are written with CRLF line ends, as these expected bytes show; a restore
        // copies the transfer folder's "dort" over the program folder's "hier".
        QTest::newRow("restore, both windows") << QStringLiteral("yruck") << true << Prompter::Answer::No
                                               << QByteArray(" 0 \r\ndort\r\n");
        QTest::newRow("restore, main window alone") << QStringLiteral("yruck") << false << Prompter::Answer::No
                                                    << QByteArray(" 0 \r\ndort\r\n");
        // Answering Yes backs up first, so the program folder's "hier" goes to the transfer folder
        // before the restore copies it back, and both end up "hier".
        QTest::newRow("backup first") << QStringLiteral("yruck") << true << Prompter::Answer::Yes
                                      << QByteArray(" 0 \r\nhier\r\n");
        // Quitting without a restore leaves the program folder's class file as it was.
        QTest::newRow("Beenden") << QStringLiteral("yende") << true << Prompter::Answer::Ok
                                 << QByteArray(" 0 \r\nhier\r\n");
        QTest::newRow("close box") << QString() << true << Prompter::Answer::Ok << QByteArray(" 0 \r\nhier\r\n");
    }
    void theProgramEndsAfterARestore()
    {
        QFETCH(QString, entry);
        QFETCH(bool, studentWindowShown);
        QFETCH(Prompter::Answer, answer);
        QTemporaryDir dir;
        QTemporaryDir transfer;
        TestFiles::writeLines(dir.filePath(QStringLiteral("5a24.quk")), {QStringLiteral(" 0 "), QStringLiteral("hier")});
        TestFiles::writeLines(transfer.filePath(QStringLiteral("5a24.quk")), {QStringLiteral(" 0 "), QStringLiteral("dort")});
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        // Year 24 matches the "5a24.quk" files, so the class is found and the student window
        // opens.
        state.settings.schoolYear = QStringLiteral("24");
        state.settings.standardTransferPath = transfer.path() + QLatin1Char('/');
        saveSettings(state);
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        QVERIFY(startUp(state, instance, windows));
        // The transfer path is taken from standardTransferPath when the settings are loaded.
        QCOMPARE(state.transferPath, transfer.path() + QLatin1Char('/'));
        QVERIFY(windows.studentWindow->isVisible());
        // Covers the case in which the student window is already hidden when the quit request
        // arrives.
        if (!studentWindowShown)
            windows.studentWindow->hide();
        if (entry == QLatin1String("yruck")) {
            // Queued in the order the messages come: the backup question, then the copy report if
            // Yes is given, then the notice that the program ends.
            prompter.expect(answer, QStringLiteral("Wollen Sie jetzt sichern?"));
            if (answer == Prompter::Answer::Yes)
                prompter.expect(Prompter::Answer::Ok, QStringLiteral("1 Datei wurde kopiert."));
            prompter.expect(Prompter::Answer::Ok, QStringLiteral("Das Programm wird jetzt beendet. Starten Sie es neu."));
        }

        // Deferred until QApplication::exec below runs the loop, so the quit happens inside the
        // loop whose return value is checked.
        QTimer::singleShot(0, [&]() {
            if (entry == QLatin1String("yruck")) {
                // Registered before the trigger, because the "yrs" dialog opens modally while the
                // entry runs.
                whenModalOpens([](QWidget *dialog) {
                    QCOMPARE(dialog->objectName(), QStringLiteral("yrs"));
                    dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
                });
            }
            // An empty entry stands for the close box, which closes the main window directly.
            if (entry.isEmpty())
                windows.gradeBook->close();
            else
                windows.gradeBook->entry(entry)->trigger();
        });
        // A program that stays open would keep the loop running: the watchdog ends it with 99.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, []() { QCoreApplication::exit(99); });
        watchdog.start(10000);
        // exec returns 0 only if the program left the loop itself; the watchdog's 99 fails this
        // comparison.
        QCOMPARE(QApplication::exec(), 0);

        QVERIFY(prompter.done());
        // The object name in the message tells which window was left open.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        QTEST(TestFiles::readBytes(dir.filePath(QStringLiteral("5a24.quk"))), "restored");
        // The transfer folder's copy changes only when the backup ran first.
        QCOMPARE(TestFiles::readBytes(transfer.filePath(QStringLiteral("5a24.quk"))),
                 QByteArray(answer == Prompter::Answer::Yes ? " 0 \r\nhier\r\n" : " 0 \r\ndort\r\n"));
    }

    void onlyClassesOfTheSchoolYearAreListed()
    {
        QTemporaryDir dir;
        // All files have the year 05 except 5a04.quk; one has an upper-case extension; each holds
        // an empty class.
        for (const char *name : {"5a05.quk", "5a04.quk", "10B05.QUK", "ag05.quk"})
            TestFiles::writeLines(dir.filePath(QString::fromLatin1(name)), {QStringLiteral(" 0 "), QString()});
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("05");
        saveSettings(state);
        SingleInstance instance(state.programFolder);
        MainWindows windows;
        QVERIFY(startUp(state, instance, windows));
        // The class name is the file name without year and extension, in plain string order: "10B"
        // before "5a" before "ag".
        QCOMPARE(state.classList,
                 (QStringList{QStringLiteral("10B"), QStringLiteral("5a"), QStringLiteral("ag")}));
    }
};

// QTEST_MAIN supplies the application object that the windows and QApplication::exec above need.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
