#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
struct WorkingState;

// "Namenliste mit variablem Zeilenabstand" (vardruck): the layout of the name list on a printed
// form, taken from "var.quc" and written back there only when the list is printed.
class NameListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NameListDialog(WorkingState &state, QWidget *parent = nullptr);

private:
    void print();

    WorkingState &m_state;
    std::array<QLineEdit *, 6> m_txt = {}; // 1..5 used
    QCheckBox *m_chk = nullptr;
    QFrame *m_tip = nullptr;
};

// "&Namensliste" of the student window: the class read again from its file, then the dialog.
// Without an active class "Keine Klasse aktiv!".
void openNameList(WorkingState &state, QWidget *parent);
