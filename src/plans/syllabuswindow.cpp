/*
 * The syllabus plan window shows the plan files, the 30 blocks of the chosen plan, and boxes for
 * one block's title, description and remark plus the plan name. The chosen plan lives in m_plan.
 * storeBoxes writes the boxes back into it before any action reads it. m_changed marks unsaved
 * edits, which mayLeave offers to save before another plan is chosen, a new plan is made or the
 * window closes. m_filling is set around every programmatic change to the lists and boxes, so the
 * handlers those changes trigger neither choose, mark nor store. m_planRow holds the chosen list
 * row, or -1 when none is chosen. m_entry is the chosen block, and m_boxEntry is the block shown
 * in the boxes (0 for none).
 */
#include "syllabuswindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "plans/newplandialog.h"
#include "plans/planprints.h"
#include "plans/plantextwidget.h"
#include "plans/syllabushelpwindow.h"
#include "platform/fileio.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "print/printerchoicedialog.h"
#include "safety/backupdialog.h"
#include "state/workingstate.h"

namespace {

// The remark box shows line breaks as LF; the plan keeps them as CR LF.
QString boxText(const QString &stored)
{
    // QPlainTextEdit separates lines with LF, so both CR LF and a lone CR become LF before
    // display. storedText below turns each LF back into CR LF.
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString storedText(const QString &box)
{
    QString text = box;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

SyllabusWindow::SyllabusWindow(WorkingState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state)
{
    setObjectName(QStringLiteral("stoffpln"));
    setWindowTitle(QStringLiteral("Stoffpläne"));
    buildControls();
    buildMenus();
    listPlanFiles();
    emptyBoxes();
    updateActions();
}

SyllabusWindow::~SyllabusWindow()
{
    // The controls go after this object's members; nothing they signal on the way out may
    // reach the boxes' storing.
    centralWidget()->removeEventFilter(this);
    m_remark->removeEventFilter(this);
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void SyllabusWindow::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    // Resize events of the central widget reach eventFilter, which lays out the controls. The
    // remark box's filter, installed below, catches its focus loss.
    central->installEventFilter(this);

    m_lst = new QListWidget(central);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_entries = new QListWidget(central);
    m_entries->setObjectName(QStringLiteral("lst1"));
    m_titleLabel = new QLabel(QStringLiteral("Titel"), central);
    m_descriptionLabel = new QLabel(QStringLiteral("Beschreibung"), central);
    m_remarkLabel = new QLabel(QStringLiteral("Anmerkung"), central);
    m_title = new QLineEdit(central);
    m_title->setObjectName(QStringLiteral("txt(0)"));
    m_description = new QLineEdit(central);
    m_description->setObjectName(QStringLiteral("txt(1)"));
    m_remark = new QPlainTextEdit(central);
    m_remark->setObjectName(QStringLiteral("txt(2)"));
    // Tab leaves the remark box instead of inserting a tab character. The resulting FocusOut with
    // TabFocusReason moves on to the next block.
    m_remark->setTabChangesFocus(true);
    m_name = new QLineEdit(central);
    m_name->setObjectName(QStringLiteral("txt(3)"));
    m_save = new QPushButton(QStringLiteral("S&peichern"), central);
    m_save->setObjectName(QStringLiteral("sp"));
    m_esc = new QPushButton(QStringLiteral("&ESC"), central);
    m_esc->setObjectName(QStringLiteral("esc"));
    m_plbl = new QLabel(QStringLiteral("Drucke..."), central);
    m_plbl->setObjectName(QStringLiteral("plbl"));
    m_plbl->setStyleSheet(QStringLiteral("background-color: yellow;"));
    m_plbl->setAlignment(Qt::AlignCenter);
    m_plbl->hide();

    guardPlanTitleBox(m_title, m_state.prompter);
    guardPlanTextBox(m_description, m_state.prompter);
    guardPlanTextBox(m_remark, m_state.prompter);
    guardPlanTitleBox(m_name, m_state.prompter);
    selectAllOnEntry(m_title);
    selectAllOnEntry(m_description);
    selectAllOnEntry(m_remark);
    selectAllOnEntry(m_name);
    m_remark->installEventFilter(this);

    setTabOrder(m_lst, m_entries);
    setTabOrder(m_entries, m_title);
    setTabOrder(m_title, m_description);
    setTabOrder(m_description, m_remark);
    setTabOrder(m_remark, m_name);
    setTabOrder(m_name, m_save);
    setTabOrder(m_save, m_esc);

    // A click or a key that selects a line chooses it; the current line that a list sets by
    // itself when it gets the focus chooses nothing.
    connect(m_lst, &QListWidget::itemSelectionChanged, this, [this] {
        // The row must differ from m_planRow. Re-selecting the chosen plan, as selectPlanRow does
        // after a refused leave, therefore does nothing.
        const int row = m_lst->currentRow();
        if (!m_filling && row >= 0 && m_lst->item(row)->isSelected() && row != m_planRow)
            choosePlan(row);
    });
    connect(m_entries, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = m_entries->currentRow();
        // Rows count from 0 while blocks count from 1, hence row + 1.
        if (!m_filling && row >= 0 && m_entries->item(row)->isSelected() && row + 1 != m_entry)
            chooseEntry(row + 1);
    });
    // Clicking the current row does not change the selection, so the selection handler stays
    // silent. After a cut, paste or insert, m_entry still marks that row while the boxes are empty
    // (m_boxEntry 0); this handler then refills them.
    connect(m_entries, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int k = m_entries->row(item) + 1;
        if (k != m_boxEntry)
            chooseEntry(k);
    });
    connect(m_entries, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A double click chooses the block even when it is already shown, then puts the cursor
        // into its title.
        chooseEntry(m_entries->row(item) + 1);
        m_title->setFocus(Qt::OtherFocusReason);
    });
    for (QLineEdit *box : {m_title, m_description, m_name}) {
        // textEdited comes only from user typing, not from setText. The remark box lacks that
        // signal, so its textChanged handler, which setPlainText also fires, checks m_filling
        // instead.
        connect(box, &QLineEdit::textEdited, this, &SyllabusWindow::markChanged);
        // editingFinished, on Enter or focus loss, writes the boxes into m_plan and refreshes the
        // block line and the plan's list name.
        connect(box, &QLineEdit::editingFinished, this, &SyllabusWindow::storeBoxes);
    }
    connect(m_remark, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            markChanged();
    });
    connect(m_save, &QPushButton::clicked, this, &SyllabusWindow::save);
    connect(m_esc, &QPushButton::clicked, this, &SyllabusWindow::close);
}

