/*
 * Manages the dynamic point list, a group 1 test whose points grow lesson by lesson.
 * makeDynamicPointList picks or appends a test, checks it, converts any running list first and
 * then calls startDynamicPointList. countDynLesson adds a lesson's points of the day, and
 * convertDynamicPointList turns the points into grades once a protocol has printed. These
 * functions share the grade list's dynTest, dynAchievable, dynStep and dynMaximum, each row's
 * absentDays, and WorkingState's currentGroup and currentTest, from which the conversion takes its
 * test. The remaining functions serve the lesson entry, turning keystrokes, box texts and points
 * into one another.
 */
#include "dynamicpoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grades/arithmetic.h"
#include "grades/gradelistmanagement.h"
#include "grades/gradetext.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "print/dynconversionprotocol.h"
#include "print/printformat.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

// The ceiling for points and absent days, so additions never overflow qint16.
constexpr int maxValue = std::numeric_limits<qint16>::max();

int studentsIn(const WorkingState &state)
{
    // Keeps loops over students inside 1..maxRows even when the roster count is negative or too
    // large.
    return std::clamp(state.roster.count, 0, GradeList::maxRows);
}

Prompter::Answer askYesNoCancel(Prompter &prompter, const QString &text)
{
    return prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
                        Prompter::programTitle(), text, Prompter::Answer::No);
}

// Without a selected test: offers a new one (or says that group 1 is full). True when a new test
// was appended.
bool offerNewTest(WorkingState &state, const std::function<bool()> &newTest)
{
    const GradeList &list = state.gradeList;
    QString text = QStringLiteral("Es ist keine Note");
    // The first group is named only when the list has more than one group.
    if (list.groupCount >= 2)
        text += QStringLiteral(" aus der ersten Gruppe");
    text += QStringLiteral(" gewählt.\n");
    Prompter &prompter = state.prompter;
    prompter.beep();
    // A full group gets an error and no question.
    if (list.groups[1].testCount >= GradeGroup::maxTests) {
        prompter.message(text + QStringLiteral("Es kann keine Note mehr angelegt werden."),
                         Prompter::Icon::Error);
        return false;
    }
    if (prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::programTitle(),
                     text + QStringLiteral("Soll eine neue Note angelegt werden?"), Prompter::Answer::Yes)
        != Prompter::Answer::Yes)
        return false;
    return newTest();
}

// A test holds a result when a grade is above 0, or points or errors are 0 or more.
bool holdsResults(const WorkingState &state, int test)
{
    const GradeList &list = state.gradeList;
    // In mode 0 (grades) a value of 0 means no grade, so only values above 0 count. In other modes
    // 0 is a valid result, and a negative value such as the -1 written by appendDynamicTest means
    // none.
    const int mode = readScoring(list, 1, test).mode;
    for (int s = 1; s <= studentsIn(state); ++s) {
        const qint16 v = list.cell(s, 1, test).value;
        if (mode == 0 ? v > 0 : v >= 0)
            return true;
    }
    return false;
}

bool confirmReplacingRunningList(WorkingState &state, int test)
{
    const GradeList &list = state.gradeList;
    const QString &oldName = list.groups[1].tests[list.dynTest].name;
    const QString &newName = list.groups[1].tests[test].name;
    const QString text =
        QStringLiteral("Bisher wird ") + oldName + QStringLiteral(" als dydnamische Punkteliste geführt.\n")
        + QStringLiteral("Es kann pro Notenliste nur eine dyn. Punkteliste geführt werden. Damit\n")
        + newName + QStringLiteral(" als neue dyn. Punkteliste geführt werden kann, muß ") + oldName
        + QStringLiteral(" als\n") + QStringLiteral("normale Note geführt werden. Sollen jetzt die Punkte von ")
        + oldName + QStringLiteral(" in Noten\n") + QStringLiteral("umgewandelt werden?\n")
        + QStringLiteral("Dieser Vorgang ist nicht mehr umkehrbar!\n")
        + QStringLiteral("(Es wird ein Protokoll gedruckt.)");
    return askYesNoCancel(state.prompter, text) == Prompter::Answer::Yes;
}

