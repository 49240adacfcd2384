/*
 * Runs the dialog for entering or editing one test of a grade list: a panel with the test's name,
 * date, weight and scoring, columns of student boxes, a grid of mark labels and the action
 * buttons. Construction builds the widgets, then loadTest fills them from the working state, with
 * m_loading keeping the change flag and focus handling quiet meanwhile. Each student box maps
 * through m_rowOfBox to a roster row; typed keys, pastes, clicks and drops of marks pass through
 * the event filter to keystroke rules, and leaving a box stores its text into that student's cell
 * and recomputes the average kept in row 0. save, deleteTest and the open functions write the list
 * and reset dialogResult and gradesChanged on the shared state.
 */
#include "testdialog.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "grades/gradetext.h"
#include "grades/manipulationdialog.h"
#include "platform/elidedlabelwidget.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "print/statisticsdialog.h"
#include "print/workprotocol.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

using Dialogs::indexed;
using Dialogs::button;
using Dialogs::setColours;

// Suffix shown after the maximum; m_unit holds one of these two or stays empty, and only the
// errors suffix is compared, so isPointsTest is true for points and errors tests alike.
const QString unitPoints = QStringLiteral(" Punkte");
const QString unitErrors = QStringLiteral(" Fehler");




} // namespace

// m_group and m_test copy the state's current indices at construction, so later changes to
// state.currentGroup or currentTest do not move the dialog to another test.
TestDialog::TestDialog(WorkingState &state, bool newTest, QWidget *parent)
    : GradeEntryDialog(state, parent), m_newTest(newTest), m_group(state.currentGroup),
      m_test(state.currentTest)
{
    setObjectName(QStringLiteral("yaa"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Widgets must exist before loadTest writes into them; keepStorableIn comes last, once every
    // child is in place.
    buildControls(newTest);
    loadTest();
    keepStorableIn(this);
}

QString TestDialog::markMimeType()
{
    // The same type is checked in markDrag, so only drags started from this dialog's mark labels
    // are accepted.
    return QStringLiteral("application/x-varnolith-mark");
}

QMimeData *TestDialog::markMimeData(const QString &markText)
{
    // The mark text is stored as UTF-8 bytes and decoded the same way in markDrag; the caller
    // hands the object to a QDrag, which takes ownership.
    auto *data = new QMimeData;
    data->setData(markMimeType(), markText.toUtf8());
    return data;
}

Test &TestDialog::test()
{
    // Resolved from the indices on every call, so no reference into the groups or tests containers
    // is kept across changes to the list.
    return m_state.gradeList.groups[m_group].tests[m_test];
}

bool TestDialog::isPointsTest() const
{
    return !m_unit.isEmpty();
}

bool TestDialog::isErrorsTest() const
{
    return m_unit == unitErrors;
}

// ---- building -------------------------------------------------------------------------------

void TestDialog::buildControls(bool newTest)
{
    auto *main = new QHBoxLayout(this);
    main->addLayout(buildEntryPanel());
    main->addLayout(buildStudentColumns(), 1);
    main->addLayout(buildMarkPanel());

    // Only a new test shows the heading and the first scoring choice; the second scoring box
    // appears after a choice other than grades, and deleting is offered only for an existing test.
    m_lbneu->setVisible(newTest);
    m_rm[0]->setVisible(newTest);
    m_rm[1]->hide();
    m_weg->setVisible(!newTest);
    setTabOrder(m_txt[0], m_txt[1]);
    setTabOrder(m_txt[1], m_txt[2]);
}

QLayout *TestDialog::buildEntryPanel()
{
    auto *panel = new QVBoxLayout;
    m_lbneu = new QLabel(QStringLiteral("Neue Note"));
    m_lbneu->setObjectName(QStringLiteral("lbneu"));
    QFont bold = m_lbneu->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    m_lbneu->setFont(bold);
    setColours(m_lbneu, Qt::red, palette().color(QPalette::Window));
    panel->addWidget(m_lbneu);

    auto *form = new QGridLayout;
    const std::array<QString, 3> captions = {QStringLiteral("Bezeichnung"), QStringLiteral("Datum"),
                                             QStringLiteral("Gewichtung")};
    // Four line edits are made but only the first three get captions in the form; the fourth is
    // the maximum field placed in the scoring box below.
    for (int i = 0; i < 4; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(indexed("txt", i));
        // Typing in any field marks the grades as changed, except while loadTest fills the fields.
        connect(m_txt[i], &QLineEdit::textChanged, this, [this]() {
            if (!m_loading)
                m_state.gradesChanged = true;
        });
    }
    for (int i = 0; i < 3; ++i) {
        form->addWidget(new QLabel(captions[i]), i, 0);
        form->addWidget(m_txt[i], i, 1);
    }
    m_txt[0]->setMinimumWidth(160);
    panel->addLayout(form);

    m_gfsfr = new QGroupBox;
    m_gfsfr->setObjectName(QStringLiteral("gfsfr"));
    m_gfsck = new QCheckBox(QStringLiteral("Arbeit nicht für alle verbindlich"));
    m_gfsck->setObjectName(QStringLiteral("gfsck"));
    (new QVBoxLayout(m_gfsfr))->addWidget(m_gfsck);
    panel->addWidget(m_gfsfr);

    m_rm[0] = new QGroupBox;
    m_rm[0]->setObjectName(indexed("rm", 0));
    auto *ways = new QVBoxLayout(m_rm[0]);
    const std::array<QString, 5> options = {QStringLiteral("&Noten"), QStringLiteral("&Punkte"),
                                            QStringLiteral("&Fehler"), QStringLiteral("&Viertelnoten"),
                                            QStringLiteral("&Zehntelnoten")};
    // Five radio buttons: the first three pick grades, points or errors and share the first box;
    // the last two pick the scoring steps and sit in the second box with the maximum field.
    for (int i = 0; i < 5; ++i) {
        m_op[i] = new QRadioButton(options[i]);
        m_op[i]->setObjectName(indexed("op", i));
    }
    for (int i = 0; i < 3; ++i) {
        ways->addWidget(m_op[i]);
        connect(m_op[i], &QRadioButton::clicked, this, [this, i]() { chooseScoring(i); });
    }
    m_op[0]->setChecked(true);
    panel->addWidget(m_rm[0]);

    m_rm[1] = new QGroupBox;
    m_rm[1]->setObjectName(indexed("rm", 1));
    auto *scoring = new QGridLayout(m_rm[1]);
    m_lbl[3] = new QLabel(QStringLiteral("Punkte für &1"));
    m_lbl[3]->setObjectName(indexed("lbl", 3));
    m_lbl[3]->setBuddy(m_txt[3]);
    m_txt[3]->setMaximumWidth(60);
    // textEdited fires only on user edits, not on setText, so rewriting commas to dots does not
    // call itself again; the replacement keeps the length, so the saved cursor position stays
    // valid. Example: typing "12,5" leaves "12.5" with the cursor after the 5.
    connect(m_txt[3], &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!text.contains(QLatin1Char(',')))
            return;
        const int cursor = m_txt[3]->cursorPosition();
        QString changed = text;
        m_txt[3]->setText(changed.replace(QLatin1Char(','), QLatin1Char('.')));
        m_txt[3]->setCursorPosition(cursor);
    });
    m_okpf = button(QStringLiteral("okpf"), QStringLiteral("&Ok"));
    connect(m_okpf, &QPushButton::clicked, this, &TestDialog::confirmScoring);
    scoring->addWidget(m_lbl[3], 0, 0);
    scoring->addWidget(m_txt[3], 0, 1);
    scoring->addWidget(m_op[3], 1, 0, 1, 2);
    scoring->addWidget(m_op[4], 2, 0, 1, 2);
    scoring->addWidget(m_okpf, 3, 0, 1, 2);
    m_op[3]->setChecked(true);
    panel->addWidget(m_rm[1]);

    m_lbl[4] = new QLabel;
    m_lbl[4]->setObjectName(indexed("lbl", 4));
    panel->addWidget(m_lbl[4]);
    panel->addStretch();
    return panel;
}

