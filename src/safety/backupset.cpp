#include "backupset.h"

#include <QRegularExpression>

#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "safety/keptfiles.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

const QString kSettingsFile = QStringLiteral("initn2.quc");

// Works through the chosen groups of one backup or restore and keeps the tally.
class BackupRun
{
public:
    BackupRun(WorkingState &state, BackupDirection direction, BackupView &view,
              const QDateTime &now)
        : BackupRun(state, direction, view, now, state.files,
                    direction == BackupDirection::Backup ? state.programFolder : state.transferPath)
    {
    }

    // A run whose source files are read through `sourceFiles` from `source`.
    BackupRun(WorkingState &state, BackupDirection direction, BackupView &view,
              const QDateTime &now, FileIo &sourceFiles, const QString &source)
        : m_state(state), m_direction(direction), m_view(view), m_now(now),
          m_sourceFiles(sourceFiles), m_source(source),
          m_destination(direction == BackupDirection::Backup ? state.transferPath
                                                             : state.programFolder)
    {
    }

    BackupReport run(const BackupChoice &choice)
    {
        for (std::size_t g = 0; g < backupGroupCount; ++g) {
            if (!choice[g])
                continue;
            const auto group = static_cast<BackupGroup>(g);
            m_view.showPhase(backupPhaseName(group));
            const bool goOn = group == BackupGroup::Settings ? copySettings() : copyGroup(group);
            if (!goOn) {
                m_report.aborted = true;
                break;
            }
        }
        return m_report;
    }

private:
    enum class Outcome { Done, Skipped, Aborted };

    // Runs `step` until it succeeds, asking "Dateifehler" after each failure: Retry runs it
    // again, Ignore skips it, Abort stops the whole operation.
    template<typename Step>
    Outcome underFileErrorBox(Step step)
    {
        for (;;) {
            QString error;
            if (step(error))
                return Outcome::Done;
            switch (askFileError(error)) {
            case Prompter::Answer::Retry:
                continue;
            case Prompter::Answer::Ignore:
                return Outcome::Skipped;
            default:
                return Outcome::Aborted;
            }
        }
    }

    Prompter::Answer askFileError(const QString &error)
    {
        return askBackupFileError(m_state, m_direction, error);
    }

    // The settings file; a restored one is loaded at once. False when aborted. It keeps the name
    // the program reads it by, whatever spelling the source folder gives it.
    bool copySettings()
    {
        const Outcome outcome = underFileErrorBox([this](QString &error) {
            return copyFile(sourceSpelling(kSettingsFile), kSettingsFile, error);
        });
        if (outcome == Outcome::Aborted)
            return false;
        if (outcome == Outcome::Skipped)
            m_report.failed << kSettingsFile;
        if (m_direction == BackupDirection::Restore) {
            const QString transferPath = m_state.transferPath;
            m_state.dataOnTransferPath = false;
            m_state.dialogResult = 0;
            loadSettings(m_state);
            m_state.transferPath = transferPath;
        }
        return true;
    }

    // The files of a listed group. False when aborted.
    bool copyGroup(BackupGroup group)
    {
        QStringList names;
        const Outcome listing = underFileErrorBox([&](QString &error) {
            if (!m_sourceFiles.openFolder(m_source, error)
                || !m_state.files.openFolder(m_destination, error))
                return false;
            names = filesOfGroup(group);
            return true;
        });
        if (listing == Outcome::Aborted)
            return false;
        if (listing == Outcome::Skipped)
            m_report.skippedGroups << backupPhaseName(group);
        for (const QString &name : std::as_const(names)) {
            if (group == BackupGroup::SyllabusPlans) {
                const Outcome outcome =
                    underFileErrorBox([&](QString &error) { return copyFile(name, name, error); });
                if (outcome == Outcome::Aborted)
                    return false;
                if (outcome == Outcome::Skipped)
                    m_report.failed << name;
            } else {
                QString error;
                if (!copyFile(name, name, error))
                    m_report.failed << name;
            }
        }
        return true;
    }

    QStringList filesOfGroup(BackupGroup group) const
    {
        return backupGroupFiles(m_sourceFiles, m_source, group, m_state.settings.schoolYear);
    }

    // The names of the files in `folder` that equal `name` without regard to case, `name`
    // itself included when it is there.
    QStringList spellingsOf(const QString &folder, const QString &name) const
    {
        static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
        const QString pattern = name.contains(wildcard) ? QStringLiteral("*") : name;
        FileIo &files = folder == m_source ? m_sourceFiles : m_state.files;
        QStringList found = files.list(folder, {pattern});
        found.removeIf([&name](const QString &other) {
            return other.compare(name, Qt::CaseInsensitive) != 0;
        });
        return found;
    }

