#pragma once

#include <QDialog>
#include <QList>

#include <array>

#include "classes/splitcopy.h"

class QCheckBox;
class QListWidget;
class QPushButton;
struct WorkingState;

// "Aufteilen-Kopieren" (yswechs): picks students of one real class ("Woher?", `woher`) by the
// ticked criteria (`chk(0)` to `chk(10)`) and copies them into a group or moves them into
// another real class ("Wohin?", `wohin`) with "&Start" (`ok`); "&Abbrechen" (`esc`) closes.
// Opened by the student window with the positions of the students marked there.
class SplitCopyDialog : public QDialog
{
    Q_OBJECT

public:
    SplitCopyDialog(WorkingState &state, const QList<int> &markedStudents,
                    QWidget *parent = nullptr);

private:
    void start();

    WorkingState &m_state;
    QString m_shownClass;
    QList<int> m_marked;
    QListWidget *m_woher = nullptr;
    QListWidget *m_wohin = nullptr;
    std::array<QCheckBox *, splitCriterionCount> m_chk = {};
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
