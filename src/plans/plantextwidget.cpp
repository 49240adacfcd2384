/*
 * Guards the text boxes of the syllabus dialogs at two points. A KeyGuard event filter refuses
 * typed characters a box may not take, with a beep. A textChanged handler replaces anything that
 * reached the box another way, such as a paste, with its cleaned form and keeps the cursor near
 * its place. Title and text boxes also go through keepStorable; file-name boxes take only
 * lowercase letters and digits, at most eight. EntrySelector selects the whole content when a box
 * gains the focus.
 */
#include "plantextwidget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include "plans/syllabusplan.h"
#include "plans/timetable.h"
#include "platform/letterfallback.h"
#include "platform/prompter.h"
#include "platform/storabletextwidget.h"

namespace {

enum class BoxKind { Title, Text, FileName };

// Only lowercase ASCII letters and digits; capitals, dots and dashes are refused.
bool isFileNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Refuses typed characters with a beep; control keys (editing, moving, shortcuts) pass.
class KeyGuard : public QObject
{
public:
    // The guard is a child of the box, so it is deleted together with the box.
    KeyGuard(QObject *box, Prompter &prompter, BoxKind kind)
        : QObject(box), m_prompter(prompter), m_kind(kind)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Control and Meta combinations pass untouched, so shortcuts such as copy and paste keep
        // working.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        // One refused character blocks the whole key event, even when the event carries several
        // characters.
        for (QChar c : key->text()) {
            // Control characters and DEL are skipped, so Backspace, Enter and Tab always pass.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                continue;
            if (!accepts(watched, c)) {
                m_prompter.beep();
                return true;
            }
        }
        return false;
    }

private:
    bool accepts(QObject *watched, QChar c) const
    {
        // A character the file cannot keep passes: the box replaces it by its nearest letters.
        switch (m_kind) {
        case BoxKind::Title:
            return isPlanTitleCharacter(c) || !LetterFallback::isStorable(c.unicode());
        case BoxKind::Text:
            return isPlanTextCharacter(c) || !LetterFallback::isStorable(c.unicode());
        case BoxKind::FileName: {
            const auto *box = static_cast<QLineEdit *>(watched);
            // A full box of eight refuses another character, unless a selection exists that the
            // typing will replace.
            return isFileNameCharacter(c) && (box->text().size() < 8 || box->hasSelectedText());
        }
        }
        // Reached only for a value outside the three kinds.
        return false;
    }

    Prompter &m_prompter;
    BoxKind m_kind;
};

// Puts `clean` into the box when a paste left other text, keeping the cursor near its place.
void replaceText(QLineEdit *box, const QString &text, const QString &clean)
{
    // setText raises textChanged again; the second call ends here once the cleaned text cleans to
    // itself.
    if (clean == text)
        return;
    // The cursor is clamped to the new length: position 10 with a clean text of 8 characters
    // becomes 8.
    const int position = std::min<int>(box->cursorPosition(), int(clean.size()));
    box->setText(clean);
    box->setCursorPosition(position);
}

QString fileNameOnly(const QString &text)
{
    QString clean;
    for (QChar c : text) {
        // Characters that are not allowed are dropped, and the rest is cut at eight: "Ab-c12"
        // gives "bc12".
        if (isFileNameCharacter(c) && clean.size() < 8)
            clean += c;
    }
    return clean;
}

class EntrySelector : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The zero-delay timer uses the box as its context, so the deferred selection is dropped
        // if the box is gone first.
        if (event->type() == QEvent::FocusIn) {
            auto select = [watched] {
                if (auto *line = qobject_cast<QLineEdit *>(watched))
                    line->selectAll();
                else if (auto *text = qobject_cast<QPlainTextEdit *>(watched))
                    text->selectAll();
            };
            // A click that gives the focus places the cursor after this event: select after it.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, watched, select);
            else
                select();
        }
        // The event is never consumed; the box still handles its own focus change.
        return false;
    }
};

} // namespace

void guardPlanTitleBox(QLineEdit *box, Prompter &prompter)
{
    keepStorable(box);
    box->installEventFilter(new KeyGuard(box, prompter, BoxKind::Title));
    // This catches pastes and other text the key guard never sees.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString &text) { replaceText(box, text, cleanPlanTitle(text)); });
}

void guardPlanTextBox(QLineEdit *box, Prompter &prompter)
{
    keepStorable(box);
    box->installEventFilter(new KeyGuard(box, prompter, BoxKind::Text));
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString &text) { replaceText(box, text, cleanPlanText(text)); });
}

void guardPlanTextBox(QPlainTextEdit *box, Prompter &prompter)
{
    keepStorable(box);
    box->installEventFilter(new KeyGuard(box, prompter, BoxKind::Text));
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        const QString clean = cleanPlanText(text);
        if (clean == text)
            return;
        // The same clamping as replaceText, applied through a text cursor because this is a plain
        // text box.
        const int position = std::min<int>(box->textCursor().position(), int(clean.size()));
        box->setPlainText(clean);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
}

void guardFileNameBox(QLineEdit *box, Prompter &prompter)
{
    // No keepStorable here: only ASCII letters and digits get through anyway.
    box->installEventFilter(new KeyGuard(box, prompter, BoxKind::FileName));
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString &text) { replaceText(box, text, fileNameOnly(text)); });
}

void guardPeriodBox(QLineEdit *box)
{
    // No key guard here; only the cleaning after a change applies, with the DosLetters kind.
    keepStorable(box, LetterFallback::FileKind::DosLetters);
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString &text) { replaceText(box, text, cleanPeriodText(text)); });
}

// The selector is a child of the box and is deleted with it.
void selectAllOnEntry(QLineEdit *box)
{
    box->installEventFilter(new EntrySelector(box));
}

void selectAllOnEntry(QPlainTextEdit *box)
{
    box->installEventFilter(new EntrySelector(box));
}
