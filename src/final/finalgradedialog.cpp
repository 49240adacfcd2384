/*
 * Shows the final report grades of the open grade list for the active class as a two-column grid
 * of rows, each with a label for the average and an entry field for the final grade, all filled
 * from a FinalGradeSheet that proposeFinalGrades computes from the roster and grade list. The mode
 * buttons and the "Komma 5" box change the sheet's settings and run the proposal again. An event
 * filter on every label and field turns focus changes into enterRow and leaveRow, which keep
 * m_focusRow and the roster's currentStudent in step and repaint the row. The same filter hands
 * keys to entryKey, which either moves between students or passes characters to the sheet's
 * typeKey. Print, export and tendency open further dialogs over the same state and sheet, and
 * requireOpenGradeList opens this dialog only when a grade list title and an active class are set.
 */
#include "finalgradedialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "final/finalgradeprintdialog.h"
#include "final/reportprogramdialog.h"
#include "grades/arithmetic.h"
#include "platform/elidedlabelwidget.h"
#include "platform/prompter.h"
#include "print/tendencydialog.h"
#include "state/workingstate.h"

namespace {

// Arrow keys move one student, page keys eight.
constexpr int pageStep = 8;

} // namespace

// propose comes last because it reads m_chk from buildModeBox and fills the row widgets from
// buildRows.
FinalGradeDialog::FinalGradeDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yendnote"));
    setWindowTitle(QStringLiteral("Zeugnisnote ") + m_state.gradeList.title + QLatin1Char(' ')
                   + m_state.activeClass);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    buildRows(grid);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildModeBox());
    layout->addLayout(grid);
    layout->addWidget(buildButtons());
    buildTips();

    propose();
}

void FinalGradeDialog::buildRows(QGridLayout *grid)
{
    for (int r = 0; r < FinalGradeSheet::rowCount; ++r) {
        m_lbl[r] = new ElidedLabelWidget(this);
        m_lbl[r]->setObjectName(QStringLiteral("lbl(%1)").arg(r));
        m_lbl[r]->setAutoFillBackground(true);
        // The minimum width comes from a sample average with a long double name, so typical labels
        // fit before they are elided.
        m_lbl[r]->setMinimumWidth(m_lbl[r]->fontMetrics().horizontalAdvance(
            QStringLiteral("0,0 Mustermann-Schneider, Hans-Christian")));
        m_lbl[r]->installEventFilter(this);
        m_txt[r] = new QLineEdit(this);
        m_txt[r]->setObjectName(QStringLiteral("txt(%1)").arg(r));
        m_txt[r]->setFixedWidth(m_txt[r]->fontMetrics().horizontalAdvance(QStringLiteral("0,0")) * 3);
        // With no context menu, drops or drags, the field's text changes only through entryKey.
        // Middle-button paste and input method events are blocked in eventFilter.
        m_txt[r]->setContextMenuPolicy(Qt::NoContextMenu);
        m_txt[r]->setAcceptDrops(false);
        m_txt[r]->setDragEnabled(false);
        m_txt[r]->installEventFilter(this);

        const int column = r < FinalGradeSheet::rowsPerColumn ? 0 : 3;
        const int line = r % FinalGradeSheet::rowsPerColumn;
        grid->addWidget(m_lbl[r], line, column);
        grid->addWidget(m_txt[r], line, column + 1);
    }
    // Free rows are hidden but keep their place, so a gap stays visible.
    const int rowHeight = m_txt[0]->sizeHint().height();
    for (int line = 0; line < FinalGradeSheet::rowsPerColumn; ++line)
        grid->setRowMinimumHeight(line, rowHeight);
    grid->setColumnMinimumWidth(2, 16);
    // Stretch goes only to the label columns, so widening the dialog widens the names and not the
    // fields.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
}

