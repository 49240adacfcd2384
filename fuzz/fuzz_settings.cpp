// The settings file: any content loads without a crash, the label layout it holds places labels
// on sheets of 1 to 1000 columns and rows, and a file that loads completely saves and loads again
// to the same settings.
#include "fuzztarget.h"

#include <memory>

#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "print/testsheets.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// `b` holds the codes of `a`; those from `stored` on went through the file, which drops their
// surrounding blanks where `trimmed` says so.
template<std::size_t N>
bool sameCodes(const std::array<QString, N> &a, const std::array<QString, N> &b, bool trimmed,
               std::size_t stored = 0, std::size_t end = N)
{
    for (std::size_t i = 0; i < N; ++i) {
        const bool throughFile = trimmed && i >= stored && i < end;
        if ((throughFile ? a[i].trimmed() : a[i]) != b[i])
            return false;
    }
    return true;
}

// Codes stored as fields are meant to lose their surrounding blanks on the way through the file
// (a quoted code in a file loads with them), so the first comparison takes the first ones
// trimmed; every other field comes back exactly.
bool sameSettings(const Settings &a, const Settings &b, bool codesTrimmed)
{
    auto sameSources = [&] {
        for (int i = 0; i < 3; ++i) {
            if (a.reconcileSources[i].name != b.reconcileSources[i].name
                || a.reconcileSources[i].path != b.reconcileSources[i].path
                || a.reconcileSources[i].active != b.reconcileSources[i].active)
                return false;
        }
        return true;
    };
    return a.schoolYear == b.schoolYear && a.standardTransferPath == b.standardTransferPath
        && a.schoolData == b.schoolData && a.passwordLine == b.passwordLine
        && a.studentSortOrder == b.studentSortOrder && a.lowestGradeLevel == b.lowestGradeLevel
        && a.highestGradeLevel == b.highestGradeLevel && a.ethicsFromLevel == b.ethicsFromLevel
        && a.electiveOneFromLevel == b.electiveOneFromLevel
        && a.electiveTwoFromLevel == b.electiveTwoFromLevel
        && sameCodes(a.religionCodes, b.religionCodes, codesTrimmed, 3, 10)
        && a.electiveOneCodes == b.electiveOneCodes && a.electiveTwoCodes == b.electiveTwoCodes
        && sameCodes(a.nationalityCodes, b.nationalityCodes, codesTrimmed)
        && a.labelLayout == b.labelLayout
        && a.printTopMm == b.printTopMm && a.printLeftOffsetMm == b.printLeftOffsetMm
        && a.showDynInput == b.showDynInput && sameSources()
        && a.finalGradeLineSpacing == b.finalGradeLineSpacing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = QStringLiteral("/mem/");
    MemoryFileIo files;
    files.setFile(folder + QStringLiteral("initn2.quc"), fuzzBytes(data, size));
    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = folder;
    state.setStartValues();
    loadSettings(state);
    if (state.dialogResult == WorkingState::cancelled)
        return 0;
    const std::array<double, 6> &layout = state.settings.labelLayout;
    LabelCursor cursor(layout[0], layout[1]);
    FUZZ_CHECK(cursor.columns() >= 1 && cursor.columns() <= 1000);
    FUZZ_CHECK(cursor.rows() >= 1 && cursor.rows() <= 1000);
    for (int i = 0; i < 3; ++i) {
        cursor.next();
        FUZZ_CHECK(cursor.column() >= 1 && cursor.column() <= cursor.columns());
        FUZZ_CHECK(cursor.row() >= 1 && cursor.row() <= cursor.rows());
        labelPlace(layout, cursor.column(), cursor.row());
    }

    auto saveAndLoad = [&](WorkingState &from) {
        saveSettings(from);
        FUZZ_CHECK(from.dialogResult == 0);
        auto loaded = std::make_unique<WorkingState>(prompter, files);
        loaded->programFolder = folder;
        loaded->setStartValues();
        loadSettings(*loaded);
        FUZZ_CHECK(loaded->dialogResult == 0);
        FUZZ_CHECK(loaded->transferPath == from.transferPath);
        return loaded;
    };
    const auto second = saveAndLoad(state);
    FUZZ_CHECK(sameSettings(state.settings, second->settings, true));
    const auto third = saveAndLoad(*second);
    FUZZ_CHECK(sameSettings(second->settings, third->settings, false));
    return 0;
}
