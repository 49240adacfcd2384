/*
 * Prints the syllabus sheets through PrintDevice in millimetres. Each function starts the page
 * with startSheet and ends with endDocument. printPlan writes two lines per block: the number and
 * title, then the description, each followed by its remark line in 8 point at 110. printAllPlans
 * calls printPlan once per listed plan. The two blank sheets draw fixed grids of lines and labels.
 */
#include "planprints.h"

#include <QDir>
#include <QRegularExpression>

#include "plans/syllabusplan.h"
#include "platform/printdevice.h"
#include "print/printframe.h"

namespace {

// Titles and descriptions stop before the remark column at 110 mm.
constexpr double textColumnWidth = 100;

QStringList remarkLines(const QString &remark)
{
    // CRLF comes first in the pattern, so a Windows break counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return remark.split(breaks);
}

QString oneLine(QString text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // Same breaks as remarkLines, but joined with spaces so a title or description prints on one
    // line.
    return text.replace(breaks, QStringLiteral(" "));
}

void startSheet(PrintDevice &printer)
{
    initPrinterPage(printer);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
}

// Setting both coordinates first places each label absolutely, whatever was printed before.
void printAt(PrintDevice &printer, double x, double y, const QString &text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.printOpen(text);
}

} // namespace

void printPlan(PrintDevice &printer, const SyllabusPlan &plan)
{
    startSheet(printer);
    printer.setCurrentY(0);
    // Three empty lines above the heading.
    for (int i = 0; i < 3; ++i)
        printer.print();
    printer.print(QStringLiteral("Stoffplan ") + plan.name);
    printer.print();
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        const SyllabusEntry &e = plan.entry(k);
        // Only the first two remark lines are printed; further lines are dropped.
        const QStringList remark = remarkLines(e.remark);
        // Reset to 10 point each block, because the remark lines leave the font at 8.
        printer.setFontSize(10);
        // Block 7 prints as "07".
        printer.printOpen(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        printer.setCurrentX(7);
        // fitText cuts the flattened title to 100 mm, so it never runs into the remark column.
        printer.printOpen(fitText(printer, oneLine(e.title), textColumnWidth));
        printer.setCurrentX(110);
        printer.setFontSize(8);
        // value(0) gives an empty string when there is no remark, so the line is still ended.
        printer.print(remark.value(0));
        printer.setFontSize(10);
        printer.setCurrentX(7);
        printer.printOpen(fitText(printer, oneLine(e.description), textColumnWidth));
        printer.setCurrentX(110);
        printer.setFontSize(8);
        printer.print(remark.value(1));
    }
    printer.endDocument();
}

void printAllPlans(PrintDevice &printer, Prompter &prompter, FileIo &files, const QString &folder,
                   const QList<PlanListing> &plans, const SyllabusPlan *current)
{
    for (const PlanListing &listing : plans) {
        // The plan open in memory is matched by file name and printed with its unsaved state.
        if (current && listing.fileName == current->fileName) {
            printPlan(printer, *current);
            continue;
        }
        SyllabusPlan other;
        // Only a Failed load skips the plan; any other outcome prints it.
        if (loadPlan(prompter, files, QDir(folder).filePath(listing.fileName), other)
            == PlanLoad::Failed)
            continue;
        printPlan(printer, other);
    }
}

void printTimetableSheet(PrintDevice &printer)
{
    startSheet(printer);
    printer.setFontTransparent(true);
    printer.rectangle(48, 55, 123, 163);
    for (double y : {63.0, 155.0})
        printer.line(38, y, 133, y);
    // Rows 12 mm high, one per period; the double line at 135/136 sets period 6 apart from the
    // afternoon row.
    for (double y : {75.0, 87.0, 99.0, 111.0, 123.0, 135.0, 136.0})
        printer.line(48, y, 123, y);
    for (double x : {38.0, 133.0})
        printer.line(x, 63, x, 155);
    // Four inner lines split 48..123 into five day columns, each 15 mm wide.
    for (double x : {63.0, 78.0, 93.0, 108.0})
        printer.line(x, 55, x, 155);
    const char *const days[] = {"MO", "DI", "MI", "DO", "FR"};
    // Day labels at 53, 68, 83, 98 and 113 sit 5 mm inside their columns.
    for (int d = 0; d < 5; ++d)
        printAt(printer, 53 + 15 * d, 58, QString::fromLatin1(days[d]));
    for (int period = 1; period <= 6; ++period) {
        // Period 1 gives y = 68, inside the row 63..75; its number prints both left at 42 and
        // right at 126.
        const double y = 56 + 12 * period;
        printAt(printer, 42, y, QString::number(period));
        printAt(printer, 126, y, QString::number(period));
    }
    // The afternoon row gets "N" on both sides at 143, inside 136..155.
    printAt(printer, 42, 143, QStringLiteral("N"));
    printAt(printer, 126, 143, QStringLiteral("N"));
    printer.endDocument();
}

void printScheduleSheet(PrintDevice &printer)
{
    startSheet(printer);
    printer.setFontTransparent(true);
    printer.setCurrentX(70);
    printer.setCurrentY(0);
    printer.print(QStringLiteral("ZEITPLAN"));
    printer.print();
    // The column heads go on the line reached after the title and one empty line.
    const double top = printer.currentY();
    printAt(printer, 0, top, QStringLiteral("Nr."));
    printAt(printer, 15, top, QStringLiteral("Zeitraum bis"));
    printAt(printer, 50, top, QStringLiteral("Klassenarbeiten"));
    printer.setCurrentX(0);
    printer.setCurrentY(top + 15);
    printer.lineRight(165);
    // The number, date and test columns run from 5 down to 263.
    for (double x : {10.0, 45.0, 165.0})
        printer.line(x, 5, x, 263);
    for (double x : {60.0, 75.0, 90.0, 105.0, 120.0, 135.0, 150.0})
        printer.line(x, 15, x, 263);
    for (int row = 1; row <= 30; ++row) {
        // Row 1 prints at 26 with its rule at 31; row 30 prints at 258 with its rule at 263, where
        // the verticals end.
        const double y = 18 + 8 * row;
        printAt(printer, 2, y, QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
        printer.setCurrentX(0);
        printer.setCurrentY(y + 5);
        printer.lineRight(165);
    }
    // The note below the grid prints in 6 point.
    printer.setFontSize(6);
    printer.print();
    printer.print(QStringLiteral("Hier notieren Sie, bis zu welchem Datum ein Block behandelt sein "
                                 "soll und wann Klassenarbeiten vorgesehen sind."));
    printer.endDocument();
}
