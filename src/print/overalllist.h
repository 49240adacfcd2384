#pragma once

#include <QList>
#include <QStringList>

struct WorkingState;

// "Gesamtliste": every single grade of every student, one document per grade group, as a
// landscape grid or a portrait table (the user chooses). The short form prints only group 1 of
// a grade list with one main group in the portrait table. Under group modes 2 and 3 the
// summary follows.
void printOverallList(WorkingState &state, bool shortForm);

// "Zusammenfassung": every student's group averages and overall average on one page; under
// group mode 1 the short overall list instead.
void printOverallSummary(WorkingState &state);

// The overall list as a table of the texts the print-outs show, for the spreadsheet export: a
// head row ("Nr.", "Name", for each group its tests as "name (date, weight)" and the group's
// average, then "Gesamtschnitt"), one row per student in roster order, and the class averages.
// A test without a grade and an average of nothing (no grade to average) are empty cells; a
// date or weight that is empty is left out of the brackets. Brings the class averages up to
// date first.
QList<QStringList> overallListTable(WorkingState &state);
