#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "state/workingstate.h"
#include "faultrun.h"
#include "killedrun.h"
#include "memorytemp.h"
#include "platform/cancellingprompter.h"
#include "recordingviews.h"
#include "safety/encryptedbackup.h"
#include "slowfileio.h"
#include "testfiles.h"

namespace {

const QByteArray kPassword = QByteArrayLiteral("Schulhof-Linde 7");
const QString kArchive = QStringLiteral("Stick/Varnolith-Sicherung.vnb");
constexpr BackupChoice kAll = {true, true, true, true};

struct NullView : BackupView
{
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

// The files of the archive every restore reads: the fixture's class, grade list and settings and
// a syllabus plan of several chunks.
ArchiveFiles archivedFiles()
{
    const QString data = TestFiles::dataFolder(QStringLiteral("gradelist-worked")) + QLatin1Char('/');
    ArchiveFiles files;
    for (const QString &name : {QStringLiteral("initn2.quc"), QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")})
        files.append({name, TestFiles::readBytes(data + name)});
    files.append({QStringLiteral("mathe7.qup"), QByteArray(3 * EncryptedArchive::chunkSize, 'S')});
    return files;
}

const QByteArray &oldArchive()
{
    static const QByteArray bytes = EncryptedArchive::seal(archivedFiles(), kPassword, EncryptedArchive::smallestLimits);
    return bytes;
}

// A program folder whose class file and grade list differ from the archive's, and the archive
// in its "Stick".
struct World
{
    World() : state(prompter, slow)
    {
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), dir.path());
        for (const QString &name : {QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")})
            TestFiles::writeBytes(dir.filePath(name), TestFiles::readBytes(dir.filePath(name)) + " 1 \r\n");
        QDir(dir.path()).mkdir(QStringLiteral("Stick"));
        TestFiles::writeBytes(dir.filePath(kArchive), oldArchive());
        state.views = &views;
        state.programFolder = dir.path() + QLatin1Char('/');
        state.transferPath = dir.filePath(QStringLiteral("Stick")) + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
    }

    void run(bool backup)
    {
        NullView view;
        QByteArray password = kPassword;
        if (backup)
            backupEncrypted(state, kAll, password, view, EncryptedArchive::smallestLimits);
        else
            restoreEncrypted(state, kAll, password, view, QDateTime({2024, 5, 6}, {7, 8}));
    }

    QTemporaryDir dir;
    SlowFileIo slow;
    CancellingPrompter prompter;
    RecordingViews views;
    WorkingState state;
};

bool isTemporary(const QString &name, const FolderSnapshot &before, const FolderSnapshot &clean)
{
    return before.find(name) == before.end() && clean.find(name) == clean.end();
}

// What is wrong after a killed run: a file of before gone, or a file that is neither its
// version before nor its version after a whole run. The archive after a backup is its old bytes
// or opens to the program folder's files. Empty when all holds.
QString checkKilled(bool backup, const FolderSnapshot &before, const FolderSnapshot &after,
                    const FolderSnapshot &clean)
{
    for (const auto &[name, bytes] : before) {
        if (after.find(name) == after.end())
            return QStringLiteral("lost ") + name;
    }
    for (const auto &[name, bytes] : after) {
        if (isTemporary(name, before, clean))
            continue; // a temporary file of a replacement, never taken up by the program
        if (backup && name == kArchive) {
            ArchiveFiles files;
            if (bytes == before.at(name))
                continue;
            if (EncryptedArchive::open(bytes, kPassword, files) != EncryptedArchive::Error::None)
                return QStringLiteral("the archive is broken");
            for (const ArchiveFile &file : std::as_const(files)) {
                if (file.bytes != before.at(file.name))
                    return QStringLiteral("the archive holds another ") + file.name;
            }
            continue;
        }
        const auto old = before.find(name);
        const auto wanted = clean.find(name);
        if ((old == before.end() || old->second != bytes) && (wanted == clean.end() || wanted->second != bytes))
            return QStringLiteral("broken ") + name;
    }
    return {};
}

} // namespace

// The encrypted backup and restore killed at random moments: the archive is its old or its new
// version, every file of the program folder its old or its restored one.
class TestKilledEncryptedBackup : public QObject
{
    Q_OBJECT

private slots:
    void killedRunLeavesOldOrNew_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup") << true;
        QTest::newRow("restore") << false;
    }
    void killedRunLeavesOldOrNew()
    {
        QFETCH(bool, backup);
        const TempOnMemory memory;
        qint64 runUs = 0;
        FolderSnapshot clean;
        {
            World world;
            QElapsedTimer timing;
            timing.start();
            SlowFileIo::slow = true;
            world.run(backup);
            SlowFileIo::slow = false;
            runUs = std::max<qint64>(100, timing.nsecsElapsed() / 1000);
            clean = snapshotFolder(world.dir.path());
        }
        int killed = 0;
        int done = 0;
        qint64 windowUs = runUs * 6 / 5;
        QElapsedTimer budget;
        budget.start();
        while (killed + done < 150 && budget.elapsed() < 4000) {
            World world;
            const FolderSnapshot before = snapshotFolder(world.dir.path());
            bool wasKilled = false;
            runKilledAtRandomMoment([&] { world.run(backup); }, windowUs, wasKilled);
            if (QTest::currentTestFailed())
                return;
            ++(wasKilled ? killed : done);
            windowUs = wasKilled ? std::min(windowUs * 21 / 20 + 1, 4 * runUs) : windowUs * 4 / 5;
            const QString problem = checkKilled(backup, before, snapshotFolder(world.dir.path()), clean);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("run %1: ").arg(killed + done) + problem));
        }
        qInfo("%d runs killed, %d ended by themselves (a run takes about %lld us)", killed, done, runUs);
        QVERIFY(killed >= 10);
    }
};

QTEST_MAIN(TestKilledEncryptedBackup)
#include "test_killedencryptedbackup.moc"
