#include "letterfallback.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/textcodec.h"

namespace {

struct Fallback
{
    char32_t c;
    const char *text; // UTF-8
};

// Letters and signs that decompose to nothing storable, sorted by code point. Cyrillic letters
// follow the transliteration of passports (ICAO 9303), which is how the school office gets such
// names, Greek letters the Latin letters of ELOT 743 one by one; capitals are derived from the
// small letters.
constexpr Fallback kTable[] = {
    {0x0081, ""},      {0x0110, "D"},   {0x0111, "d"},      {0x0126, "H"},     {0x0127, "h"},
    {0x0131, "i"},     {0x0138, "k"},   {0x0141, "L"},      {0x0142, "l"},     {0x014A, "N"},
    {0x014B, "n"},     {0x0166, "T"},   {0x0167, "t"},      {0x0180, "b"},     {0x0181, "B"},
    {0x0186, "O"},     {0x0189, "D"},   {0x018A, "D"},      {0x018E, "E"},     {0x018F, "E"},
    {0x0190, "E"},     {0x0197, "I"},   {0x0198, "K"},      {0x0199, "k"},     {0x01B1, "U"},
    {0x01B3, "Y"},     {0x01B4, "y"},   {0x01B5, "Z"},      {0x01B6, "z"},     {0x01B7, "Z"},
    {0x01DD, "e"},     {0x01E4, "G"},   {0x01E5, "g"},      {0x0237, "j"},     {0x0253, "b"},
    {0x0254, "o"},     {0x0256, "d"},   {0x0257, "d"},      {0x0259, "e"},     {0x025B, "e"},
    {0x0268, "i"},     {0x0292, "z"},   {0x02B9, "'"},      {0x02BB, "'"},     {0x02BC, "'"},
    {0x02BE, "'"},     {0x02BF, "'"},   {0x02C8, "'"},      {0x1E9E, "ß"},     {0x201A, ","},
    {0x201B, "'"},     {0x201D, "\""},  {0x201E, "\""},     {0x201F, "\""},    {0x2021, "+"},
    {0x2032, "'"},     {0x2033, "\""},  {0x2035, "'"},      {0x2044, "/"},     {0x20AC, "EUR"},
    {0x2190, "<-"},    {0x2192, "->"},  {0x21D2, "=>"},     {0x2212, "-"},     {0x2215, "/"},
    {0x2219, "\u00B7"}, {0x2248, "~"},  {0x2260, "<>"},     {0x2264, "<="},    {0x2265, ">="},
    {0x22C5, "\u00B7"},
};

// Small Greek letters α..ω (U+03B1..U+03C9, ς included).
constexpr std::array<const char *, 25> kGreek = {
    "a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l", "m", "n",
    "x", "o", "p", "r", "s", "s", "t", "y", "f", "ch", "ps", "o",
};

// Small Cyrillic letters а..я (U+0430..U+044F) and ѐ..џ (U+0450..U+045F).
constexpr std::array<const char *, 48> kCyrillic = {
    "a",  "b", "v",  "g",  "d",  "e",  "zh", "z",  "i",  "i", "k",    "l",  "m", "n",  "o",  "p",
    "r",  "s", "t",  "u",  "f",  "kh", "ts", "ch", "sh", "shch", "ie", "y", "", "e", "iu", "ia",
    "e",  "e", "d",  "g",  "ie", "dz", "i",  "i",  "j",  "lj",   "nj", "c", "k", "i",  "u",  "dz",
};

// One character as text; QString::fromUcs4 would drop a U+FEFF at the start.
QString character(char32_t c)
{
    return c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
}

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A transliteration for a small letter, capitalised for a capital one.
QString cased(const char *small, bool capital)
{
    QString text = fromUtf8(small);
    if (capital && !text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

std::optional<QString> tableFallback(char32_t c)
{
    const auto *hit = std::find_if(std::begin(kTable), std::end(kTable),
                                   [c](const Fallback &f) { return f.c == c; });
    if (hit != std::end(kTable))
        return fromUtf8(hit->text);
    const char32_t small = QChar::toLower(c);
    const bool capital = small != c;
    if (small >= 0x03B1 && small <= 0x03C9)
        return cased(kGreek[small - 0x03B1], capital);
    if (small >= 0x0430 && small <= 0x045F)
        return cased(kCyrillic[small - 0x0430], capital);
    if (small == 0x0491) // ґ
        return cased("g", capital);
    return std::nullopt;
}

// The fallback of a character by its kind where nothing nearer is known.
QString categoryFallback(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral(" ");
    case QChar::Punctuation_Dash:
        return QStringLiteral("-");
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
        return QStringLiteral("\"");
    default:
        return {};
    }
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

// Characters left out without a word: accents that stayed alone, and invisible formatting.
bool isSilent(char32_t c)
{
    return isMark(c) || QChar::category(c) == QChar::Other_Format
        || QChar::category(c) == QChar::Other_Surrogate;
}

bool isUpperLetter(const QList<uint> &points, qsizetype i)
{
    return i >= 0 && i < points.size() && QChar::isUpper(char32_t(points[i]));
}

// A Greek letter without its accents, small; `diaeresis` tells whether it had one.
char32_t greekBase(const QList<uint> &points, qsizetype i, bool *diaeresis = nullptr)
{
    if (i < 0 || i >= points.size())
        return 0;
    const auto c = char32_t(points[i]);
    const QList<uint> parts = character(c).normalized(QString::NormalizationForm_D).toUcs4();
    if (parts.isEmpty())
        return 0;
    if (diaeresis)
        *diaeresis = parts.contains(0x0308);
    const char32_t base = QChar::toLower(char32_t(parts.first()));
    return base >= 0x03B1 && base <= 0x03C9 ? base : 0;
}

// The Greek vowel pairs ου, αυ and ευ, spelt "ou", "av" and "ev". The letter before υ may
// already be the Latin letter it became: typed text is replaced letter by letter.
std::optional<QString> greekPair(const QList<uint> &points, qsizetype i)
{
    bool diaeresis = false;
    if (greekBase(points, i, &diaeresis) != U'υ' || diaeresis || i == 0)
        return std::nullopt;
    const char32_t previous = greekBase(points, i - 1);
    const char32_t latin = QChar::toLower(char32_t(points[i - 1]));
    const bool capital = QChar::isUpper(char32_t(points[i]));
    auto cased = [capital](char16_t letter) { return QString(capital ? QChar(letter).toUpper() : QChar(letter)); };
    if (previous == U'ο' || latin == U'o')
        return cased(u'u');
    if (previous == U'α' || previous == U'ε' || latin == U'a' || latin == U'e')
        return cased(u'v');
    return std::nullopt;
}

} // namespace

namespace LetterFallback {

bool isStorable(char32_t c, FileKind kind)
{
    if (c > 0xFFFF || QChar::isSurrogate(c))
        return false;
    const QChar ch{char16_t(c)};
    if (!TextCodec::isEncodable(ch))
        return false;
    if (kind == FileKind::DosLetters && ch.unicode() >= 0x80) {
        const QString one(ch);
        return TextCodec::convertDosToAnsi(one) == one;
    }
    return true;
}

bool isStorable(QStringView text, FileKind kind)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80 && !isStorable(c.unicode(), kind))
            return false;
    }
    return true;
}

