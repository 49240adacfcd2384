#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Guards a program folder against a second running instance. The lock lives in the system's
// temporary folder, keyed by the program folder, so a refused second start touches no file of
// the program folder. The lock is held until the object is destroyed; a lock left by a crashed
// instance is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &programFolder);
    ~SingleInstance();

    // True when this process now holds the folder; false when another instance holds it.
    bool acquire();

private:
    QString m_path;
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> m_lock;
#else
    int m_fd = -1; // the locked file, held open while this instance runs
#endif
};
