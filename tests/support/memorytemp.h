#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

// While it lives, the temporary folders of a test are made on the memory file system where the
// machine has one. Runs that write and sync thousands of small files then cost no disk time; a
// process that is killed loses nothing there that a sync to a disk would have kept.
class TempOnMemory
{
public:
    TempOnMemory() : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR"))
    {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (shm.isDir() && shm.isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }
    ~TempOnMemory()
    {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    TempOnMemory(const TempOnMemory &) = delete;
    TempOnMemory &operator=(const TempOnMemory &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};
