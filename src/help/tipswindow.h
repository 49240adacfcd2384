#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Was tun wenn..." (tipp): the tip whose number `dialogResult` holds when the window is made
// (1..11), or with 0 the chooser of tips 1 to 9. `dialogResult` is 0 once the window has closed.
class TipsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit TipsWindow(WorkingState &state, QWidget *parent = nullptr);

    // The tip shown, 0 while the chooser is.
    int tip() const { return m_tip; }

    void done(int result) override;

private:
    void showTip(int tip);
    void goOn();

    WorkingState &m_state;
    int m_tip = 0;
    QGroupBox *m_fr = nullptr;
    std::array<QRadioButton *, 9> m_op = {};
    std::array<QLabel *, 2> m_lbl = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
