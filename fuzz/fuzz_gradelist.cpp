// The grade-list file: any content loads without a crash and without counts beyond the tables,
// every average can be computed on what was read, and a list saved after a load reads back to
// the same list and the same bytes.
#include "fuzztarget.h"

#include <memory>

#include "app/workingstate.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");
const QString kFile = QStringLiteral("m9a.n07");

std::unique_ptr<WorkingState> loaded(Prompter &prompter, FileIo &files, bool &complete)
{
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->programFolder = kFolder;
    state->gradeListFile = kFile;
    state->roster.count = 3;
    state->roster.students[1].studentNumber = QStringLiteral(" 17");
    state->roster.students[2].studentNumber = QStringLiteral(" 18");
    state->roster.students[3].studentNumber = QStringLiteral(" 19");
    complete = loadGradeList(*state);
    return state;
}

bool sameLists(const GradeList &a, const GradeList &b, int rows)
{
    if (a.title != b.title || a.groupCount != b.groupCount || a.groupMode != b.groupMode
        || a.dynTest != b.dynTest || a.dynMaximum != b.dynMaximum
        || a.dynAchievable != b.dynAchievable || a.dynStep != b.dynStep)
        return false;
    for (int g = 1; g <= a.groupCount; ++g) {
        const GradeGroup &x = a.groups[g];
        const GradeGroup &y = b.groups[g];
        if (x.name != y.name || x.weight != y.weight || x.testCount != y.testCount)
            return false;
        for (int t = 1; t <= x.testCount; ++t) {
            if (x.tests[t].name != y.tests[t].name || x.tests[t].date != y.tests[t].date
                || x.tests[t].weight != y.tests[t].weight || x.tests[t].scoring != y.tests[t].scoring)
                return false;
        }
    }
    for (int r = 0; r <= rows; ++r) {
        if (a.rows[r].absentDays != b.rows[r].absentDays)
            return false;
        for (int g = 0; g <= a.groupCount; ++g) {
            for (int t = 0; t <= (g == 0 ? 0 : a.groups[g].testCount); ++t) {
                if (a.cell(r, g, t).value != b.cell(r, g, t).value
                    || a.cell(r, g, t).text != b.cell(r, g, t).text)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    files.setFile(kFolder + kFile, fuzzBytes(data, size));
    CancellingPrompter prompter;
    bool complete = false;
    auto first = loaded(prompter, files, complete);
    const GradeList &list = first->gradeList;
    FUZZ_CHECK(list.groupCount >= 0 && list.groupCount <= GradeList::maxGroups);
    for (const GradeGroup &group : list.groups)
        FUZZ_CHECK(group.testCount >= 0 && group.testCount <= GradeGroup::maxTests);
    FUZZ_CHECK(list.dynTest >= 0 && list.dynTest <= GradeGroup::maxTests);
    computeClassAverages(*first);
    computeAllStudentAverages(*first);
    if (!complete)
        return 0;

    // The first save may still change texts (a line break inside becomes a blank); from then on
    // the file is stable.
    FUZZ_CHECK(saveGradeList(*first));
    auto second = loaded(prompter, files, complete);
    FUZZ_CHECK(complete);
    FUZZ_CHECK(saveGradeList(*second));
    const QByteArray written = files.file(kFolder + kFile);
    auto third = loaded(prompter, files, complete);
    FUZZ_CHECK(complete);
    FUZZ_CHECK(sameLists(second->gradeList, third->gradeList, 3));
    FUZZ_CHECK(saveGradeList(*third));
    FUZZ_CHECK(files.file(kFolder + kFile) == written);
    return 0;
}
