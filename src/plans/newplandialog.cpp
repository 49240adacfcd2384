/*
 * Asks for the title and the file name of a new syllabus plan. Both boxes are guarded while
 * typing. Ok runs checkNewPlanName against the listed files, the file layer and the program folder
 * before accepting. A failed check shows its message and focuses the name box for a missing name,
 * or the file box for every other finding. `dialogResult` is 0 on acceptance and
 * WorkingState::cancelled on rejection.
 */
#include "newplandialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "plans/plantextwidget.h"
#include "plans/syllabusplan.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

NewPlanDialog::NewPlanDialog(WorkingState &state, QStringList listedFiles, QWidget *parent)
    : QDialog(parent), m_state(state), m_listed(std::move(listedFiles))
{
    setObjectName(QStringLiteral("stoff1"));
    setWindowTitle(QStringLiteral("Neuer Stoffplan"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txt(0)"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txt(1)"));
    // The title box refuses plan-title characters it may not take; the file box takes only a-z and
    // 0-9, at most eight.
    guardPlanTitleBox(m_name, state.prompter);
    guardFileNameBox(m_file, state.prompter);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&ESC"), this);
    esc->setObjectName(QStringLiteral("esc"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Bezeichnung"), this), 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dateibezeichnung"), this), 2, 0, 1, 2);
    grid->addWidget(m_file, 3, 0);
    // The extension is a fixed label, not part of the box; fileName appends it.
    grid->addWidget(new QLabel(QStringLiteral(".qup"), this), 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(320, sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &NewPlanDialog::confirm);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    // `rejected` covers the "&ESC" button as well as Escape and closing the window.
    connect(this, &QDialog::rejected, this, [this] { m_state.dialogResult = WorkingState::cancelled; });
}

QString NewPlanDialog::planName() const
{
    return m_name->text();
}

QString NewPlanDialog::fileName() const
{
    // A box holding "plan1" gives "plan1.qup".
    return m_file->text() + QStringLiteral(".qup");
}

void NewPlanDialog::confirm()
{
    const PlanNameCheck check = checkNewPlanName(m_name->text(), m_file->text(), m_listed,
                                                 m_state.files, m_state.programFolder);
    // Any result other than Ok keeps the dialog open for correction.
    if (check != PlanNameCheck::Ok) {
        m_state.prompter.message(planNameMessage(check), Prompter::Icon::Warning);
        (check == PlanNameCheck::NameMissing ? m_name : m_file)->setFocus();
        return;
    }
    // Set before accept, so the value is in place when the caller reads it.
    m_state.dialogResult = 0;
    accept();
}
