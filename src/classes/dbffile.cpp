/*
 * Reads and writes dBASE tables. readDbfStructure parses the 32-byte header and the field
 * descriptors into a DbfTable, and the record readers turn one fixed-length record into one text
 * value per field. DbfReader keeps the source open together with a window of bytes, so consecutive
 * records are not each read from the file. createDbfFile, dbfRecordData and appendDbfRecord build
 * a file in memory: first a header without records, then each record as a flag byte followed by
 * the blank-padded field bytes. Header numbers are little-endian.
 */
#include "dbffile.h"

#include <algorithm>
#include <array>
#include <limits>

#include <QFileInfo>

#include "platform/textcodec.h"

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kTerminator = 13;
constexpr char kEndOfFile = 26;
constexpr int kMaxCount16 = 0xFFFF;

// Each byte is read unsigned, so bytes of 128 and above do not turn negative when shifted and
// combined.
quint32 byteAt(const QByteArray &bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

quint32 word16(const QByteArray &bytes, qsizetype offset)
{
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

quint32 word32(const QByteArray &bytes, qsizetype offset)
{
    // The low 16 bits come first: bytes 10 00 02 00 give 0x00020010.
    return word16(bytes, offset) | (word16(bytes, offset + 2) << 16);
}

void putWord16(QByteArray &bytes, qsizetype offset, quint32 value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

DbfField readDescriptor(const QByteArray &descriptor)
{
    DbfField field;
    // A name has at most 11 bytes and ends at the first zero byte. Type, length and decimals come
    // from bytes 11, 16 and 17, so a field is at most 255 bytes long.
    QByteArray name = descriptor.left(11);
    const qsizetype zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    field.name = QString::fromLatin1(name);
    field.type = descriptor[11];
    field.length = static_cast<int>(byteAt(descriptor, 16));
    field.decimals = static_cast<int>(byteAt(descriptor, 17));
    return field;
}

int fieldLengthSum(const QList<DbfField> &fields)
{
    int sum = 0;
    for (const DbfField &field : fields)
        sum += field.length;
    return sum;
}

// YYYYMMDD as DD.MM.YYYY, in place; a date of blanks and zeros only is no date.
void toDateText(QString &value)
{
    if (std::all_of(value.cbegin(), value.cend(),
                    [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('0'); })) {
        value.resize(0);
        return;
    }
    // A value of any other length is rearranged by position with mid and left, which return
    // shorter parts when the value is short.
    if (value.size() != 8) {
        value = value.mid(6, 2) + QLatin1Char('.') + value.mid(4, 2) + QLatin1Char('.')
            + value.left(4);
        return;
    }
    // The eight characters are copied out first, because resizing to ten and writing in place
    // would overwrite the source; "20040315" becomes "15.03.2004".
    std::array<char16_t, 8> raw{};
    std::copy_n(reinterpret_cast<const char16_t *>(value.constData()), 8, raw.begin());
    value.resize(10);
    char16_t *out = reinterpret_cast<char16_t *>(value.data());
    const char16_t date[10] = {raw[6], raw[7], u'.', raw[4], raw[5], u'.',
                               raw[0], raw[1], raw[2], raw[3]};
    std::copy_n(date, 10, out);
}

// The text of each byte of a value: a character below 32 as a blank, every other byte decoded
// from the Windows code page and then through the DOS letter conversion.
const std::array<char16_t, 256> &valueCharacters()
{
    // The table is built once, on first use, so decoding a value costs one lookup per byte.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b < 32 ? ' ' : b);
            t[b] = TextCodec::convertDosToAnsi(TextCodec::decode(QByteArrayView(&byte, 1)))
                       .at(0)
                       .unicode();
        }
        return t;
    }();
    return table;
}

// Fills `values` from the bytes of one record (after its deletion flag), reusing the storage
// the strings already have, so a loop over many records does not allocate for each.
void recordValues(const char *fieldBytes, const DbfTable &table, QStringList &values)
{
    const std::array<char16_t, 256> &characters = valueCharacters();
    // Each string is sized to its field's length and then written through its data pointer. pos
    // advances by each field's length, so the fields are read back to back in descriptor order.
    values.resize(table.fields.size());
    qsizetype pos = 0;
    for (qsizetype f = 0; f < table.fields.size(); ++f) {
        const DbfField &field = table.fields[f];
        QString &value = values[f];
        value.resize(field.length);
        char16_t *out = reinterpret_cast<char16_t *>(value.data());
        for (int i = 0; i < field.length; ++i)
            out[i] = characters[static_cast<unsigned char>(fieldBytes[pos + i])];
        // A date field is rewritten after the raw copy, which changes its length from 8 to 10, or
        // to 0 for an empty date.
        if (field.type == 'D')
            toDateText(value);
        pos += field.length;
    }
}

bool checkRecordNumber(const DbfTable &table, qint64 n, QString &error)
{
    // Records are counted from 1, and a table whose record length is below 1 has no record to
    // read.
    if (n >= 1 && n <= table.readableRecords() && table.recordLength >= 1)
        return true;
    error = QStringLiteral("Datensatz %1 fehlt in der Datei.").arg(n);
    return false;
}

qint64 recordOffset(const DbfTable &table, qint64 n)
{
    // Record 1 starts right after the header. With a 130-byte header and 41-byte records, record 3
    // starts at 130 + 41 * 2 = 212.
    return table.headerLength + qint64(table.recordLength) * (n - 1);
}

} // namespace

