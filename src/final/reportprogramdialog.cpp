/*
 * Asks which report-card program the grades of the open final-grade dialog go to, then hands over
 * to that program's export dialog. Two radio buttons offer SK-Zeugnis, which is preselected, or
 * 5PlusWin. Weiter runs proceed, which first tests whether the active class is a group and then
 * opens FivePlusWinDialog or SkExportDialog modally. Once either export dialog has returned,
 * whatever its result, this dialog is accepted. Only the refusal of a group for 5PlusWin leaves it
 * open.
 */
#include "reportprogramdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "final/fivepluswindialog.h"
#include "final/skexportdialog.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

namespace {

// Opening sentence shared by both group messages in proceed, followed by a program-specific
// sentence.
const QString groupText = QStringLiteral(
    "Sie wollen Zeugnisnoten einer Schülergruppe exportieren, wobei die Schüler aus verschiedenen "
    "Klassen sein können.");

} // namespace

ReportProgramDialog::ReportProgramDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent)
    : QDialog(parent), m_state(state), m_sheet(sheet)
{
    setObjectName(QStringLiteral("yzeugexport"));
    setWindowTitle(QStringLiteral("Export von Zeugnisnoten"));
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(QStringLiteral("Für welches Zeugnisprogramm sollen die Noten exportiert werden?"));
    question->setObjectName(QStringLiteral("lbl"));
    layout->addWidget(question);
    m_op[0] = new QRadioButton(QStringLiteral("SK-Zeugnis (Zeugnisprogramm von SCHULKARTEI)"));
    m_op[1] = new QRadioButton(QStringLiteral("5PlusWin (Zeugnisprogramm der GEW)"));
    for (int i = 0; i < 2; ++i) {
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        layout->addWidget(m_op[i]);
    }
    // SK-Zeugnis is preselected, so one of the two buttons is always checked when Weiter is
    // pressed.
    m_op[0]->setChecked(true);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Weiter"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ReportProgramDialog::proceed);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
}

// Decides by the checked button and the group test; the export dialog runs nested inside this one.
void ReportProgramDialog::proceed()
{
    // A group is a designation whose numeric value is 0.
    const bool group = Numbers::numericValue(m_state.activeClass) == 0;
    if (m_op[1]->isChecked()) {
        if (group) {
            m_state.prompter.message(groupText + QLatin1Char('\n')
                                         + QStringLiteral("Dies wird für 5PlusWin nicht unterstützt."),
                                     Prompter::Icon::Error, QStringLiteral("Abbruch"));
            // Returning without accept keeps this dialog open, so the user can still choose
            // SK-Zeugnis for the group.
            return;
        }
        FivePlusWinDialog dialog(m_state, m_sheet, this);
        dialog.exec();
    } else {
        if (group) {
            m_state.prompter.message(
                groupText + QLatin1Char('\n')
                    + QStringLiteral("Es wird versucht, die Schüler automatisch ihren Klassen zuzuordnen. Im "
                                     "nächsten Fenster entfällt damit die Angabe einer Klasse.")
                    + QLatin1Char('\n') + QStringLiteral("Kontrollieren Sie jedoch das Ergebnis in SK-Zeugnis!"),
                Prompter::Icon::Information, QStringLiteral("Zeugnis"));
        }
        // The group flag makes the class field of the export dialog read-only.
        SkExportDialog dialog(m_state, m_sheet, group, this);
        dialog.exec();
    }
    // Reached after either export dialog has closed, whether it exported or was cancelled.
    accept();
}
