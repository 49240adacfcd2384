#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/fileio.h"

// The real file layer with failures put in on purpose. Every step is counted and logged, so a
// test can let a clean run tell how many steps an operation takes and then fail step N of it,
// once or for good; or a kind of step fails for every path that contains a given part, a given
// number of times or always.
//
// A failed step leaves on the disk what a real one would: a failed write writes half of its
// bytes first, as a write broken off by a full disk does; a failed flush or commit (the rename)
// leaves the temporary file for the replacement to discard; a failed sync comes after the
// rename, so the target is then the new file although the step reports a failure.
class FaultyFileIo : public QtFileIo
{
public:
    enum class Step { Read, Create, Write, Flush, Commit, Sync, OpenFolder, MakeFolder };

    // Step number `n` (from 1, counted over every path since this object was made) fails.
    // With `forGood`, every later step of the same kind on the same file fails too, so a retry
    // meets the same failure.
    void failStep(int n, bool forGood);
    // `step` fails for paths containing `pathPart`; `times` = -1 fails it always.
    void failAt(Step step, const QString &pathPart, int times = -1);
    // No further failures; the count and the log go on.
    void clearFaults();
    // Extra drives for the drive list; `available` false makes them unreadable.
    void addVolume(const QString &root, const QString &name, bool available);

    // Every step so far, as its kind and file name ("Write m9a.n07").
    const QStringList &steps() const { return m_steps; }
    int failures = 0;

    static QString stepName(Step step);

    bool readAll(const QString &path, QByteArray &bytes, QString &error) override;
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override;
    bool openFolder(const QString &folder, QString &error) override;
    bool makeFolder(const QString &path, QString &error) override;
    QList<Volume> volumes() override;
    bool isDriveAvailable(const QString &path) override;

    // Counts the step and tells whether it is due to fail now for `path`; the error then names
    // the step and the path, and the failure is counted.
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
