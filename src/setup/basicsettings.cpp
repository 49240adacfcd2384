#include "basicsettings.h"

#include <cmath>

#include "classes/classfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/numbers.h"
#include "state/filecatalog.h"
#include "state/settingsfile.h"
#include "state/views.h"
#include "state/workingstate.h"

BasicSettingsInput basicSettingsOf(const WorkingState &state)
{
    const Settings &s = state.settings;
    BasicSettingsInput input;
    input.schoolYear = s.schoolYear;
    input.schoolData = {s.schoolData[0], s.schoolData[1], s.schoolData[3]};
    const std::array<qint16, 5> levels = {s.lowestGradeLevel, s.highestGradeLevel,
                                          s.ethicsFromLevel, s.electiveOneFromLevel,
                                          s.electiveTwoFromLevel};
    for (std::size_t i = 0; i < levels.size(); ++i)
        input.levels[i] = QString::number(levels[i]);
    input.electiveOne = {s.electiveOneCodes[1], s.electiveOneCodes[2], s.electiveOneCodes[3]};
    input.electiveTwo = {s.electiveTwoCodes[1], s.electiveTwoCodes[2]};
    input.sortOrder = s.studentSortOrder;
    return input;
}

namespace {

qint16 levelValue(const QString &text)
{
    return Numbers::toInt16(Numbers::numericValue(text)).value_or(0);
}

// The numeric value of the school-year box as it is formatted in two digits: rounded half away
// from zero, and only its last two digits, since every year-bound file name carries exactly two.
QString schoolYearOf(const QString &text)
{
    const double value = std::round(Numbers::numericValue(text));
    if (!std::isfinite(value))
        return QStringLiteral("00");
    const int year = static_cast<int>(std::fmod(std::fabs(value), 100.0));
    return QStringLiteral("%1").arg(value < 0 ? (100 - year) % 100 : year, 2, 10, QLatin1Char('0'));
}

} // namespace

void applyBasicSettings(WorkingState &state, const BasicSettingsInput &input)
{
    Settings &s = state.settings;
    s.schoolYear = schoolYearOf(input.schoolYear);
    s.schoolData[0] = input.schoolData[0].trimmed();
    s.schoolData[1] = input.schoolData[1];
    s.schoolData[3] = input.schoolData[2];
    s.lowestGradeLevel = levelValue(input.levels[0]);
    s.highestGradeLevel = levelValue(input.levels[1]);
    s.ethicsFromLevel = levelValue(input.levels[2]);
    s.electiveOneFromLevel = levelValue(input.levels[3]);
    s.electiveTwoFromLevel = levelValue(input.levels[4]);
    for (int i = 0; i < 3; ++i)
        s.electiveOneCodes[i + 1] = input.electiveOne[i];
    for (int i = 0; i < 2; ++i)
        s.electiveTwoCodes[i + 1] = input.electiveTwo[i];

    if (input.sortOrder != s.studentSortOrder) {
        s.studentSortOrder = input.sortOrder;
        state.views->showStudentWindow();
        resortAllClasses(state);
    }
    state.dialogResult = 0;
    saveSettings(state);

    // The class list and the file catalog follow the new school year with or without windows.
    refreshClassList(state);
    state.views->clearStudentFields();
    // No grade list is open afterwards: one left in memory would still be printed, given final
    // grades or saved under a file name that no longer belongs to it.
    closeGradeList(state);
    state.views->resetGradeColumns();
    state.views->showYearCaption();
    state.views->listGradeListsOfYear();
}
