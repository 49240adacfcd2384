/*
 * Runs the tool's backup and restore-check subcommands as processes on a copy of the
 * gradelist-worked fixture, with the password on standard input. Each test builds fresh Folders
 * and takes folder snapshots before and after a run. They show that backup changes only the
 * transfer folder and that restore-check changes nothing. A successful run prints nothing on
 * standard error. A failing one exits with 1 or 2 and prints one error line, compared word for
 * word where the row gives it.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "safety/encryptedarchive.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// The tool accepts this password as long enough; most runs send it as a single line ending in \n.
const QByteArray kPassword = QByteArrayLiteral("Kreide und Tafel 9");
const QString kArchive = QStringLiteral("Varnolith-Sicherung.vnb");
// The one error line for a wrong or missing password and for a changed or cut archive alike, so
// these rows cannot be told apart by the message.
const QString kWrong =
    QStringLiteral("Das Kennwort ist falsch oder die Sicherung ist beschädigt. Es wurde nichts verändert.");

// A program folder of school year 07 with a syllabus plan and a file of no group, and an empty
// transfer folder.
struct Folders
{
    // Members are constructed before this body runs, so both temporary folders already exist when
    // the fixture is copied into program.
    Folders()
    {
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), program.path());
        TestFiles::writeBytes(program.filePath(QStringLiteral("mathe7.qup")), "Mathematik 7\r\n");
        // Neither row of the listing test expects this file among the checked lines, so a backup
        // of the chosen groups does not list it.
        TestFiles::writeBytes(program.filePath(QStringLiteral("notizen.txt")), "privat\r\n");
    }

    ToolRun backup(const QString &groups, const QByteArray &input = kPassword + '\n') const
    {
        // The groups argument is a single comma-separated list, passed after the program and
        // transfer folders.
        return runToolWithInput({QStringLiteral("backup"), program.path(), transfer.path(), groups}, input);
    }
    ToolRun check(const QByteArray &input = kPassword + '\n') const
    {
        return runToolWithInput({QStringLiteral("restore-check"), transfer.path()}, input);
    }
    QString sizeLine(const QString &name) const
    {
        // One expected line of restore-check: the file name, a tab and the byte size of that file
        // in the program folder.
        return name + QLatin1Char('\t') + QString::number(QFileInfo(program.filePath(name)).size());
    }

    QTemporaryDir program;
    QTemporaryDir transfer;
};

} // namespace

// "varnolith-tool backup" and "restore-check": the encrypted backup as the window writes it, and
// its check, with the password on standard input.
class TestBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void backupAndCheckListTheChosenGroups_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("classes and grades") << QStringLiteral("klassen,noten")
                                            << QStringList{QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")};
        QTest::newRow("settings and plans, any order") << QStringLiteral("stoff,grund")
                                                       << QStringList{QStringLiteral("initn2.quc"), QStringLiteral("mathe7.qup")};
    }
    void backupAndCheckListTheChosenGroups()
    {
        QFETCH(QString, groups);
        QFETCH(QStringList, files);
        Folders f;
        const auto program = folderSnapshot(f.program.path());
        const ToolRun backup = f.backup(groups);
        QCOMPARE(backup.err, QString());
        QCOMPARE(backup.exitCode, 0);
        // Hidden files count too, so the transfer folder may hold the archive and nothing else,
        // such as a leftover temporary file.
        QCOMPARE(QDir(f.transfer.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kArchive});
        QCOMPARE(folderSnapshot(f.program.path()), program);

        // The tool writes the program's own limits into the header.
        const QByteArray archive = TestFiles::readBytes(f.transfer.filePath(kArchive));
        // Raw bytes at offsets 12 to 15 and 16 to 23 are compared, so a change to these header
        // fields fails here even when restore-check still accepts the archive.
        QCOMPARE(archive.mid(12, 4), QByteArray("\x03\x00\x00\x00", 4));
        QCOMPARE(archive.mid(16, 8), QByteArray("\x00\x00\x00\x10\x00\x00\x00\x00", 8));

        const auto transfer = folderSnapshot(f.transfer.path());
        // The check passes only if the tool leaves the carriage return of a CR LF line out of the
        // password.
        const ToolRun check = f.check(kPassword + "\r\n");
        QCOMPARE(check.err, QString());
        QCOMPARE(check.exitCode, 0);
        QStringList lines;
        // The expected listing follows the order of the files column, not the order in which the
        // groups argument names the groups.
        for (const QString &name : std::as_const(files))
            lines << f.sizeLine(name);
        QCOMPARE(check.outLines(), lines);
        // restore-check writes nothing, neither in the transfer folder nor in the program folder.
        QCOMPARE(folderSnapshot(f.transfer.path()), transfer);
        QCOMPARE(folderSnapshot(f.program.path()), program);
    }

    // A wrong password, a changed, cut or foreign archive and a missing one: exit 1, one line on
    // standard error, nothing on standard output, nothing written.
    void checkRefusesDamagedArchive_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << "none" << QByteArray("Kreide und Tafel 8\n") << kWrong;
        // With empty input no password line is read, and the tool gives the same line as for a
        // wrong password.
        QTest::newRow("no password") << "none" << QByteArray() << kWrong;
        QTest::newRow("byte changed") << "change" << kPassword << kWrong;
        QTest::newRow("cut") << "cut" << kPassword << kWrong;
        QTest::newRow("other kind") << "foreign" << kPassword
                                    << QStringLiteral("Die Datei ist keine verschlüsselte Sicherung von Varnolith. Es wurde nichts verändert.");
        QTest::newRow("missing") << "missing" << kPassword << QString();
    }
    void checkRefusesDamagedArchive()
    {
        QFETCH(QString, damage);
        QFETCH(QByteArray, input);
        QFETCH(QString, error);
        Folders f;
        QCOMPARE(f.backup(QStringLiteral("klassen,noten")).exitCode, 0);
        const QString path = f.transfer.filePath(kArchive);
        QByteArray archive = TestFiles::readBytes(path);
        // "change" flips one bit (0x20) of the middle byte, "cut" drops the last 20 bytes, and
        // "foreign" puts the program folder's class file in place of the archive.
        if (damage == QLatin1String("change"))
            archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x20);
        else if (damage == QLatin1String("cut"))
            archive.chop(20);
        else if (damage == QLatin1String("foreign"))
            archive = TestFiles::readBytes(f.program.filePath(QStringLiteral("9a07.quk")));
        // The missing row deletes the archive; every other row writes its bytes back before the
        // snapshot is taken.
        if (damage == QLatin1String("missing"))
            QFile::remove(path);
        else
            TestFiles::writeBytes(path, archive);
        const auto transfer = folderSnapshot(f.transfer.path());
        const ToolRun check = f.check(input);
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.out, QString());
        QCOMPARE(check.errLines().size(), 1);
        // An empty expected error, as in the missing row, leaves the text unchecked, and only the
        // count of one line is required.
        if (!error.isEmpty())
            QCOMPARE(check.errLines().first(), error);
        QCOMPARE(folderSnapshot(f.transfer.path()), transfer);
    }

    // A short password, an unknown group and a missing transfer folder write no archive.
    void backupRefuses_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("transferThere");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        const QString tooShort = QStringLiteral("Das Kennwort muss mindestens 10 Zeichen lang sein.");
        // The first line has nine characters and the second ten, so the refusal shows that only
        // the first line is taken as the password.
        QTest::newRow("nine characters") << "noten" << QByteArray("123456789\n1234567890\n") << true << 1 << tooShort;
        QTest::newRow("no input") << "noten" << QByteArray() << true << 1 << tooShort;
        // Exit code 2, not 1: the groups argument names an unknown group here, or in the next row
        // ends in a comma that leaves an empty name.
        QTest::newRow("unknown group") << "noten,bilder" << kPassword << true << 2 << QString();
        QTest::newRow("empty group") << "noten," << kPassword << true << 2 << QString();
        QTest::newRow("missing transfer folder") << "noten" << kPassword << false << 1 << QString();
    }
    void backupRefuses()
    {
        QFETCH(QString, groups);
        QFETCH(QByteArray, input);
        QFETCH(bool, transferThere);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        Folders f;
        // Without a transfer folder, the tool is pointed at a subfolder fehlt that does not exist.
        const QString transfer = transferThere ? f.transfer.path() : f.transfer.filePath(QStringLiteral("fehlt"));
        const ToolRun run = runToolWithInput({QStringLiteral("backup"), f.program.path(), transfer, groups}, input);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.errLines().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(run.errLines(), QStringList{error});
        // The real transfer folder must stay empty in every row, so with transferThere false the
        // tool did not create fehlt either.
        QCOMPARE(QDir(f.transfer.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestBackupCommands)
#include "test_backupcommands.moc"
