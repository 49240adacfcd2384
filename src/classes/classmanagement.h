#pragma once

#include <QString>

struct WorkingState;

// How the class dialog (Yneukl) was opened.
enum class ClassDialogMode {
    New,    // "Neue Klasse": no class active, the designation is typed
    Change, // "Klassendaten Ändern": the header of the active class
    Create, // a class named in an admission or class change that does not exist yet: fixed
            // designation, created empty
};

// The class level of a real class (5 for "5a", 10 for "10b"); 0 for a group ("s8", "sport7").
int classLevel(const QString &designation);
bool isRealClass(const QString &designation);

// "&Ok" of the class dialog: checks the designation, makes it the active class with the header
// and writes its file, then rebuilds the class list. A new class is named in lower case. True
// when the dialog may close; false, after a message, when the designation must be typed again.
// `dialogResult` is 0 after a written file, 27 when the file could not be written.
bool confirmClassDialog(WorkingState &state, ClassDialogMode mode, const QString &designation,
                        const QString &header);

// "Klasse &löschen": deletes the class file of `activeClass` after one question, or two when the
// class still holds students. Grade lists and copies in groups stay. The roster keeps the
// deleted class until another class is loaded.
void deleteClass(WorkingState &state);
