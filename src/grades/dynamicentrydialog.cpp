/*
 * Enters one lesson of the dynamic point list. A form holds the test's name, date and weight and
 * the list-wide achievable, step and maximum values; beside it are an absent-days field for the
 * current student and a grid of student boxes. Points typed into a box are kept per roster row in
 * m_dayPoints until saving. Saving hands them, with the counted flag, to countDynLesson, then
 * recomputes the averages and saves the list. The event filter drives focus: entering a box makes
 * its student current and shows his absent days, and leaving a box parses and stores its points.
 * m_loading blocks keys while the dialog is filled, and m_finished stops all further storing once
 * a save has begun.
 */
#include "dynamicentrydialog.h"

#include <limits>

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "grades/arithmetic.h"
#include "grades/dynamicpoints.h"
#include "grades/gradelistfile.h"
#include "grades/gradetext.h"
#include "platform/elidedlabelwidget.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

using Dialogs::indexed;
using Dialogs::button;
using Dialogs::setColours;




} // namespace

DynEntryDialog::DynEntryDialog(WorkingState &state, QWidget *parent)
    : GradeEntryDialog(state, parent), m_test(state.gradeList.dynTest)
{
    setObjectName(QStringLiteral("ydyna"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildControls();
    load();
}

// ---- building -------------------------------------------------------------------------------

void DynEntryDialog::buildControls()
{
    auto *main = new QHBoxLayout(this);
    main->addLayout(buildFields());
    main->addLayout(buildStudentColumns(), 1);
}

QLayout *DynEntryDialog::buildFields()
{
    auto *panel = new QVBoxLayout;
    auto *form = new QGridLayout;
    const std::array<QString, 6> captions = {
        QStringLiteral("Bezeichnung"), QStringLiteral("Datum"), QStringLiteral("Gewichtung"),
        QStringLiteral("Bisher erreichbare Punkte"), QStringLiteral("Steigerung"), QStringLiteral("Maximum")};
    for (int i = 0; i < 6; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(indexed("txt", i));
        // An edit in any form field marks the grades changed, and save only writes the list when
        // this flag is set.
        connect(m_txt[i], &QLineEdit::textEdited, this, [this]() { m_state.gradesChanged = true; });
        form->addWidget(new QLabel(captions[i]), i, 0);
        form->addWidget(m_txt[i], i, 1);
    }
    m_txt[0]->setMinimumWidth(140);
    for (int i = 3; i < 6; ++i)
        m_txt[i]->setMaximumWidth(70);
    m_fehl = new QLineEdit;
    m_fehl->setObjectName(QStringLiteral("fehl"));
    m_fehl->setMaximumWidth(70);
    // The filter stores the absent days when this field loses focus.
    m_fehl->installEventFilter(this);
    connect(m_fehl, &QLineEdit::textEdited, this, [this]() { m_state.gradesChanged = true; });
    auto *fehlLabel = new QLabel(QStringLiteral("&Fehltage:"));
    fehlLabel->setBuddy(m_fehl);
    form->addWidget(fehlLabel, 6, 0);
    form->addWidget(m_fehl, 6, 1);
    panel->addLayout(form);
    panel->addStretch();

    m_ok = button(QStringLiteral("ok"), QStringLiteral("&Speichern"));
    m_ohne = button(QStringLiteral("ohne"), QStringLiteral("Speichern &ohne Dyn."));
    m_esc = button(QStringLiteral("esc"), QStringLiteral("&Abbrechen"));
    for (QPushButton *b : {m_ok, m_ohne, m_esc})
        panel->addWidget(b);
    connect(m_ok, &QPushButton::clicked, this, [this]() { save(true); });
    connect(m_ohne, &QPushButton::clicked, this, [this]() { save(false); });
    connect(m_esc, &QPushButton::clicked, this, &DynEntryDialog::reject);
    return panel;
}

QLayout *DynEntryDialog::buildStudentColumns()
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    // Each box is just wide enough for "-00" plus a margin.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("-00")) + 14;
    for (int box = 0; box < studentBoxCount; ++box) {
        m_lb[box] = new ElidedLabelWidget;
        m_lb[box]->setObjectName(indexed("lb", box));
        m_lb[box]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lb[box]->setAutoFillBackground(true);
        m_lb[box]->installEventFilter(this);
        m_t[box] = new QLineEdit;
        m_t[box]->setObjectName(indexed("t", box));
        m_t[box]->setFixedWidth(boxWidth);
        m_t[box]->setAlignment(Qt::AlignCenter);
        makeResultBox(m_t[box]);
        // With input methods off, and InputMethod events swallowed in boxEvent, every character
        // reaches a box only through boxKey.
        m_t[box]->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_t[box]->installEventFilter(this);
        // Boxes fill the grid column by column. Box b goes into column pair b /
        // studentBoxesPerColumn, at row b % studentBoxesPerColumn, as a label followed by a box.
        const int column = box / studentBoxesPerColumn;
        const int row = box % studentBoxesPerColumn;
        grid->addWidget(m_lb[box], row, 2 * column);
        grid->addWidget(m_t[box], row, 2 * column + 1);
    }
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

// ---- loading --------------------------------------------------------------------------------

void DynEntryDialog::load()
{
    m_loading = true;
    // The working state's current group and test are set to this test while the dialog is open.
    m_state.currentGroup = 1;
    m_state.currentTest = static_cast<qint16>(m_test);
    const GradeList &list = m_state.gradeList;
    QString caption = QStringLiteral("Dynamische Punkteliste: ") + list.title + QLatin1Char(' ') + m_state.activeClass;
    if (list.groupCount > 1)
        caption += QStringLiteral(" (") + list.groups[1].name + QLatin1Char(')');
    setWindowTitle(caption);
    const Test &test = list.groups[1].tests[m_test];
    m_txt[0]->setText(test.name);
    m_txt[1]->setText(test.date);
    m_txt[2]->setText(test.weight);
    m_txt[3]->setText(Numbers::withSign(list.dynAchievable));
    m_txt[4]->setText(Numbers::withSign(list.dynStep));
    m_txt[5]->setText(Numbers::withSign(list.dynMaximum));

    // Every used box starts showing "*". When the box is left, dayPointsFromText reads whatever
    // text it then holds.
    m_dayPoints.fill(0);
    // A box maps to roster row 0 when it is unused. Such boxes are hidden and ignored by key and
    // mouse handling.
    m_rowOfBox = layoutStudentBoxes(m_state.roster, m_state.settings.studentSortOrder);
    for (int box = 0; box < studentBoxCount; ++box) {
        const bool used = m_rowOfBox[box] > 0;
        m_t[box]->setVisible(used);
        m_lb[box]->setVisible(used);
        if (!used)
            continue;
        m_t[box]->setText(QStringLiteral("*"));
        showLabel(box);
        colourBox(box);
    }
    // Filling the form does not count as a change.
    m_state.gradesChanged = false;
    m_state.dialogResult = 0;
    m_loading = false;
}

void DynEntryDialog::showLabel(int box)
{
    const int row = m_rowOfBox[box];
    const GradeList &list = m_state.gradeList;
    // The label shows the stored dynamic points, the grade they give now and the name field
    // without its first character.
    m_lb[box]->setText(dynStudentLabel(list.cell(row, 1, m_test).value, scoreToGrade(list, row, 1, m_test),
                                       m_state.roster.students[row].nameField.mid(1)));
}

// ---- entering -------------------------------------------------------------------------------

bool DynEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fehl) {
        if (event->type() == QEvent::FocusOut)
            storeAbsentDays();
        // The event is returned unhandled, so the field still gets its normal focus handling.
        return false;
    }
    for (int box = 0; box < studentBoxCount; ++box) {
        if (watched == m_lb[box]) {
            // A click on the label of a used box moves the focus to its box.
            if (event->type() == QEvent::MouseButtonPress && m_rowOfBox[box] > 0)
                focusBox(box);
            return false;
        }
        if (watched == m_t[box])
            return boxEvent(box, event);
    }
    return GradeEntryDialog::eventFilter(watched, event);
}

