#pragma once

#include <QPoint>

#include <array>

#include "grades/gradeentrydialog.h"
#include "grades/testdata.h"
#include "state/gradelist.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Arbeitsdaten" (yaa): name, date, weight and scoring of test `currentTest` of group
// `currentGroup`, and every student's result in it. Results reach the grade list when a box is
// left; the file is written when the test is saved or deleted.
class TestDialog : public GradeEntryDialog
{
    Q_OBJECT

public:
    // A new test shows "Neue Note" and the choice of scoring and cannot be deleted.
    TestDialog(WorkingState &state, bool newTest, QWidget *parent = nullptr);

    // The roster row shown in each of the 42 boxes, 0 for an unused box.
    const BoxMap &rowOfBox() const { return m_rowOfBox; }

    // The format in which a mark label travels when it is dragged onto a student.
    static QString markMimeType();
    static QMimeData *markMimeData(const QString &markText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void commitEntry() override;

private:
    void buildControls(bool newTest);
    QLayout *buildEntryPanel();
    QLayout *buildStudentColumns();
    QLayout *buildMarkPanel();
    void loadTest();
    void showStudents();
    void showMaximum();
    QString nameOf(int box) const;
    void showPointsLabel(int box);
    void showNoResultLabel(int box);

    void chooseScoring(int option);
    void confirmScoring();
    void setAllToZero();
    void changeMaximum();

    void fillBox(int box, const QString &text);
    bool boxKey(int box, QKeyEvent *key);
    bool typeKey(int box, QChar key);
    bool typeGradeKey(int box, QChar key);
    bool typePointsKey(int box, QChar key);
    void paste(int box);
    void enterBox(int box);
    void leaveBox(int box);
    void storeBox(int box);
    void focusBox(int box);
    void goOn();
    void moveStudents(int steps);
    int boxOfRow(int row) const;
    void colourBox(int box);
    void refreshAverage();
    void showAverage();
    bool markDrag(int box, QEvent *event);
    void dragMark(QLabel *label);
    void markMouse(QLabel *label, QEvent *event);
    void typeMark(const QString &mark);
    void putMark(int box, const QString &mark);

    // True when the test reached the file.
    bool save();
    void printAndSave();
    void deleteTest();
    bool isPointsTest() const;
    bool isErrorsTest() const;
    Test &test();

    bool m_newTest;
    int m_group;
    int m_test;
    BoxMap m_rowOfBox{};
    std::array<BoxSource, studentBoxCount> m_sources = {}; // the cell each box was filled from
    int m_current = -1;           // the box that has the focus, -1 when none
    PointsEntry m_points;         // the entry of the current points box, with a pending change
    bool m_loading = false;
    QString m_unit;               // " Punkte" or " Fehler"; empty for a grades test

    std::array<QLineEdit *, 4> m_txt = {};
    QGroupBox *m_gfsfr = nullptr;
    QCheckBox *m_gfsck = nullptr;
    std::array<QGroupBox *, 2> m_rm = {};
    std::array<QRadioButton *, 5> m_op = {};
    std::array<QLabel *, 5> m_lbl = {};
    QPushButton *m_okpf = nullptr;
    std::array<QLabel *, 21> m_lnot = {};
    std::array<QLabel *, studentBoxCount> m_lb = {};
    std::array<QLineEdit *, studentBoxCount> m_t = {};
    QLineEdit *m_asn = nullptr;
    QLabel *m_lbneu = nullptr;
    QPushButton *m_weg = nullptr;
    QPushButton *m_aadrk = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    QPushButton *m_mani = nullptr;
    QPushButton *m_allnull = nullptr;
    QPoint m_dragStart;
    bool m_markPressed = false;   // a mark label is pressed and not yet dragged
};

// "Neue Note" of group `group`: appends a test and opens the dialog for it; the test is dropped
// again when the dialog is left without saving. Refused (with its message) when the group is
// full.
void openNewTest(WorkingState &state, int group, QWidget *parent);

// A double click or Enter on test `test` of group `group`: opens the dialog for it. A group
// reference is refused with its message; the dynamic point list has its own dialog and is not
// opened here. `dialogResult` is 0 afterwards.
void openExistingTest(WorkingState &state, int group, int test, QWidget *parent);