void SyllabusWindow::buildMenus()
{
    auto add = [this](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto top = [this](const char *name, const char *caption) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu *file = top("stdat", "&Datei");
    connect(add(file, "stsich", "&Sichern"), &QAction::triggered, this,
            [this] { startBackup(m_state, this); });
    connect(add(file, "struck", "&Rücklesen"), &QAction::triggered, this,
            [this] { startRestore(m_state, this); });
    file->addSeparator();
    connect(add(file, "stende", "&Beenden"), &QAction::triggered, this, [this] {
        // The boxes are stored first so that edits still in a focused box count when mayLeave asks
        // about saving. quitRequested is emitted only if the user did not cancel.
        storeBoxes();
        if (mayLeave())
            emit quitRequested();
    });

    QMenu *edit = top("stbear", "&Bearbeiten");
    QAction *cutEntry = add(edit, "stcut", "&Ausschneiden");
    cutEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction *pasteEntry = add(edit, "stpaste", "&Einfügen");
    pasteEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction *insert = add(edit, "stleer", "&Leerzeile einfügen");
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    edit->addSeparator();
    QAction *create = add(edit, "stneu", "&Neuer Stoffplan");
    QAction *remove = add(edit, "stloesch", "&Stoffplan löschen");
    connect(cutEntry, &QAction::triggered, this, &SyllabusWindow::cut);
    connect(pasteEntry, &QAction::triggered, this, &SyllabusWindow::paste);
    connect(insert, &QAction::triggered, this, &SyllabusWindow::insertEmpty);
    connect(create, &QAction::triggered, this, &SyllabusWindow::newPlan);
    connect(remove, &QAction::triggered, this, &SyllabusWindow::deletePlan);
    // Enabling this menu's entries reads m_plan and the clipboard, so the boxes are stored before
    // it opens.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        storeBoxes();
        updateActions();
    });

    QMenu *printMenu = top("stdru", "D&rucken");
    connect(add(printMenu, "stdr1", "&einen Stoffplan"), &QAction::triggered, this, [this] {
        print([this] { printPlan(*m_state.printer, m_plan); });
    });
    connect(add(printMenu, "stdr2", "&alle Stoffpläne"), &QAction::triggered, this, [this] {
        print([this] {
            QList<PlanListing> plans;
            for (int row = 0; row < m_lst->count(); ++row)
                plans.append({planFile(row), planName(row)});
            // m_plan, including unsaved edits, is handed over only while a plan is chosen;
            // otherwise a null pointer is passed.
            printAllPlans(*m_state.printer, m_state.prompter, m_state.files, m_state.programFolder,
                          plans, m_planRow >= 0 ? &m_plan : nullptr);
        });
    });
    connect(add(printMenu, "stdr3", "&Titelblatt"), &QAction::triggered, this,
            [this] { print([this] { printTimetableSheet(*m_state.printer); }); });
    connect(add(printMenu, "stdr4", "&Zeitplan"), &QAction::triggered, this,
            [this] { print([this] { printScheduleSheet(*m_state.printer); }); });
    printMenu->addSeparator();
    connect(add(printMenu, "stdrw", "D&ruckerwahl"), &QAction::triggered, this, [this] {
        PrinterChoiceDialog dialog(*m_state.printer, this);
        dialog.exec();
    });
    connect(printMenu, &QMenu::aboutToShow, this, &SyllabusWindow::storeBoxes);

    QAction *students = menuBar()->addAction(QStringLiteral(">&Schüler"));
    students->setObjectName(QStringLiteral("stschl"));
    connect(students, &QAction::triggered, this, &SyllabusWindow::studentWindowRequested);
    QAction *grades = menuBar()->addAction(QStringLiteral(">&Noten"));
    grades->setObjectName(QStringLiteral("stnot"));
    connect(grades, &QAction::triggered, this, &SyllabusWindow::gradeBookRequested);
    QAction *help = menuBar()->addAction(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("sthilf"));
    connect(help, &QAction::triggered, this, [this] {
        SyllabusHelpWindow window(this);
        window.exec();
    });
}

