#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Dynamische Punkteliste" (ydynp): the parameters of the dynamic point list (test `dynTest` of
// group 1) or, with "Punkte in Noten umrechnen." ticked, the end of the list. "&Ok" saves the
// grade list; "&ESC" (and the close box) reads it again from its file, discarding what was
// changed in memory before the dialog opened.
class DynParametersDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DynParametersDialog(WorkingState &state, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();
    void takeParameters();
    void convert();
    // Reads a field, or refuses a value beyond the 16-bit range with "Wert zu groß!".
    bool readField(int index, qint16 &value);
    void refuse(const QString &text, int field);

    WorkingState &m_state;
    int m_test;
    QLabel *m_heading = nullptr;
    std::array<QLineEdit *, 6> m_txt = {}; // 3 Startwert, 4 Steigerung, 5 Maximum
    std::array<QRadioButton *, 2> m_op = {};
    QCheckBox *m_chk = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    bool m_done = false;
};

// "&Dynamische Punkteliste" of the main window: makes the selected test of group 1 (`selected`,
// 0 when none) the dynamic point list, or a new one from "Neue Note als dyn. Punkteliste", and
// shows its parameters.
void openDynamicPointList(WorkingState &state, int selected, QWidget *parent);
