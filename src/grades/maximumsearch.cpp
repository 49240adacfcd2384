/*
 * Tries a new scoring for a points or errors test. The present scoring gives the sign of the mode,
 * and the request gives the kind of grades and perhaps a new maximum. Each trial writes the
 * scoring into the list and recomputes the test's average there, so the list keeps the scoring of
 * the last trial made.
 */
#include "maximumsearch.h"

#include <algorithm>
#include <cmath>

#include "grades/arithmetic.h"
#include "grades/gradetext.h"
#include "grades/testdata.h"
#include "platform/numbers.h"
#include "state/gradelist.h"

namespace {

// The text is taken by value, so the comma is swapped for a point in a copy before it is read as a
// number.
double withPointValue(QString text)
{
    return Numbers::numericValue(text.replace(QLatin1Char(','), QLatin1Char('.')));
}

qint16 tryMaximum(GradeList &list, int studentCount, int group, int test, int mode, double maximum)
{
    list.groups[group].tests[test].scoring = scoringText(mode, maximum);
    computeTestAverage(list, studentCount, group, test);
    // The trial's result is read from row 0 of the test, right after computeTestAverage has run on
    // the new scoring.
    return list.cell(0, group, test).value;
}

} // namespace

MaximumTrialResult searchMaximum(GradeList &list, int studentCount, int group, int test,
                                 const MaximumTrialRequest &request)
{
    MaximumTrialResult result;
    const Scoring present = readScoring(list, group, test);
    const int sign = present.mode < 0 ? -1 : 1;
    // For example, an errors test (present mode below 0) with tenths chosen gets mode -2, and a
    // points test with quarters gets mode 1.
    const int mode = sign * (request.tenths ? 2 : 1);
    double maximum = present.maximum;
    if (!request.maximumText.trimmed().isEmpty()) {
        maximum = withPointValue(request.maximumText);
        // Only a typed maximum is checked here; the present maximum is used as it stands.
        if (maximum > 99 || maximum < 1) {
            result.refusal = QStringLiteral("Wert für") + (sign < 0 ? QStringLiteral(" Fehler") : QStringLiteral(" Punkte"))
                + QStringLiteral(" falsch!");
            return result;
        }
    }
    qint16 average = tryMaximum(list, studentCount, group, test, mode, maximum);
    if (!request.averageText.trimmed().isEmpty()) {
        const double wished =
            std::clamp(std::floor(100 * withPointValue(request.averageText) + 0.00001), 100.0, 600.0);
        const double start = maximum;
        bool met = false;
        bool anyResult = false;
        for (int k = 0; k < 198 && !met; ++k) {
            // k = 197 gives 0.5 for points and 99 for errors, so the 198 trials span the whole
            // range in half steps.
            const double tried = sign > 0 ? 99 - 0.5 * k : 0.5 + 0.5 * k;
            average = tryMaximum(list, studentCount, group, test, mode, tried);
            result.steps << MaximumTrial{tried, average};
            maximum = tried;
            anyResult = anyResult || average > 0;
            // An average of 0 counts as no result, so it never meets the wish.
            met = average > 0 && average <= wished;
        }
        // When every trial gave 0, the start maximum is tried again, so the list holds its scoring
        // rather than that of the last step.
        if (!anyResult) {
            maximum = start;
            average = tryMaximum(list, studentCount, group, test, mode, maximum);
        }
    }
    result.maximum = maximum;
    result.average = average;
    result.scoring = list.groups[group].tests[test].scoring;
    result.text = QStringLiteral("Bei einem Maximum von ") + Numbers::withSign(maximum)
        + (sign < 0 ? QStringLiteral(" Fehlern") : QStringLiteral(" Punkten"))
        + QStringLiteral(" wird der Durchschnitt ") + cutOneDecimalText(average);
    return result;
}
