/*
 * Runs the encrypted form of backup and restore on top of the backup set and the archive. A backup
 * reads the chosen groups' files from the program folder into memory and seals them with the
 * password. It then replaces the one archive file in the transfer path. A restore reads that file
 * and opens it, then serves its files from an in-memory file layer under a fixed folder to
 * restoreBackupSetFrom. File steps run in the "Dateifehler" retry loop, and the password is wiped
 * once the archive is sealed or opened.
 */
#include "encryptedbackup.h"

#include <QStorageInfo>

#include <sodium.h>

#include "platform/fileio.h"
#include "platform/memoryfileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "state/workingstate.h"

namespace {

// The file that remembers the choice of "&Verschlüsselt" (stored).
const QString kChoiceFile = QStringLiteral("sicherung.quc");

// The folder under which the opened archive's files are served to the restore.
const QString kArchiveFolder = QStringLiteral("/Varnolith-Sicherung/");

// Done on success, Skipped when the user chose Ignore, Aborted for Abort or any other answer.
enum class Outcome { Done, Skipped, Aborted };

// Runs `step` until it succeeds, asking "Dateifehler" after each failure.
template<typename Step>
Outcome underFileErrorBox(WorkingState &state, BackupDirection direction, Step step)
{
    for (;;) {
        // A fresh error string on each attempt, so the prompt shows the latest failure. A step
        // must be safe to repeat on Retry.
        QString error;
        if (step(error))
            return Outcome::Done;
        switch (askBackupFileError(state, direction, error)) {
        case Prompter::Answer::Retry:
            continue;
        case Prompter::Answer::Ignore:
            return Outcome::Skipped;
        default:
            return Outcome::Aborted;
        }
    }
}

void wipe(QByteArray &password)
{
    // Zeroes the bytes before clearing them. A second call sees an empty array and only clears
    // again.
    if (!password.isEmpty())
        sodium_memzero(password.data(), size_t(password.size()));
    password.clear();
}

QString title(BackupDirection direction)
{
    return direction == BackupDirection::Backup ? QStringLiteral("Sichern von Daten")
                                                : QStringLiteral("Rücklesen von Daten");
}

// Ends a run: the dialog closed, the working state as after a plain run.
void finish(WorkingState &state, BackupView &view)
{
    view.closeDialog();
    // Resets the state as a plain run would leave it.
    state.dialogResult = 0;
    state.dataOnTransferPath = false;
}

// Reads the files of the chosen groups into `files`; names left out go to `unread`. False when
// the user aborted.
bool readBackupSet(WorkingState &state, const BackupChoice &choice, BackupView &view,
                   ArchiveFiles &files, QStringList &unread)
{
    // Groups run in the enum's order. The listing also opens the transfer path, so an unreachable
    // transfer path is reported before any file is read.
    for (std::size_t g = 0; g < backupGroupCount; ++g) {
        if (!choice[g])
            continue;
        const auto group = static_cast<BackupGroup>(g);
        view.showPhase(backupPhaseName(group));
        QStringList names;
        const Outcome listing =
            underFileErrorBox(state, BackupDirection::Backup, [&](QString &error) {
                if (!state.files.openFolder(state.programFolder, error)
                    || !state.files.openFolder(state.transferPath, error))
                    return false;
                names = backupGroupFiles(state.files, state.programFolder, group,
                                         state.settings.schoolYear);
                return true;
            });
        if (listing == Outcome::Aborted)
            return false;
        // On Ignore `names` stays empty, because it is set only by a step that succeeded, and the
        // group's phase name is listed as unread.
        if (listing == Outcome::Skipped)
            unread << backupPhaseName(group);
        for (const QString &name : std::as_const(names)) {
            QByteArray bytes;
            const Outcome read =
                underFileErrorBox(state, BackupDirection::Backup, [&](QString &error) {
                    // Each file is read on its own. Ignore leaves it out and lists its name; Abort
                    // ends the run with nothing written.
                    return state.files.readAll(Paths::join(state.programFolder, name), bytes,
                                               error);
                });
            if (read == Outcome::Aborted)
                return false;
            if (read == Outcome::Done)
                files.append({name, bytes});
            else
                unread << name;
        }
    }
    return true;
}

// True when the drive of `folder` has fewer than `size` bytes free, as far as the system tells.
bool driveTooFull(const QString &folder, qint64 size, qint64 &available)
{
    const QStorageInfo storage(folder);
    available = storage.bytesAvailable();
    // An invalid volume or a negative count means the system could not tell, which counts as not
    // full.
    return storage.isValid() && available >= 0 && available < size;
}

QString kilobytes(qint64 bytes)
{
    // Rounds up: 1 byte and 1024 bytes both give 1, and 1025 bytes give 2.
    return QString::number((bytes + 1023) / 1024);
}

// Replaces the archive in the transfer path with `archive`. False when it was not written.
bool writeArchive(WorkingState &state, const QByteArray &archive)
{
    const QString path = Paths::join(state.transferPath, encryptedBackupFileName());
    bool tooFull = false;
    qint64 available = 0;
    // When writing, flushing or committing fails on a full drive, the step returns true. This ends
    // the Retry loop, which cannot help there, and the space message below is shown instead of
    // "Dateifehler".
    const Outcome outcome = underFileErrorBox(state, BackupDirection::Backup, [&](QString &error) {
        const std::unique_ptr<FileIo::Replacement> replacement =
            state.files.beginReplace(path, error);
        if (replacement && replacement->write(archive, error) && replacement->flush(error)
            && replacement->commit(error))
            return true;
        tooFull = driveTooFull(state.transferPath, archive.size(), available);
        return tooFull;
    });
    if (tooFull) {
        state.prompter.message(
            QStringLiteral("Auf dem Datenträger ist nicht genug Platz für die Sicherung: sie "
                           "braucht %1 KB, frei sind %2 KB. Die bisherige Sicherung ist "
                           "unverändert.")
                .arg(kilobytes(archive.size()), kilobytes(available)),
            Prompter::Icon::Warning, title(BackupDirection::Backup));
        return false;
    }
    return outcome == Outcome::Done;
}

} // namespace

