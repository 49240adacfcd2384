/*
 * Triggers the new-school-year menu entry of either main window and checks that both windows then
 * show the new year. The test builds a folder with classes 5a and 10a and one grade list, and
 * opens it into one state shared by the grade book and the student window. It then selects a
 * student, answers the step's prompts through a scripted prompter, and checks that the caption,
 * the class, student and grade lists and the active class are all refreshed.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/gradebookwindow.h"
#include "classes/studentwindow.h"
#include "newyearfolder.h"
#include "platform/fileio.h"
#include "scriptedprompter.h"

namespace {

using Answer = Prompter::Answer;

// Returns the row texts of a list widget in display order; an empty widget gives an empty list.
QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// "&Neues Schuljahr" from either main window: both windows show the new year afterwards.
class TestNewYearWindows : public QObject
{
    Q_OBJECT

private slots:
    void menuEntryEntersTheNewYear_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("entry");
        // The window column picks the grade book when it is "ynot" and the student window
        // otherwise; the entry column is the object name of the action looked up in that window.
        QTest::newRow("main window") << "ynot" << "ynjahr";
        QTest::newRow("student window") << "zent" << "mnjahr";
    }

    void menuEntryEntersTheNewYear()
    {
        QFETCH(QString, window);
        QFETCH(QString, entry);
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 3, 1));
        folder.writeClass(QStringLiteral("10a07.quk"), NewYearFolder::students(QStringLiteral("B"), 2, 4));
        folder.writeGradeList(QStringLiteral("m5a.n07"));
        ScriptedPrompter prompter;
        auto state = folder.open(prompter, FileIo::standard());
        GradeBookWindow book(*state);
        StudentWindow win(*state);
        MainViews views(book, win);
        // Both windows are linked through the shared state's views and to each other, so the step
        // run from one window can refresh the other.
        state->views = &views;
        book.setStudentWindow(&win);
        book.showYearCaption();
        book.listGradeListsOfYear();
        win.refreshClassList();
        book.show();
        win.show();
        // The clicks below aim at item rectangles, so the window must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        auto *lst2 = win.findChild<QListWidget *>(QStringLiteral("lst2"));
        QCOMPARE(items(lst1), (QStringList{"10a", "5a"}));
        // Selects 5a, the second row, then its first student; the filled field txt(4) shows that a
        // student is loaded, so its emptiness after the step shows the selection was cleared.
        QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {}, lst1->visualItemRect(lst1->item(1)).center());
        QTest::mouseClick(lst2->viewport(), Qt::LeftButton, {}, lst2->visualItemRect(lst2->item(0)).center());
        QVERIFY(!win.findChild<QLineEdit *>(QStringLiteral("txt(4)"))->text().isEmpty());

        prompter.expect(Answer::Yes, QStringLiteral("Wollen Sie fortfahren?"));
        prompter.expect(Answer::No, QStringLiteral("Sollen die alten Daten"));
        prompter.expect(Answer::Ok, QStringLiteral("Die Daten des alten Schuljahrs liegen im Ordner"));
        // The cast gives both branches of the conditional the common type QWidget *.
        QWidget *from = window == QLatin1String("ynot") ? static_cast<QWidget *>(&book) : &win;
        QAction *action = from->findChild<QAction *>(entry);
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY(prompter.done());
        QCOMPARE(book.windowTitle(), QStringLiteral("Varnolith  Schuljahr 08/09"));
        QCOMPARE(items(lst1), QStringList{"6a"});
        QCOMPARE(lst2->count(), 0);
        QVERIFY(win.findChild<QLineEdit *>(QStringLiteral("txt(4)"))->text().isEmpty());
        QCOMPARE(book.findChild<QListWidget *>(QStringLiteral("lst"))->count(), 0);
        QVERIFY(state->activeClass.isEmpty());
    }
};

QTEST_MAIN(TestNewYearWindows)
#include "test_newyearwindows.moc"
