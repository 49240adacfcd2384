#include "studentwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "app/filecatalog.h"
#include "app/workingstate.h"

StudentWindow::StudentWindow(WorkingState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state)
{
    setObjectName(QStringLiteral("zent"));
    setWindowTitle(QStringLiteral("Schüler"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QHBoxLayout(central);
    m_lst1 = new QListWidget;
    m_lst1->setObjectName(QStringLiteral("lst1"));
    m_lst2 = new QListWidget;
    m_lst2->setObjectName(QStringLiteral("lst2"));
    layout->addWidget(m_lst1, 1);
    layout->addWidget(m_lst2, 2);
    auto *fields = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        fields->addWidget(m_txt[i], i, 1);
    }
    layout->addLayout(fields, 3);
    resize(800, 500);
}

void StudentWindow::refreshClassList()
{
    m_lst1->clear();
    m_state.classList.clear();
    refreshCatalog(m_state);
    listClassesOfYear(m_state);
    m_lst1->addItems(m_state.classList);
    m_lst2->clear();
    update();
}

void StudentWindow::clearStudentFields()
{
    m_lst2->clear();
    for (QLineEdit *field : m_txt)
        field->clear();
}

void StudentWindow::clearStudentSelection()
{
    const QSignalBlocker blocker(m_lst2);
    m_lst2->clearSelection();
    for (QLineEdit *field : m_txt)
        field->clear();
}

void StudentWindow::selectActiveClass()
{
    const QSignalBlocker blocker(m_lst1);
    m_lst1->clearSelection();
    for (int i = 0; i < m_lst1->count(); ++i) {
        QListWidgetItem *item = m_lst1->item(i);
        if (item->text().compare(m_state.activeClass, Qt::CaseInsensitive) == 0) {
            m_lst1->setCurrentItem(item);
            break;
        }
    }
}
