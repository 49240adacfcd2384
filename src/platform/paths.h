#pragma once

#include <QString>

// Paths as the program stores them: a folder ends with a separator, a drive letter path
// ("a:/", "c:\\daten") names a drive, which exists only on systems that have drive letters.
namespace Paths {

// True when `path` begins with a drive letter and a colon.
bool hasDriveLetter(const QString &path);
// True when `path` can be used on this system: no drive letter on systems without them.
bool isUsable(const QString &path);
// `folder` followed by `name`, with one separator between them.
QString join(const QString &folder, const QString &name);
// `folder` with a separator appended unless it ends with "\" or "/".
QString withSeparator(const QString &folder);
// A chosen folder as the program stores it, ending with a separator: a path written with
// backslashes or on a drive letter gets a backslash, any other the system's separator; a path
// that already ends with a backslash or a slash stays as it is.
QString asFolder(const QString &path);
// The text shown when a drive or folder is not available.
QString unavailableText(const QString &path);

} // namespace Paths
