#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "app/workingstate.h"
#include "platform/qtprintdevice.h"
#include "print/gradelistprints.h"
#include "print/overalllist.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

enum class Orientation { none, landscape, portrait };

struct PrintOut
{
    const char *name;
    Orientation orientation; // the answer to "Listen im Querformat drucken?"
    void (*print)(WorkingState &state);
};

constexpr PrintOut kPrintOuts[] = {
    {"spread", Orientation::none, printGradeSpreadList},
    {"averages", Orientation::none, printStudentAverages},
    {"overall-landscape", Orientation::landscape, [](WorkingState &state) { printOverallList(state, false); }},
    {"overall-portrait", Orientation::portrait, [](WorkingState &state) { printOverallList(state, false); }},
    {"short-landscape", Orientation::landscape, [](WorkingState &state) { printOverallList(state, true); }},
    {"short-portrait", Orientation::portrait, [](WorkingState &state) { printOverallList(state, true); }},
    {"summary", Orientation::portrait, printOverallSummary},
};

// Confirms every print-out and answers the orientation question as the list asks; every other
// message is answered and reported as the tool always does.
class PrintPrompter : public CancellingPrompter
{
public:
    explicit PrintPrompter(Orientation orientation) : CancellingPrompter(true), m_orientation(orientation) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text, Answer preselected) override
    {
        if (buttons == Buttons::OkCancel && title == QLatin1String("Drucken"))
            return Answer::Ok;
        if (buttons == Buttons::YesNo && text == QLatin1String("Listen im Querformat drucken?"))
            return m_orientation == Orientation::landscape ? Answer::Yes : Answer::No;
        return CancellingPrompter::ask(icon, buttons, title, text, preselected);
    }

private:
    Orientation m_orientation;
};

// Puts the PDF file `from` in place of `to` in one step.
bool replaceFile(const QString &from, const QString &to)
{
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        printError(QStringLiteral("Die Datei ") + to + QStringLiteral(" kann nicht geschrieben werden."));
        return false;
    }
    target.write(source.readAll());
    if (!target.commit()) {
        printError(QStringLiteral("Die Datei ") + to + QStringLiteral(" kann nicht geschrieben werden: ")
                   + target.errorString());
        return false;
    }
    return true;
}

} // namespace

int runPrint(const QStringList &arguments)
{
    const PrintOut *printOut = nullptr;
    for (const PrintOut &candidate : kPrintOuts) {
        if (arguments[2] == QLatin1String(candidate.name))
            printOut = &candidate;
    }
    if (!printOut) {
        printError(QStringLiteral("Unbekannte Liste: ") + arguments[2]);
        QStringList names;
        for (const PrintOut &candidate : kPrintOuts)
            names << QString::fromLatin1(candidate.name);
        printError(QStringLiteral("Listen: ") + names.join(QStringLiteral(", ")));
        return exitUsage;
    }

    PrintPrompter prompter(printOut->orientation);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state || !openGradeList(*state, QFileInfo(arguments[1]).fileName()))
        return exitProblem;
    QTemporaryDir work;
    const QString rendered = work.filePath(QStringLiteral("liste.pdf"));
    QtPrintDevice printer(prompter, work.path());
    printer.collectInto(rendered);
    state->printer = &printer;
    printOut->print(*state);
    const bool written = printer.finishCollection();
    if (prompter.messages() > 0 || !written) {
        if (!written)
            printError(QStringLiteral("Es wurde nichts gedruckt."));
        return exitProblem;
    }
    return replaceFile(rendered, arguments[3]) ? exitOk : exitProblem;
}
