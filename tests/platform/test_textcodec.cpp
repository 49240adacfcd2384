/*
 * Tests TextCodec and Numbers through table-driven slots. TextCodec maps single bytes to
 * characters and back, splits byte data into lines and converts letters between DOS and Windows
 * positions. Numbers::numericValue reads a leading number from text, and Numbers::withSign formats
 * a value with a sign column. Each _data slot supplies the rows that its partner slot compares.
 */
#include <cmath>

#include <QTest>

#include "platform/numbers.h"
#include "platform/textcodec.h"

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips()
    {
        QByteArray all;
        // All 256 byte values, so the round trip covers the whole table.
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = TextCodec::decode(all);
        // Decoding yields exactly one character per byte.
        QCOMPARE(text.size(), 256);
        // Encoding the decoded text must give back every byte unchanged.
        QCOMPARE(TextCodec::encode(text), all);
        // Byte 0x80 reads as the euro sign, while 0x81, a slot Windows-1252 leaves unassigned,
        // passes through as the character with that same code.
        QCOMPARE(text[0x80], QChar(0x20AC));
        QCOMPARE(text[0x81], QChar(0x81));
        QCOMPARE(text[0xE4], QChar(u'ä'));
    }

    void linesSplitAtCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // No bytes give no lines, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one line") << QByteArray("a\r\n") << QStringList{QStringLiteral("a")};
        // A last line without CR LF is still returned.
        QTest::newRow("no final line end")
            << QByteArray("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // Two line ends give two empty lines and no third one after the final CR LF.
        QTest::newRow("empty lines")
            << QByteArray("\r\n\r\n") << QStringList{QString(), QString()};
        // A lone LF also ends a line.
        QTest::newRow("lone LF") << QByteArray("x\ny\r\n")
                                 << QStringList{QStringLiteral("x"), QStringLiteral("y")};
    }
    void linesSplitAtCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(TextCodec::splitLines(bytes), lines);
    }

    void dosLettersConvertBothWays()
    {
        // Eleven DOS bytes, decoded and converted, must give the listed letters, and converting
        // back and encoding must restore the same bytes.
        const QByteArray dos("\x80\x81\x82\x84\x87\x8A\x8E\x94\x99\x9A\xE1", 11);
        const QString ansi = TextCodec::convertDosToAnsi(TextCodec::decode(dos));
        QCOMPARE(ansi, QStringLiteral("ÇüéäçèÄöÖÜß"));
        QCOMPARE(TextCodec::encode(TextCodec::convertAnsiToDos(ansi)), dos);
        // Nothing else changes: á (0xE1 in Windows-1252) read as DOS becomes ß, but an
        // unlisted character such as ÿ stays.
        QCOMPARE(TextCodec::convertDosToAnsi(QStringLiteral("Aaÿ")), QStringLiteral("Aaÿ"));
        QCOMPARE(TextCodec::convertAnsiToDos(QStringLiteral("ÁÿA")), QStringLiteral("ÁÿA"));
    }

    void numericValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Reading stops at the first character that cannot continue the number, so "100%" gives
        // 100.
        QTest::newRow("percent") << QStringLiteral("100%") << 100.0;
        QTest::newRow("scoring") << QStringLiteral(" 1x 30") << 1.0;
        // A comma is not a decimal separator, so "4,30" stops at the comma and gives 4.
        QTest::newRow("comma stops") << QStringLiteral("4,30") << 4.0;
        QTest::newRow("point") << QStringLiteral("4.30") << 4.3;
        // Blanks, tabs and line feeds inside the number are skipped, so "1 5" reads as 15.
        QTest::newRow("blanks inside") << QStringLiteral("1 5") << 15.0;
        QTest::newRow("tab and line feed inside") << QStringLiteral("\t1\n5") << 15.0;
        QTest::newRow("blank after the sign") << QStringLiteral("- 5") << -5.0;
        // A carriage return is not skipped and ends the number, giving 1.
        QTest::newRow("carriage return stops") << QStringLiteral("1\r5") << 1.0;
        QTest::newRow("negative") << QStringLiteral("-2x 12") << -2.0;
        // Text without digits, and empty text, give 0.
        QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("point first") << QStringLiteral("-.5") << -0.5;
        QTest::newRow("plus sign") << QStringLiteral("+.25x") << 0.25;
        QTest::newRow("point last") << QStringLiteral("7.") << 7.0;
        QTest::newRow("tenth") << QStringLiteral("0.1") << 0.1;
        // The parsed value must equal the compiler's reading of the same literal exactly, so no
        // precision is lost.
        QTest::newRow("many decimals") << QStringLiteral("0.1234567890123456789") << 0.1234567890123456789;
        QTest::newRow("many digits") << QStringLiteral("12345678901234567890") << 12345678901234567890.0;
        QTest::newRow("exponent") << QStringLiteral("1.5e3") << 1500.0;
        QTest::newRow("negative exponent") << QStringLiteral("25E-1") << 2.5;
        // An "e" with no digits after it is ignored, and the mantissa stands.
        QTest::newRow("exponent without digits") << QStringLiteral("3e") << 3.0;
        QTest::newRow("exponent sign only") << QStringLiteral("3e-x") << 3.0;
        // A value beyond the range of double gives 0, not infinity.
        QTest::newRow("too large") << QStringLiteral("1e999") << 0.0;
        QTest::newRow("sign alone") << QStringLiteral("-x") << 0.0;
        // Only ASCII digits count, so an Arabic-Indic digit gives 0.
        QTest::newRow("non-ASCII digit") << QStringLiteral("٣") << 0.0;
    }
    void numericValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Numbers::numericValue(text), value);
    }

    void withSign_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Non-negative values get a leading blank where negative ones get "-", and no exponent
        // form is used even for 1000000 or 0.0001.
        QTest::newRow("whole") << 100.0 << QStringLiteral(" 100");
        QTest::newRow("zero") << 0.0 << QStringLiteral(" 0");
        QTest::newRow("decimal") << 33.5 << QStringLiteral(" 33.5");
        QTest::newRow("negative") << -2.0 << QStringLiteral("-2");
        QTest::newRow("large, without exponent") << 1000000.0 << QStringLiteral(" 1000000");
        QTest::newRow("small, without exponent") << 0.0001 << QStringLiteral(" 0.0001");
    }
    void withSign()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::withSign(value), text);
    }

    void numericValueKeepsTheSignOfZero()
    {
        // A minus on zero must survive as a negative zero, while plain "0" stays positive.
        QVERIFY(std::signbit(Numbers::numericValue(QStringLiteral("-0"))));
        QVERIFY(std::signbit(Numbers::numericValue(QStringLiteral("-0.00"))));
        QVERIFY(!std::signbit(Numbers::numericValue(QStringLiteral("0"))));
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "test_textcodec.moc"