QLayout *TestDialog::buildStudentColumns()
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    // Wide enough for a points text such as "000,00" plus a margin.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("000,00")) + 10;
    for (int box = 0; box < studentBoxCount; ++box) {
        m_lb[box] = new ElidedLabelWidget;
        m_lb[box]->setObjectName(indexed("lb", box));
        m_lb[box]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lb[box]->setAutoFillBackground(true);
        m_lb[box]->setAcceptDrops(true);
        m_lb[box]->installEventFilter(this);
        m_t[box] = new QLineEdit;
        m_t[box]->setObjectName(indexed("t", box));
        m_t[box]->setFixedWidth(boxWidth);
        makeResultBox(m_t[box]);
        // The drop events reach the event filter first, which accepts only mark drags and consumes
        // every other drop.
        m_t[box]->setAcceptDrops(true); // mark labels only: the event filter takes the drops
        m_t[box]->installEventFilter(this);
        connect(m_t[box], &QLineEdit::textChanged, this, [this]() {
            if (!m_loading)
                m_state.gradesChanged = true;
        });
        // Boxes fill each column top to bottom. Example: box studentBoxesPerColumn + 2 lands in
        // column 1, row 2, its name label in grid column 2 and its edit in column 3.
        const int column = box / studentBoxesPerColumn;
        const int row = box % studentBoxesPerColumn;
        grid->addWidget(m_lb[box], row, 2 * column);
        grid->addWidget(m_t[box], row, 2 * column + 1);
    }
    // Grid column 2 is the name column of the second pair; the minimum width and the stretch on
    // columns 0 and 2 let the name labels take the spare width while the edits keep their fixed
    // width.
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

