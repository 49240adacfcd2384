/*
 * A dialog for a class designation and its header line. Create shows the designation it was given;
 * every other mode starts from the active class and the roster header, and only New lets the
 * designation be edited. An event filter on both line edits selects their text on focus. In the
 * designation box it also screens the keys, letting through only ASCII letters and digits, up to
 * seven characters. Ok passes both texts to confirmClassDialog and closes only when it agrees; ESC
 * marks the result as cancelled.
 */
#include "classdialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "state/workingstate.h"

namespace {

// This is the same limit as in classfile.cpp, so a designation typed here can pass
// isValidDesignation.
constexpr int maxDesignationLength = 7;

// Only a single typed character counts. Input that arrives as several characters at once is
// refused.
bool isDesignationKey(const QString &text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text[0];
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

ClassDialog::ClassDialog(WorkingState &state, ClassDialogMode mode, const QString &designation,
                         QWidget *parent)
    : QDialog(parent), m_state(state), m_mode(mode)
{
    setObjectName(QStringLiteral("Yneukl"));
    setWindowTitle(mode == ClassDialogMode::New ? QStringLiteral("Neue Klasse")
                                                : QStringLiteral("Klassendaten Ändern"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The dialog is the event filter of each edit, so focus and key events pass through
    // eventFilter first.
    for (int i = 0; i < 2; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->installEventFilter(this);
    }
    m_txt[0]->setMaxLength(maxDesignationLength);
    // The box is wide enough for seven W characters plus a margin.
    m_txt[0]->setFixedWidth(m_txt[0]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWW")) + 16);
    m_txt[1]->setMinimumWidth(m_txt[1]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 22);
    // New also starts from the active class and header, but unlike the other modes it leaves the
    // designation editable.
    if (mode == ClassDialogMode::Create) {
        m_txt[0]->setText(designation);
    } else {
        m_txt[0]->setText(state.activeClass);
        m_txt[1]->setText(state.roster.classHeader);
    }
    m_txt[0]->setReadOnly(mode != ClassDialogMode::New);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Bezeichnung:"), m_txt[0]);
    form->addRow(QStringLiteral("Klassenlehrer oder Kennzeichnung"), m_txt[1]);

    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));
    connect(m_ok, &QPushButton::clicked, this, &ClassDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &ClassDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    (mode == ClassDialogMode::New ? m_txt[0] : m_txt[1])->setFocus();
    keepStorableIn(this);
}

void ClassDialog::confirm()
{
    // When confirmClassDialog refuses, the dialog stays open with the focus back on the
    // designation.
    if (!confirmClassDialog(m_state, m_mode, m_txt[0]->text(), m_txt[1]->text())) {
        m_txt[0]->setFocus();
        return;
    }
    accept();
}

void ClassDialog::reject()
{
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}

bool ClassDialog::designationKey(QKeyEvent *key)
{
    const int code = key->key();
    // Navigation, confirm, cancel and Backspace keys always reach the edit or the dialog, even
    // when the box is full.
    const bool leftToDialog = code == Qt::Key_Tab || code == Qt::Key_Backtab
        || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape
        || code == Qt::Key_Backspace;
    // Keys that produce no text, such as the arrows, and any key in a read-only box pass through
    // unfiltered.
    if (key->text().isEmpty() || leftToDialog || m_txt[0]->isReadOnly())
        return false;
    // A character that is not allowed is swallowed with a beep.
    if (!isDesignationKey(key->text())) {
        m_state.prompter.beep();
        return true;
    }
    // Once seven characters are in the box, further valid characters are swallowed silently.
    return m_txt[0]->text().size() >= maxDesignationLength;
}

bool ClassDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    // Returning true stops the key from reaching the edit.
    if (edit == m_txt[0] && event->type() == QEvent::KeyPress)
        return designationKey(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}