bool DynEntryDialog::boxEvent(int box, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return boxKey(box, static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button would paste the selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::FocusIn:
        // Before another box takes over, the previous box and the pending absent days are
        // committed.
        if (m_current != box) {
            commitEntry();
            enterBox(box);
        }
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to another window or a popup does not leave the box, so the student stays
        // current.
        if (m_current == box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveBox(box);
        return false;
    }
    default:
        return false;
    }
}

bool DynEntryDialog::boxKey(int box, QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys get the default handling: focus moves and the dialog's buttons.
        return false;
    default:
        break;
    }
    const bool pasting = isPasteKey(key);
    // Shortcuts have reached their buttons before this; any other key with Alt, Ctrl or Meta
    // types nothing.
    if (m_loading || m_rowOfBox[box] == 0 || (!pasting && isModifiedKey(key)))
        return true;
    if (m_current != box) {
        commitEntry();
        enterBox(box);
    }
    // Every key that reaches this point marks the grades changed, including the arrow keys.
    m_state.gradesChanged = true;
    if (pasting) {
        paste(box);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Down:
        moveStudents(1);
        return true;
    case Qt::Key_Up:
        moveStudents(-1);
        return true;
    case Qt::Key_Delete:
        m_t[box]->clear();
        return true;
    case Qt::Key_Backspace:
        // Backspace follows the dynKeystroke rules instead of the line edit's own editing.
        m_t[box]->setText(dynKeystroke(m_t[box]->text(), backspaceKey).text);
        return true;
    default:
        break;
    }
    const QString typed = key->text();
    // Keys whose text is not exactly one character are consumed without typing anything.
    if (typed.size() == 1)
        typeKey(box, typed.front());
    return true;
}

