#pragma once

#include <QString>

#include <array>
#include <optional>

struct WorkingState;

// Creating, changing and deleting whole grade lists, as the grade-list dialog and the menu
// "Noten&listen" of the main window ask for it. Every refusal shows its own message.

// What the grade-list dialog holds when it is confirmed. Groups are numbered 1..3.
struct GradeListForm
{
    QString className;                   // text of the class box
    QString subject;                     // "Fach", becomes the title
    int groupMode = 0;                   // the selected option 0..3
    std::array<QString, 4> groupNames;   // as typed
    std::array<QString, 4> groupWeights; // as typed ("100%", "33.5", "-50")
};

// The outcome of confirming the dialog: the list was written, the dialog stays open with the
// focus on the control named `focus`, or the dialog closes without anything created.
struct GradeListConfirmation
{
    enum class Result { saved, stayOpen, closed };
    Result result = Result::stayOpen;
    QString focus; // object name of the control that gets the focus ("com", "txt(4)"), or empty
};

// Empties the open grade list so that nothing is open any more: no file, no title, no groups,
// tests or results, group mode and dynamic test 0. Used before a new grade list is set up and
// after the open one was deleted, so that nothing can later write an emptied list over a file.
void closeGradeList(WorkingState &state);

// Before anything shows, prints or saves the open grade list: its own class becomes the loaded
// one again if another class was loaded meanwhile (the student window's choice, a move, an
// import), and its rows are matched to that class's students as they are now, by student
// number. Refused while a student transaction is open and another class would have to be
// loaded. A class that is gone or cannot be read closes the list (nothing of it is written
// then). True when the list is bound to the loaded roster, or none is open. `changed` tells
// whether the roster or the rows changed, so the list must be shown anew.
bool bindOpenGradeList(WorkingState &state, bool *changed = nullptr);

// The file name for a new grade list of `designation` and `subject`: the subject's first letter
// in lower case, or, when that name is taken (or the subject does not begin with a letter a-z),
// the first of the letters a to y that gives a free name. Names are compared with the file
// catalog, which is read anew first. Nothing when all of them are taken.
std::optional<QString> chooseNewGradeListFile(WorkingState &state, const QString &designation,
                                              const QString &subject);

// A typed group weight as stored: its numeric value, 0 when negative, followed by "%"
// ("33.5" gives "33.5%", "33,5" gives "33%", "-50" gives "0%").
QString groupWeightText(const QString &typed);

// Confirms the grade-list dialog in create or change mode: checks the form, builds the groups
// and their reference tests and writes the grade list with the roster of its class loaded anew.
// Nothing in memory changes unless the list was written. In change mode a change that would
// overwrite or lose stored tests is refused.
GradeListConfirmation confirmGradeListForm(WorkingState &state, const GradeListForm &form,
                                           bool changeMode);

// The class of the grade list in file `fileName`: the name without its first character, cut
// before its first ".".
QString gradeListClass(const QString &fileName);

// Asks whether the open grade list shall be deleted and, on Yes, deletes its file; nothing is
// open afterwards. True when it was deleted.
bool deleteOpenGradeList(WorkingState &state);
