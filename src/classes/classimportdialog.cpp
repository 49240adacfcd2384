/*
 * Lets the user pick class files from the transfer folder and hands them to importClassFiles. The
 * found list is rebuilt from state.transferPath whenever the folder or the format option changes,
 * and the copy list collects the chosen entries without duplicates. A folder is chosen through
 * chooseImportFolder, which sets the transfer path that each listing reads again. The dialog
 * closes by accept only when the import reports that it started, and a cancel is ignored while the
 * import runs.
 */
#include "classimportdialog.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "setup/pathdialog.h"
#include "state/workingstate.h"

namespace {

using Dialogs::button;


// The move buttons use this exact match so that each entry appears at most once in the copy list.
bool listHas(const QListWidget *list, const QString &text)
{
    return !list->findItems(text, Qt::MatchExactly).isEmpty();
}

} // namespace

bool chooseImportFolder(WorkingState &state, QWidget *parent)
{
    PathDialog dialog(state, parent);
    dialog.setWindowTitle(QStringLiteral("Importpfad eingeben"));
    dialog.disableStandardPathOption();
    // The folder view opens on the transfer path only when that folder exists, but the path text
    // is filled in either way, so a missing folder can still be corrected.
    if (QDir(state.transferPath).exists())
        dialog.openFolder(state.transferPath);
    dialog.setPathText(state.transferPath);
    dialog.exec();
    // The result comes back through state.dialogResult, not through the return value of exec; any
    // value other than the cancelled one counts as a chosen folder.
    return state.dialogResult != WorkingState::cancelled;
}

