/*
 * Turns a table of strings into the bytes of a semicolon-separated file and writes the overall
 * list in that form. `encode` passes each cell through `field`, which first protects formula-like
 * text and then quotes it where needed. `suggestedPath` builds the file name from the list's
 * heading through `fileNamePart`. `write` joins `overallListTable` to `encode` and hands the bytes
 * to `replaceWholeFile`.
 */
#include "overallcsv.h"

#include <QDir>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "print/overalllist.h"
#include "print/printframe.h"
#include "state/workingstate.h"

namespace OverallCsv {

namespace {

bool looksLikeFormula(const QString &text)
{
    if (text.isEmpty() || !QStringLiteral("=+-@").contains(text.front()))
        return false;
    bool number = false;
    // A sign followed by a number is data, not a formula: "-1,5" and "+2" stay as they are, while
    // "=A1", "-x" and a lone "+" are marked.
    QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    return !number;
}

QString field(const QString &text)
{
    // The apostrophe is added before the quoting, so it stays inside the quotes.
    QString value = looksLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\n'))
        || value.contains(QLatin1Char('\r'))) {
        // Each quote is doubled inside a quoted field: a"b becomes "a""b".
        value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        value = QLatin1Char('"') + value + QLatin1Char('"');
    }
    return value;
}

// A name as part of a file name: letters and digits, every other run of characters one
// underscore.
QString fileNamePart(const QString &name)
{
    QString part;
    for (QChar c : name) {
        if (c.isLetterOrNumber())
            part += c;
        else if (!part.isEmpty() && !part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    // Trailing separators are removed, so a title ending in blanks or punctuation leaves no "_"
    // before the timestamp.
    while (part.endsWith(QLatin1Char('_')))
        part.chop(1);
    return part;
}

} // namespace

QByteArray encode(const QList<QStringList> &table)
{
    // The table starts with the byte-order mark named in the header; every row, the last one
    // included, ends in CR LF.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QStringList &row : table) {
        QStringList fields;
        for (const QString &text : row)
            fields << field(text);
        bytes += fields.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    return bytes;
}

QString suggestedPath(const WorkingState &state, const QDateTime &now)
{
    const QString name = fileNamePart(QStringLiteral("Gesamtliste ") + gradeListClass(state) + QLatin1Char(' ')
                                      + state.gradeList.title)
                         + QLatin1Char('_') + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    return Paths::join(state.programFile(QStringLiteral("Ausdrucke")), name + QStringLiteral(".csv"));
}

bool write(WorkingState &state, const QString &path)
{
    return replaceWholeFile(state.prompter, state.files, path, encode(overallListTable(state)));
}

} // namespace OverallCsv