QWidget *FinalGradeDialog::buildModeBox()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QButtonGroup(this);
    const std::array<QString, 3> captions = {QStringLiteral("Ganze Noten"),
                                             QStringLiteral("Viertel Noten"),
                                             QStringLiteral("Zehntel Noten")};
    // Each button's id is cast to FinalGradeMode in the idToggled handler, so the caption order
    // has to follow that enum's values.
    for (int i = 0; i < 3; ++i) {
        m_op[i] = new QRadioButton(captions[i], box);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        modes->addButton(m_op[i], i);
        row->addWidget(m_op[i]);
    }
    // The button is checked before the group is connected, so no setMode call happens during
    // construction.
    m_op[0]->setChecked(true);
    m_chk = new QCheckBox(QStringLiteral("bei \"Komma 5\" die bessere Note vorschlagen"), box);
    m_chk->setObjectName(QStringLiteral("chk"));
    row->addSpacing(24);
    row->addWidget(m_chk);
    row->addStretch();

    // idToggled fires both for the button turned off and for the one turned on; only the checked
    // one sets the mode.
    connect(modes, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            setMode(static_cast<FinalGradeMode>(id));
    });
    // Changing the half-grade rule runs the proposal again and puts the entry back on the first
    // row.
    connect(m_chk, &QCheckBox::toggled, this, [this](bool checked) {
        m_sheet.betterGradeAtHalf = checked;
        propose();
        moveToRow(0);
    });
    return box;
}

QWidget *FinalGradeDialog::buildButtons()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 6, 0, 0);
    // With autoDefault off, no button becomes the default, so a focused button does not take over
    // Return.
    auto button = [box, row](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, box);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *tendency = button(QStringLiteral("tendenz"), QStringLiteral("Tendenz zeigen"));
    connect(tendency, &QPushButton::clicked, this, &FinalGradeDialog::showTendencyOfRow);
    QPushButton *print = button(QStringLiteral("drucken"), QStringLiteral("Endnoten drucken"));
    QPushButton *exportButton = button(QStringLiteral("export"), QStringLiteral("Endnoten exportieren"));
    connect(print, &QPushButton::clicked, this, [this] {
        // The print and export dialogs work from m_sheet as it stands, including the grades typed
        // so far.
        FinalGradePrintDialog dialog(m_state, m_sheet, this);
        dialog.exec();
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        ReportProgramDialog dialog(m_state, m_sheet, this);
        dialog.exec();
    });
    row->addStretch();
    QPushButton *tips = button(QStringLiteral("tipp"), QStringLiteral("Tipps zur Eingabe"));
    QPushButton *cancel = button(QStringLiteral("esc"), QStringLiteral("Abbrechen"));
    connect(tips, &QPushButton::clicked, this, &FinalGradeDialog::showTips);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return box;
}

// The tendency of the student of the focused row; afterwards the averages and colours follow
// what the single grades there may have changed, and what was typed stays.
void FinalGradeDialog::showTendencyOfRow()
{
    const int row = m_focusRow;
    // If no row has the focus, the roster's current student is shown instead.
    const int student = row >= 0 ? m_sheet.rows[row].rowStudent : m_state.roster.currentStudent;
    if (student >= 1)
        m_state.roster.currentStudent = student;
    showTendency(m_state, this);
    computeAllStudentAverages(m_state);
    // The proposal runs on a copy so the typed final grades in m_sheet stay. Only the average, its
    // text and the borderline flag are taken over.
    FinalGradeSheet fresh = m_sheet;
    proposeFinalGrades(fresh, m_state.roster, m_state.gradeList, m_state.settings.studentSortOrder);
    for (int r = 0; r < FinalGradeSheet::rowCount; ++r) {
        // If a row now holds a different student, it keeps its old values.
        if (fresh.rows[r].rowStudent != m_sheet.rows[r].rowStudent)
            continue;
        m_sheet.rows[r].average = fresh.rows[r].average;
        m_sheet.rows[r].averageText = fresh.rows[r].averageText;
        m_sheet.rows[r].borderline = fresh.rows[r].borderline;
    }
    showRows();
    moveToRow(row);
}

void FinalGradeDialog::buildTips()
{
    // The tips panel is a child frame laid over the dialog and not part of its layout; placeTips
    // sizes and centres it.
    m_tips = new QFrame(this);
    m_tips->setObjectName(QStringLiteral("tipps"));
    m_tips->setFrameShape(QFrame::Box);
    m_tips->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_tips);
    auto *text = new QLabel(
        QStringLiteral("Die Noten werden bei ganzen Noten mit einem Tastendruck, bei viertel Noten "
                       "mit zwei Tastendrucks eingegeben. Bei viertel Noten ist die zweite Taste "
                       "0,+,-, / bzw. 5. Sonst zwei Ziffern."),
        m_tips);
    text->setObjectName(QStringLiteral("tipptext"));
    text->setWordWrap(true);
    layout->addWidget(text);
    m_done = new QPushButton(QStringLiteral("Fertig"), m_tips);
    m_done->setObjectName(QStringLiteral("fertig"));
    m_done->setAutoDefault(false);
    layout->addWidget(m_done, 0, Qt::AlignRight);
    connect(m_done, &QPushButton::clicked, this, &FinalGradeDialog::hideTips);
    m_tips->hide();
}

