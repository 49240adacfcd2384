/*
 * Leads the user through five pages in a stacked widget: the current school year (changeable
 * through the basic settings), the choice to delete all data first, the transfer folder, the kind
 * of import file found there, and a summary. Weiter and Zurück move one page at a time through
 * showPage, which refreshes the page being entered. On the summary page Weiter stops when
 * refuseDuringStudentTransaction refuses. Otherwise it deletes all student and grade data after a
 * confirmation when that was ticked. runImport then opens the class or DBF import dialog for the
 * chosen kind and closes the wizard.
 */
#include "importwizarddialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "classes/classimportdialog.h"
#include "classes/dbfimportdialog.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "print/printframe.h"
#include "setup/basicsettingsdialog.h"
#include "state/guards.h"
#include "state/workingstate.h"

namespace {

// The values are stack indices. They must follow the order in which the constructor adds the
// pages, since goBack and goOn step by one.
enum Page { StartPage, DeletePage, FolderPage, KindPage, SummaryPage };

// Index k serves caption k, option m_op[k], found[k] from importKindsIn and the ImportFileKind
// cast in runImport alike, so their orders must agree.
const char *const kKindCaptions[importFileKindCount] = {
    "QUENDAL - Dateien", "IMP - Dateien", "SCHULKARTEI - Importdatei", "SCHULKARTEI - Backup",
    "DBF- Dateien"};

QLabel *text(const QString &content)
{
    auto *label = new QLabel(content);
    label->setWordWrap(true);
    return label;
}

// Hands back the new page and, through `layout`, the vertical layout already set on it.
QWidget *pageWith(QVBoxLayout *&layout)
{
    auto *page = new QWidget;
    layout = new QVBoxLayout(page);
    return page;
}

} // namespace

ImportWizardDialog::ImportWizardDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("kimp"));
    setWindowTitle(QStringLiteral("Import von Klassen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(520, 360);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("seiten"));
    m_pages->addWidget(buildStartPage());
    m_pages->addWidget(buildDeletePage());
    m_pages->addWidget(buildFolderPage());
    m_pages->addWidget(buildKindPage());
    m_pages->addWidget(buildSummaryPage());

    m_back = new QPushButton(QStringLiteral("Zurück"));
    m_back->setObjectName(QStringLiteral("zurueck"));
    m_next = new QPushButton(QStringLiteral("Weiter"));
    m_next->setObjectName(QStringLiteral("weiter"));
    // Return triggers Weiter; the other buttons have autoDefault off, so taking focus does not
    // make them the default.
    makeDefaultButton(this, m_next);
    auto *esc = new QPushButton(QStringLiteral("ESC"));
    esc->setObjectName(QStringLiteral("esc"));
    esc->setAutoDefault(false);
    m_back->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(esc);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &ImportWizardDialog::goBack);
    connect(m_next, &QPushButton::clicked, this, &ImportWizardDialog::goOn);
    connect(esc, &QPushButton::clicked, this, &ImportWizardDialog::reject);
    // Sets the button states for the first page, where Zurück is off.
    showPage(StartPage);
}

QWidget *ImportWizardDialog::buildStartPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = pageWith(layout);
    auto *important = new QLabel(QStringLiteral("Wichtig"));
    QFont bold = important->font();
    bold.setBold(true);
    important->setFont(bold);
    m_year = new QLabel;
    m_year->setObjectName(QStringLiteral("lbljahr"));
    m_year->setFont(bold);
    auto *change = new QPushButton(QStringLiteral("Ändern"));
    change->setObjectName(QStringLiteral("cmdaendern"));
    change->setAutoDefault(false);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(m_year);
    yearRow->addWidget(change);
    yearRow->addStretch();
    layout->addWidget(important);
    layout->addWidget(text(QStringLiteral("Bevor Sie einen Import starten, muss das aktuelle "
                                          "Schuljahr stimmen. Zur Zeit ist folgendes Schuljahr das "
                                          "aktuelle:")));
    layout->addLayout(yearRow);
    layout->addWidget(text(QStringLiteral("Wenn Sie im folgenden auf \"Weiter\" klicken, werden "
                                          "Sie durch den Import geführt.")));
    layout->addStretch();
    // The settings dialog may change the school year, so the label is refreshed after it closes.
    connect(change, &QPushButton::clicked, this, [this] {
        BasicSettingsDialog dialog(m_state, this);
        dialog.exec();
        showYear();
    });
    showYear();
    return page;
}

