#pragma once

#include <QString>

struct GradeList;
struct WorkingState;

// The open grade list as the main window shows it: one line per student and, for each grade
// group, a heading and one line per test.

// True when group `group` counts as one test of group 1: groups 2 and 3 in mode 1, group 3 in
// mode 2.
bool countsInGroupOne(const GradeList &list, int group);

// Student `student` of the roster: "!" when his overall grade is 4,3 or worse (a blank
// otherwise), a blank, the grade cut to one decimal, two blanks, the name without the sex letter
// ("! 4,5  Maier, Hans").
QString studentLine(const WorkingState &state, int student);

// Heading of the column of group `group`: "*** " for a group that counts in group 1, the name,
// " (", the weight, ")"; empty without groups or without a name.
QString columnHeading(const GradeList &list, int group);

// Test `test` of group `group`: its class average cut to one decimal, two blanks, name, ", ",
// date, " (", weight, ")". A group reference shows the average and weight of its group.
QString testLine(const GradeList &list, int group, int test);
