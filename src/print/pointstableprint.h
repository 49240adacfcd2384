#pragma once

#include <QStringList>

class PrintDevice;

// Begins the print-out of the points table: any document begun is discarded, the common page
// set-up runs with a fixed-pitch font (so the columns line up as in the list), size 12, an
// empty line, then the lines of the table. The document stays open: the caller ends it to print
// the table or discards it.
void startPointsTablePrint(PrintDevice &printer, const QStringList &lines);