QLayout *TestDialog::buildMarkPanel()
{
    auto *panel = new QVBoxLayout;
    auto *marks = new QGridLayout;
    const QStringList &texts = markTexts();
    // 21 marks, three per row: mark 10 goes to row 3, column 1.
    for (int i = 0; i < 21; ++i) {
        m_lnot[i] = new QLabel(texts[i]);
        m_lnot[i]->setObjectName(indexed("lnot", i));
        m_lnot[i]->setAlignment(Qt::AlignCenter);
        m_lnot[i]->setFrameShape(QFrame::Box);
        m_lnot[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("5/6")) + 14);
        m_lnot[i]->setCursor(Qt::OpenHandCursor);
        // The filter lets a mark label be dragged or clicked; markMouse decides which.
        m_lnot[i]->installEventFilter(this);
        marks->addWidget(m_lnot[i], i / 3, i % 3);
    }
    panel->addLayout(marks);

    auto *average = new QHBoxLayout;
    average->addWidget(new QLabel(QStringLiteral("Schnitt:")));
    m_asn = new QLineEdit;
    m_asn->setObjectName(QStringLiteral("asn"));
    m_asn->setReadOnly(true);
    m_asn->setFocusPolicy(Qt::NoFocus);
    m_asn->setAlignment(Qt::AlignCenter);
    // Read-only and out of the focus chain, so tabbing and focus events never treat the average as
    // a student box.
    m_asn->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0,00")) + 20);
    average->addWidget(m_asn);
    average->addStretch();
    panel->addLayout(average);
    panel->addStretch();

    m_ok = button(QStringLiteral("ok"), QStringLiteral("&Speichern"));
    m_aadrk = button(QStringLiteral("aadrk"), QStringLiteral("&Drucken u. Speichern"));
    m_weg = button(QStringLiteral("weg"), QStringLiteral("&Löschen"));
    m_mani = button(QStringLiteral("mani"), QStringLiteral("&Maximum ändern"));
    m_allnull = button(QStringLiteral("allnull"), QStringLiteral("Alle auf &Null setzen"));
    m_esc = button(QStringLiteral("esc"), QStringLiteral("&Abbrechen"));
    for (QPushButton *b : {m_mani, m_allnull, m_weg, m_ok, m_aadrk, m_esc})
        panel->addWidget(b);
    connect(m_ok, &QPushButton::clicked, this, &TestDialog::save);
    connect(m_aadrk, &QPushButton::clicked, this, &TestDialog::printAndSave);
    connect(m_weg, &QPushButton::clicked, this, &TestDialog::deleteTest);
    connect(m_esc, &QPushButton::clicked, this, &TestDialog::reject);
    connect(m_allnull, &QPushButton::clicked, this, &TestDialog::setAllToZero);
    connect(m_mani, &QPushButton::clicked, this, &TestDialog::changeMaximum);
    return panel;
}

// ---- loading --------------------------------------------------------------------------------

void TestDialog::loadTest()
{
    // While this is set, textChanged does not set gradesChanged and focus events neither enter nor
    // leave boxes.
    m_loading = true;
    const GradeList &list = m_state.gradeList;
    const Scoring scoring = readScoring(list, m_group, m_test);
    // The date text "=*=" is how a test that is not binding for everyone is stored; save writes it
    // back.
    m_gfsck->setChecked(test().date == QLatin1String("=*="));
    // A positive scoring mode means points, a negative one errors, zero plain grades.
    m_unit = scoring.mode > 0 ? unitPoints : scoring.mode < 0 ? unitErrors : QString();
    // Points and errors tests hide the binding option and the mark labels, and only they can
    // change their maximum; setting all to zero is offered for errors tests alone.
    m_gfsfr->setVisible(!isPointsTest());
    for (QLabel *mark : m_lnot)
        mark->setVisible(!isPointsTest());
    m_mani->setVisible(isPointsTest());
    m_allnull->setVisible(isErrorsTest());
    showMaximum();

    QString caption = list.title + QLatin1Char(' ') + m_state.activeClass;
    if (list.groupCount > 1)
        caption += QStringLiteral(" (") + list.groups[m_group].name + QLatin1Char(')');
    setWindowTitle(caption);
    m_txt[0]->setText(test().name);
    m_txt[1]->setText(test().date);
    m_txt[2]->setText(test().weight);

    // Boxes left without a student get row 0, which showStudents hides and every handler skips.
    m_rowOfBox = layoutStudentBoxes(m_state.roster, m_state.settings.studentSortOrder);
    showStudents();
    for (int box = 0; box < studentBoxCount; ++box)
        colourBox(box);
    showAverage();
    // Filling the fields may have set the flag; a freshly loaded test starts unchanged.
    m_state.gradesChanged = false;
    m_loading = false;
}

QString TestDialog::nameOf(int box) const
{
    // The first character of the name field is dropped.
    return m_state.roster.students[m_rowOfBox[box]].nameField.mid(1);
}

