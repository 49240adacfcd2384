/*
 * Computes the prognosis and missed-test lines by trying grades on a copy of the grade list and
 * recomputing a student's overall grade after each try; printEvaluationList then prints whichever
 * lines are shown. prognosisLines appends a trial test to its copy with -1 in every cell and lets
 * gradeBounds try grades in it. missedTestLines lets gradeBounds try grades in the tests a student
 * lacks. gradeBounds changes the list it is given while it runs and restores the row and the
 * scoring before it returns.
 */
#include "prognosis.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "platform/numbers.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "state/workingstate.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// The roster count kept within 0 .. maxRows; the loops below use it as the last student number.
int studentCount(const WorkingState &state)
{
    return std::clamp(state.roster.count, 0, int(GradeList::maxRows));
}

// At least one group is always counted, so a list with groupCount 0 still looks at group 1.
int groupsInUse(const GradeList &list)
{
    return std::clamp(int(list.groupCount), 1, int(GradeList::maxGroups));
}

int testsOf(const GradeList &list, int group)
{
    return std::clamp(int(list.groups[group].testCount), 0, int(GradeGroup::maxTests));
}

} // namespace

QString gradeBounds(GradeList &list, int row, int group, int test)
{
    // Cell (0, 0) of a row holds the overall grade. A value of 0 or below means there is no
    // standing, and nothing is tried.
    const int standing = list.cell(row, 0, 0).value;
    if (standing <= 0)
        return QStringLiteral("Note ergibt Stand");
    // Rounds the standing to the nearest whole grade, with halves going to the worse grade. For
    // example, 275 gives 3.25001, which becomes 3, so the band is 250..349; a standing of 250 also
    // gives 3. A trial overall below 250 counts as better, one above 349 as worse.
    const int whole = int(standing / 100.0 + 0.50001);
    const int lower = whole * 100 - 50;
    const int upper = whole * 100 + 49;
    // The whole row and the scoring are saved because every trial overwrites the test's cell and
    // recomputes the row's overall cell.
    const GradeRow kept = list.rows[row];
    Test &trial = list.groups[group].tests[test];
    const QString scoring = trial.scoring;
    trial.scoring = QStringLiteral("0");
    int better = 0;
    int worse = 0;
    int m1 = 0;
    int m6 = 0;
    // Tries 1,0 to 6,0 in steps of a tenth (values 100 .. 600). `better` keeps the last trial
    // still below the band. The first trial above the band sets `worse` and ends the loop. m1 and
    // m6 keep the overall grade at the two ends for the texts that name them.
    for (int i = 10; i <= 60; ++i) {
        list.cell(row, group, test).value = qint16(10 * i);
        computeStudentOverall(list, row);
        const int n = list.cell(row, 0, 0).value;
        if (i == 10)
            m1 = n;
        if (i == 60)
            m6 = n;
        if (n < lower)
            better = i;
        if (n > upper) {
            worse = i;
            break;
        }
    }
    // For example, better 23 gives "_2,3" followed by ten "_". With no better grade, the text is
    // "_*(1:=", the overall at 1,0 with ")" from the pattern, then "____".
    QString text = better > 0 ? QLatin1Char('_') + formatNumber(better / 10.0, QStringLiteral("0.0"))
                                    + QString(10, QLatin1Char('_'))
                              : QStringLiteral("_*(1:=") + averageText(m1, QStringLiteral("0.0)")) + QStringLiteral("____");
    text += worse > 0 ? formatNumber(worse / 10.0, QStringLiteral("0.0"))
                      : QStringLiteral("*(6:=") + averageText(m6, QStringLiteral("0.0)"));
    // Restoring both keeps the list as it came in, which matters because the callers go on to try
    // further students and tests in the same list.
    trial.scoring = scoring;
    list.rows[row] = kept;
    return text;
}

QString evaluationHeading()
{
    return QStringLiteral("besser       schlechter") + QString(40, QLatin1Char(' '));
}

bool prognosisPossible(WorkingState &state)
{
    if (!gradeListReadyForPrint(state))
        return false;
    const GradeList &list = state.gradeList;
    if (list.groupMode == GroupMode::noGroups && list.groups[1].testCount >= GradeGroup::maxTests) {
        state.prompter.refuse(QStringLiteral("Es kann keine weitere Note erfaßt werden!"));
        return false;
    }
    return true;
}

