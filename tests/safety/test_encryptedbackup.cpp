/*
 * Tests for the encrypted backup and restore of the program folder. Each Fixture builds a
 * temporary program folder from test data, adds a large syllabus plan and files outside any group,
 * and sets up an empty transfer folder. Backups go through backupEncrypted with the fast
 * key-derivation limits, and restores through restoreEncrypted with a fixed clock. The tests
 * compare the results with the plain copyBackupSet, and they damage archives with chunksOf and
 * damaged to check that a failed restore changes neither folder. Other tests call
 * EncryptedArchive::seal and open directly (tampering, file names, header layout, fresh
 * randomness), and the last one injects file faults through runWithFault.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "faultrun.h"
#include "recordingviews.h"
#include "safety/encryptedbackup.h"
#include "scriptedprompter.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// Differs from the wrong password used in damagedArchiveChangesNothing only in its last character,
// so a one-character difference must already fail to open the archive.
const QByteArray kPassword = QByteArrayLiteral("Schulhof-Linde 7");
const QString kArchive = QStringLiteral("Varnolith-Sicherung.vnb");
// The message expected for a wrong password and for most kinds of damage, so the restore gives no
// hint which of the two happened.
const QString kWrong =
    QStringLiteral("Das Kennwort ist falsch oder die Sicherung ist beschädigt. Es wurde nichts verändert.");
// Passed to every restore so that anything it names or stamps with the time is the same in the
// encrypted and the plain run.
const QDateTime kNow({2024, 5, 6}, {7, 8});

// The fast limits of the tests; the program writes EncryptedArchive::schoolLaptopLimits.
constexpr KeyDerivationLimits kFast = EncryptedArchive::smallestLimits;

// Records what the backup code reports: each phase text in order, and how often it closed its
// dialog. One backup plus one restore on the same view gives closed == 2.
struct RecordingBackupView : BackupView
{
    void showPhase(const QString &phase) override { phases << phase; }
    void closeDialog() override { ++closed; }
    QStringList phases;
    int closed = 0;
};

// A syllabus plan larger than two chunks of the archive, so the archive has several.
QByteArray largePlan()
{
    QByteArray bytes;
    // Stops at the first line that brings the size to at least 2 * chunkSize + 1000. The plan
    // alone then fills two chunks and spills into a third, which damagedArchiveChangesNothing
    // checks and which ChunksSwapped needs for chunks[2].
    for (int i = 0; bytes.size() < 2 * EncryptedArchive::chunkSize + 1000; ++i)
        bytes += QByteArrayLiteral("Stunde ") + QByteArray::number(i) + QByteArrayLiteral(": Bruchrechnen\r\n");
    return bytes;
}

// A program folder of school year 07 (a class with its names and a grade list with its grades,
// the settings, a large syllabus plan and files that belong to no group) and a transfer folder.
struct Fixture
{
    Fixture() : state(prompter)
    {
        // Supplies the class 9a07.quk, the grade list m9a.n07 and the settings file initn2.quc
        // that later tests read by name.
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), program.path());
        TestFiles::writeBytes(program.filePath(QStringLiteral("mathe7.qup")), largePlan());
        // A class file of another year and a text file belong to no backup group, so folder
        // snapshots show whether a restore wrongly touches them.
        TestFiles::writeBytes(program.filePath(QStringLiteral("5a06.quk")), "Klasse eines anderen Jahres\r\n");
        TestFiles::writeBytes(program.filePath(QStringLiteral("notizen.txt")), "nicht gesichert\r\n");
        state.views = &views;
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        // damagedArchiveChangesNothing checks that this 0 is still there after a failed restore.
        state.dialogResult = 0;
        loadSettings(state);
        // Set again after loadSettings, so the temporary transfer folder is used whatever
        // loadSettings read into transferPath.
        state.transferPath = transfer.path() + QLatin1Char('/');
    }

    // Takes the password by value, so each call passes its own modifiable copy; the default is
    // kPassword.
    bool backup(const BackupChoice &choice, QByteArray password = kPassword)
    {
        return backupEncrypted(state, choice, password, view, kFast);
    }
    // Uses the same fixed clock kNow as the plain restore it is compared with.
    bool restore(const BackupChoice &choice, QByteArray password = kPassword)
    {
        return restoreEncrypted(state, choice, password, view, kNow);
    }
    QByteArray archive() const { return TestFiles::readBytes(transfer.filePath(kArchive)); }
    void setArchive(const QByteArray &bytes) const { TestFiles::writeBytes(transfer.filePath(kArchive), bytes); }

    // Every file of the program folder gets other content.
    void changeProgramFiles() const
    {
        // Lists only the files directly in the program folder, not those in sub-folders.
        for (const QString &name : QDir(program.path()).entryList(QDir::Files))
            TestFiles::writeBytes(program.filePath(name), "geändert am anderen Rechner\r\n");
    }

    QTemporaryDir program;
    QTemporaryDir transfer;
    ScriptedPrompter prompter;
    RecordingViews views;
    RecordingBackupView view;
    // Declared last, after prompter and views, because the constructor passes prompter to it and
    // sets state.views to &views.
    WorkingState state;
};

// Turns on all four group flags of a BackupChoice.
constexpr BackupChoice kAll = {true, true, true, true};

// The positions of the chunks of `archive`: offset of each length field and the chunk's size
// with it.
QList<std::pair<qsizetype, qsizetype>> chunksOf(const QByteArray &archive)
{
    QList<std::pair<qsizetype, qsizetype>> chunks;
    // Chunks start right after the fixed-size header. Each one is a 4-byte little-endian length
    // followed by that many bytes.
    qsizetype at = EncryptedArchive::headerSize;
    // A tail shorter than 4 bytes is not read as a chunk, so a cut archive yields only the chunks
    // whose length field is whole.
    while (at + 4 <= archive.size()) {
        // Example: the length bytes 10 27 00 00 give 0x2710 = 10000, so the entry is {at, 10004}
        // and the next length field starts at at + 10004.
        const auto length = qsizetype(quint8(archive[at])) | qsizetype(quint8(archive[at + 1])) << 8
            | qsizetype(quint8(archive[at + 2])) << 16 | qsizetype(quint8(archive[at + 3])) << 24;
        chunks.append({at, 4 + length});
        at += 4 + length;
    }
    return chunks;
}

enum class Damage { WrongPassword, HeaderByte, LimitsByte, SaltByte, StreamHeaderByte, ChunkLength,
                    FirstCipherByte, LastByte, CutByOne, CutAfterFirstChunk, ByteAppended,
                    ChunksSwapped, LastChunkRepeated, NotAnArchive, OtherVersion, Empty };

// Takes the archive by value and returns the damaged copy; WrongPassword and the sealed bytes stay
// unchanged.
QByteArray damaged(QByteArray archive, Damage damage)
{
    // Flips only the lowest bit, the smallest change a byte can get.
    auto flip = [&archive](qsizetype at) { archive[at] = char(archive[at] ^ 0x01); };
    // Computed before any change, so all offsets refer to the intact archive.
    const auto chunks = chunksOf(archive);
    switch (damage) {
    case Damage::WrongPassword: break;
    case Damage::HeaderByte: flip(11); break;
    // Offset 12 is where limitsAreStoredInTheHeader finds the first limit value.
    case Damage::LimitsByte: flip(12); break;
    case Damage::SaltByte: flip(30); break;
    case Damage::StreamHeaderByte: flip(50); break;
    // Changes the length field of the first chunk, so every later chunk boundary read from it
    // moves.
    case Damage::ChunkLength: flip(chunks[0].first); break;
    case Damage::FirstCipherByte: flip(chunks[0].first + 4); break;
    case Damage::LastByte: flip(archive.size() - 1); break;
    case Damage::CutByOne: archive.chop(1); break;
    // Keeps the header and exactly the first chunk. This is a valid prefix that ends on a chunk
    // boundary.
    case Damage::CutAfterFirstChunk: archive.truncate(chunks[0].first + chunks[0].second); break;
    case Damage::ByteAppended: archive.append('\0'); break;
    case Damage::ChunksSwapped: {
        const QByteArray first = archive.mid(chunks[0].first, chunks[0].second);
        const QByteArray second = archive.mid(chunks[1].first, chunks[1].second);
        // Puts chunk 1 before chunk 0 and keeps the rest. Each chunk stays intact on its own, so
        // only the order is wrong.
        archive = archive.left(chunks[0].first) + second + first + archive.mid(chunks[2].first);
        break;
    }
    // Appends a second copy of the last chunk, length field included, so the archive ends with two
    // identical valid-looking chunks.
    case Damage::LastChunkRepeated: archive.append(archive.mid(chunks.last().first)); break;
    case Damage::NotAnArchive: archive = "Klassendatei 9a\r\nBauer, Anna\r\n"; break;
    // Byte 8 holds 1 in the layout that limitsAreStoredInTheHeader checks; setting it to 2 must
    // give the other-version message, not the damage message.
    case Damage::OtherVersion: archive[8] = 2; break;
    case Damage::Empty: archive.clear(); break;
    }
    return archive;
}

} // namespace

class TestEncryptedBackup : public QObject
{
    Q_OBJECT

private slots:
    // The encrypted backup and restore leave the program folder exactly as the plain backup and
    // restore do: the same files restored, the same files kept, the same views rebuilt.
    void restoresAsThePlainRestore_data()
    {
        QTest::addColumn<BackupChoice>("choice");
        QTest::newRow("defaults") << defaultBackupChoice;
        QTest::newRow("all groups") << kAll;
        QTest::newRow("settings and grade lists") << BackupChoice{true, false, true, false};
        QTest::newRow("syllabus plans") << BackupChoice{false, false, false, true};
    }
    // Runs the encrypted round trip and the plain round trip on two separate fixtures built alike,
    // then requires the same folder contents, phases, view calls and school year.
    void restoresAsThePlainRestore()
    {
        QFETCH(BackupChoice, choice);
        Fixture encrypted;
        QVERIFY(encrypted.backup(choice));
        // The encrypted backup leaves exactly one file, the archive, in the transfer folder and no
        // plain copies.
        QCOMPARE(QDir(encrypted.transfer.path()).entryList(QDir::Files), QStringList{kArchive});
        // Every program file is changed after the backup, so any file the restore does not bring
        // back shows up as different in the snapshot.
        encrypted.changeProgramFiles();
        QVERIFY(encrypted.restore(choice));

        Fixture plain;
        copyBackupSet(plain.state, BackupDirection::Backup, choice, plain.view, kNow);
        plain.changeProgramFiles();
        copyBackupSet(plain.state, BackupDirection::Restore, choice, plain.view, kNow);

        QCOMPARE(folderSnapshot(encrypted.program.path()), folderSnapshot(plain.program.path()));
        QCOMPARE(encrypted.view.phases, plain.view.phases);
        QCOMPARE(encrypted.views.calls, plain.views.calls);
        QCOMPARE(encrypted.state.settings.schoolYear, plain.state.settings.schoolYear);
        QCOMPARE(encrypted.prompter.texts(), QStringList());
        // One close for the backup and one for the restore.
        QCOMPARE(encrypted.view.closed, 2);
    }

    // Restoring chooses its groups again: a group backed up but not chosen stays as it is.
    void restoreTakesOnlyTheChosenGroups()
    {
        Fixture f;
        QVERIFY(f.backup(kAll));
        f.changeProgramFiles();
        const auto before = folderSnapshot(f.program.path());
        // Only the third flag is set. It brings back the grade list m9a.n07, but not the class
        // file 9a07.quk, which keeps its changed content.
        QVERIFY(f.restore({false, false, true, false}));
        const auto after = folderSnapshot(f.program.path());
        QCOMPARE(after.at(QStringLiteral("9a07.quk")), before.at(QStringLiteral("9a07.quk")));
        QCOMPARE(after.at(QStringLiteral("m9a.n07")),
                 TestFiles::readBytes(TestFiles::dataFolder(QStringLiteral("gradelist-worked")) + QStringLiteral("/m9a.n07")));
    }

    // A wrong password, any damage and a file of another kind are told, and neither the program
    // folder nor the transfer path is touched: no file replaced, none kept.
    void damagedArchiveChangesNothing_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << Damage::WrongPassword << kWrong;
        QTest::newRow("header byte changed") << Damage::HeaderByte << kWrong;
        QTest::newRow("limits changed") << Damage::LimitsByte << kWrong;
        QTest::newRow("salt changed") << Damage::SaltByte << kWrong;
        QTest::newRow("stream header changed") << Damage::StreamHeaderByte << kWrong;
        QTest::newRow("chunk length changed") << Damage::ChunkLength << kWrong;
        QTest::newRow("first cipher byte changed") << Damage::FirstCipherByte << kWrong;
        QTest::newRow("last byte changed") << Damage::LastByte << kWrong;
        QTest::newRow("cut by one byte") << Damage::CutByOne << kWrong;
        QTest::newRow("cut after the first chunk") << Damage::CutAfterFirstChunk << kWrong;
        QTest::newRow("byte appended") << Damage::ByteAppended << kWrong;
        QTest::newRow("chunks swapped") << Damage::ChunksSwapped << kWrong;
        QTest::newRow("last chunk repeated") << Damage::LastChunkRepeated << kWrong;
        QTest::newRow("empty file") << Damage::Empty
                                    << QStringLiteral("Die Datei ist keine verschlüsselte Sicherung von Varnolith. Es wurde nichts verändert.");
        QTest::newRow("not an archive") << Damage::NotAnArchive
                                        << QStringLiteral("Die Datei ist keine verschlüsselte Sicherung von Varnolith. Es wurde nichts verändert.");
        QTest::newRow("other version") << Damage::OtherVersion
                                       << QStringLiteral("Die Sicherung stammt von einer anderen Version von Varnolith und kann hier nicht gelesen werden. Es wurde nichts verändert.");
    }
    // Each row seals a full backup, damages it and changes the program files. The restore must
    // fail with the row's message, and both folder snapshots must stay as they were.
    void damagedArchiveChangesNothing()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.backup(kAll));
        // At least three chunks are needed, because ChunksSwapped reads chunks[2] and the
        // truncation rows need chunks after the first.
        QVERIFY(chunksOf(f.archive()).size() >= 3);
        f.setArchive(damaged(f.archive(), damage));
        f.changeProgramFiles();
        const auto program = folderSnapshot(f.program.path());
        const auto transfer = folderSnapshot(f.transfer.path());
        // The prompter is scripted to answer Ok to exactly this message; prompter.done() then
        // shows it was shown and nothing else was expected.
        f.prompter.expect(Prompter::Answer::Ok, message);
        // The restore uses a wrong password only in the WrongPassword row; every other row uses
        // the right one, so the damage alone must make it fail.
        const QByteArray password = damage == Damage::WrongPassword ? QByteArrayLiteral("Schulhof-Linde 8") : kPassword;
        QVERIFY(!f.restore(kAll, password));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().text, message);
        QCOMPARE(f.prompter.shown.last().title, QStringLiteral("Rücklesen von Daten"));
        QCOMPARE(folderSnapshot(f.program.path()), program);
        QCOMPARE(folderSnapshot(f.transfer.path()), transfer);
        // The backup and the failed restore each close the view once.
        QCOMPARE(f.view.closed, 2);
        QCOMPARE(f.state.dialogResult, qint16(0));
    }

    // With no archive in the transfer path, the message names that path, and the program folder
    // stays as it is.
    void missingArchiveChangesNothing()
    {
        Fixture f;
        const auto program = folderSnapshot(f.program.path());
        const QString message = QStringLiteral("Im Pfad %1 liegt keine verschlüsselte Sicherung (Varnolith-Sicherung.vnb). Es wurde nichts verändert.")
                                    .arg(f.state.transferPath);
        f.prompter.expect(Prompter::Answer::Ok, message);
        QVERIFY(!f.restore(kAll));
        QVERIFY(f.prompter.done());
        QCOMPARE(folderSnapshot(f.program.path()), program);
    }

    // Whatever single byte of an archive is changed, or wherever it is cut, it does not open.
    void everyChangedOrCutByteIsDetected()
    {
        // Two small files keep the archive short enough to change every byte of it in turn.
        const ArchiveFiles files = {{QStringLiteral("9a07.quk"), QByteArrayLiteral("Bauer, Anna\r\n 101\r\n")},
                                    {QStringLiteral("m9a.n07"), QByteArrayLiteral(" 250 \r\n 310 \r\n")}};
        const QByteArray archive = EncryptedArchive::seal(files, kPassword, kFast);
        ArchiveFiles opened;
        // The intact archive must open first and fill opened with both files, so the failures
        // below come from the changes alone.
        QCOMPARE(EncryptedArchive::open(archive, kPassword, opened), EncryptedArchive::Error::None);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1].bytes, files[1].bytes);
        for (qsizetype at = 0; at < archive.size(); ++at) {
            // Flips the lowest and the highest bit of each byte, which covers the header, the
            // lengths and the ciphertext alike.
            for (const int bit : {0x01, 0x80}) {
                QByteArray changed = archive;
                changed[at] = char(changed[at] ^ bit);
                QVERIFY2(EncryptedArchive::open(changed, kPassword, opened) != EncryptedArchive::Error::None,
                         qPrintable(QStringLiteral("byte %1").arg(at)));
                // opened still held the two files from the successful open, so this shows that a
                // failed open leaves its output list empty.
                QVERIFY(opened.isEmpty());
            }
        }
        // Every proper prefix, from the empty file up to one byte short, must be refused,
        // including cuts that end on a chunk boundary.
        for (qsizetype size = 0; size < archive.size(); ++size)
            QVERIFY2(EncryptedArchive::open(archive.left(size), kPassword, opened) != EncryptedArchive::Error::None,
                     qPrintable(QStringLiteral("cut to %1").arg(size)));
    }

    // An archive whose list names a file outside the program folder, or one file twice, is
    // refused although it decrypts.
    void listWithForeignNamesIsRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("parent folder") << QStringList{QStringLiteral("../m9a.n07")};
        QTest::newRow("sub-folder") << QStringList{QStringLiteral("alt/m9a.n07")};
        QTest::newRow("backslash") << QStringList{QStringLiteral("..\\m9a.n07")};
        QTest::newRow("drive") << QStringList{QStringLiteral("c:m9a.n07")};
        QTest::newRow("empty") << QStringList{QString()};
        QTest::newRow("dot dot") << QStringList{QStringLiteral("..")};
        QTest::newRow("line break") << QStringList{QStringLiteral("m9a\n.n07")};
        // Names that differ only in case count as the same file, so this list names one file
        // twice.
        QTest::newRow("twice in other case") << QStringList{QStringLiteral("m9a.n07"), QStringLiteral("M9A.N07")};
    }
    // seal writes whatever names it is given; only open checks the list. Even a list that decrypts
    // correctly is refused with WrongPasswordOrDamaged.
    void listWithForeignNamesIsRefused()
    {
        QFETCH(QStringList, names);
        ArchiveFiles files;
        for (const QString &name : names)
            files.append({name, QByteArrayLiteral("x")});
        ArchiveFiles opened;
        QCOMPARE(EncryptedArchive::open(EncryptedArchive::seal(files, kPassword, kFast), kPassword, opened),
                 EncryptedArchive::Error::WrongPasswordOrDamaged);
    }

    // No eight bytes in a row of a class file or grade list (names, grades) and no file name
    // appear in the archive.
    void archiveHoldsNoPlainBytes()
    {
        // A real backup is used, so the archive holds the actual class, grade list and settings
        // files.
        Fixture f;
        QVERIFY(f.backup(kAll));
        const QByteArray archive = f.archive();
        for (const QString &name : {QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07"), QStringLiteral("initn2.quc")}) {
            const QByteArray plain = TestFiles::readBytes(f.program.filePath(name));
            // Each file must be longer than 100 bytes, so the eight-byte windows below test real
            // content and not an empty loop.
            QVERIFY(plain.size() > 100);
            QVERIFY(!archive.contains(name.toLatin1()));
            // Slides an eight-byte window over the whole file. Example: a 120-byte file gives 113
            // windows, at offsets 0 to 112.
            for (qsizetype at = 0; at + 8 <= plain.size(); ++at)
                QVERIFY2(!archive.contains(plain.mid(at, 8)), qPrintable(name + QStringLiteral(" at %1").arg(at)));
        }
    }

    // The same files backed up twice give different archives (a new salt and stream), both
    // opening to the same files.
    void sameBackupTwiceDiffers()
    {
        Fixture f;
        QVERIFY(f.backup(kAll));
        const QByteArray first = f.archive();
        QVERIFY(f.backup(kAll));
        const QByteArray second = f.archive();
        // The same files and the same choice give archives of the same size.
        QCOMPARE(first.size(), second.size());
        // The 16 bytes from offset 24 must differ between the two runs; this range contains offset
        // 30, which the salt-byte damage flips.
        QVERIFY(first.mid(24, 16) != second.mid(24, 16));
        QVERIFY(first.mid(EncryptedArchive::headerSize) != second.mid(EncryptedArchive::headerSize));
        qsizetype equal = 0;
        for (qsizetype at = EncryptedArchive::headerSize; at < first.size(); ++at)
            equal += first[at] == second[at];
        // Bytes after the header may match at the same position in less than 2% of cases.
        // Independent random bytes match at about 1 in 256, roughly 0.4%, so this passes easily
        // unless the two streams share structure.
        QVERIFY(equal < (first.size() - EncryptedArchive::headerSize) / 50);
        ArchiveFiles a;
        ArchiveFiles b;
        QCOMPARE(EncryptedArchive::open(first, kPassword, a), EncryptedArchive::Error::None);
        QCOMPARE(EncryptedArchive::open(second, kPassword, b), EncryptedArchive::Error::None);
        QCOMPARE(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].name, b[i].name);
            QCOMPARE(a[i].bytes, b[i].bytes);
        }
    }

    // The archive holds exactly the files the plain backup copies, under their names; the plain
    // files of an earlier backup in the transfer path stay as they are, the archive is replaced.
    void archiveHoldsThePlainBackupSet()
    {
        Fixture f;
        // A plain copy from an earlier backup and an old archive with arbitrary content are placed
        // in the transfer folder first.
        TestFiles::writeBytes(f.transfer.filePath(QStringLiteral("9a07.quk")), "frühere einfache Sicherung\r\n");
        f.setArchive("frühere verschlüsselte Sicherung");
        QVERIFY(f.backup(defaultBackupChoice));
        QCOMPARE(TestFiles::readBytes(f.transfer.filePath(QStringLiteral("9a07.quk"))), QByteArray("frühere einfache Sicherung\r\n"));
        // Hidden files are listed too, so a leftover temporary file from writing the archive would
        // make this fail.
        QCOMPARE(QDir(f.transfer.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("9a07.quk"), kArchive}));
        ArchiveFiles files;
        // The old bytes were not an archive, so a successful open shows that the archive was
        // replaced.
        QCOMPARE(EncryptedArchive::open(f.archive(), kPassword, files), EncryptedArchive::Error::None);
        QStringList names;
        for (const ArchiveFile &file : std::as_const(files)) {
            names << file.name;
            QCOMPARE(file.bytes, TestFiles::readBytes(f.program.filePath(file.name)));
        }
        // The default choice backs up exactly the class file and the grade list, in this order;
        // the phases below come one per group.
        QCOMPARE(names, (QStringList{QStringLiteral("9a07.quk"), QStringLiteral("m9a.n07")}));
        QCOMPARE(f.view.phases, (QStringList{QStringLiteral("Schülerdaten"), QStringLiteral("Notendaten")}));
        QCOMPARE(f.view.closed, 1);
    }

    // The archive is written with the limits it is given, and they are stored in its header.
    void limitsAreStoredInTheHeader()
    {
        // Seals an empty file list with the limits {2, 65536}.
        const QByteArray archive = EncryptedArchive::seal({}, kPassword, {2, 65536});
        QCOMPARE(archive.mid(0, 8), QByteArray("VNBSICH\x1a"));
        QCOMPARE(archive.mid(8, 2), QByteArray("\x01\x00", 2));
        // The first limit, 2, is stored as four little-endian bytes from offset 12.
        QCOMPARE(archive.mid(12, 4), QByteArray("\x02\x00\x00\x00", 4));
        // The second limit, 65536 = 0x10000, is stored as eight little-endian bytes from offset
        // 16, which puts the 01 in the third byte.
        QCOMPARE(archive.mid(16, 8), QByteArray("\x00\x00\x01\x00\x00\x00\x00\x00", 8));
        ArchiveFiles files{{QStringLiteral("x"), "y"}};
        // files starts with one entry and must end up empty, so open replaces its output list
        // rather than adding to it.
        QCOMPARE(EncryptedArchive::open(archive, kPassword, files), EncryptedArchive::Error::None);
        QVERIFY(files.isEmpty());
    }

    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("refusal");
        const QString tooShort = QStringLiteral("Das Kennwort muss mindestens 10 Zeichen lang sein.");
        QTest::newRow("nine characters") << QStringLiteral("123456789") << QStringLiteral("123456789") << tooShort;
        QTest::newRow("empty") << QString() << QString() << tooShort;
        QTest::newRow("ten characters") << QStringLiteral("1234567890") << QStringLiteral("1234567890") << QString();
        // Seven umlaut characters plus three digits make ten characters, though more than ten
        // bytes in UTF-8, so the length rule counts characters.
        QTest::newRow("ten with umlauts") << QStringLiteral("äöüÄÖÜß123") << QStringLiteral("äöüÄÖÜß123") << QString();
        QTest::newRow("repeated differently") << QStringLiteral("1234567890") << QStringLiteral("1234567891")
                                              << QStringLiteral("Die beiden Kennwörter stimmen nicht überein.");
        // Both rules are broken here, and the length refusal wins, so length is checked before the
        // two passwords are compared.
        QTest::newRow("short and different") << QStringLiteral("12345") << QStringLiteral("1234")
                                             << tooShort;
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, refusal);
        QCOMPARE(passwordRefusal(password, repeated), refusal);
    }

    // Every file step of the encrypted backup fails in turn, once or for good, answered Retry,
    // Abort or Ignore: the archive is its old or its new version (opening to the files of the
    // program folder), nothing else changes, and an archive not written is told.
    void backupFaultKeepsOldOrNewArchive_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<FaultAnswer>("answer");
        // A fault-free run records the file steps of the encrypted backup; the rows are built from
        // this list.
        const CleanRun clean = cleanRun(backupPath());
        QVERIFY(!clean.steps.isEmpty());
        // Each step gives six rows: once or for good, times Retry, Abort or Ignore.
        for (int n = 1; n <= clean.steps.size(); ++n) {
            for (const bool forGood : {false, true}) {
                for (const FaultAnswer answer : {FaultAnswer::Retry, FaultAnswer::Abort, FaultAnswer::Ignore})
                    QTest::addRow("step %d (%s), %s, %s", n, qPrintable(clean.steps[n - 1]),
                                  forGood ? "for good" : "once", faultAnswerName(answer))
                        << n << forGood << answer;
            }
        }
    }
    void backupFaultKeepsOldOrNewArchive()
    {
        QFETCH(int, step);
        QFETCH(bool, forGood);
        QFETCH(FaultAnswer, answer);
        // Fails the given step once or, with forGood, for kRetriesForGood attempts, and answers
        // each failure prompt with the row's answer.
        const FaultRun run = runWithFault(backupPath(), step, forGood, answer, kRetriesForGood);
        QVERIFY(run.failures > 0);
        // backupPath places the transfer folder at Stick/ inside the program folder, so the
        // archive appears under this key in the snapshots.
        const QString archivePath = QStringLiteral("Stick/") + kArchive;
        FolderSnapshot others = run.after;
        FolderSnapshot othersBefore = run.before;
        const QByteArray archive = others[archivePath];
        others.erase(archivePath);
        othersBefore.erase(archivePath);
        // Apart from the archive, no file of the snapshot may change.
        QCOMPARE(others, othersBefore);
        ArchiveFiles files;
        // The old archive holds the plain text set up by backupPath and cannot open, so a
        // successful open marks the new archive.
        const bool isNew = EncryptedArchive::open(archive, kPassword, files) == EncryptedArchive::Error::None;
        QVERIFY2(isNew || archive == run.before.at(archivePath), "the archive is neither old nor new");
        if (isNew) {
            for (const ArchiveFile &file : std::as_const(files))
                QCOMPARE(file.bytes, run.before.at(file.name));
        }
        // A failed folder sync comes after the rename: the archive is new although it was told.
        if (run.reportedDone)
            QVERIFY(isNew);
        // A single failure answered with Retry must still end in a completed backup.
        if (!forGood && answer == FaultAnswer::Retry)
            QVERIFY(run.reportedDone);
        // If the old archive is still in place, the user must have been told through a file error.
        if (!isNew)
            QVERIFY(!run.fileErrors.isEmpty());
    }

private:
    // Describes the run for the fault tests: a name, a setup that copies the test data and puts an
    // old archive into Stick/, a step that points the transfer path there, and the backup itself.
    static WritePath backupPath()
    {
        return {QStringLiteral("encrypted backup"),
                [](const QString &folder) {
                    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), folder);
                    QDir(folder).mkdir(QStringLiteral("Stick"));
                    TestFiles::writeBytes(folder + QStringLiteral("/Stick/") + kArchive, "alte Sicherung");
                },
                [](WorkingState &state, FaultPrompter &) {
                    state.transferPath = state.programFolder + QStringLiteral("Stick/");
                    return true;
                },
                [](WorkingState &state, FaultPrompter &) {
                    RecordingBackupView view;
                    // Each run passes its own copy of the password, as the fixture does.
                    QByteArray password = kPassword;
                    return backupEncrypted(state, defaultBackupChoice, password, view, kFast);
                }};
    }
};

QTEST_MAIN(TestEncryptedBackup)
#include "test_encryptedbackup.moc"
