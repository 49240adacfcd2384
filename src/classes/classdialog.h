#pragma once

#include <QDialog>

#include <array>

#include "classes/classmanagement.h"

class QLineEdit;
class QPushButton;
struct WorkingState;

// The class dialog (Yneukl): a new class or group with its designation and header, the header
// of the active class, or a class named in an admission or class change that does not exist yet.
// Reports through `dialogResult`: 0 after "&Ok", 27 after "&ESC".
class ClassDialog : public QDialog
{
    Q_OBJECT

public:
    // `designation` is the fixed designation of a class to create (mode Create); the other modes
    // take `activeClass` and the header of the roster.
    ClassDialog(WorkingState &state, ClassDialogMode mode, const QString &designation = {},
                QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();
    bool designationKey(QKeyEvent *key);

    WorkingState &m_state;
    ClassDialogMode m_mode;
    std::array<QLineEdit *, 2> m_txt = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
