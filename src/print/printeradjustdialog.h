#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
struct WorkingState;

// "Drucker justieren" (yprjust): the printer's first print position from the top and the left
// edge of the paper, as the user measured them on the test page.
class PrinterAdjustDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterAdjustDialog(WorkingState &state, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save();
    double value(int box) const;

    WorkingState &m_state;
    std::array<QLineEdit *, 2> m_txt = {};
};
