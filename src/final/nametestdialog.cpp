/*
 * Builds the name-test dialog: the SK names of a class, each beside the grade-book student paired
 * to it, with the students not yet paired shown as boxes below. The constructor reads the SK class
 * file, feeds it to NameTest::build and draws the result through showTest. After that, the only
 * way to change the pairing is to drag a box onto a row. eventFilter starts the drag with the box
 * number in a private MIME format, droppedBox reads that number back, and NameTest::drop swaps the
 * students before the view is redrawn.
 */
#include "nametestdialog.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "state/workingstate.h"

namespace {

// Rows 0 to 19 fill grid columns 0 and 1. Row 20 and later go to columns 3 and 4, so row 23 lands
// in grid row 3, column 3.
constexpr int rowsPerColumn = 20;
// Boxes are laid out four to a line, so box 5 sits in grid row 1, column 1.
constexpr int boxesPerLine = 4;

} // namespace

QString NameTestDialog::mimeType()
{
    // Drop handlers accept only payloads in this format, so text dragged in from another widget or
    // program is refused.
    return QStringLiteral("application/x-varnolith-name-box");
}

NameTestDialog::NameTestDialog(WorkingState &state, const QString &medium, const QString &designation,
                               QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ysknamentest"));
    setWindowTitle(QStringLiteral("Test der Schreibweise der Schülernamen"));
    auto *layout = new QVBoxLayout(this);
    m_warning = new QLabel(skUncheckedText());
    m_warning->setObjectName(QStringLiteral("lblwarnung"));
    m_warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_warning->hide();
    layout->addWidget(m_warning);

    auto *rows = new QGridLayout;
    rows->setVerticalSpacing(1);
    for (int i = 0; i < NameTest::rowCount; ++i) {
        m_lbl[i] = new QLabel;
        m_lbl[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        // The line edits only display a pairing: no typing, no focus, no own drag and no menu.
        // Drops are let in so that eventFilter, installed below, can judge them.
        m_txt[i]->setReadOnly(true);
        m_txt[i]->setDragEnabled(false);
        m_txt[i]->setContextMenuPolicy(Qt::NoContextMenu);
        m_txt[i]->setFocusPolicy(Qt::NoFocus);
        m_txt[i]->setAcceptDrops(true);
        m_txt[i]->installEventFilter(this);
        const int column = i < rowsPerColumn ? 0 : 3;
        rows->addWidget(m_lbl[i], i % rowsPerColumn, column);
        rows->addWidget(m_txt[i], i % rowsPerColumn, column + 1);
    }
    // Column 2 stays empty and acts as a 16-pixel gap between the two halves of the rows.
    rows->setColumnMinimumWidth(2, 16);
    layout->addLayout(rows);

    auto *hint = new QLabel(QStringLiteral("Ziehen Sie evtl. nicht zugeordnete Schülernamen mit der Maus auf das richtige Feld."));
    hint->setObjectName(QStringLiteral("lblhinweis"));
    layout->addWidget(hint);
    auto *boxes = new QGridLayout;
    for (int b = 0; b < NameTest::boxCount; ++b) {
        m_box[b] = new QLabel;
        m_box[b]->setObjectName(QStringLiteral("lbl2(%1)").arg(b));
        m_box[b]->setFrameShape(QFrame::Box);
        // Each box is made as tall as a line edit so the two grids line up visually.
        m_box[b]->setMinimumHeight(m_txt[0]->sizeHint().height());
        m_box[b]->setCursor(Qt::OpenHandCursor);
        m_box[b]->installEventFilter(this);
        boxes->addWidget(m_box[b], b / boxesPerLine, b % boxesPerLine);
    }
    layout->addLayout(boxes);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Weiter"));
    ok->setObjectName(QStringLiteral("ok"));
    auto *esc = new QPushButton(QStringLiteral("Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    ok->setAutoDefault(false);
    esc->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The button goes to the overridden reject, as the Escape key does, so both ways mark the
    // working state cancelled.
    connect(esc, &QPushButton::clicked, this, &NameTestDialog::reject);

    // The SK names are read while the dialog is being built. A cancelled file prompt is only
    // recorded here, and the caller reads it through readCancelled. Only a status of Ok counts as
    // a checked test; otherwise the rows come from the grade book and the red warning is shown.
    const SkClassNames names = readSkClassNames(state.files, medium, designation, &state.prompter);
    m_readCancelled = names.cancelled;
    if (names.truncated)
        state.prompter.message(skTruncatedText(), Prompter::Icon::Warning);
    m_test.build(state.roster, names.names, names.status == SkClassStatus::Ok);
    m_warning->setVisible(!m_test.checked());
    showTest();
}

// Redraws everything from m_test. Rows past the test's row count and boxes past shownBoxes are
// hidden. A row with student 0, or a box emptied by a swap, shows empty text.
void NameTestDialog::showTest()
{
    const ClassRoster &roster = m_state.roster;
    const QList<NameTest::Row> &rows = m_test.rows();
    for (int i = 0; i < NameTest::rowCount; ++i) {
        const bool used = i < rows.size();
        m_lbl[i]->setVisible(used);
        m_txt[i]->setVisible(used);
        m_lbl[i]->setText(used ? rows[i].skName.text() : QString());
        m_txt[i]->setText(used && rows[i].student > 0 ? NameTest::gradeBookName(roster, rows[i].student).text()
                                                      : QString());
    }
    for (int b = 0; b < NameTest::boxCount; ++b) {
        const int student = m_test.boxStudent(b);
        m_box[b]->setVisible(b < m_test.shownBoxes());
        m_box[b]->setText(student > 0 ? NameTest::gradeBookName(roster, student).text() : QString());
    }
}

int NameTestDialog::droppedBox(const QEvent *event) const
{
    // The static_cast holds because eventFilter calls this only for DragEnter, DragMove and Drop
    // events.
    const QMimeData *data = static_cast<const QDropEvent *>(event)->mimeData();
    if (!data || !data->hasFormat(mimeType()))
        return -1;
    bool ok = false;
    const int box = data->data(mimeType()).toInt(&ok);
    // A payload that is not a number, or names a box that is not shown, counts as foreign.
    return ok && box >= 0 && box < m_test.shownBoxes() ? box : -1;
}

bool NameTestDialog::eventFilter(QObject *watched, QEvent *event)
{
    for (int b = 0; b < NameTest::boxCount; ++b) {
        if (watched != m_box[b])
            continue;
        // Only a left press on a box that holds a student starts a drag. Other presses, and
        // presses on emptied boxes, pass on unhandled.
        if (event->type() == QEvent::MouseButtonPress && m_test.boxStudent(b) > 0
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *data = new QMimeData;
            data->setData(mimeType(), QByteArray::number(b));
            auto *drag = new QDrag(m_box[b]);
            drag->setMimeData(data);
            // exec blocks until the drag ends. The drop, handled on a row below, has already
            // changed the test and redrawn the dialog by the time it returns.
            drag->exec(Qt::MoveAction);
            return true;
        }
        return false;
    }
    for (int i = 0; i < NameTest::rowCount; ++i) {
        if (watched != m_txt[i])
            continue;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            // Accepting DragEnter as well as DragMove is what lets Qt deliver the later Drop to
            // this line edit.
            if (droppedBox(event) >= 0)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const int box = droppedBox(event);
            // drop can still refuse, for example when the box was emptied, and the event is then
            // ignored so the drag ends without effect.
            if (box >= 0 && m_test.drop(box, i)) {
                drop->acceptProposedAction();
                showTest();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NameTestDialog::reject()
{
    // Callers read dialogResult to tell a cancel from Weiter, which only accepts.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