QString notDbfText(const QString &fileName)
{
    return QStringLiteral("Die Datei \"") + fileName
        + QStringLiteral("\" ist keine gültige dBASE-Datei.");
}

QString incompleteRecordsText(const DbfTable &table)
{
    // An empty text means that every record the header counts is complete.
    if (table.completeRecords >= table.recordCount)
        return {};
    return QStringLiteral("Die Datei enthält nur %1 vollständige Datensätze (laut Dateikopf %2).")
        .arg(table.completeRecords)
        .arg(table.recordCount);
}

DbfStatus readDbfStructure(FileIo::Source &source, DbfTable &table, QString &error)
{
    table = DbfTable();
    const qint64 size = source.size();
    QByteArray header;
    if (!source.read(0, kHeaderSize, header, error))
        return DbfStatus::ReadError;
    // A file shorter than the 32-byte header, or one whose stated header length is below 32, is
    // not taken as dBASE.
    if (header.size() < kHeaderSize)
        return DbfStatus::NotDbf;
    table.recordCount = word32(header, 4);
    table.headerLength = static_cast<int>(word16(header, 8));
    table.recordLength = static_cast<int>(word16(header, 10));
    if (table.headerLength < kHeaderSize)
        return DbfStatus::NotDbf;

    // The descriptors are read up to the header length but no further than the end of the file, so
    // a header length past the end still yields the descriptors that are present.
    const qint64 descriptorsEnd = std::min<qint64>(table.headerLength, size);
    QByteArray descriptors;
    if (!source.read(kHeaderSize, descriptorsEnd - kHeaderSize, descriptors, error))
        return DbfStatus::ReadError;
    // Descriptors are 32 bytes each and end at one that starts with byte 13; a trailing piece
    // shorter than 32 bytes is ignored.
    for (qsizetype pos = 0; pos + kDescriptorSize <= descriptors.size(); pos += kDescriptorSize) {
        if (descriptors[pos] == kTerminator)
            break;
        table.fields << readDescriptor(descriptors.mid(pos, kDescriptorSize));
    }
    // Every record holds one flag byte before its fields, so the record length must exceed the sum
    // of the field lengths by at least one.
    if (table.recordLength < 1 + fieldLengthSum(table.fields))
        return DbfStatus::NotDbf;
    // Complete records are the whole records after the header, capped at the quint32 range. A
    // 1000-byte file with a 130-byte header and 41-byte records holds 870 / 41 = 21.
    if (size > table.headerLength)
        table.completeRecords =
            static_cast<quint32>(std::min<qint64>((size - table.headerLength) / table.recordLength,
                                                  std::numeric_limits<quint32>::max()));
    return DbfStatus::Ok;
}

bool readDbfRecord(FileIo::Source &source, const DbfTable &table, qint64 n, QStringList &values,
                   QString &error)
{
    if (!checkRecordNumber(table, n, error)) {
        values.clear();
        return false;
    }
    QByteArray record;
    if (!source.read(recordOffset(table, n), table.recordLength, record, error)) {
        values.clear();
        return false;
    }
    if (record.size() < table.recordLength) {
        values.clear();
        error = QStringLiteral("Datensatz %1 ist unvollständig.").arg(n);
        return false;
    }
    // The first byte of the record is the flag and is skipped.
    recordValues(record.constData() + 1, table, values);
    return true;
}

DbfReader::DbfReader(FileIo &files, QString path) : m_files(files), m_path(std::move(path)) {}

DbfReader::~DbfReader() = default;

DbfStatus DbfReader::open(QString &error)
{
    // Opening again discards the previous table and the cached window before anything is read.
    m_table = DbfTable();
    m_window.clear();
    m_windowStart = 0;
    m_source = m_files.openSource(m_path, error);
    if (!m_source)
        return DbfStatus::ReadError;
    return readDbfStructure(*m_source, m_table, error);
}

