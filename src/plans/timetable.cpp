/*
 * Converts the 45 period texts of a Timetable to and from the lines of "plan.quc", and reads or
 * replaces that file through FileIo under the prompter's error questions. Saving cleans each text
 * and converts it to the DOS code page before appending it as a line. Loading splits the lines,
 * keeps at most 45 of them and converts each one back, so a file written here reads back into the
 * same slots.
 */
#include "timetable.h"

#include <QDir>

#include "platform/fileio.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"

QString Timetable::dayName(int day)
{
    static const char *const names[days] = {"MO", "DI", "MI", "DO", "FR"};
    // An index outside 0..4, such as -1 or 5, gives an empty text instead of reading past the
    // array.
    return day >= 0 && day < days ? QString::fromLatin1(names[day]) : QString();
}

QString timetablePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("plan.quc"));
}

QString cleanPeriodText(const QString &text)
{
    QString clean = text;
    // The pair "\r\n" is replaced before the single characters, so a Windows line break becomes
    // one blank, not two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean;
}

int parseTimetableFile(const QByteArray &bytes, Timetable &timetable)
{
    for (QString &text : timetable.texts)
        text.clear();
    const QStringList lines = TextCodec::splitLines(bytes);
    // Lines past the 45th are ignored; a file of 40 lines fills texts 0 to 39, leaves 40 to 44
    // empty from the clearing above, and returns 40.
    const int count = int(std::min<qsizetype>(lines.size(), Timetable::count));
    for (int i = 0; i < count; ++i)
        timetable.texts[std::size_t(i)] = TextCodec::convertDosToAnsi(lines[i]);
    return count;
}

QByteArray timetableFileBytes(const Timetable &timetable)
{
    QByteArray bytes;
    for (const QString &text : timetable.texts)
        TextCodec::appendLine(bytes, TextCodec::convertAnsiToDos(cleanPeriodText(text)));
    return bytes;
}

TimetableLoad loadTimetable(Prompter &prompter, FileIo &files, const QString &folder,
                            Timetable &timetable, int *linesRead)
{
    const QString path = timetablePath(folder);
    if (linesRead)
        *linesRead = 0;
    // The texts are emptied before the existence check, so Missing and Unreadable both hand back
    // an all-empty timetable.
    for (QString &text : timetable.texts)
        text.clear();
    if (!files.exists(path))
        return TimetableLoad::Missing;
    QByteArray bytes;
    if (!readWholeFile(prompter, files, path, bytes))
        return TimetableLoad::Unreadable;
    const int count = parseTimetableFile(bytes, timetable);
    if (linesRead)
        *linesRead = count;
    return TimetableLoad::Read;
}

bool saveTimetable(Prompter &prompter, FileIo &files, const QString &folder,
                   const Timetable &timetable)
{
    const QString path = timetablePath(folder);
    return replaceWholeFile(prompter, files, path, timetableFileBytes(timetable));
}
