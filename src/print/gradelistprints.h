#pragma once

#include <array>

#include "state/classroster.h"

class PrintDevice;
struct WorkingState;

// The ranks of the students 1..n of the roster (index 0 unused): 1 plus the number of students
// with a better (smaller) value, equal values sharing a rank, 0 for a student without a value.
// The value is the overall average for `test` −1, else the grade in test `test` of
// `currentGroup`.
using StudentRanks = std::array<int, ClassRoster::maxStudents + 1>;
StudentRanks rankStudents(const WorkingState &state, int test);

// The grade spread block of test (`group`, `test`) in the Courier font of the page: the counts
// per grade step and the spread, whose line is left open for the caller.
void printGradeSpread(WorkingState &state, PrintDevice &printer, int group, int test);
// The same for `currentGroup` and `currentTest`.
void printGradeSpread(WorkingState &state, PrintDevice &printer);

// "Notenspiegel sämtlicher Einzelnoten": the spread of every test of the open grade list.
void printGradeSpreadList(WorkingState &state);
// "Durchschnitte der Schüler": every student's overall average with his rank.
void printStudentAverages(WorkingState &state);
