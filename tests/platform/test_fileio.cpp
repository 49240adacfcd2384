/*
 * Exercises the FileIo::standard() operations on real files in QTemporaryDir folders: byte-exact
 * copy and move, case-insensitive pattern listing, reading a file's head, folder creation and
 * drive checks. It also covers two pure helpers, Drives::volumeOf and Paths::asFolder. Each
 * failing call returns false and fills a QString error out-parameter, and the tests check both.
 * Tests that make a temporary directory current switch back to the temp path before that directory
 * is deleted at scope end.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/drives.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "testfiles.h"

class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void copyIsByteExactAndReplaces()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        // 768 bytes cycling through every value from 0 to 255 three times, so any change to zero
        // bytes, line ends or high bytes would show.
        for (int i = 0; i < 3 * 256; ++i)
            bytes.append(char(i % 256));
        const QString from = dir.filePath(QStringLiteral("m5a.n24"));
        const QString to = dir.filePath(QStringLiteral("ziel/m5a.n24"));
        TestFiles::writeBytes(from, bytes);
        QDir(dir.path()).mkdir(QStringLiteral("ziel"));
        // The existing target is longer than nothing, so a copy that only overwrote the start
        // would leave stale bytes.
        TestFiles::writeBytes(to, "alt und länger als nichts");
        QString error;
        QVERIFY(FileIo::standard().copy(from, to, error));
        QCOMPARE(TestFiles::readBytes(to), bytes);
        // Hidden files are included, so any leftover temporary copy beside the target would fail
        // the check.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("ziel"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("m5a.n24")});
    }

    void moveReplacesTargetAndLeavesNoSource()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("neu/q0000001.jpg"));
        const QString to = dir.filePath(QStringLiteral("q0000001.jpg"));
        QDir(dir.path()).mkdir(QStringLiteral("neu"));
        TestFiles::writeBytes(from, "neu");
        TestFiles::writeBytes(to, "alt und länger");
        QString error;
        // The move replaces a longer existing target and removes the source.
        QVERIFY(FileIo::standard().move(from, to, error));
        QCOMPARE(TestFiles::readBytes(to), QByteArray("neu"));
        QVERIFY(!QFile::exists(from));
        // Once the source is gone, a second move fails, fills the error and leaves the target as
        // it was.
        QVERIFY(!FileIo::standard().move(from, to, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestFiles::readBytes(to), QByteArray("neu"));
    }

    void listingMatchesNamesIgnoringCase_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QStringList>("names");
        // Expected lists are sorted ignoring case, and each name keeps its own case. The dot file
        // .quk and the broken link lose.quk are listed, while the folder ordner.quk and zu.quk, a
        // link to it, are not.
        QTest::newRow("suffix") << QStringList{QStringLiteral("*.quk")}
                                << QStringList{QStringLiteral(".quk"), QStringLiteral("a.quk"),
                                               QStringLiteral("b.QUK"), QStringLiteral("C.quk"),
                                               QStringLiteral("lose.quk")};
        // Two patterns give one merged, sorted list rather than one block per pattern; d5a.n06
        // matches neither.
        QTest::newRow("two suffixes, one listing")
            << QStringList{QStringLiteral("*.N07"), QStringLiteral("*.quk")}
            << QStringList{QStringLiteral(".quk"), QStringLiteral("a.quk"), QStringLiteral("b.QUK"),
                           QStringLiteral("C.quk"), QStringLiteral("d5a.n07"),
                           QStringLiteral("lose.quk"), QStringLiteral("M5A.N07")};
        // A pattern without wildcards still matches ignoring case.
        QTest::newRow("plain name") << QStringList{QStringLiteral("A.QUK")}
                                    << QStringList{QStringLiteral("a.quk")};
        // ? stands for exactly one character and [kx] for either letter, so .quk and lose.quk drop
        // out.
        QTest::newRow("wildcards") << QStringList{QStringLiteral("?.qu[kx]")}
                                   << QStringList{QStringLiteral("a.quk"), QStringLiteral("b.QUK"),
                                                  QStringLiteral("C.quk")};
        // No match gives an empty list.
        QTest::newRow("nothing") << QStringList{QStringLiteral("*.qup")} << QStringList{};
    }

    // Folders and links to folders are left out; hidden files and broken links are files.
    void listingMatchesNamesIgnoringCase()
    {
        QFETCH(QStringList, patterns);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        for (const char *name : {"b.QUK", "a.quk", "C.quk", ".quk", "M5A.N07", "d5a.n07", "d5a.n06",
                                 "notiz.txt"})
            TestFiles::writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
        QDir(dir.path()).mkdir(QStringLiteral("ordner.quk"));
        // zu.quk links to a real folder; lose.quk links to the missing weg, which makes it a
        // broken link.
        QFile::link(dir.filePath(QStringLiteral("ordner.quk")), dir.filePath(QStringLiteral("zu.quk")));
        QFile::link(dir.filePath(QStringLiteral("weg")), dir.filePath(QStringLiteral("lose.quk")));
        QCOMPARE(FileIo::standard().list(dir.path() + QLatin1Char('/'), patterns), names);
        // Listing a folder that does not exist returns nothing.
        QVERIFY(FileIo::standard().list(dir.filePath(QStringLiteral("fehlt")), patterns).isEmpty());
    }

    void headOfAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m5a.n07"));
        TestFiles::writeBytes(path, "Mathematik\r\n 3 \r\n");
        QByteArray head;
        QString error;
        // readHead returns at most the requested count, so 4 gives "Math".
        QVERIFY(FileIo::standard().readHead(path, 4, head, error));
        QCOMPARE(head, QByteArray("Math"));
        // Asking for more than the file holds returns the whole file and succeeds.
        QVERIFY(FileIo::standard().readHead(path, 100, head, error));
        QCOMPARE(head, QByteArray("Mathematik\r\n 3 \r\n"));
        // A missing file fails with a message beginning "Datei nicht gefunden".
        QVERIFY(!FileIo::standard().readHead(dir.filePath(QStringLiteral("fehlt.n07")), 4, head, error));
        QVERIFY(error.startsWith(QStringLiteral("Datei nicht gefunden")));
    }

    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Paths are relative, so they resolve inside the temporary directory the test makes
        // current.
        QTest::newRow("missing source") << "fehlt.quk" << "ziel.quk";
        QTest::newRow("missing folder") << "da.quk" << "gibtsnicht/da.quk";
#ifndef Q_OS_WIN
        // Off Windows, "a:" is just a relative name, so this row checks that nothing called a: is
        // created beside da.quk.
        QTest::newRow("drive letter") << "da.quk" << "a:/da.quk";
#endif
    }

    // A failed copy reports why and leaves nothing behind, not even a folder for a drive letter.
    void failuresNameTheirCause()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        // Relative paths in the rows now resolve inside the temporary directory.
        QDir::setCurrent(dir.path());
        TestFiles::writeBytes(dir.filePath(QStringLiteral("da.quk")), "x");
        QString error;
        QVERIFY(!FileIo::standard().copy(from, to, error));
        QVERIFY(!error.isEmpty());
        // Only da.quk may remain: no partial target and no new folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("da.quk")});
        // Moves the working directory out of dir before dir is deleted at scope end.
        QDir::setCurrent(QDir::tempPath());
    }

    void foldersAndDrives()
    {
        QTemporaryDir dir;
        FileIo &files = FileIo::standard();
        QString error;
        const QString made = dir.filePath(QStringLiteral("Vor dem Rücklesen 2024-05-06 07-08"));
        QVERIFY(files.makeFolder(made, error));
        // Creating a folder that already exists also succeeds.
        QVERIFY(files.makeFolder(made, error));
        QVERIFY(files.openFolder(made, error));
        // subfolders returns bare names, not full paths.
        QCOMPARE(files.subfolders(dir.path()), QStringList{QFileInfo(made).fileName()});
        QVERIFY(!files.openFolder(dir.filePath(QStringLiteral("fehlt")), error));
        // A path counts as available when its drive exists, even if the folders do not; an empty
        // path does not count.
        QVERIFY(files.isDriveAvailable(dir.filePath(QStringLiteral("fehlt/auch"))));
        QVERIFY(!files.isDriveAvailable(QString()));
#ifndef Q_OS_WIN
        QDir::setCurrent(dir.path());
        // Off Windows, every call refuses a: paths, and no a: entry is created in the current
        // directory.
        QVERIFY(!files.makeFolder(QStringLiteral("a:"), error));
        QVERIFY(!files.makeFolder(QStringLiteral("a:/daten"), error));
        QVERIFY(!files.openFolder(QStringLiteral("a:/"), error));
        QVERIFY(!files.isDriveAvailable(QStringLiteral("a:/")));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a:"))));
        QDir::setCurrent(QDir::tempPath());
        // volumes() gives at least one root; each ends in a slash and none lies under /proc.
        const QList<Volume> volumes = files.volumes();
        QVERIFY(!volumes.isEmpty());
        for (const Volume &volume : volumes) {
            QVERIFY(volume.root.endsWith(QLatin1Char('/')));
            QVERIFY(!volume.root.startsWith(QLatin1String("/proc")));
        }
#endif
    }

    void volumeOfAFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("volume");
        // Each row expects the deepest listed root that is the folder itself or one of its
        // parents. STICK2 shares STICK's prefix but not its path, so it falls back to /.
        QTest::newRow("top") << "/" << "/";
        QTest::newRow("home") << "/home/lehrer" << "/";
        QTest::newRow("stick") << "/media/lehrer/STICK/noten" << "/media/lehrer/STICK/";
        QTest::newRow("stick itself") << "/media/lehrer/STICK" << "/media/lehrer/STICK/";
        QTest::newRow("similar name") << "/media/lehrer/STICK2" << "/";
    }

    void volumeOfAFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, volume);
        // volumeOf works on the list it is given, so no real drives are needed.
        const QList<Volume> volumes = {{QStringLiteral("/"), {}},
                                       {QStringLiteral("/media/lehrer/STICK/"), QStringLiteral("STICK")}};
        QCOMPARE(Drives::volumeOf(volumes, folder), volume);
    }

    void storedFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        // asFolder appends a separator that matches the path: a backslash after d:\daten or a:,
        // and none when the path already ends in one of either kind.
        QTest::newRow("drive folder") << "d:\\daten" << "d:\\daten\\";
        QTest::newRow("drive root") << "a:\\" << "a:\\";
        QTest::newRow("bare drive") << "a:" << "a:\\";
        QTest::newRow("slash at end") << "a:/" << "a:/";
        QTest::newRow("backslashes") << "\\\\server\\noten" << "\\\\server\\noten\\";
#ifndef Q_OS_WIN
        // A Unix folder gets a forward slash.
        QTest::newRow("folder") << "/media/stick" << "/media/stick/";
#endif
    }

    void storedFolders()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(Paths::asFolder(path), folder);
    }
};

// Runs without a GUI application, since only files are touched.
QTEST_GUILESS_MAIN(TestFileIo)
#include "test_fileio.moc"
