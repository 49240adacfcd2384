/*
 * Checks LetterFallback::storable, which turns typed text into text a file of the given kind keeps
 * exactly, replacing what the file can't hold with near letters or signs and reporting each
 * replaced character once. readBack models the file's round trip: TextCodec encoding and decoding,
 * wrapped in the ANSI-to-DOS conversions for the DosLetters kind. Data rows pin down specific
 * replacements. Loops over all code points then check that no result changes on the round trip and
 * that isStorable agrees with it.
 */
#include <QTest>

#include "foreignnames.h"
#include "platform/letterfallback.h"
#include "platform/textcodec.h"

using LetterFallback::FileKind;

namespace {

// What a file of `kind` gives back for `text` after writing it, as its reader and writer do.
QString readBack(const QString &text, FileKind kind)
{
    // Windows-1252 files only encode and decode. DOS-letter files also pass through
    // convertAnsiToDos before encoding and convertDosToAnsi after decoding, so any character those
    // conversions alter fails the round trip.
    if (kind == FileKind::Windows1252)
        return TextCodec::decode(TextCodec::encode(text));
    return TextCodec::convertDosToAnsi(
        TextCodec::decode(TextCodec::encode(TextCodec::convertAnsiToDos(text))));
}

// One character as text (QString::fromUcs4 would drop a leading U+FEFF).
QString character(char32_t c)
{
    // Code points from 0x10000 up need a surrogate pair, so only they go through fromUcs4.
    return c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
}

} // namespace

// Registers FileKind so it can serve as a QTest data column.
Q_DECLARE_METATYPE(LetterFallback::FileKind)

