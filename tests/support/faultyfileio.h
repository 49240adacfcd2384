#pragma once

#include <QList>
#include <QString>

#include "platform/fileio.h"

// The real file layer with failures put in on purpose: a chosen step fails for every path that
// contains a given part, a given number of times or always. A failed write first writes half
// of its bytes, as a copy broken off half-way does.
class FaultyFileIo : public QtFileIo
{
public:
    enum class Step { Read, Create, Write, Commit, OpenFolder, MakeFolder };

    // `step` fails for paths containing `pathPart`; `times` = -1 fails it always.
    void failAt(Step step, const QString &pathPart, int times = -1);
    // Extra drives for the drive list; `available` false makes them unreadable.
    void addVolume(const QString &root, const QString &name, bool available);

    int failures = 0;

    bool readAll(const QString &path, QByteArray &bytes, QString &error) override;
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override;
    bool openFolder(const QString &folder, QString &error) override;
    bool makeFolder(const QString &path, QString &error) override;
    QList<Volume> volumes() override;
    bool isDriveAvailable(const QString &path) override;

    // True when the step is due to fail now for `path`; counts the failure.
    bool fails(Step step, const QString &path, QString &error);

private:
    struct Fault
    {
        Step step;
        QString pathPart;
        int times;
    };
    QList<Fault> m_faults;
    QList<Volume> m_extraVolumes;
    QStringList m_unavailableRoots;
};