void TestDialog::showPointsLabel(int box)
{
    // The label shows the grade converted from the stored score, ahead of the name, e.g. " (2.50)
    // " followed by the name.
    const qint16 grade = scoreToGrade(m_state.gradeList, m_rowOfBox[box], m_group, m_test);
    m_lb[box]->setText(QStringLiteral(" (") + twoDecimalText(grade) + QStringLiteral(") ") + nameOf(box));
}

// The label of a points or errors test whose result was just cleared or typed as "X": a fixed
// text, not a formatted grade (on loading, such a student's label shows the grade 0 formatted).
void TestDialog::showNoResultLabel(int box)
{
    m_lb[box]->setText(QStringLiteral(" (0.00) ") + nameOf(box));
}

void TestDialog::showStudents()
{
    const GradeList &list = m_state.gradeList;
    for (int box = 0; box < studentBoxCount; ++box) {
        const int row = m_rowOfBox[box];
        // Row 0 marks an unused box: both its label and edit are hidden.
        m_lb[box]->setVisible(row > 0);
        m_t[box]->setVisible(row > 0);
        if (row == 0)
            continue;
        const qint16 value = list.cell(row, m_group, m_test).value;
        if (isPointsTest()) {
            fillBox(box, pointsText(value));
            showPointsLabel(box);
        } else {
            // Grade tests show -2 as "X", any other value below 1 as "*.*", and other values with
            // two decimals; fillBox records the text so storeBox can tell later whether it was
            // typed over.
            fillBox(box, value == -2 ? QStringLiteral("X")
                         : value < 1 ? QStringLiteral("*.*")
                                     : twoDecimalText(value));
            m_lb[box]->setText(nameOf(box) + QLatin1Char(' '));
        }
    }
}

void TestDialog::showMaximum()
{
    const Scoring scoring = readScoring(m_state.gradeList, m_group, m_test);
    m_lbl[4]->setText(QStringLiteral("Max:") + Numbers::withSign(scoring.maximum) + m_unit);
    m_lbl[4]->setVisible(isPointsTest());
}

// ---- choosing the scoring of a new test -------------------------------------------------------

void TestDialog::chooseScoring(int option)
{
    // Only points and errors change the caption; grades leave it as it is.
    if (option == 1)
        m_lbl[3]->setText(QStringLiteral("Punkte für &1"));
    else if (option == 2)
        m_lbl[3]->setText(QStringLiteral("Fehler für &6"));
    if (option != 0) {
        m_rm[1]->show();
        m_txt[3]->show();
        // The maximum field starts with the maximum read from the test's current scoring.
        m_txt[3]->setText(plainNumberText(readScoring(m_state.gradeList, m_group, m_test).maximum));
    }
    // The binding option applies only to grades, so it is shown only while grades are chosen.
    m_gfsfr->setVisible(option == 0);
}

void TestDialog::confirmScoring()
{
    // Choosing grades just stores scoring "0"; boxes and labels keep their grade layout.
    if (m_op[0]->isChecked()) {
        test().scoring = QStringLiteral("0");
    } else {
        const QString unit = m_op[1]->isChecked() ? unitPoints : unitErrors;
        const double maximum = Numbers::numericValue(m_txt[3]->text());
        // Maxima outside 1 to 99 are refused and focus returns to the field; the dialog stays in
        // the choosing step.
        if (maximum > 99 || maximum < 1) {
            m_state.prompter.refuse(QStringLiteral("Wert für") + unit + QStringLiteral(" falsch!"));
            m_txt[3]->setFocus();
            return;
        }
        // Quarter steps give mode 1, tenth steps mode 2; errors negate it, so errors in tenths
        // store mode -2.
        const int mode = m_op[3]->isChecked() ? 1 : 2;
        test().scoring = scoringText(unit == unitErrors ? -mode : mode, maximum);
        m_unit = unit;
        for (QLabel *mark : m_lnot)
            mark->hide();
        m_mani->show();
        m_allnull->setVisible(isErrorsTest());
        GradeList &list = m_state.gradeList;
        // Every student starts with no result, -1, and the average in row 0 with 0, as shown by
        // "*.*" and the fixed label in each box.
        for (int s = 1; s <= m_state.roster.count; ++s)
            list.cell(s, m_group, m_test).value = -1;
        list.cell(0, m_group, m_test).value = 0;
        for (int box = 0; box < studentBoxCount; ++box) {
            if (m_rowOfBox[box] == 0)
                continue;
            showNoResultLabel(box);
            fillBox(box, QStringLiteral("*.*"));
        }
        refreshAverage();
    }
    m_rm[1]->hide();
    m_rm[0]->hide();
    showMaximum();
}

void TestDialog::setAllToZero()
{
    GradeList &list = m_state.gradeList;
    // Only roster rows 1 to count are set; the average in row 0 is recomputed below.
    for (int s = 1; s <= m_state.roster.count; ++s)
        list.cell(s, m_group, m_test).value = 0;
    for (int box = 0; box < studentBoxCount; ++box) {
        if (m_rowOfBox[box] == 0)
            continue;
        // fillBox records "00,0" as the shown text, so leaving a box later stores nothing unless
        // it was typed over.
        fillBox(box, QStringLiteral("00,0"));
        showPointsLabel(box);
    }
    refreshAverage();
}

