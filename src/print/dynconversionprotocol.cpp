/*
 * Prints the conversion record for one test of group 1's dynamic point list. A header gives the
 * school year, class, date, test data and list parameters. Then each student gets a row of absent
 * days, stored points, corrected points and grade, followed by a rule. Columns are placed at
 * millimetre positions through printAt, which leaves the line open for every column except the
 * last. The result is what endDocument returns.
 */
#include "dynconversionprotocol.h"

#include <algorithm>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/workingstate.h"

namespace {

// The name column ends where the column "Fehltage" begins.
constexpr double kNameColumnMm = 45;

// A number with a blank before and after it.
QString spaced(int value)
{
    return QLatin1Char(' ') + QString::number(value) + QLatin1Char(' ');
}

// Half a millimetre down, a rule of 120 mm, back to x = 0 and half a millimetre down.
void rule(PrintDevice &printer)
{
    // The rule sits half a millimetre below the text, and the next row starts half a millimetre
    // below the rule at x = 0.
    printer.setCurrentY(printer.currentY() + printer.inUnit(0.5));
    printer.lineRight(printer.inUnit(120));
    printer.setCurrentX(0);
    printer.setCurrentY(printer.currentY() + printer.inUnit(0.5));
}

void printAt(PrintDevice &printer, double x, const QString &text, bool endLine = false)
{
    // x is given in millimetres, and inUnit converts it to the printer's unit.
    printer.setCurrentX(printer.inUnit(x));
    if (endLine)
        printer.print(text);
    else
        printer.printOpen(text);
}

// The points of the lessons attended scaled up to all lessons, or the stored points when the
// student missed none (or so many that nothing is left to scale).
double correctedPoints(const GradeList &list, int row, int test)
{
    const double points = list.cell(row, 1, test).value;
    const int absent = list.rows[row].absentDays;
    const double attended = list.dynAchievable - double(absent) * list.dynStep;
    // Example: 60 achievable points, step 5 and 2 absent days leave 50; 40 points become 40 * 60 /
    // 50 = 48. With 12 absent days nothing is left, and the 40 stored points stand.
    if (absent > 0 && attended > 0)
        return points * list.dynAchievable / attended;
    return points;
}

} // namespace

bool printDynConversionProtocol(WorkingState &state, PrintDevice &printer)
{
    const GradeList &list = state.gradeList;
    const int test = state.currentTest;
    const Test &t = list.groups[1].tests[test];
    printer.setDocumentName(QStringLiteral("Umwandlung ") + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
    printer.print(schoolYearText(state));
    printer.print(list.title + QStringLiteral(" Klasse ") + gradeListClass(state));
    printer.print(printDate(PrintDateFormat::longYear));
    printer.print();
    printer.print(t.name + QStringLiteral(" (") + t.weight + QStringLiteral("), ") + t.date);
    printer.print(QStringLiteral("Umwandlung der dynamischen Punkteliste in Noten"));
    printer.print(QStringLiteral("Maximale Punktezahl:") + spaced(list.dynAchievable)
                  + QStringLiteral(" Steigerungsrate:") + spaced(list.dynStep));
    // The points shown for grade 1 never exceed the achievable points.
    printer.print(QStringLiteral("Punkte für Note 1:") + spaced(std::min(list.dynMaximum, list.dynAchievable)));
    printer.print();
    printAt(printer, 45, QStringLiteral("Fehltage"));
    printAt(printer, 77, QStringLiteral("Punkte (korr.)"));
    printAt(printer, 110, QStringLiteral("Note"), true);
    rule(printer);
    // Students are numbered from 1, and the roster count is clamped so that s never passes
    // GradeList::maxRows.
    for (int s = 1; s <= std::clamp(state.roster.count, 0, GradeList::maxRows); ++s) {
        const StudentName name = splitNameField(state.roster.students[s].nameField, false);
        // fitText cuts the name to the 45 mm before the absent-days column.
        printAt(printer, 0, fitText(printer, name.surname + QStringLiteral(", ") + name.firstName, kNameColumnMm));
        printAt(printer, 50, formatNumber(list.rows[s].absentDays, QStringLiteral("#0")));
        printAt(printer, 80, formatNumber(list.cell(s, 1, test).value, QStringLiteral("##0")));
        printAt(printer, 90, formatNumber(correctedPoints(list, s, test), QStringLiteral("(##0.000)")));
        printAt(printer, 110, gradeText(scoreToGrade(list, s, 1, test)), true);
        rule(printer);
    }
    return printer.endDocument();
}
