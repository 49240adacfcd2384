#pragma once

#include <array>

#include "grades/gradeentrydialog.h"
#include "grades/testdata.h"
#include "state/gradelist.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
struct WorkingState;

// The points of a lesson in the dynamic point list (ydyna): every student's points of the day
// (a digit, "-" and a digit, or "X" for absent), the test's name, date and weight and the
// list's parameters. "&Speichern" counts the lesson, "Speichern &ohne Dyn." adds the points
// without counting it; both save the grade list.
class DynEntryDialog : public GradeEntryDialog
{
    Q_OBJECT

public:
    explicit DynEntryDialog(WorkingState &state, QWidget *parent = nullptr);

    const BoxMap &rowOfBox() const { return m_rowOfBox; }
    // The points of the day of roster row `row` as stored so far (absent: `absentDayPoints`).
    qint16 dayPoints(int row) const { return m_dayPoints[row]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void commitEntry() override;

private:
    void buildControls();
    QLayout *buildFields();
    QLayout *buildStudentColumns();
    void load();
    void showLabel(int box);

    bool boxEvent(int box, QEvent *event);
    bool boxKey(int box, QKeyEvent *key);
    // Types one character by the key rules; true when it went on to the next student.
    bool typeKey(int box, QChar key);
    void paste(int box);
    void enterBox(int box);
    void leaveBox(int box);
    void focusBox(int box);
    void moveStudents(int steps);
    void colourBox(int box);
    void showAbsentDays();
    void storeAbsentDays();

    void save(bool counted);
    bool readField(int index, qint16 &value);
    void refuseField(const QString &text, int index);

    int m_test;
    BoxMap m_rowOfBox{};
    std::array<qint16, GradeList::maxRows + 1> m_dayPoints{};
    int m_current = -1;   // the box that has the focus, -1 when none
    int m_absentRow = 0;  // the student whose absent days "&Fehltage:" shows, 0 when none
    bool m_loading = false;

    std::array<QLineEdit *, 6> m_txt = {};
    QLineEdit *m_fehl = nullptr;
    std::array<QLabel *, studentBoxCount> m_lb = {};
    std::array<QLineEdit *, studentBoxCount> m_t = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_ohne = nullptr;
    QPushButton *m_esc = nullptr;
};

// "Dyn. &Punkte eingeben" and the requests of the main window: opens the lesson entry of the
// open grade list's dynamic point list; nothing happens without one.
void openDynamicEntry(WorkingState &state, QWidget *parent);
