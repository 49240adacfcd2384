/*
 * Shows a modal dialog that backs up or restores the chosen groups of the data set to or from the
 * transfer path, either as plain copies or as one encrypted archive. The constructor sets the
 * caption from `dialogResult`, and `direction()` later reads the direction back from that caption.
 * "Beginnen" runs the copy synchronously inside the slot; while it runs, every control is disabled
 * and close requests are ignored. The copy routines report their progress through `showPhase` and
 * close the dialog through `closeDialog`. `startBackup` and `startRestore` set `dialogResult`
 * before they open it.
 */
#include "backupdialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "safety/encryptedbackup.h"
#include "safety/passworddialog.h"
#include "setup/pathchoicedialog.h"
#include "setup/pathdialog.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

// Integer division by 15, the twips-per-pixel ratio at 96 dpi, e.g. px(5700) = 380 and px(2835) =
// 189.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

BackupDialog::BackupDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yrs"));
    // The caption is set once here; `direction()` tells backup from restore only by its first
    // letter.
    setWindowTitle(m_state.dialogResult == 1 ? QStringLiteral("Sichern von Daten")
                                             : QStringLiteral("Rücklesen von Daten"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    resize(px(5700), px(2835));

    // Index i here is also index i of `choice()`, which the copy run reads as the i-th
    // `BackupGroup`.
    const std::array<QString, backupGroupCount> captions = {
        QStringLiteral("&Grundeinstellung"), QStringLiteral("&Klassendaten (Schüler)"),
        QStringLiteral("&Notendaten"), QStringLiteral("&Stoffpläne")};
    auto *groups = new QVBoxLayout;
    for (std::size_t i = 0; i < backupGroupCount; ++i) {
        m_chk[i] = new QCheckBox(captions[i]);
        m_chk[i]->setObjectName(QStringLiteral("chk(%1)").arg(i));
        m_chk[i]->setChecked(defaultBackupChoice[i]);
        groups->addWidget(m_chk[i]);
    }
    addEncryptedBox(groups);
    groups->addStretch();

    m_ok = new QPushButton(QStringLiteral("&Beginnen"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    // The caption and the dialog that `browse` opens both depend on `siblingPresent`.
    m_such = new QPushButton(m_state.siblingPresent ? QStringLiteral("Pfad wählen")
                                                    : QStringLiteral("&Durchsuchen...."));
    m_such->setObjectName(QStringLiteral("such"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);
    buttons->addStretch();
    buttons->addWidget(m_such);

    // Stored in the state first, because the copy run reads its folder from `transferPath` and not
    // from the label.
    m_state.transferPath = offeredTransferPath(m_state);
    m_lbl = new QLabel(m_state.transferPath);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lbl->setMinimumHeight(px(375));
    m_lbl->setMargin(2);
    m_lbl->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addLayout(groups, 0, 0);
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pfad:")), 1, 0);
    grid->addWidget(m_lbl, 2, 0);
    grid->setColumnStretch(0, 1);

    connect(m_ok, &QPushButton::clicked, this, &BackupDialog::begin);
    connect(m_esc, &QPushButton::clicked, this, &BackupDialog::reject);
    connect(m_such, &QPushButton::clicked, this, &BackupDialog::browse);
}

BackupDirection BackupDialog::direction() const
{
    return windowTitle().startsWith(QLatin1Char('R')) ? BackupDirection::Restore
                                                      : BackupDirection::Backup;
}

BackupChoice BackupDialog::choice() const
{
    BackupChoice chosen{};
    for (std::size_t i = 0; i < backupGroupCount; ++i)
        chosen[i] = m_chk[i]->isChecked();
    return chosen;
}

// Returns at once if a copy is already running. If the password question is cancelled, nothing has
// been disabled yet and the dialog stays as it was.
void BackupDialog::begin()
{
    if (m_copying)
        return;
    QByteArray password;
    if (encrypted()
        && !PasswordDialog::ask(m_state,
                                direction() == BackupDirection::Backup
                                    ? PasswordDialog::Purpose::Backup
                                    : PasswordDialog::Purpose::Restore,
                                password, this))
        return;
    // Set before the copy starts, so that `reject` and `closeEvent` ignore Esc and the close box
    // for as long as it runs.
    m_copying = true;
    for (QWidget *control : {static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_esc),
                             static_cast<QWidget *>(m_such)})
        control->setEnabled(false);
    for (QCheckBox *box : m_chk)
        box->setEnabled(false);
    m_verschl->setEnabled(false);
    const BackupDirection chosen = direction();
    const bool sealed = encrypted();
    // An encrypted run leaves this default report, which is why no completion text is built for
    // it.
    BackupReport report;
    if (sealed)
        copyEncrypted(password);
    else
        report = copyBackupSet(m_state, chosen, choice(), *this);
    m_copying = false;
    // The text is empty for a restore and for any run with failures, so a message appears only
    // after a clean backup.
    const QString complete = sealed ? QString() : backupCompleteText(chosen, report);
    if (!complete.isEmpty())
        m_state.prompter.message(complete, Prompter::Icon::Information, QStringLiteral("Sichern von Daten"));
}

bool BackupDialog::encrypted() const
{
    return m_verschl->isChecked();
}

void BackupDialog::addEncryptedBox(QVBoxLayout *groups)
{
    m_verschl = new QCheckBox(QStringLiteral("&Verschlüsselt"));
    m_verschl->setObjectName(QStringLiteral("verschl"));
    // The box starts from the saved choice, and every toggle saves it again straight away.
    m_verschl->setChecked(loadEncryptedChoice(m_state));
    groups->addWidget(m_verschl);
    connect(m_verschl, &QCheckBox::toggled, this,
            [this](bool on) { saveEncryptedChoice(m_state, on); });
}

void BackupDialog::copyEncrypted(QByteArray &password)
{
    // Only a backup takes the key-derivation limits; a restore is given just the password.
    if (direction() == BackupDirection::Backup)
        backupEncrypted(m_state, choice(), password, *this, m_keyLimits);
    else
        restoreEncrypted(m_state, choice(), password, *this);
}

void BackupDialog::browse()
{
    if (m_state.siblingPresent) {
        PathChoiceDialog::choose(m_state, this);
    } else {
        PathDialog folders(m_state, this);
        folders.exec();
    }
    // Either dialog may have changed `transferPath`, so the label is refreshed in both cases.
    m_lbl->setText(m_state.transferPath);
}

void BackupDialog::showPhase(const QString &phase)
{
    m_lbl->setText(phase);
    // Paints the label immediately, because the copy keeps the event loop busy and a queued update
    // would not appear until the copy ends.
    m_lbl->repaint();
}

void BackupDialog::closeDialog()
{
    // Calls the base accept directly, which leaves `dialogResult` alone; the copy routine resets
    // it itself.
    QDialog::accept();
}

void BackupDialog::reject()
{
    if (m_copying)
        return;
    // Clears the direction flag on cancel.
    m_state.dialogResult = 0;
    QDialog::reject();
}

void BackupDialog::closeEvent(QCloseEvent *event)
{
    if (m_copying) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void startBackup(WorkingState &state, QWidget *parent)
{
    // 1 opens the dialog as "Sichern von Daten".
    state.dialogResult = 1;
    BackupDialog dialog(state, parent);
    dialog.exec();
}

void startRestore(WorkingState &state, QWidget *parent)
{
    const Prompter::Answer answer = state.prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
        QStringLiteral("Rücklesen von Daten"),
        QStringLiteral("Beim Rücklesen werden die Daten dieses PCs überschrieben. Sollte\n"
                       "es dabei zu einem Fehler kommen, kann der Datenbestand unbrauchbar\n"
                       "werden. Daher sollten Sie zuerst den jetzigen Datenbestand sichern\n"
                       "Wollen Sie jetzt sichern?"),
        Prompter::Answer::Yes);
    if (answer == Prompter::Answer::Cancel)
        return;
    // "Yes" opens the dialog as a backup and "No" opens it as a restore. Either way the program
    // quits afterwards.
    state.dialogResult = answer == Prompter::Answer::Yes ? 1 : 0;
    {
        BackupDialog dialog(state, parent);
        dialog.exec();
    }
    state.prompter.message(QStringLiteral("Das Programm wird jetzt beendet. Starten Sie es neu."),
                           Prompter::Icon::None);
    state.views->quitProgram();
}
