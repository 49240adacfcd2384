#pragma once

#include <QByteArray>
#include <QDialog>

class QLineEdit;
struct WorkingState;

// "Kennwort" (ykennwort): the password of an encrypted backup, typed hidden. For a backup it is
// typed twice and must have at least `minimumPasswordLength` characters, with a note that a
// forgotten password cannot be recovered; for a restore once.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose { Backup, Restore };

    PasswordDialog(WorkingState &state, Purpose purpose, QWidget *parent = nullptr);
    ~PasswordDialog() override;

    // Shows the dialog modally; true with the password (UTF-8) in `password` when it was
    // confirmed, false when it was cancelled. The caller wipes the password after use.
    static bool ask(WorkingState &state, Purpose purpose, QByteArray &password,
                    QWidget *parent = nullptr);

    // The password typed, UTF-8.
    QByteArray password() const;

public slots:
    // "OK": refuses a password that breaks the rule and stays open.
    void accept() override;

private:
    void clearBoxes();

    WorkingState &m_state;
    Purpose m_purpose;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
};
