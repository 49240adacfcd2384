// The grade-list file: any content loads against a class of three without a crash and without
// counts beyond the tables, every average can be computed on what was read, and a grade list
// that loads completely saves and loads again to the same grade list.
#include "fuzztarget.h"

#include <memory>

#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "state/workingstate.h"

namespace {

// Loads the fuzz input as the grade-list file of an in-memory class through gradeState, checks its
// counts against the table limits and computes every average on the result. If the load succeeded,
// it saves the list into the same MemoryFileIo, loads it into a second, fresh state and compares
// the two with sameGradeList.
const QString kFolder = QStringLiteral("/mem/");

// Each call builds a new state with the same folder, school year, class, file name and three
// students, so a second call reads the saved file without taking over any list already in memory.
std::unique_ptr<WorkingState> gradeState(Prompter &prompter, MemoryFileIo &files)
{
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->programFolder = kFolder;
    state->settings.schoolYear = QStringLiteral("07");
    state->activeClass = QStringLiteral("9a");
    state->gradeListFile = QStringLiteral("m9a.n07");
    ClassRoster &roster = state->roster;
    roster.count = 3;
    const char *names[] = {"mAdler, Bernd", "fZorn, Anna", "mZorn, Paul"};
    const char *numbers[] = {" 17", " 18", " 17"};
    for (int s = 1; s <= 3; ++s) {
        roster.students[s].nameField = QString::fromLatin1(names[s - 1]);
        roster.students[s].studentNumber = QString::fromLatin1(numbers[s - 1]);
    }
    return state;
}

// Returns false at the first difference. Groups and tests are compared only up to a's counts;
// these are valid indexes for b because groupCount and testCount are compared first.
bool sameGradeList(const GradeList &a, const GradeList &b, int rows)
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
            const Test &p = x.tests[t];
            const Test &q = y.tests[t];
            if (p.name != q.name || p.date != q.date || p.weight != q.weight || p.scoring != q.scoring)
                return false;
        }
    }
    // Row 0 is included, so its cells are compared too, but absent days only from row 1 on.
    for (int r = 0; r <= rows; ++r) {
        if (r > 0 && a.rows[r].absentDays != b.rows[r].absentDays)
            return false;
        for (int g = 0; g <= a.groupCount; ++g) {
            // Group 0 contributes only its column 0, since tests is 0 there.
            const int tests = g == 0 ? 0 : a.groups[g].testCount;
            for (int t = 0; t <= tests; ++t) {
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
    files.setFile(kFolder + QStringLiteral("m9a.n07"), fuzzBytes(data, size));
    CancellingPrompter prompter;
    auto state = gradeState(prompter, files);
    const bool loaded = loadGradeList(*state);
    const GradeList &list = state->gradeList;
    // These checks run before the loaded flag is looked at, so a failed or partial read must also
    // leave counts inside the tables that the averages below index.
    FUZZ_CHECK(list.groupCount >= 0 && list.groupCount <= GradeList::maxGroups);
    for (int g = 0; g <= GradeList::maxGroups; ++g)
        FUZZ_CHECK(list.groups[g].testCount >= 0 && list.groups[g].testCount <= GradeGroup::maxTests);
    FUZZ_CHECK(list.dynTest >= 0 && list.dynTest <= GradeGroup::maxTests);
    computeClassAverages(*state);
    computeAllStudentAverages(*state);
    if (!loaded)
        return 0;
    FUZZ_CHECK(saveGradeList(*state));
    auto again = gradeState(prompter, files);
    FUZZ_CHECK(loadGradeList(*again));
    // Rows 0 to 3 are compared, because the roster holds three students.
    FUZZ_CHECK(sameGradeList(state->gradeList, again->gradeList, state->roster.count));
    return 0;
}
