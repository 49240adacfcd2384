#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Grades as the teacher reads and types them: the written forms of a value (grade times 100,
// decimal comma) and the reading of typed grades and mark texts.

// 235 gives "2,35": a single result.
QString twoDecimalText(int value);
// 349 gives "3,4": an average, cut to one decimal, never rounded up; below 0 "0,0".
QString cutOneDecimalText(int value);
// 375 gives "4+"; a value that is no quarter grade 100..600 gives an empty text.
QString markText(int value);
// The 21 mark texts "1", "1-", "1/2" ... "6+", "6" in their order.
const QStringList &markTexts();

// A value with its written form.
struct GradeEntry
{
    qint16 value = 0;
    QString text;
};

// A mark text ("4+", "2/3", or a plain number) as a grade and its two-decimal form. A number
// whose grade lies beyond the 16-bit range gives 0.
GradeEntry markTextToGrade(const QString &text);
// A grade typed into a cell: "X" gives -2 ("X"); a number 1..6 (comma or point) its value with
// two decimals; anything else -1 ("*.*").
GradeEntry typedGradeToValue(const QString &text);

// One key typed into a grade cell: the cell's text afterwards, whether the input goes on to the
// next cell, and whether the key was refused with a beep.
struct GradeKeyResult
{
    QString text;
    bool goOn = false;
    bool beep = false;
};
// The key Backspace, as `gradeKeystroke` takes it.
inline constexpr QChar backspaceKey = QChar(0x08);
// Two keys make a grade: a digit, then "+", "-", "/", "0", a second digit or "," and a digit
// ("4" "3" gives 4,30, "4" "+" gives 3,75). "X" and "*.*" count as an empty cell.
GradeKeyResult gradeKeystroke(const QString &present, QChar key);
