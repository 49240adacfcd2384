/*
 * Refuses the requested action while a student transaction is open: it prompts, focuses that
 * transaction, and returns true so the caller stops.
 */
#include "guards.h"

#include "app/views.h"
#include "app/workingstate.h"
#include "platform/prompter.h"

bool refuseDuringStudentTransaction(WorkingState &state)
{
    if (!state.studentTransactionOpen)
        return false;
    state.prompter.refuse(QStringLiteral("Zuerst Schülertransaktion beenden!"));
    state.views->focusStudentTransaction();
    return true;
}
