#pragma once

#include <QColor>
#include <QString>

struct GradeList;

// The rules of one student's results as the single-grades dialog shows and locks them.

// True when a cell of test `test` of `group` cannot be typed into: a group reference, a points
// or errors test, or the dynamic point list.
bool isLockedCell(const GradeList &list, int group, int test);

// True when the group enters group 1 as one of its tests: groups 2 and 3 in mode 1, group 3 in
// mode 2.
bool isPartOfGroupOne(const GradeList &list, int group);

// The heading of a group's column: "*** " for a part of group 1, the name, " (", the weight and
// ")"; empty when the group has no name.
QString singleGradesHeading(const GradeList &list, int group);

// The label of a test: a blank, the name, " (", the weight and ")"; a group reference shows the
// referenced group's weight.
QString singleGradeLabel(const GradeList &list, int group, int test);

// The box text of a test for student row `row`: the grade with two decimals (a group reference
// shows the student's average of the referenced group), "*.* " when the cell itself is below 0,
// "X" when it is below -1.
QString singleGradeText(const GradeList &list, int row, int group, int test);

// Colour of an overall grade: light green below 350, light yellow below 426, light red above.
QColor overallGradeColor(int value);
