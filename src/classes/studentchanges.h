#pragma once

#include <QString>

#include <array>
#include <functional>

struct WorkingState;

// The texts of the student window's data fields txt(0) to txt(11): 0 class header (or
// "Neuaufnahme"), 1 class, 2 sex letter, 3 first name, 4 surname, 5 birth date, 6 nationality,
// 7 repeater, 8 religion, 9 elective 1, 10 elective 2, 11 telephone.
using StudentFieldTexts = std::array<QString, 12>;

// What the window does after "Änderungen speichern".
struct StudentSaveResult
{
    bool finished = false; // the transaction is over; the window shows the active class again
    int focusField = -1;   // stopped: the field (txt index) that gets the focus, -1 for none
};

// Opens the class dialog for a designation that does not exist yet; true when the class was
// created (empty).
using CreateClassFunction = std::function<bool(const QString &designation)>;

// True for an empty text or a valid date such as 12.03.1995 or 1.3.95.
bool isValidBirthDate(const QString &text);

// "Änderungen speichern": admits, changes, moves or deletes the student of the window as the
// fields say, with every check and question, and writes the class files concerned. `fields`
// takes the texts the window shows afterwards (a blank put in front of short codes, an emptied
// or restored class). A change, move or deletion needs a selected student: without one nothing
// is changed and the user is told so.
StudentSaveResult saveStudentChanges(WorkingState &state, StudentFieldTexts &fields,
                                     const CreateClassFunction &createClass);
