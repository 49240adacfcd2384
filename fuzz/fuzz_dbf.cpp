// dBASE files: any content opens without a crash; only complete records are read, each with one
// value per field and no character below 32; the writer, given the fields and the values read
// (in the DOS letters, as the export writes them), builds a file that reads back the same, date
// fields aside (their reading turns YYYYMMDD into DD.MM.YYYY); the import of such a file writes
// only class files of valid designations with at most 40 students.
#include "fuzztarget.h"

#include <memory>

#include "classes/classfile.h"
#include "classes/classimport.h"
#include "classes/dbffile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");
const QString kFile = QStringLiteral("/mem/in/SKTRANS.DBF");

// Returns false as soon as any character of any value is below 32. An empty list counts as clean.
bool valuesAreClean(const QStringList &values)
{
    for (const QString &value : values) {
        for (QChar c : value) {
            if (c.unicode() < 32)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    files.setFile(kFile, fuzzBytes(data, size));
    DbfReader reader(files, kFile);
    QString error;
    // Input that does not open ends the run here, so the checks below cover only files the reader
    // accepts.
    if (reader.open(error) != DbfStatus::Ok)
        return 0;
    const DbfTable &table = reader.table();
    FUZZ_CHECK(table.readableRecords() <= table.recordCount);
    // The header plus the complete records must fit in the input. A 65-byte header with 3 records
    // of 20 bytes needs at least 125 bytes. The sum is computed in qint64 so the product cannot
    // overflow.
    FUZZ_CHECK(table.completeRecords == 0
               || qint64(table.headerLength) + qint64(table.completeRecords) * table.recordLength
                      <= qint64(size));
    QStringList values;
    for (qint64 n = 1; n <= table.readableRecords(); ++n) {
        FUZZ_CHECK(reader.readRecord(n, values, error));
        FUZZ_CHECK(values.size() == table.fields.size());
        FUZZ_CHECK(valuesAreClean(values));
    }
    // Reading one record past readableRecords must fail.
    FUZZ_CHECK(!reader.readRecord(qint64(table.readableRecords()) + 1, values, error));

    QByteArray rebuilt;
    // If createDbfFile refuses the field list, the round trip is skipped and only the import below
    // runs.
    if (createDbfFile(table.fields, rebuilt)) {
        // The rebuilt file holds at most 200 records, however many the input has.
        const qint64 records = std::min<qint64>(table.readableRecords(), 200);
        QList<QStringList> written;
        for (qint64 n = 1; n <= records; ++n) {
            FUZZ_CHECK(reader.readRecord(n, values, error));
            written << values;
            QStringList dos;
            for (const QString &value : std::as_const(values))
                dos << TextCodec::convertAnsiToDos(value);
            FUZZ_CHECK(appendDbfRecord(rebuilt, dbfRecordData(table.fields, dos)));
        }
        const QString copyPath = QStringLiteral("/mem/out/COPY.DBF");
        files.setFile(copyPath, rebuilt);
        DbfReader copy(files, copyPath);
        FUZZ_CHECK(copy.open(error) == DbfStatus::Ok);
        const DbfTable &again = copy.table();
        FUZZ_CHECK(again.fields.size() == table.fields.size());
        for (qsizetype f = 0; f < table.fields.size(); ++f) {
            FUZZ_CHECK(again.fields[f].name == table.fields[f].name);
            FUZZ_CHECK(again.fields[f].type == table.fields[f].type);
            FUZZ_CHECK(again.fields[f].length == table.fields[f].length);
        }
        // The copy must count exactly the records appended, and all of them must be readable.
        FUZZ_CHECK(again.recordCount == quint32(records) && again.readableRecords() == again.recordCount);
        for (qint64 n = 1; n <= records; ++n) {
            FUZZ_CHECK(copy.readRecord(n, values, error));
            const QStringList &before = written[n - 1];
            for (qsizetype f = 0; f < table.fields.size(); ++f) {
                if (table.fields[f].type != 'D')
                    FUZZ_CHECK(values[f] == before[f]);
            }
        }
    }

    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kFolder;
    state.settings.schoolYear = QStringLiteral("07");
    DbfAssignment assignment = presetAssignment(DbfPreset::Sktrans);
    // The first field is taken as the class designation, whatever its name, so fuzzed values reach
    // the import's designation check.
    if (!table.fields.isEmpty())
        assignment.fields[DbfAssignment::Class] = table.fields.first().name;
    importDbfStudents(state, kFile, assignment);
    for (const QString &name : files.list(kFolder, {QStringLiteral("*.quk")})) {
        // Dropping six characters strips the two-digit year and ".quk", so "5a07.quk" gives "5a".
        const QString designation = name.left(name.size() - 6);
        FUZZ_CHECK(isValidDesignation(designation));
        TextFileReader classFile(prompter, files, kFolder + name, FileErrorMode::GiveUp);
        qint16 count = -1;
        // The first line of each class file is read as its student count, which must lie in 0 to
        // 40.
        FUZZ_CHECK(classFile.open() && classFile.readLineInteger(count));
        FUZZ_CHECK(count >= 0 && count <= 40);
    }
    return 0;
}
