#pragma once

#include <QList>
#include <QString>

// A drive or mounted volume that the folder dialog offers.
struct Volume
{
    QString root; // the folder at the top of the volume, with a trailing separator
    QString name; // the volume's label, or empty
    bool removable = false; // a drive that is plugged in and taken away: a memory stick, a card
};

// The drives of the machine: drive letters where the system has them, otherwise the mounted
// volumes that hold user data (system areas such as /proc, /sys, /dev and memory file systems
// are left out).
namespace Drives {

QList<Volume> mountedVolumes();
// True when the volume at `root` is a removable drive: on Windows by the drive's type, elsewhere
// by where the system mounts such drives ("/media/...", "/run/media/...", "/Volumes/...").
bool isRemovable(const QString &root);
// True when the drive that holds `path` is there and can be read. A path on a drive letter
// counts as unavailable on a system without drive letters.
bool isAvailable(const QString &path);
// The root of the volume in `volumes` that holds `folder` (the longest matching root), or an
// empty text when none does.
QString volumeOf(const QList<Volume> &volumes, const QString &folder);
// The text of a volume in a drive list: its root and, when it has one, its label in brackets.
QString displayText(const Volume &volume);

} // namespace Drives
