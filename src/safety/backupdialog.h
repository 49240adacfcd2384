#pragma once

#include <QDialog>

#include <array>

#include "safety/backupset.h"
#include "safety/encryptedarchive.h"

class QCheckBox;
class QLabel;
class QVBoxLayout;
class QPushButton;
struct WorkingState;

// "Sichern von Daten" / "Rücklesen von Daten" (yrs): the groups of the backup set, the transfer
// path and the phase while copying. Opened with `dialogResult` 1 it backs up, otherwise it
// restores; the caption tells which.
class BackupDialog : public QDialog, private BackupView
{
    Q_OBJECT

public:
    explicit BackupDialog(WorkingState &state, QWidget *parent = nullptr);

    BackupDirection direction() const;
    BackupChoice choice() const;
    // "&Verschlüsselt": one archive in the transfer path, under a password.
    bool encrypted() const;
    // The limits of the key derivation for an encrypted backup; the program's own by default.
    void setKeyDerivationLimits(const KeyDerivationLimits &limits) { m_keyLimits = limits; }

public slots:
    // "&Abbrechen", Esc and the close box; ignored while copying.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void begin();
    void browse();
    void showPhase(const QString &phase) override;
    void closeDialog() override;
    void addEncryptedBox(QVBoxLayout *groups);
    void copyEncrypted(QByteArray &password);

    WorkingState &m_state;
    bool m_copying = false;
    std::array<QCheckBox *, backupGroupCount> m_chk = {};
    QLabel *m_lbl = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    QPushButton *m_such = nullptr;
    QCheckBox *m_verschl = nullptr;
    KeyDerivationLimits m_keyLimits = EncryptedArchive::schoolLaptopLimits;
};

// "&Sicherung": the dialog as "Sichern von Daten".
void startBackup(WorkingState &state, QWidget *parent = nullptr);
// "&Rücklesen": asks whether to back up first, shows the dialog in the chosen direction and,
// however it was closed, ends the program, which must be started again.
void startRestore(WorkingState &state, QWidget *parent = nullptr);
