/*
 * Keeps typed text within the characters a file kind can store. A line edit gets a
 * StorableValidator wrapped around its former validator, so replacement happens during Qt's
 * validation; plain and rich text boxes get a textChanged handler that rewrites the document after
 * the change. Both paths report through noteReplaced, which accumulates the replaced characters
 * per box in a dynamic property and shows the summary in a NoteLabel child that later notes reuse.
 */
#include "storabletextwidget.h"

#include <memory>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

using LetterFallback::FileKind;

namespace {

// kReported holds every character already reported for a box and also marks a text box as hooked;
// kNote holds the last note and names the NoteLabel child.
const char *const kReported = "storableReported";
const char *const kNote = "storableNote";

// Replaces what a line edit cannot store while the edit is made, before the box shows it or
// tells anybody of a change, and then asks the validator the box had before.
class StorableValidator : public QValidator
{
public:
    // m_inner is the validator the box had when wrapped; as a QPointer it turns null if that
    // validator is deleted, and is then skipped.
    StorableValidator(QLineEdit *box, FileKind kind)
        : QValidator(box), m_box(box), m_kind(kind), m_inner(box->validator())
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (!LetterFallback::isStorable(input, m_kind)) {
            QString replaced;
            // The parts before and after the cursor are converted apart so the cursor can be
            // placed after the converted left part: if that part grows from 2 to 3 characters, pos
            // becomes 3.
            const QString before = LetterFallback::storable(QStringView(input).left(pos), m_kind, &replaced);
            const QString after = LetterFallback::storable(QStringView(input).mid(pos), m_kind, &replaced);
            input = before + after;
            pos = int(before.size());
            noteReplaced(m_box, replaced, m_kind);
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QLineEdit *m_box;
    FileKind m_kind;
    QPointer<const QValidator> m_inner;
};

QString character(char32_t c)
{
    // A code point above 0xFFFF needs a surrogate pair, which fromUcs4 builds.
    return c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
}

bool isMark(QChar c)
{
    return c.isMark();
}

// A character the scan of a text box leaves: storable ones, and the stand-in of a picture.
bool isKept(QChar c, FileKind kind)
{
    // ASCII is kept without asking LetterFallback; the object replacement character stands for an
    // embedded picture and must stay.
    return c.unicode() < 0x80 || c == QChar::ObjectReplacementCharacter
        || LetterFallback::isStorable(c.unicode(), kind);
}

// Replaces in the document of a text box every stretch it cannot store, from the end so that
// the positions before stay valid; an accent is taken together with the letter before it.
void makeStorable(QWidget *box, QTextDocument *document, FileKind kind)
{
    const QString text = document->toPlainText();
    if (LetterFallback::isStorable(text, kind))
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QString replaced;
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end - 1;
        if (isKept(text[start], kind)) {
            end = start;
            continue;
        }
        while (start > 0 && !isKept(text[start - 1], kind))
            --start;
        if (start > 0 && isMark(text[start]))
            --start;
        QString found;
        const QString storable = LetterFallback::storable(QStringView(text).mid(start, end - start), kind, &found);
        replaced.prepend(found);
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        // Every replacement lies in one edit block, so a single undo restores the typed text.
        cursor.insertText(storable);
        end = start;
    }
    cursor.endEditBlock();
    noteReplaced(box, replaced, kind);
}

template<typename Box>
void keepDocumentStorable(Box *box, FileKind kind)
{
    // A box already hooked is skipped, so a repeated call adds no second handler; the empty string
    // also starts its reported list empty.
    if (box->property(kReported).isValid())
        return;
    box->setProperty(kReported, QString());
    // insertText inside makeStorable emits textChanged again; the flag shared by the lambda makes
    // that nested call return at once.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(box, &Box::textChanged, box, [box, kind, busy] {
        if (*busy)
            return;
        *busy = true;
        makeStorable(box, box->document(), kind);
        *busy = false;
    });
}

