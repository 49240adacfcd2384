/*
 * Lets the user pick a folder through a DriveFolderWidget whose files are shown but cannot be
 * selected, with a read-only box holding the path to take. Each folderOpened replaces the box text
 * with the opened folder in native separators, ending in a separator. setPathText can put other
 * text there. OK either opens the highlighted folder or takes the box text as transferPath, and
 * also as the standard path saved with the settings when the box is ticked.
 */
#include "pathdialog.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/paths.h"
#include "platform/qtdialogs.h"
#include "setup/drivefolderwidget.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// Twips to pixels at 15 twips per pixel, so the dialog starts at 495 by 396 pixels.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

PathDialog::PathDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ypfad"));
    setWindowTitle(QStringLiteral("Dateipfad festlegen"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    resize(px(7425), px(5940));

    m_lists = new DriveFolderWidget(m_state.files, m_state.prompter);
    m_lists->setFilesSelectable(false);
    m_txt = new QPlainTextEdit;
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setReadOnly(true);
    m_txt->setTabChangesFocus(true);
    // Two text lines plus 12 pixels.
    m_txt->setFixedHeight(m_txt->fontMetrics().lineSpacing() * 2 + 12);
    m_op = new QCheckBox(QStringLiteral("Als Standardpfad speichern"));
    m_op->setObjectName(QStringLiteral("op"));
    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_lists, 0, 0, 1, 2);
    grid->setRowStretch(0, 1);
    auto *pathLabel = new QLabel(QStringLiteral("Pfad:"));
    pathLabel->setBuddy(m_txt);
    grid->addWidget(pathLabel, 1, 0, 1, 2);
    grid->addWidget(m_txt, 2, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_op);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_esc);
    grid->addLayout(bottom, 3, 0, 1, 2);

    connect(m_lists, &DriveFolderWidget::folderOpened, this, [this](const QString &folder) {
        m_txt->setPlainText(Paths::asFolder(QDir::toNativeSeparators(folder)));
    });
    connect(m_ok, &QPushButton::clicked, this, &PathDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &PathDialog::reject);

    // Opening the current directory fires folderOpened, which fills the box with that directory.
    // The transfer path must therefore be set afterwards to be the first text shown.
    openFolder(QDir::currentPath());
    m_txt->setPlainText(m_state.transferPath);
    m_lists->folderList()->setFocus();
}

void PathDialog::setPathText(const QString &path)
{
    m_txt->setPlainText(path);
}

void PathDialog::disableStandardPathOption()
{
    m_op->setChecked(false);
    m_op->setEnabled(false);
}

QString PathDialog::folder() const
{
    return m_lists->folder();
}

void PathDialog::openFolder(const QString &folder)
{
    m_lists->openFolder(folder);
}

void PathDialog::confirm()
{
    // When another folder is highlighted, OK opens it and keeps the dialog open; a second OK takes
    // the path.
    const QString highlighted = m_lists->highlightedFolder();
    if (highlighted != m_lists->folder()) {
        openFolder(highlighted);
        return;
    }
    QString path = m_txt->toPlainText();
    // An empty box does nothing and leaves the dialog open.
    if (path.isEmpty())
        return;
    // A lone drive letter becomes its root, so "d" becomes "d:\" before the separator rule is
    // applied.
    if (path.size() == 1 && path[0].isLetter())
        path += QStringLiteral(":\\");
    path = Paths::asFolder(path);
    m_state.transferPath = path;
    // The standard path changes, and the settings are saved, only when the box is ticked.
    if (m_op->isChecked()) {
        m_state.settings.standardTransferPath = path;
        m_state.dialogResult = 0;
        saveSettings(m_state);
    }
    m_state.dialogResult = 0;
    accept();
}

void PathDialog::reject()
{
    // Escape and closing the window also come through reject, so they are recorded as cancelled
    // too.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
