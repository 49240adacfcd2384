/*
 * Builds the worked-example fixture: copies the test data into a temporary directory, points a
 * working state at it and loads its settings, class 9a and grade list. The free functions let a
 * test treat the three saving routines alike, giving the file that each one replaces, an in-memory
 * change that makes its next save differ, and a uniform done-or-not result.
 */
#include "gradebookfolder.h"

#include <QDir>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "platform/fileio.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "testfiles.h"

GradeBookFolder::GradeBookFolder(Prompter &prompter) : GradeBookFolder(prompter, FileIo::standard())
{
}

GradeBookFolder::GradeBookFolder(Prompter &prompter, FileIo &files)
    : m_state(std::make_unique<WorkingState>(prompter, files))
{
    // When the temporary directory could not be created, `m_valid` stays false.
    if (!m_dir.isValid())
        return;
    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), m_dir.path());
    WorkingState &state = *m_state;
    // The program folder is kept with a trailing separator.
    state.programFolder = m_dir.path() + QLatin1Char('/');
    loadSettings(state);
    // A settings load that set a dialog result, or a school year other than "07", leaves the
    // fixture invalid.
    if (state.dialogResult != 0 || state.settings.schoolYear != QLatin1String("07"))
        return;
    state.activeClass = QStringLiteral("9a");
    state.gradeListFile = QStringLiteral("m9a.n07");
    // Short-circuits, so the grade list is loaded only when the class loaded with at least one
    // student.
    m_valid = loadClass(state) && state.roster.count > 0 && loadGradeList(state);
}

QString fileSavedBy(SaveRoutine routine)
{
    switch (routine) {
    case SaveRoutine::GradeList: return QStringLiteral("m9a.n07");
    case SaveRoutine::Class: return QStringLiteral("9a07.quk");
    case SaveRoutine::Settings: break;
    }
    // Settings falls through the switch to this return.
    return QStringLiteral("initn2.quc");
}

void changeWhatIsSaved(WorkingState &state, SaveRoutine routine)
{
    switch (routine) {
    case SaveRoutine::GradeList: state.gradeList.title += QStringLiteral(" neu"); break;
    case SaveRoutine::Class: state.roster.classHeader += QStringLiteral(" neu"); break;
    // Only the first entry of `schoolData` is changed.
    case SaveRoutine::Settings: state.settings.schoolData[0] += QStringLiteral(" neu"); break;
    }
}

bool runSave(WorkingState &state, SaveRoutine routine)
{
    // The settings save returns nothing, so its result is read from `dialogResult`, which is
    // therefore reset first.
    state.dialogResult = 0;
    switch (routine) {
    case SaveRoutine::GradeList: return saveGradeList(state);
    case SaveRoutine::Class: return saveClass(state);
    case SaveRoutine::Settings: break;
    }
    saveSettings(state);
    return state.dialogResult != WorkingState::cancelled;
}

QByteArray GradeBookFolder::bytes(const QString &name) const
{
    return TestFiles::readBytes(path(name));
}

QStringList GradeBookFolder::fileNames() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
