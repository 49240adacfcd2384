/*
 * Lists the standard path and three further transfer paths, each taken with a numbered button, and
 * writes the choice into WorkingState. Row 1 shows settings.standardTransferPath. Rows 2 to 4 each
 * show a read-only text from pathChoices 0..2 beside a path from pathChoices 3..5. A numbered
 * button sets transferPath and stores all six choices back. "Durchsuchen...." only marks browsing
 * and closes, so that choose opens PathDialog in its place.
 */
#include "pathchoicedialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/prompter.h"
#include "setup/pathdialog.h"
#include "state/workingstate.h"

namespace {

// Turns twips into pixels at 15 twips per pixel, so 600 twips give a 40-pixel square button.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

PathChoiceDialog::PathChoiceDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ypfadwahl"));
    setWindowTitle(QStringLiteral("Pfad auswählen"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    for (int i = 0; i < 4; ++i) {
        m_oknr[i] = new QPushButton(QString::number(i + 1));
        m_oknr[i]->setObjectName(QStringLiteral("oknr(%1)").arg(i));
        m_oknr[i]->setFont(bold);
        m_oknr[i]->setFixedSize(px(600), px(600));
        // None of the buttons is auto-default, so Return presses none of them.
        m_oknr[i]->setAutoDefault(false);
        connect(m_oknr[i], &QPushButton::clicked, this, [this, i] { takePath(i); });
        grid->addWidget(m_oknr[i], i, 0);

        if (i == 0) {
            grid->addWidget(new QLabel(QStringLiteral("Standardpfad")), i, 1);
        } else {
            // Row i shows pathChoices[i - 1] as its text and pathChoices[i + 2] as its path, so
            // row 2 pairs choices 1 and 4.
            m_txt[i - 1] = new QLineEdit(m_state.pathChoices[i - 1]);
            m_txt[i - 1]->setObjectName(QStringLiteral("txt(%1)").arg(i - 1));
            m_txt[i - 1]->setReadOnly(true);
            m_txt[i - 1]->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(m_txt[i - 1], i, 1);
        }

        m_lp[i] = new QLabel(i == 0 ? m_state.settings.standardTransferPath
                                    : m_state.pathChoices[i + 2]);
        m_lp[i]->setObjectName(QStringLiteral("lp(%1)").arg(i));
        m_lp[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_lp[i]->setAutoFillBackground(true);
        QPalette white = m_lp[i]->palette();
        white.setColor(QPalette::Window, Qt::white);
        white.setColor(QPalette::WindowText, Qt::black);
        m_lp[i]->setPalette(white);
        m_lp[i]->setMinimumWidth(px(3300));
        m_lp[i]->setMinimumHeight(px(330));
        m_lp[i]->setMargin(3);
        m_lp[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_lp[i], i, 2);
    }
    grid->setColumnStretch(2, 1);

    auto *hint = new QLabel(QStringLiteral("Klicken Sie auf die Nummer des Pfads, den Sie bunutzen möchten."));
    hint->setWordWrap(true);

    auto *such = new QPushButton(QStringLiteral("Durchsuchen...."));
    such->setObjectName(QStringLiteral("such"));
    such->setAutoDefault(false);
    auto *esc = new QPushButton(QStringLiteral("Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    esc->setAutoDefault(false);
    connect(such, &QPushButton::clicked, this, [this] {
        // accept is called on the base class and sets no dialogResult, leaving that to PathDialog.
        m_browse = true;
        QDialog::accept();
    });
    connect(esc, &QPushButton::clicked, this, &PathChoiceDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(such);
    buttons->addWidget(esc);

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addSpacing(8);
    main->addWidget(hint);
    main->addStretch();
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void PathChoiceDialog::choose(WorkingState &state, QWidget *parent)
{
    PathChoiceDialog choice(state, parent);
    choice.exec();
    // A number or a cancel has already written dialogResult, so the result is read here only for
    // browsing.
    if (!choice.browseChosen())
        return;
    PathDialog folders(state, parent);
    folders.exec();
}

void PathChoiceDialog::takePath(int number)
{
    // The number is the row index, so button "1" takes the standard path from m_lp[0].
    const QString folder = m_lp[number]->text();
    // An empty path leaves the dialog open and the state unchanged.
    if (folder.isEmpty()) {
        m_state.prompter.message(QStringLiteral("Dieser Pfad ist leer!"), Prompter::Icon::Error,
                                 QStringLiteral("Pfadwahl"));
        return;
    }
    m_state.transferPath = Paths::asFolder(folder);
    // All six choices are written back from widgets this dialog never edits, so they keep the
    // texts they were loaded with.
    for (int i = 0; i < 3; ++i) {
        m_state.pathChoices[i] = m_txt[i]->text();
        m_state.pathChoices[i + 3] = m_lp[i + 1]->text();
    }
    m_state.dialogResult = 0;
    QDialog::accept();
}

void PathChoiceDialog::reject()
{
    // QDialog also calls reject on Escape and when the window is closed, so every way out without
    // a number is marked cancelled.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