QAction *SyllabusWindow::entry(const QString &name) const
{
    // Finds a menu action by the object name buildMenus gave it; updateActions relies on these
    // names.
    return findChild<QAction *>(name);
}

void SyllabusWindow::layoutControls()
{
    QWidget *area = centralWidget();
    // Skipped when minimized or empty, because the units below would be zero and would collapse
    // every control.
    if (isMinimized() || area->width() <= 0 || area->height() <= 0)
        return;
    // Positions are in units of 1/200 of the width and 1/150 of the height. For example, an 800 ×
    // 600 area gives 4 pixels per unit, so the plan list sits at (20, 40) with size 140 × 500.
    const double ux = area->width() / 200.0;
    const double uy = area->height() / 150.0;
    auto place = [ux, uy](QWidget *w, double x, double y, double width, double height) {
        w->setGeometry(qRound(x * ux), qRound(y * uy), qRound(width * ux), qRound(height * uy));
    };
    const int labelHeight = m_titleLabel->sizeHint().height();
    place(m_lst, 5, 10, 35, 125);
    place(m_entries, 45, 10, 45, 125);
    // Each label sits just above its box: the label's bottom edge is the box's top edge, and its
    // height comes from sizeHint.
    m_titleLabel->setGeometry(qRound(100 * ux), qRound(15 * uy) - labelHeight, qRound(90 * ux), labelHeight);
    place(m_title, 100, 15, 90, 7);
    m_descriptionLabel->setGeometry(qRound(100 * ux), qRound(35 * uy) - labelHeight, qRound(90 * ux), labelHeight);
    place(m_description, 100, 35, 90, 7);
    m_remarkLabel->setGeometry(qRound(100 * ux), qRound(55 * uy) - labelHeight, qRound(90 * ux), labelHeight);
    place(m_remark, 100, 55, 45, 14);
    place(m_name, 100, 125, 45, 7);
    place(m_save, 160, 115, 30, 7);
    place(m_esc, 160, 125, 30, 7);
    place(m_plbl, 100, 100, 45, 7);
}

