#pragma once

#include <QDialog>

#include <array>

class QRadioButton;
class FinalGradeSheet;
struct WorkingState;

// "Export von Zeugnisnoten" (yzeugexport): the choice of report-card program, SK-Zeugnis or
// 5PlusWin, for the grades of the open final-grade dialog. It closes after the chosen export
// dialog has returned; a group is refused for 5PlusWin and keeps the choice open.
class ReportProgramDialog : public QDialog
{
    Q_OBJECT

public:
    ReportProgramDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent = nullptr);

private:
    void proceed();

    WorkingState &m_state;
    const FinalGradeSheet &m_sheet;
    std::array<QRadioButton *, 2> m_op = {};
};
