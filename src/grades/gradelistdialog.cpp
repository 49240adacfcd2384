/*
 * Builds and runs the "Notenliste" dialog, which either creates a grade list or changes the group
 * names and weights of the open one; the mode is fixed at construction by whether the state's
 * dialogResult is 1. The constructor builds every control first, then checks the option that
 * matches the list's group mode, fills the controls for the chosen mode and shows or hides the
 * group frame. Ok gathers the controls into a GradeListForm and passes it to confirmGradeListForm.
 * That call's outcome either accepts the dialog, closes it, or keeps it open with the focus on a
 * control named by object name. Every text box, including the combo box's editor, sends its focus
 * events through the dialog's event filter, which selects the whole text.
 */
#include "gradelistdialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "state/workingstate.h"

// The mode is read only here, so a later write to dialogResult, such as reject storing cancelled,
// never switches it.
GradeListDialog::GradeListDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_changeMode(state.dialogResult == 1)
{
    setObjectName(QStringLiteral("ynlist"));
    setWindowTitle(QStringLiteral("Notenliste"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    buildControls();
    const int mode = static_cast<int>(m_state.gradeList.groupMode);
    // This must run after buildControls has created the options. The mode comes from the file as
    // any integer, so a value outside 0..3 falls back to option 0, which leaves one option checked
    // for form() to read.
    m_op[mode >= 0 && mode <= 3 ? mode : 0]->setChecked(true);
    if (m_changeMode)
        fillForChanging();
    else
        fillForCreating();
    updateGroupFrame();
    keepStorableIn(this);
}

void GradeListDialog::buildControls()
{
    // Each box gets the object name txt(index), which a confirmation's focus target is looked up
    // by. It also gets the dialog as its event filter for the select-on-focus rule.
    auto makeBox = [this](int index) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("txt(%1)").arg(index));
        edit->installEventFilter(this);
        m_txt[index] = edit;
        return edit;
    };

    m_com = new QComboBox;
    m_com->setObjectName(QStringLiteral("com"));
    m_com->setEditable(true);
    // A typed class name is not added to the item list, but currentText still returns it for
    // form().
    m_com->setInsertPolicy(QComboBox::NoInsert);
    // The filter goes on the combo box's line edit because that is the widget that receives focus,
    // so it is the one qobject_cast finds in eventFilter.
    m_com->lineEdit()->installEventFilter(this);
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Klasse")), 0, 0);
    head->addWidget(new QLabel(QStringLiteral("Fach")), 0, 1);
    head->addWidget(m_com, 1, 0);
    head->addWidget(makeBox(0), 1, 1);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(0, 1);

    auto *options = new QVBoxLayout;
    auto *group = new QButtonGroup(this);
    const std::array<QString, 4> captions = {
        QStringLiteral("Keine Notengruppen"),
        QStringLiteral("1 Hauptgruppe, Gruppen 2 (und 3) als Note von 1"),
        QStringLiteral("2 unabh. Notengruppen, Gruppe 3 als Note von 1"),
        QStringLiteral("2 (oder 3) unabhängige Notengruppen")};
    for (int i = 0; i < 4; ++i) {
        m_op[i] = new QRadioButton(captions[i]);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        // The button ids 0..3 are the group mode numbers that form() reports, and the group is
        // exclusive, so at most one option is checked.
        group->addButton(m_op[i], i);
        options->addWidget(m_op[i]);
    }
    // Only user clicks arrive here; the constructor calls updateGroupFrame itself after checking
    // an option in code.
    connect(group, &QButtonGroup::idClicked, this, &GradeListDialog::updateGroupFrame);

    m_rm = new QFrame;
    m_rm->setObjectName(QStringLiteral("rm"));
    m_rm->setFrameShape(QFrame::StyledPanel);
    auto *groups = new QGridLayout(m_rm);
    groups->addWidget(new QLabel(QStringLiteral("Bezeichnung")), 0, 1);
    groups->addWidget(new QLabel(QStringLiteral("Gewichtung")), 0, 2);
    for (int g = 1; g <= 3; ++g) {
        groups->addWidget(new QLabel(QStringLiteral("Notengruppe %1").arg(g)), g, 0);
        // Group g uses box 2g for its name and box 2g+1 for its weight, so group 1 uses 2 and 3
        // and group 3 uses 6 and 7; index 1 is not used.
        groups->addWidget(makeBox(2 * g), g, 1);
        groups->addWidget(makeBox(2 * g + 1), g, 2);
        m_txt[2 * g + 1]->setMaximumWidth(m_txt[2 * g + 1]->fontMetrics().horizontalAdvance(
                                              QStringLiteral("0000000000")));
    }
    groups->setColumnStretch(1, 1);
    // Hiding the frame for "Keine Notengruppen" keeps its space, so the dialog and its buttons do
    // not move while the options change.
    QSizePolicy keepPlace = m_rm->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_rm->setSizePolicy(keepPlace);

    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));
    connect(m_ok, &QPushButton::clicked, this, &GradeListDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &GradeListDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);

    auto *main = new QVBoxLayout(this);
    main->addLayout(head);
    main->addSpacing(6);
    main->addLayout(options);
    main->addWidget(m_rm);
    main->addLayout(buttons);
    // Tab order runs top to bottom through the layout; the loop chains the 14 entries as 13 pairs.
    const std::array<QWidget *, 14> order = {m_com, m_txt[0], m_op[0], m_op[1], m_op[2], m_op[3],
                                             m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6],
                                             m_txt[7], m_ok, m_esc};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void GradeListDialog::fillForCreating()
{
    m_com->addItems(m_state.classList);
    // addItems would select the first class, so the selection and the edit text are cleared to
    // start with no class.
    m_com->setCurrentIndex(-1);
    m_com->setEditText(QString());
    // A new list starts with 100% as the weight of each of the three groups.
    for (int index : {3, 5, 7})
        m_txt[index]->setText(QStringLiteral("100%"));
}

