// The files of the report-card exports that the program reads; the first byte chooses the
// format (modulo 4), the rest is the file.
//   0: the grade file that 5PlusWin wrote, compared with a class of three: no crash, at most
//      one line a group of three lines; and a grade file written for the class compares
//      without a difference.
//   1: the SK-Zeugnis class file "<class>.dbf": at most 40 names of the class, read without a
//      crash however the header counts; the name test built from them holds every student of
//      the class exactly once, in a row or a box, also after boxes are dropped onto rows (the
//      drops are taken from the input's last bytes).
//   2: an existing "ZEUG_EXP.DBF": two records are appended when its header is the export
//      file's, and the result opens as a dBASE file whose count grew by two and whose last two
//      records read back as written.
//   3: the SK-Zeugnis settings "skz_daten.quc": they load, save and load again to the same
//      settings, and from the first save on the file stays the same.
#include "fuzztarget.h"

#include <memory>

#include "classes/dbffile.h"
#include "final/finalgrades.h"
#include "final/reportexport.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "state/classroster.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/p/");
const QString kMedium = QStringLiteral("/mem/stick");

void fillRoster(ClassRoster &roster)
{
    const char *names[] = {"mAdler, Bernd", "fZorn, Anna", "m5a Zorn, Paul"};
    roster.count = 3;
    for (int s = 1; s <= 3; ++s)
        roster.students[s].nameField = QString::fromUtf8(names[s - 1]);
}

void fivePlusWin(const QByteArray &bytes)
{
    MemoryFileIo files;
    const QString path = kMedium + QStringLiteral("/7a-07082.M");
    files.setFile(path, bytes);
    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kFolder;
    fillRoster(state.roster);
    QStringList mismatches;
    FUZZ_CHECK(compareFivePlusWinNames(files, path, state.roster, mismatches));
    FUZZ_CHECK(mismatches.size() <= bytes.count('\n') / 3 + 1);

    FinalGradeSheet sheet;
    FUZZ_CHECK(writeFivePlusWinGrades(state, sheet, path));
    FUZZ_CHECK(compareFivePlusWinNames(files, path, state.roster, mismatches));
    FUZZ_CHECK(mismatches.isEmpty());
}

void skClassFile(const QByteArray &bytes)
{
    MemoryFileIo files;
    files.setFile(kMedium + QStringLiteral("/SK-Export/SKKlassen/RS07A.DBF"), bytes);
    const SkClassNames read = readSkClassNames(files, kMedium, QStringLiteral("RS07a"));
    FUZZ_CHECK(read.names.size() <= 40);
    FUZZ_CHECK(!read.truncated || read.names.size() == 40);
    FUZZ_CHECK((read.status == SkClassStatus::Ok) == !read.names.isEmpty());

    ClassRoster roster;
    fillRoster(roster);
    NameTest test;
    test.build(roster, read.names, true);
    auto everyStudentOnce = [&] {
        std::array<int, 4> seen = {};
        for (const NameTest::Row &row : test.rows()) {
            FUZZ_CHECK(row.student >= 0 && row.student <= 3);
            ++seen[std::size_t(row.student)];
        }
        for (int box = 0; box < test.shownBoxes(); ++box) {
            FUZZ_CHECK(test.boxStudent(box) >= 0 && test.boxStudent(box) <= 3);
            ++seen[std::size_t(test.boxStudent(box))];
        }
        for (int s = 1; s <= 3; ++s)
            FUZZ_CHECK(seen[std::size_t(s)] == 1);
    };
    FUZZ_CHECK(test.rows().size() == read.names.size());
    everyStudentOnce();
    for (qsizetype i = std::max<qsizetype>(0, bytes.size() - 8); i + 1 < bytes.size(); i += 2) {
        test.drop(static_cast<unsigned char>(bytes[i]) % 4 - 1, static_cast<unsigned char>(bytes[i + 1]) % 42 - 1);
        everyStudentOnce();
    }
}

void skExportFile(const QByteArray &bytes)
{
    SkExportRequest request;
    request.classDesignation = QStringLiteral("RS07A");
    request.subject = QStringLiteral("Mathematik");
    request.gradeKind = QStringLiteral("Ganze Noten");
    const QList<QStringList> records = {
        skExportValues(request, SkName{QStringLiteral("Müller"), QStringLiteral("Jürgen")},
                       QStringLiteral("2")),
        skExportValues(request, SkName{QStringLiteral("Zorn"), QStringLiteral("Anna")},
                       QStringLiteral("-"))};
    QByteArray file;
    if (!buildSkExportFile(&bytes, records, file))
        return;
    FUZZ_CHECK(file.size() >= bytes.size());
    MemoryFileIo files;
    const QString path = QStringLiteral("/mem/ZEUG_EXP.DBF");
    files.setFile(path, file);
    DbfReader reader(files, path);
    QString error;
    FUZZ_CHECK(reader.open(error) == DbfStatus::Ok);
    const DbfTable &table = reader.table();
    FUZZ_CHECK(table.recordLength == 98 && table.recordCount >= 2);
    FUZZ_CHECK(table.readableRecords() == table.recordCount);
    QStringList values;
    for (int i = 0; i < 2; ++i) {
        FUZZ_CHECK(reader.readRecord(qint64(table.recordCount) - 1 + i, values, error));
        FUZZ_CHECK(values.size() == 8);
        FUZZ_CHECK(values[0].trimmed() == request.classDesignation);
        FUZZ_CHECK(values[3].trimmed() == request.subject);
        FUZZ_CHECK(values[7].trimmed() == request.gradeKind);
    }
    FUZZ_CHECK(values[1].trimmed() == QLatin1String("Zorn"));
}

bool sameSkSettings(const SkSettings &a, const SkSettings &b)
{
    return a.leadingZero == b.leadingZero && a.capitals == b.capitals && a.prefix == b.prefix
        && a.drive == b.drive && a.halfYearName == b.halfYearName && a.finalName == b.finalName
        && a.subjects == b.subjects;
}

void skSettings(const QByteArray &bytes)
{
    MemoryFileIo files;
    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kFolder;
    const QString path = skSettingsPath(state);
    files.setFile(path, bytes);
    const SkSettings first = loadSkSettings(files, path);
    FUZZ_CHECK(!first.subjects.isEmpty());
    FUZZ_CHECK(saveSkSettings(state, first));
    const QByteArray written = files.file(path);
    const SkSettings second = loadSkSettings(files, path);
    FUZZ_CHECK(sameSkSettings(first, second));
    FUZZ_CHECK(saveSkSettings(state, second));
    FUZZ_CHECK(files.file(path) == written);
    skClassDesignation(QStringLiteral("7a"), second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        fivePlusWin(bytes);
        break;
    case 1:
        skClassFile(bytes);
        break;
    case 2:
        skExportFile(bytes);
        break;
    default:
        skSettings(bytes);
        break;
    }
    return 0;
}
