#include "keptfiles.h"

#include <QFileInfo>

#include "app/workingstate.h"
#include "platform/fileio.h"
#include "platform/paths.h"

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
    if (!m_folderMade) {
        if (m_ownFolder)
            m_folderName = freeFolderName(m_state.files, m_state.programFolder, m_folderName);
        if (!m_state.files.makeFolder(folder(), error))
            return false;
        m_folderMade = true;
    }
    const QString kept = Paths::join(folder(), name);
    QByteArray original;
    if (!m_state.files.readAll(path, original, error))
        return false;
    const bool there = m_state.files.exists(kept);
    if (!there && !m_state.files.copy(path, kept, error))
        return false;
    QByteArray copy;
    if (!m_state.files.readAll(kept, copy, error))
        return false;
    if (copy != original) {
        error = there ? QStringLiteral("Im Ordner %1 liegt schon eine andere Datei %2.")
                            .arg(m_folderName, name)
                      : QStringLiteral("Die Kopie von %1 weicht vom Original ab.").arg(name);
        return false;
    }
    if (!m_kept.contains(name))
        m_kept << name;
    return true;
}

QString FileKeeper::freeFolderName(FileIo &files, const QString &parent, const QString &base)
{
    const QStringList folders = files.subfolders(parent);
    auto taken = [&](const QString &name) {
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
    if (!m_files.copy(path, copy, error))
        return false;
    QByteArray original;
    QByteArray kept;
    if (!m_files.readAll(path, original, error) || !m_files.readAll(copy, kept, error))
        return false;
    if (original != kept) {
        error = QStringLiteral("Die Kopie von %1 weicht vom Original ab.").arg(name);
        return false;
    }
    m_kept << (subfolder.isEmpty() ? name : subfolder + QLatin1Char('/') + name);
    return true;
}
