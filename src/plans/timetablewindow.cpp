/*
 * Builds the timetable window: a grid of 45 frameless one-line boxes under the day names, filled
 * from "plan.quc" once in the constructor. timetable() gathers what the boxes hold at the moment
 * of the call, and save() passes that to saveTimetable. The Escape key and the ESC button only
 * hide the window, so the boxes keep their texts between showings.
 */
#include "timetablewindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "plans/plantextwidget.h"
#include "state/workingstate.h"

TimetableWindow::TimetableWindow(WorkingState &state, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_state(state)
{
    setObjectName(QStringLiteral("stplan"));
    setWindowTitle(QStringLiteral("Stundenplan"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int day = 0; day < Timetable::days; ++day) {
        auto *label = new QLabel(Timetable::dayName(day), this);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, day);
    }
    // Periods 7 to 9 (the afternoon) stand apart from the morning below a wider gap.
    constexpr int afternoonGapRow = 7;
    // The height is set on a row that no box fills, so it works as a fixed gap between the morning
    // and the afternoon.
    grid->setRowMinimumHeight(afternoonGapRow, 14);
    for (int i = 0; i < Timetable::count; ++i) {
        // Texts run day by day; for example, i = 12 gives day 1 (DI) and period 3.
        const int day = i / Timetable::periods;
        const int period = i % Timetable::periods;
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt(%1)").arg(i));
        box->setFrame(false);
        box->setFixedWidth(90);
        guardPeriodBox(box);
        selectAllOnEntry(box);
        // Row 0 holds the day names. Periods 0 to 5 go to rows 1 to 6. Period 6 skips row 7, the
        // gap, and lands in row 8, so period 8 ends up in row 10.
        grid->addWidget(box, period < 6 ? period + 1 : period + 2, day);
        m_txt[std::size_t(i)] = box;
    }
    auto *save = new QPushButton(QStringLiteral("&Speichern"), this);
    save->setObjectName(QStringLiteral("sp"));
    auto *esc = new QPushButton(QStringLiteral("&ESC"), this);
    esc->setObjectName(QStringLiteral("esc"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(esc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize keeps the window at the size its layout asks for, which matches the fixed-size
    // window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Boxes in the order of the week: Monday's periods first.
    for (int i = 1; i < Timetable::count; ++i)
        setTabOrder(m_txt[std::size_t(i - 1)], m_txt[std::size_t(i)]);
    // After the last Friday box, Tab moves to the save button and then to ESC.
    setTabOrder(m_txt[Timetable::count - 1], save);
    setTabOrder(save, esc);

    connect(save, &QPushButton::clicked, this, &TimetableWindow::save);
    connect(esc, &QPushButton::clicked, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::hide);

    Timetable timetable;
    // The result is not checked. A missing file leaves every box empty, and an unreadable one has
    // already been reported to the user through the prompter.
    loadTimetable(m_state.prompter, m_state.files, m_state.programFolder, timetable);
    for (int i = 0; i < Timetable::count; ++i)
        m_txt[std::size_t(i)]->setText(timetable.texts[std::size_t(i)]);
}

Timetable TimetableWindow::timetable() const
{
    Timetable timetable;
    for (int i = 0; i < Timetable::count; ++i)
        timetable.texts[std::size_t(i)] = m_txt[std::size_t(i)]->text();
    return timetable;
}

bool TimetableWindow::save()
{
    // The texts are taken from the boxes at this moment, so edits not yet saved are what gets
    // written.
    return saveTimetable(m_state.prompter, m_state.files, m_state.programFolder, timetable());
}
