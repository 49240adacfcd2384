/*
 * Fills and edits the report-card sheet of the final-grade dialog. proposeFinalGrades resets all
 * rows, places the roster students by the chosen order, and sets each row's average, borderline
 * colour and grade proposal by the sheet's mode. typeKey then lets the user overwrite a grade with
 * one or two keys. rowOf and finalGradeText find a student's grade by roster index.
 */
#include "finalgrades.h"

#include <cstddef>

#include "classes/classfile.h"
#include "grades/gradetext.h"
#include "state/classroster.h"
#include "state/gradelist.h"

namespace {

bool isBoy(const StudentRecord &record)
{
    // Any other sex, empty included, counts as a girl.
    return splitNameField(record.nameField, false).sex == QLatin1String("m");
}

// Rows 0.. of the first group of `first` students; the others follow at the top of the right
// column, or after a one-row gap when either group is too long for one column.
void assignTwoGroups(FinalGradeSheet &sheet, int count, int first, int second)
{
    // Roster indices 1..first form the first group, so the roster order decides who lands there.
    // With 12 and 14 students the rows are 0-11, then 21-34. With 23 and 5 they are 0-22, then
    // free row 23, then 24-28.
    for (int i = 1; i <= first; ++i)
        sheet.rows[i - 1].rowStudent = i;
    const bool gap = first > FinalGradeSheet::rowsPerColumn || second > FinalGradeSheet::rowsPerColumn;
    const int start = gap ? first + 1 : FinalGradeSheet::rowsPerColumn;
    for (int i = first + 1; i <= count; ++i)
        sheet.rows[start + i - first - 1].rowStudent = i;
}

void assignRows(FinalGradeSheet &sheet, const ClassRoster &roster, int studentSortOrder)
{
    int boys = 0;
    for (int i = 1; i <= roster.count; ++i) {
        if (isBoy(roster.students[i]))
            ++boys;
    }
    const int girls = roster.count - boys;
    // Girls first with no girls, or boys first with no boys, falls back to the mixed order.
    if (studentSortOrder == 1 && girls > 0) {
        assignTwoGroups(sheet, roster.count, girls, boys);
    } else if (studentSortOrder == 2 && boys > 0) {
        assignTwoGroups(sheet, roster.count, boys, girls);
    } else {
        for (int i = 1; i <= roster.count; ++i)
            sheet.rows[i - 1].rowStudent = i;
    }
}

// A proposal table: averages from 1,0 up to `upTo` (in tenths) give `text`.
struct ProposalStep
{
    int upTo;
    const char *text;
};

template<std::size_t n>
QString proposal(const ProposalStep (&steps)[n], int t)
{
    // Averages below 1,0 or above the last step give "-". The first step reached wins, so the
    // steps must rise.
    if (t < 10)
        return QStringLiteral("-");
    for (const ProposalStep &step : steps) {
        if (t <= step.upTo)
            return QString::fromLatin1(step.text);
    }
    return QStringLiteral("-");
}

} // namespace

int FinalGradeSheet::rowOf(int student) const
{
    // Free rows hold 0, so 0 and below return at once instead of matching a free row.
    if (student <= 0)
        return -1;
    for (int r = 0; r < rowCount; ++r) {
        if (rows[r].rowStudent == student)
            return r;
    }
    return -1;
}

QString FinalGradeSheet::finalGradeText(int student) const
{
    const int r = rowOf(student);
    return r < 0 ? QString() : rows[r].finalGradeText;
}

