#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct WorkingState;

// "Abgleichsdaten" (yabdaten): the name and the folder of one reconciliation source. "Fertig"
// stores the name without surrounding blanks and writes the settings.
class ReconcileSourceDialog : public QDialog
{
    Q_OBJECT

public:
    ReconcileSourceDialog(WorkingState &state, int source, QWidget *parent = nullptr);

private:
    void browse();
    void finish();

    WorkingState &m_state;
    int m_source;
    QLineEdit *m_txt = nullptr;
    QLabel *m_lbpfad = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_ok = nullptr;
};