void SyllabusWindow::listPlanFiles()
{
    // m_filling keeps the clearing and refilling from choosing a plan. Each item shows the plan's
    // name and keeps its file name under Qt::UserRole.
    m_filling = true;
    m_lst->clear();
    for (const PlanListing &plan : listPlans(m_state.files, m_state.programFolder)) {
        auto *item = new QListWidgetItem(plan.name, m_lst);
        item->setData(Qt::UserRole, plan.fileName);
    }
    // No row is current after filling, so no plan is chosen until the user picks one.
    m_lst->setCurrentRow(-1);
    m_filling = false;
}

QString SyllabusWindow::planPath(const QString &fileName) const
{
    return QDir(m_state.programFolder).filePath(fileName);
}

QString SyllabusWindow::planName(int row) const
{
    const QListWidgetItem *item = m_lst->item(row);
    return item ? item->text() : QString();
}

QString SyllabusWindow::planFile(int row) const
{
    const QListWidgetItem *item = m_lst->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void SyllabusWindow::markChanged()
{
    // A change counts only while a plan is chosen and only for edits made by the user.
    if (!m_filling && m_planRow >= 0)
        m_changed = true;
}

void SyllabusWindow::storeBoxes()
{
    if (m_planRow < 0)
        return;
    // When no block is in the boxes, only the plan name is stored. The block's list line is
    // rewritten so a changed title shows at once.
    if (m_boxEntry >= 1) {
        SyllabusEntry &e = m_plan.entry(m_boxEntry);
        e.title = m_title->text();
        e.description = m_description->text();
        // The remark box uses LF breaks, while the plan keeps CR LF.
        e.remark = storedText(m_remark->toPlainText());
        if (QListWidgetItem *line = m_entries->item(m_boxEntry - 1))
            line->setText(entryLine(m_plan, m_boxEntry));
    }
    if (QListWidgetItem *item = m_lst->item(m_planRow)) {
        // The name box is the source of the plan name. It feeds both the list item, which planName
        // and saving read, and m_plan.
        if (item->text() != m_name->text())
            item->setText(m_name->text());
        m_plan.name = m_name->text();
    }
    updateActions();
}

bool SyllabusWindow::saveCurrent()
{
    storeBoxes();
    if (m_planRow < 0)
        return true;
    // The file name comes from the list item, and the name written is the list text, which
    // storeBoxes has just synced from the name box.
    m_plan.fileName = planFile(m_planRow);
    if (!savePlan(m_state.prompter, m_state.files, planPath(m_plan.fileName), m_plan, planName(m_planRow)))
        return false;
    m_changed = false;
    return true;
}

bool SyllabusWindow::mayLeave()
{
    storeBoxes();
    // Leaving needs no question when nothing changed or no plan is chosen.
    if (!m_changed || m_planRow < 0)
        return true;
    const Prompter::Answer answer = m_state.prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::YesNoCancel, Prompter::programTitle(),
        QStringLiteral("Sollen die Änderungen im Stoffplan ") + planName(m_planRow)
            + QStringLiteral(" gespeichert werden?"),
        Prompter::Answer::Yes);
    if (answer == Prompter::Answer::Yes)
        return saveCurrent();
    if (answer == Prompter::Answer::No) {
        // No clears the change mark; m_plan keeps the edits in memory until another plan replaces
        // it.
        m_changed = false;
        return true;
    }
    // Cancel refuses to leave.
    return false;
}

void SyllabusWindow::selectPlanRow(int row)
{
    // m_filling stops the selection handler from choosing the row again. With -1, the selection is
    // cleared as well.
    m_filling = true;
    m_lst->setCurrentRow(row);
    if (row < 0)
        m_lst->clearSelection();
    m_filling = false;
}

void SyllabusWindow::choosePlan(int row)
{
    // On a refused leave or a failed read, the list returns to the chosen plan's row, keeping the
    // list and m_plan in step.
    if (!mayLeave()) {
        selectPlanRow(m_planRow);
        return;
    }
    // Loading into a local plan leaves m_plan intact when the read fails. An incomplete file still
    // loads, after its warning has been shown.
    SyllabusPlan loaded;
    if (loadPlan(m_state.prompter, m_state.files, planPath(planFile(row)), loaded) == PlanLoad::Failed) {
        selectPlanRow(m_planRow);
        return;
    }
    m_plan = loaded;
    m_planRow = row;
    m_changed = false;
    m_entry = 0;
    m_boxEntry = 0;
    selectPlanRow(row);
    fillEntryList();
    emptyBoxes();
    m_filling = true;
    m_name->setText(planName(row));
    m_filling = false;
    // The list's name, read by listPlans from the file's first line, replaces the name
    // parsePlanFile set.
    m_plan.name = planName(row);
    updateActions();
}

