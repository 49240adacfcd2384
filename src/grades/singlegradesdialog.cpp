/*
 * Shows one student's row of the grade list, with one column of boxes per group for up to three
 * groups. Keys go through the grade keystroke rules, and leaving a box stores its text into the
 * very cell it was filled from (its BoxSource), then recomputes the averages. `m_currentGroup` and
 * `m_currentBox` mark the highlighted box, and `m_loading` keeps refills from storing or marking
 * changes. Voriger and Nächster finish the open entry before moving to another student. Speichern
 * computes all averages and writes the file, and "&Drucken u. Speichern" writes only when
 * something changed and then prints.
 */
#include "singlegradesdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "grades/gradetext.h"
#include "grades/singlegrades.h"
#include "grades/testdata.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "print/studentprints.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

using Dialogs::button;
using Dialogs::setColours;

// The group-1 labels take the width of the missing columns when there is only one group.
constexpr int wideLabelTwips = 4000;



// Object names of the three columns' boxes and labels: txt/lbl, txt2/lbl2, txt3/lbl3.
QString arrayName(const char *base, int group, int index)
{
    // Example: ("txt", 1, 2) gives "txt(2)", and ("txt", 3, 2) gives "txt3(2)".
    const QString suffix = group == 1 ? QString() : QString::number(group);
    return QStringLiteral("%1%2(%3)").arg(QLatin1String(base), suffix).arg(index);
}

} // namespace

