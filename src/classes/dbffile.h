#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

#include "platform/fileio.h"

// dBASE III table files as the school-records programs exchange them: the reader takes any such
// file apart by byte positions, checking every count against the file's length; the writer
// builds the files the report-card program reads, byte for byte, in a buffer that its caller
// writes atomically.

// One field descriptor of a DBF file (stored in the header).
struct DbfField
{
    QString name;  // ASCII, at most 11 characters
    char type = 'C'; // "C" character, "N" numeric, "D" date, others possible
    int length = 0;  // bytes in each record, 1..255
    int decimals = 0;
};

// What the reader keeps of an opened file.
struct DbfTable
{
    quint32 recordCount = 0;   // as the header says (offset 4, four bytes)
    int headerLength = 0;      // offset of the first record
    int recordLength = 0;      // bytes per record, the deletion flag included
    QList<DbfField> fields;    // in file order
    quint32 completeRecords = 0; // records that lie wholly inside the file

    // The records that can be read: those of the count that are complete in the file.
    quint32 readableRecords() const { return std::min(recordCount, completeRecords); }
};

enum class DbfStatus {
    Ok,
    NotDbf,    // too short for a header, or a record too short for its fields
    ReadError, // the file could not be read; the error tells why
};

// 'Die Datei "<name>" ist keine gültige dBASE-Datei.'
QString notDbfText(const QString &fileName);
// The note for a file that holds fewer complete records than its header counts; empty when all
// of them are there.
QString incompleteRecordsText(const DbfTable &table);

// Reads the header and the field descriptors of `source`. The descriptors end at the terminator
// 13, at the header length or at the end of the file, whichever comes first; the fields read so
// far are kept.
DbfStatus readDbfStructure(FileIo::Source &source, DbfTable &table, QString &error);

// The values of record `n` (1-based, up to `readableRecords()`) in field order: every character
// below 32 becomes a blank, the DOS letters become Windows letters, and a date field's YYYYMMDD
// becomes DD.MM.YYYY (one of blanks and zeros only becomes empty). Values keep their blanks.
// The deletion flag is not looked at. False, with the error, when the record cannot be read.
bool readDbfRecord(FileIo::Source &source, const DbfTable &table, qint64 n, QStringList &values,
                   QString &error);

// A DBF file opened for one operation: its structure and its records by number. Reads go
// through a window of the file, so records read in order cost one system read per block, and
// `values` keeps its storage from one record to the next.
class DbfReader
{
public:
    DbfReader(FileIo &files, QString path);
    ~DbfReader();

    // Opens the file and reads its structure.
    DbfStatus open(QString &error);
    const DbfTable &table() const { return m_table; }
    bool readRecord(qint64 n, QStringList &values, QString &error);

private:
    FileIo &m_files;
    QString m_path;
    static constexpr qint64 kWindow = 64 * 1024;

    std::unique_ptr<FileIo::Source> m_source;
    DbfTable m_table;
    QByteArray m_window; // bytes of the file from m_windowStart on
    qint64 m_windowStart = 0;
};

// A new empty file with `fields`: version 3, date bytes 3, 1, 1, record count 0, header length
// 32 + 32 × fields + 2 (the terminator 13 and a byte 26 end it). False, leaving `file` empty,
// for a field list that no header can hold (no field, a length of 0 or above 255, a record or
// header beyond 65535 bytes).
bool createDbfFile(const QList<DbfField> &fields, QByteArray &file);

// Appends one record to the file in `file`: a blank deletion flag and `data` (cut or filled
// with blanks to the record length less one) at header length + record length × count, where
// the count is read from the bytes at offsets 4 and 5; then the new count is written as low
// byte, high byte, 0, 0. No byte follows the records. False, with `file` unchanged, when it holds
// no valid header, is shorter than its records, or already holds 65535 records.
bool appendDbfRecord(QByteArray &file, const QByteArray &data);

// The record data for `values` under `fields`: each value encoded, left-aligned and filled with
// blanks to its field's length, a longer one cut. A missing value is blanks.
QByteArray dbfRecordData(const QList<DbfField> &fields, const QStringList &values);
