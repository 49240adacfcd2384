/*
 * Collects the name, date and weight of a new group-1 test and hands them to appendDynamicTest. Ok
 * checks the name before anything is appended: an empty name or one already used keeps the dialog
 * open. Every way out sets `dialogResult`: 0 after a successful append, and the cancelled value
 * through reject otherwise.
 */
#include "newdynamictestdialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "grades/dynamicpoints.h"
#include "grades/testdata.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "state/workingstate.h"

NewDynamicTestDialog::NewDynamicTestDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yndneu"));
    setWindowTitle(QStringLiteral("Neue Note als dyn. Punkteliste"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *main = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    const std::array<QString, 3> captions = {QStringLiteral("Bezeichnung"), QStringLiteral("Datum"),
                                             QStringLiteral("Gewichtung")};
    for (int i = 0; i < 3; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        // The filter is used only to select a box's whole text when it gains the focus.
        m_txt[i]->installEventFilter(this);
        form->addWidget(new QLabel(captions[i]), i, 0);
        form->addWidget(m_txt[i], i, 1);
    }
    m_txt[0]->setMinimumWidth(180);
    // The weight starts at "100%", so a plain Ok gives the test full weight.
    m_txt[2]->setText(QStringLiteral("100%"));
    main->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&ESC"));
    esc->setObjectName(QStringLiteral("esc"));
    esc->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &NewDynamicTestDialog::confirm);
    connect(esc, &QPushButton::clicked, this, &NewDynamicTestDialog::reject);
    keepStorableIn(this);
}

bool NewDynamicTestDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // Events are never swallowed here; the base filter decides.
    return QDialog::eventFilter(watched, event);
}

void NewDynamicTestDialog::confirm()
{
    const QString name = m_txt[0]->text();
    if (name.trimmed().isEmpty()) {
        m_state.prompter.refuse(QStringLiteral("Bezeichnung der Note fehlt!"));
        m_txt[0]->setFocus();
        return;
    }
    // The name is checked against group 1, where the new test goes; a taken name is cleared so a
    // new one can be typed.
    if (testNameTaken(m_state.gradeList, 1, 0, name)) {
        m_state.prompter.refuse(QStringLiteral("Diese Bezeichnung gibt es schon!"));
        m_txt[0]->clear();
        m_txt[0]->setFocus();
        return;
    }
    // A failed append is handled as a cancel, so `dialogResult` reports that no test was added.
    if (!appendDynamicTest(m_state, name, m_txt[1]->text(), m_txt[2]->text())) {
        reject();
        return;
    }
    m_state.dialogResult = 0;
    accept();
}

void NewDynamicTestDialog::reject()
{
    // Escape, the close box and "&ESC" all end up here, so each of them records the cancel.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
