/*
 * Copies files into a keeping folder before they are replaced, and confirms each copy by reading
 * it back and comparing it byte for byte with the original. FileKeeper keeps into a folder of the
 * program folder that is made on its first keep and, when made by forRun, given a free name first;
 * it never overwrites a copy already there. KeptFiles keeps into a given folder and optional
 * subfolders, overwriting earlier copies, and makes each folder at most once per object.
 */
#include "keptfiles.h"

#include <QFileInfo>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "state/workingstate.h"

namespace {

// The one step of keeping: `path` is copied to `kept` atomically (unless a file is there already
// and `replace` is false) and read back; true only when `kept` then holds exactly the bytes of
// `path`.
bool copyAndCompare(FileIo &files, const QString &path, const QString &kept, bool replace,
                    const QString &taken, QString &error)
{
    QByteArray original;
    if (!files.readAll(path, original, error))
        return false;
    // With replace false, an existing copy is not overwritten but is still compared. Keeping the
    // same file twice therefore succeeds, while a different file already there fails with `taken`.
    const bool there = !replace && files.exists(kept);
    if (!there && !files.copy(path, kept, error))
        return false;
    QByteArray copy;
    if (!files.readAll(kept, copy, error))
        return false;
    if (copy != original) {
        const QString name = QFileInfo(kept).fileName();
        error = there ? taken : QStringLiteral("Die Kopie von %1 weicht vom Original ab.").arg(name);
        return false;
    }
    return true;
}

} // namespace

FileKeeper::FileKeeper(WorkingState &state, QString folderName)
    : m_state(state), m_folderName(std::move(folderName))
{
}

FileKeeper FileKeeper::forRun(WorkingState &state, const QString &baseName)
{
    FileKeeper keeper(state, baseName);
    keeper.m_ownFolder = true;
    return keeper;
}

QString FileKeeper::folder() const
{
    return Paths::join(m_state.programFolder, m_folderName);
}

bool FileKeeper::keep(const QString &name, const QString &path, QString &error)
{
    // The folder is made on the first keep only. For a run, its name is chosen free at that moment
    // and stays for all later keeps.
    if (!m_folderMade) {
        if (m_ownFolder)
            m_folderName = freeFolderName(m_state.files, m_state.programFolder, m_folderName);
        if (!m_state.files.makeFolder(folder(), error))
            return false;
        m_folderMade = true;
    }
    const QString kept = Paths::join(folder(), name);
    const QString taken = QStringLiteral("Im Ordner %1 liegt schon eine andere Datei %2.").arg(m_folderName, name);
    if (!copyAndCompare(m_state.files, path, kept, false, taken, error))
        return false;
    // Each name is listed once, however often it is kept.
    if (!m_kept.contains(name))
        m_kept << name;
    return true;
}

QString FileKeeper::freeFolderName(FileIo &files, const QString &parent, const QString &base)
{
    const QStringList folders = files.subfolders(parent);
    auto taken = [&](const QString &name) {
        // A name counts as taken when a subfolder has it in any letter case or anything exists at
        // that path. E.g. with base and "base (2)" taken, the result is "base (3)".
        return folders.contains(name, Qt::CaseInsensitive) || files.exists(Paths::join(parent, name));
    };
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    return name;
}

KeptFiles::KeptFiles(FileIo &files, QString folder) : m_files(files), m_folder(std::move(folder)) {}

QString KeptFiles::freeFolderName(FileIo &files, const QString &parent, const QString &base)
{
    return FileKeeper::freeFolderName(files, parent, base);
}

bool KeptFiles::makeFolder(const QString &path, QString &error)
{
    // A folder this object has already made is not made again.
    if (m_made.contains(path))
        return true;
    if (!m_files.makeFolder(path, error))
        return false;
    m_made << path;
    return true;
}

bool KeptFiles::keep(const QString &path, const QString &subfolder, QString &error)
{
    if (!makeFolder(m_folder, error))
        return false;
    QString into = m_folder;
    if (!subfolder.isEmpty()) {
        into = Paths::join(m_folder, subfolder);
        if (!makeFolder(into, error))
            return false;
    }
    const QString name = QFileInfo(path).fileName();
    const QString copy = Paths::join(into, name);
    if (!copyAndCompare(m_files, path, copy, true, {}, error))
        return false;
    // Entries are listed as subfolder/name and, unlike FileKeeper's, may repeat.
    m_kept << (subfolder.isEmpty() ? name : subfolder + QLatin1Char('/') + name);
    return true;
}
