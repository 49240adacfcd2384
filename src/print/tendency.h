#pragma once

#include <QList>

#include <functional>

struct GradeList;
struct WorkingState;

// A single grade of the drawing: sort key group × 100 + position (a group reference under the
// referenced group and its position in group 1), weight and grade value.
struct TendencyGrade
{
    int key = 0;
    int weight = 0;
    int value = 0;
};

// A student's tendency in hundredths of a grade (0 for none) and the single grades that feed it,
// sorted by key.
struct Tendency
{
    int hundredths = 0;
    QList<TendencyGrade> grades;
};

// The time-weighted average of group `group` for student `row`: test t counts t times its weight,
// the result cut to tenths as a grade value; 0 when no test has a grade.
int timeWeightedAverage(const GradeList &list, int row, int group);

// The tendency of student `row` by the list's group mode.
Tendency computeTendency(const GradeList &list, int row);

// Whether the tendency list marks a student " !": tendency above 4,3 or standing 4,5 and worse.
bool tendencyMarked(int overall, int tendencyHundredths);

// "Liste drucken": every student's overall grade and tendency with his rank, in Courier 12.
// `showStudent` is called for each student as the list passes him (the window redraws).
bool printTendencyList(WorkingState &state, const std::function<void(int student)> &showStudent = {});
