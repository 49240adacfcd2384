#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/drives.h"

// The file steps of the program. Every data file is read and replaced through one FileIo, so a
// test can put a faulty one in its place. A failed step returns false and leaves the system's
// text for the error in `error`.
class FileIo
{
public:
    // One replacement of a file in progress: the new content goes to a temporary file beside
    // the target and takes its place only on commit. Destroying it without commit discards it.
    class Replacement
    {
    public:
        virtual ~Replacement() = default;
        virtual bool write(const QByteArray &bytes, QString &error) = 0;
        // Hands the bytes written so far to the disk and waits until they are stored, so a
        // failure that the system only reports then (a full disk, a device error) is met before
        // the old file is given up. `commit` does it itself when it has not been done.
        virtual bool flush(QString &) { return true; }
        // Renames the new file over the target and syncs the folder, so a finished save survives
        // a power loss. A failed folder sync is reported although the target is already the new
        // file.
        virtual bool commit(QString &error) = 0;
    };

    // A file opened for reading at byte positions, kept open for one operation and closed when
    // it is destroyed.
    class Source
    {
    public:
        virtual ~Source() = default;
        // The length of the file when it was opened.
        virtual qint64 size() const = 0;
        // Up to `length` bytes from `offset` (fewer at the end of the file, none past it).
        virtual bool read(qint64 offset, qint64 length, QByteArray &bytes, QString &error) = 0;
    };

    virtual ~FileIo() = default;

    virtual bool readAll(const QString &path, QByteArray &bytes, QString &error) = 0;
    // The first `maxBytes` bytes of the file (all of a shorter one), for a reader that needs
    // only its beginning; fails as `readAll` does.
    virtual bool readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes,
                          QString &error);
    virtual std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) = 0;
    // Opens `path` for reading by position. The base reads the whole file through `readAll`
    // and serves it from memory; null, with the error, when that fails.
    virtual std::unique_ptr<Source> openSource(const QString &path, QString &error);

    virtual bool exists(const QString &path) = 0;
    // Deleting never reports a failure.
    virtual void remove(const QString &path) = 0;
    // The file names (not paths) in `folder` matching one of the wildcard `patterns`, ignoring
    // case, sorted by name.
    virtual QStringList list(const QString &folder, const QStringList &patterns) = 0;

    // Makes sure `folder` can be listed: its drive is there and it is a readable folder.
    virtual bool openFolder(const QString &folder, QString &error) = 0;
    // The names of the folders inside `folder`, hidden ones left out, sorted without regard to
    // case; empty when it cannot be read.
    virtual QStringList subfolders(const QString &folder) = 0;
    // Creates the folder `path` (its parent must exist).
    virtual bool makeFolder(const QString &path, QString &error) = 0;

    // The drives or mounted volumes of the machine.
    virtual QList<Volume> volumes() = 0;
    // True when the drive that holds `path` is there and can be read.
    virtual bool isDriveAvailable(const QString &path) = 0;

    // Copies the file `from` to `to` in the steps above: the whole file is read, written to a
    // temporary file beside `to` and renamed over it when complete, so a copy that fails
    // half-way leaves the previous `to` intact.
    bool copy(const QString &from, const QString &to, QString &error);

    // Moves the file `from` to `to`, replacing `to`: on one drive a rename, which is never seen
    // half done; the folder is synced afterwards. The plain form copies and then deletes.
    virtual bool move(const QString &from, const QString &to, QString &error);

    // The file layer of the running program.
    static FileIo &standard();
};

// The real file system. A path on a drive letter ("a:/...") names a drive that does not exist
// on a system without drive letters, and is reported as unavailable instead of being taken as a
// folder named "a:".
class QtFileIo : public FileIo
{
public:
    bool readAll(const QString &path, QByteArray &bytes, QString &error) override;
    bool readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes,
                  QString &error) override;
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override;
    std::unique_ptr<Source> openSource(const QString &path, QString &error) override;
    bool exists(const QString &path) override;
    void remove(const QString &path) override;
    QStringList list(const QString &folder, const QStringList &patterns) override;
    bool openFolder(const QString &folder, QString &error) override;
    QStringList subfolders(const QString &folder) override;
    bool makeFolder(const QString &path, QString &error) override;
    bool move(const QString &from, const QString &to, QString &error) override;
    QList<Volume> volumes() override;
    bool isDriveAvailable(const QString &path) override;
};
