#pragma once

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Manipulieren" (ymani): tries a new maximum or kind of grades for the points or errors test
// `currentTest` of `currentGroup`, or the maximum for a wished class average.
// "&Vorschlag übernehmen." keeps the scoring of the last trial (`dialogResult` 0); "&Abbrechen"
// and the close box put back the scoring the test had (`dialogResult` 27).
class ManipulationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ManipulationDialog(WorkingState &state, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void targetTyped(int index);
    void offerTrial();
    void confirm();

    WorkingState &m_state;
    int m_group;
    int m_test;
    QString m_openingScoring; // the test's scoring when the dialog opened
    std::array<QLineEdit *, 2> m_txt = {};
    std::array<QRadioButton *, 2> m_op = {};
    std::array<QLabel *, 6> m_lbl = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    bool m_done = false;
};
