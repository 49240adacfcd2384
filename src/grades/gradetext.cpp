/*
 * Converts grades between stored values (grade times 100) and the texts the teacher sees or types.
 * The writers cut values to two or one decimals with a comma. The readers turn mark texts, typed
 * cells and single keystrokes into values. `gradeKeystroke` is a small state machine that works on
 * the cell's present text: each key either starts a grade, completes it (setting `goOn`), or
 * leaves the text as it was, beeping only where a key cannot start or finish a grade.
 */
#include "gradetext.h"

#include <cmath>

#include "platform/numbers.h"

namespace {

// Mark texts are quarter grades: index i of `markTexts` has value 100 + 25·i, so "1" is 100, "4+"
// is 375 and "6" is 600.
constexpr int kFirstMark = 100;
constexpr int kMarkStep = 25;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digit(int d)
{
    return QString(QChar(QLatin1Char('0').unicode() + d));
}

} // namespace

QString twoDecimalText(int value)
{
    // Integer division and remainder on the magnitude, with the sign put in front: -235 gives
    // "-2,35" and 5 gives "0,05".
    const int magnitude = std::abs(value);
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100)
        + QLatin1Char(',') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString cutOneDecimalText(int value)
{
    if (value < 0)
        return QStringLiteral("0,0");
    // Integer division cuts toward zero, so 349 gives 34 tenths and then "3,4"; 399 gives "3,9",
    // never "4,0".
    const int tenths = value / 10;
    return QString::number(tenths / 10) + QLatin1Char(',') + digit(tenths % 10);
}

const QStringList &markTexts()
{
    static const QStringList texts = {
        QStringLiteral("1"),  QStringLiteral("1-"), QStringLiteral("1/2"), QStringLiteral("2+"),
        QStringLiteral("2"),  QStringLiteral("2-"), QStringLiteral("2/3"), QStringLiteral("3+"),
        QStringLiteral("3"),  QStringLiteral("3-"), QStringLiteral("3/4"), QStringLiteral("4+"),
        QStringLiteral("4"),  QStringLiteral("4-"), QStringLiteral("4/5"), QStringLiteral("5+"),
        QStringLiteral("5"),  QStringLiteral("5-"), QStringLiteral("5/6"), QStringLiteral("6+"),
        QStringLiteral("6")};
    return texts;
}

QString markText(int value)
{
    const int offset = value - kFirstMark;
    // Offsets that are no multiple of 25, or that lie beyond index 20 (values above 600), give the
    // empty text.
    if (offset < 0 || offset % kMarkStep != 0 || offset / kMarkStep >= markTexts().size())
        return {};
    return markTexts()[offset / kMarkStep];
}

GradeEntry markTextToGrade(const QString &text)
{
    const QString mark = text.trimmed();
    const qsizetype index = markTexts().indexOf(mark);
    GradeEntry entry;
    // One-character texts "1".."6" are read as numbers, which gives the same value as their table
    // entry ("4" gives 400 either way). Longer table texts take their quarter value: "2/3" gives
    // 250.
    if (index >= 0 && mark.size() > 1)
        entry.value = static_cast<qint16>(kFirstMark + kMarkStep * index);
    else
        entry.value = Numbers::toInt16(100 * Numbers::numericValue(mark)).value_or(0);
    entry.text = twoDecimalText(entry.value);
    return entry;
}

GradeEntry typedGradeToValue(const QString &text)
{
    if (text == QLatin1String("X"))
        return {-2, QStringLiteral("X")};
    QString number = text;
    const qsizetype comma = number.indexOf(QLatin1Char(','));
    // Only the first comma becomes a point, so "4,3" reads as 4.3.
    if (comma >= 0)
        number[comma] = QLatin1Char('.');
    const double v = Numbers::numericValue(number);
    if (v >= 1 && v <= 6) {
        // The small addend lifts products such as 4.3·100, which may come out just below 430 in
        // floating point, so that floor still gives 430.
        const auto value = static_cast<qint16>(std::floor(100 * v + 0.00001));
        return {value, twoDecimalText(value)};
    }
    return {-1, QStringLiteral("*.*")};
}

namespace {

GradeKeyResult refused(const QString &present)
{
    return {present, false, true};
}

GradeKeyResult goingOn(const QString &text)
{
    return {text, true, false};
}

// The second key after a single digit d.
GradeKeyResult afterDigit(const QString &present, int d, QChar key)
{
    // "+" lowers the grade by a quarter: "4" "+" gives "3,75". There is no grade better than 1, so
    // "1" "+" is refused.
    if (key == QLatin1Char('+'))
        return d > 1 ? goingOn(digit(d - 1) + QStringLiteral(",75")) : refused(present);
    if (key == QLatin1Char('-'))
        return d < 6 ? goingOn(digit(d) + QStringLiteral(",25")) : refused(present);
    if (key == QLatin1Char('/'))
        return d < 6 ? goingOn(digit(d) + QStringLiteral(",50")) : refused(present);
    // "0" is taken even after 6, giving "6,00". Any other second digit after 6 would lie above 6
    // and is refused.
    if (key == QLatin1Char('0'))
        return goingOn(digit(d) + QStringLiteral(",00"));
    if (isAsciiDigit(key))
        return d < 6 ? goingOn(digit(d) + QLatin1Char(',') + key + QLatin1Char('0'))
                     : refused(present);
    // A comma waits for one more digit without going on; an unknown key changes nothing and does
    // not beep.
    if (key == QLatin1Char(','))
        return {digit(d) + QLatin1Char(','), false, false};
    return {present, false, false};
}

} // namespace

GradeKeyResult gradeKeystroke(const QString &present, QChar key)
{
    if (key == backspaceKey)
        return {QString(), false, false};
    const bool blank = present == QLatin1String("X") || present == QLatin1String("*.*");
    const QString text = blank ? QString() : present;
    if (key == QLatin1Char('.'))
        key = QLatin1Char(',');

    // A four-character text is a complete grade such as "4,30", so the next key starts a new
    // grade. Refusals keep `present`, so a cell holding "X" still shows "X".
    if (text.isEmpty() || text.size() == 4) {
        if (key >= QLatin1Char('1') && key <= QLatin1Char('6'))
            return {QString(key), false, false};
        if (key == QLatin1Char('X') || key == QLatin1Char('x'))
            return goingOn(QStringLiteral("X"));
        return refused(present);
    }
    if (text.size() == 1 && isAsciiDigit(text[0]))
        return afterDigit(present, text[0].unicode() - '0', key);
    // "d," takes its tenth digit: "4" "," "3" gives "4,30". After "6," every digit is refused.
    if (text.size() == 2 && isAsciiDigit(text[0]) && text[1] == QLatin1Char(',')
        && isAsciiDigit(key)) {
        const int d = text[0].unicode() - '0';
        return d < 6 ? goingOn(digit(d) + QLatin1Char(',') + key + QLatin1Char('0'))
                     : refused(present);
    }
    // Keys that fit no state leave the text unchanged, without a beep.
    return {present, false, false};
}
