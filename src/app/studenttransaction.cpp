/*
 * Refuses an action during an open student transaction and has the views focus the student
 * window's cancel button.
 */
#include "studenttransaction.h"

#include "app/views.h"
#include "app/workingstate.h"
#include "platform/prompter.h"

void refuseDuringStudentTransaction(WorkingState &state)
{
    state.prompter.refuse(QStringLiteral("Zuerst Schülertransaktion beenden!"));
    state.views->focusStudentCancel();
}
