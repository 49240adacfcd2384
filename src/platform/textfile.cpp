#include "textfile.h"

#include <charconv>
#include <cstring>
#include <limits>

#include <QFileInfo>

#include "platform/fileio.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"

bool showFileErrorPrompt(Prompter &prompter, const QString &error)
{
    return prompter.ask(Prompter::Icon::Warning, Prompter::Buttons::RetryCancel,
                        QStringLiteral("Fehler aufgetreten"), error, Prompter::Answer::Retry)
        == Prompter::Answer::Retry;
}

bool readWholeFile(Prompter &prompter, FileIo &files, const QString &path, QByteArray &bytes)
{
    for (;;) {
        QString error;
        if (files.readAll(path, bytes, error))
            return true;
        if (!showFileErrorPrompt(prompter, error))
            return false;
    }
}

bool replaceWholeFile(Prompter &prompter, FileIo &files, const QString &path,
                      const QByteArray &bytes, FileErrorMode mode)
{
    for (;;) {
        QString error;
        auto replacement = files.beginReplace(path, error);
        if (replacement && replacement->write(bytes, error) && replacement->flush(error)
            && replacement->commit(error))
            return true;
        replacement.reset();
        if (mode == FileErrorMode::GiveUp || !showFileErrorPrompt(prompter, error))
            return false;
    }
}

