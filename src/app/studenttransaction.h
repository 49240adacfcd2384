#pragma once

struct WorkingState;

// The guard of the main window while an admission or change of a student is open in the student
// window (`studentTransactionOpen`): a beep, "Zuerst Schülertransaktion beenden!" and the focus
// on the student window's button that cancels the transaction.
void refuseDuringStudentTransaction(WorkingState &state);
