/*
 * Dialog where the user chooses which students of the current test to print and how the sheets are
 * fed; startRun then calls printTestSheets or printTestLabels. The list rows are the roster in
 * order, so row r stands for student r + 1. Hand feed passes a PaperWait that runs a nested
 * QEventLoop in waitForPaper: the print button leaves it with 1 and reject with 0, so the window
 * stays responsive during a run. m_running and m_escaped let reject stop a waiting run, which
 * startRun then discards before closing.
 */
#include "testsheetsdialog.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "platform/printdevice.h"
#include "print/labellayoutdialog.h"
#include "print/printframe.h"
#include "print/printtestselection.h"
#include "print/testsheets.h"
#include "state/workingstate.h"

namespace {

// Button ids, which also index m_op: the first three belong to m_who, the last two to m_feed.
enum Option { allStudents = 0, markedOnly = 1, singleStudent = 2, byHand = 3, automatic = 4 };

} // namespace

TestSheetsDialog::TestSheetsDialog(WorkingState &state, Mode mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_mode(mode)
{
    setObjectName(QStringLiteral("yarbeti"));
    setWindowTitle(mode == Mode::labels ? QStringLiteral("Etiketten drucken") : QStringLiteral("Arbeiten bedrucken"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    // Rows follow the roster up to maxStudents, the same clamp studentsToPrint uses, so row r is
    // student r + 1 in markedStudents.
    for (int k = 1; k <= std::min(state.roster.count, int(ClassRoster::maxStudents)); ++k)
        m_lst->addItem(printedName(state.roster.students[k]));

    // m_lbl[3] names the test and m_lbl[1] heads the feed options. m_lbl[2] shows the clicked
    // student, or during a run the next student or sheet, and m_lbl[0] is its caption.
    for (int i = 0; i < 4; ++i) {
        m_lbl[i] = new QLabel;
        m_lbl[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
    }
    const Test &test = state.gradeList.groups[state.currentGroup].tests[state.currentTest];
    m_lbl[3]->setText(state.gradeList.title + QLatin1Char(' ') + gradeListClass(state) + QStringLiteral(", Note: ")
                      + test.name);
    m_lbl[0]->setText(QStringLiteral("Nächster Schüler:"));
    m_lbl[0]->hide();
    m_lbl[1]->setText(mode == Mode::labels ? QStringLiteral("Etikettenbögen:") : QStringLiteral("Arbeitsblätter:"));
    m_lbl[2]->setMinimumWidth(220);

    const char *captions[] = {"&Alle Schüler", "nur &markierte Schüler", "S&chüler einzeln", "ein&zeln einlegen",
                              "automatisch, &sortiert"};
    m_who = new QButtonGroup(this);
    m_feed = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_op[i] = new QRadioButton(QString::fromUtf8(captions[i]));
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        (i < byHand ? m_who : m_feed)->addButton(m_op[i], i);
    }
    auto *whoBox = new QGroupBox;
    whoBox->setObjectName(QStringLiteral("fra(0)"));
    auto *whoLayout = new QVBoxLayout(whoBox);
    for (int i = allStudents; i <= singleStudent; ++i)
        whoLayout->addWidget(m_op[i]);
    auto *feedBox = new QGroupBox;
    feedBox->setObjectName(QStringLiteral("fra(1)"));
    auto *feedLayout = new QVBoxLayout(feedBox);
    feedLayout->addWidget(m_lbl[1]);
    feedLayout->addWidget(m_op[byHand]);
    feedLayout->addWidget(m_op[automatic]);
    // Defaults: feed by hand; sheets start with a single student, labels with all students, since
    // their single-student option is hidden.
    m_op[byHand]->setChecked(true);
    if (mode == Mode::sheets) {
        m_op[singleStudent]->setChecked(true);
    } else {
        m_op[singleStudent]->hide();
        m_op[allStudents]->setChecked(true);
    }

    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_print = new QPushButton(mode == Mode::labels ? QStringLiteral("&Nächsten Bogen drucken") : QStringLiteral("&Drucken"));
    m_print->setObjectName(QStringLiteral("drucken"));
    m_print->hide();
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));
    m_define = new QPushButton(QStringLiteral("Etikette&n definieren...."));
    m_define->setObjectName(QStringLiteral("etidef"));
    m_define->setVisible(mode == Mode::labels);

    auto *side = new QVBoxLayout;
    side->addWidget(m_lbl[3]);
    side->addWidget(whoBox);
    side->addWidget(feedBox);
    side->addWidget(m_lbl[0]);
    side->addWidget(m_lbl[2]);
    side->addStretch();
    side->addWidget(m_define);
    side->addWidget(m_ok);
    side->addWidget(m_print);
    side->addWidget(m_esc);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_lst, 1);
    layout->addLayout(side);

    // Called directly, before the signals are connected, so the list gets the selection mode of
    // the default option before the first row is selected.
    chooseWho();
    if (m_lst->count() > 0)
        m_lst->item(0)->setSelected(true);
    // NoUpdate makes row 0 current without touching the selection, so MultiSelection does not
    // toggle it back off.
    m_lst->setCurrentRow(0, QItemSelectionModel::NoUpdate);

    connect(m_who, &QButtonGroup::idClicked, this, &TestSheetsDialog::chooseWho);
    connect(m_lst, &QListWidget::itemClicked, this, &TestSheetsDialog::studentClicked);
    connect(m_ok, &QPushButton::clicked, this, &TestSheetsDialog::startRun);
    // The print button only has an effect while a run waits; exit(1) makes waitForPaper return
    // true.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_wait)
            m_wait->exit(1);
    });
    connect(m_esc, &QPushButton::clicked, this, &TestSheetsDialog::reject);
    // startRun reads the layout afresh, so changes made here apply to the next run.
    connect(m_define, &QPushButton::clicked, this, [this] {
        LabelLayoutDialog dialog(m_state, this);
        dialog.exec();
    });
}

