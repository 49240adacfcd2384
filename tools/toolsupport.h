#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/cancellingprompter.h"

struct WorkingState;

// What the subcommands of the companion tool share: a prompter that never waits for anyone and
// a working state on a program folder read the way the program reads it. The tool writes
// nothing into the folder.
namespace ToolSupport {

// Exit codes of every subcommand.
constexpr int exitOk = 0;
constexpr int exitProblem = 1;
constexpr int exitUsage = 2;

// Answers every message box with its cancel answer and keeps its text; with `echo` the text
// goes to standard error as well.
class RecordingPrompter : public CancellingPrompter
{
public:
    explicit RecordingPrompter(bool echo) : CancellingPrompter(echo) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override;

    // The texts shown since the last call, each on one line.
    QStringList takeMessages();

private:
    QStringList m_texts;
};

// A working state on `folder` with its settings read ("initn2.quc") and the class list of its
// school year built. Null, with the reason left in the prompter, when the settings cannot be
// read.
std::unique_ptr<WorkingState> openProgramFolder(Prompter &prompter, const QString &folder);

// The class of a grade-list file name: "m9a.n07" gives "9a".
QString classOfGradeList(const QString &fileName);

// Opens the grade list `fileName` as the main window does: its class first, then the list.
// False, with the reason reported, when the class or the list cannot be read.
bool openGradeList(WorkingState &state, const QString &fileName);

// The first line of standard input without its line end, for a password that must never stand on
// the command line; empty when there is none.
QByteArray readPasswordLine();

// Standard output and standard error, UTF-8, one line each.
void printLine(const QString &line);
void printError(const QString &line);

} // namespace ToolSupport
