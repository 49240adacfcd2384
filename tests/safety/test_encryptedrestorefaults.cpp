#include <QDir>
#include <QTest>

#include <memory>

#include "state/workingstate.h"
#include "faultrun.h"
#include "recordingviews.h"
#include "safety/encryptedbackup.h"
#include "testfiles.h"

namespace {

const QByteArray kPassword = QByteArrayLiteral("Schulhof-Linde 7");

struct SilentView : BackupView
{
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

// The archive that every run restores from, made once, so each run finds the same bytes: the
// class file and grade list of the fixture and settings of the same year.
const QByteArray &archive()
{
    static const QByteArray bytes = [] {
        const QString data = TestFiles::dataFolder(QStringLiteral("gradelist-worked")) + QLatin1Char('/');
        ArchiveFiles files;
        for (const QString &name : {QStringLiteral("initn2.quc"), QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")})
            files.append({name, TestFiles::readBytes(data + name)});
        files.append({QStringLiteral("mathe7.qup"), QByteArrayLiteral("Mathematik 7\r\n")});
        return EncryptedArchive::seal(files, kPassword, EncryptedArchive::smallestLimits);
    }();
    return bytes;
}

// A program folder whose files differ from those in the archive, and the archive in "Stick".
void prepare(const QString &folder)
{
    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), folder);
    for (const QString &name : {QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")}) {
        QByteArray bytes = TestFiles::readBytes(folder + QLatin1Char('/') + name);
        bytes.replace("Bauer", "Bauerova");
        bytes += " 1 \r\n";
        TestFiles::writeBytes(folder + QLatin1Char('/') + name, bytes);
    }
    QDir(folder).mkdir(QStringLiteral("Stick"));
    TestFiles::writeBytes(folder + QStringLiteral("/Stick/Varnolith-Sicherung.vnb"), archive());
}

WritePath restorePath(const QString &name, const BackupChoice &choice)
{
    auto views = std::make_shared<RecordingViews>();
    return {name, prepare,
            [views](WorkingState &state, FaultPrompter &) {
                state.views = views.get();
                state.transferPath = state.programFolder + QStringLiteral("Stick/");
                return true;
            },
            [choice](WorkingState &state, FaultPrompter &) {
                SilentView view;
                QByteArray password = kPassword;
                return restoreEncrypted(state, choice, password, view, QDateTime({2024, 5, 6}, {7, 8}));
            }};
}

QList<WritePath> writePaths()
{
    return {restorePath(QStringLiteral("encrypted restore, defaults"), defaultBackupChoice),
            restorePath(QStringLiteral("encrypted restore, all groups"), {true, true, true, true})};
}

} // namespace

// Every file step of an encrypted restore fails in turn, once or for good, answered Retry or
// Cancel: each file of the program folder is its previous or its restored version, the files it
// replaced are kept, nothing else is left, and a restore given up is never reported as done.
class TestEncryptedRestoreFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedStepKeepsOldOrNewFile_data() { addFaultRows(writePaths(), {FaultAnswer::Retry, FaultAnswer::Cancel}); }
    void failedStepKeepsOldOrNewFile()
    {
        QFETCH(QString, path);
        QFETCH(int, step);
        QFETCH(bool, forGood);
        QFETCH(FaultAnswer, answer);
        const QList<WritePath> paths = writePaths();
        const WritePath *writePath = findWritePath(paths, path);
        QVERIFY(writePath);
        const CleanRun clean = cleanRun(*writePath);
        QVERIFY(!clean.steps.isEmpty());
        FaultRun run = runWithFault(*writePath, step, forGood, answer, kRetriesForGood);
        // A failed folder sync comes after the new file took its place: Retry then keeps that
        // restored version in the folder of kept files before it copies again, as the plain
        // restore does. Nothing is lost by it.
        for (auto it = run.after.begin(); it != run.after.end();) {
            const QString name = it->first.section(QLatin1Char('/'), -1);
            const bool keptRestored = it->first.startsWith(QStringLiteral("Vor dem Rücklesen"))
                && clean.result.find(it->first) == clean.result.end()
                && clean.result.count(name) && clean.result.at(name) == it->second;
            it = keptRestored ? run.after.erase(it) : std::next(it);
        }
        // The plain restore skips a class file or grade list that cannot be copied without asking,
        // and names it at the end: a single failure there is final, as one for good is.
        const QString said = run.shown.join(QLatin1Char('\n'));
        const bool skippedWithoutAsking = run.fileErrors.isEmpty()
            && (said.contains(QStringLiteral("1 Datei konnte nicht kopiert werden:\n"))
                || said.contains(QStringLiteral("Dateien konnten nicht kopiert werden:\n")));
        if (skippedWithoutAsking)
            QVERIFY2(said.contains(QStringLiteral(".quk")) || said.contains(QStringLiteral(".n07")), qPrintable(said));
        const QString problem = faultRunProblem(*writePath, run, clean, forGood || skippedWithoutAsking, answer);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_MAIN(TestEncryptedRestoreFaults)
#include "test_encryptedrestorefaults.moc"
