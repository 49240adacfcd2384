/*
 * Shows the dynamic point list's three parameters and its kind of grades for changing, or ends the
 * list by converting its points into grades. The constructor fills the fields from the grade list
 * and the test's scoring. "&Ok" runs confirm, which takes the parameters or, with the box ticked,
 * converts the list; on success each path sets m_done, accepts and saves. Any other close goes
 * through reject, which reloads the grade list from its file unless m_done is set.
 * openDynamicPointList runs the dialog only after makeDynamicPointList has prepared the list.
 */
#include "dynamicparametersdialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "grades/dynamicpoints.h"
#include "grades/gradelistfile.h"
#include "grades/newdynamictestdialog.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "state/views.h"
#include "state/workingstate.h"

DynParametersDialog::DynParametersDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_test(state.gradeList.dynTest)
{
    setObjectName(QStringLiteral("ydynp"));
    setWindowTitle(QStringLiteral("Dynamische Punkteliste"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const GradeList &list = state.gradeList;
    // Expects dynTest to name the running list, which openDynamicPointList ensures by opening the
    // dialog only after makeDynamicPointList returned true.
    const Test &test = list.groups[1].tests[m_test];

    auto *main = new QVBoxLayout(this);
    m_heading = new QLabel(test.name + QStringLiteral(", ") + test.date);
    m_heading->setObjectName(QStringLiteral("lbl"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    main->addWidget(m_heading);

    auto *form = new QGridLayout;
    const std::array<QString, 3> captions = {QStringLiteral("Startwert"), QStringLiteral("Steigerung"),
                                             QStringLiteral("Maximum")};
    const std::array<qint16, 3> values = {list.dynAchievable, list.dynStep, list.dynMaximum};
    // The fields keep indexes 3..5 to match their object names txt(3)..txt(5), while captions and
    // values use i - 3, so Startwert lands in grid row 0.
    for (int i = 3; i <= 5; ++i) {
        m_txt[i] = new QLineEdit(QString::number(values[i - 3]));
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->installEventFilter(this);
        m_txt[i]->setMaximumWidth(80);
        form->addWidget(new QLabel(captions[i - 3]), i - 3, 0);
        form->addWidget(m_txt[i], i - 3, 1);
    }
    main->addLayout(form);

    auto *kind = new QGroupBox;
    auto *kindLayout = new QVBoxLayout(kind);
    m_op[0] = new QRadioButton(QStringLiteral("Viertelnoten"));
    m_op[1] = new QRadioButton(QStringLiteral("Zehntelnoten"));
    for (int i = 0; i < 2; ++i) {
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        kindLayout->addWidget(m_op[i]);
    }
    // Scoring mode 2 ticks Zehntelnoten and any other mode ticks Viertelnoten; takeParameters
    // writes the choice back as 2 or 1.
    m_op[readScoring(list, 1, m_test).mode == 2 ? 1 : 0]->setChecked(true);
    main->addWidget(kind);

    m_chk = new QCheckBox(QStringLiteral("Punkte in Noten umrechnen."));
    m_chk->setObjectName(QStringLiteral("chk"));
    main->addWidget(m_chk);
    main->addWidget(new QLabel(QStringLiteral("(Dyn. Punkteliste wird beendet)")));

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));
    m_esc->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);
    main->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &DynParametersDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &DynParametersDialog::reject);
}

bool DynParametersDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Deferring selectAll to a zero timer makes the selection after the focus change has been
    // handled, so a field's whole text is selected on entry.
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void DynParametersDialog::refuse(const QString &text, int field)
{
    m_state.prompter.message(text, Prompter::Icon::Warning);
    // The focus goes back to the refused field, so the user can correct it.
    m_txt[field]->setFocus();
}

bool DynParametersDialog::readField(int index, qint16 &value)
{
    const std::optional<qint16> read = dynFieldValue(m_txt[index]->text());
    if (!read) {
        refuse(QStringLiteral("Wert zu groß!"), index);
        return false;
    }
    value = *read;
    return true;
}

void DynParametersDialog::confirm()
{
    if (m_chk->isChecked())
        convert();
    else
        takeParameters();
}

void DynParametersDialog::takeParameters()
{
    qint16 achievable = 0;
    qint16 step = 0;
    qint16 maximum = 0;
    // Stops at the first unreadable field, which readField has already refused; nothing in the
    // grade list is written until every check has passed.
    if (!readField(3, achievable) || !readField(4, step) || !readField(5, maximum))
        return;
    // The step and the maximum must be above 0; the Startwert has no such check.
    if (step <= 0) {
        refuse(QStringLiteral("Steigerungswert muß größer Null sein!"), 4);
        return;
    }
    if (maximum <= 0) {
        refuse(QStringLiteral("Maximum muß größer Null sein!"), 5);
        return;
    }
    GradeList &list = m_state.gradeList;
    list.dynAchievable = achievable;
    list.dynStep = step;
    list.dynMaximum = maximum;
    list.groups[1].tests[m_test].scoring = Numbers::withSign(m_op[1]->isChecked() ? 2 : 1);
    // m_done is set before accept, so a later reject does not reload the file. Averages, the
    // redraw and the save follow once the dialog is closed.
    m_done = true;
    accept();
    computeAllStudentAverages(m_state);
    m_state.views->showGradeList();
    saveGradeList(m_state);
}

void DynParametersDialog::convert()
{
    Prompter &prompter = m_state.prompter;
    // The question defaults to No, and Cancel counts as No.
    prompter.beep();
    const QString text = QStringLiteral("Sollen wirklich die Punkte von ") + m_state.gradeList.groups[1].tests[m_test].name
        + QStringLiteral(" in Noten umgerechnet werden?\nDieser Vorgang ist nicht mehr umkehrbar!\n"
                         "(Es wird ein Protokoll gedruckt.)");
    const bool yes = prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
                                  Prompter::programTitle(), text, Prompter::Answer::No)
        == Prompter::Answer::Yes;
    // convertDynamicPointList works on currentTest of group 1, so both are set to the running list
    // before it is called.
    m_state.currentGroup = 1;
    m_state.currentTest = static_cast<qint16>(m_test);
    // On No or a failed conversion, the box is unticked so the next "&Ok" takes the parameters
    // instead, and the focus moves to "&ESC".
    if (!yes || !convertDynamicPointList(m_state)) {
        m_chk->setChecked(false);
        m_esc->setFocus();
        return;
    }
    m_done = true;
    accept();
    // The conversion itself saves nothing, so the grade list is saved here.
    saveGradeList(m_state);
}

void DynParametersDialog::reject()
{
    // Reloading the file discards every change made in memory, including those made by
    // makeDynamicPointList before the dialog opened; m_done lets this happen only once.
    if (!m_done) {
        m_done = true;
        loadGradeList(m_state);
        m_state.views->showGradeList();
    }
    QDialog::reject();
}

void openDynamicPointList(WorkingState &state, int selected, QWidget *parent)
{
    // Shows the dialog for a new test and reports true only when it was accepted.
    const auto newTest = [&state, parent]() {
        NewDynamicTestDialog dialog(state, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    if (!makeDynamicPointList(state, selected, newTest))
        return;
    DynParametersDialog dialog(state, parent);
    dialog.exec();
}
