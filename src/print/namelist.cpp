/*
 * Reads, writes, checks and prints the name-list layout kept in "var.quc" of the program folder.
 * `loadNameListLayout` overlays the file's lines onto a default layout, and `saveNameListLayout`
 * writes the five texts and the running-number flag back in that order. `nameListLayoutProblem`
 * checks the three values that printing depends on. `printNameList` prints the roster names line
 * by line, one printer document per form, and turns the layout's millimetres into printer
 * positions by subtracting the printer adjustment held in the settings.
 */
#include "namelist.h"

#include <algorithm>
#include <cmath>

#include "platform/fileio.h"
#include "platform/numbers.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "state/workingstate.h"
#include "printframe.h"

namespace {

const QString kFileName = QStringLiteral("var.quc");

// Sets up each form's document; it runs once at the start and again after every `endDocument`, so
// each form gets the same unit, orientation and font.
void beginForm(PrintDevice &printer, const QString &name)
{
    printer.setDocumentName(name);
    printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    printer.setOrientation(PrintDevice::Orientation::Portrait);
    printer.print();
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(12);
}

} // namespace

double NameListLayout::value(const QString &text)
{
    QString number = text;
    // Only the first comma is turned into a point; any later comma stays in the text given to
    // `numericValue`.
    const qsizetype comma = number.indexOf(QLatin1Char(','));
    if (comma >= 0)
        number[comma] = QLatin1Char('.');
    return Numbers::numericValue(number);
}

QString nameListLayoutPath(const WorkingState &state)
{
    return state.programFile(kFileName);
}

NameListLayout loadNameListLayout(WorkingState &state)
{
    NameListLayout layout;
    QByteArray bytes;
    QString error;
    // When the file cannot be read, the default layout is returned and the error text is dropped.
    if (!state.files.readAll(nameListLayoutPath(state), bytes, error))
        return layout;
    const QStringList lines = TextCodec::splitItemLines(bytes);
    // A file with fewer than five lines keeps the defaults for the missing texts.
    for (int i = 0; i < 5 && i < lines.size(); ++i)
        layout.texts[i] = lines[i];
    if (lines.size() >= 6)
        layout.numbered = Numbers::numericValue(lines[5]) != 0;
    return layout;
}

bool saveNameListLayout(WorkingState &state, const NameListLayout &layout)
{
    TextFileWriter writer(state.prompter, state.files, nameListLayoutPath(state));
    for (const QString &text : layout.texts)
        writer.line(text);
    writer.paddedInteger(layout.numbered ? 1 : 0);
    return writer.commit();
}

QString nameListLayoutProblem(const NameListLayout &layout, int *field)
{
    auto problem = [field](int index, const char *text) {
        if (field)
            *field = index;
        return QString::fromUtf8(text);
    };
    // The count is truncated first, so "0,9" names per page becomes 0 and fails. The negated
    // comparisons also reject NaN. `field` receives the index into `texts` (2 for the count, 1 for
    // the spacing, 4 for the length).
    if (!(std::trunc(layout.namesPerPage()) >= 1))
        return problem(2, "Anzahl der Namen pro Seite muss mindestens 1 sein!");
    if (!(layout.spacing() > 0))
        return problem(1, "Zeilenabstand muss größer als 0 sein!");
    if (!(layout.width() > 0))
        return problem(4, "Zeilenlänge muss größer als 0 sein!");
    return {};
}

void printNameList(WorkingState &state, const NameListLayout &layout)
{
    // A layout with a problem prints nothing and shows no message; the dialog reports problems
    // before calling this function.
    if (!nameListLayoutProblem(layout).isEmpty())
        return;
    PrintDevice &printer = *state.printer;
    const QString name = QStringLiteral("Namenliste ") + state.activeClass;
    const double perPage = std::trunc(std::min(layout.namesPerPage(), 1000.0));
    // Printer positions are measured from the printer's own origin: with a top of 15 mm and
    // `printTopMm` 3, the first line is printed at y 12.
    const double top = layout.top() - state.settings.printTopMm;
    const double x = layout.left() - state.settings.printLeftOffsetMm;
    const int count = std::clamp(state.roster.count, 0, int(ClassRoster::maxStudents));
    printer.beginRun(name);
    beginForm(printer, name);
    int m = 0;
    for (int k = 1; k <= count; ++k) {
        ++m;
        const double y = top + layout.spacing() * (m - 1);
        const bool belowPage = m > 1 && y + printer.textHeight() > printer.printableHeight() + 1e-9;
        if (m > perPage || belowPage) {
            printer.endDocument();
            state.prompter.message(QStringLiteral("Nächste Seite!"), Prompter::Icon::Warning);
            beginForm(printer, name);
            m = 1;
        }
        QString text = printedName(state.roster.students[k]);
        // The running number is the roster index `k`, so it continues across forms.
        if (layout.numbered)
            text = QString::number(k) + QLatin1Char(' ') + text;
        printer.setCurrentX(x);
        // The y position is computed again because `m` may have been reset to 1 above.
        printer.setCurrentY(top + layout.spacing() * (m - 1));
        printer.printOpen(fitText(printer, text, layout.width()));
    }
    printer.endDocument();
    printer.endRun();
}
