#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
struct WorkingState;

// "Neuer Stoffplan" (stoff1): the name and the file name of a new plan. Accepted only with a
// name and a file name that no plan has yet; `dialogResult` is 27 when cancelled.
class NewPlanDialog : public QDialog
{
    Q_OBJECT

public:
    NewPlanDialog(WorkingState &state, QStringList listedFiles, QWidget *parent = nullptr);

    QString planName() const;
    // The file name with ".qup".
    QString fileName() const;

private:
    void confirm();

    WorkingState &m_state;
    QStringList m_listed;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_file = nullptr;
};
