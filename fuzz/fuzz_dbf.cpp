// dBASE files: any content opens without a crash; only complete records are read, each with one
// value per field and no character below 32; the import of such a file writes only class files
// of valid designations with at most 40 students.
#include "fuzztarget.h"

#include <memory>

#include "app/workingstate.h"
#include "classes/classfile.h"
#include "classes/classimport.h"
#include "classes/dbffile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "platform/textfile.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");
const QString kFile = QStringLiteral("/mem/in/SKTRANS.DBF");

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
    if (reader.open(error) != DbfStatus::Ok)
        return 0;
    const DbfTable &table = reader.table();
    FUZZ_CHECK(table.readableRecords() <= table.recordCount);
    FUZZ_CHECK(table.completeRecords == 0
               || qint64(table.headerLength) + qint64(table.completeRecords) * table.recordLength
                      <= qint64(size));
    QStringList values;
    for (qint64 n = 1; n <= table.readableRecords(); ++n) {
        FUZZ_CHECK(reader.readRecord(n, values, error));
        FUZZ_CHECK(values.size() == table.fields.size());
        FUZZ_CHECK(valuesAreClean(values));
    }
    FUZZ_CHECK(!reader.readRecord(qint64(table.readableRecords()) + 1, values, error));

    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kFolder;
    state.settings.schoolYear = QStringLiteral("07");
    DbfAssignment assignment = presetAssignment(DbfPreset::Sktrans);
    if (!table.fields.isEmpty())
        assignment.fields[DbfAssignment::Class] = table.fields.first().name;
    importDbfStudents(state, kFile, assignment);
    for (const QString &name : files.list(kFolder, {QStringLiteral("*.quk")})) {
        const QString designation = name.left(name.size() - 6);
        FUZZ_CHECK(isValidDesignation(designation));
        TextFileReader classFile(prompter, files, kFolder + name, FileErrorMode::GiveUp);
        qint16 count = -1;
        FUZZ_CHECK(classFile.open() && classFile.readLineInteger(count));
        FUZZ_CHECK(count >= 0 && count <= 40);
    }
    return 0;
}
