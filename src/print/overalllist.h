#pragma once

struct WorkingState;

// "Gesamtliste": every single grade of every student, one document per grade group, as a
// landscape grid or a portrait table (the user chooses). The short form prints only group 1 of
// a grade list with one main group in the portrait table. Under group modes 2 and 3 the
// summary follows.
void printOverallList(WorkingState &state, bool shortForm);

// "Zusammenfassung": every student's group averages and overall average on one page; under
// group mode 1 the short overall list instead.
void printOverallSummary(WorkingState &state);
