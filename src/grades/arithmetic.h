#pragma once

#include <QtGlobal>

struct GradeList;
struct WorkingState;

// The grade arithmetic on the open grade list. Values are grades times 100 (100 = 1,00 ...
// 600 = 6,00); a value below 1 is never a grade and is skipped everywhere. `studentCount` is the
// roster's count n: rows 1..n are the students. Every cut and epsilon here is part of the result
// a teacher sees, so the order of the operations follows the written rules exactly.

// How the cells of a test are read: the mode (numeric value of the stored `scoring` text,
// rounded half to even) and the maximum (numeric value after its first "x", 0 without one).
struct Scoring
{
    int mode = 0;
    double maximum = 0;
};
Scoring readScoring(const GradeList &list, int group, int test);

// The grade of row `row`, test (`group`, `test`): the value itself for a grades test, points or
// errors converted for the others (the dynamic point list scaled by the absent days); 0 when
// the cell gives no grade.
qint16 scoreToGrade(const GradeList &list, int row, int group, int test);
// The grade that a cell value of an ordinary test (not the dynamic point list) gives with this
// mode and maximum: the value itself for grades (mode 0), else the points or errors (value / 10)
// converted; 0 for a value below 0 or a maximum not above 0.
qint16 gradeForScore(int value, int mode, double maximum);

// The class average of a test, cut to tenths, into row 0, cell (group, test).
void computeTestAverage(GradeList &list, int studentCount, int group, int test);
// The student's weighted average of a group, cut to tenths, into cell (group, 0) of his row.
// Group references get no special treatment here.
void computeGroupAverage(GradeList &list, int row, int group);
// The student's group averages and overall grade (cell (0, 0)) by the list's group mode.
void computeStudentOverall(GradeList &list, int row);
// Every student's overall grade, then the class's overall average in row 0, cell (0, 0).
void computeAllStudentAverages(GradeList &list, int studentCount);
void computeAllStudentAverages(WorkingState &state);
// The class average of every test and every group in use, in row 0.
void computeClassAverages(GradeList &list, int studentCount);
void computeClassAverages(WorkingState &state);

// Standard deviation of the grades of a test around its stored class average, in grade units;
// 0 when nobody has a grade.
double testSpread(const GradeList &list, int studentCount, int group, int test);

// The grade of `pointsTimesTen` points by the percentage table: `percentFor44` percent of
// `maximum` give 4,4, linear on both sides, cut to tenths and never better than 1,0.
// 0 when the maximum is not above 0.
qint16 percentTableGrade(double pointsTimesTen, double percentFor44, double maximum);

// The group that a test of group 1 stands for when its weight is a negative number ("-2" gives
// group 2); 0 when the test is an ordinary one or names no group 1..3.
int referencedGroup(const GradeList &list, int group, int test);
