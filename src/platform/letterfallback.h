#pragma once

#include <QString>
#include <QStringView>

// The nearest letters a data file can keep for a text typed, pasted or imported in any script.
// The data files are Windows-1252; a character outside it would be written as "?". Instead it
// becomes its base letter (ş → s, č → c: the letter without its accents), a Latin spelling
// (ł → l, ı → i, Cyrillic letters as passports spell them, ж → zh, Greek letters one by one,
// θ → th, with ου → ou) or a plain sign (− → -); a character without any such equivalent
// (Chinese, Arabic, emoji) is left out. Every character the file keeps stays as it is, umlauts and ß included.
namespace LetterFallback {

// What a kind of file reads back unchanged.
enum class FileKind {
    // Every character of Windows-1252 (class files, grade lists, settings, plans, ...).
    Windows1252,
    // Windows-1252 without the eleven characters whose bytes the reader takes for the DOS codes
    // of German letters (€ ‚ „ ‡ Š Ž ” ™ š á and U+0081 come back as Ç é ä ç è Ä ö Ö Ü ß ü):
    // the timetable.
    DosLetters,
};

// True when a file of `kind` stores `c` and reads it back unchanged.
bool isStorable(char32_t c, FileKind kind = FileKind::Windows1252);
// True when every character of `text` is storable.
bool isStorable(QStringView text, FileKind kind = FileKind::Windows1252);

// `text` with each character a file of `kind` cannot keep replaced by its nearest letters.
// `replaced`, when given, receives each replaced character once, in the order met.
QString storable(QStringView text, FileKind kind = FileKind::Windows1252,
                 QString *replaced = nullptr);

// What storable() puts for the one character `c` (empty when it is left out).
QString fallbackFor(char32_t c, FileKind kind = FileKind::Windows1252);

// The plain letters a to z for `text` (Ö → O, æ → ae, ł → l): every character reduced as
// storable() does and then to its base letter, umlauts and ß included (ß → ss).
QString plainLetters(QStringView text);

} // namespace LetterFallback
