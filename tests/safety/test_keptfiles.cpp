#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "classes/classimport.h"
#include "state/settings.h"
#include "state/workingstate.h"
#include "recordingviews.h"
#include "safety/backupset.h"
#include "safety/keptfiles.h"
#include "safety/newschoolyear.h"
#include "safety/reconciliation.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

const QString kFile = QStringLiteral("5a24.quk");
const QDateTime kNow({2024, 5, 6}, {7, 8, 9});

class SilentBackupView : public BackupView
{
public:
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

// A program folder of school year 24 and a transfer folder.
struct Folders
{
    Folders() : state(prompter)
    {
        state.views = &views;
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("24");
    }

    QString programFile(const QString &name) const { return program.filePath(name); }

    // The contents of every file `name` kept in a folder of the program folder.
    QList<QByteArray> keptContents(const QString &name) const
    {
        QList<QByteArray> found;
        QDirIterator it(program.path(), {name}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).absolutePath() != QFileInfo(program.path()).absoluteFilePath())
                found << TestFiles::readBytes(path);
        }
        return found;
    }

    QTemporaryDir program;
    QTemporaryDir transfer;
    ScriptedPrompter prompter;
    RecordingViews views;
    WorkingState state;
};

// One run of an operation that keeps the class file before it replaces or deletes it.
void runOnce(const QString &operation, Folders &f)
{
    if (operation == QLatin1String("import")) {
        QCOMPARE(deleteAllBeforeImport(f.state, kNow), 0);
        QVERIFY(!QFileInfo::exists(f.programFile(kFile)));
    } else if (operation == QLatin1String("restore")) {
        TestFiles::writeBytes(QDir(f.transfer.path()).filePath(kFile), "vom Stick");
        SilentBackupView view;
        const BackupReport report =
            copyBackupSet(f.state, BackupDirection::Restore, {false, true, false, false}, view, kNow);
        QVERIFY(report.failed.isEmpty());
        QCOMPARE(TestFiles::readBytes(f.programFile(kFile)), QByteArray("vom Stick"));
    } else if (operation == QLatin1String("reconciliation")) {
        ReconcileKeeper keeper(f.state, kNow);
        QVERIFY(keeper.keepBeforeReplace(f.programFile(kFile), -1));
        QVERIFY(!keeper.folder().isEmpty());
    } else {
        const QString folder = newYearSafetyFolderName(f.state, kNow);
        FileKeeper keeper(f.state, folder);
        QString error;
        QVERIFY2(keeper.keep(kFile, f.programFile(kFile), error), qPrintable(error));
    }
}

} // namespace

// The folders in which operations keep the files they replace or delete.
class TestKeptFiles : public QObject
{
    Q_OBJECT

private slots:
    // Two runs of one operation in the same second: each run keeps the state it replaces or
    // deletes, in a folder of its own, and nothing is lost.
    void regressionSecondRunInTheSameMinuteDeletesWithoutKeeping_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("import after deleting all") << "import";
        QTest::newRow("restore") << "restore";
        // The merge keeps through the keeper of the reconciliation that runs it.
        QTest::newRow("reconciliation and merge") << "reconciliation";
        QTest::newRow("new school year") << "new school year";
    }

    void regressionSecondRunInTheSameMinuteDeletesWithoutKeeping()
    {
        QFETCH(QString, operation);
        Folders f;
        TestFiles::writeBytes(f.programFile(kFile), "erster Stand");
        runOnce(operation, f);
        TestFiles::writeBytes(f.programFile(kFile), "zweiter Stand");
        runOnce(operation, f);
        QList<QByteArray> kept = f.keptContents(kFile);
        std::sort(kept.begin(), kept.end());
        QCOMPARE(kept, (QList<QByteArray>{"erster Stand", "zweiter Stand"}));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // A keep reports success only when the folder holds the file's bytes: a file of the same
    // name with other bytes there is neither taken for the copy nor replaced.
    void regressionKeepReportsSuccessWithoutCopying()
    {
        Folders f;
        const QString folder = QStringLiteral("Vor dem Import 2024-05-06 07-08-09");
        QVERIFY(QDir(f.program.path()).mkdir(folder));
        TestFiles::writeBytes(f.programFile(folder + QLatin1Char('/') + kFile), "älter");
        TestFiles::writeBytes(f.programFile(kFile), "jetzt");
        FileKeeper keeper(f.state, folder);
        QString error;
        QVERIFY(!keeper.keep(kFile, f.programFile(kFile), error));
        QVERIFY(!error.isEmpty());
        QVERIFY(keeper.kept().isEmpty());
        QCOMPARE(TestFiles::readBytes(f.programFile(folder + QLatin1Char('/') + kFile)), QByteArray("älter"));

        // The same bytes there count as kept, so a step that is repeated keeps again.
        TestFiles::writeBytes(f.programFile(kFile), "älter");
        QVERIFY2(keeper.keep(kFile, f.programFile(kFile), error), qPrintable(error));
        QVERIFY2(keeper.keep(kFile, f.programFile(kFile), error), qPrintable(error));
        QCOMPARE(keeper.kept(), QStringList{kFile});
    }

    // A keeper for a run takes the next free name, also when an earlier run left a file of that
    // name.
    void runFolderIsFreeOfEarlierRuns()
    {
        Folders f;
        const QString base = QStringLiteral("Vor dem Rücklesen 2024-05-06 07-08-09");
        QVERIFY(QDir(f.program.path()).mkdir(base));
        TestFiles::writeBytes(f.programFile(base + QStringLiteral(" (2)")), "eine Datei");
        TestFiles::writeBytes(f.programFile(kFile), "jetzt");
        FileKeeper keeper = FileKeeper::forRun(f.state, base);
        QString error;
        QVERIFY2(keeper.keep(kFile, f.programFile(kFile), error), qPrintable(error));
        QCOMPARE(QFileInfo(keeper.folder()).fileName(), base + QStringLiteral(" (3)"));
        QCOMPARE(TestFiles::readBytes(QDir(keeper.folder()).filePath(kFile)), QByteArray("jetzt"));
        QCOMPARE(keptFilesFolderName(kNow), base);
        QCOMPARE(importKeptFolderName(kNow), QStringLiteral("Vor dem Import 2024-05-06 07-08-09"));
    }
};

QTEST_GUILESS_MAIN(TestKeptFiles)
#include "test_keptfiles.moc"