ClassImportDialog::ClassImportDialog(WorkingState &state, ClassFileKind kind, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yimp"));
    setWindowTitle(QStringLiteral("Import von Klassen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(560, 440);

    m_path = new QLabel;
    m_path->setObjectName(QStringLiteral("lblpfad"));
    m_path->setFrameShape(QFrame::Panel);
    m_path->setFrameShadow(QFrame::Sunken);
    auto *pathButton = button(QStringLiteral("cmdpfad"), QStringLiteral("...."));
    m_op[0] = new QRadioButton(QStringLiteral("Dateien von QUENDAL"));
    m_op[1] = new QRadioButton(QStringLiteral("ASCII-Dateien mit der Endung \".imp\""));
    m_op[0]->setObjectName(QStringLiteral("op(0)"));
    m_op[1]->setObjectName(QStringLiteral("op(1)"));
    // The starting option is checked before the toggled signals are connected, so it fills nothing
    // here; the fillFoundList call at the end of the constructor does that once.
    m_op[kind == ClassFileKind::Imp ? 1 : 0]->setChecked(true);
    auto *question = button(QStringLiteral("cmdfrage"), QStringLiteral("?"));
    m_found = new QListWidget;
    m_found->setObjectName(QStringLiteral("lst1"));
    m_copy = new QListWidget;
    m_copy->setObjectName(QStringLiteral("lst2"));
    auto *add = button(QStringLiteral("cmdein"), QStringLiteral(">"));
    auto *all = button(QStringLiteral("cmdalle"), QStringLiteral(">>"));
    auto *remove = button(QStringLiteral("cmdweg"), QStringLiteral("X"));
    auto *hint = new QLabel(QStringLiteral(
        "Mit der Schaltfläche \">\" wählen Sie die markierte Klasse zum Kopieren. Mit \">>\" "
        "wählen Sie alle auf einmal. Die Schaltfläche \"X\" löscht die markierte Klasse aus der "
        "Kopierliste."));
    hint->setWordWrap(true);
    auto *start = button(QStringLiteral("ok"), QStringLiteral("&Import starten"));
    auto *cancel = button(QStringLiteral("esc"), QStringLiteral("&Abbrechen"));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(pathButton);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(m_op[0]);
    formatRow->addWidget(m_op[1]);
    formatRow->addStretch();
    formatRow->addWidget(question);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(all);
    moves->addWidget(remove);
    moves->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Gefundene Klassen:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Zu kopierende Klassen:")), 0, 2);
    lists->addWidget(m_found, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_copy, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dateipfad der Datenquelle:")));
    layout->addLayout(pathRow);
    layout->addWidget(new QLabel(QStringLiteral("In welchem Format liegen die Dateien vor?")));
    layout->addLayout(formatRow);
    layout->addLayout(lists, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(pathButton, &QPushButton::clicked, this, &ClassImportDialog::changeFolder);
    // Moving the selection makes both radio buttons emit toggled, one with false and one with
    // true. Reacting only to true rebuilds the list once per switch.
    for (QRadioButton *option : m_op) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                fillFoundList();
        });
    }
    connect(question, &QPushButton::clicked, this, [this] {
        m_state.prompter.message(
            QStringLiteral("(Das Datenformat ist vielleicht von 5PlusWin bekannt.)\nDie ASCII-Datei "
                           "muss für jeden Schüler folgende Datenfelder haben:\nNAME, VORNAME, "
                           "GESCHLECHT, KLASSE, RELIGION"),
            Prompter::Icon::Information, QStringLiteral("Import"));
    });
    connect(add, &QPushButton::clicked, this, &ClassImportDialog::addMarked);
    connect(all, &QPushButton::clicked, this, &ClassImportDialog::addAll);
    connect(remove, &QPushButton::clicked, this, &ClassImportDialog::removeMarked);
    connect(start, &QPushButton::clicked, this, &ClassImportDialog::startImport);
    connect(cancel, &QPushButton::clicked, this, &ClassImportDialog::reject);

    fillFoundList();
}

ClassFileKind ClassImportDialog::kind() const
{
    // Only the second option means IMP files; every other state counts as the sibling program's
    // files.
    return m_op[1]->isChecked() ? ClassFileKind::Imp : ClassFileKind::Sibling;
}

void ClassImportDialog::fillFoundList()
{
    // The copy list is cleared along with the found list, so chosen entries never outlive the
    // folder or format they came from. For example, switching to IMP drops every designation
    // picked before.
    m_path->setText(m_state.transferPath);
    m_found->clear();
    m_copy->clear();
    m_found->addItems(kind() == ClassFileKind::Imp ? impFilesIn(m_state, m_state.transferPath)
                                                   : siblingClassesIn(m_state, m_state.transferPath));
}

void ClassImportDialog::changeFolder()
{
    // A cancelled folder dialog leaves the lists and the transfer path as they were.
    if (!chooseImportFolder(m_state, this))
        return;
    // After a new folder the format goes back to the sibling files. When that option is already
    // checked, the list is refilled here; otherwise checking it fires toggled, which refills it.
    // Either way the folder is listed once.
    if (m_op[0]->isChecked())
        fillFoundList();
    else
        m_op[0]->setChecked(true);
}

void ClassImportDialog::addMarked()
{
    const QListWidgetItem *marked = m_found->currentItem();
    if (marked && !listHas(m_copy, marked->text()))
        m_copy->addItem(marked->text());
}

void ClassImportDialog::addAll()
{
    for (int i = 0; i < m_found->count(); ++i) {
        if (!listHas(m_copy, m_found->item(i)->text()))
            m_copy->addItem(m_found->item(i)->text());
    }
}

void ClassImportDialog::removeMarked()
{
    // Deleting the item takes it out of the list widget; with no current item this deletes a null
    // pointer and does nothing.
    delete m_copy->currentItem();
}

void ClassImportDialog::startImport()
{
    QStringList entries;
    for (int i = 0; i < m_copy->count(); ++i)
        entries << m_copy->item(i)->text();
    // While m_running is set, reject ignores Abbrechen and Escape, so the dialog cannot close in
    // the middle of importClassFiles.
    m_running = true;
    const ImportReport report = importClassFiles(m_state, kind(), m_state.transferPath, entries);
    m_running = false;
    // A refused import (report.started false) leaves the dialog open with its lists, so the user
    // can correct them and start again. A started import closes the dialog with dialogResult 0,
    // even when it ended by Cancel.
    if (report.started) {
        m_state.dialogResult = 0;
        accept();
    }
}

void ClassImportDialog::reject()
{
    if (m_running)
        return;
    // Every ordinary close, whether by Abbrechen or by Escape through QDialog, reports cancelled
    // to the caller.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