void FinalGradeDialog::propose()
{
    proposeFinalGrades(m_sheet, m_state.roster, m_state.gradeList,
                       m_state.settings.studentSortOrder);
    // The "Komma 5" choice is shown only in whole-grade mode.
    m_chk->setVisible(m_sheet.gradeMode == FinalGradeMode::whole);
    showRows();
}

void FinalGradeDialog::showRows()
{
    for (int r = 0; r < FinalGradeSheet::rowCount; ++r) {
        const FinalGradeRow &row = m_sheet.rows[r];
        // A rowStudent of 0 marks a free row, which is hidden.
        const bool used = row.rowStudent != 0;
        m_lbl[r]->setVisible(used);
        m_txt[r]->setVisible(used);
        m_lbl[r]->setText(row.averageText);
        m_txt[r]->setText(row.finalGradeText);
        paintRow(r, r == m_focusRow);
    }
}

void FinalGradeDialog::paintRow(int row, bool focused)
{
    // The focused row is dark blue with white text; otherwise a borderline row is yellow and any
    // other row white. Highlight gets the same colours, so selected text does not stand apart.
    const QColor background = focused ? QColor(Qt::darkBlue)
                              : m_sheet.rows[row].borderline ? QColor(Qt::yellow)
                                                             : QColor(Qt::white);
    const QColor foreground = focused ? QColor(Qt::white) : QColor(Qt::black);
    for (QWidget *widget : {static_cast<QWidget *>(m_lbl[row]), static_cast<QWidget *>(m_txt[row])}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::WindowText, foreground);
        palette.setColor(QPalette::Text, foreground);
        palette.setColor(QPalette::Highlight, background);
        palette.setColor(QPalette::HighlightedText, foreground);
        widget->setPalette(palette);
    }
}

// The row receives the focus: its student becomes the current one and a new entry begins.
void FinalGradeDialog::enterRow(int row)
{
    // The previously focused row is repainted before the new one takes over.
    if (m_focusRow >= 0 && m_focusRow != row)
        leaveRow(m_focusRow);
    m_focusRow = row;
    m_state.roster.currentStudent = m_sheet.rows[row].rowStudent;
    // Resetting firstKeyDone makes the next key start a new entry instead of finishing a two-key
    // grade.
    m_sheet.rows[row].firstKeyDone = false;
    paintRow(row, true);
}

void FinalGradeDialog::leaveRow(int row)
{
    // m_focusRow is cleared only if it still names this row, so a row entered in the meantime
    // keeps it.
    if (m_focusRow == row)
        m_focusRow = -1;
    paintRow(row, false);
}

void FinalGradeDialog::moveToRow(int row)
{
    // -1 and free rows are ignored, so the focus stays where it is.
    if (row < 0 || m_sheet.rows[row].rowStudent == 0)
        return;
    m_txt[row]->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event arrives; the entry begins all the same.
    if (!m_txt[row]->hasFocus())
        enterRow(row);
}

void FinalGradeDialog::moveToStudent(int student)
{
    // rowOf maps a student number to its sheet row; the two can differ because of the sort order.
    moveToRow(m_sheet.rowOf(student));
}

bool FinalGradeDialog::entryKey(int row, QKeyEvent *event)
{
    const int count = m_state.roster.count;
    const int current = m_state.roster.currentStudent;
    switch (event->key()) {
    // Tab is left to Qt's focus chain; the next field then gets the focus and enterRow runs
    // through FocusIn.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    // Escape goes to keyPressEvent, which only hides the tips panel.
    case Qt::Key_Escape:
        keyPressEvent(event);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_sheet.clearEntry(row);
        m_txt[row]->setText(m_sheet.rows[row].finalGradeText);
        return true;
    // Movement steps by student number from currentStudent and not by grid row; moveToStudent then
    // finds the row.
    case Qt::Key_Down:
        moveToStudent(stepStudent(current, 1, count));
        return true;
    case Qt::Key_PageDown:
        moveToStudent(stepStudent(current, pageStep, count));
        return true;
    case Qt::Key_Up:
        moveToStudent(stepStudent(current, -1, count));
        return true;
    case Qt::Key_PageUp:
        moveToStudent(stepStudent(current, -pageStep, count));
        return true;
    default:
        break;
    }
    // Keys without a character (Shift, function keys, ...) are no entry and pass silently.
    if (!event->text().isEmpty())
        typeKey(row, event->text().at(0));
    // Every other key is consumed, so the line edit never edits itself; its text is only set from
    // finalGradeText.
    return true;
}

