#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class FinalGradeSheet;
struct WorkingState;

// "Endnote speichern <subject> <class>" (yendspei): the fields of the 5PlusWin file name, the
// transfer path it is written to, and the name test against 5PlusWin's own file.
class FivePlusWinDialog : public QDialog
{
    Q_OBJECT

public:
    FivePlusWinDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent = nullptr);

    // The file name the fields give now.
    QString fileName() const;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFileName();
    void browse();
    // True when every field can be part of a file name; otherwise says so and returns false.
    bool fieldsValid();
    void save();
    void testNames();

    WorkingState &m_state;
    const FinalGradeSheet &m_sheet;
    std::array<QLineEdit *, 3> m_txt = {};
    QLabel *m_name = nullptr;
    QLabel *m_path = nullptr;
};
