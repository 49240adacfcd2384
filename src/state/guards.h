#pragma once

struct WorkingState;

// The main window's guard while an admission or change of a student is open in the student
// window: beeps, says "Zuerst Schülertransaktion beenden!" and puts the focus on the student
// window's "Abbrechen". True when it refused; false, without a word, when no transaction is open.
bool refuseDuringStudentTransaction(WorkingState &state);