void FinalGradeDialog::typeKey(int row, QChar key)
{
    // If the key is refused, the dialog beeps. A complete grade moves to the next student. Any
    // other outcome keeps the row for a further key.
    const FinalGradeKey outcome = m_sheet.typeKey(row, key);
    m_txt[row]->setText(m_sheet.rows[row].finalGradeText);
    if (outcome == FinalGradeKey::refused)
        m_state.prompter.beep();
    else if (outcome == FinalGradeKey::complete)
        moveToStudent(stepStudent(m_state.roster.currentStudent, 1, m_state.roster.count));
}

void FinalGradeDialog::setMode(FinalGradeMode mode)
{
    m_sheet.gradeMode = mode;
    propose();
    moveToRow(0);
}

// The focus goes to "Fertig" so the keyboard can close the panel.
void FinalGradeDialog::showTips()
{
    placeTips();
    m_tips->show();
    m_tips->raise();
    m_done->setFocus();
}

void FinalGradeDialog::hideTips()
{
    // The focus goes back first: hiding "Fertig" while it has the focus would hand it on.
    moveToStudent(m_state.roster.currentStudent);
    m_tips->hide();
}

void FinalGradeDialog::placeTips()
{
    // The panel is at most 420 wide and 40 narrower than a small dialog. With a dialog 400 wide,
    // the panel is 360 wide and placed at x = 20.
    const int width = qMin(this->width() - 40, 420);
    m_tips->setFixedWidth(width);
    m_tips->adjustSize();
    m_tips->move((this->width() - width) / 2, (height() - m_tips->height()) / 2);
}

// Returns -1 for widgets that belong to no row, which sends their events to QDialog.
int FinalGradeDialog::rowOfWidget(const QObject *widget) const
{
    for (int r = 0; r < FinalGradeSheet::rowCount; ++r) {
        if (widget == m_txt[r] || widget == m_lbl[r])
            return r;
    }
    return -1;
}

bool FinalGradeDialog::eventFilter(QObject *watched, QEvent *event)
{
    const int row = rowOfWidget(watched);
    if (row < 0)
        return QDialog::eventFilter(watched, event);
    // A click on a label moves the focus to that row's field, and the label's events are never
    // swallowed.
    if (watched == m_lbl[row]) {
        if (event->type() == QEvent::MouseButtonRelease)
            moveToRow(row);
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        enterRow(row);
        return false;
    case QEvent::FocusOut:
        leaveRow(row);
        return false;
    case QEvent::KeyPress:
        return entryKey(row, static_cast<QKeyEvent *>(event));
    // Input method events are swallowed so composed text cannot get round entryKey.
    case QEvent::InputMethod:
        return true;
    case QEvent::MouseButtonRelease:
        // No pasting of the selection with the middle button.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    default:
        return false;
    }
}

void FinalGradeDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc answers the tips panel's "Fertig"; it never closes the dialog, which would lose
    // every grade typed.
    if (event->key() == Qt::Key_Escape) {
        if (m_tips->isVisible())
            hideTips();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FinalGradeDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Keeps the open panel centred after a resize.
    if (m_tips->isVisible())
        placeTips();
}

void FinalGradeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Row 0 gets the focus only if no row has it yet.
    if (m_focusRow < 0)
        moveToRow(0);
}

void requireOpenGradeList(WorkingState &state, QWidget *parent)
{
    // Both a grade list title and an active class must be set; otherwise the user only gets a
    // refusal message.
    if (state.gradeList.title.isEmpty() || state.activeClass.isEmpty()) {
        state.prompter.refuse(QStringLiteral("Es ist keine Notenliste aktiv!"));
        return;
    }
    FinalGradeDialog dialog(state, parent);
    dialog.exec();
}
