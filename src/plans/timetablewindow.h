#pragma once

#include <QWidget>

#include <array>

#include "plans/timetable.h"

struct WorkingState;

class QLineEdit;

// "Stundenplan" (stplan): the 45 periods of the week in boxes txt(0) to txt(44), read from
// "plan.quc" when the window is made. "&ESC" only hides it, so the texts stay as they were left
// until "&Speichern" writes them.
class TimetableWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TimetableWindow(WorkingState &state, QWidget *parent = nullptr);

    Timetable timetable() const;
    // Writes the boxes to "plan.quc"; false when the user gave the save up.
    bool save();

private:
    WorkingState &m_state;
    std::array<QLineEdit *, Timetable::count> m_txt = {};
};