// The note beside a box: a small tip window below it that takes no focus and does not go away
// at the next key, as a tool tip would; it goes when the box loses the focus or after a while.
class NoteLabel : public QLabel
{
public:
    // Qt::ToolTip gives a frameless top-level window; WA_ShowWithoutActivating and NoFocus leave
    // the keyboard focus in the box.
    explicit NoteLabel(QWidget *box) : QLabel(box, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), m_box(box)
    {
        setObjectName(QString::fromLatin1(kNote));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(3);
        setWordWrap(true);
        setMaximumWidth(480);
        box->installEventFilter(this);
    }

    void showNote(const QString &text)
    {
        setText(text);
        adjustSize();
        move(m_box->mapToGlobal(QPoint(0, m_box->height())));
        show();
        QTimer::singleShot(8000, this, &QWidget::hide);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            hide();
        // Returning false lets the box itself still receive its focus and hide events.
        return false;
    }

private:
    QWidget *m_box;
};

} // namespace

void noteReplaced(QWidget *box, const QString &replaced, FileKind kind)
{
    // The reported list only grows: a character is announced once per box, but every new note
    // lists all characters reported so far.
    QString reported = box->property(kReported).toString();
    bool anyNew = false;
    for (const uint c : replaced.toUcs4()) {
        const QString letter = character(char32_t(c));
        if (!reported.contains(letter)) {
            reported += letter;
            anyNew = true;
        }
    }
    if (!anyNew)
        return;
    box->setProperty(kReported, reported);
    QStringList changes;
    QStringList left;
    for (const uint c : reported.toUcs4()) {
        const QString fallback = LetterFallback::fallbackFor(char32_t(c), kind);
        // An empty fallback means the character is dropped, so it goes to the "Weggelassen" list
        // rather than the list of replacements.
        if (fallback.isEmpty())
            left << character(char32_t(c));
        else
            changes << character(char32_t(c)) + QStringLiteral(" \u2192 ") + fallback;
    }
    QString note = QStringLiteral("Die Datei kann nicht alle Zeichen speichern.");
    if (!changes.isEmpty())
        note += QStringLiteral(" Ersetzt: ") + changes.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!left.isEmpty())
        note += QStringLiteral(" Weggelassen: ") + left.join(QStringLiteral(" ")) + QLatin1Char('.');
    box->setProperty(kNote, note);
    // An existing child note is reused; dynamic_cast yields null for a child label of that name
    // that is no NoteLabel, and a new one is made.
    auto *label = dynamic_cast<NoteLabel *>(
        box->findChild<QLabel *>(QString::fromLatin1(kNote), Qt::FindDirectChildrenOnly));
    if (!label)
        label = new NoteLabel(box);
    label->showNote(note);
}

QString storableNote(const QWidget *box)
{
    return box->property(kNote).toString();
}

void keepStorable(QLineEdit *box, FileKind kind)
{
    // A box already carrying a StorableValidator keeps it, so repeated calls do not stack
    // validators.
    if (box && !dynamic_cast<const StorableValidator *>(box->validator()))
        box->setValidator(new StorableValidator(box, kind));
}

void keepStorable(QPlainTextEdit *box, FileKind kind)
{
    if (box)
        keepDocumentStorable(box, kind);
}

void keepStorable(QTextEdit *box, FileKind kind)
{
    if (box)
        keepDocumentStorable(box, kind);
}

void keepStorable(QComboBox *box, FileKind kind)
{
    if (box && box->isEditable())
        keepStorable(box->lineEdit(), kind);
}

void keepStorableIn(QWidget *window, FileKind kind)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        // The line edit inside a spin box is left alone, as are read-only text boxes below.
        if (!qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            keepStorable(box, kind);
    }
    for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>()) {
        if (!box->isReadOnly())
            keepStorable(box, kind);
    }
    for (QTextEdit *box : window->findChildren<QTextEdit *>()) {
        if (!box->isReadOnly())
            keepStorable(box, kind);
    }
}
