#pragma once

#include <QChar>
#include <QString>

#include <array>

struct ClassRoster;
struct GradeList;

// How the report-card grades are proposed and typed: the three option buttons.
enum class FinalGradeMode {
    whole = 0,   // "Ganze Noten"
    quarter = 1, // "Viertel Noten"
    tenth = 2,   // "Zehntel Noten"
};

// One of the 42 rows of the final-grade dialog.
struct FinalGradeRow
{
    int rowStudent = 0;     // roster index of the student shown, 0 when the row is free
    int average = 0;        // the truncated average `t` in tenths (24 is 2,4)
    QString averageText;    // "2,4 Maier, Hans"
    QString finalGradeText; // the entry box
    bool firstKeyDone = false;
    bool borderline = false; // yellow instead of white
};

// What a typed key did to an entry.
enum class FinalGradeKey {
    refused,  // beep, entry unchanged
    ignored,  // silently ignored, entry unchanged
    pending,  // first of two keys taken
    complete, // the entry is finished: go on to the next student
};

// The report-card grades of the open final-grade dialog. They live only as long as the dialog;
// print-outs and exports read them by roster index.
class FinalGradeSheet
{
public:
    static constexpr int rowCount = 42;
    static constexpr int rowsPerColumn = 21;

    FinalGradeMode gradeMode = FinalGradeMode::whole;
    bool betterGradeAtHalf = false;
    std::array<FinalGradeRow, rowCount> rows;

    // The row showing roster student `student`, -1 when none does.
    int rowOf(int student) const;
    // The grade of roster student `student` (1..count) as typed or proposed; empty when the
    // student has no row.
    QString finalGradeText(int student) const;

    // A character typed into the entry box of `row`, by the rules of `gradeMode`.
    FinalGradeKey typeKey(int row, QChar key);
    // Backspace and Delete: the box is emptied and waits for a first key again.
    void clearEntry(int row);
};

// Fills the sheet for the students of `roster`: assigns the rows by `studentSortOrder`
// (0 mixed, 1 girls first, 2 boys first), and sets every row's average, colour and proposal
// from the overall averages of `gradeList` by the sheet's `gradeMode` and `betterGradeAtHalf`.
void proposeFinalGrades(FinalGradeSheet &sheet, const ClassRoster &roster,
                        const GradeList &gradeList, int studentSortOrder);

// An overall average in hundredths cut to tenths (246 gives 24).
int truncatedAverage(qint16 overall);
// Whether an average in tenths is a borderline case (first decimal 4, 5 or 6).
bool isBorderlineAverage(int t);
// The proposals of the three modes for an average in tenths.
QString wholeGradeProposal(int t, bool betterGradeAtHalf);
QString quarterGradeProposal(int t);
QString tenthGradeProposal(int t);

// The student `step` places after `current` (before it when negative) among 1..count: a target
// beyond the last student becomes the first, one at or below 0 the last.
int stepStudent(int current, int step, int count);
