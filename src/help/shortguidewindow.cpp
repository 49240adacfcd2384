/*
 * Shows the short guide one page at a time in a window of fixed size. The page number lives in the
 * shared `dialogResult`: the constructor sets it to 0, next raises it and previous lowers it.
 * After each step the paging buttons are enabled or disabled and the label is reloaded from
 * HelpTexts. done sets the number back to 0 however the window closes.
 */
#include "shortguidewindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/helptexts.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

namespace {

// The last page, 22; "&Nächste Seite" stops there, "&Vorige Seite" at page 1.
constexpr int lastPage = HelpTexts::guidePages - 1;

} // namespace

ShortGuideWindow::ShortGuideWindow(WorkingState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName(QStringLiteral("yhilfe"));
    setWindowTitle(QStringLiteral("Kurzanleitung"));
    m_lbl = new QLabel(this);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setFrameShape(QFrame::Box);
    m_lbl->setWordWrap(true);
    m_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbl->setMargin(6);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    m_lbl->setFont(font);
    m_zur = new QPushButton(QStringLiteral("&Vorige Seite"), this);
    m_zur->setObjectName(QStringLiteral("zur"));
    m_zur->setEnabled(false);
    m_vor = new QPushButton(QStringLiteral("&Nächste Seite"), this);
    m_vor->setObjectName(QStringLiteral("vor"));
    makeDefaultButton(this, m_vor);
    auto *esc = new QPushButton(QStringLiteral("&Abbrechen"), this);
    esc->setObjectName(QStringLiteral("esc"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_zur);
    buttons->addWidget(m_vor);
    buttons->addStretch();
    buttons->addWidget(esc);
    layout->addLayout(buttons);
    // 7305 × 5985 twips.
    setFixedSize(487, 399);

    connect(m_vor, &QPushButton::clicked, this, &ShortGuideWindow::next);
    connect(m_zur, &QPushButton::clicked, this, &ShortGuideWindow::previous);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    // This must be set before showPage, which reads the page number from here.
    m_state.dialogResult = 0;
    showPage();
}

void ShortGuideWindow::showPage()
{
    m_lbl->setText(HelpTexts::guidePage(m_state.dialogResult));
}

void ShortGuideWindow::next()
{
    ++m_state.dialogResult;
    m_zur->setEnabled(true);
    // From page 21, next gives 22, and 22 > 21 disables "&Nächste Seite" on the last page.
    if (m_state.dialogResult > lastPage - 1)
        m_vor->setEnabled(false);
    showPage();
}

void ShortGuideWindow::previous()
{
    --m_state.dialogResult;
    m_vor->setEnabled(true);
    // From page 2, previous gives 1, and 1 < 2 disables the button, so page 0 is only seen on
    // opening.
    if (m_state.dialogResult < 2)
        m_zur->setEnabled(false);
    showPage();
}

void ShortGuideWindow::done(int result)
{
    // Both accept and reject end here, so the shared value is cleared on every way out.
    m_state.dialogResult = 0;
    QDialog::done(result);
}
