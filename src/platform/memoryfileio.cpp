#include "memoryfileio.h"

#include <QRegularExpression>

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
        m_content += bytes;
        return true;
    }

    bool commit(QString &) override
    {
        m_files.insert(m_path, m_content);
        return true;
    }

private:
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
    QStringList names;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!it.key().startsWith(folder))
            continue;
        const QString name = it.key().mid(folder.size());
        if (name.contains(QLatin1Char('/')))
            continue;
        for (const QString &pattern : patterns) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(name).hasMatch()) {
                names << name;
                break;
            }
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}