    // The name under which the source folder holds `name`: that very name when it is there,
    // else its first spelling in other letter case, else `name`.
    QString sourceSpelling(const QString &name) const
    {
        const QStringList found = spellingsOf(m_source, name);
        return found.isEmpty() || found.contains(name) ? name : found.first();
    }

    // Copies `from` of the source folder to `to` in the destination. Names are compared without
    // regard to case, so a destination file that differs from `to` only in letter case is the
    // same file in another spelling: it is replaced as well and removed after the copy, so that
    // exactly one file remains, under the name `to`. A restore keeps every file it replaces
    // first.
    bool copyFile(const QString &from, const QString &to, QString &error)
    {
        const QString target = Paths::join(m_destination, to);
        QStringList twins = spellingsOf(m_destination, to);
        twins.removeAll(to);
        if (m_direction == BackupDirection::Restore) {
            if (m_state.files.exists(target) && !keepReplacedFile(to, target, error))
                return false;
            for (const QString &twin : std::as_const(twins)) {
                if (!keepReplacedFile(twin, Paths::join(m_destination, twin), error))
                    return false;
            }
        }
        if (!copyFrom(from, target, error))
            return false;
        ++m_report.copied;
        removeTwins(to, twins);
        return true;
    }

    // Copies the source file `from` to `target`, replacing it atomically.
    bool copyFrom(const QString &from, const QString &target, QString &error)
    {
        const QString source = Paths::join(m_source, from);
        if (&m_sourceFiles == &m_state.files)
            return m_state.files.copy(source, target, error);
        QByteArray bytes;
        if (!m_sourceFiles.readAll(source, bytes, error))
            return false;
        const std::unique_ptr<FileIo::Replacement> replacement =
            m_state.files.beginReplace(target, error);
        return replacement && replacement->write(bytes, error) && replacement->commit(error);
    }

    // Removes the other spellings of `name` once the file `name` is in place. Where the folder
    // does not tell letter case apart, the copy has replaced the one file itself, which then
    // lists under one spelling only, and nothing is removed. A spelling that stays is reported.
    void removeTwins(const QString &name, const QStringList &twins)
    {
        if (twins.isEmpty() || !spellingsOf(m_destination, name).contains(name))
            return;
        for (const QString &twin : twins) {
            m_state.files.remove(Paths::join(m_destination, twin));
            if (spellingsOf(m_destination, twin).contains(twin))
                m_report.twinsLeft << twin;
        }
    }

    // The first state of a file in this run's folder is the one kept.
    bool keepReplacedFile(const QString &name, const QString &path, QString &error)
    {
        return m_keeper.keep(name, path, error);
    }

    WorkingState &m_state;
    BackupDirection m_direction;
    BackupView &m_view;
    QDateTime m_now;
    FileIo &m_sourceFiles;
    QString m_source;
    QString m_destination;
    FileKeeper m_keeper = FileKeeper::forRun(m_state, keptFilesFolderName(m_now));
    BackupReport m_report;
};

QString countText(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? one : many.arg(n);
}

void showFailures(WorkingState &state, BackupDirection direction, const BackupReport &report)
{
    if (report.failed.isEmpty() && report.skippedGroups.isEmpty() && report.twinsLeft.isEmpty())
        return;
    QString text = countText(report.copied, QStringLiteral("1 Datei wurde kopiert."),
                             QStringLiteral("%1 Dateien wurden kopiert."));
    if (!report.failed.isEmpty())
        text += QLatin1Char('\n')
            + countText(report.failed.size(), QStringLiteral("1 Datei konnte nicht kopiert werden:"),
                        QStringLiteral("%1 Dateien konnten nicht kopiert werden:"))
            + QLatin1Char('\n') + report.failed.join(QStringLiteral(", "));
    if (!report.skippedGroups.isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("Nicht kopiert, weil der Ordner nicht lesbar war: ")
            + report.skippedGroups.join(QStringLiteral(", "));
    if (!report.twinsLeft.isEmpty())
        text += QLatin1Char('\n')
            + QStringLiteral("Nicht gelöscht, obwohl die kopierte Datei denselben Namen in anderer "
                             "Schreibweise hat: ")
            + report.twinsLeft.join(QStringLiteral(", "));
    state.prompter.message(text, Prompter::Icon::Warning,
                           direction == BackupDirection::Backup
                               ? QStringLiteral("Sichern von Daten")
                               : QStringLiteral("Rücklesen von Daten"));
}

// The lists of both main windows built anew for the (possibly restored) school year; no grade
// list is open afterwards.
void rebuildViews(WorkingState &state)
{
    Views &views = *state.views;
    views.showYearCaption();
    refreshCatalog(state);
    state.classList.clear();
    listClassesOfYear(state);
    views.clearStudentFields();
    views.refreshClassList();
    closeGradeList(state);
    views.resetGradeColumns();
    views.listGradeListsOfYear();
}

} // namespace

