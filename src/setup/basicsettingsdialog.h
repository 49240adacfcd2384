#pragma once

#include <QDialog>

#include <array>

#include "setup/basicsettings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Grundeinstellungen" (ygrund): school year, school address, class levels, elective codes and
// the sorting of students.
class BasicSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BasicSettingsDialog(WorkingState &state, QWidget *parent = nullptr);

    // At the first start the dialog cannot be cancelled.
    void hideCancelButton();
    BasicSettingsInput input() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    void updateFollowingYear();
    QLineEdit *box(int index, int width = 0);

    WorkingState &m_state;
    std::array<QLineEdit *, 15> m_txt = {};
    QLabel *m_followingYear = nullptr;
    std::array<QRadioButton *, 3> m_op = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
