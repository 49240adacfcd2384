#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small helpers for fixtures: files in the data code page with CR LF lines.
namespace TestFiles {

void writeLines(const QString &path, const QStringList &lines);
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);
QStringList readLines(const QString &path);
// The folder of a fixture under tests/data.
QString dataFolder(const QString &name);
// Copies every file of `from` into `to`.
void copyFolder(const QString &from, const QString &to);

} // namespace TestFiles
