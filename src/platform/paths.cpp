/*
 * Character-level helpers for stored paths; nothing here touches the file system. Drive-letter
 * detection decides whether a path is usable on the running system, and the folder helpers append
 * a separator only where one is missing.
 */
#include "paths.h"

namespace Paths {

bool hasDriveLetter(const QString &path)
{
    // Only an ASCII letter followed by a colon counts, so a non-ASCII letter before a colon is no
    // drive.
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128
        && path[1] == QLatin1Char(':');
}

bool isUsable(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    return !hasDriveLetter(path);
#endif
}

QString join(const QString &folder, const QString &name)
{
    return withSeparator(folder) + name;
}

QString withSeparator(const QString &folder)
{
    // An empty folder stays empty, so join("", "x") gives just "x".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QString asFolder(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    // Backslash style is kept on every system once the path shows it.
    if (hasDriveLetter(path) || path.contains(QLatin1Char('\\')))
        return path + QLatin1Char('\\');
#ifdef Q_OS_WIN
    return path + QLatin1Char('\\');
#else
    return path + QLatin1Char('/');
#endif
}

QString unavailableText(const QString &path)
{
    return QStringLiteral("Laufwerk oder Ordner nicht verfügbar: ") + path;
}

} // namespace Paths