SingleGradesDialog::SingleGradesDialog(WorkingState &state, QWidget *parent)
    : GradeEntryDialog(state, parent)
{
    setObjectName(QStringLiteral("ynn"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The controls must exist before showStudent fills them.
    buildControls();
    setWindowTitle(state.gradeList.title + QLatin1Char(' ') + state.activeClass);
    showStudent();
    refreshAverages();
    // Cleared last, so merely opening the dialog leaves the list unmarked, whatever the filling
    // steps did.
    m_state.gradesChanged = false;
    keepStorableIn(this);
}

int SingleGradesDialog::row() const
{
    // The student shown is the roster's current one, so step moves it by changing the roster.
    return m_state.roster.currentStudent;
}

// ---- building -------------------------------------------------------------------------------

void SingleGradesDialog::buildControls()
{
    auto *main = new QVBoxLayout(this);
    m_lbn = new QLabel;
    m_lbn->setObjectName(QStringLiteral("lbn"));
    QFont big = m_lbn->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_lbn->setFont(big);
    main->addWidget(m_lbn);

    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(1);
    m_grid->setHorizontalSpacing(4);
    for (int g = 1; g <= 3; ++g)
        buildColumn(g, m_grid);
    main->addLayout(m_grid);
    main->addStretch();

    auto *remark = new QHBoxLayout;
    auto *remarkLabel = new QLabel(QStringLiteral("&Bemerkung:"));
    m_ynbem = new QLineEdit;
    m_ynbem->setObjectName(QStringLiteral("ynbem"));
    m_ynbem->installEventFilter(this);
    remarkLabel->setBuddy(m_ynbem);
    connect(m_ynbem, &QLineEdit::textChanged, this, [this]() {
        // Only typing marks a change; a refill of the remark under `m_loading` does not.
        if (!m_loading)
            m_state.gradesChanged = true;
    });
    remark->addWidget(remarkLabel);
    remark->addWidget(m_ynbem, 1);
    main->addLayout(remark);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Gesamtnote:")));
    m_lbnn = new QLabel;
    m_lbnn->setObjectName(QStringLiteral("lbnn"));
    m_lbnn->setAutoFillBackground(true);
    m_lbnn->setAlignment(Qt::AlignCenter);
    m_lbnn->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0,00")) + 20);
    m_lbnn->setFrameShape(QFrame::Panel);
    m_lbnn->setFont(big);
    bottom->addWidget(m_lbnn);
    m_fehlt = new QLabel(QStringLiteral("Note kann hier nicht geändert werden!"));
    m_fehlt->setObjectName(QStringLiteral("fehlt"));
    setColours(m_fehlt, Qt::red, palette().color(QPalette::Window));
    m_fehlt->hide();
    bottom->addWidget(m_fehlt);
    // refuseLocked shows the "cannot be changed" label and starts this timer; each refusal
    // restarts the 2 seconds.
    m_fehltTimer = new QTimer(this);
    m_fehltTimer->setObjectName(QStringLiteral("fehltTimer"));
    m_fehltTimer->setSingleShot(true);
    m_fehltTimer->setInterval(2000);
    connect(m_fehltTimer, &QTimer::timeout, m_fehlt, &QLabel::hide);
    bottom->addStretch();
    // Shown only while printAndSave prints, in place of its button.
    m_ima = new QLabel;
    m_ima->setObjectName(QStringLiteral("ima"));
    m_ima->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    m_ima->hide();
    bottom->addWidget(m_ima);

    m_minus = button(QStringLiteral("minus"), QStringLiteral("&Voriger"));
    m_plus = button(QStringLiteral("plus"), QStringLiteral("&Nächster"));
    m_ok = button(QStringLiteral("ok"), QStringLiteral("&Speichern"));
    m_nndrk = button(QStringLiteral("nndrk"), QStringLiteral("&Drucken u. Speichern"));
    m_esc = button(QStringLiteral("esc"), QStringLiteral("&Abbrechen"));
    for (QPushButton *b : {m_minus, m_plus, m_ok, m_nndrk, m_esc})
        bottom->addWidget(b);
    main->addLayout(bottom);
    connect(m_minus, &QPushButton::clicked, this, [this]() { step(-1); });
    connect(m_plus, &QPushButton::clicked, this, [this]() { step(1); });
    connect(m_ok, &QPushButton::clicked, this, &SingleGradesDialog::save);
    connect(m_nndrk, &QPushButton::clicked, this, &SingleGradesDialog::printAndSave);
    connect(m_esc, &QPushButton::clicked, this, &SingleGradesDialog::reject);
}

void SingleGradesDialog::buildColumn(int group, QGridLayout *grid)
{
    Column &c = column(group);
    // Each group takes three grid columns (labels, boxes, average), so group 2 starts at column 3.
    // Row 0 holds the headings and the boxes start at row 1.
    const int first = 3 * (group - 1);
    c.heading = new QLabel;
    c.heading->setObjectName(QStringLiteral("lblg(%1)").arg(group - 1));
    QFont bold = c.heading->font();
    bold.setBold(true);
    c.heading->setFont(bold);
    grid->addWidget(c.heading, 0, first, 1, 3);
    c.average = new QLabel;
    c.average->setObjectName(QStringLiteral("lbld(%1)").arg(group - 1));
    c.average->setFont(bold);
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("0,00 ")) + 12;
    for (int i = 0; i < boxesPerColumn; ++i) {
        c.labels[i] = new QLabel;
        c.labels[i]->setObjectName(arrayName("lbl", group, i));
        c.labels[i]->setAutoFillBackground(true);
        c.labels[i]->installEventFilter(this);
        c.boxes[i] = new QLineEdit;
        c.boxes[i]->setObjectName(arrayName("txt", group, i));
        c.boxes[i]->setFixedWidth(boxWidth);
        makeResultBox(c.boxes[i]);
        c.boxes[i]->installEventFilter(this);
        connect(c.boxes[i], &QLineEdit::textChanged, this, [this]() {
            // As with the remark, only typing marks a change, never a refill.
            if (!m_loading)
                m_state.gradesChanged = true;
        });
        grid->addWidget(c.labels[i], i + 1, first);
        grid->addWidget(c.boxes[i], i + 1, first + 1);
    }
    // A provisional place; showGroupAverage moves the average next to the group's last box.
    grid->addWidget(c.average, 1, first + 2);
    grid->setColumnStretch(first, 1);
    grid->setColumnMinimumWidth(first + 2, fontMetrics().horizontalAdvance(QStringLiteral("Ø 0,0")) + 16);
}

// ---- showing --------------------------------------------------------------------------------

void SingleGradesDialog::showStudent()
{
    // Boxes that are hidden here may hold the focus; it moves on while they are hidden, and
    // nothing is stored before every box shows the new student.
    m_loading = true;
    // The old highlight is taken off after `m_currentBox` is reset, so colourBox paints that box
    // as not current.
    const int previous = m_currentBox;
    m_currentBox = -1;
    if (previous >= 0)
        colourBox(m_currentGroup, previous);
    const GradeList &list = m_state.gradeList;
    const int s = row();
    const StudentName name = splitStudentName(m_state, true);
    m_lbn->setText(QLatin1Char(' ') + name.firstName + QLatin1Char(' ') + name.surname);
    // Records whose remark the field shows, so storeRemark writes back only into that row.
    m_remarkRow = s;
    m_ynbem->setText(list.cell(s, 0, 0).text);

    // Only without groups do the group-1 labels widen: 4000 / 15 gives 266 pixels.
    const int wide = list.groupMode == GroupMode::noGroups ? wideLabelTwips / 15 : 0;
    const bool averages =
        list.groupMode == GroupMode::twoWithPart || list.groupMode == GroupMode::independentGroups;
    for (int g = 1; g <= 3; ++g) {
        Column &c = column(g);
        const bool used = g <= list.groupCount;
        // A group with more tests than boxes shows only its first `boxesPerColumn` tests.
        const int tests = used ? std::min<int>(list.groups[g].testCount, boxesPerColumn) : 0;
        if (used)
            c.heading->setText(singleGradesHeading(list, g));
        c.heading->setVisible(used);
        // Boxes that stay shown are not hidden first, so the focus stays where it is.
        for (int i = 0; i < boxesPerColumn; ++i) {
            const bool shown = i < tests;
            if (shown) {
                // Box i shows test i + 1; test 0 of a group holds the student's group average,
                // which showGroupAverage reads.
                fillBox(g, i, singleGradeText(list, s, g, i + 1));
                c.labels[i]->setText(singleGradeLabel(list, g, i + 1));
                c.labels[i]->setMinimumWidth(g == 1 ? wide : 0);
            } else {
                // A hidden box loses its source, so storeBox finds no cell for it.
                c.sources[i] = BoxSource{};
            }
            c.labels[i]->setVisible(shown);
            c.boxes[i]->setVisible(shown);
            // Since `m_currentBox` is -1 here, every box is painted as not current.
            colourBox(g, i);
        }
        if (used && averages)
            showGroupAverage(g);
        else
            c.average->hide();
    }
    m_loading = false;
}

void SingleGradesDialog::fillBox(int group, int box, const QString &text)
{
    column(group).boxes[box]->setText(text);
    // The source keeps the row, group, test and exact text shown, which storeBox later compares
    // against.
    column(group).sources[box] = BoxSource{row(), group, box + 1, text};
}

void SingleGradesDialog::showGroupAverage(int group)
{
    const GradeList &list = m_state.gradeList;
    Column &c = column(group);
    c.average->setText(QStringLiteral("Ø ") + cutOneDecimalText(list.cell(row(), group, 0).value));
    // Example: 5 tests put the average in grid row 5, beside box 4. A group with no tests still
    // uses row 1.
    const int last = std::clamp<int>(list.groups[group].testCount, 1, boxesPerColumn);
    m_grid->removeWidget(c.average);
    m_grid->addWidget(c.average, last, 3 * (group - 1) + 2, Qt::AlignBottom);
    c.average->show();
}

void SingleGradesDialog::refreshAverages()
{
    // The caller's `m_loading` is restored at the end, so a call from inside showStudent stays in
    // loading mode.
    const bool loading = m_loading;
    m_loading = true;
    GradeList &list = m_state.gradeList;
    const int s = row();
    // computeStudentOverall writes the overall grade into cell (s, 0, 0), which is read back just
    // below.
    computeStudentOverall(list, s);
    const qint16 overall = list.cell(s, 0, 0).value;
    m_lbnn->setText(cutOneDecimalText(overall));
    setColours(m_lbnn, Qt::black, overallGradeColor(overall));
    // The references to groups 2 and 3 are found by their weight, wherever they stand, and show
    // the student's average of that group.
    for (int g = 1; g <= list.groupCount && g <= 3; ++g) {
        const int tests = std::min<int>(list.groups[g].testCount, boxesPerColumn);
        for (int t = 1; t <= tests; ++t) {
            if (const int h = referencedGroup(list, g, t); h > 0)
                fillBox(g, t - 1, twoDecimalText(list.cell(s, h, 0).value));
        }
    }
    if (list.groupMode == GroupMode::twoWithPart || list.groupMode == GroupMode::independentGroups) {
        for (int g = 1; g <= list.groupCount && g <= 3; ++g)
            showGroupAverage(g);
    }
    m_loading = loading;
}

// ---- typing ---------------------------------------------------------------------------------

bool SingleGradesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ynbem) {
        // The remark is stored when it loses the focus; returning false lets the box handle every
        // event itself.
        if (event->type() == QEvent::FocusOut)
            storeRemark();
        return false;
    }
    for (int g = 1; g <= 3; ++g) {
        Column &c = column(g);
        for (int i = 0; i < boxesPerColumn; ++i) {
            if (watched == c.labels[i]) {
                // A click on a label works like a click into its box, but only when the box is
                // shown.
                if (event->type() == QEvent::MouseButtonPress && !c.boxes[i]->isHidden())
                    focusBox(g, i);
                return false;
            }
            if (watched != c.boxes[i])
                continue;
            switch (event->type()) {
            case QEvent::KeyPress:
                // boxKey returns true for every key it consumes, which keeps the line edit from
                // also handling it.
                return boxKey(g, i, static_cast<QKeyEvent *>(event));
            case QEvent::FocusIn:
                // Focus moves caused by hiding boxes during a refill are ignored.
                if (m_loading)
                    break;
                // The box being left is stored before the new one becomes current.
                if (m_currentBox >= 0 && (m_currentGroup != g || m_currentBox != i))
                    leaveBox(m_currentGroup, m_currentBox);
                if (m_currentGroup != g || m_currentBox != i)
                    enterBox(g, i);
                break;
            case QEvent::FocusOut: {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                // Losing the focus to another window or a popup does not leave the box, so
                // switching windows neither stores it nor moves the highlight.
                if (!m_loading && m_currentGroup == g && m_currentBox == i
                    && reason != Qt::ActiveWindowFocusReason
                    && reason != Qt::PopupFocusReason)
                    leaveBox(g, i);
                break;
            }
            default:
                break;
            }
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SingleGradesDialog::locked(int group, int box) const
{
    // Box index plus one is the test number, as in showStudent.
    return isLockedCell(m_state.gradeList, group, box + 1);
}

bool SingleGradesDialog::boxKey(int group, int box, QKeyEvent *key)
{
    const bool pasting = isPasteKey(key);
    // Shortcuts have reached their buttons before this; any other key with Alt, Ctrl or Meta
    // types nothing.
    if (m_loading || (!pasting && isModifiedKey(key)))
        return true;
    // A key can reach a box that is not current (for instance when no focus event came), so the
    // box is entered first.
    if (m_currentGroup != group || m_currentBox != box) {
        if (m_currentBox >= 0)
            leaveBox(m_currentGroup, m_currentBox);
        enterBox(group, box);
    }
    if (pasting) {
        paste(group, box);
        return true;
    }
    QChar typed;
    switch (key->key()) {
    case Qt::Key_Down:
        // Up and Down wrap around within the column; see moveInColumn.
        moveInColumn(group, box, 1);
        return true;
    case Qt::Key_Up:
        moveInColumn(group, box, -1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // These keys go on to the usual handling: Tab moves the focus, Return and Enter reach the
        // default button, and Escape rejects.
        return false;
    case Qt::Key_Delete:
        // Delete only empties the box: a points or errors test beeps, and a locked cell of a
        // grade test keeps its stored value whatever the box shows when it is left.
        if (readScoring(m_state.gradeList, group, box + 1).mode != 0)
            m_state.prompter.beep();
        else
            column(group).boxes[box]->clear();
        return true;
    case Qt::Key_Backspace:
        // Backspace is handed to the keystroke rules as `backspaceKey`, like any other typed
        // character.
        typed = backspaceKey;
        break;
    default:
        // Keys without printable text, such as function keys, are not consumed.
        if (key->text().isEmpty() || !key->text().front().isPrint())
            return false;
        typed = key->text().front();
        break;
    }
    typeKey(group, box, typed);
    return true;
}

// One key by the grade keystroke rules; true when the input went on to another box or the key
// was refused in a locked cell.
bool SingleGradesDialog::typeKey(int group, int box, QChar typed)
{
    if (locked(group, box)) {
        refuseLocked();
        return true;
    }
    QLineEdit *edit = column(group).boxes[box];
    // The box shows "no result" with a trailing blank; it counts as empty all the same.
    const QString present = edit->text() == QLatin1String("*.* ") ? QStringLiteral("*.*") : edit->text();
    const GradeKeyResult result = gradeKeystroke(present, typed);
    // setText runs only when the text changes, so a refused key does not fire textChanged and does
    // not mark the list as changed.
    if (result.text != present)
        edit->setText(result.text);
    if (result.beep)
        m_state.prompter.beep();
    // The caller uses the return value; paste stops typing once input has moved on.
    if (result.goOn)
        moveInColumn(group, box, 1);
    return result.goOn;
}

// A paste types the clipboard's characters into the box by the same rules, until the input goes
// on to another box; a paste with nothing to type, or with characters left over then, beeps.
void SingleGradesDialog::paste(int group, int box)
{
    if (locked(group, box)) {
        refuseLocked();
        return;
    }
    const QString keys = pastedKeys();
    qsizetype next = 0;
    while (next < keys.size()) {
        const QChar typed = keys.at(next++);
        // Characters that are not printable, such as line breaks, are skipped without a beep of
        // their own.
        if (typed.isPrint() && typeKey(group, box, typed))
            break;
    }
    // Example: a blank clipboard beeps. So does text whose remaining characters are not all blank
    // after the input has gone on to the next box.
    if (keys.trimmed().isEmpty() || !keys.mid(next).trimmed().isEmpty())
        m_state.prompter.beep();
}

void SingleGradesDialog::refuseLocked()
{
    m_state.prompter.beep();
    m_fehlt->show();
    // Repainted at once, so the label shows before control goes back to the event loop.
    repaint();
    m_fehltTimer->start();
}

void SingleGradesDialog::enterBox(int group, int box)
{
    m_currentGroup = group;
    m_currentBox = box;
    // The state follows the highlighted box, with box i meaning test i + 1.
    m_state.currentGroup = static_cast<qint16>(group);
    m_state.currentTest = static_cast<qint16>(box + 1);
    colourBox(group, box);
}

void SingleGradesDialog::leaveBox(int group, int box)
{
    // The highlight is cleared only when the box left is the current one; leaving another box only
    // repaints it.
    if (m_currentGroup == group && m_currentBox == box)
        m_currentBox = -1;
    colourBox(group, box);
    // After saving, or during a refill, leaving only repaints the box; nothing is stored.
    if (m_finished || m_loading)
        return;
    m_state.currentGroup = static_cast<qint16>(group);
    m_state.currentTest = static_cast<qint16>(box + 1);
    storeBox(group, box);
    refreshAverages();
}

// The typed text of a box goes into the cell it was filled from, and nowhere else: not into
// another student's row, not into a locked cell, and nothing when the text was not typed over.
void SingleGradesDialog::storeBox(int group, int box)
{
    const BoxSource &source = column(group).sources[box];
    QLineEdit *edit = column(group).boxes[box];
    // Example: a box of student 3 left while student 4 is shown, a locked cell, or text still
    // equal to what was filled in: none of these stores anything.
    if (!source.isCell(row(), group, box + 1) || locked(group, box) || edit->text() == source.shown)
        return;
    const GradeEntry entry = typedGradeToValue(edit->text());
    m_state.gradeList.cell(source.row, source.group, source.test).value = entry.value;
    // The box is refilled with the stored result, which also makes it the new shown text, so
    // leaving it again stores nothing.
    fillBox(group, box, entry.value == -1 ? QStringLiteral("*.* ") : entry.text);
}

void SingleGradesDialog::storeRemark()
{
    // Row 0 is never written, and neither is a remark field whose student has since changed.
    if (m_finished || m_loading || m_remarkRow < 1 || m_remarkRow != row())
        return;
    m_state.gradeList.cell(m_remarkRow, 0, 0).text = m_ynbem->text();
}

void SingleGradesDialog::commitEntry()
{
    // Finishes both kinds of open entry before the student changes or the list is saved.
    if (m_currentBox >= 0)
        leaveBox(m_currentGroup, m_currentBox);
    if (m_ynbem->hasFocus())
        storeRemark();
}

void SingleGradesDialog::focusBox(int group, int box)
{
    // Clicking the current box again stores it and recomputes the averages, while it stays
    // highlighted.
    if (m_currentGroup == group && m_currentBox == box) {
        leaveBox(group, box);
        enterBox(group, box);
        return;
    }
    column(group).boxes[box]->setFocus(Qt::OtherFocusReason);
    // setFocus may already have entered the box through the FocusIn handler, hence the second
    // check.
    if (m_currentGroup != group || m_currentBox != box) {
        // Without an active window there are no focus events: enter the box all the same.
        if (m_currentBox >= 0)
            leaveBox(m_currentGroup, m_currentBox);
        enterBox(group, box);
    }
}

void SingleGradesDialog::moveInColumn(int group, int box, int steps)
{
    const int tests = std::min<int>(m_state.gradeList.groups[group].testCount, boxesPerColumn);
    if (tests <= 0)
        return;
    // Example with 4 tests: box 3 plus 1 gives 0, and box 0 minus 1 gives ((-1 % 4) + 4) % 4 = 3.
    focusBox(group, ((box + steps) % tests + tests) % tests);
}

void SingleGradesDialog::colourBox(int group, int box)
{
    const bool current = m_currentGroup == group && m_currentBox == box;
    const QColor text = current ? Qt::white : Qt::black;
    // The current box and its label show white on dark blue; all others show black on white.
    const QColor background = current ? QColor(0, 0, 128) : Qt::white;
    setColours(column(group).boxes[box], text, background);
    setColours(column(group).labels[box], text, background);
}

// ---- buttons --------------------------------------------------------------------------------

void SingleGradesDialog::step(int delta)
{
    // The box being edited belongs to the student shown so far: it is finished into his row
    // before the next student is shown.
    commitEntry();
    const int n = m_state.roster.count;
    // Clamped to 1 … n, so at either end the same student is shown again. std::max(n, 1) keeps the
    // range valid when the roster is empty.
    m_state.roster.currentStudent = std::clamp(row() + delta, 1, std::max(n, 1));
    showStudent();
    refreshAverages();
    // The focus goes to the first box of group 1 unless group 1 shows no tests.
    if (!column(1).boxes[0]->isHidden())
        focusBox(1, 0);
}

void SingleGradesDialog::save()
{
    commitEntry();
    // Marked before saving so a failed save leaves the list marked. `m_finished` stops later focus
    // losses from storing again while the dialog closes.
    m_state.gradesChanged = true;
    m_finished = true;
    clearStudentSelection(m_state);
    // The averages of all students and of the class are computed before the file is written.
    computeAllStudentAverages(m_state);
    computeClassAverages(m_state);
    const bool saved = saveGradeList(m_state);
    m_state.views->showGradeList();
    // A save that did not reach the file keeps the dialog open with its changes marked, so
    // leaving it still asks before they are dropped.
    if (!saved) {
        m_finished = false;
        return;
    }
    m_state.gradesChanged = false;
    m_state.dialogResult = 0;
    accept();
}

void SingleGradesDialog::printAndSave()
{
    commitEntry();
    clearStudentSelection(m_state);
    // The file is written only when something changed; printing follows either way.
    if (m_state.gradesChanged) {
        computeAllStudentAverages(m_state);
        computeClassAverages(m_state);
        // Changes that did not reach the file stay marked, so leaving still asks.
        if (saveGradeList(m_state))
            m_state.gradesChanged = false;
        m_state.views->showGradeList();
    }
    m_nndrk->hide();
    m_ima->show();
    // Repainted so the icon shows before the print, which runs before control returns to the event
    // loop.
    repaint();
    printStudentGrades(m_state);
    m_ima->hide();
    m_nndrk->show();
}

void openSingleGrades(WorkingState &state, int student, QWidget *parent)
{
    // A student number outside 1 … count opens nothing.
    if (student < 1 || student > state.roster.count)
        return;
    state.roster.currentStudent = student;
    SingleGradesDialog dialog(state, parent);
    // Runs modally; its result is left in `dialogResult` by save.
    dialog.exec();
}
