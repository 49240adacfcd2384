/*
 * Refuses a main-window action while a student transaction is open, with a prompt and by moving
 * the focus to the student window.
 */
#include "guards.h"

#include "platform/prompter.h"
#include "state/views.h"
#include "state/workingstate.h"

bool refuseDuringStudentTransaction(WorkingState &state)
{
    if (!state.studentTransactionOpen)
        return false;
    state.prompter.refuse(QStringLiteral("Zuerst Schülertransaktion beenden!"));
    state.views->focusStudentTransaction();
    return true;
}
