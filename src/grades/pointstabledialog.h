#pragma once

#include <QDialog>

#include <array>

class PrintDevice;
class Prompter;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Punkte- und Fehlertabelle" (ypudrk): the points table for a typed maximum, shown in `lst`
// and begun on the printer; "&Drucken" ends the print job, "&Abbrechen" and the close box
// discard it.
class PointsTableDialog : public QDialog
{
    Q_OBJECT

public:
    PointsTableDialog(Prompter &prompter, PrintDevice &printer, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void chooseKind(int option);
    void makeTable();
    void print();
    void offerTable();

    Prompter &m_prompter;
    PrintDevice &m_printer;
    std::array<QRadioButton *, 6> m_op = {};
    QLabel *m_lbl = nullptr;
    QLineEdit *m_txt = nullptr;
    QLineEdit *m_pztxt = nullptr;
    QLabel *m_pzlbl = nullptr;
    QListWidget *m_lst = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_drk = nullptr;
    QPushButton *m_esc = nullptr;
};
