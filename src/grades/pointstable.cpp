/*
 * Builds the lines of the points table from a request, or a refusal that the dialog shows. The
 * typed maximum is read in half points and checked, then the percent for the x%-list. The table is
 * a heading, the column heading repeated four times, and rows in which each of the four columns
 * steps down by the same number of tenths. The first column runs down in steps of 5 tenths.
 */
#include "pointstable.h"

#include <cmath>

#include "grades/arithmetic.h"
#include "platform/numbers.h"
#include "print/printformat.h"

namespace {

// A refused table has no lines, and refused() is true as long as the message is not empty.
PointsTable refuse(const QString &message, bool beep, const QString &field, bool clearField)
{
    PointsTable table;
    table.refusal = message;
    table.beep = beep;
    table.field = field;
    table.clearField = clearField;
    return table;
}

QString kindOfGrades(PointsTableResult result)
{
    return result == PointsTableResult::tenths ? QStringLiteral("Zehntelnoten") : QStringLiteral("Viertelnoten");
}

QString heading(const PointsTableRequest &request, double maximum, double percent)
{
    const QString m = Numbers::withSign(maximum);
    // The errors and x%-list headings are returned here; a points list falls through to the code
    // below.
    switch (request.kind) {
    case PointsTableKind::errors:
        return QStringLiteral("Fehlerliste,") + m + QStringLiteral(" Fehler für Note 6 (")
            + kindOfGrades(request.result) + QLatin1Char(')');
    case PointsTableKind::percentList:
        return Numbers::withSign(percent) + QStringLiteral("%-Liste, maximal") + m
            + QStringLiteral(" Punkte (Zehntelnoten)");
    case PointsTableKind::points:
        break;
    }
    if (request.result == PointsTableResult::percent)
        return QStringLiteral("Punkteliste, maximal") + m + QStringLiteral(" Punkte (Prozent)");
    return QStringLiteral("Punkteliste, maximal") + m + QStringLiteral(" Punkte (")
        + kindOfGrades(request.result) + QLatin1Char(')');
}

QString columnHeading(const PointsTableRequest &request)
{
    if (request.kind == PointsTableKind::errors)
        return QStringLiteral(" Fehler Note    ");
    if (request.kind == PointsTableKind::points && request.result == PointsTableResult::percent)
        return QStringLiteral(" Punkte Prozent ");
    return QStringLiteral(" Punkte Note    ");
}

// The result of `value` tenths of points or errors: a grade value, or the percentage times 100.
int resultOf(const PointsTableRequest &request, int value, double maximum, double percent)
{
    switch (request.kind) {
    case PointsTableKind::percentList:
        // The x%-list ignores the chosen result and always gives tenths, matching its heading.
        return percentTableGrade(value, percent, maximum);
    case PointsTableKind::errors:
        // The mode passed on follows the scoring's convention: negative for errors, 2 for tenths
        // and 1 for quarters.
        return gradeForScore(value, request.result == PointsTableResult::tenths ? -2 : -1, maximum);
    case PointsTableKind::points:
        break;
    }
    if (request.result == PointsTableResult::percent)
        return int(std::floor(0.5 + 1000.0 * value / maximum));
    return gradeForScore(value, request.result == PointsTableResult::tenths ? 2 : 1, maximum);
}

QString column(int value, int result, int width)
{
    const QString number = formatNumber(value / 10.0, QStringLiteral("#0.0")).rightJustified(width, QLatin1Char(' '));
    // Only a result of exactly 10000 takes the pattern with one decimal; every other result is
    // shown with two.
    const QString shown = result == 10000 ? formatNumber(result / 100.0, QStringLiteral("   00.0"))
                                          : formatNumber(result / 100.0, QStringLiteral("   0.00"));
    return number + shown;
}

// The step between the columns in tenths: R = Int(0.5 + (10 + 20 M) / 8) made to end in 5 (last
// digit 0 to 5) or raised to the next multiple of 10 (last digit 6 to 9).
int columnStep(double maximum)
{
    // Example: maximum 20 gives floor(0.5 + 410 / 8) = 51, whose last digit 1 makes the step 55.
    // Maximum 30 gives 76, whose last digit 6 raises it to 80.
    const int r = int(std::floor(0.5 + (10 + 20 * maximum) / 8));
    const int last = r % 10;
    return last <= 5 ? r - last + 5 : r - last + 10;
}

} // namespace

double pointsTableMaximum(const QString &typed)
{
    QString plain = typed;
    // Blanks are dropped first, so "12, 7" reads like "12,7".
    plain.remove(QLatin1Char(' '));
    plain.replace(QLatin1Char('.'), QLatin1Char(','));
    if (plain.startsWith(QLatin1Char('-')))
        return -1;
    double maximum = std::floor(Numbers::numericValue(plain));
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    // Only the first digit after the comma counts, and the floor drops the rest, so the maximum
    // comes out whole or half.
    if (comma >= 0 && comma + 1 < plain.size()) {
        const QChar digit = plain[comma + 1];
        if (digit >= QLatin1Char('5') && digit <= QLatin1Char('9'))
            maximum += 0.5;
    }
    return maximum;
}

PointsTable pointsTable(const PointsTableRequest &request)
{
    const double maximum = pointsTableMaximum(request.maximumText);
    // Too large a maximum empties the box without a beep. A leading minus (-1), an empty or
    // unreadable text, and NaN all fail the second test, which beeps and keeps the text.
    if (maximum > 100)
        return refuse(QStringLiteral("Maximal 100 Punkte"), false, QStringLiteral("txt"), true);
    if (!(maximum > 0)) {
        return refuse(request.kind == PointsTableKind::errors ? QStringLiteral("Fehlerzahl fehlt!")
                                                              : QStringLiteral("Punktezahl fehlt!"),
                      true, QStringLiteral("txt"), false);
    }
    double percent = 0;
    if (request.kind == PointsTableKind::percentList) {
        // The percent is read only for the x%-list; the other kinds leave it at 0.
        percent = Numbers::numericValue(request.percentText);
        if (percent > 99 || percent < 1)
            return refuse(QStringLiteral("Prozentangaben nicht sinnvoll"), false, QStringLiteral("pztxt"), true);
    }
    PointsTable table;
    table.lines << heading(request, maximum, percent);
    table.lines << columnHeading(request).repeated(4);
    // The maximum in tenths, for example 12.5 gives 125.
    const int top = int(std::lround(10 * maximum));
    const int step = columnStep(maximum);
    // Example with maximum 20: top is 200 and step is 55. The first column runs 200, 195 … 150 (11
    // rows), the second column 145 … 95, the third 90 … 40, and the fourth 35 … -15.
    for (int x = top; x >= top - step + 5; x -= 5) {
        QString row = column(x, resultOf(request, x, maximum, percent), 5);
        for (int c = 1; c < 4; ++c) {
            const int value = x - c * step;
            // Values below 0 are left out, so the last rows carry fewer columns.
            if (value >= 0)
                row += column(value, resultOf(request, value, maximum, percent), 9);
        }
        table.lines << row;
    }
    return table;
}
