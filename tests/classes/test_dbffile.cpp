/*
 * Checks the dBASE writer and reader against exact bytes. createDbfFile builds an empty file for a
 * field list, and appendDbfRecord adds encoded records; both refuse what the format cannot hold
 * and then leave their output empty or unchanged. DbfReader parses the header, the field
 * descriptors and the records from a FileIo, and here it is tested against damaged headers. Most
 * reader tests run on an in-memory MemoryFileIo through openBytes, with putWord patching header
 * words; the last test reads through the standard file system. readRecord takes 1-based record
 * numbers and fails past the readable records.
 */
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "classes/dbffile.h"
#include "dbffixture.h"
#include "platform/fileio.h"
#include "platform/memoryfileio.h"
#include "platform/textcodec.h"
#include "testfiles.h"

namespace {

// Lives only inside MemoryFileIo; nothing with this name is written to disk.
const QString kPath = QStringLiteral("/t/file.dbf");

// files is declared before reader, so it is destroyed after it, and openBytes hands the bundle out
// on the heap so files keeps the address the reader was built with.
struct Opened
{
    MemoryFileIo files;
    // Stays ReadError until openBytes stores the result of open.
    DbfStatus status = DbfStatus::ReadError;
    std::unique_ptr<DbfReader> reader;
};

// Registers bytes under kPath and opens a reader on them; the error text is dropped because the
// tests check only the status.
std::unique_ptr<Opened> openBytes(const QByteArray &bytes)
{
    auto opened = std::make_unique<Opened>();
    opened->files.setFile(kPath, bytes);
    opened->reader = std::make_unique<DbfReader>(opened->files, kPath);
    QString error;
    opened->status = opened->reader->open(error);
    return opened;
}

// A failed read turns into the single entry "<error>", so failures compare with QCOMPARE like any
// value list.
QStringList record(Opened &opened, qint64 n)
{
    QStringList values;
    QString error;
    if (!opened.reader->readRecord(n, values, error))
        return {QStringLiteral("<error>")};
    return values;
}

// Writes the low size bytes of value little-endian; value 0x0102 with size 2 at offset 4 sets byte
// 4 to 0x02 and byte 5 to 0x01, and higher bytes of value are dropped.
void putWord(QByteArray &bytes, int offset, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Field bytes 10 + 8 + 4 = 22, read back as a record length of 23; the second row's leading
// asterisk does not appear in its read value, and its date is blanks while the third's is zeros.
QByteArray sample()
{
    return DbfFixture::file({QStringLiteral("NAME:C:10"), QStringLiteral("GEB:D:8"),
                             QStringLiteral("KLASSE:C:4")},
                            {{QStringLiteral("Müller"), QStringLiteral("19950312"), QStringLiteral("7a")},
                             {QStringLiteral("*Özkan"), QStringLiteral("        "), QStringLiteral("RS7b")},
                             {QStringLiteral("Weiß"), QStringLiteral("00000000"), QStringLiteral("10c")}});
}

} // namespace

class TestDbfFile : public QObject
{
    Q_OBJECT

private slots:
    // The export file of the report-card program, as another program reads it.
    void writerMatchesFixtureByteForByte()
    {
        // Eight fields give a header of 32 + 8 * 32 + 2 = 290 bytes, checked right after
        // createDbfFile.
        const QList<DbfField> fields = DbfFixture::fields(
            {QStringLiteral("KLASSE:C:14"), QStringLiteral("ZUNAME_S:C:20"),
             QStringLiteral("VORNAME_S:C:20"), QStringLiteral("FACH:C:25"),
             QStringLiteral("SCHNITT:N:3"), QStringLiteral("INFO:C:3"),
             QStringLiteral("ZEUGNIS:N:1"), QStringLiteral("ZEITPUNKT:C:11")});
        QByteArray file;
        QVERIFY(createDbfFile(fields, file));
        QCOMPARE(file.size(), 290);
        const QList<QStringList> rows = {
            {QStringLiteral("7a"), QStringLiteral("Müller"), QStringLiteral("Jßrgen"),
             QStringLiteral("Mathematik"), QString(), QStringLiteral("2-3"), QStringLiteral("2"),
             QStringLiteral("Halbjahr")},
            {QStringLiteral("7a"), QStringLiteral("Über"), QStringLiteral("Anna"),
             QStringLiteral("Mathematik"), QString(), QStringLiteral("1+"), QStringLiteral("1"),
             QStringLiteral("Halbjahr")},
            {QStringLiteral("7a"), QStringLiteral("Sehr-langer-Nachname-der-abgeschnitten"),
             QStringLiteral("Eva"), QStringLiteral("Mathematik"), QString(), QStringLiteral("4,4"),
             QStringLiteral("4"), QStringLiteral("Halbjahr")}};
        // Each row is copied so its values can be turned into DOS bytes in place before
        // dbfRecordData encodes them; the third surname is longer than its 20-byte field, and the
        // reference file decides how it is cut.
        for (QStringList values : rows) {
            for (QString &value : values)
                value = TextCodec::convertAnsiToDos(value);
            QVERIFY(appendDbfRecord(file, dbfRecordData(fields, values)));
        }
        QCOMPARE(file, TestFiles::readBytes(
                           TestFiles::dataFolder(QStringLiteral("dbf-written/zeug_exp.dbf"))));
    }

