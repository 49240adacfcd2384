/*
 * Checks that a save which cannot write its file shows the file error prompt and leaves the old
 * file and the folder's file list unchanged. The faults are a read-only folder, a read-only file
 * in a read-only folder, and a full disk, which is simulated by a file size limit. Each save runs
 * in a forked child, so the size limit and any privilege drop stay in that child. The child sends
 * back a done flag on the first line, followed by one line per prompt it was shown. The same save
 * is then repeated in the test process to prove that it really changes the file.
 */
#include <csignal>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTest>

#include "gradebookfolder.h"
#include "platform/prompter.h"

namespace {

// Full has no permission change; it is made by limiting file size in the child.
enum class Disk { ReadOnlyFolder, ReadOnlyFileAndFolder, Full };

// Answers Retry to the first message and Cancel to every later one, and records them.
class RetryOncePrompter : public Prompter
{
public:
    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer) override
    {
        // Newlines in the text become spaces so that each prompt takes exactly one line of the
        // child's report.
        shown << QStringLiteral("%1|%2|%3|%4")
                     .arg(title)
                     .arg(static_cast<int>(icon))
                     .arg(static_cast<int>(buttons))
                     .arg(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        // A save that keeps failing is therefore prompted exactly twice, once answered Retry and
        // once Cancel, which the test counts.
        return shown.size() == 1 ? Answer::Retry : Answer::Cancel;
    }
    void beep() override {}
    void processEvents() override {}

    QStringList shown;
};

// What a save run in a child process reported.
struct ChildSave
{
    // Set only when the child exited with status 0 and its report was read.
    bool ran = false;
    bool reportedDone = false;
    QStringList shown;
};

// Runs the save in a forked child after `prepare` has set the child's limits; the child's
// prompter answers Retry, then Cancel.
ChildSave saveInChild(WorkingState &state, SaveRoutine routine, const std::function<bool()> &prepare)
{
    ChildSave result;
    int channel[2];
    if (::pipe(channel) != 0)
        return result;
    const pid_t child = ::fork();
    // Child branch: exit code 2 means prepare failed and 3 means a short write; the parent treats
    // any nonzero status as not run.
    if (child == 0) {
        ::close(channel[0]);
        if (!prepare())
            ::_exit(2);
        RetryOncePrompter prompter;
        // The copy is built around the child's own prompter, so prompts are recorded where they
        // can be reported.
        WorkingState copy(prompter, state.files);
        copy.programFolder = state.programFolder;
        copy.settings = state.settings;
        copy.activeClass = state.activeClass;
        copy.roster = state.roster;
        copy.gradeList = state.gradeList;
        copy.gradeListFile = state.gradeListFile;
        const bool done = runSave(copy, routine);
        const QByteArray report =
            (QString::number(done ? 1 : 0) + QLatin1Char('\n') + prompter.shown.join(QLatin1Char('\n')))
                .toUtf8();
        const bool sent = ::write(channel[1], report.constData(), report.size()) == report.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    // Reads until end of file, which comes when the child exits; the parent closes its write end
    // first, otherwise the read would never end.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    // A failed fork also lands here and returns with ran still false.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return result;
    QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
    result.ran = true;
    // For the report "0\nA\nB", reportedDone is false and shown is [A, B].
    result.reportedDone = lines.takeFirst() == QLatin1String("1");
    result.shown = lines;
    return result;
}

bool dropToUnprivilegedUser(uid_t uid, gid_t gid)
{
    // Groups and gid are changed before uid, because after setuid the process may no longer change
    // them; the geteuid check confirms the drop.
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0
        && ::geteuid() == uid;
}

bool limitFileSize(rlim_t bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

// Saves into a program folder that the user may not write to, and onto a full disk, show the
// file error prompt and keep the previous file whole.
class TestDiskFaults : public QObject
{
    Q_OBJECT

private slots:
    // Builds nine rows, one for each pair of save routine and disk fault.
    void saveKeepsOldFile_data()
    {
        QTest::addColumn<SaveRoutine>("routine");
        QTest::addColumn<Disk>("disk");
        const QList<std::pair<const char *, SaveRoutine>> routines = {
            {"grade list", SaveRoutine::GradeList},
            {"class", SaveRoutine::Class},
            {"settings", SaveRoutine::Settings}};
        const QList<std::pair<const char *, Disk>> disks = {
            {"read-only folder", Disk::ReadOnlyFolder},
            {"read-only file and folder", Disk::ReadOnlyFileAndFolder},
            {"full disk", Disk::Full}};
        for (const auto &[routineName, routine] : routines) {
            for (const auto &[diskName, disk] : disks)
                QTest::addRow("%s, %s", routineName, diskName) << routine << disk;
        }
    }

    void saveKeepsOldFile()
    {
        QFETCH(SaveRoutine, routine);
        QFETCH(Disk, disk);
        RetryOncePrompter loading;
        GradeBookFolder folder(loading);
        QVERIFY(folder.isValid());
        WorkingState &state = folder.state();
        const QString name = fileSavedBy(routine);
        const QString path = folder.path(name);
        const QByteArray before = folder.bytes(name);
        const QStringList namesBefore = folder.fileNames();
        changeWhatIsSaved(state, routine);

        std::function<bool()> prepare;
        if (disk == Disk::Full) {
            // Any write that would take a file past 64 bytes fails, so the save cannot complete.
            prepare = [] { return limitFileSize(64); };
        } else {
            const bool root = ::geteuid() == 0;
            const passwd *nobody = root ? ::getpwnam("nobody") : nullptr;
            if (root && !nobody)
                QSKIP("running as root and no user \"nobody\" to drop to: a read-only folder "
                      "cannot be made for root");
            const uid_t uid = root ? nobody->pw_uid : ::geteuid();
            const gid_t gid = root ? nobody->pw_gid : ::getegid();
            // Root owns the folder and the user may only read it; as an unprivileged user the
            // folder's write permission is taken away instead.
            const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
            const QFile::Permissions folderPermissions = readable | QFile::ExeOwner | QFile::ExeGroup
                | QFile::ExeOther | (root ? QFile::WriteOwner : QFile::Permissions());
            QVERIFY(QFile::setPermissions(folder.folder(), folderPermissions));
            const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
            // ReadOnlyFolder leaves the file itself writable, so only the folder's missing write
            // permission blocks the save.
            QVERIFY(QFile::setPermissions(path, disk == Disk::ReadOnlyFolder ? readable | writable
                                                                             : readable));
            // Root bypasses permission checks, so a root child must first become the unprivileged
            // user.
            prepare = [root, uid, gid] { return !root || dropToUnprivilegedUser(uid, gid); };
        }

        const ChildSave result = saveInChild(state, routine, prepare);
        // Owner write is restored before any check can fail, so the folder can be cleaned up and
        // the later save in this process can write.
        QFile::setPermissions(folder.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(result.ran, "the child process did not run to its end");
        QVERIFY2(!result.reportedDone, "a failed save was reported as done");
        QCOMPARE(result.shown.size(), 2);
        for (const QString &shown : result.shown) {
            QVERIFY2(shown.startsWith(QStringLiteral("Fehler aufgetreten|%1|%2|")
                                          .arg(static_cast<int>(Prompter::Icon::Warning))
                                          .arg(static_cast<int>(Prompter::Buttons::RetryCancel))),
                     qPrintable(shown));
            QVERIFY2(shown.contains(name), qPrintable(shown));
        }
        // Both the bytes and the list of names must match, so neither a changed file nor a
        // leftover file is accepted.
        QCOMPARE(folder.bytes(name), before);
        QCOMPARE(folder.fileNames(), namesBefore);

        // The same save in this process, with no limit, does change the file.
        QVERIFY(runSave(state, routine));
        QVERIFY(folder.bytes(name) != before);
    }
};

QTEST_GUILESS_MAIN(TestDiskFaults)
#include "test_diskfaults.moc"
