/*
 * A paged help dialog. A label shows one page of HelpTexts at a time, the two page buttons step
 * one page back or forward through showPage, and "Fertig" accepts the dialog. The constructor
 * opens it on page 1.
 */
#include "syllabushelpwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/helptexts.h"

SyllabusHelpWindow::SyllabusHelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("stoffhlp"));
    setWindowTitle(QStringLiteral("Hinweise zu den Stoffplänen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_lbl = new QLabel(this);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setWordWrap(true);
    m_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbl->setFrameShape(QFrame::Box);
    m_lbl->setMargin(6);
    m_zur = new QPushButton(QStringLiteral("&Vorige Seite"), this);
    m_zur->setObjectName(QStringLiteral("zur"));
    m_vor = new QPushButton(QStringLiteral("&Nächste Seite"), this);
    m_vor->setObjectName(QStringLiteral("vor"));
    auto *done = new QPushButton(QStringLiteral("&Fertig"), this);
    done->setObjectName(QStringLiteral("esc"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_zur);
    buttons->addWidget(m_vor);
    buttons->addStretch();
    buttons->addWidget(done);
    layout->addLayout(buttons);
    resize(487, 399);

    connect(m_zur, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_vor, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    showPage(1);
}

void SyllabusHelpWindow::showPage(int page)
{
    // Clamping keeps m_page in 1..HelpTexts::syllabusPages for any step a button asks for. Each
    // button is then enabled only where its step still leads somewhere: on page 1 "Vorige Seite"
    // is off, and on the last page "Nächste Seite" is off.
    m_page = std::clamp(page, 1, HelpTexts::syllabusPages);
    m_lbl->setText(HelpTexts::syllabusPage(m_page));
    m_zur->setEnabled(m_page > 1);
    m_vor->setEnabled(m_page < HelpTexts::syllabusPages);
}