    void createRefusesFieldListsNoHeaderHolds_data()
    {
        QTest::addColumn<QStringList>("layouts");
        QTest::newRow("no field") << QStringList();
        QTest::newRow("length 0") << QStringList{QStringLiteral("A:C:0")};
        QTest::newRow("length 256") << QStringList{QStringLiteral("A:C:256")};
        // 300 fields of 255 bytes need 76500 value bytes, beyond the 16-bit record length, while
        // their header of 32 + 300 * 32 + 2 = 9634 bytes would still fit.
        QStringList wide;
        for (int i = 0; i < 300; ++i)
            wide << QStringLiteral("F%1:C:255").arg(i);
        QTest::newRow("record beyond 65535") << wide;
    }

    void createRefusesFieldListsNoHeaderHolds()
    {
        QFETCH(QStringList, layouts);
        // Starts non-empty so the check below shows that a refusal empties the output instead of
        // keeping old content.
        QByteArray file("old");
        QVERIFY(!createDbfFile(DbfFixture::fields(layouts), file));
        QVERIFY(file.isEmpty());
    }

    // The count is written low, high, 0, 0 from the two bytes at offsets 4 and 5.
    void appendWritesTheCountInFourBytes()
    {
        QByteArray file;
        QVERIFY(createDbfFile(DbfFixture::fields({QStringLiteral("A:C:1")}), file));
        // Bytes 4 to 7 become 0xFF, 0, 7, 9, but only bytes 4 and 5 count, so the file claims 255
        // records of 2 bytes each, which are appended next.
        putWord(file, 4, 255 | (7u << 16) | (9u << 24), 4); // upper bytes are not read
        file.append(QByteArray(255 * 2, 'x'));
        // Header length is 32 + 32 + 2 = 66. "yz" is cut to the 1-byte field behind a leading
        // space, and the count 256 is written as 0x00, 0x01 and two zero bytes that replace the 7
        // and 9.
        QVERIFY(appendDbfRecord(file, QByteArray("yz")));
        QCOMPARE(file.mid(4, 4), QByteArray("\x00\x01\x00\x00", 4));
        QCOMPARE(file.size(), 66 + 256 * 2);
        QCOMPARE(file.right(2), QByteArray(" y"));
    }

    void appendRefusesWhatItCannotHold_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray empty;
        // The result is not checked here; the rows below patch copies of this 66-byte file.
        createDbfFile(DbfFixture::fields({QStringLiteral("A:C:1")}), empty);
        QByteArray full = empty;
        // All 65535 two-byte records are present, and one more would not fit in the 16-bit count.
        putWord(full, 4, 65535, 2);
        full.append(QByteArray(65535 * 2, ' '));
        QTest::newRow("65535 records") << full;
        QByteArray shortFile = empty;
        // The header claims 3 records but no record bytes follow.
        putWord(shortFile, 4, 3, 2);
        QTest::newRow("records missing") << shortFile;
        // 20 bytes are shorter than the 32-byte table header.
        QTest::newRow("no header") << QByteArray(20, '\0');
    }

    void appendRefusesWhatItCannotHold()
    {
        QFETCH(QByteArray, file);
        // A refusal must leave every byte as it was.
        const QByteArray before = file;
        QVERIFY(!appendDbfRecord(file, QByteArray("a")));
        QCOMPARE(file, before);
    }

    // A file of another program ends with byte 26; the record takes its place and nothing
    // follows.
    void appendReplacesAnEndOfFileByte()
    {
        QByteArray file;
        // Field length 2 gives 3-byte records; the trailing 0x1A is overwritten, so the file grows
        // from 67 to 69 bytes, and "abc" is cut to " ab".
        QVERIFY(createDbfFile(DbfFixture::fields({QStringLiteral("A:C:2")}), file));
        file.append('\x1A');
        QVERIFY(appendDbfRecord(file, QByteArray("abc")));
        QCOMPARE(file.size(), 66 + 3);
        QCOMPARE(file.right(3), QByteArray(" ab"));
    }

