/*
 * Provides the program's file access. The FileIo fallbacks are built on readAll and beginReplace,
 * and QtFileIo checks each path with Paths::isUsable before touching the disk. A write goes
 * through a QSaveFile replacement: the caller writes and then commits, and the commit flushes and
 * fsyncs the data first, then syncs the folder after the rename. If a step fails before the
 * rename, the old file stays whole. Reading either loads the whole file into a MemorySource or
 * keeps a DiskSource open for reads at given positions. Outside Windows, listing, reading a file's
 * head and moving use POSIX calls directly.
 */
#include "fileio.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/paths.h"

namespace {

QString errorText(const QString &what, const QString &path, const QString &system)
{
    // The text has the form: what went wrong, a colon, the native path, and then the system's
    // message in brackets on a second line.
    return what + QStringLiteral(": ") + QDir::toNativeSeparators(path)
        + QStringLiteral("\n(") + system + QLatin1Char(')');
}

// True when the fd's file is stored on the disk. A file system that cannot sync this kind of
// file counts as done: there is nothing more the program could do.
bool syncToDisk(int fd, QString &system)
{
#ifndef Q_OS_WIN
    // errno is looked at only after fsync fails. EINVAL, EROFS and ENOTSUP mean that this file
    // cannot be synced, not that data was lost.
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true;
    system = qt_error_string(errno);
    return false;
#else
    Q_UNUSED(fd);
    Q_UNUSED(system);
    return true;
#endif
}

// Syncs the folder entry of a file just renamed into `folder`. A folder that cannot be opened
// for this is left alone; a failed sync of an opened one is reported.
bool syncFolder(const QString &folder, QString &system)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened counts as synced, as the comment above states.
    if (fd < 0)
        return true;
    const bool synced = syncToDisk(fd, system);
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    Q_UNUSED(system);
    return true;
#endif
}

#ifndef Q_OS_WIN
// True for a folder entry that lists as a file: anything but a folder or a link to one, so
// hidden files, system files and broken links count too.
bool isListedFile(int folderFd, const dirent *entry)
{
    // A folder entry is left out at once, with no stat call.
    if (entry->d_type == DT_DIR)
        return false;
    // Regular files, devices and other known types count as files; only links and entries of
    // unknown type need a stat.
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return true;
    struct stat info;
    // With flags 0, fstatat follows links, so a link to a folder is left out and a link to a file
    // is kept.
    if (::fstatat(folderFd, entry->d_name, &info, 0) == 0)
        return !S_ISDIR(info.st_mode);
    // Only a link whose target is gone is still listed.
    return ::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(info.st_mode);
}
#endif

// A wildcard pattern for file names, letter case ignored. The common forms (a plain name, a
// star and a suffix) are compared directly; any other goes through a regular expression.
class NamePattern
{
public:
    NamePattern(const QString &pattern)
    {
        const auto isWild = [](QChar c) {
            return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[');
        };
        // Examples: "*.txt" has a leading star and no wildcard in ".txt", so it becomes a Suffix
        // test. "plan.quc" becomes a Name test. "a*b" or "*.t?t" go to the regular expression. A
        // lone "*" becomes an empty suffix, which every name ends with.
        const bool starFirst = pattern.startsWith(QLatin1Char('*'));
        const QStringView rest = QStringView(pattern).mid(starFirst ? 1 : 0);
        if (std::none_of(rest.cbegin(), rest.cend(), isWild)) {
            m_kind = starFirst ? Kind::Suffix : Kind::Name;
            m_text = rest.toString();
        } else {
            m_kind = Kind::Wildcard;
            m_wildcard = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
        }
    }

    bool matches(const QString &name) const
    {
        switch (m_kind) {
        case Kind::Name:
            return name.compare(m_text, Qt::CaseInsensitive) == 0;
        case Kind::Suffix:
            return name.endsWith(m_text, Qt::CaseInsensitive);
        case Kind::Wildcard:
            break;
        }
        // This is reached only for Kind::Wildcard.
        return m_wildcard.match(name).hasMatch();
    }

private:
    enum class Kind { Name, Suffix, Wildcard };
    Kind m_kind = Kind::Name;
    QString m_text;
    QRegularExpression m_wildcard;
};

class SaveFileReplacement : public FileIo::Replacement
{
public:
    explicit SaveFileReplacement(const QString &path) : m_file(path) {}

