/*
 * Decrypts the encrypted backup in a transfer folder, using a password read from standard input,
 * and lists the name and byte size of each file inside. The password buffer is wiped with
 * sodium_memzero on every path once it is no longer needed: before each early error return, and
 * right after the archive has been opened.
 */
#include <sodium.h>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "safety/encryptedbackup.h"
#include "toolcommands.h"
#include "toolsupport.h"

using namespace ToolSupport;

int runRestoreCheck(const QStringList &arguments)
{
    const QString transfer = arguments[0];
    const QString path = Paths::join(transfer, encryptedBackupFileName());
    // The password line is read before the existence check, so standard input is consumed even
    // when no backup is found.
    QByteArray password = readPasswordLine();
    FileIo &files = FileIo::standard();
    QByteArray archive;
    QString error;
    if (!files.exists(path)) {
        sodium_memzero(password.data(), size_t(password.size()));
        printError(QStringLiteral("Im Pfad %1 liegt keine verschlüsselte Sicherung (%2).")
                       .arg(transfer, encryptedBackupFileName()));
        return exitProblem;
    }
    if (!files.readAll(path, archive, error)) {
        sodium_memzero(password.data(), size_t(password.size()));
        // A read error may span several lines; its line breaks become blanks so standard error
        // gets exactly one line.
        printError(QString(error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return exitProblem;
    }
    ArchiveFiles contents;
    const EncryptedArchive::Error opened = EncryptedArchive::open(archive, password, contents);
    sodium_memzero(password.data(), size_t(password.size()));
    // Any result other than None, such as a wrong password or an altered, cut or foreign file,
    // ends the run with that error's text.
    if (opened != EncryptedArchive::Error::None) {
        printError(EncryptedArchive::errorText(opened));
        return exitProblem;
    }
    for (const ArchiveFile &file : std::as_const(contents))
        printLine(file.name + QLatin1Char('\t') + QString::number(file.bytes.size()));
    return exitOk;
}
