// The dynamic point list as a grade list stores it (test, maximum, achievable points, step and
// each row's absent days): any content loads against a class of three without a crash; on what
// loads, counting a lesson (points of the day taken from the input's last bytes) keeps every
// value inside its range, grows the achievable points by exactly the step or refuses, and the
// grades, the scaled points and the printed values of every student come out without a crash;
// the list then saves and loads again to the same dynamic point list. The test sheets and labels
// of every student print (to no printer) without a crash, and converting the list into grades
// ends it and gives every student the grade the list showed, which a save and a load keep.
#include "fuzztarget.h"

#include <cmath>
#include <memory>

#include "grades/arithmetic.h"
#include "grades/dynamicpoints.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "print/testsheets.h"
#include "state/workingstate.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");
constexpr int kStudents = 3;

std::unique_ptr<WorkingState> gradeState(Prompter &prompter, MemoryFileIo &files)
{
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->programFolder = kFolder;
    state->settings.schoolYear = QStringLiteral("07");
    state->activeClass = QStringLiteral("9a");
    state->gradeListFile = QStringLiteral("m9a.n07");
    ClassRoster &roster = state->roster;
    roster.count = kStudents;
    const char *names[] = {"mAdler, Bernd", "fZorn, Anna", "mZorn, Paul"};
    const char *numbers[] = {" 17", " 18", " 19"};
    for (int s = 1; s <= kStudents; ++s) {
        roster.students[s].nameField = QString::fromLatin1(names[s - 1]);
        roster.students[s].studentNumber = QString::fromLatin1(numbers[s - 1]);
    }
    return state;
}

bool sameDynamicList(const GradeList &a, const GradeList &b)
{
    if (a.dynTest != b.dynTest || a.dynMaximum != b.dynMaximum
        || a.dynAchievable != b.dynAchievable || a.dynStep != b.dynStep)
        return false;
    for (int s = 1; s <= kStudents; ++s) {
        if (a.rows[s].absentDays != b.rows[s].absentDays)
            return false;
        if (a.dynTest >= 1 && a.cell(s, 1, a.dynTest).value != b.cell(s, 1, b.dynTest).value)
            return false;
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
    if (!loadGradeList(*state))
        return 0;
    GradeList &list = state->gradeList;
    FUZZ_CHECK(list.dynTest >= 0 && list.dynTest <= GradeGroup::maxTests);
    if (list.dynTest < 1 || list.dynTest > list.groups[1].testCount)
        return 0;

    std::array<qint16, GradeList::maxRows + 1> dayPoints = {};
    for (int s = 1; s <= kStudents; ++s) {
        const int b = size >= std::size_t(s) ? data[size - std::size_t(s)] : 0;
        dayPoints[std::size_t(s)] = b % 20 == 19 ? absentDayPoints : qint16(b % 20 - 9);
    }
    const bool counted = size > 0 && (data[size - 1] & 0x80) != 0;
    const GradeList before = list;
    if (countDynLesson(list, kStudents, dayPoints, counted)) {
        FUZZ_CHECK(list.dynAchievable == (counted ? before.dynAchievable + before.dynStep
                                                  : before.dynAchievable));
        for (int s = 1; s <= kStudents; ++s) {
            const qint16 points = list.cell(s, 1, list.dynTest).value;
            if (dayPoints[std::size_t(s)] == absentDayPoints)
                FUZZ_CHECK(list.rows[s].absentDays >= before.rows[s].absentDays);
            else
                FUZZ_CHECK(points >= 0);
        }
    } else {
        FUZZ_CHECK(sameDynamicList(before, list));
    }

    for (int s = 1; s <= kStudents; ++s) {
        scoreToGrade(list, s, 1, list.dynTest);
        const double scaled = scaledDynamicPoints(list, s);
        FUZZ_CHECK(!std::isnan(scaled));
        studentResultValues(*state, 1, list.dynTest, s);
    }
    computeClassAverages(*state);
    computeAllStudentAverages(*state);

    FUZZ_CHECK(saveGradeList(*state));
    auto again = gradeState(prompter, files);
    FUZZ_CHECK(loadGradeList(*again));
    FUZZ_CHECK(sameDynamicList(list, again->gradeList));

    const int test = again->gradeList.dynTest;
    again->currentGroup = 1;
    again->currentTest = test;
    const QList<int> students = {1, 2, 3};
    printTestSheets(*again, students);
    printTestLabels(*again, students);
    std::array<qint16, kStudents + 1> grades = {};
    for (int s = 1; s <= kStudents; ++s)
        grades[std::size_t(s)] = scoreToGrade(again->gradeList, s, 1, test);
    FUZZ_CHECK(convertDynamicPointList(*again));
    FUZZ_CHECK(again->gradeList.dynTest == 0);
    for (int s = 1; s <= kStudents; ++s)
        FUZZ_CHECK(again->gradeList.cell(s, 1, test).value == grades[std::size_t(s)]);
    FUZZ_CHECK(saveGradeList(*again));
    auto converted = gradeState(prompter, files);
    FUZZ_CHECK(loadGradeList(*converted));
    FUZZ_CHECK(converted->gradeList.dynTest == 0);
    for (int s = 1; s <= kStudents; ++s)
        FUZZ_CHECK(converted->gradeList.cell(s, 1, test).value == grades[std::size_t(s)]);
    return 0;
}