QWidget *ImportWizardDialog::buildDeletePage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = pageWith(layout);
    m_delete = new QCheckBox(QStringLiteral("Vor dem Import alle Schüler und Noten löschen "));
    m_delete->setObjectName(QStringLiteral("chk"));
    layout->addWidget(text(QStringLiteral("Zu Beginn eines Schuljahrs ist es sinnvoll, alle "
                                          "bisherigen Daten zu löschen. Markieren Sie dazu "
                                          "untenstehendes Kästchen.")));
    layout->addWidget(text(QStringLiteral(
        "Wenn Sie einen Import während des laufenden Schuljahrs machen, so werden Ihre bisher "
        "eingegeben Noten in den importierten Klassen unbrauchbar - die Zuordnung zu den Schülern "
        "wird aller Wahrscheinlichkeit nach falsch.")));
    layout->addWidget(m_delete);
    layout->addStretch();
    return page;
}

QWidget *ImportWizardDialog::buildFolderPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = pageWith(layout);
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("lblpfad"));
    m_folder->setFrameShape(QFrame::Panel);
    m_folder->setFrameShadow(QFrame::Sunken);
    auto *search = new QPushButton(QStringLiteral("Ordner suchen...."));
    search->setObjectName(QStringLiteral("cmdordner"));
    search->setAutoDefault(false);
    layout->addWidget(text(QStringLiteral("Legen Sie nun den Ordner fest, in welchem sich Ihre "
                                          "Importdateien befinden:")));
    layout->addWidget(m_folder);
    layout->addWidget(search, 0, Qt::AlignLeft);
    layout->addStretch();
    // The label is reread from transferPath after the chooser returns, whatever it did.
    connect(search, &QPushButton::clicked, this, [this] {
        chooseImportFolder(m_state, this);
        m_folder->setText(m_state.transferPath);
    });
    return page;
}

QWidget *ImportWizardDialog::buildKindPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = pageWith(layout);
    m_kindList = new QWidget;
    auto *kinds = new QVBoxLayout(m_kindList);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addWidget(text(QStringLiteral("Im angegeben Ordner wurden folgende Dateien gefunden, "
                                         "die für einen Import infrage kommen:")));
    for (int k = 0; k < importFileKindCount; ++k) {
        m_op[k] = new QRadioButton(QString::fromUtf8(kKindCaptions[k]));
        m_op[k]->setObjectName(QStringLiteral("op(%1)").arg(k));
        // Stays off until findKinds finds files of that kind in the folder.
        m_op[k]->setEnabled(false);
        kinds->addWidget(m_op[k]);
    }
    kinds->addWidget(text(QStringLiteral("Markieren Sie die gewünschte Importdatei.")));
    m_noFiles = text(QStringLiteral("Im angegeben Ordner befinden sich keine Dateien, mit denen ein "
                                    "Import möglich ist!"));
    m_noFiles->setObjectName(QStringLiteral("lblkeine"));
    QFont bold = m_noFiles->font();
    bold.setBold(true);
    m_noFiles->setFont(bold);
    m_noFiles->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(m_kindList);
    layout->addWidget(m_noFiles);
    layout->addStretch();
    return page;
}

QWidget *ImportWizardDialog::buildSummaryPage()
{
    QVBoxLayout *layout = nullptr;
    QWidget *page = pageWith(layout);
    m_summaryKind = new QLabel;
    m_summaryKind->setObjectName(QStringLiteral("lblart"));
    QFont bold = m_summaryKind->font();
    bold.setBold(true);
    m_summaryKind->setFont(bold);
    m_summaryDelete =
        text(QStringLiteral("Bestehende Klassen, Schüler und Noten werden vorher gelöscht."));
    m_summaryDelete->setObjectName(QStringLiteral("lblloeschen"));
    layout->addWidget(text(QStringLiteral("Der Import wird durchgeführt mit folgenden Datein:")));
    layout->addWidget(m_summaryKind);
    layout->addWidget(m_summaryDelete);
    layout->addStretch();
    return page;
}

int ImportWizardDialog::page() const
{
    return m_pages->currentIndex();
}

void ImportWizardDialog::showYear()
{
    m_year->setText(QStringLiteral("Schuljahr ") + schoolYearText(m_state));
}

void ImportWizardDialog::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    // Weiter is enabled on every page here; on the kind page findKinds may turn it off again.
    m_back->setEnabled(page != StartPage);
    m_next->setEnabled(true);
    switch (page) {
    case FolderPage:
        m_folder->setText(m_state.transferPath);
        break;
    case KindPage:
        findKinds();
        break;
    case SummaryPage:
        m_summaryKind->setText(QString::fromUtf8(kKindCaptions[chosenKind()]));
        m_summaryDelete->setVisible(m_delete->isChecked());
        break;
    default:
        break;
    }
}

