#pragma once

#include <QDialog>

class QCloseEvent;
struct WorkingState;

// The leaving of a dialog that enters results into the open grade list. Results reach the grade
// list while they are typed; "&Abbrechen" and Esc ask before changes are dropped and then read the
// grade list again from its file (`dialogResult` 27), while the close box asks the same and keeps
// the changes in memory, unsaved.
class GradeEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // True when leaving without saving read the grade list again from its file.
    bool reloaded() const { return m_reloaded; }

    // "&Abbrechen" and Esc: leave without saving.
    void reject() override;

protected:
    GradeEntryDialog(WorkingState &state, QWidget *parent);

    void closeEvent(QCloseEvent *event) override;

    // Stores what the control with the focus shows, as leaving it would.
    virtual void commitEntry() = 0;

    WorkingState &m_state;
    bool m_finished = false; // saved, deleted or left: nothing is stored any more

private:
    bool m_reloaded = false;
};
