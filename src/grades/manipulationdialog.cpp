/*
 * Dialog that proposes a new maximum (points or errors) for the current test so that its average
 * reaches a typed target, or shows the average that follows from a typed maximum. The OK button's
 * caption carries the dialog's state: while it begins with "Ä", a click runs a trial through
 * `searchMaximum`; after a trial it offers the proposal, and a further click accepts. Editing a
 * target, entering a target field or choosing the grade kind brings back the trial caption, so a
 * proposal cannot be taken for inputs it was not computed from. Cancelling puts back the scoring
 * the test had when the dialog opened.
 */
#include "manipulationdialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "grades/gradetext.h"
#include "grades/maximumsearch.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

namespace {

const QString trialFirst = QStringLiteral("Änderung &testen");
const QString trialAgain = QStringLiteral("Änderungen &testen");
const QString takeProposal = QStringLiteral("&Vorschlag übernehmen.");

QString kindText(int mode)
{
    // Scoring modes 2 and -2 are tenth grades; every other mode is shown as quarter grades.
    return mode == 2 || mode == -2 ? QStringLiteral("Zehntelnoten") : QStringLiteral("Viertelnoten");
}

} // namespace

ManipulationDialog::ManipulationDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_group(state.currentGroup), m_test(state.currentTest)
{
    setObjectName(QStringLiteral("ymani"));
    setWindowTitle(QStringLiteral("Manipulieren"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const GradeList &list = state.gradeList;
    const Test &test = list.groups[m_group].tests[m_test];
    // The scoring text as it was on opening; `reject` writes it back.
    m_openingScoring = test.scoring;
    const Scoring scoring = readScoring(list, m_group, m_test);
    // A negative scoring mode counts errors instead of points, so both the "Bisher" frame and the
    // target field are captioned "Fehlerzahl".
    const QString maximumCaption = scoring.mode < 0 ? QStringLiteral("Fehlerzahl:") : QStringLiteral("Punktezahl:");

    auto *main = new QVBoxLayout(this);
    m_lbl[4] = new QLabel(test.name);
    m_lbl[4]->setObjectName(QStringLiteral("lbl(4)"));
    QFont bold = m_lbl[4]->font();
    bold.setBold(true);
    m_lbl[4]->setFont(bold);
    main->addWidget(m_lbl[4]);

    auto *frames = new QHBoxLayout;
    auto *before = new QGroupBox(QStringLiteral("Bisher:"));
    auto *beforeLayout = new QGridLayout(before);
    beforeLayout->addWidget(new QLabel(QStringLiteral("Durchschnitt:")), 0, 0);
    // Row 0 of the test's column is shown here as the present average, cut to one decimal.
    m_lbl[0] = new QLabel(cutOneDecimalText(list.cell(0, m_group, m_test).value));
    m_lbl[0]->setObjectName(QStringLiteral("lbl(0)"));
    beforeLayout->addWidget(m_lbl[0], 0, 1);
    beforeLayout->addWidget(new QLabel(maximumCaption), 1, 0);
    m_lbl[1] = new QLabel(Numbers::withSign(scoring.maximum));
    m_lbl[1]->setObjectName(QStringLiteral("lbl(1)"));
    beforeLayout->addWidget(m_lbl[1], 1, 1);
    m_lbl[2] = new QLabel(kindText(scoring.mode));
    m_lbl[2]->setObjectName(QStringLiteral("lbl(2)"));
    beforeLayout->addWidget(m_lbl[2], 2, 0, 1, 2);
    frames->addWidget(before);

    auto *target = new QGroupBox(QStringLiteral("Zielwerte:"));
    auto *targetLayout = new QGridLayout(target);
    const std::array<QString, 2> captions = {QStringLiteral("Durchschnitt:"), maximumCaption};
    for (int i = 0; i < 2; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->setMaximumWidth(70);
        // The filter lets `eventFilter` see focus entering either target field.
        m_txt[i]->installEventFilter(this);
        connect(m_txt[i], &QLineEdit::textEdited, this, [this, i]() { targetTyped(i); });
        targetLayout->addWidget(new QLabel(captions[i]), i, 0);
        targetLayout->addWidget(m_txt[i], i, 1);
    }
    m_op[0] = new QRadioButton(QStringLiteral("&Viertelnoten"));
    m_op[1] = new QRadioButton(QStringLiteral("&Zehntelnoten"));
    for (int i = 0; i < 2; ++i) {
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        targetLayout->addWidget(m_op[i], 2 + i, 0, 1, 2);
        connect(m_op[i], &QRadioButton::clicked, this, &ManipulationDialog::offerTrial);
    }
    // The radio button starts on the kind that the stored mode uses (tenths for ±2).
    m_op[scoring.mode == 2 || scoring.mode == -2 ? 1 : 0]->setChecked(true);
    frames->addWidget(target);
    main->addLayout(frames);

    m_lbl[5] = new QLabel;
    m_lbl[5]->setObjectName(QStringLiteral("lbl(5)"));
    // The width is sized from a sample sentence of the longest kind, so that a trial's result text
    // fits without the dialog resizing.
    m_lbl[5]->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("Bei einem Maximum von  99.5 Punkten wird der Durchschnitt 0,0")));
    main->addWidget(m_lbl[5]);

    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(trialFirst);
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    m_esc->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);
    main->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &ManipulationDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &ManipulationDialog::reject);
    m_ok->setFocus();
}

