#pragma once

#include <QDialog>
#include <QWidget>

#include "print/tendency.h"

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
struct WorkingState;

// The drawing of one student's tendency (bild): x from −10 to 110, y the grade from 0 (top) to
// 7 (bottom); the axis, the single grades as circles sized by weight, the red standing and the
// green tendency.
class TendencyPicture : public QWidget
{
    Q_OBJECT

public:
    explicit TendencyPicture(QWidget *parent = nullptr);

    // What to draw; `overall` and the tendency in hundredths. `shown` false draws the axis only.
    void setData(int overall, const Tendency &tendency, bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_overall = 0;
    Tendency m_tendency;
    bool m_shown = false;
};

// "Notentendenz" (ytendenz): one student of the open grade list at a time with his single
// grades, standing and tendency; steps through the students and prints the class list.
class TendencyDialog : public QDialog
{
    Q_OBJECT

public:
    TendencyDialog(WorkingState &state, int student, QWidget *parent = nullptr);

    int student() const { return m_student; }
    const Tendency &tendency() const { return m_tendency; }

private:
    void showStudent(int student);
    void step(int by);
    void openSingleGrades();
    void printList();

    WorkingState &m_state;
    int m_student = 0;
    Tendency m_tendency;
    QLabel *m_lsch = nullptr;
    TendencyPicture *m_bild = nullptr;
    QFrame *m_frhinweis = nullptr;
    QStackedWidget *m_stack = nullptr; // the drawing, or the explanations in its place
};

// Opens "Notentendenz" for the current student (student 1 when none is current). Without an
// open grade list "Es ist keine Notenliste aktiv!".
void showTendency(WorkingState &state, QWidget *parent);