// Makes test `test` of group 1 the dynamic point list (see `makeDynamicPointList`); false when
// it was refused or a question was not answered with Yes.
bool makeTestDynamic(WorkingState &state, int test)
{
    GradeList &list = state.gradeList;
    Prompter &prompter = state.prompter;
    if (test < 1 || test > list.groups[1].testCount)
        return false;
    // A test computed from another group is refused before any question is asked.
    if (referencedGroup(list, 1, test) != 0) {
        prompter.refuse(QStringLiteral("Eine errechnete Note kann keine dynamische Punkteliste werden."));
        return false;
    }
    // Cancel counts as No here as well.
    if (holdsResults(state, test)
        && askYesNoCancel(prompter, QStringLiteral("Note ") + list.groups[1].tests[test].name
                                        + QStringLiteral(" enthält bereits Daten. Diese werden gelöscht!\n"
                                                         "Trotzdem fortfahren?"))
               != Prompter::Answer::Yes)
        return false;
    // convertDynamicPointList takes its test from currentTest, so it is pointed at the old list
    // and then set back to the new test. The conversion is not saved here.
    if (list.dynTest > 0) {
        if (!confirmReplacingRunningList(state, test))
            return false;
        state.currentTest = list.dynTest;
        const bool converted = convertDynamicPointList(state);
        state.currentTest = static_cast<qint16>(test);
        if (!converted)
            return false;
    }
    startDynamicPointList(list, test);
    computeAllStudentAverages(state);
    state.views->showGradeList();
    return true;
}

} // namespace

void startDynamicPointList(GradeList &list, int test)
{
    // Starts with nothing achievable yet, step 1 and maximum 20.
    list.dynTest = static_cast<qint16>(test);
    list.dynAchievable = 0;
    list.dynStep = 1;
    list.dynMaximum = 20;
    // Resets every row in rows, not only the roster's students, so rows beyond the roster also
    // start at 0 points and 0 absent days.
    for (GradeRow &row : list.rows) {
        row.absentDays = 0;
        row.cell(1, test).value = 0;
    }
}

bool makeDynamicPointList(WorkingState &state, int selected, const std::function<bool()> &newTest)
{
    GradeList &list = state.gradeList;
    Prompter &prompter = state.prompter;
    // An empty file name means no grade list is open.
    if (state.gradeListFile.isEmpty()) {
        prompter.refuse(QStringLiteral("Es ist keine Notenliste aktiv!"));
        return false;
    }
    // These are set before any check, so they stay set even when the function returns false.
    state.currentGroup = 1;
    state.currentTest = static_cast<qint16>(selected);
    // The selected test already is the list, so the parameters are simply shown.
    if (selected > 0 && selected == list.dynTest)
        return true;
    if (selected > 0)
        return makeTestDynamic(state, selected);
    if (!offerNewTest(state, newTest))
        return false;
    // A new test exists only as the new dynamic point list: when that is not completed (the
    // running list is not converted, or its protocol fails), the test is dropped again, so no
    // later save writes it as a test without results.
    const int added = state.currentTest;
    if (makeTestDynamic(state, added))
        return true;
    // The test is removed only while it is still the last one, by lowering testCount, so its slot
    // is reused next time.
    if (list.groups[1].testCount == added && added > 0)
        list.groups[1].testCount = static_cast<qint16>(added - 1);
    state.currentTest = 0;
    return false;
}

bool appendDynamicTest(WorkingState &state, const QString &name, const QString &date,
                       const QString &typedWeight)
{
    GradeList &list = state.gradeList;
    GradeGroup &group = list.groups[1];
    // A negative testCount is refused as well, so t always lies in 1..maxTests.
    if (group.testCount < 0 || group.testCount >= GradeGroup::maxTests)
        return false;
    // Tests are numbered from 1: with 3 tests the new one becomes test 4.
    const int t = group.testCount + 1;
    group.testCount = static_cast<qint16>(t);
    group.tests[t] = Test{name, date, groupWeightText(typedWeight), QStringLiteral("0")};
    // Row 0's cell is reset to a default GradeCell, and every student's cell gets -1, which
    // holdsResults counts as no result.
    list.cell(0, 1, t) = GradeCell{};
    for (int s = 1; s <= studentsIn(state); ++s)
        list.cell(s, 1, t).value = -1;
    state.currentGroup = 1;
    state.currentTest = static_cast<qint16>(t);
    return true;
}

