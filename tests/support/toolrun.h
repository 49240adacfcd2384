#pragma once

#include <map>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The companion tool run as a process, as a script or the lead's checks run it: without a
// display, its standard input closed (/dev/null) or, with `ToolInput::Open`, a pipe that stays
// open and never delivers a byte, so a run that waited for an answer would never end.
enum class ToolInput { Closed, Open };

struct ToolRun
{
    int exitCode = -1; // -1: did not end in time and was killed; -2: crashed
    QString out;
    QString err;

    QStringList outLines() const;
    QStringList errLines() const;
};

ToolRun runTool(const QStringList &arguments, ToolInput input = ToolInput::Closed,
                int timeoutMs = 60000);

// The tool run with `input` written to its standard input, which is closed after it (a password
// line).
ToolRun runToolWithInput(const QStringList &arguments, const QByteArray &input,
                         int timeoutMs = 60000);

// Every file and folder below `folder`, by its path relative to `folder`, with the bytes of each
// file (a folder has none): two snapshots are equal when nothing below was written.
std::map<QString, QByteArray> folderSnapshot(const QString &folder);
