#pragma once

#include <array>

#include "grades/gradeentrydialog.h"

class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct WorkingState;

// "Einzelnoten" (ynn): every result of student `currentStudent` in the open grade list, one
// column per grade group, with his averages, overall grade and remark. Only results entered as
// grades can be changed; they reach the grade list when a box is left, the file when saved.
class SingleGradesDialog : public GradeEntryDialog
{
    Q_OBJECT

public:
    static constexpr int boxesPerColumn = 20;

    explicit SingleGradesDialog(WorkingState &state, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void commitEntry() override;

private:
    // The boxes of one group; the three differ only in the group they show.
    struct Column
    {
        QLabel *heading = nullptr;
        QLabel *average = nullptr;
        std::array<QLabel *, boxesPerColumn> labels = {};
        std::array<QLineEdit *, boxesPerColumn> boxes = {};
        std::array<BoxSource, boxesPerColumn> sources = {};
    };

    void buildControls();
    void buildColumn(int index, QGridLayout *grid);
    void showStudent();
    void showGroupAverage(int group);
    void refreshAverages();

    void fillBox(int group, int box, const QString &text);
    bool boxKey(int group, int box, QKeyEvent *key);
    bool typeKey(int group, int box, QChar typed);
    void paste(int group, int box);
    void refuseLocked();
    void enterBox(int group, int box);
    void leaveBox(int group, int box);
    void storeBox(int group, int box);
    void storeRemark();
    void focusBox(int group, int box);
    void moveInColumn(int group, int box, int steps);
    void colourBox(int group, int box);
    bool locked(int group, int box) const;
    int row() const;

    void step(int delta);
    void save();
    void printAndSave();

    Column &column(int group) { return m_columns[group - 1]; }

    std::array<Column, 3> m_columns;
    int m_currentGroup = 0;       // the box that has the focus (group 1..3, box 0..19)
    int m_currentBox = -1;
    int m_remarkRow = 0;          // the student whose remark `ynbem` shows
    bool m_loading = false;       // a student is being shown: focus changes store nothing

    QGridLayout *m_grid = nullptr;
    QLabel *m_lbn = nullptr;
    QLabel *m_lbnn = nullptr;
    QLineEdit *m_ynbem = nullptr;
    QLabel *m_fehlt = nullptr;
    QTimer *m_fehltTimer = nullptr;
    QLabel *m_ima = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_nndrk = nullptr;
    QPushButton *m_esc = nullptr;
};

// A double click or Enter on student `student` (1..n) of the main window's student list: makes
// him the current student and opens the dialog.
void openSingleGrades(WorkingState &state, int student, QWidget *parent);
