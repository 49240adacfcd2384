#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "state/gradelist.h"

struct WorkingState;

// The dynamic point list: one test of group 1 whose whole points grow lesson by lesson. Its state
// is stored in the grade list (`dynTest`, `dynAchievable`, `dynStep`, `dynMaximum`) and in each
// row's `absentDays`; its grades come from `scoreToGrade`.

// The points of the day that mark a student absent in the entry of a lesson.
constexpr qint16 absentDayPoints = -20;

// Makes test `test` of group 1 the dynamic point list with the starting values: nothing
// achievable yet, step 1, maximum 20, no absent days and 0 points in rows 0..40.
void startDynamicPointList(GradeList &list, int test);

// "&Dynamische Punkteliste": makes the test `selected` of group 1 (0 when none is selected) the
// dynamic point list, or, without a selection, offers a new test, which `newTest` asks for (it
// appends the test, makes it `currentTest` and returns false when it was cancelled). A list that
// runs on another test is converted into grades first (with its protocol), unsaved. A new test
// that does not become the list (the conversion is declined or fails) is dropped again. Every
// refusal and question shows its message. True when the parameters are to be shown next (the
// selected test already is the list, or it has just become it).
bool makeDynamicPointList(WorkingState &state, int selected, const std::function<bool()> &newTest);

// Appends a test for a new dynamic point list to group 1 and makes it `currentTest`: the typed
// name and date, the weight's numeric value (0 when negative) followed by "%", grades scoring,
// no results. The caller has checked the name. False, with nothing changed, when group 1
// already holds 20 tests.
bool appendDynamicTest(WorkingState &state, const QString &name, const QString &date,
                       const QString &typedWeight);

// Turns the dynamic point list (test `currentTest` of group 1) into grades: prints its protocol
// first, and only when the protocol's document was ended successfully replaces every student's
// cell by its grade (0 where it gives none), makes the test a grades test and ends the list
// (`dynTest` 0); then every average is computed and the main window shows the list. Without the
// protocol nothing changes and the user is told so; false then. Nothing is saved.
bool convertDynamicPointList(WorkingState &state);

// The value of a field of the dynamic point list: its numeric value rounded half to even; nothing
// when it lies beyond the 16-bit range (the field is then refused with "Wert zu groß!").
std::optional<qint16> dynFieldValue(const QString &text);

// Counts the points of a lesson: an absent student (points of the day below -10) gets one more
// absent day, every other student's points grow by his points of the day (never below 0).
// `counted` raises the achievable points by the step. `dayPoints` is indexed by roster row
// 1..`studentCount`. False, with nothing changed, when the achievable points would leave the
// 16-bit range.
bool countDynLesson(GradeList &list, int studentCount, const std::array<qint16, GradeList::maxRows + 1> &dayPoints,
                    bool counted);

// One key typed into a box of the lesson entry. Backspace (`backspaceKey`) empties the box, "-"
// puts "-" into it, a blank counts as "0", a digit replaces the text or follows a lone "-", "x"
// and "X" give "X"; every other key leaves the text unchanged and is not taken. A digit and "X"
// go on to the next student.
struct DynKeyResult
{
    QString text;
    bool goOn = false;
    bool taken = false;
};
DynKeyResult dynKeystroke(const QString &present, QChar key);

// The points of the day that a box stands for when it is left: `absentDayPoints` for "X",
// otherwise its numeric value rounded (so "*" and "-" give 0), kept within -9..9.
qint16 dayPointsFromText(const QString &text);
// What the box shows for points of the day: "X" when absent, else the number.
QString dayPointsText(qint16 points);

// The label of a student in the lesson entry: his points so far ("07"), his present grade
// (" (2,50) ") and his name.
QString dynStudentLabel(int points, int grade, const QString &name);
