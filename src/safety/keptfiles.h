#pragma once

#include <QString>
#include <QStringList>

class FileIo;
struct WorkingState;

// Keeps files of the program folder before an operation replaces or deletes them: each is copied
// atomically into one folder of the program folder named for the operation and its moment
// ("Vor dem Rücklesen 2007-09-03 14-05-09"), read back and compared. The folder is made with the
// first file kept; the first state of a file kept in that folder is the one that stays.
class FileKeeper
{
public:
    // Keeps into the folder `folderName` of the program folder, which the caller has chosen.
    FileKeeper(WorkingState &state, QString folderName);

    // A keeper for one run of an operation: its folder is `baseName`, or `baseName` with " (2)",
    // " (3)" ... when a file or folder of that name is there when the first file is kept, so a
    // run never shares its folder with an earlier one.
    static FileKeeper forRun(WorkingState &state, const QString &baseName);

    // Copies the file `name` at `path` into the folder. True only when the folder then holds a
    // file `name` with exactly the bytes of `path`: a file of that name already there counts
    // only when its bytes are the same. False, with the error, when the folder cannot be made,
    // the copy fails or differs; the file itself is never touched.
    bool keep(const QString &name, const QString &path, QString &error);

    // The folder's path.
    QString folder() const;

    // The names of the files kept so far.
    const QStringList &kept() const { return m_kept; }

    // `base` when no file or folder of that name is in `parent`, else `base` with " (2)",
    // " (3)" ... appended, the first that is free.
    static QString freeFolderName(FileIo &files, const QString &parent, const QString &base);

private:
    WorkingState &m_state;
    QString m_folderName;
    bool m_ownFolder = false; // the folder name is made free at the first keep
    bool m_folderMade = false;
    QStringList m_kept;
};

// A folder in which files are kept before they are replaced or deleted ("Vor dem ... <date>
// <time>" in the program folder). Each file is copied there atomically and read back; only a
// copy equal byte for byte counts as kept.
class KeptFiles
{
public:
    // `folder` is the full path of the folder; it is made at the first file kept.
    KeptFiles(FileIo &files, QString folder);

    // `base` when no file or folder of that name is in `parent`, else `base` with " (2)",
    // " (3)" ... appended, the first that is free.
    static QString freeFolderName(FileIo &files, const QString &parent, const QString &base);

    // Keeps the file `path` under its own name, in `subfolder` of the folder when that is not
    // empty. False, with the reason in `error`, when the copy failed or differs.
    bool keep(const QString &path, const QString &subfolder, QString &error);

    const QString &folder() const { return m_folder; }
    // The files kept so far, as paths inside the folder ("Abgleichpfad 1/9a07.quk").
    const QStringList &kept() const { return m_kept; }

private:
    bool makeFolder(const QString &path, QString &error);

    FileIo &m_files;
    QString m_folder;
    QStringList m_made;
    QStringList m_kept;
};
