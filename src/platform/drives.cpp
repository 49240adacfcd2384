/*
 * Finds the volumes the folder dialog offers and answers questions about drives. mountedVolumes
 * filters Qt's mounted volumes through isSystemArea, marks removable ones by drive type or by
 * mount place, and sorts them by root. volumeOf picks the longest root that begins a folder's
 * path. isAvailable walks up to an existing folder before asking its storage, so a folder not yet
 * made can still be checked.
 */
#include "drives.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "platform/paths.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

bool isSystemArea(const QStorageInfo &storage)
{
    static const QStringList pseudoTypes = {
        QStringLiteral("proc"),      QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),    QStringLiteral("tmpfs"),     QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),    QStringLiteral("cgroup2"),   QStringLiteral("squashfs"),
        QStringLiteral("autofs"),    QStringLiteral("mqueue"),    QStringLiteral("securityfs"),
        QStringLiteral("debugfs"),   QStringLiteral("tracefs"),   QStringLiteral("configfs"),
        QStringLiteral("fusectl"),   QStringLiteral("pstore"),    QStringLiteral("bpf"),
        QStringLiteral("hugetlbfs"), QStringLiteral("efivarfs"),  QStringLiteral("binfmt_misc"),
        QStringLiteral("nsfs")};
    // Memory and kernel file systems are recognised by their type first, whatever folder they are
    // mounted on.
    if (pseudoTypes.contains(QString::fromLatin1(storage.fileSystemType())))
        return true;
    const QString root = storage.rootPath();
    static const QStringList systemFolders = {QStringLiteral("/proc"), QStringLiteral("/sys"),
                                              QStringLiteral("/dev"),  QStringLiteral("/snap"),
                                              QStringLiteral("/boot"), QStringLiteral("/run")};
    // Drives under "/run/media/" are kept even though "/run" counts as a system folder; this test
    // has to come before the loop.
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const QString &folder : systemFolders) {
        // Comparing with the folder plus "/" keeps a root such as "/devices" from counting as
        // lying under "/dev".
        if (root == folder || root.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

// The nearest folder at or above `path` that exists, so the drive of a folder not yet made can
// be asked about.
QString existingAncestor(const QString &path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(current).isDir()) {
        const QString parent = QFileInfo(current).path();
        // The parent of "/" is "/" again, so the walk ends with an empty text when not even the
        // top exists.
        if (parent == current)
            return {};
        current = parent;
    }
    return current;
}

} // namespace

namespace Drives {

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady() || isSystemArea(storage))
            continue;
        Volume volume;
        volume.root = Paths::withSeparator(storage.rootPath());
        // A name equal to the root path adds nothing, so the volume is left without a label.
        if (storage.name() != storage.rootPath())
            volume.name = storage.name();
        volume.removable = isRemovable(volume.root);
        volumes << volume;
    }
    // Sorting by the root text gives a steady order, for example "C:/" before "D:/".
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume &a, const Volume &b) { return a.root < b.root; });
    return volumes;
}

bool isRemovable(const QString &root)
{
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(Paths::withSeparator(root)).toStdWString();
    return GetDriveTypeW(native.c_str()) == DRIVE_REMOVABLE;
#else
    const QString folder = QDir::cleanPath(root);
    for (const QLatin1String parent : {QLatin1String("/media/"), QLatin1String("/run/media/"),
                                       QLatin1String("/Volumes/")}) {
        // The cleaned path must reach past the prefix: "/media/stick" counts, while "/media" alone
        // does not start with "/media/".
        if (folder.startsWith(parent) && folder.size() > parent.size())
            return true;
    }
    return false;
#endif
}

bool isAvailable(const QString &path)
{
    if (path.isEmpty() || !Paths::isUsable(path))
        return false;
    const QString folder = existingAncestor(path);
    // An empty result means that nothing on the path exists, not even its top.
    if (folder.isEmpty())
        return false;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() && QFileInfo(folder).isReadable();
}

QString volumeOf(const QList<Volume> &volumes, const QString &folder)
{
    // Both sides get a trailing separator, so the root "/data/" does not claim "/database/".
    const QString wanted = Paths::withSeparator(QDir::cleanPath(folder));
    QString best;
    for (const Volume &volume : volumes) {
        const QString root = Paths::withSeparator(QDir::cleanPath(volume.root));
        // Case is ignored. With the roots "/" and "/home/", the folder "/home/ann" goes to
        // "/home/" because that root is longer. The volume's own root text is returned, not the
        // cleaned one.
        if (wanted.startsWith(root, Qt::CaseInsensitive) && root.size() > best.size())
            best = volume.root;
    }
    return best;
}

QString displayText(const Volume &volume)
{
    const QString root = QDir::toNativeSeparators(volume.root);
    return volume.name.isEmpty() ? root : root + QStringLiteral(" [") + volume.name + QLatin1Char(']');
}

} // namespace Drives
