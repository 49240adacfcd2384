#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Guards a program folder against a second running instance, however the folder is spelt (a
// symbolic link, a trailing separator, "..", another letter case where the file system ignores
// it). Where the system allows it the lock is taken on the folder itself, so every path that
// reaches the folder meets it; besides, a lock file in the system's temporary folder is keyed by
// the folder's canonical path. A refused second start touches no file of the program folder. The
// locks are held until the object is destroyed; a lock left by a crashed instance is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &programFolder);
    ~SingleInstance();

    // True when this process now holds the folder; false when another instance holds it.
    bool acquire();

    // The key of a program folder: its canonical path (links and ".." resolved, no trailing
    // separator), in lower case where file names ignore letter case.
    static QString folderKey(const QString &programFolder);

private:
    QString m_folder;
    QString m_path;
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> m_lock;
#else
    int m_fd = -1;       // the locked file, held open while this instance runs
    int m_folderFd = -1; // the program folder, locked while this instance runs
#endif
};
