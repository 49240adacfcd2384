#pragma once

class QWidget;
struct WorkingState;

// "Gesamtliste als Tabelle (CSV)...": asks for the file with the desktop's save dialog (object
// name "csvsave"), offering a name in "Ausdrucke" like the PDF print-outs, and writes the overall
// list of the open grade list there. Refuses without an open grade list; a cancelled write says
// that the file was not saved.
void saveOverallListCsv(WorkingState &state, QWidget *parent);
