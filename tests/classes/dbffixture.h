#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "classes/dbffile.h"
#include "platform/textcodec.h"

// dBASE files for the tests, built by the program's own writer (which a test compares with a
// fixture byte for byte): fields given as "NAME:C:14", records as their values in the Windows
// code page, written in the DOS code page. A record whose first value starts with "*" is marked
// deleted (the star is dropped from the value).
namespace DbfFixture {

inline QList<DbfField> fields(const QStringList &layouts)
{
    QList<DbfField> list;
    for (const QString &layout : layouts) {
        const QStringList parts = layout.split(QLatin1Char(':'));
        DbfField field;
        field.name = parts[0];
        field.type = parts[1].toLatin1().at(0);
        field.length = parts[2].toInt();
        list << field;
    }
    return list;
}

inline QByteArray file(const QStringList &fieldLayout, const QList<QStringList> &records)
{
    const QList<DbfField> list = fields(fieldLayout);
    QByteArray bytes;
    createDbfFile(list, bytes);
    for (QStringList values : records) {
        bool deleted = false;
        if (!values.isEmpty() && values[0].startsWith(QLatin1Char('*'))) {
            deleted = true;
            values[0].remove(0, 1);
        }
        for (QString &value : values)
            value = TextCodec::convertAnsiToDos(value);
        const qsizetype start = bytes.size();
        appendDbfRecord(bytes, dbfRecordData(list, values));
        if (deleted)
            bytes[start] = '*';
    }
    return bytes;
}

// The field layout of an export file of the school-records program.
inline QStringList sktransFields()
{
    return {QStringLiteral("ZUNAME_S:C:20"), QStringLiteral("VORNAME_S:C:20"),
            QStringLiteral("GESCHLECHT:C:10"), QStringLiteral("GEBURTSTAG:D:8"),
            QStringLiteral("STAATSANGE:C:10"), QStringLiteral("RELUNTER:C:3"),
            QStringLiteral("KLASSE:C:14"), QStringLiteral("LEHRER:C:20")};
}

} // namespace DbfFixture
