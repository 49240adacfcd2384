/*
 * Builds the password dialog with hidden entry and checks what was typed before the dialog may
 * close. The static ask() runs the dialog on the stack, copies the first box as UTF-8 and empties
 * the boxes; the destructor empties them once more. For a backup, accept() hands both boxes to
 * passwordRefusal and keeps the dialog open on a refusal; for a restore it refuses only an empty
 * box.
 */
#include "passworddialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "safety/encryptedbackup.h"
#include "state/workingstate.h"

namespace {

// Each box is made without a parent; adding it to the layout gives it one.
QLineEdit *passwordBox(const QString &name)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace

PasswordDialog::PasswordDialog(WorkingState &state, Purpose purpose, QWidget *parent)
    : QDialog(parent), m_state(state), m_purpose(purpose)
{
    setObjectName(QStringLiteral("ykennwort"));
    setWindowTitle(QStringLiteral("Kennwort"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // The second box exists only for a backup; a restore leaves m_second null, which clearBoxes
    // and accept() both allow for.
    m_first = passwordBox(QStringLiteral("txt(0)"));
    if (purpose == Purpose::Backup) {
        layout->addWidget(new QLabel(QStringLiteral("&Kennwort (mindestens %1 Zeichen):")
                                         .arg(minimumPasswordLength)));
        layout->addWidget(m_first);
        m_second = passwordBox(QStringLiteral("txt(1)"));
        auto *again = new QLabel(QStringLiteral("Kennwort &wiederholen:"));
        again->setBuddy(m_second);
        layout->addWidget(again);
        layout->addWidget(m_second);
        auto *note = new QLabel(QStringLiteral("Ein vergessenes Kennwort kann niemand "
                                               "wiederherstellen. Ohne das Kennwort ist die "
                                               "Sicherung verloren."));
        note->setObjectName(QStringLiteral("lbl"));
        note->setWordWrap(true);
        layout->addWidget(note);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("&Kennwort der Sicherung:")));
        layout->addWidget(m_first);
    }
    // In both branches the first item of the layout is the label placed before m_first, so its &K
    // mnemonic moves the focus to that box.
    static_cast<QLabel *>(layout->itemAt(0)->widget())->setBuddy(m_first);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("esc"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PasswordDialog::reject);
}

PasswordDialog::~PasswordDialog()
{
    clearBoxes();
}

bool PasswordDialog::ask(WorkingState &state, Purpose purpose, QByteArray &password,
                         QWidget *parent)
{
    PasswordDialog dialog(state, purpose, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The password is taken before the boxes are cleared, because password() reads the first box.
    password = dialog.password();
    dialog.clearBoxes();
    return true;
}

QByteArray PasswordDialog::password() const
{
    return m_first->text().toUtf8();
}

void PasswordDialog::accept()
{
    // passwordRefusal is reached only for a backup, the one purpose in which m_second is set.
    const QString refusal = m_purpose == Purpose::Backup
        ? passwordRefusal(m_first->text(), m_second->text())
        : (m_first->text().isEmpty() ? QStringLiteral("Bitte geben Sie das Kennwort ein.")
                                     : QString());
    if (!refusal.isEmpty()) {
        m_state.prompter.refuse(refusal, windowTitle());
        // After a refusal both boxes are emptied and the focus returns to the first, so the whole
        // password is typed again.
        clearBoxes();
        m_first->setFocus();
        return;
    }
    QDialog::accept();
}

void PasswordDialog::clearBoxes()
{
    m_first->clear();
    if (m_second)
        m_second->clear();
}
