#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;
class FinalGradeSheet;
struct WorkingState;

// "Endnote drucken <subject> <class>" (yenddruck): the line spacing and the order of the
// final-grade print-out; "Wert speichern" keeps the spacing in the settings.
class FinalGradePrintDialog : public QDialog
{
    Q_OBJECT

public:
    FinalGradePrintDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent = nullptr);

private:
    void storeSpacing();
    void print();
    int sortOrder() const;

    WorkingState &m_state;
    const FinalGradeSheet &m_sheet;
    QLineEdit *m_txt = nullptr;
    std::array<QRadioButton *, 3> m_op = {};
};
