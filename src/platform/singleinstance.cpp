#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

QString lockPath(const QString &key)
{
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::temp().filePath(QStringLiteral("varnolith-") + QString::fromLatin1(hash)
                                 + QStringLiteral(".lock"));
}

#ifndef Q_OS_WIN
// Locks the open file `fd` for this process. True when locked; `busy` tells whether another
// process holds it.
bool lockFile(int fd, bool &busy)
{
    busy = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    busy = errno == EWOULDBLOCK;
    return false;
}
#endif

} // namespace

QString SingleInstance::folderKey(const QString &programFolder)
{
    const QFileInfo info(programFolder);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    key = key.toLower();
#endif
    return key;
}

SingleInstance::SingleInstance(const QString &programFolder)
    : m_folder(programFolder), m_path(lockPath(folderKey(programFolder)))
{
#ifdef Q_OS_WIN
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);
#endif
}

SingleInstance::~SingleInstance()
{
#ifndef Q_OS_WIN
    // Closing the files releases the locks. The lock file itself stays: removing it would let a
    // process that opened it meanwhile hold a lock on a file nobody else sees any more.
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
#endif
}

bool SingleInstance::acquire()
{
#ifdef Q_OS_WIN
    return m_lock->tryLock(0);
#else
    // The system drops the locks of a process that ends in any way, so a crash leaves no lock
    // behind; nothing is written, which keeps the start quick.
    if (m_fd >= 0)
        return true;
    bool busy = false;
    // The folder's own lock meets every spelling of the folder, a letter case that the file
    // system ignores included. A file system that cannot lock a folder leaves the lock file.
    const int folderFd = ::open(QFile::encodeName(m_folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0 && !lockFile(folderFd, busy)) {
        ::close(folderFd);
        if (busy)
            return false;
    } else if (folderFd >= 0) {
        m_folderFd = folderFd;
    }
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 || !lockFile(fd, busy)) {
        if (fd >= 0)
            ::close(fd);
        if (m_folderFd >= 0) {
            ::close(m_folderFd);
            m_folderFd = -1;
        }
        return false;
    }
    m_fd = fd;
    return true;
#endif
}
