#pragma once

class Prompter;
class QLineEdit;
class QPlainTextEdit;

// The keys and pastes the boxes of the plan windows take. A typed character the box refuses
// beeps and is dropped; a paste is cleaned instead. A character the file cannot keep is
// replaced by its nearest letters (keepStorable).

// A title or plan name: no line break, no "¡", only characters of the code page.
void guardPlanTitleBox(QLineEdit *box, Prompter &prompter);
// A description: as a title, but a line break already in the text stays.
void guardPlanTextBox(QLineEdit *box, Prompter &prompter);
// A remark: line breaks (Enter) allowed, no "¡", only characters of the code page.
void guardPlanTextBox(QPlainTextEdit *box, Prompter &prompter);
// A file name: a–z and 0–9, at most 8; Backspace, Delete and moving keys work.
void guardFileNameBox(QLineEdit *box, Prompter &prompter);
// A period of the timetable: a pasted line break becomes a blank; a character the timetable's
// DOS letters would change on reading is replaced as one the code page lacks.
void guardPeriodBox(QLineEdit *box);
// Entering the box selects its whole text.
void selectAllOnEntry(QLineEdit *box);
void selectAllOnEntry(QPlainTextEdit *box);