    bool open(QString &error)
    {
        // With the fallback off, open fails when no temporary file can be made, instead of writing
        // straight into the target.
        m_file.setDirectWriteFallback(false);
        if (m_file.open(QIODevice::WriteOnly))
            return true;
        error = errorText(QStringLiteral("Datei kann nicht angelegt werden"), m_file.fileName(),
                          m_file.errorString());
        return false;
    }

    bool write(const QByteArray &bytes, QString &error) override
    {
        // A write of fewer bytes than given counts as a failure.
        if (m_file.write(bytes) == bytes.size())
            return true;
        error = errorText(QStringLiteral("Fehler beim Schreiben"), m_file.fileName(),
                          m_file.errorString());
        return false;
    }

    // The commit of QSaveFile syncs the file too but ignores a failure there, and would rename
    // a file the disk did not take over the old one: so the sync is done and checked here first.
    bool flush(QString &error) override
    {
        QString system;
        // Qt's buffer is flushed first and the handle is synced after it. A failed sync cancels
        // the writing, so a later commit cannot rename an incomplete file over the old one.
        if (!m_file.flush())
            system = m_file.errorString();
        else if (!syncToDisk(m_file.handle(), system))
            m_file.cancelWriting();
        else
            m_flushed = true;
        // system holds the reason from whichever step failed.
        if (!m_flushed)
            error = errorText(QStringLiteral("Fehler beim Schreiben"), m_file.fileName(), system);
        return m_flushed;
    }

    bool commit(QString &error) override
    {
        // A replacement already flushed is not synced a second time.
        if (!m_flushed && !flush(error))
            return false;
        const QString path = m_file.fileName();
        // QSaveFile's commit renames the temporary file over the target.
        if (!m_file.commit()) {
            error = errorText(QStringLiteral("Fehler beim Schreiben"), path, m_file.errorString());
            return false;
        }
        QString system;
        // The rename lasts only once the folder entry is synced. When that sync fails, the error
        // is reported even though the new file already stands under the target name.
        if (syncFolder(QFileInfo(path).absolutePath(), system))
            return true;
        error = errorText(QStringLiteral("Fehler beim Schreiben"), path, system);
        return false;
    }

private:
    bool m_flushed = false;
    QSaveFile m_file;
};

// A file read whole into memory.
class MemorySource : public FileIo::Source
{
public:
    explicit MemorySource(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    qint64 size() const override { return m_bytes.size(); }

    bool read(qint64 offset, qint64 length, QByteArray &bytes, QString &) override
    {
        // A request out of range gives empty bytes and still succeeds; for example, offset 10 on
        // an 8-byte file.
        if (offset < 0 || length < 0 || offset >= m_bytes.size()) {
            bytes.clear();
            return true;
        }
        // The length is clipped to the end: offset 6 with length 10 on 8 bytes gives the last 2
        // bytes.
        bytes = m_bytes.mid(offset, std::min(length, qint64(m_bytes.size()) - offset));
        return true;
    }

private:
    QByteArray m_bytes;
};

// A file of the disk kept open; each read seeks to its position.
class DiskSource : public FileIo::Source
{
public:
    explicit DiskSource(const QString &path) : m_file(path) {}

    bool open(QString &error)
    {
        // The existence check comes first so that a missing file gets its own message.
        if (!m_file.exists()) {
            error = QStringLiteral("Datei nicht gefunden: ") + QDir::toNativeSeparators(m_file.fileName());
            return false;
        }
        if (m_file.open(QIODevice::ReadOnly)) {
            // The size is taken at open, and later reads are clipped to it even if the file grows.
            m_size = m_file.size();
            return true;
        }
        error = errorText(QStringLiteral("Datei kann nicht gelesen werden"), m_file.fileName(),
                          m_file.errorString());
        return false;
    }

    qint64 size() const override { return m_size; }

