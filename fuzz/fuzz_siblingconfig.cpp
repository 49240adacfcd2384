// The sibling's configuration: any content loads without a crash or a hang.
#include "fuzztarget.h"

#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

// The fuzz input becomes the whole content of konfig.quc in an in-memory folder, the same folder
// that is given to the state as its program folder below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = QStringLiteral("/mem/");
    MemoryFileIo files;
    files.setFile(folder + QStringLiteral("konfig.quc"), fuzzBytes(data, size));
    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = folder;
    state.setStartValues();
    loadSiblingConfig(state);
    // Only a normal end (0) or a cancel counts as a pass; any other dialog result traps, so the
    // fuzzer reports the input.
    FUZZ_CHECK(state.dialogResult == 0 || state.dialogResult == WorkingState::cancelled);
    return 0;
}