// "&Maximum ändern": a kept trial changes the maximum, every grade and the average.
void TestDialog::changeMaximum()
{
    // A value still being typed is stored first, so the other dialog works from the current cells.
    commitEntry();
    // The other dialog works on the state's current test, so it is pointed at this one first.
    m_state.currentGroup = static_cast<qint16>(m_group);
    m_state.currentTest = static_cast<qint16>(m_test);
    ManipulationDialog dialog(m_state, this);
    dialog.exec();
    // A cancelled trial leaves the grades as they were; the result flag is reset so the caller
    // does not see it.
    if (m_state.dialogResult == WorkingState::cancelled) {
        m_state.dialogResult = 0;
        return;
    }
    showMaximum();
    for (int box = 0; box < studentBoxCount; ++box) {
        if (m_rowOfBox[box] > 0)
            showPointsLabel(box);
    }
    refreshAverage();
}

// ---- entering results -----------------------------------------------------------------------

bool TestDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Mark labels get the mouse handling, but the event still goes on to the label.
    if (auto *label = qobject_cast<QLabel *>(watched); label && m_lnot.end() != std::find(m_lnot.begin(), m_lnot.end(), label)) {
        markMouse(label, event);
        return false;
    }
    for (int box = 0; box < studentBoxCount; ++box) {
        if (watched != m_t[box] && watched != m_lb[box])
            continue;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Drag and drop on either the name label or the edit of a box is handled here and
            // always consumed.
            return markDrag(box, event);
        default:
            break;
        }
        if (watched == m_lb[box]) {
            // Clicking a name label moves input to its box; unused boxes ignore it.
            if (event->type() == QEvent::MouseButtonPress && m_rowOfBox[box] > 0)
                focusBox(box);
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
            // A consumed key never reaches the line edit, so typed text is produced only by the
            // keystroke rules.
            return boxKey(box, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            if (m_loading)
                break;
            // Moving focus directly from one box to another stores the old box before the new one
            // is entered.
            if (m_current >= 0 && m_current != box)
                leaveBox(m_current);
            if (m_current != box)
                enterBox(box);
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Switching windows or opening a popup keeps the box current with its pending input;
            // any other focus loss stores it.
            if (!m_loading && m_current == box && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::PopupFocusReason)
                leaveBox(box);
            break;
        }
        default:
            break;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

bool TestDialog::boxKey(int box, QKeyEvent *key)
{
    const bool pasting = isPasteKey(key);
    // Shortcuts have reached their buttons before this; any other key with Alt, Ctrl or Meta
    // types nothing.
    if (m_loading || m_rowOfBox[box] == 0 || (!pasting && isModifiedKey(key)))
        return true;
    // A key can reach a box that is not yet current, for instance without focus events; the
    // previous box is stored and this one entered before the key is applied.
    if (m_current != box) {
        commitEntry();
        enterBox(box);
    }
    if (pasting) {
        paste(box);
        return true;
    }
    switch (key->key()) {
    // Arrow keys move one student, page keys eight, through moveStudents and its wrap-around.
    case Qt::Key_Down:
        moveStudents(1);
        return true;
    case Qt::Key_PageDown:
        moveStudents(8);
        return true;
    case Qt::Key_Up:
        moveStudents(-1);
        return true;
    case Qt::Key_PageUp:
        moveStudents(-8);
        return true;
    case Qt::Key_Delete:
        // Delete empties a points or errors box and drops any pending sign; in a grade test it is
        // swallowed.
        if (!isPointsTest())
            return true;
        m_points = PointsEntry{};
        m_t[box]->clear();
        colourBox(box);
        return true;
    case Qt::Key_Backspace:
        typeKey(box, backspaceKey);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // These keys go to the line edit and the dialog as usual, for focus changes, the default
        // button and cancelling.
        return false;
    default:
        break;
    }
    const QString typed = key->text();
    // Keys without a printable character go on unhandled; otherwise only the first character is
    // typed.
    if (typed.isEmpty() || !typed.front().isPrint())
        return false;
    typeKey(box, typed.front());
    return true;
}

// One key by the rules of the test's scoring; true when the input went on to the next student.
bool TestDialog::typeKey(int box, QChar key)
{
    return isPointsTest() ? typePointsKey(box, key) : typeGradeKey(box, key);
}

// A paste types the clipboard's characters into the box by the same rules, until the input goes
// on to the next student; a paste with nothing to type, or with characters left over then, beeps.
void TestDialog::paste(int box)
{
    const QString keys = pastedKeys();
    qsizetype next = 0;
    while (next < keys.size()) {
        // Non-printable characters such as line breaks are skipped; the first character that
        // completes an entry ends the paste.
        const QChar typed = keys.at(next++);
        if (typed.isPrint() && typeKey(box, typed))
            break;
    }
    // Example: pasting "2 7" in a grade test where "2" completes the entry leaves " 7", which is
    // not blank, so it beeps.
    if (keys.trimmed().isEmpty() || !keys.mid(next).trimmed().isEmpty())
        m_state.prompter.beep();
}

bool TestDialog::typeGradeKey(int box, QChar key)
{
    // The keystroke rules get the whole current text and return the new text and whether to beep
    // or go on.
    const GradeKeyResult result = gradeKeystroke(m_t[box]->text(), key);
    m_t[box]->setText(result.text);
    if (result.beep)
        m_state.prompter.beep();
    if (result.goOn)
        goOn();
    return result.goOn;
}

bool TestDialog::typePointsKey(int box, QChar key)
{
    // The entry state is refreshed from the box text before the key, so edits made elsewhere, such
    // as Delete, are seen.
    m_points.text = m_t[box]->text();
    const PointsKeyResult result = pointsKeystroke(m_points, key);
    m_points = result.entry;
    m_t[box]->setText(m_points.text);
    // The colour shows whether a sign is pending, so it is refreshed after every points key.
    colourBox(box);
    if (result.beep)
        m_state.prompter.beep();
    if (result.goOn)
        goOn();
    return result.goOn;
}

void TestDialog::enterBox(int box)
{
    m_current = box;
    // Each box starts with no pending sign; the roster's current student follows the box.
    m_points = PointsEntry{};
    m_state.roster.currentStudent = m_rowOfBox[box];
    colourBox(box);
}

void TestDialog::leaveBox(int box)
{
    if (m_current == box)
        m_current = -1;
    // A pending "+" or "-" belongs to the box it was typed in and ends with it.
    m_points = PointsEntry{};
    colourBox(box);
    // After save or delete has begun, or while loading, leaving a box only recolours it and stores
    // nothing.
    if (m_finished || m_loading)
        return;
    storeBox(box);
    refreshAverage();
}

void TestDialog::fillBox(int box, const QString &text)
{
    m_t[box]->setText(text);
    // Records which cell the shown text came from and the text itself, for storeBox.
    m_sources[box] = BoxSource{m_rowOfBox[box], m_group, m_test, text};
}

// The typed text of a box goes into the cell of its own student in this test, and nowhere else;
// nothing is stored when the text was not typed over.
void TestDialog::storeBox(int box)
{
    const BoxSource &source = m_sources[box];
    const QString text = m_t[box]->text();
    // A box whose mapping changed since it was filled, or whose text is unchanged, stores nothing.
    if (!source.isCell(m_rowOfBox[box], m_group, m_test) || text == source.shown)
        return;
    GradeCell &cell = m_state.gradeList.cell(source.row, source.group, source.test);
    if (isPointsTest()) {
        // The stored value is shown again in canonical form; a negative value means no result and
        // gets the fixed label.
        cell.value = pointsFromText(text);
        fillBox(box, pointsText(cell.value));
        if (cell.value < 0)
            showNoResultLabel(box);
        else
            showPointsLabel(box);
    } else {
        // The typed grade is normalised, and the box shows the text that goes with the stored
        // value.
        const GradeEntry entry = typedGradeToValue(text);
        cell.value = entry.value;
        fillBox(box, entry.text);
    }
}

void TestDialog::commitEntry()
{
    if (m_current >= 0)
        leaveBox(m_current);
}

void TestDialog::focusBox(int box)
{
    // Refocusing the current box stores its text and starts a fresh entry in it.
    if (m_current == box) {
        leaveBox(box);
        enterBox(box);
        return;
    }
    m_t[box]->setFocus(Qt::OtherFocusReason);
    // setFocus enters the box through FocusIn when the window is active; otherwise m_current is
    // still different here.
    if (m_current != box) {
        // Without an active window there are no focus events: enter the box all the same.
        commitEntry();
        enterBox(box);
    }
}

int TestDialog::boxOfRow(int row) const
{
    // Linear search; -1 when no box shows that roster row.
    for (int box = 0; box < studentBoxCount; ++box) {
        if (m_rowOfBox[box] == row)
            return box;
    }
    return -1;
}

void TestDialog::goOn()
{
    moveStudents(1);
}

void TestDialog::moveStudents(int steps)
{
    const int n = m_state.roster.count;
    // Nothing happens without a current box or without students.
    if (m_current < 0 || n <= 0)
        return;
    // A target beyond the last student is the first, one before the first the last.
    int next = m_rowOfBox[m_current] + steps;
    // Wrapping is not modular: with 25 students, Page Down from row 20 gives 28, which becomes row
    // 1, and Page Up from row 3 gives -5, which becomes row 25.
    if (next > n)
        next = 1;
    else if (next < 1)
        next = n;
    const int box = boxOfRow(next);
    // A row with no visible box is not reached, and focus stays where it was.
    if (box >= 0)
        focusBox(box);
}

void TestDialog::colourBox(int box)
{
    QColor text = Qt::black;
    QColor background = Qt::white;
    // The current box is green while a points sign waits for its digits, dark blue otherwise; all
    // other boxes are black on white.
    if (box == m_current && m_points.pending) {
        text = Qt::white;
        background = QColor(0, 128, 0);
    } else if (box == m_current) {
        text = Qt::white;
        background = QColor(0, 0, 128);
    }
    setColours(m_t[box], text, background);
    setColours(m_lb[box], text, background);
}

void TestDialog::refreshAverage()
{
    // Recomputes the average into the test's row 0 cell from the roster's students, then shows it.
    computeTestAverage(m_state.gradeList, m_state.roster.count, m_group, m_test);
    showAverage();
}

void TestDialog::showAverage()
{
    const qint16 average = m_state.gradeList.cell(0, m_group, m_test).value;
    // Shown with one decimal, coloured by the average's value.
    m_asn->setText(cutOneDecimalText(average));
    setColours(m_asn, Qt::black, testAverageColor(average));
}

// ---- dragging marks -------------------------------------------------------------------------

void TestDialog::dragMark(QLabel *label)
{
    // The label owns the drag; exec blocks until the drop ends, and only copying is offered.
    auto *drag = new QDrag(label);
    drag->setMimeData(markMimeData(label->text()));
    drag->setPixmap(label->grab());
    drag->exec(Qt::CopyAction);
}

// A mark label is dragged once the mouse moved far enough with the button held; a press and
// release without a drag is a click, which types the mark.
void TestDialog::markMouse(QLabel *label, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_dragStart = at;
        m_markPressed = true;
    } else if (type == QEvent::MouseMove && m_markPressed && (mouse->buttons() & Qt::LeftButton)
               && (at - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        m_markPressed = false;
        dragMark(label);
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        // A click counts only if the press started on a mark and the release is still inside the
        // label.
        const bool clicked = m_markPressed && label->rect().contains(at);
        m_markPressed = false;
        if (clicked)
            typeMark(label->text());
    }
}

// A click on a mark label types the mark into the box that has the focus, as a completed
// grade typed there: the box shows it with two decimals and the input goes on to the next
// student. Without a box in use the click does nothing.
void TestDialog::typeMark(const QString &mark)
{
    const int box = m_current;
    // Points and errors tests hide the marks, and a click without a used current box does nothing.
    if (m_finished || m_loading || isPointsTest() || box < 0 || m_rowOfBox[box] == 0)
        return;
    putMark(box, mark);
    goOn();
}

// The cell of the box's student takes the mark's grade at once.
void TestDialog::putMark(int box, const QString &mark)
{
    // The mark text is turned into a grade value and its display text, written straight into the
    // cell without waiting for the box to be left.
    const GradeEntry entry = markTextToGrade(mark);
    m_state.gradeList.cell(m_rowOfBox[box], m_group, m_test).value = entry.value;
    fillBox(box, entry.text);
    // Any pending sign is dropped, and the average follows at once.
    m_points = PointsEntry{};
    refreshAverage();
    m_state.gradesChanged = true;
}

bool TestDialog::markDrag(int box, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    // Only this dialog's mark format is accepted, and only on a used box of a grade test before
    // save or delete has begun.
    const bool acceptable = drop->mimeData()->hasFormat(markMimeType()) && !isPointsTest()
        && m_rowOfBox[box] > 0 && !m_finished;
    if (!acceptable) {
        // An ignored drag is still consumed, so the line edit never inserts dropped text of its
        // own.
        event->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Entering and moving over the box only accept; the mark is written on the drop itself.
    if (event->type() != QEvent::Drop)
        return true;
    putMark(box, QString::fromUtf8(drop->mimeData()->data(markMimeType())));
    // After the drop the box becomes current and takes the focus.
    focusBox(box);
    return true;
}

// ---- saving, deleting, leaving --------------------------------------------------------------

bool TestDialog::save()
{
    // The text of the current box is stored before anything is saved.
    commitEntry();
    m_state.gradesChanged = true;
    Prompter &prompter = m_state.prompter;
    // A scoring other than grades picked but not confirmed with Ok leaves the second scoring box
    // shown; saving then asks whether to keep grades, and anything but Yes cancels.
    if (!m_op[0]->isChecked() && !m_rm[1]->isHidden()) {
        const auto answer = prompter.ask(
            Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::programTitle(),
            QStringLiteral("Es ist nicht eindeutig, wie die Leistungen erfaßt werden sollen.\n"
                           "Sollen die eingegeben Daten als NOTEN erfaßt werden?"),
            Prompter::Answer::Yes);
        if (answer != Prompter::Answer::Yes) {
            m_state.dialogResult = WorkingState::cancelled;
            return false;
        }
    }
    Test &t = test();
    t.date = m_txt[1]->text();
    if (m_gfsck->isChecked()) {
        // A binding-option tick on an empty or already marked date needs no question; otherwise
        // the existing date is replaced only after Yes.
        bool mark = true;
        if (!t.date.isEmpty() && t.date != QLatin1String("=*=")) {
            mark = prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                                Prompter::programTitle(),
                                QStringLiteral("Wenn diese Arbeit nicht für alle verbindlich ist, "
                                               "wird der Datumseintrag gelöscht.\n"
                                               "Wollen Sie dies tun?"),
                                Prompter::Answer::Yes)
                == Prompter::Answer::Yes;
        }
        if (mark)
            t.date = QStringLiteral("=*=");
    }
    t.weight = weightFromTyped(m_txt[2]->text());
    // The name must not be blank or already used by another test of this group; on a duplicate the
    // field goes back to the stored name.
    if (m_txt[0]->text().trimmed().isEmpty()) {
        prompter.refuse(QStringLiteral("Bezeichnung der Note fehlt!"));
        m_txt[0]->setFocus();
        return false;
    }
    if (testNameTaken(m_state.gradeList, m_group, m_test, m_txt[0]->text())) {
        prompter.refuse(QStringLiteral("Diese Bezeichnung gibt es schon!"));
        m_txt[0]->setText(t.name);
        m_txt[0]->setFocus();
        return false;
    }
    t.name = m_txt[0]->text();
    // Set before saving so focus changes while the dialog closes do not store boxes again.
    m_finished = true;
    clearStudentSelection(m_state);
    computeAllStudentAverages(m_state);
    const bool saved = saveGradeList(m_state);
    // The grade list view is refreshed whether or not the file was written.
    m_state.views->showGradeList();
    // A save that did not reach the file keeps the dialog open with its changes marked, so
    // leaving it still asks before they are dropped.
    if (!saved) {
        m_finished = false;
        return false;
    }
    m_state.gradesChanged = false;
    m_state.dialogResult = 0;
    accept();
    return true;
}

// Prints only what reached the file: a save refused or abandoned prints nothing.
void TestDialog::printAndSave()
{
    if (!save())
        return;
    // The current group and test point at this test again before printing and showing its
    // statistics.
    m_state.currentGroup = qint16(m_group);
    m_state.currentTest = qint16(m_test);
    printProtocolAndLetters(m_state);
    // The dialog has already been accepted, so the statistics open over its parent.
    showTestStatistics(m_state, parentWidget());
}

void TestDialog::deleteTest()
{
    Prompter &prompter = m_state.prompter;
    const GradeList &list = m_state.gradeList;
    QString text = QStringLiteral("Wollen Sie wirklich die Note ") + test().name;
    if (list.groupCount >= 2)
        text += QStringLiteral(" aus ") + list.groups[m_group].name;
    text += QStringLiteral(" löschen?\n\nSie löschen dabei bei allen Schülern dieser Klasse diese Note!");
    prompter.beep();
    // The default answer is No, and only Yes deletes; No and Cancel leave everything as it is.
    if (prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
                     Prompter::programTitle(), text, Prompter::Answer::No)
        != Prompter::Answer::Yes)
        return;
    // Set before the deletion so leaving a box during accept stores nothing into the removed test.
    m_finished = true;
    ::deleteTest(m_state.gradeList, m_state.roster.count, m_group, m_test);
    m_state.gradesChanged = false;
    accept();
    computeAllStudentAverages(m_state);
    // A deletion that did not reach the file stays marked as a change.
    m_state.gradesChanged = !saveGradeList(m_state);
    m_state.views->showGradeList();
}