double typedPrognosisWeight(const QString &text)
{
    return Numbers::numericValue(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
}

namespace {

// The weight as the trial test stores it: the number with a decimal point, as the arithmetic
// reads a test's weight.
QString storedWeight(double weight)
{
    return Numbers::withSign(weight).trimmed();
}

int prognosisGroup(const GradeList &list, int group)
{
    return group < 1 || group > groupsInUse(list) ? 1 : group;
}

} // namespace

bool acceptPrognosisWeight(WorkingState &state, int group, QString &weightText)
{
    const double weight = typedPrognosisWeight(weightText);
    // Written as a negation so that NaN is refused too. It refuses 0, which is what a text not
    // starting with a number gives, and anything else below 1.
    if (!(weight >= 1)) {
        state.prompter.refuse(QStringLiteral("Es muß die Gewichtung größer als Null sein!"));
        return false;
    }
    // The text is rewritten before the group check, so even a refused full group leaves the
    // rewritten weight for the dialog to put back into its field.
    weightText = storedWeight(weight).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%');
    if (state.gradeList.groups[prognosisGroup(state.gradeList, group)].testCount >= GradeGroup::maxTests) {
        state.prompter.refuse(QStringLiteral("Es kann in dieser Gruppe keine weitere Note erfaßt werden!"));
        return false;
    }
    return true;
}

QStringList prognosisLines(WorkingState &state, int group, QString &weightText)
{
    if (!acceptPrognosisWeight(state, group, weightText))
        return {};
    // A group outside 1 .. groups in use becomes group 1.
    group = prognosisGroup(state.gradeList, group);
    GradeList trial = state.gradeList;
    GradeGroup &target = trial.groups[group];
    // The new test goes after the last one; a negative testCount counts as 0, which makes the new
    // test test 1.
    const int t = std::max(0, int(target.testCount)) + 1;
    target.testCount = qint16(t);
    // The weight is parsed back from the rewritten text, so the test computes with exactly what
    // the field shows. Scoring "0" makes the trial values count as grades.
    target.tests[t] = Test{QString(), QString(), storedWeight(typedPrognosisWeight(weightText)), QStringLiteral("0")};
    for (GradeRow &row : trial.rows)
        row.cell(group, t) = GradeCell{-1, QString()};
    QStringList lines{evaluationHeading()};
    for (int k = 1; k <= studentCount(state); ++k) {
        // Names are padded with "_" to 32 columns and cut at 32. The printed standing is the
        // copy's stored overall cell, not recomputed, so it is the standing without the new test;
        // "(0.0)" prints 287 as "(2,8)".
        lines << printedName(state.roster.students[k]).leftJustified(32, QLatin1Char('_'), true)
                     + averageText(trial.cell(k, 0, 0).value, QStringLiteral("(0.0)")) + QStringLiteral("__")
                     + gradeBounds(trial, k, group, t);
    }
    return lines;
}

QStringList missedTestLines(const WorkingState &state)
{
    // Works on a copy because gradeBounds needs a writable list, while `state` is const here.
    GradeList trial = state.gradeList;
    QStringList lines{evaluationHeading()};
    bool anyListed = false;
    for (int k = 1; k <= studentCount(state); ++k) {
        bool listed = false;
        for (int g = 1; g <= groupsInUse(trial); ++g) {
            for (int t = 1; t <= testsOf(trial, g); ++t) {
                const Test &test = trial.groups[g].tests[t];
                // Tests whose date is "=*=" and tests that reference another group are passed
                // over.
                if (test.date == QLatin1String("=*=") || referencedGroup(trial, g, t) > 0)
                    continue;
                const int value = trial.cell(k, g, t).value;
                // A 0 counts as missing only where the scoring mode is 0; in any other mode a 0 is
                // kept as a result.
                const bool missed = value == -1 || (value == 0 && readScoring(trial, g, t).mode == 0);
                if (!missed)
                    continue;
                // A student's name line comes only before his first missed test, with an empty
                // line between students. Students with nothing missed are left out, so the list
                // holds only the heading when nobody missed anything.
                if (!listed) {
                    if (anyListed)
                        lines << QString();
                    lines << printedName(state.roster.students[k])
                                 + averageText(trial.cell(k, 0, 0).value, QStringLiteral(" (0.0)"));
                    listed = anyListed = true;
                }
                // The test text fills 39 columns, cut if longer, so the bounds start in the same
                // column as in the prognosis lines (32 + 5 + 2).
                lines << (test.name + QStringLiteral(", ") + test.date + QStringLiteral(" (") + test.weight
                          + QLatin1Char(')'))
                                 .leftJustified(39, QLatin1Char('_'), true)
                             + gradeBounds(trial, k, g, t);
            }
        }
    }
    return lines;
}

bool printEvaluationList(WorkingState &state, const QStringList &lines, bool prognosis, const QString &weightText,
                         const QString &groupName)
{
    PrintDevice &printer = *state.printer;
    const GradeList &list = state.gradeList;
    printer.setDocumentName((prognosis ? QStringLiteral("Prognose ") : QStringLiteral("Nachtermine "))
                            + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    // Y is set back to 0 after the set-up's own empty line, then one empty line comes before the
    // title.
    printer.setCurrentY(0);
    printer.print();
    printer.print(list.title + QStringLiteral(", Klasse ") + gradeListClass(state));
    if (prognosis) {
        QString heading = QStringLiteral("Auswirkung der neuen Note (") + weightText + QStringLiteral(") ");
        if (list.groupMode != GroupMode::noGroups)
            heading += QStringLiteral(" in ") + groupName;
        printer.print(heading);
    } else {
        printer.print(QStringLiteral("Nicht erteilte Noten:"));
    }
    for (const QString &line : lines)
        printer.print(line);
    return printer.endDocument();
}
