#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>

struct GradeList;
struct WorkingState;

// The result of one test printed onto the students' returned test sheets or onto adhesive
// labels. Both print the same values of a student; the test is `currentTest` of `currentGroup`.

// The texts printed for student `k` of test (`group`, `test`).
struct StudentResultValues
{
    QString classAverage;   // " 2,8"; the test's class average cut to tenths
    QString firstName;
    QString surname;
    QString grade;          // " 2,50"; " *.*" without a grade
    QString overall;        // " 2,8"; " *.*" without an overall grade
    QString pointsLine;     // "(25,5 Punkte von 30,0)"; empty for a grades test or no result
    QString dynamicLine;    // "(Mitarbeit: 12,5 von 20 (2,50))"; empty without points in it
    QString dynamicLabelLine; // "(Mitarbeit: 12,5 von 20)", the same for a label
};
StudentResultValues studentResultValues(const WorkingState &state, int group, int test, int k);

// Points of student `k` in the dynamic point list, scaled up for his absent days; 0 when the
// lessons he attended are none; below 0 when he has no points in it.
double scaledDynamicPoints(const GradeList &list, int k);

// The students printed, in roster order: with `all` everyone with a result in the test (no
// result, not yet in the class and an empty grade are left out), otherwise those `marked`.
QList<int> studentsToPrint(const WorkingState &state, int group, int test, bool all, const QList<int> &marked);

// The place of the next label of a run on sheets of `columns` × `rows` labels. Columns run
// first: (1, 1), (2, 1) ... (1, 2) ...; a sheet is begun only when a label follows a full one.
class LabelCursor
{
public:
    // Counts below 1 count as 1; fractions are cut.
    LabelCursor(double columns, double rows);

    // Moves to the place of the next label and returns true when it begins a new sheet (also
    // for the first label of a run).
    bool next();
    // Puts the present label at column 1, row 1 of a new sheet: its row does not fit the page.
    void startSheet();
    int column() const { return m_column; }
    int row() const { return m_row; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

private:
    int m_columns;
    int m_rows;
    int m_column = 0; // 0, 0: no label placed on the present sheet yet
    int m_row = 0;
};

// Where label (`column`, `row`) has its top left corner by the label layout (millimetres from
// the printer's first print position).
struct LabelPlace
{
    double x;
    double y;
};
LabelPlace labelPlace(const std::array<double, 6> &layout, int column, int row);
// Why labels of `layout` do not fit a sheet of `paperMm` (width × height in millimetres): the
// labels side by side need their count times their distance, the rows theirs; the German
// message naming the width (or height) needed, or empty when the layout fits. The print
// corrections only shift the printing and need no room of their own.
QString labelLayoutMisfit(const std::array<double, 6> &layout, QSizeF paperMm);
// Distance of the label's lines from its top.
constexpr double labelLineStepMm = 4.3;
constexpr int labelLineCount = 5;

// Called before each sheet fed by hand with the student who comes next (test sheets) or 0 (a
// new label sheet); false ends the run.
using PaperWait = std::function<bool(int student)>;

// One document per student with the test, the class average, his name, grade, overall grade
// and, where they apply, his points or errors and his standing in the dynamic point list. With
// `wait` the sheets are fed one by one. The run is one print job bracket. False when the run
// was ended at a wait; "Kein Schüler zum Drucken ausgewählt." when `students` is empty.
bool printTestSheets(WorkingState &state, const QList<int> &students, const PaperWait &wait = {});

// The same values as five lines on each label of the label layout, one document for the run,
// or one per sheet with `wait` (each ended before the wait for the next sheet). A layout that
// does not fit the printer's paper is refused with `labelLayoutMisfit`'s message before
// anything is printed.
bool printTestLabels(WorkingState &state, const QList<int> &students, const PaperWait &wait = {});
