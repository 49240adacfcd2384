#pragma once

struct WorkingState;

// The print-outs of the student window and of one student's single grades.

// Reads the active class from its file again before a student-window list prints from it.
// Refused during an admission or change of a student; a load abandoned at the file error
// prompt leaves the roster, the active class and the selected student as they were and
// returns false. The selected student stays selected after a load that succeeded.
bool reloadClassForPrint(WorkingState &state);

// "Schülerdaten": every student of the active class with birth date, telephone, religion,
// electives and nationality, after the class has been read from its file again. Without an
// active class "Keine Klasse aktiv!", nothing printed.
void printStudentDataList(WorkingState &state);

// "Notenlisten": a blank grid for handwritten grades with a row per student of the roster in
// memory and a double rule between girls and boys when the roster is sorted by sex.
void printClassGradeGrid(WorkingState &state);

// The grades of `currentStudent` in every test of the open grade list, with the class averages,
// his group averages and his overall average.
void printStudentGrades(WorkingState &state);