QString encryptedBackupFileName()
{
    return QStringLiteral("Varnolith-Sicherung.vnb");
}

bool loadEncryptedChoice(WorkingState &state)
{
    QByteArray bytes;
    QString error;
    const QString path = Paths::join(state.programFolder, kChoiceFile);
    // True only when the file exists, can be read and holds "1" apart from surrounding whitespace.
    // Any failure counts as not encrypted.
    return state.files.exists(path) && state.files.readAll(path, bytes, error)
        && bytes.trimmed() == "1";
}

void saveEncryptedChoice(WorkingState &state, bool encrypted)
{
    QString error;
    const std::unique_ptr<FileIo::Replacement> replacement =
        state.files.beginReplace(Paths::join(state.programFolder, kChoiceFile), error);
    // Failures are ignored; the loader trims the space and line ending.
    if (replacement && replacement->write(encrypted ? " 1\r\n" : " 0\r\n", error))
        replacement->commit(error);
}

QString passwordRefusal(const QString &password, const QString &repeated)
{
    // Length is checked first, so a short password reports its length even when the repetition
    // differs. size() counts UTF-16 code units.
    if (password.size() < minimumPasswordLength)
        return QStringLiteral("Das Kennwort muss mindestens %1 Zeichen lang sein.")
            .arg(minimumPasswordLength);
    if (password != repeated)
        return QStringLiteral("Die beiden Kennwörter stimmen nicht überein.");
    return {};
}

bool backupEncrypted(WorkingState &state, const BackupChoice &choice, QByteArray &password,
                     BackupView &view, const KeyDerivationLimits &limits)
{
    ArchiveFiles files;
    QStringList unread;
    bool written = false;
    if (readBackupSet(state, choice, view, files, unread)) {
        const QByteArray archive = EncryptedArchive::seal(files, password, limits);
        // Wiped right after sealing, and again below for the path that aborted while reading.
        wipe(password);
        // An empty archive means the key could not be derived.
        if (archive.isEmpty())
            state.prompter.message(
                QStringLiteral("Für die Verschlüsselung reicht der Arbeitsspeicher nicht. Es wurde "
                               "keine Sicherung geschrieben."),
                Prompter::Icon::Error, title(BackupDirection::Backup));
        else
            written = writeArchive(state, archive);
    }
    wipe(password);
    // The dialog is closed before the warning, so the warning stands alone.
    finish(state, view);
    if (written && !unread.isEmpty())
        state.prompter.message(
            QStringLiteral("Nicht in der Sicherung, weil nicht lesbar: ") + unread.join(QStringLiteral(", ")),
            Prompter::Icon::Warning, title(BackupDirection::Backup));
    return written;
}

bool restoreEncrypted(WorkingState &state, const BackupChoice &choice, QByteArray &password,
                      BackupView &view, const QDateTime &now)
{
    const QString path = Paths::join(state.transferPath, encryptedBackupFileName());
    QByteArray archive;
    bool missing = false;
    // A missing archive lets the step succeed, so it is reported below as a refusal rather than as
    // a file error. Ignore and Abort both end the run with nothing changed.
    const Outcome read = underFileErrorBox(state, BackupDirection::Restore, [&](QString &error) {
        if (!state.files.openFolder(state.transferPath, error))
            return false;
        missing = !state.files.exists(path);
        return missing || state.files.readAll(path, archive, error);
    });
    ArchiveFiles files;
    QString refusal;
    if (read != Outcome::Done) {
        wipe(password);
        finish(state, view);
        return false;
    }
    if (missing) {
        refusal = QStringLiteral("Im Pfad %1 liegt keine verschlüsselte Sicherung (%2). Es wurde "
                                 "nichts verändert.")
                      .arg(state.transferPath, encryptedBackupFileName());
    } else {
        const EncryptedArchive::Error error = EncryptedArchive::open(archive, password, files);
        if (error != EncryptedArchive::Error::None)
            refusal = EncryptedArchive::errorText(error);
    }
    // The password is wiped before any file of the program folder is touched.
    wipe(password);
    if (!refusal.isEmpty()) {
        finish(state, view);
        state.prompter.beep();
        state.prompter.message(refusal, Prompter::Icon::Error, title(BackupDirection::Restore));
        return false;
    }
    MemoryFileIo contents;
    QString ignored;
    // The error of makeFolder is ignored. Each name was checked by open, so every entry becomes
    // one file directly in kArchiveFolder.
    contents.makeFolder(kArchiveFolder, ignored);
    for (const ArchiveFile &file : std::as_const(files))
        contents.setFile(kArchiveFolder + file.name, file.bytes);
    files.clear();
    const BackupReport report = restoreBackupSetFrom(state, contents, kArchiveFolder, choice, view, now);
    // True only when the restore was not aborted and no file failed, no group was skipped and no
    // other spelling was left.
    return !report.aborted && report.failed.isEmpty() && report.skippedGroups.isEmpty()
        && report.twinsLeft.isEmpty();
}