namespace {

// A plain loop: the texts are short, a library search per character kind costs more.
bool hasBreak(QStringView text)
{
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// An item is one line: a carriage return or line feed inside it becomes a blank, on reading and
// on writing alike, so it can never shift the later items of a file.
QString withoutBreaks(QString text)
{
    if (!hasBreak(text))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// True when a plain field would not read back as `text`: the reader ends a field at the first
// comma, drops the blanks around it (every character that QChar::isSpace() counts) and takes a
// leading double quote as the start of a quoted field.
bool needsQuotes(QStringView text)
{
    return !text.isEmpty()
        && (text.front().isSpace() || text.back().isSpace() || text.front() == u'"'
            || text.contains(u','));
}

// `text` in double quotes, each double quote inside doubled.
QString quoted(QString text)
{
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

TextFileReader::TextFileReader(Prompter &prompter, FileIo &files, QString path, FileErrorMode mode)
    : m_prompter(prompter), m_files(files), m_path(std::move(path)), m_mode(mode)
{
}

bool TextFileReader::fail(const QString &error)
{
    if (m_cancelled)
        return false;
    if (m_mode == FileErrorMode::GiveUp || !showFileErrorPrompt(m_prompter, error)) {
        m_cancelled = true;
        return false;
    }
    return true;
}

bool TextFileReader::open()
{
    while (!m_cancelled) {
        QString error;
        if (m_files.readAll(m_path, m_bytes, error)) {
            m_pos = 0;
            return true;
        }
        if (!fail(error))
            return false;
    }
    return false;
}

bool TextFileReader::reload()
{
    QByteArray bytes;
    QString error;
    if (!m_files.readAll(m_path, bytes, error))
        return false;
    m_bytes = bytes;
    return true;
}

bool TextFileReader::atEnd() const
{
    return m_pos >= m_bytes.size();
}

qsizetype TextFileReader::lineEnd(qsizetype start, qsizetype &next) const
{
    qsizetype end = m_bytes.indexOf('\n', start);
    if (end < 0) {
        next = m_bytes.size();
        end = m_bytes.size();
    } else {
        next = end + 1;
    }
    if (end > start && m_bytes[end - 1] == '\r')
        --end;
    return end;
}

QString TextFileReader::lineAt(qsizetype start, qsizetype &next) const
{
    const qsizetype stop = lineEnd(start, next);
    return withoutBreaks(TextCodec::decode(QByteArrayView(m_bytes).sliced(start, stop - start)));
}

std::optional<qint16> TextFileReader::plainInteger(qsizetype start, qsizetype &next) const
{
    // Blanks and tabs anywhere, an optional minus sign first, then digits only: the form every
    // stored integer line has. Anything else is left to the general number reading.
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    bool negative = false;
    int digits = 0;
    qint64 value = 0;
    qsizetype i = start;
    for (; i < size && data[i] != '\n'; ++i) {
        const char c = data[i];
        if (c == ' ' || c == '\t')
            continue;
        if (c >= '0' && c <= '9') {
            if (++digits > 18)
                return std::nullopt;
            value = value * 10 + (c - '0');
        } else if (c == '-' && digits == 0 && !negative) {
            negative = true;
        } else if (c != '\r' || (i + 1 != size && data[i + 1] != '\n')) {
            // A CR counts only as part of the line end; one inside the line is no plain form.
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    next = i < size ? i + 1 : size;
    return static_cast<qint16>(value);
}

template<typename Take>
bool TextFileReader::readItem(Take take)
{
    while (!m_cancelled) {
        const QString problem =
            atEnd() ? QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path) : take();
        if (problem.isEmpty())
            return true;
        if (!fail(problem))
            return false;
        reload();
    }
    return false;
}

bool TextFileReader::readLine(QString &line)
{
    return readItem([&]() -> QString {
        qsizetype next = 0;
        line = lineAt(m_pos, next);
        m_pos = next;
        return QString();
    });
}

bool TextFileReader::nextField(QString &field, qsizetype &end) const
{
    // The field is parsed on the decoded rest of the line; the byte position advances by the
    // same count, since the code page has one byte per character.
    qsizetype lineEnd = m_bytes.indexOf('\n', m_pos);
    if (lineEnd < 0)
        lineEnd = m_bytes.size();
    qsizetype restEnd = lineEnd;
    if (restEnd > m_pos && m_bytes[restEnd - 1] == '\r')
        --restEnd;
    const QString rest =
        withoutBreaks(TextCodec::decode(QByteArrayView(m_bytes).sliced(m_pos, restEnd - m_pos)));
    qsizetype pos = 0;
    while (pos < rest.size() && rest[pos].isSpace())
        ++pos;
    qsizetype stop = 0;
    if (pos < rest.size() && rest[pos] == QLatin1Char('"')) {
        // Up to the next single double quote; a doubled one inside stands for one quote.
        field.clear();
        qsizetype close = -1;
        for (qsizetype i = pos + 1; i < rest.size(); ++i) {
            if (rest[i] != QLatin1Char('"')) {
                field += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == QLatin1Char('"')) {
                field += rest[i];
                ++i;
            } else {
                close = i;
                break;
            }
        }
        stop = close < 0 ? rest.size() : rest.indexOf(QLatin1Char(','), close + 1);
    } else {
        stop = rest.indexOf(QLatin1Char(','), pos);
        field = rest.mid(pos, (stop < 0 ? rest.size() : stop) - pos).trimmed();
    }
    if (stop < 0)
        stop = rest.size();
    // Past the comma, or past the line end.
    end = stop < rest.size() ? m_pos + stop + 1 : lineEnd + 1;
    if (end > m_bytes.size())
        end = m_bytes.size();
    return true;
}

bool TextFileReader::readField(QString &field)
{
    return readItem([&]() -> QString {
        qsizetype end = 0;
        nextField(field, end);
        m_pos = end;
        return QString();
    });
}

bool TextFileReader::readCheckedField(QString &field, bool (*valid)(const QString &),
                                      const QString &problem)
{
    return readItem([&]() -> QString {
        QString candidate;
        qsizetype end = 0;
        nextField(candidate, end);
        if (!valid(candidate))
            return problem + QStringLiteral(" \"") + candidate + QStringLiteral("\" in ") + fileName(m_path);
        field = candidate;
        m_pos = end;
        return QString();
    });
}

bool TextFileReader::readInteger(qint16 &value)
{
    return readItem([&]() -> QString {
        QString field;
        qsizetype end = 0;
        nextField(field, end);
        const auto number = Numbers::strictValue(field);
        const auto integer = number ? Numbers::toInt16(*number) : std::nullopt;
        if (!integer)
            return QStringLiteral("Ungültige Zahl \"") + field + QStringLiteral("\" in ") + fileName(m_path);
        value = *integer;
        m_pos = end;
        return QString();
    });
}

bool TextFileReader::readNumber(double &value)
{
    QString field;
    if (!readField(field))
        return false;
    value = Numbers::strictValue(field).value_or(0.0);
    return true;
}

bool TextFileReader::readLineInteger(qint16 &value)
{
    return readItem([&]() -> QString {
        qsizetype next = 0;
        if (const auto plain = plainInteger(m_pos, next)) {
            value = *plain;
            m_pos = next;
            return QString();
        }
        const QString line = lineAt(m_pos, next);
        QString compact = line;
        compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        const auto number = Numbers::strictValue(compact);
        const auto integer = number ? Numbers::toInt16(*number) : std::nullopt;
        if (!integer)
            return QStringLiteral("Ungültige Zahl \"") + line + QStringLiteral("\" in ") + fileName(m_path);
        value = *integer;
        m_pos = next;
        return QString();
    });
}

TextFileWriter::TextFileWriter(Prompter &prompter, FileIo &files, QString path, FileErrorMode mode)
    : m_prompter(prompter), m_files(files), m_path(std::move(path)), m_mode(mode)
{
}

void TextFileWriter::line(const QString &text)
{
    TextCodec::appendLine(m_bytes, withoutBreaks(text));
}

void TextFileWriter::integerLine(int value, bool padded)
{
    // The text of " 17" / "-3": ASCII, so it goes to the bytes as it is.
    char text[16]; // blank, 11 characters of the number at most, blank, CR LF
    char *end = text;
    if (value >= 0)
        *end++ = ' ';
    end = std::to_chars(end, text + 12, value).ptr;
    if (padded)
        *end++ = ' ';
    *end++ = '\r';
    *end++ = '\n';
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + (end - text));
    std::memcpy(m_bytes.data() + at, text, end - text);
}

void TextFileWriter::integer(int value)
{
    integerLine(value, false);
}

void TextFileWriter::paddedInteger(int value)
{
    integerLine(value, true);
}

void TextFileWriter::number(double value)
{
    TextCodec::appendLine(m_bytes, Numbers::withSign(value));
}

void TextFileWriter::field(const QString &text)
{
    const QString plain = withoutBreaks(text);
    TextCodec::appendLine(m_bytes, needsQuotes(plain) ? quoted(plain) : plain);
}

void TextFileWriter::trimmedField(const QString &text)
{
    const QString plain = withoutBreaks(text);
    const QString inner = plain.trimmed();
    TextCodec::appendLine(m_bytes, needsQuotes(inner) ? quoted(inner) : plain);
}

bool TextFileWriter::commit()
{
    return replaceWholeFile(m_prompter, m_files, m_path, m_bytes, m_mode);
}
