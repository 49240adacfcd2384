#include "keptfiles.h"

#include "app/workingstate.h"
#include "platform/fileio.h"
#include "platform/paths.h"

FileKeeper::FileKeeper(WorkingState &state, QString folderName)
    : m_state(state), m_folderName(std::move(folderName))
{
}

QString FileKeeper::folder() const
{
    return Paths::join(m_state.programFolder, m_folderName);
}

bool FileKeeper::keep(const QString &name, const QString &path, QString &error)
{
    const QString target = folder();
    if (!m_folderMade) {
        if (!m_state.files.makeFolder(target, error))
            return false;
        m_folderMade = true;
    }
    const QString kept = Paths::join(target, name);
    if (!m_state.files.exists(kept) && !m_state.files.copy(path, kept, error))
        return false;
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
