#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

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

SingleInstance::SingleInstance(const QString &programFolder)
    : m_lock(std::make_unique<QLockFile>(lockPath(programFolder)))
{
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}
