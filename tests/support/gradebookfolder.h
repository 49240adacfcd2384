#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "state/workingstate.h"

class FileIo;
class Prompter;

// The routines that replace a data file of the folder.
enum class SaveRoutine { GradeList, Class, Settings };

// The file that `routine` replaces.
QString fileSavedBy(SaveRoutine routine);
// Changes in memory what `routine` writes, so that its next save changes the file.
void changeWhatIsSaved(WorkingState &state, SaveRoutine routine);
// Runs `routine` from `dialogResult` 0; true when it reported the save as done (its return
// value, or `dialogResult` not 27 for the settings).
bool runSave(WorkingState &state, SaveRoutine routine);

// A program folder in a temporary directory holding the worked example (settings "initn2.quc"
// of school year 07, class "9a07.quk", grade list "m9a.n07"), and a working state on it with the
// settings, the class 9a and the grade list loaded. Loading shows no message.
class GradeBookFolder
{
public:
    explicit GradeBookFolder(Prompter &prompter);
    GradeBookFolder(Prompter &prompter, FileIo &files);

    // False when the fixture could not be set up or loaded.
    bool isValid() const { return m_valid; }
    WorkingState &state() { return *m_state; }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }
    QByteArray bytes(const QString &name) const;
    // The names of every file in the folder, sorted.
    QStringList fileNames() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<WorkingState> m_state;
    bool m_valid = false;
};