bool DbfReader::readRecord(qint64 n, QStringList &values, QString &error)
{
    if (!m_source) {
        error = QStringLiteral("Datei nicht geöffnet: ") + QFileInfo(m_path).fileName();
        return false;
    }
    if (!checkRecordNumber(m_table, n, error)) {
        values.clear();
        return false;
    }
    const qint64 offset = recordOffset(m_table, n);
    const qint64 length = m_table.recordLength;
    // The window is read again only when the record does not lie wholly inside it. The new window
    // starts at this record and holds at least one record, so the records that follow are served
    // from memory. An empty window contains no record, so the first read always fills it.
    if (offset < m_windowStart || offset + length > m_windowStart + m_window.size()) {
        if (!m_source->read(offset, std::max(kWindow, length), m_window, error)) {
            m_window.clear();
            values.clear();
            return false;
        }
        m_windowStart = offset;
        // A short window after a fresh read means that the file ends inside this record.
        if (m_window.size() < length) {
            values.clear();
            error = QStringLiteral("Datensatz %1 ist unvollständig.").arg(n);
            return false;
        }
    }
    recordValues(m_window.constData() + (offset - m_windowStart) + 1, m_table, values);
    return true;
}

bool createDbfFile(const QList<DbfField> &fields, QByteArray &file)
{
    file.clear();
    // The header holds the 32-byte head, one 32-byte descriptor per field and two closing bytes,
    // the terminator and the end-of-file byte. Three fields give 32 + 96 + 2 = 130.
    const qint64 headerLength = kHeaderSize + qint64(kDescriptorSize) * fields.size() + 2;
    qint64 recordLength = 1;
    for (const DbfField &field : fields) {
        if (field.length < 1 || field.length > 255)
            return false;
        recordLength += field.length;
    }
    // Both lengths are stored in 16 bits, so larger values are refused, and so is a table without
    // fields.
    if (fields.isEmpty() || headerLength > kMaxCount16 || recordLength > kMaxCount16)
        return false;

    QByteArray bytes(headerLength, '\0');
    bytes[0] = 3;
    bytes[1] = 3;
    bytes[2] = 1;
    bytes[3] = 1;
    // The record count at bytes 4 to 7 stays zero until appendDbfRecord adds records. The decimal
    // places are not written.
    putWord16(bytes, 8, static_cast<quint32>(headerLength));
    putWord16(bytes, 10, static_cast<quint32>(recordLength));
    qsizetype pos = kHeaderSize;
    for (const DbfField &field : fields) {
        const QByteArray name = field.name.toLatin1().left(11);
        std::copy(name.cbegin(), name.cend(), bytes.begin() + pos);
        bytes[pos + 11] = field.type;
        bytes[pos + 16] = static_cast<char>(field.length);
        pos += kDescriptorSize;
    }
    // The end-of-file byte is the last byte counted in the header length, so the first append,
    // which truncates to the header length, keeps it.
    bytes[pos] = kTerminator;
    bytes[pos + 1] = kEndOfFile;
    file = bytes;
    return true;
}

bool appendDbfRecord(QByteArray &file, const QByteArray &data)
{
    if (file.size() < kHeaderSize)
        return false;
    // The count is read and written in 16 bits. Bytes 6 and 7 are zeroed after the write, so the
    // 32-bit count that readDbfStructure reads matches it.
    const quint32 count = word16(file, 4);
    const qint64 headerLength = word16(file, 8);
    const qint64 recordLength = word16(file, 10);
    // The new record goes right after the last counted one, and anything beyond that point is cut
    // off. With a 130-byte header, 41-byte records and 2 records, it starts at 212.
    const qint64 offset = headerLength + recordLength * count;
    if (headerLength < kHeaderSize || recordLength < 1 || count >= kMaxCount16
        || file.size() < offset)
        return false;
    // The data is cut to the field bytes, a blank flag byte is put in front, and the result is
    // padded with blanks to the full record length, so short data still makes a whole record.
    QByteArray record = data.left(recordLength - 1);
    record.prepend(' ');
    if (record.size() < recordLength)
        record.append(QByteArray(recordLength - record.size(), ' '));
    file.truncate(offset);
    file.append(record);
    putWord16(file, 4, count + 1);
    file[6] = 0;
    file[7] = 0;
    return true;
}

QByteArray dbfRecordData(const QList<DbfField> &fields, const QStringList &values)
{
    QByteArray data;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Each value is cut in encoded bytes to its field's length and padded with blanks.
        // values.value yields an empty string for a field past the end of the list.
        QByteArray value = TextCodec::encode(values.value(i)).left(fields[i].length);
        if (value.size() < fields[i].length)
            value.append(QByteArray(fields[i].length - value.size(), ' '));
        data.append(value);
    }
    return data;
}
