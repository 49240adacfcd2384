#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QKeyEvent;
class QLineEdit;
struct WorkingState;

// The cell of the grade list that a result box was filled from, and the text the box showed
// then. A box stores only into this cell, and only a text that was typed over the one it was
// filled with.
struct BoxSource
{
    int row = 0; // student row 1..n; 0 while the box belongs to no cell
    int group = 0;
    int test = 0;
    QString shown;

    bool isCell(int r, int g, int t) const { return row >= 1 && row == r && group == g && test == t; }
};

// The leaving of a dialog that enters results into the open grade list. Results reach the grade
// list while they are typed; "&Abbrechen", Esc and the close box alike ask before changes are
// dropped and then read the grade list again from its file (`dialogResult` 27), so nothing typed
// in a dialog left without saving reaches the file later.
class GradeEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // True when leaving without saving read the grade list again from its file.
    bool reloaded() const { return m_reloaded; }

    // "&Abbrechen", Esc and the close box: leave without saving.
    void reject() override;

protected:
    GradeEntryDialog(WorkingState &state, QWidget *parent);

    void closeEvent(QCloseEvent *event) override;

    // Stores what the control with the focus shows, as leaving it would.
    virtual void commitEntry() = 0;

    // A result box takes its text only from the key rules of its dialog: it cannot be edited,
    // pasted or dropped into directly and has no context menu (no paste, no undo).
    static void makeResultBox(QLineEdit *box);
    // A key that pastes the clipboard (Ctrl+V, Shift+Insert).
    static bool isPasteKey(const QKeyEvent *key);
    // A key with Alt, Ctrl or Meta: a shortcut the dialog did not take, never a typed character.
    static bool isModifiedKey(const QKeyEvent *key);
    // The characters a paste types into a result box: the clipboard's text up to its first line
    // break.
    static QString pastedKeys();

    WorkingState &m_state;
    bool m_finished = false; // saved, deleted or left: nothing is stored any more

private:
    bool m_reloaded = false;
};