bool convertDynamicPointList(WorkingState &state)
{
    const int test = state.currentTest;
    // The protocol prints before anything changes, so a failed print leaves the points as they
    // are.
    if (!printDynConversionProtocol(state, *state.printer)) {
        state.prompter.message(QStringLiteral("Das Protokoll konnte nicht gedruckt werden. "
                                              "Die Punkte werden nicht umgewandelt."),
                               Prompter::Icon::Warning);
        return false;
    }
    GradeList &list = state.gradeList;
    // Each cell holds the grade that scoreToGrade derives from that student's points.
    for (int s = 1; s <= studentsIn(state); ++s)
        list.cell(s, 1, test).value = scoreToGrade(list, s, 1, test);
    // Scoring "0" makes the test a grades test, and dynTest 0 ends the list.
    list.groups[1].tests[test].scoring = QStringLiteral("0");
    list.dynTest = 0;
    computeAllStudentAverages(state);
    state.views->showGradeList();
    return true;
}

std::optional<qint16> dynFieldValue(const QString &text)
{
    const double value = Numbers::numericValue(text);
    // Non-finite values are refused here, and toInt16 decides whether the value fits 16 bits.
    if (!std::isfinite(value))
        return std::nullopt;
    return Numbers::toInt16(value);
}

bool countDynLesson(GradeList &list, int studentCount, const std::array<qint16, GradeList::maxRows + 1> &dayPoints,
                    bool counted)
{
    // A step read from a file may be negative: the sum must stay inside the range both ways.
    const int achievable = int(list.dynAchievable) + int(list.dynStep);
    // The sum is checked only when the lesson is counted, since only then is dynAchievable
    // changed. The check comes before any row is touched, so a refusal changes nothing.
    if (counted && (achievable > maxValue || achievable < std::numeric_limits<qint16>::min()))
        return false;
    const int test = list.dynTest;
    if (test < 1 || test > GradeGroup::maxTests)
        return false;
    for (int s = 1; s <= std::clamp(studentCount, 0, GradeList::maxRows); ++s) {
        GradeRow &row = list.rows[s];
        // Anything below -10 is absent; dayPointsFromText gives absentDayPoints (-20) for "X" and
        // otherwise keeps values in -9..9.
        if (dayPoints[s] < -10) {
            row.absentDays = static_cast<qint16>(std::min(row.absentDays + 1, maxValue));
        } else {
            qint16 &points = row.cell(1, test).value;
            // The sum is taken as int and clamped, so points 3 with -5 for the day give 0, and
            // 32760 with 9 give 32767.
            points = static_cast<qint16>(std::clamp(points + dayPoints[s], 0, maxValue));
        }
    }
    if (counted)
        list.dynAchievable = static_cast<qint16>(list.dynAchievable + list.dynStep);
    return true;
}

DynKeyResult dynKeystroke(const QString &present, QChar key)
{
    // By default the text is unchanged, the key is taken and the entry stays on this student.
    DynKeyResult result{present, false, true};
    if (key == backspaceKey) {
        result.text.clear();
        return result;
    }
    // A "-" replaces the whole text and waits for the digit that follows it.
    if (key == QLatin1Char('-')) {
        result.text = QStringLiteral("-");
        return result;
    }
    if (key == QLatin1Char(' '))
        key = QLatin1Char('0');
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) {
        // A digit after a lone "-" completes it ("-" and '3' give "-3"); otherwise it replaces the
        // text ("5" and '7' give "7").
        result.text = present == QLatin1String("-") ? present + key : QString(key);
        result.goOn = true;
        return result;
    }
    if (key == QLatin1Char('x') || key == QLatin1Char('X')) {
        result.text = QStringLiteral("X");
        result.goOn = true;
        return result;
    }
    // Any other key is left for the caller to handle.
    result.taken = false;
    return result;
}

qint16 dayPointsFromText(const QString &text)
{
    if (text == QLatin1String("X"))
        return absentDayPoints;
    // Out-of-range values are clamped before rounding: "-12" gives -9, and "2.5" rounds half to
    // even to 2.
    const double value = std::clamp(Numbers::numericValue(text), -9.0, 9.0);
    return static_cast<qint16>(Numbers::roundHalfEven(value));
}

QString dayPointsText(qint16 points)
{
    // Uses the same below -10 threshold as countDynLesson, so absentDayPoints shows as "X".
    return points < -10 ? QStringLiteral("X") : QString::number(points);
}

QString dynStudentLabel(int points, int grade, const QString &name)
{
    // The points are padded to two digits, so 7 shows as "07".
    return formatNumber(points, QStringLiteral("00")) + gradeText(grade, QStringLiteral(" (0.00) ")) + name;
}