    bool read(qint64 offset, qint64 length, QByteArray &bytes, QString &error) override
    {
        bytes.clear();
        if (offset < 0 || length <= 0 || offset >= m_size)
            return true;
        length = std::min(length, m_size - offset);
        bytes.resize(length);
        qint64 got = -1;
        if (m_file.seek(offset))
            got = m_file.read(bytes.data(), length);
        // A failed seek leaves got at -1 and takes the same error path as a failed read.
        if (got < 0) {
            bytes.clear();
            error = errorText(QStringLiteral("Fehler beim Lesen"), m_file.fileName(),
                              m_file.errorString());
            return false;
        }
        // A read that returns fewer bytes than asked shortens the result instead of failing.
        bytes.truncate(got);
        return true;
    }

private:
    QFile m_file;
    qint64 m_size = 0;
};

} // namespace

std::unique_ptr<FileIo::Source> FileIo::openSource(const QString &path, QString &error)
{
    QByteArray bytes;
    // The base version holds the whole file in memory.
    if (!readAll(path, bytes, error))
        return nullptr;
    return std::make_unique<MemorySource>(std::move(bytes));
}

std::unique_ptr<FileIo::Source> QtFileIo::openSource(const QString &path, QString &error)
{
    // QtFileIo keeps the file open instead of reading it whole.
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return nullptr;
    }
    auto source = std::make_unique<DiskSource>(path);
    if (!source->open(error))
        return nullptr;
    return source;
}

bool FileIo::readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes, QString &error)
{
    if (!readAll(path, bytes, error))
        return false;
    // Bytes past maxBytes are dropped, and a shorter file stays whole. The base version still
    // reads the entire file first.
    bytes.truncate(maxBytes);
    return true;
}

bool FileIo::copy(const QString &from, const QString &to, QString &error)
{
    QByteArray bytes;
    if (!readAll(from, bytes, error))
        return false;
    // The target is replaced only after the whole source was read; a failed read leaves the target
    // untouched.
    const std::unique_ptr<Replacement> replacement = beginReplace(to, error);
    return replacement && replacement->write(bytes, error) && replacement->commit(error);
}

bool FileIo::move(const QString &from, const QString &to, QString &error)
{
    if (!copy(from, to, error))
        return false;
    // The source is removed only after the copy has been committed.
    remove(from);
    return true;
}

FileIo &FileIo::standard()
{
    // One shared QtFileIo, created at its first use.
    static QtFileIo io;
    return io;
}

bool QtFileIo::readAll(const QString &path, QByteArray &bytes, QString &error)
{
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return false;
    }
    QFile file(path);
    // The existence check comes first so that a missing file gets its own message.
    if (!file.exists()) {
        error = QStringLiteral("Datei nicht gefunden: ") + QDir::toNativeSeparators(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = errorText(QStringLiteral("Datei kann nicht gelesen werden"), path,
                          file.errorString());
        return false;
    }
    bytes = file.readAll();
    // readAll gives no failure result of its own, so the device's error state is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError) {
        error = errorText(QStringLiteral("Fehler beim Lesen"), path, file.errorString());
        return false;
    }
    return true;
}

bool QtFileIo::readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes,
                        QString &error)
{
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return false;
    }
#ifndef Q_OS_WIN
    // Straight system calls: the titles of all grade lists are read this way at every start,
    // and a QFile would ask twice more about each file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? QStringLiteral("Datei nicht gefunden: ") + QDir::toNativeSeparators(path)
                                : errorText(QStringLiteral("Datei kann nicht gelesen werden"), path,
                                            qt_error_string(errno));
        return false;
    }
    // The buffer is sized to maxBytes up front and cut down to what was read.
    bytes.resize(maxBytes);
    qsizetype done = 0;
    while (done < maxBytes) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(maxBytes - done));
        // A read interrupted by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errorText(QStringLiteral("Fehler beim Lesen"), path, qt_error_string(errno));
            ::close(fd);
            return false;
        }
        // Zero means the end of the file: a 100-byte file with maxBytes 512 stops with done at
        // 100.
        if (got == 0)
            break;
        done += got;
    }
    ::close(fd);
    bytes.truncate(done);
    return true;
#else
    return FileIo::readHead(path, maxBytes, bytes, error);
#endif
}

