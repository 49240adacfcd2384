/*
 * Starts a new points-table document: drops any begun one, applies the common page set-up,
 * switches to Courier New unless a Courier font is already set, then prints the lines.
 */
#include "pointstableprint.h"

#include "platform/printdevice.h"
#include "print/printframe.h"

void startPointsTablePrint(PrintDevice &printer, const QStringList &lines)
{
    printer.discardDocument();
    printer.setDocumentName(QStringLiteral("Punktetabelle"));
    initPrinterPage(printer);
    if (!printer.fontName().contains(QLatin1String("courier"), Qt::CaseInsensitive))
        printer.setFontName(QStringLiteral("Courier New"));
    printer.setFontSize(12);
    printer.print();
    for (const QString &line : lines)
        printer.print(line);
}