class TestLetterFallback : public QObject
{
    Q_OBJECT

private slots:
    void nearestLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<FileKind>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("replaced");
        const auto ansi = FileKind::Windows1252;
        const auto dos = FileKind::DosLetters;
        // For each foreign name, the expected replaced set is every character the codec can't
        // encode, listed once in order of first appearance.
        for (const ForeignName &name : foreignNames()) {
            const QString typed = name.surname + QStringLiteral(", ") + name.firstName;
            QString replaced;
            for (const QChar c : typed) {
                if (!TextCodec::isEncodable(c) && !replaced.contains(c))
                    replaced += c;
            }
            QTest::newRow(name.language)
                << typed << ansi << name.storedSurname + QStringLiteral(", ") + name.storedFirstName << replaced;
        }
        // Letters such as ı, ł, đ or ə have no decomposition to a base letter, so each needs its
        // own mapping, and every one is reported as replaced.
        QTest::newRow("letters without decomposition")
            << QStringLiteral("ı İ ł Ł đ Đ ħ Ħ ŧ Ŧ ə Ə ŋ ʒ") << ansi << QStringLiteral("i I l L d D h H t T e E n z")
            << QStringLiteral("ıİłŁđĐħĦŧŦəƏŋʒ");
        QTest::newRow("kept letters") << QStringLiteral("äöüÄÖÜß øØ æ œ ð þ ñ ç š ž Ÿ") << ansi
                                      << QStringLiteral("äöüÄÖÜß øØ æ œ ð þ ñ ç š ž Ÿ") << QString();
        // ẞ becomes ß, which Windows-1252 holds.
        QTest::newRow("capital sharp s") << QStringLiteral("GROẞ") << ansi << QStringLiteral("GROß")
                                         << QStringLiteral("ẞ");
        // Ж becomes ZH inside an all-capital word but Zh before lower case; replaced lists Ж, У
        // and К once, then only the lower-case letters not yet seen.
        QTest::newRow("capitals in a capital word") << QStringLiteral("ЖУК Жук") << ansi
                                                    << QStringLiteral("ZHUK Zhuk") << QStringLiteral("ЖУКук");
        // A letter followed by a combining accent is first composed when the result is storable. s
        // with cedilla is not storable, so it becomes s, and the composed ş is what gets reported.
        QTest::newRow("typed as letter and accent") << QStringLiteral("Mu\u0308ller Cafe\u0301 s\u0327")
                                                    << ansi << QStringLiteral("Müller Café s") << QStringLiteral("ş");
        QTest::newRow("typographic signs kept") << QStringLiteral("„Zitat“ – 5 € … ‰ • ™ ½ ²") << ansi
                                                << QStringLiteral("„Zitat“ – 5 € … ‰ • ™ ½ ²") << QString();
        // The narrow no-break space becomes a plain space and is reported. The zero-width space is
        // dropped and is not listed in replaced.
        QTest::newRow("typographic signs replaced")
            << QStringLiteral("2−1 ≤ 3 ⅓ ﬁ x⁴ ′ ‐ a\u202Fb \u200Bc") << ansi
            << QStringLiteral("2-1 <= 3 1/3 fi x4 ' - a b c") << QStringLiteral("−≤⅓ﬁ⁴′‐\u202F");
        // Characters with no Latin equivalent are removed, and the spaces around them stay, which
        // leaves three spaces after Li.
        QTest::newRow("no Latin equivalent") << QStringLiteral("Li 李 😀 ש") << ansi
                                             << QStringLiteral("Li   ") << QStringLiteral("李😀ש");
        // DOS-letter files hold fewer characters: € becomes EUR, „ and ” become ", ‚ a comma, ‡ a
        // plus and ™ TM, and á, š, Š and Ž lose their marks, while “ is kept.
        QTest::newRow("timetable: DOS codes") << QStringLiteral("5 € „M“ Tomáš Šárka Žák ™ ‚x‡”")
                                               << dos << QStringLiteral("5 EUR \"M“ Tomas Sarka Zak TM ,x+\"")
                                               << QStringLiteral("€„ášŠŽ™‚‡”");
        // The letters these files do hold, including Ç, é and è, pass unchanged.
        QTest::newRow("timetable: German letters") << QStringLiteral("Mathe 5ä Çü é ÄÖÜß ç è") << dos
                                                   << QStringLiteral("Mathe 5ä Çü é ÄÖÜß ç è") << QString();
        // ó is kept, while Ł and ź are replaced.
        QTest::newRow("timetable: Łódź") << QStringLiteral("Łódź") << dos << QStringLiteral("Lódz")
                                          << QStringLiteral("Łź");
    }

    void nearestLetters()
    {
        QFETCH(QString, typed);
        QFETCH(FileKind, kind);
        QFETCH(QString, stored);
        QFETCH(QString, replaced);
        QString found;
        // Beyond matching the expected text, the result must itself count as storable and survive
        // readBack unchanged.
        const QString result = LetterFallback::storable(typed, kind, &found);
        QCOMPARE(result, stored);
        QCOMPARE(found, replaced);
        QVERIFY(LetterFallback::isStorable(result, kind));
        QCOMPARE(readBack(result, kind), result);
    }

    void everyCharacterIsStoredAndReadBackAsReplaced_data()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::newRow("Windows-1252") << FileKind::Windows1252;
        QTest::newRow("DOS letters") << FileKind::DosLetters;
    }

    // Whatever is typed, the result is kept exactly by the file and holds a "?" only where a
    // question mark was typed.
    void everyCharacterIsStoredAndReadBackAsReplaced()
    {
        QFETCH(FileKind, kind);
        QList<char32_t> points;
        // Every non-surrogate code point from 1 to 0x2FFFF, alone as typed text.
        for (char32_t c = 1; c < 0x30000; ++c) {
            if (!QChar::isSurrogate(c))
                points << c;
        }
        for (const char32_t c : points) {
            const QString typed = character(c);
            const QString result = LetterFallback::storable(typed, kind);
            QVERIFY2(readBack(result, kind) == result, qPrintable(QString::number(c, 16)));
            // The NFKD form shows whether a question mark is part of the character; only then may
            // the result contain one.
            const bool questionMark = typed.normalized(QString::NormalizationForm_KD).contains(QLatin1Char('?'));
            QVERIFY2(questionMark || !result.contains(QLatin1Char('?')), qPrintable(QString::number(c, 16)));
            // A character the file already holds must come back untouched.
            if (LetterFallback::isStorable(c, kind))
                QCOMPARE(result, typed);
        }
    }

    void storableCharactersAreThoseTheFileReadsBack()
    {
        // For every BMP character in both kinds, isStorable must be true exactly when the round
        // trip returns the character unchanged.
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString one = character(c);
            QVERIFY2(LetterFallback::isStorable(c, FileKind::Windows1252) == (readBack(one, FileKind::Windows1252) == one),
                     qPrintable(QString::number(c, 16)));
            QVERIFY2(LetterFallback::isStorable(c, FileKind::DosLetters) == (readBack(one, FileKind::DosLetters) == one),
                     qPrintable(QString::number(c, 16)));
        }
    }

    void plainLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // plainLetters goes further than storable: umlauts lose their dots, ß becomes ss, Æ and Œ
        // become AE and OE, Cyrillic is transliterated, and non-letters stay as they are.
        QTest::newRow("umlauts") << QStringLiteral("Ökonomie Übung Ärger") << QStringLiteral("Okonomie Ubung Arger");
        QTest::newRow("sharp s") << QStringLiteral("Maß") << QStringLiteral("Mass");
        QTest::newRow("ligatures") << QStringLiteral("Æsop Œuvre") << QStringLiteral("AEsop OEuvre");
        QTest::newRow("other scripts") << QStringLiteral("Łacina Физика") << QStringLiteral("Lacina Fizika");
        QTest::newRow("not letters") << QStringLiteral("1. § ?") << QStringLiteral("1. § ?");
    }

    void plainLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(LetterFallback::plainLetters(text), plain);
    }
};

QTEST_GUILESS_MAIN(TestLetterFallback)
#include "test_letterfallback.moc"