void SyllabusWindow::fillEntryList()
{
    m_filling = true;
    m_entries->clear();
    if (m_planRow >= 0) {
        for (int k = 1; k <= SyllabusPlan::entryCount; ++k)
            m_entries->addItem(entryLine(m_plan, k));
    }
    // When m_entry is 0 the row is -1, so no block line is current.
    m_entries->setCurrentRow(m_entry - 1);
    m_filling = false;
}

void SyllabusWindow::chooseEntry(int k)
{
    // Nothing happens without a plan or for a k outside 1..30.
    if (m_planRow < 0 || k < 1 || k > SyllabusPlan::entryCount)
        return;
    // The boxes are stored into the old block before m_entry changes, so their text never lands in
    // the new block.
    storeBoxes();
    m_entry = k;
    m_filling = true;
    m_entries->setCurrentRow(k - 1);
    m_filling = false;
    fillBoxes(k);
    updateActions();
}

void SyllabusWindow::fillBoxes(int k)
{
    m_filling = true;
    const SyllabusEntry &e = m_plan.entry(k);
    m_title->setText(e.title);
    m_description->setText(e.description);
    m_remark->setPlainText(boxText(e.remark));
    // m_boxEntry is set before m_filling ends, so any later storing writes to this block.
    m_boxEntry = k;
    for (QWidget *box : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_description),
                         static_cast<QWidget *>(m_remark)})
        box->setEnabled(true);
    m_filling = false;
}

void SyllabusWindow::emptyBoxes()
{
    m_filling = true;
    // With m_boxEntry at 0, storeBoxes skips the block fields, so the emptied boxes never
    // overwrite a block.
    m_boxEntry = 0;
    m_title->clear();
    m_description->clear();
    m_remark->clear();
    for (QWidget *box : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_description),
                         static_cast<QWidget *>(m_remark)})
        box->setEnabled(false);
    // The name box keeps the plan's name while a plan is chosen and is emptied only when none is.
    if (m_planRow < 0)
        m_name->clear();
    m_name->setEnabled(m_planRow >= 0);
    m_filling = false;
}

void SyllabusWindow::updateActions()
{
    const bool plan = m_planRow >= 0;
    // Block actions need a chosen block. Paste also needs clipboard text, and inserting needs
    // block 30 to be empty. Delete, printing one plan and saving need only a plan.
    const bool block = plan && m_entry >= 1;
    entry(QStringLiteral("stcut"))->setEnabled(block);
    entry(QStringLiteral("stpaste"))->setEnabled(block && m_clipboard.hasText());
    entry(QStringLiteral("stleer"))->setEnabled(block && canInsertEntry(m_plan));
    entry(QStringLiteral("stloesch"))->setEnabled(plan);
    entry(QStringLiteral("stdr1"))->setEnabled(plan);
    m_save->setEnabled(plan);
}

void SyllabusWindow::cut()
{
    storeBoxes();
    if (m_planRow < 0 || m_entry < 1)
        return;
    // A clipboard that still holds text would be overwritten, so the user must answer Yes; the
    // default is No.
    if (m_clipboard.hasText()
        && m_state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                                Prompter::programTitle(),
                                QStringLiteral("Der ausgeschnittene Block wurde noch nicht eingefügt "
                                               "und geht verloren. Trotzdem ausschneiden?"),
                                Prompter::Answer::No)
               != Prompter::Answer::Yes)
        return;
    // m_entry keeps its number, which now holds the following block. The boxes are emptied until a
    // block is chosen again.
    cutEntry(m_plan, m_entry, m_clipboard);
    m_changed = true;
    emptyBoxes();
    fillEntryList();
    updateActions();
}

void SyllabusWindow::paste()
{
    storeBoxes();
    if (m_planRow < 0 || m_entry < 1 || !m_clipboard.hasText())
        return;
    // pasteEntry refuses when block 30 holds text, and the clipboard then keeps its block.
    if (!pasteEntry(m_plan, m_entry, m_clipboard)) {
        m_state.prompter.message(QStringLiteral("Einfügen nicht möglich."), Prompter::Icon::Warning);
        return;
    }
    m_changed = true;
    emptyBoxes();
    fillEntryList();
    updateActions();
}

