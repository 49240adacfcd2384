/*
 * Prints a DBF table as tab-separated lines. With --structure, it prints the record count, the
 * header and record lengths and one line per field. Otherwise it prints a line of field names and
 * then one line per record, with each value trimmed. In both modes, incomplete records are
 * reported after the output, and the exit code is then a problem.
 */
#include <QFileInfo>

#include "classes/dbffile.h"
#include "platform/fileio.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// Blanks and zero bytes at both ends removed; the reader has already made every other character
// below 32 a blank.
QString trimmedValue(const QString &value)
{
    // For example, "  Anna" followed by two zero bytes becomes "Anna"; a value made only of
    // padding becomes empty.
    auto isPad = [](QChar c) { return c == QLatin1Char(' ') || c.unicode() == 0; };
    qsizetype start = 0;
    qsizetype end = value.size();
    while (start < end && isPad(value[start]))
        ++start;
    while (end > start && isPad(value[end - 1]))
        --end;
    return value.mid(start, end - start);
}

// A field name or type letter as a line can show it: characters below 32 as blanks.
QString printable(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return text;
}

void printStructure(const DbfTable &table)
{
    printLine(QStringLiteral("records\t%1").arg(table.recordCount));
    printLine(QStringLiteral("header\t%1").arg(table.headerLength));
    printLine(QStringLiteral("record\t%1").arg(table.recordLength));
    for (const DbfField &field : table.fields) {
        printLine(QStringLiteral("field\t%1\t%2\t%3\t%4")
                      .arg(printable(field.name), printable(QString(QLatin1Char(field.type))))
                      .arg(field.length)
                      .arg(field.decimals));
    }
}

} // namespace

int runDbf(const QStringList &arguments)
{
    // Two arguments mean an option followed by the path; with one, the only argument is the path.
    const bool structure = arguments.size() == 2;
    if (structure && arguments[0] != QLatin1String("--structure")) {
        printError(QStringLiteral("Unbekannte Option: ") + arguments[0]);
        return exitUsage;
    }
    const QString path = arguments.last();
    DbfReader reader(FileIo::standard(), path);
    QString error;
    switch (reader.open(error)) {
    case DbfStatus::Ok:
        break;
    case DbfStatus::NotDbf:
        printError(notDbfText(QFileInfo(path).fileName()));
        return exitProblem;
    case DbfStatus::ReadError:
        printError(error);
        return exitProblem;
    }
    const DbfTable &table = reader.table();
    if (structure) {
        printStructure(table);
    } else {
        QStringList names;
        for (const DbfField &field : table.fields)
            names << printable(field.name);
        printLine(names.join(QLatin1Char('\t')));
        QStringList values;
        // Records are numbered from 1 up to the number that can be read; a read error stops at
        // once, after the lines already printed.
        for (qint64 n = 1; n <= table.readableRecords(); ++n) {
            if (!reader.readRecord(n, values, error)) {
                printError(error);
                return exitProblem;
            }
            for (QString &value : values)
                value = trimmedValue(value);
            printLine(values.join(QLatin1Char('\t')));
        }
    }
    // Incomplete records are checked after printing, so partial output still appears but the exit
    // code reports a problem.
    const QString incomplete = incompleteRecordsText(table);
    if (!incomplete.isEmpty()) {
        printError(incomplete);
        return exitProblem;
    }
    return exitOk;
}
