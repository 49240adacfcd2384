/*
 * The shared parts of every print-out: page set-up on a PrintDevice, the OK/Cancel question before
 * printing, header texts taken from the WorkingState, and cutting a text to a column width. The
 * readiness checks report through the state's prompter and return false, so a caller can stop
 * before any page is set up or any question is asked.
 */
#include "printframe.h"

#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "state/classroster.h"
#include "state/settings.h"
#include "state/workingstate.h"

void initPrinterPage(PrintDevice &printer)
{
    printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    // 20 mm also on a printer that kept its own unit.
    printer.setOriginX(printer.inUnit(20));
    printer.print();
    // Takes the first font whose name contains "courier" in any case. Without one, the printer's
    // font stays as it was and only its size changes below.
    for (const QString &name : printer.fontNames()) {
        if (name.contains(QLatin1String("courier"), Qt::CaseInsensitive)) {
            printer.setFontName(name);
            break;
        }
    }
    printer.setFontSize(12);
}

bool confirmPrint(WorkingState &state, const QString &question)
{
    // The question shows three lines: subject and class, the caller's question, then "Drucker: "
    // with the device name.
    const QString text = state.gradeList.title + QStringLiteral(" in Klasse ") + gradeListClass(state)
                         + QLatin1Char('\n') + question + QLatin1Char('\n') + QStringLiteral("Drucker: ")
                         + state.printer->deviceName();
    // OK is the default answer; Cancel or any other answer gives false.
    return state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::OkCancel,
                              QStringLiteral("Drucken"), text, Prompter::Answer::Ok)
           == Prompter::Answer::Ok;
}

QString schoolYearText(const QString &schoolYear)
{
    return schoolYear + QLatin1Char('/') + Settings::followingYear(schoolYear);
}

QString schoolYearText(const WorkingState &state)
{
    return schoolYearText(state.settings.schoolYear);
}

QString fitText(const PrintDevice &printer, const QString &text, double width)
{
    QString fitted = text;
    // Chops one character at a time from the end and measures again after each chop. The 1e-9
    // tolerance keeps a text whose measured width equals `width` only up to rounding. A text whose
    // first character alone is too wide ends up empty.
    while (!fitted.isEmpty() && printer.textWidth(fitted) > width + 1e-9)
        fitted.chop(1);
    return fitted;
}

QString gradeListClass(const WorkingState &state)
{
    const QString &file = state.gradeListFile;
    // Drops the first character and the last four: "K10a.n98" (8 characters) gives mid(1, 3) =
    // "10a". A name of five characters or fewer, an empty one included, falls back to the active
    // class, which may itself be empty.
    if (file.size() > 5)
        return file.mid(1, file.size() - 5);
    return state.activeClass;
}

bool gradeListReadyForPrint(WorkingState &state)
{
    // Both the subject and the class must be non-empty, so an empty class from gradeListClass also
    // refuses.
    if (!state.gradeList.title.isEmpty() && !gradeListClass(state).isEmpty())
        return true;
    state.prompter.refuse(QStringLiteral("Es ist keine Notenliste aktiv!"));
    return false;
}

bool classReadyForPrint(WorkingState &state, Prompter::Icon icon)
{
    if (!state.activeClass.isEmpty())
        return true;
    state.prompter.beep();
    state.prompter.message(QStringLiteral("Keine Klasse aktiv!"), icon);
    return false;
}

QString printedName(const StudentRecord &record)
{
    // Drops the first character of the name field, so an empty field prints as empty.
    return record.nameField.mid(1);
}

// Unlike the lists, this page sets no origin offset and no font, so the point marks position 0, 0
// of the page itself.
void printAdjustmentTestPage(PrintDevice &printer)
{
    printer.setDocumentName(QStringLiteral("Testseite"));
    printer.setScaleUnit(PrintDevice::Unit::Millimetres);
    printer.print();
    printer.setCurrentX(0);
    printer.setCurrentY(0);
    // The single point is what the user measures from; the three empty lines below keep the
    // instructions clear of it.
    printer.print(QStringLiteral("."));
    for (int i = 0; i < 3; ++i)
        printer.print();
    for (const char *line : {"Damit bei Formularen die Druckposition stimmt, müssen Sie angeben,",
                             "wo Ihr Drucker zu drucken beginnt.",
                             "Messen Sie den Abstand des obigen Punkts vom oberen Papierrand.",
                             "Messen Sie den Abstand des obigen Punkts vom linken Papierrand.",
                             "Die gemessenen Werte tragen Sie bitte ein.", "",
                             "Wie genau die Liste gedruckt wird, hängt von der Wiederholgenauigkeit des",
                             "Papiereinzugs des verwendeten Druckers ab."})
        printer.print(QString::fromUtf8(line));
    printer.endDocument();
}