    void readerGivesFieldsAndConvertedValues()
    {
        auto opened = openBytes(sample());
        QCOMPARE(opened->status, DbfStatus::Ok);
        const DbfTable &table = opened->reader->table();
        QCOMPARE(table.recordCount, 3u);
        // A 32-byte table header, 32 bytes per field descriptor and two more bytes.
        QCOMPARE(table.headerLength, 32 + 3 * 32 + 2);
        // 10 + 8 + 4 field bytes plus one leading byte per record.
        QCOMPARE(table.recordLength, 23);
        QCOMPARE(table.fields.size(), 3);
        QCOMPARE(table.fields[1].name, QStringLiteral("GEB"));
        QCOMPARE(table.fields[1].type, 'D');
        QCOMPARE(table.fields[2].length, 4);
        // Values keep their padding to the field length, and the D value 19950312 comes back as
        // 12.03.1995.
        QCOMPARE(record(*opened, 1),
                 (QStringList{QStringLiteral("Müller    "), QStringLiteral("12.03.1995"),
                              QStringLiteral("7a  ")}));
        // A deleted record is read like any other; dates of blanks or zeros are no dates.
        QCOMPARE(record(*opened, 2),
                 (QStringList{QStringLiteral("Özkan     "), QString(), QStringLiteral("RS7b")}));
        QCOMPARE(record(*opened, 3),
                 (QStringList{QStringLiteral("Weiß      "), QString(), QStringLiteral("10c ")}));
        // Only three records exist, so record 4 fails.
        QCOMPARE(record(*opened, 4), QStringList{QStringLiteral("<error>")});
    }

