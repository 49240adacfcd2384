/*
 * Turns the row selections of up to three test lists into one chosen test, stored as currentGroup
 * and currentTest in the WorkingState, or into a refusal.
 */
#include "printtestselection.h"

#include <algorithm>

#include "platform/prompter.h"
#include "state/workingstate.h"
#include "printframe.h"

PrintTestChoice selectPrintTest(WorkingState &state, const std::array<int, 3> &selectedRows)
{
    if (!gradeListReadyForPrint(state))
        return PrintTestChoice::noGradeList;
    int group = 0;
    int test = 0;
    int selections = 0;
    const int groups = std::clamp(int(state.gradeList.groupCount), 1, int(GradeList::maxGroups));
    for (int i = 0; i < groups; ++i) {
        // Only the count of selections decides the outcome; group and test hold the last selection
        // seen. A selected row 2 in list 1 gives group 1, test 3, because tests count from 1.
        if (selectedRows[i] >= 0) {
            ++selections;
            group = i + 1;
            test = selectedRows[i] + 1;
        }
    }
    if (selections == 0) {
        state.prompter.refuse(QStringLiteral("Es ist keine Arbeit gewählt!"));
        return PrintTestChoice::none;
    }
    if (selections > 1) {
        state.prompter.refuse(QStringLiteral("Es sind mehrere Arbeiten aktiv! Wählen Sie neu."));
        return PrintTestChoice::several;
    }
    state.currentGroup = qint16(group);
    state.currentTest = qint16(test);
    return PrintTestChoice::chosen;
}
