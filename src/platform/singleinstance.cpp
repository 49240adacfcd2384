#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

QString lockPath(const QString &programFolder)
{
    const QString canonical = QFileInfo(programFolder).absoluteFilePath();
    const QByteArray key =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::temp().filePath(QStringLiteral("varnolith-") + QString::fromLatin1(key)
                                 + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &programFolder) : m_path(lockPath(programFolder))
{
#ifdef Q_OS_WIN
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);
#endif
}

SingleInstance::~SingleInstance()
{
#ifndef Q_OS_WIN
    // Closing the file releases the lock. The file itself stays: removing it would let a
    // process that opened it meanwhile hold a lock on a file nobody else sees any more.
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

bool SingleInstance::acquire()
{
#ifdef Q_OS_WIN
    return m_lock->tryLock(0);
#else
    // The system drops the lock of a process that ends in any way, so a crash leaves no lock
    // behind; nothing is written, which keeps the start quick.
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
#endif
}
