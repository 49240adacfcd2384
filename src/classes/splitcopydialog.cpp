/*
 * Builds the Aufteilen-Kopieren dialog and turns its choices into a SplitRequest for
 * splitOrCopyStudents. The class shown in the student window and its marked positions are captured
 * when the dialog is built. They are passed unchanged with every Start, so the marked-students
 * criterion keeps referring to them even after the split loads other classes. When the operation
 * finishes, the dialog closes. After a refusal or an abandoned load it stays open and moves the
 * focus to the field named in the result.
 */
#include "splitcopydialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/numbers.h"
#include "platform/qtdialogs.h"
#include "state/workingstate.h"

namespace {

QListWidget *classList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    // Only one class can be chosen per list. selectedText reads the first selected item and gives
    // an empty text when none is selected, which the split then refuses.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace

SplitCopyDialog::SplitCopyDialog(WorkingState &state, const QList<int> &markedStudents,
                                 QWidget *parent)
    : QDialog(parent), m_state(state), m_shownClass(state.activeClass), m_marked(markedStudents)
{
    setObjectName(QStringLiteral("yswechs"));
    setWindowTitle(QStringLiteral("Aufteilen-Kopieren"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_woher = classList(QStringLiteral("woher"));
    m_wohin = classList(QStringLiteral("wohin"));
    // Only designations with a positive numeric value are offered as sources, while every listed
    // class, groups included, is offered as a target.
    for (const QString &designation : std::as_const(m_state.classList)) {
        if (Numbers::numericValue(designation) > 0)
            m_woher->addItem(designation);
        m_wohin->addItem(designation);
    }

    auto *criteria = new QGroupBox(QStringLiteral("Auswahl"));
    auto *criteriaColumn = new QVBoxLayout(criteria);
    for (int c = 0; c < splitCriterionCount; ++c) {
        m_chk[c] = new QCheckBox(criterionCaption(m_state, c));
        m_chk[c]->setObjectName(QStringLiteral("chk(%1)").arg(c));
        // A box whose code is blank would pick nobody: it cannot be ticked.
        m_chk[c]->setEnabled(criterionAvailable(m_state, c));
        criteriaColumn->addWidget(m_chk[c]);
        // Extra space after boxes 0, 2, 5 and 8 separates the groups: marked, sex, religion,
        // elective 1 and elective 2.
        if (c == 0 || c == 2 || c == 5 || c == 8)
            criteriaColumn->addSpacing(6);
    }
    criteriaColumn->addStretch();

    m_ok = new QPushButton(QStringLiteral("&Start"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Woher?")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Wohin?")), 0, 1);
    grid->addWidget(m_woher, 1, 0);
    grid->addWidget(m_wohin, 1, 1);
    grid->addWidget(criteria, 0, 2, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setRowStretch(1, 1);

    connect(m_ok, &QPushButton::clicked, this, &SplitCopyDialog::start);
    connect(m_esc, &QPushButton::clicked, this, &QDialog::reject);

    // With at least two marked students, the marked criterion is ticked in advance and the active
    // class is preselected as source if it is listed. MatchFixedString compares without regard to
    // case.
    if (m_marked.size() >= 2) {
        m_chk[0]->setChecked(true);
        const QList<QListWidgetItem *> found = m_woher->findItems(m_state.activeClass, Qt::MatchFixedString);
        if (!found.isEmpty())
            m_woher->setCurrentItem(found.first());
    }
    resize(520, 420);
}

void SplitCopyDialog::start()
{
    SplitRequest request;
    request.source = selectedText(m_woher);
    request.target = selectedText(m_wohin);
    for (int c = 0; c < splitCriterionCount; ++c)
        request.criteria[c] = m_chk[c]->isEnabled() && m_chk[c]->isChecked();
    request.shownClass = m_shownClass;
    request.markedStudents = m_marked;
    const SplitResult result = splitOrCopyStudents(m_state, request);
    if (result.done) {
        accept();
        return;
    }
    // SplitFocus::None also results from a failed load; the dialog then just stays open.
    switch (result.focus) {
    case SplitFocus::Source: m_woher->setFocus(); break;
    case SplitFocus::Target: m_wohin->setFocus(); break;
    case SplitFocus::FirstCriterion: m_chk[0]->setFocus(); break;
    case SplitFocus::None: break;
    }
}
