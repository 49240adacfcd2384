#include "textfile.h"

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

namespace {

// An item is one line: a carriage return or line feed inside it becomes a blank, on reading and
// on writing alike, so it can never shift the later items of a file.
QString withoutBreaks(QString text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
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

QString TextFileReader::lineAt(qsizetype start, qsizetype &next) const
{
    qsizetype end = m_bytes.indexOf('\n', start);
    if (end < 0) {
        next = m_bytes.size();
        end = m_bytes.size();
    } else {
        next = end + 1;
    }
    qsizetype stop = end;
    if (stop > start && m_bytes[stop - 1] == '\r')
        --stop;
    return withoutBreaks(TextCodec::decode(m_bytes.mid(start, stop - start)));
}

bool TextFileReader::readLine(QString &line)
{
    while (!m_cancelled) {
        if (!atEnd()) {
            qsizetype next = 0;
            line = lineAt(m_pos, next);
            m_pos = next;
            return true;
        }
        if (!fail(QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path)))
            return false;
        reload();
    }
    return false;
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
    const QString rest = withoutBreaks(TextCodec::decode(m_bytes.mid(m_pos, restEnd - m_pos)));
    qsizetype pos = 0;
    while (pos < rest.size() && rest[pos].isSpace())
        ++pos;
    qsizetype stop = 0;
    if (pos < rest.size() && rest[pos] == QLatin1Char('"')) {
        const qsizetype close = rest.indexOf(QLatin1Char('"'), pos + 1);
        QString inner = rest.mid(pos + 1, (close < 0 ? rest.size() : close) - pos - 1);
        field = inner;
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
    while (!m_cancelled) {
        if (!atEnd()) {
            qsizetype end = 0;
            nextField(field, end);
            m_pos = end;
            return true;
        }
        if (!fail(QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path)))
            return false;
        reload();
    }
    return false;
}

bool TextFileReader::readCheckedField(QString &field, bool (*valid)(const QString &),
                                      const QString &problem)
{
    while (!m_cancelled) {
        if (atEnd()) {
            if (!fail(QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path)))
                return false;
            reload();
            continue;
        }
        QString candidate;
        qsizetype end = 0;
        nextField(candidate, end);
        if (valid(candidate)) {
            field = candidate;
            m_pos = end;
            return true;
        }
        if (!fail(problem + QStringLiteral(" \"") + candidate + QStringLiteral("\" in ")
                  + fileName(m_path)))
            return false;
        reload();
    }
    return false;
}

bool TextFileReader::readInteger(qint16 &value)
{
    while (!m_cancelled) {
        if (atEnd()) {
            if (!fail(QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path)))
                return false;
            reload();
            continue;
        }
        QString field;
        qsizetype end = 0;
        nextField(field, end);
        const auto number = Numbers::strictValue(field);
        const auto integer = number ? Numbers::toInt16(*number) : std::nullopt;
        if (integer) {
            value = *integer;
            m_pos = end;
            return true;
        }
        if (!fail(QStringLiteral("Ungültige Zahl \"") + field + QStringLiteral("\" in ")
                  + fileName(m_path)))
            return false;
        reload();
    }
    return false;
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
    while (!m_cancelled) {
        if (atEnd()) {
            if (!fail(QStringLiteral("Unerwartetes Dateiende in ") + fileName(m_path)))
                return false;
            reload();
            continue;
        }
        qsizetype next = 0;
        const QString line = lineAt(m_pos, next);
        QString compact = line;
        compact.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        const auto number = Numbers::strictValue(compact);
        const auto integer = number ? Numbers::toInt16(*number) : std::nullopt;
        if (integer) {
            value = *integer;
            m_pos = next;
            return true;
        }
        if (!fail(QStringLiteral("Ungültige Zahl \"") + line + QStringLiteral("\" in ")
                  + fileName(m_path)))
            return false;
        reload();
    }
    return false;
}

TextFileWriter::TextFileWriter(Prompter &prompter, FileIo &files, QString path, FileErrorMode mode)
    : m_prompter(prompter), m_files(files), m_path(std::move(path)), m_mode(mode)
{
}

void TextFileWriter::line(const QString &text)
{
    m_lines << withoutBreaks(text);
}

void TextFileWriter::integer(int value)
{
    m_lines << (value >= 0 ? QLatin1Char(' ') + QString::number(value) : QString::number(value));
}

void TextFileWriter::paddedInteger(int value)
{
    integer(value);
    m_lines.back() += QLatin1Char(' ');
}

void TextFileWriter::number(double value)
{
    m_lines << Numbers::withSign(value);
}

void TextFileWriter::field(const QString &text)
{
    if (text.contains(QLatin1Char(',')) || text.trimmed().startsWith(QLatin1Char('"'))) {
        QString inner = withoutBreaks(text);
        inner.remove(QLatin1Char('"'));
        m_lines << QLatin1Char('"') + inner + QLatin1Char('"');
    } else {
        m_lines << withoutBreaks(text);
    }
}

bool TextFileWriter::commit()
{
    // A failed step discards the temporary file; Retry starts the replacement over, which
    // repeats the failed step on a clean new file.
    const QByteArray bytes = TextCodec::joinLines(m_lines);
    for (;;) {
        QString error;
        auto replacement = m_files.beginReplace(m_path, error);
        if (replacement && replacement->write(bytes, error) && replacement->flush(error)
            && replacement->commit(error))
            return true;
        replacement.reset();
        if (m_mode == FileErrorMode::GiveUp || !showFileErrorPrompt(m_prompter, error))
            return false;
    }
}
