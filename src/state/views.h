#pragma once

// What the rules ask of the two main windows when the data beneath them change. The windows
// implement it; a state without windows (tests, the headless tool) keeps the no-op default.
class Views
{
public:
    virtual ~Views() = default;

    // The main window: caption for the school year (re-creates the file catalog too).
    virtual void showYearCaption() {}
    // The main window: the list of grade lists of the school year.
    virtual void listGradeListsOfYear() {}
    // The main window: empties the student list and hides the grade columns.
    virtual void resetGradeColumns() {}
    // The student window: shows the class list of the working state, with an empty student list.
    virtual void refreshClassList() {}
    // The student window: `activeClass` marked in the class list (after a class was loaded).
    virtual void selectActiveClass() {}
    // The student window: student list and data fields emptied.
    virtual void clearStudentFields() {}
    // The student window shown, with the focus on its button "Abbrechen" of the open student
    // transaction.
    virtual void focusStudentTransaction() {}
    // The student window shown (for the re-sort of all classes).
    virtual void showStudentWindow() {}
    // The main window's menu entry "Kurze Gesamt&liste" shown or hidden.
    virtual void setShortListVisible(bool visible) { (void)visible; }
    // The main window: the students and grade columns of the open grade list, its class
    // averages computed anew.
    virtual void showGradeList() {}
    // Both windows: no student stays selected, the student window's data fields are emptied.
    virtual void clearStudentSelection() {}

    // Ends the process: windows close without a question and nothing is saved.
    virtual void quitProgram() {}

    static Views &none();
};