TestSheetsDialog::~TestSheetsDialog() = default;

// Switching to single selection keeps only the first of several selected rows.
void TestSheetsDialog::chooseWho()
{
    // A single student is one click; marking picks several.
    const bool single = m_op[singleStudent]->isChecked();
    m_lst->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
    if (single) {
        const QList<QListWidgetItem *> selected = m_lst->selectedItems();
        for (int i = 1; i < selected.size(); ++i)
            selected[i]->setSelected(false);
    }
}

// During a run the label shows the student being waited for, so clicks leave it alone then.
void TestSheetsDialog::studentClicked()
{
    if (m_op[singleStudent]->isChecked() && !m_running)
        m_lbl[2]->setText(m_lst->currentItem() ? m_lst->currentItem()->text() : QString());
}

// Returns roster numbers, row + 1, in list order.
QList<int> TestSheetsDialog::markedStudents() const
{
    QList<int> marked;
    for (int row = 0; row < m_lst->count(); ++row) {
        if (m_lst->item(row)->isSelected())
            marked << row + 1;
    }
    return marked;
}

// Student 0 stands for a new label sheet. An escape made before the wait skips the loop. One made
// during it makes the result false, even if the loop had returned 1.
bool TestSheetsDialog::waitForPaper(int student)
{
    m_lbl[2]->setText(student > 0 ? m_lst->item(student - 1)->text() : QStringLiteral("Nächster Etikettenbogen"));
    QEventLoop loop;
    m_wait = &loop;
    const bool go = !m_escaped && loop.exec() == 1;
    m_wait = nullptr;
    return go && !m_escaped;
}

void TestSheetsDialog::startRun()
{
    // The nested wait loop still delivers clicks to OK, so this keeps a second run from starting
    // inside a waiting one.
    if (m_running)
        return;
    // Labels that do not fit the paper are refused before the run begins, so that the window
    // stays open for "Etikette&n definieren....".
    if (m_mode == Mode::labels) {
        const QString misfit = labelLayoutMisfit(m_state.settings.labelLayout, m_state.printer->paperSizeMm());
        if (!misfit.isEmpty()) {
            m_state.prompter.message(misfit, Prompter::Icon::Warning);
            return;
        }
    }
    // A single-student run leaves OK enabled, so another student can be clicked and printed; it
    // feeds automatically and locks all options. Other runs disable OK.
    const bool single = m_op[singleStudent]->isChecked();
    if (!single)
        m_ok->setEnabled(false);
    if (m_mode == Mode::sheets)
        m_lbl[0]->show();
    if (single) {
        m_op[automatic]->setChecked(true);
        for (QRadioButton *option : m_op)
            option->setEnabled(false);
    }
    const bool byHandFeed = m_op[byHand]->isChecked();
    m_print->setVisible(byHandFeed);

    // Runs before the students and their texts are gathered, so those reads come after it.
    computeClassAverages(m_state);
    const QList<int> students = studentsToPrint(m_state, m_state.currentGroup, m_state.currentTest,
                                                m_op[allStudents]->isChecked(), markedStudents());
    PaperWait wait;
    if (byHandFeed)
        wait = [this](int student) { return waitForPaper(student); };
    // m_running spans the print call so reject and studentClicked know a run is going.
    m_running = true;
    const bool completed = m_mode == Mode::labels ? printTestLabels(m_state, students, wait)
                                                  : printTestSheets(m_state, students, wait);
    m_running = false;
    // A stopped or escaped run discards and closes through the base reject; the override is
    // bypassed, so the discard happens only here.
    if (!completed || m_escaped) {
        m_state.printer->discardDocument();
        QDialog::reject();
        return;
    }
    m_lbl[2]->clear();
    // Sheets for several students close after the run; labels and single-student runs stay open
    // for another run.
    if (m_mode == Mode::sheets && !single)
        accept();
}

// Outside a run, discards the printer's open document and closes. During a run it only sets the
// flag and leaves any wait loop with 0. A run with no wait pending sees the flag at its next
// waitForPaper, or in startRun once an automatic run has finished.
void TestSheetsDialog::reject()
{
    if (m_running) {
        // The run ends at its wait and closes the window itself.
        m_escaped = true;
        if (m_wait)
            m_wait->exit(0);
        return;
    }
    m_state.printer->discardDocument();
    QDialog::reject();
}

// The window opens only when selectPrintTest yields chosen; any other outcome is returned without
// showing it.
PrintTestChoice openTestSheets(WorkingState &state, TestSheetsDialog::Mode mode, const std::array<int, 3> &selectedRows,
                               QWidget *parent)
{
    const PrintTestChoice choice = selectPrintTest(state, selectedRows);
    if (choice == PrintTestChoice::chosen) {
        TestSheetsDialog dialog(state, mode, parent);
        dialog.exec();
    }
    return choice;
}
