#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Prognose in …" and "Nachtermine in …" (yprona): the lines of the prognosis for a new test or
// of the missed tests in a list in Courier, printed by "&Drucken". Nothing of the grade list
// changes.
class PrognosisDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { prognosis, missedTests };

    PrognosisDialog(WorkingState &state, Mode mode, QWidget *parent = nullptr);

    void reject() override;

private:
    void compute();
    void showLines(const QStringList &lines);
    void print();
    int chosenGroup() const;

    WorkingState &m_state;
    Mode m_mode;
    QListWidget *m_lst = nullptr;
    QLabel *m_weightLabel = nullptr;
    QLineEdit *m_txt = nullptr;
    std::array<QRadioButton *, 3> m_op = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_drucken = nullptr;
    QLabel *m_lbinfo = nullptr;
    QStringList m_lines;
    QString m_weightText;
    int m_group = 1;
};

// "&Prognose...": needs an open grade list; under no groups refused when group 1 is full.
void showPrognosis(WorkingState &state, QWidget *parent);
// "&Nachtermine..": needs an open grade list.
void showMissedTests(WorkingState &state, QWidget *parent);
