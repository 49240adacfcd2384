#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

#include "platform/fileio.h"

// The real file layer with failures put in on purpose. Every step is counted and logged, so a
// test can let a clean run tell how many steps an operation takes and then fail step N of it,
// once or for good; or a kind of step fails for every path that contains a given part.
//
// What a failed step leaves on the disk is what a real one would: a failed write writes half of
// its bytes first, as a write broken off by a full disk does; a failed flush or rename leaves
// the temporary file for the replacement to discard; a failed sync happens after the rename,
// so the target is then the new file although the step reports a failure.
class FaultyFileIo : public QtFileIo
{
public:
    // A failed Remove leaves the file where it is, silently, as deleting reports no failure;
    // removals are not counted as steps, only `failAt` makes them fail.
    enum class Step { Read, Create, Write, Flush, Commit, Sync, OpenFolder, MakeFolder, Remove,
                      Move };

    // Step number `n` (from 1, counted over every path) fails. With `forGood`, every later step
    // of the same kind on the same path fails too, so a retry meets the same failure.
    void failStep(int n, bool forGood);
    // `step` fails for paths containing `pathPart`; `times` = -1 fails it always.
    void failAt(Step step, const QString &pathPart, int times = -1);
    // No further failures; the count and the log go on.
    void clearFaults();

    // The steps so far, each as its kind and file name ("Write m9a.n07").
    const QStringList &steps() const { return m_steps; }
    int failures = 0;
    // Every version of a file that a replacement put in place, by path, in order: the states a
    // file passes through on the way to its last one.
    std::map<QString, QList<QByteArray>> committed;

    static QString stepName(Step step);

    bool readAll(const QString &path, QByteArray &bytes, QString &error) override;
    bool readHead(const QString &path, qsizetype maxBytes, QByteArray &bytes,
                  QString &error) override;
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override;
    // Reads the file whole through `readAll`, so a read fault hits the opening.
    std::unique_ptr<Source> openSource(const QString &path, QString &error) override
    {
        return FileIo::openSource(path, error);
    }
    bool openFolder(const QString &folder, QString &error) override;
    bool makeFolder(const QString &path, QString &error) override;
    void remove(const QString &path) override;
    // A failed move leaves both files as they were.
    bool move(const QString &from, const QString &to, QString &error) override;
    QList<Volume> volumes() override;
    bool isDriveAvailable(const QString &path) override;

    // A further volume in the drive list; an unavailable one reads as a missing drive.
    void addVolume(const QString &root, const QString &name, bool available);

    // Counts the step and tells whether it is due to fail now for `path`; the error then names
    // the step and the path.
    bool fails(Step step, const QString &path, QString &error);

private:
    struct Fault
    {
        Step step;
        QString pathPart;
        int times;
    };
    int m_failStep = 0;
    bool m_forGood = false;
    QList<Fault> m_faults;
    QStringList m_steps;
    QList<Volume> m_extraVolumes;
    QStringList m_unavailableRoots;
};