QString fallbackFor(char32_t c, FileKind kind)
{
    if (isStorable(c, kind))
        return character(c);
    if (const auto fallback = tableFallback(c))
        return *fallback;
    const QString single = character(c);
    const QString decomposed = single.normalized(QString::NormalizationForm_KD);
    if (decomposed == single)
        return categoryFallback(c);
    QString result;
    for (const uint d : decomposed.toUcs4()) {
        if (isMark(d))
            continue;
        const auto part = char32_t(d);
        result += isStorable(part, kind) ? character(part) : fallbackFor(part, kind);
    }
    return result;
}

QString storable(QStringView text, FileKind kind, QString *replaced)
{
    if (isStorable(text, kind))
        return text.toString();
    // Composed first, so that a letter typed as base and accent ("u" and "¨") stays "ü".
    const QList<uint> points = text.toString().normalized(QString::NormalizationForm_C).toUcs4();
    QString result;
    result.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto c = char32_t(points[i]);
        if (isStorable(c, kind)) {
            result += character(c);
            continue;
        }
        QString fallback = greekPair(points, i).value_or(fallbackFor(c, kind));
        // "Ж" alone is "Zh", inside a word in capitals "ZH".
        if (fallback.size() > 1 && QChar::isUpper(c)
            && (isUpperLetter(points, i - 1) || isUpperLetter(points, i + 1)))
            fallback = fallback.toUpper();
        result += fallback;
        if (replaced && !isSilent(c)) {
            const QString original = character(c);
            if (!replaced->contains(original))
                *replaced += original;
        }
    }
    return result;
}

QString plainLetters(QStringView text)
{
    static const std::array<std::pair<char16_t, const char *>, 12> ligatures = {{
        {u'ß', "ss"}, {u'æ', "ae"}, {u'Æ', "AE"}, {u'œ', "oe"}, {u'Œ', "OE"}, {u'ø', "o"},
        {u'Ø', "O"}, {u'ð', "d"}, {u'Ð', "D"}, {u'þ', "th"}, {u'Þ', "Th"}, {u'ƒ', "f"},
    }};
    QString result;
    for (QChar c : storable(text)) {
        const auto hit = std::find_if(ligatures.begin(), ligatures.end(),
                                      [c](const auto &l) { return l.first == c.unicode(); });
        if (hit != ligatures.end()) {
            result += QString::fromUtf8(hit->second);
            continue;
        }
        if (!c.isLetter() || c.unicode() < 0x80) {
            result += c;
            continue;
        }
        for (QChar d : QString(c).normalized(QString::NormalizationForm_KD)) {
            if (!isMark(d.unicode()))
                result += d;
        }
    }
    return result;
}

} // namespace LetterFallback