void GradeListDialog::fillForChanging()
{
    const GradeList &list = m_state.gradeList;
    // When changing a list, the class, subject and group mode stay fixed; only the group names and
    // weights can be edited.
    m_com->setEnabled(false);
    m_txt[0]->setEnabled(false);
    for (QRadioButton *option : m_op)
        option->setEnabled(false);
    m_com->setEditText(gradeListClass(m_state.gradeListFile));
    m_txt[0]->setText(list.title);
    if (list.groupMode == GroupMode::noGroups)
        return;
    // The count is capped at GradeList::maxGroups. Group g fills its name into box 2g and its
    // weight into box 2g+1.
    for (int g = 1; g <= std::min<int>(list.groupCount, GradeList::maxGroups); ++g) {
        m_txt[2 * g]->setText(list.groups[g].name);
        m_txt[2 * g + 1]->setText(list.groups[g].weight);
    }
}

void GradeListDialog::updateGroupFrame()
{
    m_rm->setVisible(!m_op[0]->isChecked());
}

GradeListForm GradeListDialog::form() const
{
    GradeListForm form;
    form.className = m_com->currentText();
    form.subject = m_txt[0]->text();
    for (int i = 0; i < 4; ++i) {
        if (m_op[i]->isChecked())
            form.groupMode = i;
    }
    // All three groups are copied whatever the mode; confirmGradeListForm decides which of them
    // count.
    for (int g = 1; g <= 3; ++g) {
        form.groupNames[g] = m_txt[2 * g]->text();
        form.groupWeights[g] = m_txt[2 * g + 1]->text();
    }
    return form;
}

void GradeListDialog::confirm()
{
    // The confirmation checks the form and may write the list; it also chooses whether the dialog
    // closes.
    const GradeListConfirmation outcome = confirmGradeListForm(m_state, form(), m_changeMode);
    switch (outcome.result) {
    case GradeListConfirmation::Result::saved:
        accept();
        break;
    case GradeListConfirmation::Result::closed:
        // Refused, not cancelled: the result stays as the confirmation left it.
        QDialog::reject();
        break;
    case GradeListConfirmation::Result::stayOpen:
        // The focus target is an object name such as "txt(2)". A name that matches no child leaves
        // the focus where it is.
        if (QWidget *target = findChild<QWidget *>(outcome.focus))
            target->setFocus();
        break;
    }
}

void GradeListDialog::reject()
{
    // A change request leaves dialogResult as the caller set it; only a create request reports
    // cancelled.
    if (!m_changeMode)
        m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}

bool GradeListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a text box selects its whole text.
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is passed on rather than eaten, so the box still gets its focus.
    return QDialog::eventFilter(watched, event);
}
