// The layout of the name list "var.quc": any content loads without a crash into five texts and
// the running-number flag, every text gives a number and a layout check without a crash, and a
// layout saves and loads again to the same layout.
#include "fuzztarget.h"

#include <cmath>

#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "print/namelist.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");

bool sameLayout(const NameListLayout &a, const NameListLayout &b)
{
    return a.texts == b.texts && a.numbered == b.numbered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kFolder;
    files.setFile(nameListLayoutPath(state), fuzzBytes(data, size));
    const NameListLayout layout = loadNameListLayout(state);
    for (const QString &text : layout.texts)
        FUZZ_CHECK(!text.contains(QLatin1Char('\n')));
    const double values[] = {layout.top(), layout.spacing(), layout.namesPerPage(), layout.left(),
                             layout.width()};
    for (double value : values)
        FUZZ_CHECK(!std::isnan(value));
    int field = -1;
    const QString problem = nameListLayoutProblem(layout, &field);
    FUZZ_CHECK(problem.isEmpty() || (field >= 0 && field < 5));

    FUZZ_CHECK(saveNameListLayout(state, layout));
    const QByteArray written = files.file(nameListLayoutPath(state));
    const NameListLayout second = loadNameListLayout(state);
    FUZZ_CHECK(sameLayout(layout, second));
    FUZZ_CHECK(saveNameListLayout(state, second));
    FUZZ_CHECK(files.file(nameListLayoutPath(state)) == written);
    return 0;
}
