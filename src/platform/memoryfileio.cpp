/*
 * Holds each file as bytes in a hash keyed by its path, plus a set of folders made with
 * makeFolder, each stored with its separator. Folders have no entries of their own: listing,
 * opening and subfolders find them as key prefixes with the separator appended. A replacement
 * gathers its bytes apart and puts them into the hash in one step on commit, so one dropped
 * without commit leaves the stored file as it was.
 */
#include "memoryfileio.h"

#include <QRegularExpression>

#include "platform/paths.h"

namespace {

class MemoryReplacement : public FileIo::Replacement
{
public:
    MemoryReplacement(QHash<QString, QByteArray> &files, QString path)
        : m_files(files), m_path(std::move(path))
    {
    }

    bool write(const QByteArray &bytes, QString &) override
    {
        // Writes append in order; nothing reaches the hash before commit.
        m_content += bytes;
        return true;
    }

    bool commit(QString &) override
    {
        // Replaces any earlier content under the path as a whole.
        m_files.insert(m_path, m_content);
        return true;
    }

private:
    // Refers to the owner's hash, so the replacement must not outlive its MemoryFileIo.
    QHash<QString, QByteArray> &m_files;
    QString m_path;
    QByteArray m_content;
};

} // namespace

bool MemoryFileIo::readAll(const QString &path, QByteArray &bytes, QString &error)
{
    const auto it = m_files.constFind(path);
    if (it == m_files.cend()) {
        error = QStringLiteral("Datei nicht gefunden: ") + path;
        return false;
    }
    bytes = *it;
    return true;
}

std::unique_ptr<FileIo::Replacement> MemoryFileIo::beginReplace(const QString &path, QString &)
{
    return std::make_unique<MemoryReplacement>(m_files, path);
}

bool MemoryFileIo::exists(const QString &path)
{
    return m_files.contains(path);
}

void MemoryFileIo::remove(const QString &path)
{
    m_files.remove(path);
}

QStringList MemoryFileIo::list(const QString &folder, const QStringList &patterns)
{
    // A folder given without its closing separator lists the same files.
    const QString prefix = Paths::withSeparator(folder);
    QStringList names;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        const QString name = it.key().mid(prefix.size());
        // Keeps only direct children: under "a/", the key "a/b/c.txt" leaves "b/c.txt", which
        // holds a slash and is skipped.
        if (name.contains(QLatin1Char('/')))
            continue;
        for (const QString &pattern : patterns) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            // The break adds a name once even when several patterns match it, e.g. "*.txt" and
            // "x*" for "X.TXT".
            if (re.match(name).hasMatch()) {
                names << name;
                break;
            }
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool MemoryFileIo::openFolder(const QString &folder, QString &error)
{
    const QString prefix = Paths::withSeparator(folder);
    if (m_folders.contains(prefix))
        return true;
    // A file at any depth makes each folder above it openable: "a/b/c" opens both "a" and "a/b".
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.key().startsWith(prefix))
            return true;
    }
    error = QStringLiteral("Pfad nicht gefunden: ") + folder;
    return false;
}

QStringList MemoryFileIo::subfolders(const QString &folder)
{
    const QString prefix = Paths::withSeparator(folder);
    QStringList names;
    auto take = [&](const QString &path) {
        if (!path.startsWith(prefix))
            return;
        const QString rest = path.mid(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        // The first segment after the prefix names the subfolder: "a/b/c" and a made "a/b/" both
        // give "b" under "a", added once.
        if (slash > 0 && !names.contains(rest.left(slash)))
            names << rest.left(slash);
    };
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        take(it.key());
    for (const QString &made : std::as_const(m_folders))
        take(made);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool MemoryFileIo::makeFolder(const QString &path, QString &error)
{
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return false;
    }
    m_folders.insert(Paths::withSeparator(path));
    return true;
}

QList<Volume> MemoryFileIo::volumes()
{
    return {{QStringLiteral("/"), QString()}};
}

bool MemoryFileIo::isDriveAvailable(const QString &path)
{
    // Decided by the path alone; stored files and folders play no part.
    return !path.isEmpty() && Paths::isUsable(path);
}
