#pragma once

#include <QColor>
#include <QString>

#include <array>

class Prompter;
struct ClassRoster;
struct GradeList;
struct WorkingState;

// The rules of a test ("Arbeit") as its dialog applies them: where each student's box goes,
// how a new test is appended and a test deleted, how typed names, weights and points are read,
// and the three-key entry of points and errors.

// The student boxes of the grade dialogs: 21 in the left column (0..20), 21 in the right.
constexpr int studentBoxCount = 42;
constexpr int studentBoxesPerColumn = 21;
// For each box the roster row (student 1..n) it shows; 0 for an unused box.
using BoxMap = std::array<int, studentBoxCount>;

// Lays the roster out by `sortOrder` (0 roster order, 1 girls first, 2 boys first; anything else
// leaves every box unused). A boy is a student whose name field begins with "m". The second sex
// starts at the top of the right column when neither sex has more than 21 students, else in the
// box after one left empty behind the first sex.
BoxMap layoutStudentBoxes(const ClassRoster &roster, int sortOrder);

// Appends a new test to `group` and makes it `currentGroup`/`currentTest`: weight "100%", empty
// name and date, the slot's scoring kept, every student's result -1 and the class average 0.
// Refused with its message when the group already holds 20 tests; false then.
bool appendNewTest(WorkingState &state, int group);

// Removes test `test` of `group`: later tests move one place forward with their cells in rows
// 0..`studentCount`, the freed places up to 20 are emptied, and `dynTest` follows its test.
void deleteTest(GradeList &list, int studentCount, int group, int test);

// True when another test of the group has the name `typed`, compared without regard to case
// and surrounding blanks.
bool testNameTaken(const GradeList &list, int group, int test, const QString &typed);

// The stored weight for a typed one: its numeric value as text without sign, then "%"
// ("100" gives "100%", "-50" gives "50%").
QString weightFromTyped(const QString &typed);

// The stored scoring of a points or errors test: mode, "x", maximum (" 1x 30", "-2x 12").
QString scoringText(int mode, double maximum);

// A number as text without the blank that stands before a non-negative one (30 gives "30").
QString plainNumberText(double value);

// The box text of a points or errors cell: the value / 10 with at least two digits before the
// decimal comma ("05,0", "22,5"); "X" for -2 and "*.*" below 0.
QString pointsText(qint16 value);

// The cell value that the text of a points or errors box stands for when it is left: -2 for
// "X"; -1 for an empty text, "*.*" or a negative number; else ten times the number, cut.
qint16 pointsFromText(const QString &text);

// One key typed into a points or errors box. `pending` and `remembered` carry a "+" or "-"
// change that waits for its digit.
struct PointsEntry
{
    QString text;
    bool pending = false;
    QChar sign;          // '+' or '-' while pending
    QString remembered;  // the box text when the sign was typed
};

struct PointsKeyResult
{
    PointsEntry entry;
    bool goOn = false;  // move on to the next student
    bool beep = false;
};

// Applies one typed character (Backspace as `backspaceKey`) to a points or errors box.
PointsKeyResult pointsKeystroke(const PointsEntry &entry, QChar key);

// Colour of a test's class average: light green below 360, light red otherwise.
QColor testAverageColor(int value);

// Asks whether a grade dialog may be left without saving its changes; No is preselected.
bool confirmLeaveWithoutSaving(Prompter &prompter);

// Runs when a grade dialog saves or is cancelled: unless the sibling program manages the
// students, no student stays selected in the student lists and the student window's data
// fields are emptied.
void clearStudentSelection(WorkingState &state);
