#pragma once

#include <QDialog>

#include <array>

#include "final/finalgrades.h"

class QCheckBox;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Zeugnisnote <subject> <class>" (yendnote): a proposed report-card grade for every student of
// the open grade list, in two columns of 21 rows, overwritten by keyboard. The grades live as
// long as the dialog.
class FinalGradeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FinalGradeDialog(WorkingState &state, QWidget *parent = nullptr);

    // The grades as they stand, for the print-out and the exports.
    const FinalGradeSheet &sheet() const { return m_sheet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildRows(QGridLayout *grid);
    QWidget *buildModeBox();
    QWidget *buildButtons();
    void buildTips();
    void propose();
    void showRows();
    void paintRow(int row, bool focused);
    void enterRow(int row);
    void leaveRow(int row);
    void moveToRow(int row);
    void moveToStudent(int student);
    // Key presses in the entry box of `row`; true when the key was handled here.
    bool entryKey(int row, QKeyEvent *event);
    void typeKey(int row, QChar key);
    void setMode(FinalGradeMode mode);
    void showTendencyOfRow();
    void showTips();
    void hideTips();
    void placeTips();
    int rowOfWidget(const QObject *widget) const;

    WorkingState &m_state;
    FinalGradeSheet m_sheet;
    int m_focusRow = -1;
    std::array<QLabel *, FinalGradeSheet::rowCount> m_lbl = {};
    std::array<QLineEdit *, FinalGradeSheet::rowCount> m_txt = {};
    std::array<QRadioButton *, 3> m_op = {};
    QCheckBox *m_chk = nullptr;
    QFrame *m_tips = nullptr;
    QPushButton *m_done = nullptr;
};

// Opens the final-grade dialog for the open grade list, or refuses with a beep and
// "Es ist keine Notenliste aktiv!" when no grade list or no class is open.
void requireOpenGradeList(WorkingState &state, QWidget *parent = nullptr);
