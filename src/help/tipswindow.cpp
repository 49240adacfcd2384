/*
 * Shows one help tip, or a chooser of tip titles when `dialogResult` holds no valid tip number at
 * construction. The chooser lists nine radio buttons with a "Weiter" button. Pressing it records
 * the chosen number in `dialogResult` and switches, through showTip, to two labels with title and
 * text. showTip is the only place that sets `m_tip` and hides the chooser. done clears
 * `dialogResult` when the window closes.
 */
#include "tipswindow.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/helptexts.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

TipsWindow::TipsWindow(WorkingState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName(QStringLiteral("tipp"));
    setWindowTitle(QStringLiteral("Was tun wenn..."));

    m_fr = new QGroupBox(QStringLiteral("Was tun wenn ..."), this);
    m_fr->setObjectName(QStringLiteral("fr"));
    auto *choices = new QVBoxLayout(m_fr);
    // One option per entry of `m_op`: titles of tips 1..9, with object names op(0)..op(8).
    for (int i = 0; i < int(m_op.size()); ++i) {
        auto *option = new QRadioButton(HelpTexts::tipTitle(i + 1), m_fr);
        option->setObjectName(QStringLiteral("op(%1)").arg(i));
        choices->addWidget(option);
        m_op[std::size_t(i)] = option;
    }
    // The first option starts checked, so goOn always finds a choice.
    m_op[0]->setChecked(true);

    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        label->setFrameShape(QFrame::Box);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMargin(4);
        QFont font = label->font();
        // Label 0 carries the title in 12 point, label 1 the text in 9.75 point.
        font.setPointSizeF(i == 0 ? 12 : 9.75);
        label->setFont(font);
        // Both labels stay hidden until a tip is shown.
        label->hide();
        m_lbl[std::size_t(i)] = label;
    }
    m_ok = new QPushButton(QStringLiteral("Weiter"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_ok->hide();
    m_esc = new QPushButton(QStringLiteral("Fertig"), this);
    m_esc->setObjectName(QStringLiteral("esc"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fr);
    layout->addWidget(m_lbl[0]);
    layout->addWidget(m_lbl[1], 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);
    layout->addLayout(buttons);
    // 7185 × 5175 twips.
    setFixedSize(479, 345);

    connect(m_ok, &QPushButton::clicked, this, &TipsWindow::goOn);
    connect(m_esc, &QPushButton::clicked, this, &QDialog::reject);

    // A number in 1..11 opens straight on that tip, with "Weiter" hidden and "Fertig". Any other
    // value, 0 included, opens the chooser, with "Weiter" shown and "Abbrechen".
    const int tip = m_state.dialogResult;
    if (tip >= 1 && tip <= HelpTexts::tipCount) {
        showTip(tip);
    } else {
        m_ok->show();
        m_esc->setText(QStringLiteral("Abbrechen"));
    }
}

void TipsWindow::showTip(int tip)
{
    m_tip = tip;
    m_fr->hide();
    m_lbl[0]->setText(HelpTexts::tipTitle(tip));
    m_lbl[1]->setText(HelpTexts::tipText(tip));
    m_lbl[0]->show();
    m_lbl[1]->show();
}

void TipsWindow::goOn()
{
    // Once a tip is shown, "Weiter" has no further effect.
    if (m_tip != 0)
        return;
    int chosen = 0;
    for (int i = 0; i < int(m_op.size()); ++i) {
        if (m_op[std::size_t(i)]->isChecked())
            chosen = i;
    }
    // Option index 4 checked gives `dialogResult` 5 and shows tip 5; the button reads "Fertig"
    // again.
    m_state.dialogResult = qint16(chosen + 1);
    showTip(chosen + 1);
    m_esc->setText(QStringLiteral("Fertig"));
    m_ok->hide();
}

void TipsWindow::done(int result)
{
    // Both accept and reject end here, so the tip number never outlives the window.
    m_state.dialogResult = 0;
    QDialog::done(result);
}
