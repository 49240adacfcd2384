/*
 * Tests TextFileReader and TextFileWriter against MemoryFileIo, which keeps files as byte arrays
 * under a path, with ScriptedPrompter answering any prompt. Reader tests load bytes with setFile,
 * call open(), then read lines, 16-bit integer lines and comma-separated fields, checking atEnd()
 * and cancelled(). Writer tests queue items and compare the exact bytes only after commit().
 * Round-trip tests write and then read the same path, so the writer's quoting and padding must
 * match what the reader accepts.
 */
#include <climits>

#include <QTest>

#include "platform/memoryfileio.h"
#include "platform/textfile.h"
#include "scriptedprompter.h"

namespace {

// One fixed path in the memory store, and the prompt text shows only its file name, "file.txt".
const QString kPath = QStringLiteral("/data/file.txt");

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Every form of a stored integer line, the plain ones and those only a full number reading
    // takes; the line after it must be the next item either way.
    void integerLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        // Each row's value is checked only when valid, because a rejected line must leave the
        // target untouched.
        QTest::newRow("padded") << QByteArray(" 17 ") << true << 17;
        QTest::newRow("negative") << QByteArray("-3 ") << true << -3;
        QTest::newRow("blank after sign") << QByteArray("- 5") << true << -5;
        QTest::newRow("blanks inside") << QByteArray(" 1 2\t") << true << 12;
        QTest::newRow("leading zeros") << QByteArray("\t007") << true << 7;
        QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
        QTest::newRow("highest") << QByteArray("32767") << true << 32767;
        QTest::newRow("lowest") << QByteArray("-32768") << true << -32768;
        QTest::newRow("plus sign") << QByteArray("+5") << true << 5;
        // A fractional value rounds half to even: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half rounds to even") << QByteArray(" 2.5") << true << 2;
        QTest::newRow("half rounds up to even") << QByteArray("3.5 ") << true << 4;
        QTest::newRow("exponent") << QByteArray("1e2") << true << 100;
        // An empty or blank line is accepted as 0.
        QTest::newRow("empty") << QByteArray("") << true << 0;
        QTest::newRow("blank") << QByteArray("  ") << true << 0;
        // A lone CR inside a line is read as a blank, which then drops out like the others, so
        // "1\r2" gives 12.
        QTest::newRow("lone CR inside") << QByteArray("1\r2") << true << 12;
        // Values outside the qint16 range of -32768 to 32767 are rejected rather than wrapped.
        QTest::newRow("above range") << QByteArray("32768") << false << 0;
        QTest::newRow("below range") << QByteArray("-32769") << false << 0;
        QTest::newRow("many digits") << QByteArray("99999999999999999999") << false << 0;
        // Unlike numericValue, which would stop at the letter, the whole line must be a number
        // here.
        QTest::newRow("letter after") << QByteArray("12x") << false << 0;
        QTest::newRow("two signs") << QByteArray("--5") << false << 0;
        QTest::newRow("sign after") << QByteArray("5-") << false << 0;
        QTest::newRow("sign alone") << QByteArray("-") << false << 0;
    }
    void integerLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QFETCH(int, value);
        MemoryFileIo files;
        // A "next" line follows so the test can see that reading the integer consumes exactly one
        // line.
        files.setFile(kPath, line + "\r\nnext\r\n");
        ScriptedPrompter prompter;
        // With GiveUp the reader is given no expected prompt, and a bad line simply fails and
        // marks the reader cancelled.
        TextFileReader reader(prompter, files, kPath, FileErrorMode::GiveUp);
        QVERIFY(reader.open());
        // The sentinel 99 shows that a failed read does not write the target.
        qint16 read = 99;
        QCOMPARE(reader.readLineInteger(read), valid);
        // The reader counts as cancelled exactly when the integer was rejected.
        QCOMPARE(reader.cancelled(), !valid);
        if (!valid) {
            QCOMPARE(read, qint16(99));
            return;
        }
        QCOMPARE(read, qint16(value));
        QString next;
        QVERIFY(reader.readLine(next));
        QCOMPARE(next, QStringLiteral("next"));
        QVERIFY(reader.atEnd());
    }

    void badIntegerPromptsWithTheLine()
    {
        MemoryFileIo files;
        files.setFile(kPath, "7x\r\n");
        ScriptedPrompter prompter;
        // The prompt quotes the offending line and the file name without its folder, and answering
        // Cancel makes the read fail.
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Ungültige Zahl \"7x\" in file.txt"));
        // No error mode is passed here, so the bad line reaches the prompter.
        TextFileReader reader(prompter, files, kPath);
        QVERIFY(reader.open());
        qint16 value = 0;
        QVERIFY(!reader.readLineInteger(value));
        QVERIFY(reader.cancelled());
        // done() confirms that the expected prompt was actually shown.
        QVERIFY(prompter.done());
    }

    void linesDecodeAndLoseBreaks()
    {
        MemoryFileIo files;
        // Worked case: "a\rb" gives "a b", bytes 0x80 and 0xE4 give "€ä", an empty line stays
        // empty, "\r\r\n" leaves one blank, and "last" is read without a line end.
        files.setFile(kPath, QByteArray("a\rb\r\n\x80\xE4\r\n\r\n\r\r\nlast"));
        ScriptedPrompter prompter;
        TextFileReader reader(prompter, files, kPath, FileErrorMode::GiveUp);
        QVERIFY(reader.open());
        QStringList lines;
        QString line;
        while (!reader.atEnd() && reader.readLine(line))
            lines << line;
        QCOMPARE(lines, (QStringList{QStringLiteral("a b"), QStringLiteral("€ä"), QString(),
                                     QStringLiteral(" "), QStringLiteral("last")}));
    }

    void writerBytes()
    {
        MemoryFileIo files;
        ScriptedPrompter prompter;
        TextFileWriter writer(prompter, files, kPath);
        // Every line break inside a written line becomes one blank, with CR LF counting as a
        // single break: "a\r\nb\rc\nd" gives "a b c d".
        writer.line(QStringLiteral("a\r\nb\rc\nd"));
        // A character the code page lacks, here the check mark, is written as "?".
        writer.line(QStringLiteral("€ä\u2713"));
        writer.line(QString());
        // integer() writes a leading blank before non-negative values and nothing after them.
        writer.integer(5);
        writer.integer(-5);
        writer.integer(0);
        // paddedInteger() also adds a trailing blank and takes values beyond the qint16 range, up
        // to INT_MAX.
        writer.paddedInteger(0);
        writer.paddedInteger(-32768);
        writer.paddedInteger(INT_MAX);
        writer.integer(INT_MIN);
        // number() formats as withSign does: a leading blank, or "-" for a negative value.
        writer.number(31.5);
        writer.number(-0.25);
        // A comma forces quotes so the value stays one field.
        writer.field(QStringLiteral("x,y"));
        // field() quotes values with outer blanks, while trimmedField() below writes them plain
        // because a code is read back trimmed anyway.
        writer.field(QStringLiteral(" quoted "));
        writer.trimmedField(QStringLiteral(" plain "));
        // The expected bytes are compared only after commit() has stored them.
        QVERIFY(writer.commit());
        QCOMPARE(files.file(kPath), QByteArray("a b c d\r\n\x80\xE4?\r\n\r\n"
                                               " 5\r\n-5\r\n 0\r\n 0 \r\n-32768 \r\n"
                                               " 2147483647 \r\n-2147483648\r\n"
                                               " 31.5\r\n-0.25\r\n\"x,y\"\r\n\" quoted \"\r\n"
                                               " plain \r\n"));
    }

    // A field with blanks before a NUL (or any blanks at its ends) was written plain and read
    // back without them. Every field now reads back as written, and stays plain where a plain
    // field keeps it whole, so files written before keep their form.
    void fieldLosesItsSurroundingBlanks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("code"); // written as a code, which is meant to come back trimmed
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("readBack");
        // An ordinary row must read back exactly as written.
        auto row = [](const char *name, const QString &value, const QByteArray &written) {
            QTest::newRow(name) << value << false << written << value;
        };
        // A code row writes with trimmedField(), and its expected read-back is the trimmed value.
        auto code = [](const char *name, const QString &value, const QByteArray &written) {
            QTest::newRow(name) << value << true << written << value.trimmed();
        };
        row("plain", QStringLiteral("Stick"), "Stick");
        row("empty", QString(), "");
        // Outer blanks force quotes, because a plain field is read back trimmed.
        row("blanks first", QStringLiteral("  Stick"), "\"  Stick\"");
        row("blanks last", QStringLiteral("Trailing  "), "\"Trailing  \"");
        row("blanks only", QStringLiteral("   "), "\"   \"");
        // Blanks before NUL characters are a leading blank run, so the field is quoted and the
        // NULs are kept.
        row("blanks before NUL", QString(25, u' ') + QString(3, QChar(0)),
            QByteArray(1, '"') + QByteArray(25, ' ') + QByteArray(3, '\0') + QByteArray(1, '"'));
        // Tabs, vertical tab, form feed and no-break spaces at the ends need quotes, while NUL and
        // other control characters stay plain because reading does not trim them.
        row("tabs at both ends", QStringLiteral("\tx\t"), "\"\tx\t\"");
        row("vertical tab and form feed", QStringLiteral("\vx\f"), "\"\vx\f\"");
        row("no-break spaces", QStringLiteral("\u00A0x\u00A0"), "\"\xA0x\xA0\"");
        row("NUL at both ends", QStringLiteral("%1x%1").arg(QChar(0)), QByteArray("\0x\0", 3));
        row("controls at both ends", QStringLiteral("\x01\x1Fx\x1B\x7F"), "\x01\x1Fx\x1B\x7F");
        row("comma", QStringLiteral("x,y"), "\"x,y\"");
        row("comma and blanks", QStringLiteral(" , "), "\" , \"");
        // A quote that is not the first character stays plain and unescaped.
        row("quote inside", QStringLiteral("a\"b"), "a\"b");
        // A leading quote forces quoting, and each quote inside a quoted field is doubled.
        row("quote first", QStringLiteral("\"a"), "\"\"\"a\"");
        row("quote alone", QStringLiteral("\""), "\"\"\"\"");
        row("quotes around", QStringLiteral("\"a\""), "\"\"\"a\"\"\"");
        row("quote and comma", QStringLiteral("a,\"b\",c"), "\"a,\"\"b\"\",c\"");
        row("blank and quote last", QStringLiteral(" a\""), "\" a\"\"\"");
        // Backslashes need no quoting.
        row("drive path", QStringLiteral("c:\\daten\\"), "c:\\daten\\");
        // Every item is one line, so a line break inside a value becomes a blank.
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\n") << false << QByteArray("\"a b \"")
                                     << QStringLiteral("a b ");
        // A code keeps its plain form with its blanks where that reads back as the trimmed code.
        code("code with blanks", QStringLiteral(" D "), " D ");
        // A code of blanks only is written plain and reads back empty.
        code("code of blanks only", QStringLiteral("   "), "   ");
        // A comma still forces quotes, and the code is trimmed before it is quoted.
        code("code with a comma", QStringLiteral(" a,b "), "\"a,b\"");
        code("code with a quote first", QStringLiteral(" \"x "), "\"\"\"x\"");
        // "\tA\0 " stays plain because reading it trims to "A\0", the same as trimming the code.
        code("code with NUL last", QStringLiteral("\tA%1 ").arg(QChar(0)), QByteArray("\tA\0 ", 4));
    }
    void fieldLosesItsSurroundingBlanks()
    {
        QFETCH(QString, value);
        QFETCH(bool, code);
        QFETCH(QByteArray, written);
        QFETCH(QString, readBack);
        MemoryFileIo files;
        ScriptedPrompter prompter;
        TextFileWriter writer(prompter, files, kPath);
        if (code)
            writer.trimmedField(value);
        else
            writer.field(value);
        // A second field follows so the test can see that the first read stops at its line end.
        writer.field(QStringLiteral("next"));
        QVERIFY(writer.commit());
        // Every field is written on its own line ending in CR LF.
        QCOMPARE(files.file(kPath), written + "\r\nnext\r\n");

        TextFileReader reader(prompter, files, kPath, FileErrorMode::GiveUp);
        QVERIFY(reader.open());
        QString field;
        QVERIFY(reader.readField(field));
        QCOMPARE(field, readBack);
        QVERIFY(reader.readField(field));
        QCOMPARE(field, QStringLiteral("next"));
        QVERIFY(reader.atEnd());
    }

    // Quoted fields of files written before read as they always did: the text between the
    // quotes, whatever follows the closing quote up to the next comma dropped.
    void quotedFieldsOfOlderFiles_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted then next")
            << QByteArray("  \"a, b\" , c") << QStringList{QStringLiteral("a, b"), QStringLiteral("c")};
        QTest::newRow("text after the quote")
            << QByteArray("\"abc\"rest,next") << QStringList{QStringLiteral("abc"), QStringLiteral("next")};
        // An unterminated quote takes the rest of the line, blanks and comma included.
        QTest::newRow("unterminated") << QByteArray("\" open, ") << QStringList{QStringLiteral(" open, ")};
        QTest::newRow("empty quotes") << QByteArray("\"\",x") << QStringList{QString(), QStringLiteral("x")};
    }
    void quotedFieldsOfOlderFiles()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        MemoryFileIo files;
        files.setFile(kPath, line + "\r\n");
        ScriptedPrompter prompter;
        TextFileReader reader(prompter, files, kPath, FileErrorMode::GiveUp);
        QVERIFY(reader.open());
        QStringList read;
        QString field;
        // Several fields are read from one line, each call moving past the next comma until the
        // line runs out.
        while (!reader.atEnd() && reader.readField(field))
            read << field;
        QCOMPARE(read, fields);
    }

    void writtenItemsReadBack()
    {
        MemoryFileIo files;
        ScriptedPrompter prompter;
        TextFileWriter writer(prompter, files, kPath);
        // The list includes both qint16 extremes, so padded output must read back across the whole
        // range.
        const QList<int> numbers{0, 1, -1, 300, -2, 32767, -32768};
        for (int n : numbers)
            writer.paddedInteger(n);
        writer.line(QStringLiteral("Bemerkung: gut"));
        QVERIFY(writer.commit());

        TextFileReader reader(prompter, files, kPath, FileErrorMode::GiveUp);
        QVERIFY(reader.open());
        for (int n : numbers) {
            qint16 value = 0;
            QVERIFY(reader.readLineInteger(value));
            QCOMPARE(value, qint16(n));
        }
        QString text;
        QVERIFY(reader.readLine(text));
        QCOMPARE(text, QStringLiteral("Bemerkung: gut"));
        QVERIFY(reader.atEnd());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
