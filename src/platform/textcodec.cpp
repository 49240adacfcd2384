/*
 * Converts text between Windows-1252 bytes and QString, one character per byte, and splits and
 * joins CR LF lines on that basis. Bytes 0x80..0x9F go through kHighControls in both directions,
 * every other byte is its own Latin-1 code point, and characters without a byte become '?'. The
 * DOS conversions compare against decoded DOS bytes, so they work on text that is already decoded.
 */
#include "textcodec.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; the undefined ones keep their C1 code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c)
{
    // Below 0x80 and in 0xA0..0xFF the code point is the byte itself, e.g. U+00E9 becomes byte
    // 0xE9; only the rest needs the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The eleven DOS codes and the Windows codes they stand for. Texts hold the DOS bytes as the
// characters those bytes decode to in Windows-1252, so both sides are compared as decoded bytes.
constexpr std::array<unsigned char, 11> kDosBytes = {128, 129, 130, 132, 135, 138,
                                                     142, 148, 153, 154, 225};
constexpr std::array<char16_t, 11> kAnsiLetters = {199, 252, 233, 228, 231, 232,
                                                   196, 246, 214, 220, 223};

char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHighControls[b - 0x80];
    return b;
}

} // namespace

namespace TextCodec {

QString decode(QByteArrayView bytes)
{
    // Windows-1252 is Latin-1 but for 0x80..0x9F: those few are mended after the fast copy.
    QString text = QString::fromLatin1(bytes.isNull() ? "" : bytes.data(), bytes.size());
    // Index i of the text is byte i, so only the positions that hold 0x80..0x9F are rewritten.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0)
            text[i] = QChar(decodeByte(b));
    }
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = in[i] < 0x80 ? static_cast<char>(in[i]) : encodeChar(in[i]);
    return bytes;
}

bool isEncodable(QChar c)
{
    // '?' itself encodes to '?', so it is accepted explicitly; for any other character a '?'
    // result means it has no byte.
    return c == u'?' || encodeChar(c.unicode()) != '?';
}

void appendLine(QByteArray &bytes, QStringView line)
{
    const qsizetype start = bytes.size();
    // The buffer grows once by the line length plus two for CR LF and is filled in place; a line
    // of 3 characters appends 5 bytes.
    bytes.resize(start + line.size() + 2);
    char *out = bytes.data() + start;
    const char16_t *in = line.utf16();
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = in[i] < 0x80 ? static_cast<char>(in[i]) : encodeChar(in[i]);
    out[line.size()] = '\r';
    out[line.size() + 1] = '\n';
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            lines << decode(bytes.mid(start));
            break;
        }
        qsizetype stop = end;
        // A CR is dropped only directly before the LF: "a\r\nb" gives "a" and "b". Content ending
        // in LF gives no empty last line, because the loop stops once start reaches the size.
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines << decode(bytes.mid(start, stop - start));
        start = end + 1;
    }
    return lines;
}

QStringList splitItemLines(const QByteArray &bytes)
{
    QStringList lines = splitLines(bytes);
    for (QString &line : lines)
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        appendLine(bytes, line);
    return bytes;
}

QString convertDosToAnsi(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Every DOS byte in the table decodes to 0x80 or above, so ASCII characters skip the
        // search.
        if (c.unicode() < 0x80)
            continue;
        for (std::size_t i = 0; i < kDosBytes.size(); ++i) {
            if (c.unicode() == decodeByte(kDosBytes[i])) {
                c = QChar(kAnsiLetters[i]);
                break;
            }
        }
    }
    return result;
}

QString convertAnsiToDos(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        for (std::size_t i = 0; i < kAnsiLetters.size(); ++i) {
            if (c.unicode() == kAnsiLetters[i]) {
                c = QChar(decodeByte(kDosBytes[i]));
                break;
            }
        }
    }
    return result;
}

} // namespace TextCodec
