/*
 * Edits the name and folder of reconciliation source `source` in the settings. While the dialog is
 * open, dialogResult holds the source number; it is set to zero only around the nested folder
 * dialog and around saveSettings, and restored after each. A folder chosen by browse() goes into
 * the settings in memory at once, while the name is taken and the settings are written only when
 * finish() runs.
 */
#include "reconcilesourcedialog.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qtdialogs.h"
#include "setup/pathdialog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// Twips to pixels at 15 twips per pixel, dropping the remainder: px(5400) is 360.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

ReconcileSourceDialog::ReconcileSourceDialog(WorkingState &state, int source, QWidget *parent)
    : QDialog(parent), m_state(state), m_source(source)
{
    setObjectName(QStringLiteral("yabdaten"));
    setWindowTitle(QStringLiteral("Abgleichsdaten"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    resize(px(5400), px(2600));
    m_state.dialogResult = qint16(source);
    const ReconcileSource &data = m_state.settings.reconcileSources[source];

    m_txt = new QLineEdit(data.name);
    m_txt->setObjectName(QStringLiteral("txt"));
    m_lbpfad = new QLabel(data.path);
    m_lbpfad->setObjectName(QStringLiteral("lbpfad"));
    m_lbpfad->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lbpfad->setAutoFillBackground(true);
    QPalette white = m_lbpfad->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_lbpfad->setPalette(white);
    m_lbpfad->setMargin(3);
    m_lbpfad->setMinimumHeight(px(375));
    m_lbpfad->setWordWrap(true);
    m_command1 = new QPushButton(QStringLiteral("Durchsuchen"));
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_ok = new QPushButton(QStringLiteral("Fertig"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);

    auto *grid = new QGridLayout(this);
    auto *nameLabel = new QLabel(QStringLiteral("Bezeichnung der Datenquelle:"));
    nameLabel->setBuddy(m_txt);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_txt, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pfad der Datenquelle:")), 2, 0, 1, 2);
    grid->addWidget(m_lbpfad, 3, 0, 1, 2);
    grid->addWidget(m_command1, 4, 0);
    grid->addWidget(m_ok, 4, 1);
    grid->setRowStretch(3, 1);

    connect(m_command1, &QPushButton::clicked, this, &ReconcileSourceDialog::browse);
    connect(m_ok, &QPushButton::clicked, this, &ReconcileSourceDialog::finish);
}

void ReconcileSourceDialog::browse()
{
    // The folder dialog reports its choice through transferPath, so the caller's value is saved
    // here and put back at the end whatever the outcome.
    ReconcileSource &data = m_state.settings.reconcileSources[m_source];
    const QString transferPath = m_state.transferPath;
    PathDialog folders(m_state, this);
    folders.setWindowTitle(QStringLiteral("Gerätepfad"));
    // The folder dialog opens on the stored folder only if it still exists; its path text shows
    // the stored path either way.
    if (!data.path.isEmpty() && QDir(data.path).exists())
        folders.openFolder(data.path);
    folders.setPathText(data.path);
    folders.disableStandardPathOption();
    m_state.dialogResult = 0;
    // The choice counts only when the folder dialog was accepted and left dialogResult at zero.
    if (folders.exec() == QDialog::Accepted && m_state.dialogResult == 0) {
        data.path = m_state.transferPath;
        m_lbpfad->setText(data.path);
    }
    m_state.transferPath = transferPath;
    m_state.dialogResult = qint16(m_source);
}

void ReconcileSourceDialog::finish()
{
    // Surrounding blanks are removed, so a name of blanks only is stored empty and the main dialog
    // then unchecks that source.
    m_state.settings.reconcileSources[m_source].name = m_txt->text().trimmed();
    m_state.dialogResult = 0;
    saveSettings(m_state);
    m_state.dialogResult = qint16(m_source);
    accept();
}
