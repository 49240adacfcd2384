#pragma once

#include <QDialog>

#include <array>

#include "print/printtestselection.h"

class QButtonGroup;
class QEventLoop;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Arbeiten bedrucken" and "Etiketten drucken" (yarbeti): the result of the chosen test
// (`currentTest` of `currentGroup`) printed onto the students' returned sheets or onto label
// sheets. Sheets fed by hand are waited for with the print button, while the window stays
// responsive; "&ESC" ends a run that waits and discards what it had not finished.
class TestSheetsDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { sheets, labels };

    TestSheetsDialog(WorkingState &state, Mode mode, QWidget *parent = nullptr);
    ~TestSheetsDialog() override;

    // True while a run waits for the next sheet.
    bool waiting() const { return m_wait != nullptr; }

public slots:
    void reject() override;

private:
    void chooseWho();
    void studentClicked();
    void startRun();
    bool waitForPaper(int student);
    QList<int> markedStudents() const;

    WorkingState &m_state;
    Mode m_mode;
    QListWidget *m_lst = nullptr;
    std::array<QLabel *, 4> m_lbl = {};
    std::array<QRadioButton *, 5> m_op = {};
    QButtonGroup *m_who = nullptr;
    QButtonGroup *m_feed = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_esc = nullptr;
    QPushButton *m_define = nullptr;
    QEventLoop *m_wait = nullptr; // the loop of a run waiting for paper
    bool m_escaped = false;
    bool m_running = false;
};

// "&Arbeiten bedrucken..." / "&Etiketten drucken..." of the grade book: the test chosen in the
// test lists (`selectPrintTest`) and then the window. Returns how the choice came out, so the
// caller clears its lists when several tests were selected.
PrintTestChoice openTestSheets(WorkingState &state, TestSheetsDialog::Mode mode, const std::array<int, 3> &selectedRows,
                    QWidget *parent);
