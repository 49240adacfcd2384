#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
struct WorkingState;

// "Neue Note als dyn. Punkteliste" (yndneu): name, date and weight of a new test of group 1 that
// is to become the dynamic point list. "&Ok" appends the test (it becomes `currentTest`);
// "&ESC" leaves `dialogResult` 27.
class NewDynamicTestDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewDynamicTestDialog(WorkingState &state, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();

    WorkingState &m_state;
    std::array<QLineEdit *, 3> m_txt = {};
};
