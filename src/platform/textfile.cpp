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
    return TextCodec::decode(m_bytes.mid(start, stop - start));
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
    qsizetype pos = m_pos;
    while (pos < m_bytes.size() && (m_bytes[pos] == ' ' || m_bytes[pos] == '\t'))
        ++pos;
    if (pos < m_bytes.size() && m_bytes[pos] == '"') {
        const qsizetype close = m_bytes.indexOf('"', pos + 1);
        qsizetype lineEnd = m_bytes.indexOf('\n', pos + 1);
        if (lineEnd < 0)
            lineEnd = m_bytes.size();
        const qsizetype stop = (close < 0 || close > lineEnd) ? lineEnd : close;
        QByteArray raw = m_bytes.mid(pos + 1, stop - pos - 1);
        if (raw.endsWith('\r') && stop == lineEnd)
            raw.chop(1);
        field = TextCodec::decode(raw);
        pos = stop < lineEnd ? stop + 1 : stop;
        // Skip up to the delimiter after the closing quote.
        while (pos < m_bytes.size() && m_bytes[pos] != ',' && m_bytes[pos] != '\n')
            ++pos;
    } else {
        qsizetype stop = pos;
        while (stop < m_bytes.size() && m_bytes[stop] != ',' && m_bytes[stop] != '\n')
            ++stop;
        field = TextCodec::decode(m_bytes.mid(pos, stop - pos)).trimmed();
        pos = stop;
    }
    if (pos < m_bytes.size())
        ++pos; // the comma or the line feed
    end = pos;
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
    m_lines << text;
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
        QString inner = text;
        inner.remove(QLatin1Char('"'));
        m_lines << QLatin1Char('"') + inner + QLatin1Char('"');
    } else {
        m_lines << text;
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
        if (replacement && replacement->write(bytes, error) && replacement->commit(error))
            return true;
        replacement.reset();
        if (m_mode == FileErrorMode::GiveUp || !showFileErrorPrompt(m_prompter, error))
            return false;
    }
}
