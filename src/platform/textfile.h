#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

class FileIo;
class Prompter;

// How a file routine meets a failed step: with the common file error prompt (Retry repeats the
// step, Cancel gives the operation up), or silently giving up at once.
enum class FileErrorMode { Prompt, GiveUp };

// Shows the common file error prompt for `error`: true for Retry, false for Cancel (or Esc).
bool showFileErrorPrompt(Prompter &prompter, const QString &error);

// Reads the whole file at `path` into `bytes` under the file error prompt; false when the user
// cancelled.
bool readWholeFile(Prompter &prompter, FileIo &files, const QString &path, QByteArray &bytes);

// Replaces the file at `path` by `bytes` in one step under the file error prompt: a failed step
// discards the temporary file and Retry starts the replacement over on a clean new one. False
// when the user cancelled or, with `GiveUp`, at the first failure.
bool replaceWholeFile(Prompter &prompter, FileIo &files, const QString &path,
                      const QByteArray &bytes, FileErrorMode mode = FileErrorMode::Prompt);

// Reads a data file item by item under the file error prompt. The file is read whole when it is
// opened; a failed read (the file ends early, an integer that is no number) prompts, and Retry
// reads the file again and repeats the same item, so a file mended meanwhile is taken up.
// Every read returns false once the user has cancelled; `cancelled()` tells it apart.
class TextFileReader
{
public:
    TextFileReader(Prompter &prompter, FileIo &files, QString path,
                   FileErrorMode mode = FileErrorMode::Prompt);

    bool open();
    // True when no further item follows.
    bool atEnd() const;
    bool cancelled() const { return m_cancelled; }

    // The rest of the present line, blanks included.
    bool readLine(QString &line);
    // Text up to the next comma or line end without surrounding blanks; a field that begins with
    // a double quote ends at the next single double quote, a doubled one inside it stands for one
    // quote, and whatever follows the closing quote up to the next comma is dropped.
    bool readField(QString &field);
    // A field that must pass `valid`; another value fails like a missing item, with
    // `problem` and the value in the prompt, and the target keeps its value.
    bool readCheckedField(QString &field, bool (*valid)(const QString &), const QString &problem);
    // A field as a 16-bit integer; an empty field is 0, anything else that is no number fails.
    bool readInteger(qint16 &value);
    // A field as a number; a field that is no number reads as 0.
    bool readNumber(double &value);
    // A whole line as a 16-bit integer: its numeric value, blanks ignored, rounded.
    bool readLineInteger(qint16 &value);

    const QString &path() const { return m_path; }

private:
    bool fail(const QString &error);
    bool reload();
    // Reads one item with `take`, which takes it and returns an empty text, or returns the text
    // of the failure. The end of the file and each failure meet the file error prompt; Retry
    // reads the file again and repeats the item.
    template<typename Take>
    bool readItem(Take take);
    bool nextField(QString &field, qsizetype &end) const;
    // The end of the line at `start` (before its CR LF) and in `next` the start of the next one.
    qsizetype lineEnd(qsizetype start, qsizetype &next) const;
    QString lineAt(qsizetype start, qsizetype &next) const;
    // The line at `start` as a 16-bit integer when it holds a plain one; `next` is then the
    // start of the next line.
    std::optional<qint16> plainInteger(qsizetype start, qsizetype &next) const;

    Prompter &m_prompter;
    FileIo &m_files;
    QString m_path;
    FileErrorMode m_mode;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_cancelled = false;
};

// Collects the lines of a data file and replaces the file atomically on `commit()`, each step
// under the file error prompt. A cancelled or failed commit keeps the previous file intact.
class TextFileWriter
{
public:
    TextFileWriter(Prompter &prompter, FileIo &files, QString path,
                   FileErrorMode mode = FileErrorMode::Prompt);

    void line(const QString &text);
    // A 16-bit integer with a blank before a non-negative value.
    void integer(int value);
    // The same with one blank after it, as class and grade-list files write integers.
    void paddedInteger(int value);
    // A decimal number with "." and a blank before a non-negative value.
    void number(double value);
    // A field that reads back exactly as `text` (a line break inside becomes a blank, as in every
    // item): plain where a plain field keeps it whole, otherwise in double quotes with each
    // quote inside doubled, which is the case for surrounding blanks, a comma or a leading
    // quote.
    void field(const QString &text);
    // A field the reader is meant to take without its surrounding blanks, such as a code: written
    // with its blanks as a plain field where the trimmed text reads back whole that way,
    // otherwise the trimmed text quoted. Either way it reads back as `text.trimmed()`.
    void trimmedField(const QString &text);

    // Writes the file; false when the user cancelled or the write gave up.
    bool commit();

private:
    void integerLine(int value, bool padded);

    Prompter &m_prompter;
    FileIo &m_files;
    QString m_path;
    FileErrorMode m_mode;
    QByteArray m_bytes; // the encoded lines so far, each ended by CR LF
};
