#pragma once

#include <QHash>
#include <QSet>

#include "platform/fileio.h"

// Files held in memory under their paths: the file layer of the fuzz targets and of tests that
// need no disk.
class MemoryFileIo : public FileIo
{
public:
    void setFile(const QString &path, const QByteArray &bytes) { m_files.insert(path, bytes); }
    QByteArray file(const QString &path) const { return m_files.value(path); }

    bool readAll(const QString &path, QByteArray &bytes, QString &error) override;
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override;
    bool exists(const QString &path) override;
    void remove(const QString &path) override;
    QStringList list(const QString &folder, const QStringList &patterns) override;
    // A folder exists when it was made or holds a file.
    bool openFolder(const QString &folder, QString &error) override;
    QStringList subfolders(const QString &folder) override;
    bool makeFolder(const QString &path, QString &error) override;
    // One volume, "/".
    QList<Volume> volumes() override;
    bool isDriveAvailable(const QString &path) override;

private:
    QHash<QString, QByteArray> m_files;
    QSet<QString> m_folders;
};