    void readerConvertsDosBytesAndControls_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("value");
        // Each row puts raw bytes into a 6-byte C field; byte 0xFC keeps its character, while
        // zero, tab, CR and LF each become one space, so "\r\n" gives two.
        QTest::newRow("129 is ü") << QByteArray("\x81") << QStringLiteral("ü");
        QTest::newRow("154 is Ü") << QByteArray("\x9a") << QStringLiteral("Ü");
        QTest::newRow("225 is ß") << QByteArray("\xe1") << QStringLiteral("ß");
        QTest::newRow("Windows ü stays") << QByteArray("\xfc") << QStringLiteral("ü");
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QStringLiteral("a b");
        QTest::newRow("line breaks") << QByteArray("a\r\nb") << QStringLiteral("a  b");
        QTest::newRow("tab") << QByteArray("a\tb") << QStringLiteral("a b");
    }

    void readerConvertsDosBytesAndControls()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, value);
        QByteArray bytes = DbfFixture::file({QStringLiteral("A:C:6")}, {{QString()}});
        // Overwrites raw.size() bytes starting six bytes before the end, so the file length stays
        // the same; trimmed() below strips the field padding.
        bytes.replace(bytes.size() - 6, raw.size(), raw);
        auto opened = openBytes(bytes);
        QCOMPARE(opened->status, DbfStatus::Ok);
        QCOMPARE(record(*opened, 1).value(0).trimmed(), value);
    }

    // Damaged files: every count is checked against the length of the file.
    void damagedFiles_data()
    {
        // Each row gives the status open must return, the number of parsed fields, the number of
        // records readRecord can serve, and whether incompleteRecordsText reports a shortfall.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("readable");
        QTest::addColumn<bool>("incomplete");
        const QByteArray good = sample();
        const int ok = int(DbfStatus::Ok);
        const int bad = int(DbfStatus::NotDbf);

        QTest::newRow("empty") << QByteArray() << bad << 0 << 0 << false;
        QTest::newRow("31 bytes") << good.left(31) << bad << 0 << 0 << false;
        QByteArray shortHeader = good;
        putWord(shortHeader, 8, 31, 2);
        QTest::newRow("header length 31") << shortHeader << bad << 0 << 0 << false;
        QByteArray shortRecord = good;
        // 22 covers the field bytes alone, one short of the 23 needed; the three descriptors are
        // still parsed, so fields is 3 even with NotDbf.
        putWord(shortRecord, 10, 22, 2);
        QTest::newRow("record shorter than its fields") << shortRecord << bad << 3 << 0 << false;
        QByteArray zeroRecord = good;
        putWord(zeroRecord, 10, 0, 2);
        QTest::newRow("record length 0") << zeroRecord << bad << 3 << 0 << false;
        // 84 bytes hold the table header, one whole descriptor and 20 bytes of the next, so open
        // succeeds with one field and no records.
        QTest::newRow("ends inside the descriptors") << good.left(32 + 32 + 20) << ok << 1 << 0
                                                     << true;
        QByteArray noTerminator = good;
        // The byte after three descriptors is no longer the terminator, and the header length now
        // ends after two, so two descriptors are taken while all three records still fit.
        noTerminator[32 + 3 * 32] = 'X';
        putWord(noTerminator, 8, 32 + 2 * 32, 2);
        QTest::newRow("descriptors end at the header length") << noTerminator << ok << 2 << 3
                                                               << false;
        // Dropping the last byte leaves the third record short, so two stay readable.
        QTest::newRow("last record cut") << good.left(good.size() - 1) << ok << 3 << 2 << true;
        QByteArray huge = good;
        // With all four count bytes set, the readable records are bounded by the bytes present,
        // here 3.
        putWord(huge, 4, 0xFFFFFFFFu, 4);
        QTest::newRow("huge count") << huge << ok << 3 << 3 << true;
        QByteArray fewer = good;
        putWord(fewer, 4, 1, 4);
        // A count of 1 below the three stored records is not reported as incomplete, and only
        // record 1 can be read.
        QTest::newRow("count below the records") << fewer << ok << 3 << 1 << false;
        QByteArray headerPastEnd = good;
        // A header length of 60000 lies beyond the file, so no record can be read.
        putWord(headerPastEnd, 8, 60000, 2);
        QTest::newRow("header past the end") << headerPastEnd << ok << 3 << 0 << true;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(int, fields);
        QFETCH(int, readable);
        QFETCH(bool, incomplete);
        QElapsedTimer timer;
        auto opened = openBytes(bytes);
        QCOMPARE(int(opened->status), status);
        const DbfTable &table = opened->reader->table();
        QCOMPARE(table.fields.size(), fields);
        // The field count is checked for failed opens too; the record checks need a table that
        // opened.
        if (opened->status != DbfStatus::Ok)
            return;
        QCOMPARE(qint64(table.readableRecords()), qint64(readable));
        QCOMPARE(!incompleteRecordsText(table).isEmpty(), incomplete);
        for (qint64 n = 1; n <= table.readableRecords(); ++n)
            QCOMPARE(record(*opened, n).size(), fields);
        // With readable 0 this checks that record 1 fails.
        QCOMPARE(record(*opened, readable + 1), QStringList{QStringLiteral("<error>")});
    }

    void incompleteRecordsAreNamed()
    {
        QByteArray bytes = sample();
        // Count 7 against three stored records, then the last byte is cut, leaving 2 complete
        // records for the message.
        putWord(bytes, 4, 7, 4);
        auto opened = openBytes(bytes.left(bytes.size() - 1));
        QCOMPARE(incompleteRecordsText(opened->reader->table()),
                 QStringLiteral("Die Datei enthält nur 2 vollständige Datensätze (laut Dateikopf 7)."));
        QCOMPARE(notDbfText(QStringLiteral("x.dbf")),
                 QStringLiteral("Die Datei \"x.dbf\" ist keine gültige dBASE-Datei."));
    }

    // The disk reader keeps the file open and reads by position, also across its window.
    void diskReaderReadsManyRecordsByPosition()
    {
        QList<QStringList> records;
        for (int i = 1; i <= 3000; ++i)
            records << QStringList{QStringLiteral("Name%1").arg(i), QStringLiteral("%1").arg(i)};
        // 30 + 6 field bytes give 37-byte records, 111000 record bytes in all for 3000 rows.
        const QByteArray bytes = DbfFixture::file(
            {QStringLiteral("NAME:C:30"), QStringLiteral("NR:N:6")}, records);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.dbf"));
        TestFiles::writeBytes(path, bytes);
        DbfReader reader(FileIo::standard(), path);
        QString error;
        QCOMPARE(reader.open(error), DbfStatus::Ok);
        QStringList values;
        // The numbers jump forward and back, so each read has to reach its record by position, not
        // by following the previous one.
        for (qint64 n : {1, 2000, 3000, 17, 2185}) {
            QVERIFY(reader.readRecord(n, values, error));
            QCOMPARE(values[0].trimmed(), QStringLiteral("Name%1").arg(n));
        }
        // One past the last record fails.
        QVERIFY(!reader.readRecord(3001, values, error));
        DbfReader missing(FileIo::standard(), dir.filePath(QStringLiteral("none.dbf")));
        // A missing file gives ReadError with an error text, not NotDbf.
        QCOMPARE(missing.open(error), DbfStatus::ReadError);
        QVERIFY(!error.isEmpty());
    }
};

// Runs without a GUI application, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestDbfFile)
#include "test_dbffile.moc"