bool DynEntryDialog::typeKey(int box, QChar key)
{
    const DynKeyResult result = dynKeystroke(m_t[box]->text(), key);
    if (!result.taken)
        return false;
    m_t[box]->setText(result.text);
    // When a keystroke completes an entry, the focus goes on to the next student. The returned
    // flag tells paste to stop.
    if (result.goOn)
        moveStudents(1);
    return result.goOn;
}

// A paste types the clipboard's characters as keys into the box until one of them goes on to
// the next student; a paste with nothing to type, with a character the keys do not take, or with
// characters left over then, beeps.
void DynEntryDialog::paste(int box)
{
    const QString keys = pastedKeys();
    bool untyped = keys.isEmpty();
    qsizetype next = 0;
    while (next < keys.size()) {
        const QChar typed = keys.at(next++);
        // A non-printable character, or one the keys do not take, is skipped and marks the paste
        // as not fully typed.
        const bool wasTaken = typed.isPrint() && dynKeystroke(m_t[box]->text(), typed).taken;
        if (!wasTaken) {
            untyped = true;
            continue;
        }
        if (typeKey(box, typed))
            break;
    }
    if (untyped || next < keys.size())
        m_state.prompter.beep();
}

void DynEntryDialog::enterBox(int box)
{
    m_current = box;
    m_state.roster.currentStudent = m_rowOfBox[box];
    colourBox(box);
    showAbsentDays();
}

void DynEntryDialog::leaveBox(int box)
{
    // m_current is cleared before colourBox so the box is drawn unfocused.
    if (m_current == box)
        m_current = -1;
    colourBox(box);
    const int row = m_rowOfBox[box];
    // Once saving has started, or when the box shows no valid row, nothing is stored. Otherwise
    // the text is replaced by the normalised form of the points read from it.
    if (m_finished || row < 1 || row > GradeList::maxRows)
        return;
    // The box stores into the row it shows, whoever is the current student by now.
    const qint16 points = dayPointsFromText(m_t[box]->text());
    m_dayPoints[row] = points;
    m_t[box]->setText(dayPointsText(points));
}

void DynEntryDialog::commitEntry()
{
    if (m_current >= 0)
        leaveBox(m_current);
    // Absent days are committed too, so a change of box or a save also takes up a pending edit in
    // the absent-days field.
    storeAbsentDays();
}

void DynEntryDialog::focusBox(int box)
{
    // setFocus usually sends FocusIn, which already enters the box; the check keeps it from being
    // entered twice.
    m_t[box]->setFocus(Qt::MouseFocusReason);
    if (m_current != box) {
        // Without an active window there are no focus events: enter the box all the same.
        commitEntry();
        enterBox(box);
    }
}

void DynEntryDialog::moveStudents(int steps)
{
    const int n = m_state.roster.count;
    if (m_current < 0 || n <= 0)
        return;
    // Moving wraps around: past the last student back to row 1, and before row 1 to row n. A row
    // without a box leaves the focus where it is.
    int next = m_rowOfBox[m_current] + steps;
    if (next > n)
        next = 1;
    else if (next < 1)
        next = n;
    for (int box = 0; box < studentBoxCount; ++box) {
        if (m_rowOfBox[box] == next) {
            focusBox(box);
            return;
        }
    }
}

void DynEntryDialog::colourBox(int box)
{
    const bool focused = box == m_current;
    const QColor text = focused ? QColor(Qt::white) : QColor(Qt::black);
    const QColor background = focused ? QColor(0, 0, 128) : QColor(Qt::white);
    setColours(m_t[box], text, background);
    setColours(m_lb[box], text, background);
}

void DynEntryDialog::showAbsentDays()
{
    // The days of the student shown so far are stored before m_absentRow switches to the new one.
    storeAbsentDays();
    const int row = m_current >= 0 ? m_rowOfBox[m_current] : 0;
    m_absentRow = row;
    m_fehl->setText(row > 0 ? QString::number(m_state.gradeList.rows[row].absentDays) : QString());
    // Clearing the modified flag means storeAbsentDays writes only after the user has edited the
    // field; setText also resets it.
    m_fehl->setModified(false);
}

