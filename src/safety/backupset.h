#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

#include "platform/prompter.h"

class FileIo;
struct WorkingState;

// Backup copies from the program folder to the transfer path, restore the other way.
enum class BackupDirection { Backup, Restore };

// The groups of the backup set, always handled in this order.
enum class BackupGroup { Settings, Classes, Grades, SyllabusPlans };
constexpr std::size_t backupGroupCount = 4;

// Which groups are chosen; the dialog's defaults are the class files and the grade lists.
using BackupChoice = std::array<bool, backupGroupCount>;
constexpr BackupChoice defaultBackupChoice = {false, true, true, false};

// The name of a group's phase, shown while its files are copied.
QString backupPhaseName(BackupGroup group);

// The files of `group` in `folder` for the school year `schoolYear`, sorted by name: the class
// files and grade lists of the year, every syllabus plan, or the settings file.
QStringList backupGroupFiles(FileIo &files, const QString &folder, BackupGroup group,
                             const QString &schoolYear);

// What the copying asks of its dialog.
class BackupView
{
public:
    virtual ~BackupView() = default;
    // Shows the phase of the copy and repaints at once.
    virtual void showPhase(const QString &phase) = 0;
    // Closes the dialog.
    virtual void closeDialog() = 0;
};

// What a run copied, and every file it could not copy.
struct BackupReport
{
    int copied = 0;
    QStringList failed;
    // Groups whose folders could not be read, so that none of their files was copied.
    QStringList skippedGroups;
    // Files of the destination that differ from a copied file only in letter case and could not
    // be removed after the copy.
    QStringList twinsLeft;
    bool aborted = false;
};

// Beeps and asks "Dateifehler" (Abort, Retry, Ignore) about a failed step of a backup or
// restore, with the system's text `error`; Abort is preselected.
Prompter::Answer askBackupFileError(WorkingState &state, BackupDirection direction,
                                    const QString &error);

// The path the backup dialog offers: `transferPath` when its drive is there; where it is not (the
// "a:/" of a machine without such a drive), the first removable volume, else the folder of the
// last backup or restore when that is there; else `transferPath` as it is.
QString offeredTransferPath(WorkingState &state);

// After a backup that copied every file of the chosen groups, the number of files copied, in
// the words of the failure message ("12 Dateien wurden kopiert."); empty for a restore and for
// a run that failed somewhere or was aborted, which `copyBackupSet` reports itself.
QString backupCompleteText(BackupDirection direction, const BackupReport &report);

// The folder inside the program folder where a restore keeps the files it replaces, named for
// the moment the restore began, to the second ("Vor dem Rücklesen 2024-05-06 07-08-09"); a run
// that finds the name taken keeps into the name with " (2)", " (3)" ... appended.
QString keptFilesFolderName(const QDateTime &when);

// The work of "&Beginnen": copies the chosen groups in their order between the program folder
// and the transfer path, each file under its own name; a destination file whose name differs
// only in letter case is replaced by the copy and removed, so one file of the name remains. A
// restore of the settings loads them at once, so the school year they carry chooses the files
// of the following groups, and keeps every file of the program folder it replaces in the folder
// of `keptFilesFolderName`. Failures of listing a folder, of the settings file and of syllabus
// plans ask "Dateifehler" (Abort, Retry, Ignore); a class file or grade list that cannot be
// copied is skipped. Files that could not be copied, and other spellings that could not be
// removed, are named in one message at the end. Closes the dialog; after a restore or an abort
// the views are rebuilt for the school year.
BackupReport copyBackupSet(WorkingState &state, BackupDirection direction,
                           const BackupChoice &choice, BackupView &view,
                           const QDateTime &now = QDateTime::currentDateTime());

// The restore of `copyBackupSet` from files read through `sourceFiles` in `sourceFolder` instead
// of the transfer path (the contents of an encrypted backup, held in memory): the same groups in
// the same order, every replaced file kept first, the settings loaded at once, the views rebuilt.
BackupReport restoreBackupSetFrom(WorkingState &state, FileIo &sourceFiles,
                                  const QString &sourceFolder, const BackupChoice &choice,
                                  BackupView &view,
                                  const QDateTime &now = QDateTime::currentDateTime());
