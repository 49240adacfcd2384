/*
 * A dialog that shows evaluation lines in a fixed-pitch list and prints them. In prognosis mode
 * the list stays hidden until OK: compute checks the weight, builds the lines for the chosen group
 * and swaps OK for Drucken. In missed-test mode the lines are built in the constructor and Drucken
 * is the default from the start. m_lines, m_weightText and m_group carry what was computed on to
 * print, so the print-out holds exactly the lines the list shows.
 */
#include "prognosisdialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "print/printframe.h"
#include "print/prognosis.h"
#include "state/workingstate.h"

PrognosisDialog::PrognosisDialog(WorkingState &state, Mode mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_mode(mode)
{
    setObjectName(QStringLiteral("yprona"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const GradeList &list = state.gradeList;
    const QString subjectAndClass = list.title + QLatin1Char(' ') + gradeListClass(state);
    setWindowTitle((mode == Mode::prognosis ? QStringLiteral("Prognose in ") : QStringLiteral("Nachtermine in "))
                   + subjectAndClass);

    m_lst = new QListWidget(this);
    m_lst->setObjectName(QStringLiteral("lst"));
    // The lines form columns only through padding, so when Courier New is not fixed pitch, the
    // system's fixed font is used instead.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);
    if (!QFontInfo(courier).fixedPitch())
        courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_lst->setFont(courier);
    m_lst->setMinimumSize(560, 360);

    m_weightLabel = new QLabel(QStringLiteral("Gewichtung der neuen Note"), this);
    m_weightLabel->setObjectName(QStringLiteral("lbl"));
    m_txt = new QLineEdit(QStringLiteral("100%"), this);
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setMaximumWidth(80);
    auto *options = new QHBoxLayout;
    // One button per group 1..3, labelled with the group's name. They are shown only for a
    // prognosis under groups, and the third only when the list has three or more groups.
    for (int i = 0; i < 3; ++i) {
        m_op[i] = new QRadioButton(list.groups[i + 1].name, this);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        options->addWidget(m_op[i]);
        const bool shown = mode == Mode::prognosis && list.groupMode != GroupMode::noGroups
                           && (i < 2 || list.groupCount >= 3);
        m_op[i]->setVisible(shown);
    }
    // The first button starts checked; chosenGroup ignores a checked button that is hidden.
    m_op[0]->setChecked(true);
    options->addStretch();

    m_lbinfo = new QLabel(QStringLiteral("Daten werden ermittelt."), this);
    m_lbinfo->setObjectName(QStringLiteral("lbinfo"));
    m_lbinfo->hide();

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_drucken = new QPushButton(QStringLiteral("&Drucken"), this);
    m_drucken->setObjectName(QStringLiteral("drucken"));
    auto *esc = new QPushButton(QStringLiteral("&Abbrechen"), this);
    esc->setObjectName(QStringLiteral("esc"));
    // Abbrechen does not become the default button when it gets focus; Enter goes to the default
    // set below.
    esc->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PrognosisDialog::compute);
    connect(m_drucken, &QPushButton::clicked, this, &PrognosisDialog::print);
    connect(esc, &QPushButton::clicked, this, &PrognosisDialog::reject);

    auto *weightRow = new QHBoxLayout;
    weightRow->addWidget(m_weightLabel);
    weightRow->addWidget(m_txt);
    weightRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lbinfo);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_drucken);
    buttons->addWidget(esc);
    auto *main = new QVBoxLayout(this);
    main->addLayout(weightRow);
    main->addLayout(options);
    main->addWidget(m_lst, 1);
    main->addLayout(buttons);

    // A prognosis starts with only the weight field, the group buttons and OK; the list appears
    // after compute.
    if (mode == Mode::prognosis) {
        m_drucken->hide();
        makeDefaultButton(this, m_ok);
        m_lst->hide();
        m_txt->setFocus();
    } else {
        m_weightLabel->hide();
        m_txt->hide();
        m_ok->hide();
        makeDefaultButton(this, m_drucken);
        showLines(missedTestLines(state));
    }
}

int PrognosisDialog::chosenGroup() const
{
    if (m_state.gradeList.groupMode == GroupMode::noGroups)
        return 1;
    for (int i = 0; i < 3; ++i) {
        // Uses isHidden rather than isVisible, so the check also holds before the dialog is shown.
        if (m_op[i]->isChecked() && !m_op[i]->isHidden())
            return i + 1;
    }
    return 1;
}

void PrognosisDialog::compute()
{
    QString weight = m_txt->text();
    const int group = chosenGroup();
    // A refused weight is reported before the computing begins, so the note of it never stands
    // beside the message.
    if (!acceptPrognosisWeight(m_state, group, weight)) {
        // A weight below 1 leaves the text as typed and puts the focus back for correction; a
        // refused full group shows the weight as rewritten.
        if (!(typedPrognosisWeight(m_txt->text()) >= 1))
            m_txt->setFocus();
        else
            m_txt->setText(weight);
        return;
    }
    m_txt->setText(weight);
    // repaint draws the note at once, because prognosisLines runs on this thread and no paint
    // event is handled until it ends.
    m_lbinfo->show();
    repaint();
    // prognosisLines checks the weight again. The rewritten text parses to the same value, so the
    // check passes the same way.
    const QStringList lines = prognosisLines(m_state, group, weight);
    m_lbinfo->hide();
    // Empty only when the checks refuse, in which case OK stays shown.
    if (lines.isEmpty())
        return;
    // Kept for the print-out's heading, which names the weight and the group.
    m_weightText = weight;
    m_group = group;
    m_ok->hide();
    m_drucken->show();
    makeDefaultButton(this, m_drucken);
    showLines(lines);
}

void PrognosisDialog::showLines(const QStringList &lines)
{
    m_lines = lines;
    m_lst->clear();
    m_lst->addItems(lines);
    m_lst->show();
}

void PrognosisDialog::print()
{
    const bool prognosis = m_mode == Mode::prognosis;
    // The print result is not checked; the dialog closes as accepted either way. The group name
    // goes in only for a prognosis.
    printEvaluationList(m_state, m_lines, prognosis, m_weightText,
                        prognosis ? m_state.gradeList.groups[m_group].name : QString());
    accept();
}

void PrognosisDialog::reject()
{
    // A document still open on the printer is discarded when the dialog is cancelled.
    if (m_state.printer->documentOpen())
        m_state.printer->discardDocument();
    QDialog::reject();
}

void showPrognosis(WorkingState &state, QWidget *parent)
{
    // The checks run before the dialog exists, so a refusal opens no window.
    if (!prognosisPossible(state))
        return;
    PrognosisDialog dialog(state, PrognosisDialog::Mode::prognosis, parent);
    dialog.exec();
}

void showMissedTests(WorkingState &state, QWidget *parent)
{
    if (!gradeListReadyForPrint(state))
        return;
    PrognosisDialog dialog(state, PrognosisDialog::Mode::missedTests, parent);
    dialog.exec();
}
