#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <array>

struct GradeList;
struct WorkingState;

// The grade-list file of the open grade list (`state.gradeList`, file `state.gradeListFile` in
// `state.dataFolder()`). Rows are tied to the students of the loaded roster by student number
// only. Both routines leave `currentGroup`, `currentTest` and `currentStudent` alone and end
// with `dialogResult` 0, also after a cancelled file step; their result tells that apart. A
// `gradeListFile` that is no plain file name (empty, or with a folder in it) is refused with a
// message before any file is touched, leaving 27.

// "m", "9a" and school year 07 give "m9a.n07".
QString gradeListFileName(const WorkingState &state, QChar letter, const QString &designation);
// The path that `loadGradeList` and `saveGradeList` use now.
QString gradeListPath(const WorkingState &state);

// Empties the tables for a new grade list: groups, tests (scoring "0"), cells, absent days,
// group mode and dynamic test. Title, group count and the other dynamic values stay.
void clearGradeList(GradeList &list);

// What a load met besides the file error prompts: the keys of stored rows that matched no
// student, and whether rows had to be matched out of order.
struct GradeListLoadReport
{
    QList<double> unmatchedKeys;
    bool reordered = false;
    // The students of the roster (1..40) that a stored row was read for; a student without one
    // holds the start values of the load.
    std::array<bool, 41> matchedRows{};
};

// Reads the grade-list file into the grade list, matching its rows to the roster (which must be
// loaded) by student number; a student not in the file gets "X" (-2) in every result cell.
// Averages are recomputed when rows were out of order. A failed step shows the file error
// prompt; Cancel keeps what was read. Counts beyond the tables (more than 3 groups, 20 tests or
// 40 rows, a dynamic test above 20, or any of them below 0) make a damaged file and are met the same
// way: the prompt names the count, Retry reads the file again from its start, Cancel ends the
// reading there, before the count is taken, so nothing is ever stored beyond the tables.
// False when the reading was given up.
bool loadGradeList(WorkingState &state, GradeListLoadReport *report = nullptr);

// Computes every average of the open grade list (students, class, tests and groups), then
// writes it with the rows of the present roster in roster order, replacing the file atomically.
// So no caller can write averages that belong to results or weights of before. A cancelled or
// failed write keeps the previous file whole. False then. A list whose rows belong to another
// class, or to the students its class had before (`gradeListMatchesRoster` false), is refused
// with a message and nothing is written: its results would land on the wrong students.
bool saveGradeList(WorkingState &state);

// From now on the rows of the open grade list belong to the students of the present roster
// (`loadGradeList` and the creation of a list do this).
void bindGradeListToRoster(WorkingState &state);
// True when the rows of the open grade list belong to the present roster: the list is bound to
// `activeClass` and to its students in roster order, or it was never bound.
bool gradeListMatchesRoster(const WorkingState &state);
// When the open grade list belongs to `activeClass`, moves its rows to that class's students as
// the roster holds them now, by student number, as a load from its file would place them: a
// student without a row gets "X" in every result, the row of a student no longer there is
// dropped; the averages are computed anew. True when the list belongs to `activeClass` (its
// rows match the roster afterwards); false, changing nothing, when it belongs to another class,
// is not bound or none is open.
bool rematchGradeList(WorkingState &state);