QString backupPhaseName(BackupGroup group)
{
    switch (group) {
    case BackupGroup::Settings: return QStringLiteral("Grundeinstellung");
    case BackupGroup::Classes: return QStringLiteral("Schülerdaten");
    case BackupGroup::Grades: return QStringLiteral("Notendaten");
    case BackupGroup::SyllabusPlans: return QStringLiteral("Stoffpläne");
    }
    return {};
}

QStringList backupGroupFiles(FileIo &files, const QString &folder, BackupGroup group,
                             const QString &schoolYear)
{
    switch (group) {
    case BackupGroup::Classes: {
        QStringList names;
        for (const QString &name : files.list(folder, {QStringLiteral("*.quk")})) {
            if (name.size() >= 6
                && name.mid(name.size() - 6, 2).compare(schoolYear, Qt::CaseInsensitive) == 0)
                names << name;
        }
        return names;
    }
    case BackupGroup::Grades:
        return files.list(folder, {QStringLiteral("*.n") + schoolYear});
    case BackupGroup::SyllabusPlans:
        return files.list(folder, {QStringLiteral("*.qup")});
    case BackupGroup::Settings:
        break;
    }
    return {kSettingsFile};
}

Prompter::Answer askBackupFileError(WorkingState &state, BackupDirection direction,
                                    const QString &error)
{
    QString text = error + QLatin1Char('\n')
        + QStringLiteral("Kontrollieren Sie das Laufwerk und die Pfadangabe!");
    if (direction == BackupDirection::Restore)
        text += QLatin1Char('\n')
            + QStringLiteral("Eventuell enthält der Datenträger eine benötigte Datei nicht.");
    state.prompter.beep();
    return state.prompter.ask(Prompter::Icon::Warning, Prompter::Buttons::AbortRetryIgnore,
                              QStringLiteral("Dateifehler"), text, Prompter::Answer::Abort);
}

QString offeredTransferPath(WorkingState &state)
{
    FileIo &files = state.files;
    if (files.isDriveAvailable(state.transferPath))
        return state.transferPath;
    for (const Volume &volume : files.volumes()) {
        if (volume.removable)
            return volume.root;
    }
    if (!state.lastTransferFolder.isEmpty() && files.isDriveAvailable(state.lastTransferFolder))
        return state.lastTransferFolder;
    return state.transferPath;
}

QString backupCompleteText(BackupDirection direction, const BackupReport &report)
{
    if (direction != BackupDirection::Backup || report.aborted || !report.failed.isEmpty()
        || !report.skippedGroups.isEmpty() || !report.twinsLeft.isEmpty())
        return {};
    return countText(report.copied, QStringLiteral("1 Datei wurde kopiert."),
                     QStringLiteral("%1 Dateien wurden kopiert."));
}

QString keptFilesFolderName(const QDateTime &when)
{
    return QStringLiteral("Vor dem Rücklesen ") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

namespace {

// Closes the dialog after a run and reports it, and rebuilds the views where the data may have
// changed.
BackupReport finishRun(WorkingState &state, BackupDirection direction, BackupView &view,
                       const BackupReport &report)
{
    if (!report.aborted && report.skippedGroups.isEmpty())
        state.lastTransferFolder = state.transferPath;
    view.closeDialog();
    showFailures(state, direction, report);
    if (direction == BackupDirection::Restore || report.aborted)
        rebuildViews(state);
    state.dialogResult = 0;
    state.dataOnTransferPath = false;
    return report;
}

} // namespace

BackupReport copyBackupSet(WorkingState &state, BackupDirection direction,
                           const BackupChoice &choice, BackupView &view, const QDateTime &now)
{
    BackupRun run(state, direction, view, now);
    return finishRun(state, direction, view, run.run(choice));
}

BackupReport restoreBackupSetFrom(WorkingState &state, FileIo &sourceFiles,
                                  const QString &sourceFolder, const BackupChoice &choice,
                                  BackupView &view, const QDateTime &now)
{
    BackupRun run(state, BackupDirection::Restore, view, now, sourceFiles, sourceFolder);
    return finishRun(state, BackupDirection::Restore, view, run.run(choice));
}