std::unique_ptr<FileIo::Replacement> QtFileIo::beginReplace(const QString &path, QString &error)
{
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return nullptr;
    }
    auto replacement = std::make_unique<SaveFileReplacement>(path);
    if (!replacement->open(error))
        return nullptr;
    return replacement;
}

bool QtFileIo::exists(const QString &path)
{
    return Paths::isUsable(path) && QFileInfo(path).isFile();
}

void QtFileIo::remove(const QString &path)
{
    if (Paths::isUsable(path))
        QFile::remove(path);
}

QStringList QtFileIo::list(const QString &folder, const QStringList &patterns)
{
    if (!Paths::isUsable(folder))
        return {};
#ifndef Q_OS_WIN
    // Read straight from the folder: the program lists its folder several times at start-up,
    // and QDir would build file information and match a regular expression for every entry.
    const QList<NamePattern> matchers(patterns.cbegin(), patterns.cend());
    QStringList names;
    // An empty folder name lists the current folder.
    DIR *dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        // dirfd lets isListedFile look up each name relative to the folder already opened.
        if (!isListedFile(::dirfd(dir), entry))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (std::any_of(matchers.cbegin(), matchers.cend(),
                        [&name](const NamePattern &p) { return p.matches(name); }))
            names << name;
    }
    ::closedir(dir);
    // Case is ignored first, and ties are broken by exact comparison, so "A.txt" always comes
    // before "a.txt".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
#else
    QDir dir(folder);
    dir.setNameFilters(patterns);
    // Hidden and system files are included, as the POSIX branch lists them too.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
#endif
}

bool QtFileIo::openFolder(const QString &folder, QString &error)
{
    // The drive is checked before the folder, so a missing drive gives the unavailable text and
    // not "Pfad nicht gefunden".
    if (!Drives::isAvailable(folder)) {
        error = Paths::unavailableText(folder);
        return false;
    }
    const QFileInfo info(folder);
    if (!info.isDir()) {
        error = QStringLiteral("Pfad nicht gefunden: ") + QDir::toNativeSeparators(folder);
        return false;
    }
    if (!info.isReadable()) {
        error = QStringLiteral("Zugriff verweigert: ") + QDir::toNativeSeparators(folder);
        return false;
    }
    return true;
}

QStringList QtFileIo::subfolders(const QString &folder)
{
    if (!Paths::isUsable(folder))
        return {};
    QDir dir(folder);
    dir.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

bool QtFileIo::makeFolder(const QString &path, QString &error)
{
    if (!Paths::isUsable(path)) {
        error = Paths::unavailableText(path);
        return false;
    }
    QString system;
    // An existing folder counts as made. mkdir makes only the last level, and the parent is synced
    // so that the new entry lasts.
    if ((QFileInfo(path).isDir() || QDir().mkdir(path))
        && syncFolder(QFileInfo(QDir::cleanPath(path)).absolutePath(), system))
        return true;
    error = QStringLiteral("Ordner kann nicht angelegt werden: ") + QDir::toNativeSeparators(path);
    // The system's reason is added only when the sync gave one; a failed mkdir gives just the
    // first line.
    if (!system.isEmpty())
        error += QStringLiteral("\n(") + system + QLatin1Char(')');
    return false;
}

bool QtFileIo::move(const QString &from, const QString &to, QString &error)
{
#ifndef Q_OS_WIN
    if (!Paths::isUsable(from) || !Paths::isUsable(to))
        return FileIo::move(from, to, error);
    // rename works only within one file system; otherwise the move falls back to a copy followed
    // by removal of the source.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        // Another drive, or a rename the system refuses: the copy tells the reason if it fails.
        return FileIo::move(from, to, error);
    }
    QString system;
    // Both folders are synced: the new entry in the target folder and the removed one in the
    // source folder.
    if (syncFolder(QFileInfo(to).absolutePath(), system)
        && syncFolder(QFileInfo(from).absolutePath(), system))
        return true;
    error = errorText(QStringLiteral("Fehler beim Schreiben"), to, system);
    return false;
#else
    return FileIo::move(from, to, error);
#endif
}

QList<Volume> QtFileIo::volumes()
{
    return Drives::mountedVolumes();
}

bool QtFileIo::isDriveAvailable(const QString &path)
{
    return Drives::isAvailable(path);
}
