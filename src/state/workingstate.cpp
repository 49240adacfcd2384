/*
 * Builds the shared working state and derives its folders. The constructors point the views and
 * the printer at do-nothing objects, and setStartValues resets the settings to their defaults.
 */
#include "workingstate.h"

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/printdevice.h"
#include "state/views.h"

WorkingState::WorkingState(Prompter &prompter) : WorkingState(prompter, FileIo::standard()) {}

// Starting with the no-op views and printer keeps both pointers non-null until the windows and
// main() set their own.
WorkingState::WorkingState(Prompter &prompter_, FileIo &files_)
    : prompter(prompter_), files(files_), views(&Views::none()), printer(&PrintDevice::none())
{
    settings.schoolYear = Settings::currentSchoolYear();
}

QString WorkingState::dataFolder() const
{
    // While `dataOnTransferPath` is set, settings and grade lists move to the transfer path.
    return dataOnTransferPath ? transferPath : programFolder;
}

QString WorkingState::programFile(const QString &name) const
{
    return Paths::join(programFolder, name);
}

void WorkingState::setStartValues()
{
    // Replacing the whole struct also resets the stored year, so today's year is set again
    // afterwards. Fields outside the settings other than the transfer path and the student number
    // stay as they were.
    settings = Settings{};
    settings.schoolYear = Settings::currentSchoolYear();
    transferPath = settings.standardTransferPath;
    lastStudentNumber = -1;
}
