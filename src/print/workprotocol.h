#pragma once

#include <QImage>

#include <array>

class PrintDevice;
struct WorkingState;

// The work protocol ("Arbeitsprotokoll") of test `currentTest` of `currentGroup`: every student's
// result with his rank and standing, the class average and the grade spread, in Courier 12. No
// confirmation of its own. True when at least one student stands above 4,39 and is marked " !";
// the caller then offers the parent letters.
bool printWorkProtocol(WorkingState &state, PrintDevice &printer);
// The protocol on the current printer, then the parent letters (with their own question) when a
// student was marked.
void printProtocolAndLetters(WorkingState &state);

// The statistics print-out of `currentTest` of `currentGroup` with the images of the four charts
// (test counts, test shares, overall counts, overall shares), each placed 80 × 40 mm. No
// confirmation.
void printTestStatistics(WorkingState &state, PrintDevice &printer, const std::array<QImage, 4> &images);

// "Arbeitsproto&koll": the test from the selections of the three test lists (-1 for none, see
// `selectPrintTest`) and the confirmation "Arbeitsprotokoll von <name> drucken?". True when the
// protocol is to print; `currentGroup` and `currentTest` then name the test. `several` is set
// when selections in more than one list were refused (the caller clears them).
bool selectProtocolTest(WorkingState &state, const std::array<int, 3> &selectedRows, bool *several = nullptr);

// "D&iagramme...": the test list that has the focus (`focusedList` 0..2, -1 for none) and its
// selected row (-1 for none) name the test. Without an open grade list, a focused list or a
// selection of a test: "Keine Arbeit ausgewählt." and false.
bool selectDiagramTest(WorkingState &state, int focusedList, int selectedRow);
