#pragma once

#include <QString>

struct WorkingState;

// The class files of the program folder and the operations on the one loaded class
// (`state.roster`, named by `state.activeClass`). A refused or cancelled operation leaves 27 in
// `dialogResult` and has shown its own message; file steps run under the file error prompt.

// True when `designation` can name a class file: 1 to 7 letters A-Z, a-z and digits only.
bool isValidDesignation(const QString &designation);
// Refuses an invalid designation with a beep and a message, before any file is touched; sets
// `dialogResult` to 27 then.
bool requireValidDesignation(WorkingState &state, const QString &designation);

// "5a" and "07" give "5a07.quk".
QString classFileName(const QString &designation, const QString &year);
// The class file in the program folder. Designations are compared without regard to case, so
// an existing file whose name differs only in case is the class's file.
QString classFilePath(WorkingState &state, const QString &designation, const QString &year);

// Position of `activeClass` in the class list, ignoring case; -1 when it is not there.
int findClass(const WorkingState &state);

// Reads the class file of `activeClass` for the school year into the roster; every student's
// marker becomes "0" and no student is selected afterwards. False when the load was refused or
// abandoned: abandoned before the count was read, the class counts as not loaded (empty roster,
// empty `activeClass`); abandoned later, the roster holds the students read completely.
bool loadClass(WorkingState &state);
// Leaves no class loaded: empty roster, empty `activeClass`.
void unloadClass(WorkingState &state);
// Replaces the class file of `activeClass` for the school year with the roster.
bool saveClass(WorkingState &state);
// The same for the school year `year` (two characters).
bool saveClassForYear(WorkingState &state, const QString &year);

// Puts `pendingRecord` into the roster at its place in roster order, after every student with
// an equal sort key; it becomes `currentStudent`. Refused, with its message, when the class is
// full or a student with the same number above 0 is there. `dialogResult`: 0 or 27.
bool insertStudent(WorkingState &state);
// Removes student `currentStudent`; the students after it move up and the freed last place is
// emptied. Nothing happens without a selected student of the roster.
void removeStudent(WorkingState &state);

// The highest student number of the loaded roster and of every class of the class list, read
// without touching the roster; 0 when none holds a number. `complete`, when given, is set to
// false when the user cancelled the file error prompt of a class file, whose numbers are then
// not counted.
int highestStudentNumberOfYear(WorkingState &state, bool *complete = nullptr);

// The number for a new student, " 18": one more than the highest number handed out or found.
// The first call of a run scans every class of the class list for the highest number; empty, and
// scanned again next time, when the user cancelled reading one of them.
QString nextStudentNumber(WorkingState &state);

// A name field taken apart: sex letter ("m" or "w"), surname, first name.
struct StudentName
{
    QString sex;
    QString surname;
    QString firstName;
};
// Name of student `currentStudent`. With `forList`, a group member's surname "5a Huber" is
// written "Huber(5a)", as lists and print-outs show it.
StudentName splitStudentName(const WorkingState &state, bool forList);
// The same for a name field.
StudentName splitNameField(const QString &nameField, bool forList);

// Rewrites every class file of the school year with the sex letters and the order of the
// present `studentSortOrder`.
void resortAllClasses(WorkingState &state);
