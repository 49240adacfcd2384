#pragma once

#include <QDialog>

#include <array>

#include "grades/gradelistmanagement.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "Notenliste" (ynlist): the class, subject and grade groups of a new grade list, or the names
// and weights of the groups of the open one. The caller chooses the mode through `dialogResult`
// before the dialog is built: 1 changes the open grade list, anything else creates a new one.
// The dialog is accepted only when the grade list was written.
class GradeListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GradeListDialog(WorkingState &state, QWidget *parent = nullptr);

    bool changeMode() const { return m_changeMode; }
    GradeListForm form() const;

public slots:
    // "&ESC" and the Esc key: nothing changes; a create request reports 27.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillForCreating();
    void fillForChanging();
    void updateGroupFrame();
    void confirm();

    WorkingState &m_state;
    bool m_changeMode = false;
    QComboBox *m_com = nullptr;
    std::array<QLineEdit *, 8> m_txt = {}; // 0 the subject, 2..7 name and weight of groups 1..3
    std::array<QRadioButton *, 4> m_op = {};
    QFrame *m_rm = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
