#pragma once

#include <QString>
#include <QStringList>

struct GradeList;
struct WorkingState;

// The prognosis and the missed tests: which grade in a test lifts a student's standing to the
// next better whole grade and from which grade it drops. Both compute on a copy of the open grade
// list, which stays exactly as it was.

// The trial of student `row` in test (`group`, `test`) of `list`: his cell set to 1,0 .. 6,0 in
// tenths, scored as grades, his overall grade computed each time. Returns what the line gets:
// "_b,b" and ten "_" (or "_*(1:=x,x)____") then "w,w" (or "*(6:=x,x)"), or "Note ergibt Stand"
// for a student without standing. His row and the test's scoring are restored afterwards.
QString gradeBounds(GradeList &list, int row, int group, int test);

// The heading line of both lists.
QString evaluationHeading();

// The weight typed for the new test, read with a decimal comma or a decimal point ("12,5",
// "12.5" and "12,5%" are all 12.5); 0 when the text does not begin with a number.
double typedPrognosisWeight(const QString &text);

// Checks the weight typed for a new test in `group` before anything is computed: a weight below
// 1 is refused (beep, "Es muß die Gewichtung größer als Null sein!"); otherwise `weightText` is
// rewritten as the number and "%" ("12,5%"), and a group that already has 20 tests is refused
// ("Es kann in dieser Gruppe keine weitere Note erfaßt werden!"). True when the weight can be
// computed with.
bool acceptPrognosisWeight(WorkingState &state, int group, QString &weightText);

// The prognosis lines for a new test of weight `weightText` in `group`, after the checks of
// `acceptPrognosisWeight`; no lines when they refuse. The trial test computes with exactly the
// weight that `weightText` shows afterwards. A list always begins with the heading.
QStringList prognosisLines(WorkingState &state, int group, QString &weightText);

// The missed-test lines: for every student each test he has not written (no result, or 0 in a
// test scored in grades), passing over tests not binding for all ("=*=") and group references.
QStringList missedTestLines(const WorkingState &state);

// "Prognose in ..." refused when under no groups group 1 is full; otherwise true.
bool prognosisPossible(WorkingState &state);

// Prints a list of either evaluation: the heading lines and `lines` unchanged. `weightText`
// empty for the missed tests; `groupName` empty unless the prognosis names its group.
bool printEvaluationList(WorkingState &state, const QStringList &lines, bool prognosis, const QString &weightText,
                         const QString &groupName);