void ImportWizardDialog::findKinds()
{
    // The folder is searched each time the page is entered, so a folder changed on the previous
    // page counts.
    const std::array<bool, importFileKindCount> found = importKindsIn(m_state, m_state.transferPath);
    bool any = false;
    for (int k = 0; k < importFileKindCount; ++k) {
        m_op[k]->setEnabled(found[k]);
        // The first kind found is checked, which unchecks the others since they share a parent.
        // With found {false, true, false, true, false}, options 1 and 3 are enabled and 1 is
        // checked.
        if (found[k] && !any) {
            m_op[k]->setChecked(true);
            any = true;
        }
    }
    m_kindList->setVisible(any);
    m_noFiles->setVisible(!any);
    // Without any kind the list is hidden, the red note is shown and Weiter is off, so the summary
    // cannot be reached.
    m_next->setEnabled(any);
}

int ImportWizardDialog::chosenKind() const
{
    for (int k = 0; k < importFileKindCount; ++k) {
        // Only an enabled, checked option counts; with none, kind 0 is returned.
        if (m_op[k]->isEnabled() && m_op[k]->isChecked())
            return k;
    }
    return 0;
}

void ImportWizardDialog::goBack()
{
    if (page() == KindPage) {
        // Leaving the kind page disables every option; on the next visit findKinds enables them
        // again from the folder.
        for (QRadioButton *option : m_op)
            option->setEnabled(false);
    }
    if (page() > StartPage)
        showPage(page() - 1);
}

void ImportWizardDialog::goOn()
{
    if (page() < SummaryPage) {
        showPage(page() + 1);
        return;
    }
    // When the guard refuses, nothing is deleted or imported and the wizard stays on the summary.
    if (refuseDuringStudentTransaction(m_state))
        return;
    if (m_delete->isChecked()) {
        // Cancel is the default answer, and any answer but Ok ends here before anything is
        // deleted.
        if (m_state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::OkCancel,
                                 QStringLiteral("Import"),
                                 QStringLiteral("Es werden alle Schüler- und Notendaten vor dem "
                                                "Import gelöscht.\nWollen Sie fortfahren?\n(Sie "
                                                "haben doch sicherlich eine Sicherungskopie!)"),
                                 Prompter::Answer::Cancel)
            != Prompter::Answer::Ok)
            return;
        // Collects the names of files that could not be deleted; the deletion also gets the value
        // of m_clock().
        QStringList stayed;
        // Files that stayed are named; the data only count as deleted when none did.
        if (deleteAllBeforeImport(m_state, m_clock(), &stayed) > 0)
            m_state.prompter.message(
                QStringLiteral("%1 Dateien konnten nicht gelöscht werden und sind unverändert "
                               "geblieben:\n")
                        .arg(stayed.size())
                    + stayed.join(QStringLiteral(", ")),
                Prompter::Icon::Warning, QStringLiteral("Import"));
        else
            m_state.prompter.message(QStringLiteral("Daten sind gelöscht."),
                                     Prompter::Icon::Information, QStringLiteral("Import"));
    }
    // The import runs after the deletion even when some files stayed.
    runImport();
}

void ImportWizardDialog::runImport()
{
    // The chosen option index becomes the ImportFileKind directly.
    const auto kind = static_cast<ImportFileKind>(chosenKind());
    switch (kind) {
    case ImportFileKind::Sibling:
    case ImportFileKind::Imp: {
        // Sibling and Imp files share the class import dialog, told apart by ClassFileKind.
        ClassImportDialog dialog(m_state,
                                 kind == ImportFileKind::Imp ? ClassFileKind::Imp
                                                             : ClassFileKind::Sibling,
                                 this);
        dialog.exec();
        break;
    }
    case ImportFileKind::SkTrans:
    case ImportFileKind::SkBackup:
    case ImportFileKind::Dbf: {
        // Each DBF kind opens the DBF dialog in its own entry mode, which decides its file pattern
        // and preset.
        const auto mode = kind == ImportFileKind::SkTrans  ? DbfImportDialog::EntryMode::SkTrans
                          : kind == ImportFileKind::SkBackup ? DbfImportDialog::EntryMode::SkBackup
                                                             : DbfImportDialog::EntryMode::AnyDbf;
        DbfImportDialog dialog(m_state, mode, this);
        dialog.exec();
        break;
    }
    }
    // The wizard closes after the import dialog does, whatever that dialog's result; the DBF
    // dialog leaves its outcome in dialogResult.
    accept();
}
