#include "gradeentrydialog.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "grades/gradelistfile.h"
#include "grades/testdata.h"
#include "state/views.h"
#include "state/workingstate.h"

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
        // The main window may show what a failed save computed: it shows the file again.
        m_state.views->showGradeList();
    }
    m_state.dialogResult = WorkingState::cancelled;
}

// The close box leaves without saving exactly as "&Abbrechen" does: the same question, and on
// Yes every change made since the dialog opened is dropped. Changes kept in memory would reach
// the file with the next save of anything else.
void GradeEntryDialog::closeEvent(QCloseEvent *event)
{
    if (m_finished) {
        event->accept();
        return;
    }
    event->ignore();
    reject();
}

void GradeEntryDialog::makeResultBox(QLineEdit *box)
{
    // Read-only keeps the line edit's own typing, pasting, undo, dropping of text and input
    // methods away from the box; the dialog sets its text from the key rules.
    box->setReadOnly(true);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
}

bool GradeEntryDialog::isPasteKey(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Paste);
}

bool GradeEntryDialog::isModifiedKey(const QKeyEvent *key)
{
    return key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
}

QString GradeEntryDialog::pastedKeys()
{
    const QString text = QGuiApplication::clipboard()->text();
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? text : text.left(end);
}