void SyllabusWindow::insertEmpty()
{
    storeBoxes();
    if (m_planRow < 0 || m_entry < 1)
        return;
    if (!insertEmptyEntry(m_plan, m_entry)) {
        m_state.prompter.message(QStringLiteral("Einfügen nicht möglich."), Prompter::Icon::Warning);
        return;
    }
    m_changed = true;
    emptyBoxes();
    fillEntryList();
    updateActions();
}

void SyllabusWindow::newPlan()
{
    storeBoxes();
    if (!mayLeave()) {
        selectPlanRow(m_planRow);
        return;
    }
    QStringList listed;
    // The listed file names go to the dialog so that a name already in the list is refused.
    for (int row = 0; row < m_lst->count(); ++row)
        listed << planFile(row);
    NewPlanDialog dialog(m_state, listed, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto *item = new QListWidgetItem(dialog.planName(), m_lst);
    item->setData(Qt::UserRole, dialog.fileName());
    // The new plan starts with 30 empty blocks and is added at the end of the list.
    m_plan = SyllabusPlan();
    m_plan.fileName = dialog.fileName();
    m_plan.name = dialog.planName();
    m_planRow = m_lst->row(item);
    m_entry = 0;
    selectPlanRow(m_planRow);
    fillEntryList();
    emptyBoxes();
    m_filling = true;
    m_name->setText(m_plan.name);
    m_filling = false;
    // Written at once; a save given up leaves the plan in the list with its changes pending.
    m_changed = true;
    saveCurrent();
    updateActions();
}

void SyllabusWindow::dropCurrentPlan()
{
    m_planRow = -1;
    m_entry = 0;
    m_changed = false;
    m_plan = SyllabusPlan();
    selectPlanRow(-1);
    fillEntryList();
    emptyBoxes();
    updateActions();
}

void SyllabusWindow::deletePlan()
{
    storeBoxes();
    if (m_planRow < 0 || m_lst->count() == 0)
        return;
    const QString text = QStringLiteral("Wollen Sie wirklich den Stoffplan ") + planName(m_planRow)
                         + QStringLiteral(" löschen?\n(Der Plan wird dabei auch auf der Festplatte gelöscht.)");
    if (m_state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::programTitle(),
                             text, Prompter::Answer::No)
        != Prompter::Answer::Yes)
        return;
    const QString file = planFile(m_planRow);
    // m_filling keeps the selection change caused by the removal from choosing a neighbouring
    // plan.
    m_filling = true;
    delete m_lst->takeItem(m_planRow);
    m_filling = false;
    // The file is removed after the list item. dropCurrentPlan then leaves no plan chosen, with
    // empty lists and boxes.
    m_state.files.remove(planPath(file));
    dropCurrentPlan();
}

void SyllabusWindow::save()
{
    storeBoxes();
    if (m_planRow < 0)
        return;
    saveCurrent();
    updateActions();
}

void SyllabusWindow::print(const std::function<void()> &printOut)
{
    storeBoxes();
    m_plbl->show();
    m_plbl->raise();
    // Pending events are processed so that the "Drucke..." label is painted before printing
    // occupies the window.
    m_state.prompter.processEvents();
    printOut();
    m_plbl->hide();
}

void SyllabusWindow::leaveRemarkBox()
{
    storeBoxes();
    // Block 30 has no next block, so Tab there only stores.
    if (m_planRow < 0 || m_boxEntry < 1 || m_boxEntry >= SyllabusPlan::entryCount)
        return;
    chooseEntry(m_boxEntry + 1);
    // Tab thus leads from the remark box into the next block's title, making it possible to fill
    // block after block by keyboard.
    m_title->setFocus(Qt::TabFocusReason);
}

void SyllabusWindow::closeEvent(QCloseEvent *event)
{
    storeBoxes();
    // If leaving is refused, the event is ignored and the window stays open with the plan still
    // chosen.
    if (!mayLeave()) {
        selectPlanRow(m_planRow);
        event->ignore();
        return;
    }
    event->accept();
}

bool SyllabusWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        layoutControls();
        // Returning false lets the event reach its widget as usual.
        return false;
    }
    if (watched == m_remark && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason)
            QMetaObject::invokeMethod(this, &SyllabusWindow::leaveRemarkBox, Qt::QueuedConnection);
        else
            storeBoxes();
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
