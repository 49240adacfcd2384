#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QStringList>

// The 8-bit code page of the data files (Windows-1252) and the DOS letters of the files of the
// report-card programs. Decoding and encoding are exact inverses for all 256 byte values: the
// five bytes that Windows-1252 leaves undefined map to the C1 code points of the same value.
namespace TextCodec {

QString decode(QByteArrayView bytes);
// Characters outside the code page become "?".
QByteArray encode(QStringView text);
// True when `c` has a byte of its own in the code page (encodes to something other than "?").
bool isEncodable(QChar c);
// Appends `line` encoded and ended by CR LF to `bytes`.
void appendLine(QByteArray &bytes, QStringView line);

// Splits file content into lines at CR LF (a lone LF ends a line too); a last line without
// line end still counts, an empty content has no line.
QStringList splitLines(const QByteArray &bytes);
// The same for files of one item a line, as TextFileWriter::line writes them: a carriage return
// left inside a line reads as the blank the writer stores for it.
QStringList splitItemLines(const QByteArray &bytes);
// Joins the lines, each ended by CR LF, and encodes them.
QByteArray joinLines(const QStringList &lines);

// The eleven DOS letters Ç ü é ä ç è Ä ö Ö Ü ß and their Windows-1252 codes; every other
// character stays as it is, capital and small letters are distinct.
QString convertDosToAnsi(const QString &text);
QString convertAnsiToDos(const QString &text);

} // namespace TextCodec
