/*
 * Drives the main window offscreen for tests. `open` points the working state at the folder and
 * the counting views, builds the window, and fills the class and grade list lists as the start-up
 * does before waiting for the window to be shown. The other helpers find widgets by object name
 * and click list rows at their on-screen position.
 */
#include "gradebook.h"

#include <QTest>

#include "state/filecatalog.h"

const QStringList GradeBook::students = {QStringLiteral("fBauer, Anna"), QStringLiteral("fZorn, Eva"),
                                         QStringLiteral("mAdler, Bernd"), QStringLiteral("mMaier, Hans")};

void GradeBook::open()
{
    state.programFolder = folder.path();
    state.settings.schoolYear = folder.schoolYear();
    state.views = &views;
    window = std::make_unique<GradeBookWindow>(state);
    window->showYearCaption();
    listClassesOfYear(state);
    window->listGradeListsOfYear();
    window->show();
    // Clicks need an exposed window; a timeout is recorded as a test failure.
    if (!QTest::qWaitForWindowExposed(window.get()))
        QTest::qFail("the main window was not shown", __FILE__, __LINE__);
}

QListWidget *GradeBook::list(const QString &name) const
{
    return window->findChild<QListWidget *>(name);
}

QWidget *GradeBook::control(const QString &name) const
{
    return window->findChild<QWidget *>(name);
}

int GradeBook::rowOf(const QString &fileName) const
{
    QListWidget *lst = list(QStringLiteral("lst"));
    for (int row = 0; row < lst->count(); ++row) {
        // Matched by line ending, so a line may carry text before the file name; the first
        // matching row wins.
        if (lst->item(row)->text().endsWith(fileName))
            return row;
    }
    return -1;
}

void GradeBook::click(QListWidget *target, int row, Qt::MouseButton button) const
{
    // The click lands on the centre of the item's rectangle in the viewport, which is the widget
    // that receives the list's mouse events.
    const QPoint at = target->visualItemRect(target->item(row)).center();
    QTest::mouseClick(target->viewport(), button, {}, at);
}

void GradeBook::openList(const QString &fileName) const
{
    const int row = rowOf(fileName);
    if (row < 0) {
        // `qFail` only records the failure, so the return is needed to avoid clicking row -1.
        QTest::qFail(qPrintable(fileName + QStringLiteral(" is not listed")), __FILE__, __LINE__);
        return;
    }
    click(list(QStringLiteral("lst")), row);
}

QStringList GradeBook::items(const QString &name) const
{
    QStringList texts;
    QListWidget *target = list(name);
    for (int row = 0; row < target->count(); ++row)
        texts << target->item(row)->text();
    return texts;
}

void GradeBook::addClassWithLists(const QList<std::pair<QString, GradeList>> &lists)
{
    // The class file is written before its grade lists.
    folder.writeClass(QStringLiteral("5a"), students);
    for (const auto &[name, list] : lists)
        folder.writeGradeList(name, QStringLiteral("5a"), list);
}
