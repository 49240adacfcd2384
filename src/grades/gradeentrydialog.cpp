#include "gradeentrydialog.h"

#include <QCloseEvent>

#include "app/workingstate.h"
#include "grades/gradelistfile.h"
#include "grades/testdata.h"

GradeEntryDialog::GradeEntryDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
}

void GradeEntryDialog::reject()
{
    if (m_finished) {
        QDialog::reject();
        return;
    }
    clearStudentSelection(m_state);
    const bool changed = m_state.gradesChanged;
    if (changed && !confirmLeaveWithoutSaving(m_state.prompter))
        return;
    m_finished = true;
    QDialog::reject();
    if (changed) {
        loadGradeList(m_state);
        m_reloaded = true;
        m_state.gradesChanged = false;
    }
    m_state.dialogResult = WorkingState::cancelled;
}

void GradeEntryDialog::closeEvent(QCloseEvent *event)
{
    if (m_finished) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_state.gradesChanged && !confirmLeaveWithoutSaving(m_state.prompter))
        return;
    // The changes made so far stay in memory, unsaved.
    commitEntry();
    m_finished = true;
    done(QDialog::Rejected);
}