void DynEntryDialog::storeAbsentDays()
{
    const int row = m_absentRow;
    if (m_finished || row < 1 || !m_fehl->isModified())
        return;
    m_fehl->setModified(false);
    const std::optional<qint16> days = dynFieldValue(m_fehl->text());
    // An unreadable value brings back the stored days, shows a warning and keeps the focus in the
    // field.
    if (!days) {
        m_fehl->setText(QString::number(m_state.gradeList.rows[row].absentDays));
        m_state.prompter.message(QStringLiteral("Wert zu groß!"), Prompter::Icon::Warning);
        m_fehl->setFocus();
        return;
    }
    // The absent days belong to the student they were shown for.
    m_state.gradeList.rows[row].absentDays = *days;
    // Labels are refreshed because the grade they show depends on the absent days.
    for (int box = 0; box < studentBoxCount; ++box) {
        if (m_rowOfBox[box] == row)
            showLabel(box);
    }
}

// ---- saving ---------------------------------------------------------------------------------

void DynEntryDialog::refuseField(const QString &text, int index)
{
    m_state.prompter.message(text, Prompter::Icon::Warning);
    m_txt[index]->setFocus();
}

bool DynEntryDialog::readField(int index, qint16 &value)
{
    // dynFieldValue gives no value for text it cannot take; that is reported as "too large".
    const std::optional<qint16> read = dynFieldValue(m_txt[index]->text());
    if (!read) {
        refuseField(QStringLiteral("Wert zu groß!"), index);
        return false;
    }
    value = *read;
    return true;
}

void DynEntryDialog::save(bool counted)
{
    commitEntry();
    Prompter &prompter = m_state.prompter;
    GradeList &list = m_state.gradeList;
    Test &test = list.groups[1].tests[m_test];
    // Date and weight are written into the test before the checks, so they stay in the list even
    // when the name is refused.
    test.date = m_txt[1]->text();
    test.weight = weightFromTyped(m_txt[2]->text());
    if (m_txt[0]->text().trimmed().isEmpty()) {
        prompter.refuse(QStringLiteral("Bezeichnung der Note fehlt!"));
        m_txt[0]->setFocus();
        return;
    }
    // A name already used by another test of group 1 is refused, and the field reverts to the
    // test's stored name.
    if (testNameTaken(list, 1, m_test, m_txt[0]->text())) {
        prompter.refuse(QStringLiteral("Diese Bezeichnung gibt es schon!"));
        m_txt[0]->setText(test.name);
        m_txt[0]->setFocus();
        return;
    }
    test.name = m_txt[0]->text();
    qint16 achievable = 0;
    qint16 step = 0;
    qint16 maximum = 0;
    // Reading stops at the first field that fails, and that field gets the focus.
    if (!readField(3, achievable) || !readField(4, step) || !readField(5, maximum))
        return;
    if (step <= 0) {
        refuseField(QStringLiteral("Steigerung muß mindestens 1 sein!"), 4);
        return;
    }
    if (maximum <= 0) {
        refuseField(QStringLiteral("Maximum muß mindestens 1 sein!"), 5);
        return;
    }
    // This check runs only for a counted lesson: achievable plus step must fit in qint16.
    if (counted && int(achievable) + int(step) > std::numeric_limits<qint16>::max()) {
        refuseField(QStringLiteral("Wert zu groß!"), 3);
        return;
    }
    list.dynAchievable = achievable;
    list.dynStep = step;
    list.dynMaximum = maximum;
    // The whole list is copied before counting, so a failed save can restore it and the lesson is
    // not counted twice.
    const GradeList uncounted = list;
    countDynLesson(list, m_state.roster.count, m_dayPoints, counted);
    // From here on, focus events during the rest of saving store no more box points or absent
    // days.
    m_finished = true;
    clearStudentSelection(m_state);
    // A counted lesson is always kept, also when no key was typed.
    if (counted)
        m_state.gradesChanged = true;
    if (m_state.gradesChanged) {
        // When something changed, the dynamic test's class average and every student's overall are
        // recomputed before the list is saved.
        computeTestAverage(list, m_state.roster.count, 1, m_test);
        computeAllStudentAverages(m_state);
        const bool saved = saveGradeList(m_state);
        // A save that did not reach the file keeps the dialog open with its changes marked; the
        // lesson is taken back, so saving again counts it once.
        if (!saved)
            list = uncounted;
        // The grade list view is refreshed whether or not the save reached the file.
        m_state.views->showGradeList();
        if (!saved) {
            m_finished = false;
            return;
        }
    }
    // An uncounted save without changes closes the dialog without writing the list.
    m_state.gradesChanged = false;
    m_state.dialogResult = 0;
    accept();
}

// ---- opening --------------------------------------------------------------------------------

void openDynamicEntry(WorkingState &state, QWidget *parent)
{
    // Without a dynamic test, or with one beyond group 1's test count, no dialog opens. Otherwise
    // the dialog runs modally.
    if (state.gradeList.dynTest <= 0 || state.gradeList.dynTest > state.gradeList.groups[1].testCount)
        return;
    DynEntryDialog dialog(state, parent);
    dialog.exec();
}
