/*
 * Implements the test rules declared in testdata.h as free functions over WorkingState, GradeList
 * and ClassRoster, keeping no state of their own. Points and errors cells hold tenths in a qint16,
 * with -2 and -1 as the codes that pointsText and pointsFromText turn into "X" and "*.*" and back.
 * pointsKeystroke works on a copy of the PointsEntry and returns the new one, so the caller must
 * feed each result back in for the next key. Tests are numbered from 1, and row 0 of a test holds
 * its class average.
 */
#include "testdata.h"

#include <cmath>
#include <limits>

#include "grades/gradetext.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "state/classroster.h"
#include "state/gradelist.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

bool isBoy(const StudentRecord &student)
{
    return student.nameField.startsWith(QLatin1Char('m'));
}

// Places `first` from box 0 on and `second` after them: at the top of the right column when
// both fit into a column, else after one empty box.
BoxMap placeInTwoParts(const QList<int> &first, const QList<int> &second)
{
    // Every box left unfilled keeps 0, the unused marker.
    BoxMap boxes{};
    for (int i = 0; i < first.size(); ++i)
        boxes[i] = first[i];
    const bool bothFit = first.size() <= studentBoxesPerColumn && second.size() <= studentBoxesPerColumn;
    // Example: 15 girls and 10 boys both fit, so the boys start at box 21; with 25 girls and 10
    // boys they start at box 26 and box 25 stays empty.
    const int start = bothFit ? studentBoxesPerColumn : int(first.size()) + 1;
    // Students who would land past box 41 are dropped.
    for (int i = 0; i < second.size() && start + i < studentBoxCount; ++i)
        boxes[start + i] = second[i];
    return boxes;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "X" and "*.*" stand for an empty box when a key is typed.
QString keyedText(const QString &text)
{
    if (text == QLatin1String("X") || text == QLatin1String("*.*"))
        return QString();
    return text;
}

QString withPoint(QString text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    return text;
}

qint16 clampedTenths(double number)
{
    // The small addition keeps a product that comes out just below a whole number of tenths from
    // being cut one tenth too low; only the upper end is clamped, as both callers pass
    // non-negative numbers.
    const double tenths = std::floor(10 * number + 0.00001);
    if (tenths > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    return static_cast<qint16>(tenths);
}

void emptyTest(Test &test)
{
    test.name.clear();
    test.date.clear();
    test.weight.clear();
    test.scoring.clear();
}

} // namespace

BoxMap layoutStudentBoxes(const ClassRoster &roster, int sortOrder)
{
    BoxMap boxes{};
    const int n = roster.count;
    if (sortOrder < 0 || sortOrder > 2)
        return boxes;
    QList<int> girls;
    QList<int> boys;
    for (int s = 1; s <= n; ++s)
        (isBoy(roster.students[s]) ? boys : girls).append(s);
    const QList<int> &first = sortOrder == 1 ? girls : boys;
    const QList<int> &second = sortOrder == 1 ? boys : girls;
    // When the sex meant to come first has no students, roster order is kept for sort orders 1 and
    // 2 as well; students past the 42nd get no box.
    if (sortOrder == 0 || first.isEmpty()) {
        for (int s = 1; s <= n && s <= studentBoxCount; ++s)
            boxes[s - 1] = s;
        return boxes;
    }
    return placeInTwoParts(first, second);
}

bool appendNewTest(WorkingState &state, int group)
{
    // currentGroup is set before the limit check, so it changes even when the test is refused.
    state.currentGroup = static_cast<qint16>(group);
    GradeList &list = state.gradeList;
    GradeGroup &g = list.groups[group];
    if (g.testCount >= GradeGroup::maxTests) {
        QString text = QStringLiteral("Die maximale Anzahl von Einzelnoten");
        if (list.groupCount > 1)
            text += QStringLiteral(" in dieser Gruppe");
        text += QStringLiteral(" ist erreicht.");
        state.prompter.message(text, Prompter::Icon::Error);
        return false;
    }
    ++g.testCount;
    const int t = g.testCount;
    state.currentTest = static_cast<qint16>(t);
    // The class average starts at 0, and each student starts with -1, which pointsText shows as
    // "*.*".
    list.cell(0, group, t).value = 0;
    for (int s = 1; s <= state.roster.count; ++s)
        list.cell(s, group, t).value = -1;
    // The scoring is left as the slot holds it; deleteTest empties it when a slot is freed.
    Test &test = g.tests[t];
    test.name.clear();
    test.date.clear();
    test.weight = QStringLiteral("100%");
    return true;
}

void deleteTest(GradeList &list, int studentCount, int group, int test)
{
    GradeGroup &g = list.groups[group];
    const int count = g.testCount;
    if (test < 1 || test > count)
        return;
    // Only group 1 tracks dynTest. Example: with dynTest 3, deleting test 1 makes it 2, and
    // deleting test 3 makes it 0.
    if (group == 1 && list.dynTest > 0) {
        if (test == list.dynTest)
            list.dynTest = 0;
        else if (test < list.dynTest)
            --list.dynTest;
    }
    for (int t = test; t < count; ++t) {
        g.tests[t] = g.tests[t + 1];
        for (int row = 0; row <= studentCount; ++row)
            list.cell(row, group, t) = list.cell(row, group, t + 1);
    }
    // This starts at the old last slot, which the shift has left as a duplicate. Example: with
    // count 5 and test 2 deleted, tests 3..5 move to 2..4 and slots 5..20 are emptied.
    for (int t = count; t <= GradeGroup::maxTests; ++t) {
        emptyTest(g.tests[t]);
        for (int row = 0; row <= studentCount; ++row)
            list.cell(row, group, t) = GradeCell{};
    }
    g.testCount = static_cast<qint16>(count - 1);
}

bool testNameTaken(const GradeList &list, int group, int test, const QString &typed)
{
    const QString wanted = typed.trimmed().toLower();
    const GradeGroup &g = list.groups[group];
    for (int t = 1; t <= g.testCount; ++t) {
        if (t != test && g.tests[t].name.trimmed().toLower() == wanted)
            return true;
    }
    return false;
}

QString weightFromTyped(const QString &typed)
{
    // withSign puts a sign character in front, which mid(1) drops, so the weight is never
    // negative.
    return Numbers::withSign(Numbers::numericValue(typed)).mid(1) + QLatin1Char('%');
}

QString scoringText(int mode, double maximum)
{
    return Numbers::withSign(mode) + QLatin1Char('x') + Numbers::withSign(maximum);
}

QString plainNumberText(double value)
{
    const QString text = Numbers::withSign(value);
    return text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
}

QString pointsText(qint16 value)
{
    if (value == -2)
        return QStringLiteral("X");
    if (value < 0)
        return QStringLiteral("*.*");
    // Example: 225 gives "22,5" and 7 gives "00,7".
    return QStringLiteral("%1,%2").arg(value / 10, 2, 10, QLatin1Char('0')).arg(value % 10);
}

qint16 pointsFromText(const QString &text)
{
    if (text == QLatin1String("X"))
        return -2;
    if (text.isEmpty() || text == QLatin1String("*.*"))
        return -1;
    // The comma becomes a point before the number is read, so "22,5" is read as 22.5 and stored as
    // 225.
    const double number = Numbers::numericValue(withPoint(text));
    if (number < 0)
        return -1;
    return clampedTenths(number);
}

PointsKeyResult pointsKeystroke(const PointsEntry &entry, QChar key)
{
    PointsKeyResult result{entry, false, false};
    PointsEntry &out = result.entry;
    const QString text = keyedText(entry.text);
    const bool digit = isAsciiDigit(key);
    // After "+" or "-", only a digit counts; it adds or subtracts whole points from the remembered
    // text, with a floor of 0. Example: remembered "22.5", then "-" and "3", gives 19.5, shown as
    // "19,5". Any other key leaves the change waiting.
    if (entry.pending) {
        if (!digit)
            return result;
        const double remembered = Numbers::numericValue(withPoint(entry.remembered));
        const int k = key.digitValue();
        const double changed = std::max(0.0, entry.sign == QLatin1Char('+') ? remembered + k : remembered - k);
        out = PointsEntry{pointsText(clampedTenths(changed)), false, QChar(), QString()};
        result.goOn = true;
        return result;
    }
    if (key == backspaceKey) {
        out.text.clear();
    } else if (key == QLatin1Char('X') || key == QLatin1Char('x')) {
        out.text = QStringLiteral("X");
        result.goOn = true;
    } else if (key == QLatin1Char('+') || key == QLatin1Char('-')) {
        out.pending = true;
        out.sign = key;
        out.remembered = text;
    } else if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        // Example: "7" becomes "07." and an empty text becomes "00.", so the text always reaches
        // three characters before the tenth is typed.
        if (!text.contains(QLatin1Char('.')))
            out.text = (QStringLiteral("00") + text + QLatin1Char('.')).right(3);
    } else if (digit) {
        // The text is built as two digits, a point, then a tenth of 0 or 5: "2", "22.", "22.5". A
        // digit after a full text of four characters starts a new one, and at two characters it is
        // ignored. Because keyedText treats "X" as empty, a digit typed after "X" also starts a
        // new text.
        switch (text.size()) {
        case 0:
        case 4:
            out.text = key;
            break;
        case 1:
            out.text = text + key + QLatin1Char('.');
            break;
        case 3:
            if (key == QLatin1Char('0') || key == QLatin1Char('5')) {
                out.text = text + key;
                result.goOn = true;
            } else {
                result.beep = true;
            }
            break;
        default:
            break;
        }
    }
    return result;
}

QColor testAverageColor(int value)
{
    return value < 360 ? QColor(128, 255, 128) : QColor(255, 128, 128);
}

bool confirmLeaveWithoutSaving(Prompter &prompter)
{
    return prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::programTitle(),
                        QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"),
                        Prompter::Answer::No)
        == Prompter::Answer::Yes;
}

void clearStudentSelection(WorkingState &state)
{
    if (state.siblingPresent)
        return;
    state.views->clearStudentSelection();
}
