#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
struct WorkingState;

// "Namen-Test" (yendname): the names of 5PlusWin's own grade file beside those of the class, one
// line for each that differs.
class FivePlusWinNameDialog : public QDialog
{
    Q_OBJECT

public:
    FivePlusWinNameDialog(WorkingState &state, QString path, QWidget *parent = nullptr);

private:
    void start();

    WorkingState &m_state;
    QString m_path;
    QListWidget *m_lst = nullptr;
    QLabel *m_result = nullptr;
    QLabel *m_missing = nullptr;
    QPushButton *m_start = nullptr;
};
