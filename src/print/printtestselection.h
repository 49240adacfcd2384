#pragma once

#include <array>

struct WorkingState;

// How the choice of a test in the grade book's three test lists came out.
enum class PrintTestChoice {
    chosen,      // `currentGroup` and `currentTest` name it
    noGradeList, // "Es ist keine Notenliste aktiv!"
    none,        // "Es ist keine Arbeit gewählt!"
    several,     // "Es sind mehrere Arbeiten aktiv! Wählen Sie neu."; the caller clears every list
};

// Takes the test for a print-out from the selections of the test lists of groups 1..3
// (`selectedRows[i]` the selected row of the list of group i + 1, -1 for none); lists beyond the
// grade list's groups are not looked at. Every refusal beeps and shows its message with the
// error icon.
PrintTestChoice selectPrintTest(WorkingState &state, const std::array<int, 3> &selectedRows);
