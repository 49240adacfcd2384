#include "backupset.h"

#include "app/filecatalog.h"
#include "app/settings.h"
#include "app/views.h"
#include "app/workingstate.h"
#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "safety/keptfiles.h"

namespace {

const QString kSettingsFile = QStringLiteral("initn2.quc");

// Works through the chosen groups of one backup or restore and keeps the tally.
class BackupRun
{
public:
    BackupRun(WorkingState &state, BackupDirection direction, BackupView &view,
              const QDateTime &now)
        : m_state(state), m_direction(direction), m_view(view), m_now(now),
          m_source(direction == BackupDirection::Backup ? state.programFolder : state.transferPath),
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
        QString text = error + QLatin1Char('\n')
            + QStringLiteral("Kontrollieren Sie das Laufwerk und die Pfadangabe!");
        if (m_direction == BackupDirection::Restore)
            text += QLatin1Char('\n')
                + QStringLiteral("Eventuell enthält der Datenträger eine benötigte Datei nicht.");
        m_state.prompter.beep();
        return m_state.prompter.ask(Prompter::Icon::Warning, Prompter::Buttons::AbortRetryIgnore,
                                    QStringLiteral("Dateifehler"), text, Prompter::Answer::Abort);
    }

    // The settings file; a restored one is loaded at once. False when aborted.
    bool copySettings()
    {
        const Outcome outcome = underFileErrorBox(
            [this](QString &error) { return copyFile(kSettingsFile, error); });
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
            if (!m_state.files.openFolder(m_source, error)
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
                    underFileErrorBox([&](QString &error) { return copyFile(name, error); });
                if (outcome == Outcome::Aborted)
                    return false;
                if (outcome == Outcome::Skipped)
                    m_report.failed << name;
            } else {
                QString error;
                if (!copyFile(name, error))
                    m_report.failed << name;
            }
        }
        return true;
    }

    QStringList filesOfGroup(BackupGroup group) const
    {
        const QString year = m_state.settings.schoolYear;
        switch (group) {
        case BackupGroup::Classes: {
            QStringList names;
            for (const QString &name : m_state.files.list(m_source, {QStringLiteral("*.quk")})) {
                if (name.size() >= 6
                    && name.mid(name.size() - 6, 2).compare(year, Qt::CaseInsensitive) == 0)
                    names << name;
            }
            return names;
        }
        case BackupGroup::Grades:
            return m_state.files.list(m_source, {QStringLiteral("*.n") + year});
        case BackupGroup::SyllabusPlans:
            return m_state.files.list(m_source, {QStringLiteral("*.qup")});
        case BackupGroup::Settings:
            break;
        }
        return {kSettingsFile};
    }

    // One file under its own name; a file of the program folder that a restore replaces is kept
    // first.
    bool copyFile(const QString &name, QString &error)
    {
        const QString to = Paths::join(m_destination, name);
        if (m_direction == BackupDirection::Restore && m_state.files.exists(to)
            && !keepReplacedFile(name, to, error))
            return false;
        if (!m_state.files.copy(Paths::join(m_source, name), to, error))
            return false;
        ++m_report.copied;
        return true;
    }

    // The first state of a file in this minute's folder is the one kept.
    bool keepReplacedFile(const QString &name, const QString &path, QString &error)
    {
        return m_keeper.keep(name, path, error);
    }

    WorkingState &m_state;
    BackupDirection m_direction;
    BackupView &m_view;
    QDateTime m_now;
    QString m_source;
    QString m_destination;
    FileKeeper m_keeper{m_state, keptFilesFolderName(m_now)};
    BackupReport m_report;
};

QString countText(qsizetype n, const QString &one, const QString &many)
{
    return n == 1 ? one : many.arg(n);
}

void showFailures(WorkingState &state, BackupDirection direction, const BackupReport &report)
{
    if (report.failed.isEmpty() && report.skippedGroups.isEmpty())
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

QString keptFilesFolderName(const QDateTime &when)
{
    return QStringLiteral("Vor dem Rücklesen ") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm"));
}

BackupReport copyBackupSet(WorkingState &state, BackupDirection direction,
                           const BackupChoice &choice, BackupView &view, const QDateTime &now)
{
    BackupRun run(state, direction, view, now);
    const BackupReport report = run.run(choice);
    view.closeDialog();
    showFailures(state, direction, report);
    if (direction == BackupDirection::Restore || report.aborted)
        rebuildViews(state);
    state.dialogResult = 0;
    state.dataOnTransferPath = false;
    return report;
}