bool ManipulationDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a target field counts as a possible new input, so the caption returns to trial
    // before the field is even edited.
    if (event->type() == QEvent::FocusIn && (watched == m_txt[0] || watched == m_txt[1]))
        offerTrial();
    return QDialog::eventFilter(watched, event);
}

void ManipulationDialog::targetTyped(int index)
{
    // Only one target at a time: the wished average or the new maximum.
    m_txt[1 - index]->clear();
    offerTrial();
}

void ManipulationDialog::offerTrial()
{
    // Every change of input comes here, so after any edit the next OK click runs a trial again
    // instead of taking a stale proposal.
    m_ok->setText(trialAgain);
}

void ManipulationDialog::confirm()
{
    // Captions without a leading "Ä" mean a proposal is on offer: accepting keeps the grade list
    // as the last trial left it. `m_done` then keeps `reject` from restoring the opening scoring.
    if (!m_ok->text().startsWith(QStringLiteral("Ä"))) {
        m_done = true;
        m_state.gradesChanged = true;
        m_state.dialogResult = 0;
        accept();
        return;
    }
    MaximumTrialRequest request;
    // The checked radio button picks tenth grades; the typed texts go to the search unchanged, and
    // it reads them itself.
    request.tenths = m_op[1]->isChecked();
    request.averageText = m_txt[0]->text();
    request.maximumText = m_txt[1]->text();
    const MaximumTrialResult result =
        searchMaximum(m_state.gradeList, m_state.roster.count, m_group, m_test, request);
    if (result.refused()) {
        m_state.prompter.refuse(result.refusal);
        // A refused trial leaves the caption on trial and puts the focus on the maximum field.
        m_txt[1]->setFocus();
        return;
    }
    m_lbl[5]->setText(result.text);
    m_ok->setText(takeProposal);
}

void ManipulationDialog::reject()
{
    // `m_done` makes the restoring run at most once, and never after an accepted proposal.
    if (!m_done) {
        m_done = true;
        GradeList &list = m_state.gradeList;
        list.groups[m_group].tests[m_test].scoring = m_openingScoring;
        readScoring(list, m_group, m_test);
        // The average of the test as it is again, not that of the last trial.
        computeTestAverage(list, m_state.roster.count, m_group, m_test);
        // `cancelled` lets the caller tell this apart from the accepting path, which sets 0.
        m_state.dialogResult = WorkingState::cancelled;
    }
    QDialog::reject();
}
