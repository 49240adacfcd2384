// The class files of the class import; the first byte chooses the kind, the rest is the file.
//   even: a 5PlusWin class file "7a.imp" (five lines a student). Any content imports without a
//         crash, one student each five lines; the class file written holds exactly the students
//         the import reports as added (at most 40, only a full class refuses one), each loading
//         back with the name the report gives.
//   odd:  a class file of the sibling program "5a07.quk". It is copied byte for byte, listed
//         among the sibling's classes, and the copy loads as the original does.
#include "fuzztarget.h"

#include <algorithm>
#include <memory>

#include "classes/classfile.h"
#include "classes/classimport.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/p/");
const QString kImport = QStringLiteral("/mem/in/");

std::unique_ptr<WorkingState> importState(Prompter &prompter, MemoryFileIo &files)
{
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->programFolder = kFolder;
    state->settings.schoolYear = QStringLiteral("07");
    return state;
}

QStringList rosterNames(const ClassRoster &roster)
{
    QStringList names;
    for (int s = 1; s <= roster.count; ++s)
        names << roster.students[s].nameField;
    names.sort();
    return names;
}

void impFile(const QByteArray &bytes)
{
    MemoryFileIo files;
    files.setFile(kImport + QStringLiteral("7a.imp"), bytes);
    CancellingPrompter prompter;
    auto state = importState(prompter, files);
    const ImportReport report =
        importClassFiles(*state, ClassFileKind::Imp, kImport, {QStringLiteral("7a.imp")});
    FUZZ_CHECK(report.started && report.done);
    QStringList added;
    for (const ImportLine &line : report.lines) {
        FUZZ_CHECK(line.className == QLatin1String("7a"));
        const QChar sex = line.nameField.isEmpty() ? QChar() : line.nameField.front();
        FUZZ_CHECK(sex == u'm' || sex == u'w' || sex == u'f');
        if (line.result == ImportResult::Added)
            added << line.nameField;
        else // a student is refused only for a full class
            FUZZ_CHECK(line.result == ImportResult::Full && added.size() == ClassRoster::maxStudents);
    }
    // A line ends at each line feed; text after the last one is a line too.
    const qsizetype breaks = bytes.count('\n');
    FUZZ_CHECK(report.lines.size() == breaks / 5 || report.lines.size() == (breaks + 1) / 5);
    FUZZ_CHECK(added.size() <= ClassRoster::maxStudents);
    added.sort();

    auto again = importState(prompter, files);
    again->classList = {QStringLiteral("7a")};
    again->activeClass = QStringLiteral("7a");
    FUZZ_CHECK(loadClass(*again));
    FUZZ_CHECK(rosterNames(again->roster) == added);
    for (int s = 1; s <= again->roster.count; ++s) {
        for (int f = 1; f <= StudentRecord::fieldCount; ++f) {
            for (QChar c : again->roster.students[s].field(f))
                FUZZ_CHECK(c.unicode() >= 32);
        }
    }
}

void siblingFile(const QByteArray &bytes)
{
    MemoryFileIo files;
    const QString name = QStringLiteral("5a07.quk");
    files.setFile(kImport + name, bytes);
    CancellingPrompter prompter;
    auto state = importState(prompter, files);
    FUZZ_CHECK(siblingClassesIn(*state, kImport) == QStringList{QStringLiteral("5a")});
    const ImportReport report =
        importClassFiles(*state, ClassFileKind::Sibling, kImport, {QStringLiteral("5a")});
    FUZZ_CHECK(report.started && report.done && report.lines.size() == 1);
    FUZZ_CHECK(files.exists(kFolder + name) && files.file(kFolder + name) == bytes);

    auto loadFrom = [&](const QString &folder, std::unique_ptr<WorkingState> &into) {
        into = importState(prompter, files);
        into->programFolder = folder;
        into->classList = {QStringLiteral("5a")};
        into->activeClass = QStringLiteral("5a");
        return loadClass(*into);
    };
    std::unique_ptr<WorkingState> original;
    std::unique_ptr<WorkingState> copy;
    const bool loadedOriginal = loadFrom(kImport, original);
    FUZZ_CHECK(loadFrom(kFolder, copy) == loadedOriginal);
    if (loadedOriginal)
        FUZZ_CHECK(rosterNames(original->roster) == rosterNames(copy->roster));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        impFile(bytes);
    else
        siblingFile(bytes);
    return 0;
}
