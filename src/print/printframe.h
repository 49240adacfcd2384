#pragma once

#include <QString>

#include "platform/prompter.h"

class PrintDevice;
struct StudentRecord;
struct WorkingState;

// What every print-out shares: the page set-up, the confirmation, the header texts and the
// cutting of names to a column.

// The common set-up of a portrait list: millimetres, x = 0 20 mm right of the printable area's
// left edge, an empty first line, the printer's first Courier font (unchanged when it has none)
// in size 12. A step the printer refuses is skipped.
void initPrinterPage(PrintDevice &printer);

// Asks "Drucken" with the subject and class of the open grade list, `question` and the current
// printer; true only for OK.
bool confirmPrint(WorkingState &state, const QString &question);

// The school year as list headers print it: 98/99, 99/00.
QString schoolYearText(const QString &schoolYear);
QString schoolYearText(const WorkingState &state);

// `text` cut at its end until it is no wider than `width` in the printer's current font and unit.
QString fitText(const PrintDevice &printer, const QString &text, double width);

// The class of the open grade list: its file name without the letter in front and the ".nYY"
// behind; the active class when no file is named.
QString gradeListClass(const WorkingState &state);

// True when the open grade list has a subject and a class; otherwise beeps, says
// "Es ist keine Notenliste aktiv!" and returns false.
bool gradeListReadyForPrint(WorkingState &state);
// True when a class is active; otherwise beeps, says "Keine Klasse aktiv!" with `icon` and
// returns false.
bool classReadyForPrint(WorkingState &state, Prompter::Icon icon = Prompter::Icon::Warning);

// A student's whole name as lists print it: the name field without the sex letter.
QString printedName(const StudentRecord &record);

// The page with which the user finds the printer's first print position: a point at 0, 0 and
// the instructions below it. Ends the document.
void printAdjustmentTestPage(PrintDevice &printer);