FinalGradeKey FinalGradeSheet::typeKey(int row, QChar key)
{
    FinalGradeRow &entry = rows[row];
    const bool gradeDigit = key >= QLatin1Char('1') && key <= QLatin1Char('6');
    // A row with a proposal but no pending key starts fresh, and the first digit replaces the
    // proposal. Whole grades finish with that key; quarter and tenth grades wait for a second key.
    if (!entry.firstKeyDone || entry.finalGradeText.isEmpty()) {
        if (!gradeDigit)
            return FinalGradeKey::refused;
        switch (gradeMode) {
        case FinalGradeMode::whole:
            entry.finalGradeText = key;
            return FinalGradeKey::complete;
        case FinalGradeMode::quarter:
            entry.finalGradeText = key;
            break;
        case FinalGradeMode::tenth:
            entry.finalGradeText = QString(key) + QLatin1Char(',');
            break;
        }
        entry.firstKeyDone = true;
        return FinalGradeKey::pending;
    }

    const QChar digit = entry.finalGradeText.at(0);
    // Any decimal may follow the comma, except that 6 takes only 0, so "6,0" is the highest tenth.
    if (gradeMode == FinalGradeMode::tenth) {
        const bool accepted = digit == QLatin1Char('6') ? key == QLatin1Char('0')
                                                        : key >= QLatin1Char('0') && key <= QLatin1Char('9');
        if (!accepted)
            return FinalGradeKey::refused;
        entry.finalGradeText += key;
    } else if (key == QLatin1Char('+')) {
        if (digit == QLatin1Char('1'))
            return FinalGradeKey::refused;
        entry.finalGradeText += key;
    } else if (key == QLatin1Char('-')) {
        if (digit == QLatin1Char('6'))
            return FinalGradeKey::refused;
        entry.finalGradeText += key;
    } else if (key == QLatin1Char('/') || key == QLatin1Char('5')) {
        if (digit == QLatin1Char('6'))
            return FinalGradeKey::refused;
        entry.finalGradeText += QLatin1Char('-') + QString::number(digit.digitValue() + 1);
    } else if (key != QLatin1Char('0')) {
        return FinalGradeKey::ignored;
    }
    entry.firstKeyDone = false;
    return FinalGradeKey::complete;
}

void FinalGradeSheet::clearEntry(int row)
{
    rows[row].finalGradeText.clear();
    rows[row].firstKeyDone = false;
}

void proposeFinalGrades(FinalGradeSheet &sheet, const ClassRoster &roster,
                        const GradeList &gradeList, int studentSortOrder)
{
    // Every row is reset first, so no row keeps a student from an earlier order or roster.
    for (FinalGradeRow &row : sheet.rows)
        row = FinalGradeRow();
    assignRows(sheet, roster, studentSortOrder);
    for (FinalGradeRow &row : sheet.rows) {
        if (row.rowStudent == 0)
            continue;
        // Cell (student, 0, 0) holds the overall average in hundredths. The average text is that
        // average cut to one decimal, a space, and the name field from its second character.
        const qint16 overall = gradeList.cell(row.rowStudent, 0, 0).value;
        const int t = truncatedAverage(overall);
        row.average = t;
        row.averageText = cutOneDecimalText(overall) + QLatin1Char(' ')
                          + roster.students[row.rowStudent].nameField.mid(1);
        row.borderline = isBorderlineAverage(t);
        switch (sheet.gradeMode) {
        case FinalGradeMode::whole:
            row.finalGradeText = wholeGradeProposal(t, sheet.betterGradeAtHalf);
            break;
        case FinalGradeMode::quarter:
            row.finalGradeText = quarterGradeProposal(t);
            break;
        case FinalGradeMode::tenth:
            row.finalGradeText = tenthGradeProposal(t);
            break;
        }
    }
}

int truncatedAverage(qint16 overall)
{
    // Integer division drops the hundredths without rounding: 249 gives 24.
    return overall / 10;
}

bool isBorderlineAverage(int t)
{
    const int decimal = t % 10;
    return decimal >= 4 && decimal <= 6;
}

QString wholeGradeProposal(int t, bool betterGradeAtHalf)
{
    static constexpr ProposalStep steps[] = {{14, "1"}, {24, "2"}, {34, "3"},
                                             {44, "4"}, {54, "5"}, {60, "6"}};
    // An exact half moves down one tenth: 25 becomes 24 and gives "2" instead of "3".
    if (betterGradeAtHalf && t % 10 == 5)
        t -= 1;
    return proposal(steps, t);
}

QString quarterGradeProposal(int t)
{
    // 15 falls in the step up to 16 and gives "1-2"; 27 gives "3+".
    static constexpr ProposalStep steps[] = {
        {11, "1"},  {13, "1-"}, {16, "1-2"}, {18, "2+"}, {21, "2"},  {23, "2-"}, {26, "2-3"},
        {28, "3+"}, {31, "3"},  {33, "3-"},  {36, "3-4"}, {38, "4+"}, {41, "4"},  {43, "4-"},
        {46, "4-5"}, {48, "5+"}, {51, "5"},  {53, "5-"},  {56, "5-6"}, {58, "6+"}, {60, "6"}};
    return proposal(steps, t);
}

QString tenthGradeProposal(int t)
{
    // t is scaled back to hundredths (24 to 240) and cut by the same function as the average text.
    return cutOneDecimalText(t * 10);
}

int stepStudent(int current, int step, int count)
{
    // Wrapping keeps no remainder: with 26 students, 25 plus 3 gives 1, and 2 minus 5 gives 26.
    const int target = current + step;
    if (target > count)
        return 1;
    if (target <= 0)
        return count;
    return target;
}
