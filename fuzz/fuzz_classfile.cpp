// The class file: any content loads without a crash, and a class that loads completely saves
// and loads again to the same roster.
#include "fuzztarget.h"

#include <memory>

#include "classes/classfile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");

// Each call gives a fresh WorkingState over the same in-memory files. Class "5a" and year "07"
// match the file name "5a07.quk" that the fuzz input is stored under.
std::unique_ptr<WorkingState> classState(Prompter &prompter, MemoryFileIo &files)
{
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->programFolder = kFolder;
    state->settings.schoolYear = QStringLiteral("07");
    state->classList = {QStringLiteral("5a")};
    state->activeClass = QStringLiteral("5a");
    return state;
}

// Compares the count, the header and every field of students 1 to count; slots beyond count are
// not compared.
bool sameRoster(const ClassRoster &a, const ClassRoster &b)
{
    if (a.count != b.count || a.classHeader != b.classHeader)
        return false;
    for (int s = 1; s <= a.count; ++s) {
        for (int f = 1; f <= StudentRecord::fieldCount; ++f) {
            if (a.students[s].field(f) != b.students[s].field(f))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    files.setFile(kFolder + QStringLiteral("5a07.quk"), fuzzBytes(data, size));
    CancellingPrompter prompter;
    auto state = classState(prompter, files);
    const bool loaded = loadClass(*state);
    // Even a failed load must leave the student count within 0 to maxStudents.
    FUZZ_CHECK(state->roster.count >= 0 && state->roster.count <= ClassRoster::maxStudents);
    if (!loaded)
        return 0;
    // Saving writes into the same MemoryFileIo, so the second state loads what was saved, not the
    // fuzz input.
    FUZZ_CHECK(saveClass(*state));
    auto again = classState(prompter, files);
    FUZZ_CHECK(loadClass(*again));
    FUZZ_CHECK(sameRoster(state->roster, again->roster));
    return 0;
}
