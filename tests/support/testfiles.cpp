/*
 * File helpers for fixtures. Lists of lines go through TextCodec to and from bytes, fixture
 * folders are found below the VARNOLITH_TEST_DATA path fixed at build time, and folders are copied
 * without their subfolders.
 */
#include "testfiles.h"

#include <QDir>
#include <QFile>

#include "platform/textcodec.h"

namespace TestFiles {

void writeLines(const QString &path, const QStringList &lines)
{
    writeBytes(path, TextCodec::joinLines(lines));
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // If the file can't be opened, nothing is written and no error is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList readLines(const QString &path)
{
    return TextCodec::splitLines(readBytes(path));
}

QString dataFolder(const QString &name)
{
    return QStringLiteral(VARNOLITH_TEST_DATA) + QLatin1Char('/') + name;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // QFile::copy does not overwrite, so a name already in `to` keeps its old content.
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
}

} // namespace TestFiles
