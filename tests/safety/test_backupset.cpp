/*
 * Tests copyBackupSet, which copies the chosen groups of the current school year between the
 * program folder and the transfer folder, in either direction. It reports a phase per group to a
 * BackupView and returns a BackupReport of copied, failed and skipped files and whether the run
 * was aborted. A restore also keeps each replaced file in a dated folder and rebuilds the views.
 * Fixture fills a program folder over the standard or a faulty FileIo. CopyFaultFolders fills both
 * sides, and PolicyPrompter answers every message by one rule. cleanCopySteps records the file
 * steps of a clean run so that data rows can make each step fail in turn.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "faultyfileio.h"
#include "recordingviews.h"
#include "safety/backupset.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// The dialog side of a copy: the phases shown and whether it was closed.
struct RecordingBackupView : BackupView
{
    // Records each phase name in order and counts closings; the tests expect exactly one close per
    // copy.
    void showPhase(const QString &phase) override { phases << phase; }
    void closeDialog() override { ++closed; }
    QStringList phases;
    int closed = 0;
};

// The year-24 files: class files (.quk) and grade lists (.n24).
const QStringList kYearFiles = {QStringLiteral("10b24.quk"), QStringLiteral("5a24.quk"),
                                QStringLiteral("d10b.n24"), QStringLiteral("m5a.n24")};
// Files outside the year set: year-23 files that no choice copies, two plans copied only with the
// plans group, and a text file outside every group.
const QStringList kOtherFiles = {QStringLiteral("5a23.quk"), QStringLiteral("m5a.n23"),
                                 QStringLiteral("deu.qup"), QStringLiteral("plan.qup"),
                                 QStringLiteral("notizen.txt")};

// Every file gets content that names it and the side it comes from, with bytes of every value.
QByteArray content(const QString &name, const QString &side)
{
    QByteArray bytes = (name + QLatin1Char(' ') + side + QStringLiteral("\r\n")).toLatin1();
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

void fill(const QString &folder, const QStringList &names, const QString &side)
{
    for (const QString &name : names)
        TestFiles::writeBytes(QDir(folder).filePath(name), content(name, side));
}

// Lists regular files only, so folders such as the one for kept files are left out, sorted by name
// ignoring letter case.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Sorts the same way filesIn does, so an expected list can be compared with a listing directly.
QStringList sorted(QStringList names)
{
    names.sort(Qt::CaseInsensitive);
    return names;
}

// A program folder of school year 24 with its settings, and an empty transfer folder.
struct Fixture
{
    explicit Fixture(FileIo &files = FileIo::standard()) : state(prompter, files)
    {
        state.views = &views;
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("24");
        state.settings.standardTransferPath = QStringLiteral("x:\\");
        saveSettings(state);
        fill(program.path(), kYearFiles + kOtherFiles, QStringLiteral("hier"));
    }

    QString programFile(const QString &name) const { return program.filePath(name); }
    QString transferFile(const QString &name) const { return transfer.filePath(name); }

    // A fixed moment by default, so the name of the folder that keeps replaced files is known in
    // advance; the tests build that name from it.
    BackupReport copy(BackupDirection direction, const BackupChoice &choice,
                      const QDateTime &now = QDateTime({2024, 5, 6}, {7, 8}))
    {
        return copyBackupSet(state, direction, choice, view, now);
    }

    QTemporaryDir program;
    QTemporaryDir transfer;
    ScriptedPrompter prompter;
    RecordingViews views;
    RecordingBackupView view;
    WorkingState state;
};

// Answers every message by one policy and records it: Retry (up to three times for one file,
// then the giving-up answer), Ignore or Abort for "Dateifehler", Cancel for the file error prompt.
class PolicyPrompter : public Prompter
{
public:
    enum class Policy { Retry, Ignore, Abort };
    explicit PolicyPrompter(Policy policy) : m_policy(policy) {}

    // Records every message as "title:text". Under Retry, a text may be answered Retry three
    // times; the fourth time ++ gives 4 > 3 and the giving-up answer follows. For AbortRetryIgnore
    // that answer is Abort under the Abort policy and Ignore otherwise, RetryCancel gets Cancel,
    // and all other boxes get Ok. The counter only moves under Retry, because && stops before the
    // ++.
    Answer ask(Icon, Buttons buttons, const QString &title, const QString &text, Answer) override
    {
        shown << title + QLatin1Char(':') + text;
        const bool retry = m_policy == Policy::Retry && ++m_retries[text] <= 3;
        switch (buttons) {
        case Buttons::AbortRetryIgnore:
            return retry ? Answer::Retry : m_policy == Policy::Abort ? Answer::Abort : Answer::Ignore;
        case Buttons::RetryCancel:
            return retry ? Answer::Retry : Answer::Cancel;
        default:
            return Answer::Ok;
        }
    }
    // Beeps and event processing do nothing, so the long sweeps below run without a user
    // interface.
    void beep() override {}
    void processEvents() override {}

    QStringList shown;

private:
    Policy m_policy;
    QMap<QString, int> m_retries;
};

// Everything a backup or restore of all groups copies.
const QStringList kCopySet = sorted(kYearFiles + QStringList{QStringLiteral("initn2.quc"), QStringLiteral("deu.qup"),
                                                            QStringLiteral("plan.qup")});

// A program folder and a transfer folder, each with a version of its own of every file of the
// copy set; the settings of both sides are valid for school year 24.
struct CopyFaultFolders
{
    CopyFaultFolders(FaultyFileIo &files, Prompter &prompter, bool restore, bool twins = false)
        : restore(restore), state(prompter, files)
    {
        state.views = &views;
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        fill(program.path(), kCopySet, QStringLiteral("hier"));
        fill(transfer.path(), kCopySet, QStringLiteral("dort"));
        for (const QString &folder : {state.transferPath, state.programFolder}) {
            WorkingState side(prompter);
            side.programFolder = folder;
            side.settings.schoolYear = QStringLiteral("24");
            side.settings.standardTransferPath = folder == state.programFolder ? QStringLiteral("x:\\")
                                                                               : QStringLiteral("y:\\");
            saveSettings(side);
        }
        state.settings.schoolYear = QStringLiteral("24");
        // The destination holds every file of the set in upper case instead.
        if (twins) {
            QDir to(destination());
            for (const QString &name : kCopySet)
                QVERIFY(to.rename(name, name.toUpper()));
        }
    }

    // Copies all four groups in the direction set at construction, at the same fixed moment as
    // Fixture::copy.
    BackupReport copy()
    {
        return copyBackupSet(state, restore ? BackupDirection::Restore : BackupDirection::Backup,
                             {true, true, true, true}, view, QDateTime({2024, 5, 6}, {7, 8}));
    }

    // A restore copies from the transfer folder into the program folder; a backup copies the other
    // way.
    QString destination() const { return restore ? program.path() : transfer.path(); }
    QString source() const { return restore ? transfer.path() : program.path(); }

    // Maps each file name in the folder to its bytes; keys follow QMap order, so key lists from
    // two calls can be compared.
    static QMap<QString, QByteArray> bytesIn(const QString &folder)
    {
        QMap<QString, QByteArray> bytes;
        for (const QString &name : filesIn(folder))
            bytes[name] = TestFiles::readBytes(QDir(folder).filePath(name));
        return bytes;
    }
    QMap<QString, QByteArray> destinationBytes() const { return bytesIn(destination()); }
    QMap<QString, QByteArray> sourceBytes() const { return bytesIn(source()); }

    // Folders in memory where the machine has them: the many syncs of these runs cost nothing.
    static QString folderTemplate()
    {
        // /dev/shm is used only when it is writable.
        const QString memory = QStringLiteral("/dev/shm");
        return QFileInfo(memory).isWritable() ? memory + QStringLiteral("/varnolith-XXXXXX") : QString();
    }

    bool restore;
    QTemporaryDir program{folderTemplate()};
    QTemporaryDir transfer{folderTemplate()};
    RecordingViews views;
    RecordingBackupView view;
    WorkingState state;
};

// The phase that copies `name`.
QString groupOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".quk")))
        return backupPhaseName(BackupGroup::Classes);
    if (name.endsWith(QLatin1String(".qup")))
        return backupPhaseName(BackupGroup::SyllabusPlans);
    if (name.endsWith(QLatin1String(".quc")))
        return backupPhaseName(BackupGroup::Settings);
    return backupPhaseName(BackupGroup::Grades);
}

// The spellings of `name` in `folder`, letter case ignored, in the order of their characters.
QStringList spellingsIn(const QString &folder, const QString &name)
{
    QStringList found = filesIn(folder);
    found.removeIf([&name](const QString &other) { return other.compare(name, Qt::CaseInsensitive) != 0; });
    found.sort(Qt::CaseSensitive);
    return found;
}

// The steps of a clean copy of all groups, in order.
QStringList cleanCopySteps(bool restore, bool twins = false)
{
    FaultyFileIo files;
    PolicyPrompter prompter(PolicyPrompter::Policy::Abort);
    CopyFaultFolders folders(files, prompter, restore, twins);
    const qsizetype before = files.steps().size();
    const BackupReport report = folders.copy();
    if (!report.failed.isEmpty() || !prompter.shown.isEmpty())
        return {};
    return files.steps().mid(before);
}

// The view calls a restore or an aborted run makes, in order; a finished backup makes none.
const QStringList kRebuild = {QStringLiteral("showYearCaption"), QStringLiteral("clearStudentFields"),
                              QStringLiteral("refreshClassList"), QStringLiteral("resetGradeColumns"),
                              QStringLiteral("listGradeListsOfYear")};

} // namespace

class TestBackupSet : public QObject
{
    Q_OBJECT

private slots:
    // Choice fields follow the group order settings, classes, grades, plans, as do the phase
    // names. For example, the defaults copy the four year files with phases 1 to 2: Schülerdaten
    // and Notendaten.
    void copiesTheChosenGroupsOfTheYear_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<BackupChoice>("choice");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<QStringList>("phases");

        // "all" adds the settings file written by saveSettings and the two plans to the year
        // files.
        const QStringList all = kYearFiles + QStringList{QStringLiteral("initn2.quc"),
                                                         QStringLiteral("deu.qup"),
                                                         QStringLiteral("plan.qup")};
        const QStringList allPhases = {QStringLiteral("Grundeinstellung"), QStringLiteral("Schülerdaten"),
                                       QStringLiteral("Notendaten"), QStringLiteral("Stoffpläne")};
        for (const bool restore : {false, true}) {
            const char *way = restore ? "restore" : "backup";
            QTest::addRow("%s defaults", way)
                << restore << defaultBackupChoice << kYearFiles << allPhases.mid(1, 2);
            QTest::addRow("%s all", way) << restore << BackupChoice{true, true, true, true} << all
                                         << allPhases;
            QTest::addRow("%s none", way)
                << restore << BackupChoice{false, false, false, false} << QStringList() << QStringList();
            QTest::addRow("%s classes", way)
                << restore << BackupChoice{false, true, false, false}
                << QStringList{QStringLiteral("10b24.quk"), QStringLiteral("5a24.quk")}
                << allPhases.mid(1, 1);
            QTest::addRow("%s plans", way)
                << restore << BackupChoice{false, false, false, true}
                << QStringList{QStringLiteral("deu.qup"), QStringLiteral("plan.qup")}
                << allPhases.mid(3, 1);
        }
    }

    // Other years' files are neither backed up nor restored; files at the destination that are
    // not part of the set stay; those that are get overwritten without asking.
    void copiesTheChosenGroupsOfTheYear()
    {
        QFETCH(bool, restore);
        QFETCH(BackupChoice, choice);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, phases);

        Fixture f;
        QString from = f.program.path();
        QString to = f.transfer.path();
        if (restore) {
            // The transfer folder holds a program folder of other content.
            TestFiles::copyFolder(f.program.path(), f.transfer.path());
            fill(f.transfer.path(), kYearFiles + kOtherFiles, QStringLiteral("dort"));
            std::swap(from, to);
        }
        // A stale grade list that a copy with grades must overwrite without asking, and a foreign
        // file that must survive every choice.
        TestFiles::writeBytes(QDir(to).filePath(QStringLiteral("m5a.n24")), "alt");
        TestFiles::writeBytes(QDir(to).filePath(QStringLiteral("fremd.txt")), "bleibt");
        // Expected destination: everything already there, with each copied name replaced by the
        // source's bytes.
        QMap<QString, QByteArray> expected;
        for (const QString &name : filesIn(to))
            expected[name] = TestFiles::readBytes(QDir(to).filePath(name));
        for (const QString &name : copied)
            expected[name] = TestFiles::readBytes(QDir(from).filePath(name));

        const BackupReport report = f.copy(restore ? BackupDirection::Restore : BackupDirection::Backup,
                                           choice);

        QCOMPARE(report.copied, copied.size());
        QVERIFY(report.failed.isEmpty());
        QVERIFY(!report.aborted);
        // The same names as expected means no file was added or removed beyond the copied ones.
        QCOMPARE(filesIn(to), sorted(expected.keys()));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(TestFiles::readBytes(QDir(to).filePath(it.key())) == it.value(), qPrintable(it.key()));
        QCOMPARE(f.view.phases, phases);
        QCOMPARE(f.view.closed, 1);
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.state.dialogResult, qint16(0));
        // Only a restore rebuilds the views.
        QCOMPARE(f.views.calls, restore ? kRebuild : QStringList());
    }

    // The school year of restored settings chooses the class files and grade lists that follow;
    // the transfer path of this run stays.
    void restoredSettingsChooseTheYear()
    {
        Fixture f;
        // A transfer-side settings file for year 25 with standard path y:\\, distinct from the
        // program's year 24 and x:\\.
        WorkingState other(f.prompter);
        other.programFolder = f.state.transferPath;
        other.settings.schoolYear = QStringLiteral("25");
        other.settings.standardTransferPath = QStringLiteral("y:\\");
        saveSettings(other);
        const QStringList year25 = {QStringLiteral("5a25.quk"), QStringLiteral("m5a.n25")};
        fill(f.transfer.path(), year25 + kYearFiles, QStringLiteral("dort"));
        const QString transferPath = f.state.transferPath;

        // Settings, classes and grades are restored. The year-25 settings choose 5a25.quk and
        // m5a.n25, so with initn2.quc that makes 3 files, and the year-24 files keep "hier".
        const BackupReport report = f.copy(BackupDirection::Restore, {true, true, true, false});

        QCOMPARE(report.copied, 3);
        QCOMPARE(f.state.settings.schoolYear, QStringLiteral("25"));
        QCOMPARE(f.state.settings.standardTransferPath, QStringLiteral("y:\\"));
        // Restored settings replace year and standard path, but not the transfer path this run is
        // using.
        QCOMPARE(f.state.transferPath, transferPath);
        for (const QString &name : year25)
            QCOMPARE(TestFiles::readBytes(f.programFile(name)), content(name, QStringLiteral("dort")));
        for (const QString &name : kYearFiles)
            QCOMPARE(TestFiles::readBytes(f.programFile(name)), content(name, QStringLiteral("hier")));
        // The catalog and class list are built from year 25 only, so 5a25.quk gives the single
        // class "5a".
        QCOMPARE(f.state.catalog.gradeListFiles, QStringList{QStringLiteral("m5a.n25")});
        QCOMPARE(f.state.classList, QStringList{QStringLiteral("5a")});
        QCOMPARE(f.views.calls, kRebuild);
    }

    // Abort once; Retry twice then Abort; or Ignore for each of the two groups the defaults list.
    // The answers count gives the expected number of questions and beeps.
    void missingDriveAsksDateifehler_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QList<Prompter::Answer>>("answers");
        QTest::addColumn<bool>("aborted");
        using A = Prompter::Answer;
        for (const bool restore : {false, true}) {
            const char *way = restore ? "restore" : "backup";
            QTest::addRow("%s abort", way) << restore << QList<A>{A::Abort} << true;
            QTest::addRow("%s retry, abort", way) << restore << QList<A>{A::Retry, A::Retry, A::Abort} << true;
            QTest::addRow("%s ignore each group", way) << restore << QList<A>{A::Ignore, A::Ignore} << false;
        }
    }

    // A transfer path on a drive that is not there: the listing of each group asks, Abort
    // closes the dialog at once and the views are rebuilt in both directions. Nothing creates a
    // folder for the missing drive.
    void missingDriveAsksDateifehler()
    {
        QFETCH(bool, restore);
        QFETCH(QList<Prompter::Answer>, answers);
        QFETCH(bool, aborted);

        Fixture f;
        f.state.transferPath = QStringLiteral("a:/");
        // A grade list is open before the run, so the test can check that rebuilding the lists
        // closes it.
        f.state.gradeList.title = QStringLiteral("Mathematik");
        f.state.gradeList.dynTest = 2;
        f.state.gradeListFile = QStringLiteral("m5a.n24");
        for (const Prompter::Answer answer : answers)
            f.prompter.expect(answer, QStringLiteral("Kontrollieren Sie das Laufwerk und die Pfadangabe!"));
        // When every group is ignored, nothing is copied and the closing report names both groups
        // whose folder could not be read.
        if (!aborted)
            f.prompter.expect(Prompter::Answer::Ok,
                              QStringLiteral("0 Dateien wurden kopiert.\nNicht kopiert, weil der Ordner "
                                             "nicht lesbar war: Schülerdaten, Notendaten"));
        const QDir current;
        const QStringList before = filesIn(f.program.path());

        const BackupReport report = f.copy(restore ? BackupDirection::Restore : BackupDirection::Backup,
                                           defaultBackupChoice);

        QVERIFY(f.prompter.done());
        QCOMPARE(report.aborted, aborted);
        QCOMPARE(report.copied, 0);
        QCOMPARE(f.view.closed, 1);
        // An abort stops after the first group's phase; ignoring goes on to show the second.
        QCOMPARE(f.view.phases.size(), aborted ? 1 : 2);
        QCOMPARE(f.prompter.beeps, answers.size());
        for (const ScriptedPrompter::Shown &shown : f.prompter.shown.mid(0, answers.size())) {
            QCOMPARE(shown.title, QStringLiteral("Dateifehler"));
            QCOMPARE(shown.icon, Prompter::Icon::Warning);
            QCOMPARE(shown.buttons, Prompter::Buttons::AbortRetryIgnore);
            // The hint that the medium may lack a needed file appears only when restoring, where
            // the missing drive is the source.
            QCOMPARE(shown.text.endsWith(QStringLiteral(
                         "\nEventuell enthält der Datenträger eine benötigte Datei nicht.")),
                     restore);
        }
        // Views are rebuilt after a restore in any case, and after an aborted backup; a backup
        // with all groups ignored leaves them alone.
        QCOMPARE(f.views.calls, restore || aborted ? kRebuild : QStringList());
        // Rebuilt lists leave no grade list open, neither on screen nor in memory.
        const bool closed = restore || aborted;
        QCOMPARE(f.state.gradeList.title.isEmpty(), closed);
        QCOMPARE(f.state.gradeList.dynTest, qint16(closed ? 0 : 2));
        QCOMPARE(f.state.gradeListFile.isEmpty(), closed);
        QCOMPARE(f.state.dialogResult, qint16(0));
        QCOMPARE(filesIn(f.program.path()), before);
        // Nothing named after the missing drive may appear, either relative to the current folder
        // or inside the program folder.
        QVERIFY(!QFileInfo::exists(QStringLiteral("a:")));
        QVERIFY(!QFileInfo::exists(f.programFile(QStringLiteral("a:"))));
    }

    // A class file or grade list that cannot be copied is skipped without a question, a settings
    // file or syllabus plan asks; everything not copied is named at the end.
    void failedCopiesAreReported()
    {
        FaultyFileIo files;
        // A read fault on a class file and a commit fault on a grade list, which are skipped
        // silently, and a write fault on a plan, which asks.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("5a24.quk"));
        files.failAt(FaultyFileIo::Step::Commit, QStringLiteral("m5a.n24"));
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("plan.qup"));
        Fixture f(files);
        f.prompter.expect(Prompter::Answer::Ignore, QStringLiteral("plan.qup"));
        // Of the 7 files in all groups, 3 fail, so 4 are copied, and the report lists the three
        // failures in copy order.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("4 Dateien wurden kopiert.\n"
                                                               "3 Dateien konnten nicht kopiert werden:\n"
                                                               "5a24.quk, m5a.n24, plan.qup"));

        const BackupReport report = f.copy(BackupDirection::Backup, {true, true, true, true});

        QVERIFY(f.prompter.done());
        QCOMPARE(report.failed, (QStringList{QStringLiteral("5a24.quk"), QStringLiteral("m5a.n24"),
                                            QStringLiteral("plan.qup")}));
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Dateifehler"));
        QCOMPARE(f.prompter.shown[1].title, QStringLiteral("Sichern von Daten"));
        QCOMPARE(f.prompter.shown[1].icon, Prompter::Icon::Warning);
        // The transfer folder holds only the four copies that succeeded; each failed file left
        // nothing behind.
        QCOMPARE(filesIn(f.transfer.path()),
                 (QStringList{QStringLiteral("10b24.quk"), QStringLiteral("d10b.n24"),
                              QStringLiteral("deu.qup"), QStringLiteral("initn2.quc")}));
    }

    // A backup set without settings file: the restore asks, Ignore goes on with the class files
    // under the settings as they were, and the settings file is named at the end.
    void missingSettingsFileCanBeIgnored()
    {
        Fixture f;
        // The transfer folder gets year files but no settings file, so restoring the settings
        // group finds nothing to copy.
        fill(f.transfer.path(), kYearFiles, QStringLiteral("dort"));
        f.prompter.expect(Prompter::Answer::Ignore,
                          QStringLiteral("Eventuell enthält der Datenträger eine benötigte Datei nicht."));
        // The two class files are copied, and the missing settings file is counted as not copied.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("2 Dateien wurden kopiert.\n"
                                                               "1 Datei konnte nicht kopiert werden:\n"
                                                               "initn2.quc"));
        const BackupReport report = f.copy(BackupDirection::Restore, {true, true, false, false});
        QVERIFY(f.prompter.done());
        QVERIFY(!report.aborted);
        // The settings stayed as they were, because none were restored.
        QCOMPARE(f.state.settings.schoolYear, QStringLiteral("24"));
        QCOMPARE(TestFiles::readBytes(f.programFile(QStringLiteral("5a24.quk"))),
                 content(QStringLiteral("5a24.quk"), QStringLiteral("dort")));
    }

    void halfWayFailureKeepsThePreviousFile_data()
    {
        QTest::addColumn<FaultyFileIo::Step>("step");
        QTest::newRow("create") << FaultyFileIo::Step::Create;
        QTest::newRow("write") << FaultyFileIo::Step::Write;
        QTest::newRow("commit") << FaultyFileIo::Step::Commit;
    }

    // In both directions: the destination keeps its previous file whole and no temporary file
    // is left beside it.
    void halfWayFailureKeepsThePreviousFile()
    {
        QFETCH(FaultyFileIo::Step, step);
        // Each row runs both directions, each with its own FaultyFileIo and folders.
        for (const bool restore : {false, true}) {
            FaultyFileIo files;
            Fixture f(files);
            const QString name = QStringLiteral("m5a.n24");
            QString to = f.transfer.path();
            if (restore) {
                // A restore replaces the program's own files; a backup is given a stale "alt"
                // grade list at the transfer side to replace.
                fill(f.transfer.path(), kYearFiles, QStringLiteral("dort"));
                to = f.program.path();
            } else {
                TestFiles::writeBytes(f.transferFile(name), "alt");
            }
            const QByteArray previous = TestFiles::readBytes(QDir(to).filePath(name));
            const QStringList before = filesIn(to);
            // The fault is tied to the destination path of the grade list, so only the write into
            // that folder fails.
            files.failAt(step, QDir(to).filePath(name));
            // A grade list fails without a question, so the closing report is the only message.
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("1 Datei konnte nicht kopiert werden:\nm5a.n24"));

            const BackupReport report =
                f.copy(restore ? BackupDirection::Restore : BackupDirection::Backup, defaultBackupChoice);

            QCOMPARE(report.failed, QStringList{name});
            // The defaults copy four year files; with the grade list failing, 3 remain.
            QCOMPARE(report.copied, 3);
            QCOMPARE(TestFiles::readBytes(QDir(to).filePath(name)), previous);
            // No temporary or partial file remains. A restore's destination keeps the same names,
            // while a backup adds just the three files that were copied.
            QCOMPARE(filesIn(to), sorted(before + (restore ? QStringList() : QStringList{
                                                       QStringLiteral("10b24.quk"), QStringLiteral("5a24.quk"),
                                                       QStringLiteral("d10b.n24")})));
        }
    }

    // Before a restore replaces a file of the program folder, the file is kept in a dated folder;
    // a second restore in the same minute keeps the state it replaces in a folder of its own. A
    // file new to the program folder has nothing to keep.
    void restoreKeepsTheReplacedFiles()
    {
        Fixture f;
        fill(f.transfer.path(), kYearFiles + QStringList{QStringLiteral("7c24.quk")}, QStringLiteral("dort"));
        // The folder for kept files is named from the fixed moment of the copy.
        const QString kept = f.programFile(QStringLiteral("Vor dem Rücklesen 2024-05-06 07-08-00"));
        const QString second = kept + QStringLiteral(" (2)");

        f.copy(BackupDirection::Restore, defaultBackupChoice);
        // 7c24.quk was new to the program folder, so only the four replaced year files are kept.
        QCOMPARE(filesIn(kept), kYearFiles);
        fill(f.transfer.path(), kYearFiles, QStringLiteral("noch einmal"));
        // The second restore runs at the same fixed moment, so its kept files need the " (2)"
        // folder.
        f.copy(BackupDirection::Restore, defaultBackupChoice);

        QCOMPARE(filesIn(kept), kYearFiles);
        // The second folder holds all five files, 7c24.quk included, since by then it was in the
        // program folder.
        QCOMPARE(filesIn(second), sorted(kYearFiles + QStringList{QStringLiteral("7c24.quk")}));
        QCOMPARE(TestFiles::readBytes(QDir(second).filePath(QStringLiteral("7c24.quk"))),
                 content(QStringLiteral("7c24.quk"), QStringLiteral("dort")));
        for (const QString &name : kYearFiles) {
            QCOMPARE(TestFiles::readBytes(QDir(kept).filePath(name)), content(name, QStringLiteral("hier")));
            QCOMPARE(TestFiles::readBytes(QDir(second).filePath(name)), content(name, QStringLiteral("dort")));
            QCOMPARE(TestFiles::readBytes(f.programFile(name)), content(name, QStringLiteral("noch einmal")));
        }
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // A file that cannot be kept is not replaced.
    void fileThatCannotBeKeptStays()
    {
        FaultyFileIo files;
        // Creating the folder for kept files fails, so no replaced file can be kept first.
        files.failAt(FaultyFileIo::Step::MakeFolder, QStringLiteral("Vor dem Rücklesen"));
        Fixture f(files);
        fill(f.transfer.path(), {QStringLiteral("5a24.quk"), QStringLiteral("7c24.quk")}, QStringLiteral("dort"));
        // 7c24.quk is new and needs no keeping, so it is copied; 5a24.quk would replace a file and
        // is reported instead.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("1 Datei wurde kopiert.\n1 Datei konnte nicht kopiert werden:\n5a24.quk"));

        f.copy(BackupDirection::Restore, {false, true, false, false});

        QVERIFY(f.prompter.done());
        QCOMPARE(TestFiles::readBytes(f.programFile(QStringLiteral("5a24.quk"))),
                 content(QStringLiteral("5a24.quk"), QStringLiteral("hier")));
        QCOMPARE(TestFiles::readBytes(f.programFile(QStringLiteral("7c24.quk"))),
                 content(QStringLiteral("7c24.quk"), QStringLiteral("dort")));
    }

    // For each direction, every step of the clean run gets four rows: one failure answered Retry
    // or Ignore, and a permanent failure answered Retry (which gives up after three) or Abort. The
    // row name carries the step's label.
    void everyFailedStepKeepsOldOrNewFiles_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<PolicyPrompter::Policy>("policy");
        for (const bool restore : {false, true}) {
            const QStringList steps = cleanCopySteps(restore);
            QVERIFY(steps.size() >= 40);
            using Policy = PolicyPrompter::Policy;
            const QList<std::pair<bool, Policy>> ways = {
                {false, Policy::Retry}, {false, Policy::Ignore}, {true, Policy::Retry}, {true, Policy::Abort}};
            for (int n = 1; n <= steps.size(); ++n) {
                for (const auto &[forGood, policy] : ways) {
                    const char *answer = policy == Policy::Retry ? "Retry" : policy == Policy::Ignore ? "Ignore" : "Abort";
                    QTest::addRow("%s, step %d (%s), %s, %s", restore ? "restore" : "backup", n,
                                  qPrintable(steps[n - 1]), forGood ? "for good" : "once", answer)
                        << restore << n << forGood << policy;
                }
            }
        }
    }

    // Every step of a backup and of a restore of all groups fails in turn, once or for good,
    // and the user retries, ignores or aborts: each file at the destination is its previous or
    // its new version, whole; no temporary file is left; a file that is not new is named in a
    // message (the file error prompt or the closing report), never passed over in silence.
    void everyFailedStepKeepsOldOrNewFiles()
    {
        QFETCH(bool, restore);
        QFETCH(int, step);
        QFETCH(bool, forGood);
        QFETCH(PolicyPrompter::Policy, policy);
        FaultyFileIo files;
        PolicyPrompter prompter(policy);
        CopyFaultFolders folders(files, prompter, restore);
        const QMap<QString, QByteArray> before = folders.destinationBytes();
        const QMap<QString, QByteArray> source = folders.sourceBytes();

        // The step index is offset by the steps setup already logged, so step n counts from the
        // copy's start as in cleanCopySteps.
        files.failStep(int(files.steps().size()) + step, forGood);
        const BackupReport report = folders.copy();
        // Checks that the chosen step really happened and failed.
        QVERIFY(files.failures > 0);

        const QMap<QString, QByteArray> after = folders.destinationBytes();
        // The destination already held every file of the set, so equal key lists mean no temporary
        // file was left and none was lost.
        QCOMPARE(after.keys(), before.keys());
        const QString messages = prompter.shown.join(QLatin1Char('\n'));
        for (const QString &name : kCopySet) {
            const QByteArray &found = after[name];
            QVERIFY2(found == before[name] || found == source[name], qPrintable(name));
            // A file left in its old state must be in failed or in a skipped group, and named by
            // file or group in some message, unless the run was aborted.
            if (found != source[name] && !report.aborted) {
                const QString group = groupOf(name);
                QVERIFY2(report.failed.contains(name) || report.skippedGroups.contains(group), qPrintable(name));
                QVERIFY2(messages.contains(name) || messages.contains(group), qPrintable(name + QLatin1String(" untold")));
            }
        }
        // A run with nothing to report copied all 7 files, for example after one failure was
        // retried successfully.
        if (report.failed.isEmpty() && report.skippedGroups.isEmpty() && !report.aborted)
            QCOMPARE(report.copied, int(kCopySet.size()));
    }


    // Regression: a copy beside a file whose name differs only in letter case ("5a24.quk" onto
    // "5A24.quk") left both, and the program went on loading the old one. Now the copy replaces
    // the other spelling, a restore keeps it first, and one file remains, under the source's
    // name (the settings file under the name the program reads).
    void caseTwinsLeaveOneFile_data()
    {
        // present lists the destination's spellings before the copy and remains the only spelling
        // expected after it. copied is the count for the one group chosen: classes and grades copy
        // two year files each, settings one file.
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("from");        // the source's spelling
        QTest::addColumn<QStringList>("present"); // the destination's spellings before
        QTest::addColumn<QString>("remains");
        QTest::addColumn<int>("copied");
        // Turns a list of C strings into a QStringList for the rows.
        const auto names = [](std::initializer_list<const char *> list) {
            QStringList result;
            for (const char *name : list)
                result << QString::fromLatin1(name);
            return result;
        };
        const int settings = int(BackupGroup::Settings);
        const int classes = int(BackupGroup::Classes);
        const int grades = int(BackupGroup::Grades);
        QTest::newRow("restore, class file onto upper case") << true << classes << "5a24.quk"
                                                             << names({"5A24.quk"}) << "5a24.quk" << 2;
        QTest::newRow("restore, upper-case class file") << true << classes << "5A24.quk"
                                                        << names({"5a24.quk"}) << "5A24.quk" << 2;
        QTest::newRow("restore, onto both spellings") << true << classes << "5a24.quk"
                                                      << names({"5A24.quk", "5a24.quk"}) << "5a24.quk" << 2;
        QTest::newRow("restore, grade list") << true << grades << "M5a.n24" << names({"m5a.n24"})
                                             << "M5a.n24" << 2;
        QTest::newRow("restore, settings beside a twin") << true << settings << "initn2.quc"
                                                         << names({"initn2.quc", "INITN2.QUC"})
                                                         << "initn2.quc" << 1;
        // A settings file spelled in upper case is restored under the lower-case name the program
        // reads.
        QTest::newRow("restore, settings spelled in upper case") << true << settings << "INITN2.QUC"
                                                                 << names({"initn2.quc"}) << "initn2.quc" << 1;
        QTest::newRow("backup, class file onto an older twin") << false << classes << "5a24.quk"
                                                               << names({"5A24.quk"}) << "5a24.quk" << 2;
        QTest::newRow("backup, grade list") << false << grades << "m5a.n24" << names({"M5A.N24"})
                                            << "m5a.n24" << 2;
        QTest::newRow("backup, settings") << false << settings << "initn2.quc" << names({"INITN2.QUC"})
                                          << "initn2.quc" << 1;
    }
    void caseTwinsLeaveOneFile()
    {
        QFETCH(bool, restore);
        QFETCH(int, group);
        QFETCH(QString, from);
        QFETCH(QStringList, present);
        QFETCH(QString, remains);
        Fixture f;
        fill(f.transfer.path(), kYearFiles, QStringLiteral("dort"));
        const QString source = restore ? f.transfer.path() : f.program.path();
        const QString destination = restore ? f.program.path() : f.transfer.path();
        // Removes every spelling of the name from both sides, so only the spellings the row sets
        // up below exist.
        for (const QString &folder : {source, destination}) {
            for (const QString &name : spellingsIn(folder, from))
                QVERIFY(QFile::remove(QDir(folder).filePath(name)));
        }
        QByteArray sent = content(from, QStringLiteral("neu"));
        // The settings row needs a valid settings file. One is written with standard path y:\\,
        // its bytes are taken as what is sent, and it is deleted so it can be rewritten under the
        // row's spelling.
        if (group == int(BackupGroup::Settings)) {
            // A settings file of its own, told apart by its transfer path.
            ScriptedPrompter quiet;
            WorkingState side(quiet);
            side.programFolder = f.transfer.path() + QLatin1Char('/');
            side.settings.schoolYear = QStringLiteral("24");
            side.settings.standardTransferPath = QStringLiteral("y:\\");
            saveSettings(side);
            sent = TestFiles::readBytes(f.transferFile(QStringLiteral("initn2.quc")));
            QFile::remove(f.transferFile(QStringLiteral("initn2.quc")));
        }
        TestFiles::writeBytes(QDir(source).filePath(from), sent);
        for (const QString &name : present)
            TestFiles::writeBytes(QDir(destination).filePath(name), content(name, QStringLiteral("alt")));
        BackupChoice choice = {false, false, false, false};
        // The choice is indexed by the group's number, so exactly the row's group is copied.
        choice[std::size_t(group)] = true;

        const BackupReport report = f.copy(restore ? BackupDirection::Restore : BackupDirection::Backup, choice);

        QVERIFY(f.prompter.shown.isEmpty());
        QVERIFY(report.failed.isEmpty());
        QTEST(report.copied, "copied");
        // Exactly one spelling remains, holding the bytes sent.
        QCOMPARE(spellingsIn(destination, from), QStringList{remains});
        QCOMPARE(TestFiles::readBytes(QDir(destination).filePath(remains)), sent);
        const QString kept = f.programFile(QStringLiteral("Vor dem Rücklesen 2024-05-06 07-08-00"));
        if (restore) {
            // Sorted case-sensitively to match the order spellingsIn returns.
            present.sort(Qt::CaseSensitive);
            QCOMPARE(spellingsIn(kept, from), present);
            for (const QString &name : present)
                QCOMPARE(TestFiles::readBytes(QDir(kept).filePath(name)), content(name, QStringLiteral("alt")));
        } else {
            // A backup keeps nothing, so no dated folder is made.
            QVERIFY(!QFileInfo::exists(kept));
        }
        if (restore && group == int(BackupGroup::Settings))
            QCOMPARE(f.state.settings.standardTransferPath, QStringLiteral("y:\\"));
    }

    // On the faulty file layer: a twin that cannot be kept or a copy that fails leaves the twin
    // alone and names the file; a twin that cannot be removed after the copy is named too.
    void caseTwinFailuresAreReported_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<FaultyFileIo::Step>("step");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("message");
        // The two closing reports: one file failed, or both copied but the old spelling could not
        // be deleted.
        const QString failed = QStringLiteral("1 Datei wurde kopiert.\n1 Datei konnte nicht kopiert werden:\n5a24.quk");
        const QString left = QStringLiteral("2 Dateien wurden kopiert.\nNicht gelöscht, obwohl die kopierte Datei "
                                            "denselben Namen in anderer Schreibweise hat: 5A24.quk");
        // where is the path fragment the fault is tied to: the kept copy of the twin, the copied
        // file, or the twin itself.
        QTest::newRow("restore, twin not kept") << true << FaultyFileIo::Step::Create
                                                << QStringLiteral("Rücklesen 2024-05-06 07-08-00/5A24.quk")
                                                << QStringList{QStringLiteral("5A24.quk")} << failed;
        QTest::newRow("restore, copy fails") << true << FaultyFileIo::Step::Commit << QStringLiteral("/5a24.quk")
                                             << QStringList{QStringLiteral("5A24.quk")} << failed;
        QTest::newRow("backup, copy fails") << false << FaultyFileIo::Step::Create << QStringLiteral("/5a24.quk")
                                            << QStringList{QStringLiteral("5A24.quk")} << failed;
        QTest::newRow("restore, twin not removed") << true << FaultyFileIo::Step::Remove << QStringLiteral("5A24.quk")
                                                   << QStringList{QStringLiteral("5A24.quk"), QStringLiteral("5a24.quk")}
                                                   << left;
        QTest::newRow("backup, twin not removed") << false << FaultyFileIo::Step::Remove << QStringLiteral("5A24.quk")
                                                  << QStringList{QStringLiteral("5A24.quk"), QStringLiteral("5a24.quk")}
                                                  << left;
    }
    void caseTwinFailuresAreReported()
    {
        QFETCH(bool, restore);
        QFETCH(FaultyFileIo::Step, step);
        QFETCH(QString, where);
        QFETCH(QStringList, remaining);
        QFETCH(QString, message);
        FaultyFileIo files;
        Fixture f(files);
        fill(f.transfer.path(), kYearFiles, QStringLiteral("dort"));
        const QString destination = restore ? f.program.path() : f.transfer.path();
        const QString twin = QDir(destination).filePath(QStringLiteral("5A24.quk"));
        // The destination's class file becomes the upper-case twin the copy meets.
        QVERIFY(QFile::rename(QDir(destination).filePath(QStringLiteral("5a24.quk")), twin));
        const QByteArray old = TestFiles::readBytes(twin);
        files.failAt(step, where);
        f.prompter.expect(Prompter::Answer::Ok, message);

        f.copy(restore ? BackupDirection::Restore : BackupDirection::Backup, {false, true, false, false});

        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().text, message);
        QCOMPARE(spellingsIn(destination, QStringLiteral("5a24.quk")), remaining);
        // When only the twin remains, its bytes are untouched.
        if (remaining.size() == 1)
            QCOMPARE(TestFiles::readBytes(twin), old);
    }

    void everyFailedStepLeavesOneSpelling_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<PolicyPrompter::Policy>("policy");
        for (const bool restore : {false, true}) {
            const QStringList steps = cleanCopySteps(restore, true);
            QVERIFY(steps.size() >= 40);
            using Policy = PolicyPrompter::Policy;
            for (int n = 1; n <= steps.size(); ++n) {
                // Two ways per step: one failure answered Ignore, or a permanent failure answered
                // Abort.
                for (const auto &[forGood, policy] : {std::pair{false, Policy::Ignore}, std::pair{true, Policy::Abort}}) {
                    QTest::addRow("%s, step %d (%s), %s", restore ? "restore" : "backup", n,
                                  qPrintable(steps[n - 1]), forGood ? "for good, abort" : "once, ignore")
                        << restore << n << forGood << policy;
                }
            }
        }
    }

    // The destination holds every file of the set in upper case; every step fails in turn. Each
    // file is then either its old spelling with its old bytes, named in a message unless the
    // run was aborted, or the new file alone under the source's name: never both.
    void everyFailedStepLeavesOneSpelling()
    {
        QFETCH(bool, restore);
        QFETCH(int, step);
        QFETCH(bool, forGood);
        QFETCH(PolicyPrompter::Policy, policy);
        FaultyFileIo files;
        PolicyPrompter prompter(policy);
        CopyFaultFolders folders(files, prompter, restore, true);
        const QMap<QString, QByteArray> before = folders.destinationBytes();
        const QMap<QString, QByteArray> source = folders.sourceBytes();

        // Same step offset as in everyFailedStepKeepsOldOrNewFiles.
        files.failStep(int(files.steps().size()) + step, forGood);
        const BackupReport report = folders.copy();
        QVERIFY(files.failures > 0);

        const QString messages = prompter.shown.join(QLatin1Char('\n'));
        for (const QString &name : kCopySet) {
            const QString twin = name.toUpper();
            const QStringList found = spellingsIn(folders.destination(), name);
            // Only the source's spelling is left, which must hold the source's bytes.
            if (found == QStringList{name}) {
                QVERIFY2(TestFiles::readBytes(QDir(folders.destination()).filePath(name)) == source[name], qPrintable(name));
                continue;
            }
            // Both only when the copy reported a failure after its file was in place (a failed
            // sync of the folder), and then the file is named.
            QVERIFY2(found == QStringList{twin} || found == (QStringList{twin, name}), qPrintable(name));
            // Otherwise the upper-case twin keeps its old bytes, whether or not the new file sits
            // beside it.
            QVERIFY2(TestFiles::readBytes(QDir(folders.destination()).filePath(twin)) == before[twin], qPrintable(name));
            if (found.size() == 2)
                QVERIFY2(messages.contains(name) && files.steps().contains(QStringLiteral("Sync ") + name), qPrintable(name));
            if (!report.aborted)
                QVERIFY2(messages.contains(name) || messages.contains(groupOf(name)), qPrintable(name + QLatin1String(" untold")));
        }
    }

    // A backup to a folder restored into a fresh program folder gives the same bytes.
    void backupAndRestoreGiveIdenticalFiles()
    {
        Fixture f;
        // Backs up all groups from the filled program folder into the transfer folder.
        f.copy(BackupDirection::Backup, {true, true, true, true});

        QTemporaryDir fresh;
        ScriptedPrompter prompter;
        // A fresh state with no settings; the school year must come from the restored settings
        // file.
        WorkingState state(prompter);
        state.programFolder = fresh.path() + QLatin1Char('/');
        state.transferPath = f.state.transferPath;
        RecordingBackupView view;
        // A fresh program folder has nothing to replace, so the listing must equal the set
        // exactly.
        const BackupReport report =
            copyBackupSet(state, BackupDirection::Restore, {true, true, true, true}, view);

        const QStringList set = sorted(kYearFiles + QStringList{QStringLiteral("initn2.quc"),
                                                               QStringLiteral("deu.qup"),
                                                               QStringLiteral("plan.qup")});
        QCOMPARE(report.copied, set.size());
        QCOMPARE(filesIn(fresh.path()), set);
        for (const QString &name : set)
            QVERIFY2(TestFiles::readBytes(fresh.filePath(name)) == TestFiles::readBytes(f.programFile(name)),
                     qPrintable(name));
        // The year came back from the restored settings file.
        QCOMPARE(state.settings.schoolYear, QStringLiteral("24"));
        QVERIFY(prompter.shown.isEmpty());
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBackupSet)
#include "test_backupset.moc"