// ---- opening --------------------------------------------------------------------------------

void openNewTest(WorkingState &state, int group, QWidget *parent)
{
    // The new test is appended first; the dialog then edits it as the state's current test.
    if (!appendNewTest(state, group))
        return;
    const int added = state.currentTest;
    TestDialog dialog(state, true, parent);
    // loadTest clears the change flag, so it is set again here: an appended test is an unsaved
    // change.
    state.gradesChanged = true;
    dialog.exec();
    if (state.dialogResult == WorkingState::cancelled) {
        // A grade list read again from its file no longer holds the new test.
        if (!dialog.reloaded() && state.gradeList.groups[group].testCount == added)
            state.gradeList.groups[group].testCount = static_cast<qint16>(added - 1);
        state.dialogResult = 0;
    }
}

void openExistingTest(WorkingState &state, int group, int test, QWidget *parent)
{
    GradeList &list = state.gradeList;
    state.currentGroup = static_cast<qint16>(group);
    state.currentTest = static_cast<qint16>(test);
    // Group 1's dynamic test opens no dialog here.
    if (group == 1 && test == list.dynTest)
        return;
    // A test that is another group's average cannot be edited; a positive result names that group,
    // otherwise the message ends without a name.
    const int referenced = referencedGroup(list, group, test);
    if (referenced != 0) {
        state.prompter.beep();
        state.prompter.message(QStringLiteral("Diese Note ist der Schnitt der Gruppe ")
                                   + (referenced > 0 ? list.groups[referenced].name : QString()),
                               Prompter::Icon::Error);
        return;
    }
    TestDialog dialog(state, false, parent);
    dialog.exec();
    // The result of the dialog is always reset, since an existing test needs no undo.
    state.dialogResult = 0;
}
