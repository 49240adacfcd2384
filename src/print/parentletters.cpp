/*
 * Prints a letter to the parents of every student whose overall grade value is above 439, once the
 * user confirms. printParentLetters checks that a grade list is ready, asks the question, sets up
 * the printer in points with a 60-point left origin, then walks roster rows 1 to n and calls
 * printLetter for each student who qualifies. Letters go two to a page, and only the first letter
 * on a page is followed by blank lines that push the second one down. If nobody qualifies, the
 * begun document is discarded instead of printed.
 */
#include "parentletters.h"

#include <algorithm>

#include "classes/classfile.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "state/workingstate.h"
#include "printformat.h"
#include "printframe.h"

namespace {

// Prints one letter for row k, taking the overall grade value from cell (k, 0, 0) of the grade
// list.
void printLetter(WorkingState &state, PrintDevice &printer, int k, bool firstOnPage)
{
    const GradeList &list = state.gradeList;
    const int overall = list.cell(k, 0, 0).value;
    const StudentRecord &record = state.roster.students[k];
    const StudentName name = splitNameField(record.nameField, true);
    // "Ihr Sohn" is chosen when the name field starts with "m" or "M"; any other start gives "Ihre
    // Tochter".
    const bool son = record.nameField.left(1).compare(QLatin1String("m"), Qt::CaseInsensitive) == 0;
    printer.print();
    printer.print(printDate(PrintDateFormat::twoDigits));
    printer.print();
    printer.print();
    printer.print(QStringLiteral("Sehr geehrte Eltern,"));
    printer.print();
    printer.print(son ? QStringLiteral("Ihr Sohn") : QStringLiteral("Ihre Tochter"));
    printer.print();
    printer.print(QString(10, QLatin1Char(' ')) + name.firstName + QLatin1Char(' ') + name.surname + QStringLiteral(" (")
                  + gradeListClass(state) + QLatin1Char(')'));
    printer.print();
    printer.print(QStringLiteral("erhält im Fach ") + list.title + QStringLiteral(" nach dem derzeitigen"));
    // Example: 470 is cut to 4.7 and printed as "Notenstand (4,7) die Note mangelhaft.", 445 gives
    // "(4,4) eventuell die Note mangelhaft." and 560 gives "(5,6) die Note ungenügend.".
    printer.print(QStringLiteral("Notenstand (") + averageText(overall, QStringLiteral("0.0) "))
                  + (overall < 450 ? QStringLiteral("eventuell ") : QString()) + QStringLiteral("die Note")
                  + (overall < 550 ? QStringLiteral(" mangelhaft.") : QStringLiteral(" ungenügend.")));
    printer.print();
    printer.print(QStringLiteral("Mit freundlichen Grüßen"));
    for (int i = 0; i < 7; ++i)
        printer.print();
    printer.print(QStringLiteral("Kenntnis genommen: ") + QString(33, QLatin1Char('.')));
    // Only the first letter on a page gets these ten lines, which move the second letter lower on
    // the page.
    if (firstOnPage) {
        for (int i = 0; i < 10; ++i)
            printer.print();
    }
}

} // namespace

bool printParentLetters(WorkingState &state)
{
    if (!gradeListReadyForPrint(state))
        return false;
    const GradeList &list = state.gradeList;
    const QString question = QStringLiteral("Es werden Mitteilungen an die Eltern über den Leistungsstand der Schüler "
                                            "gedruckt, die im Fach ")
                             + list.title + QStringLiteral(" schlechter als 4,3 stehen.") + QLatin1Char('\n')
                             + QStringLiteral("Fortfahren?");
    if (state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::OkCancel, QStringLiteral("Mitteilungen"),
                           question, Prompter::Answer::Ok)
        != Prompter::Answer::Ok)
        return false;
    PrintDevice &printer = *state.printer;
    printer.setDocumentName(QStringLiteral("Mitteilungen ") + gradeListClass(state) + QLatin1Char(' ') + list.title);
    initPrinterPage(printer);
    printer.setScaleUnit(PrintDevice::Unit::Points);
    printer.setOriginX(60);
    printer.print();
    int onPage = 0;
    int letters = 0;
    // Clamping keeps the 1-based loop inside the grade list's rows even if the roster count is
    // negative or too large.
    const int n = std::clamp(state.roster.count, 0, int(GradeList::maxRows));
    for (int k = 1; k <= n; ++k) {
        // Values up to 439 are skipped, so 440 is the lowest value that gets a letter.
        if (list.cell(k, 0, 0).value <= 439)
            continue;
        // onPage counts letters on the current page: the third letter starts a new page and
        // becomes its first. The very first letter only raises the counter to 1, without a page
        // break.
        if (++onPage == 3) {
            printer.newPage();
            onPage = 1;
        }
        ++letters;
        printLetter(state, printer, k, onPage == 1);
    }
    // Nothing qualified, so the empty document is dropped; the user hears a beep and sees a
    // warning, and the result is false.
    if (letters == 0) {
        printer.discardDocument();
        state.prompter.beep();
        state.prompter.message(QStringLiteral("In diesem Fach steht kein Schüler schlechter als 4,3!"),
                               Prompter::Icon::Warning);
        return false;
    }
    return printer.endDocument();
}
