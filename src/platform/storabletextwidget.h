#pragma once

#include <QString>

#include "platform/letterfallback.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Keeps the text of a box whose text goes into a data file storable there: a character the file
// cannot keep is replaced by its nearest letters (LetterFallback) the moment it is typed or
// pasted, so the box always shows what will be stored. When a letter is replaced in a box for the
// first time, a note beside the box (a small tip window, nothing the typing has to wait for)
// names every letter replaced in that box so far and what it became.

void keepStorable(QLineEdit *box,
                  LetterFallback::FileKind kind = LetterFallback::FileKind::Windows1252);
void keepStorable(QPlainTextEdit *box,
                  LetterFallback::FileKind kind = LetterFallback::FileKind::Windows1252);
void keepStorable(QTextEdit *box,
                  LetterFallback::FileKind kind = LetterFallback::FileKind::Windows1252);
// An editable combo box through its line edit; a fixed one holds no typed text.
void keepStorable(QComboBox *box,
                  LetterFallback::FileKind kind = LetterFallback::FileKind::Windows1252);

// Every editable box inside `window` that exists now: line edits (those of editable combo boxes
// included, those of spin boxes not), plain and rich text boxes. For windows whose every text
// box goes into a file; a window with path boxes attaches its text boxes one by one.
void keepStorableIn(QWidget *window,
                    LetterFallback::FileKind kind = LetterFallback::FileKind::Windows1252);

// Tells the teacher beside `box` that the characters `replaced` were replaced, when one of them
// was not told for this box before.
void noteReplaced(QWidget *box, const QString &replaced, LetterFallback::FileKind kind);

// The note last shown for `box`; empty while nothing was replaced in it.
QString storableNote(const QWidget *box);
