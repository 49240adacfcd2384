/*
 * Drives the grade book window's dynamic point list entries end to end. MenuFixture writes class
 * 5a with one Mathe list, opens the window with a recording printer, wires the grade dialogs and
 * loads that list. Each test then installs a whenModalOpens handler that fills in and closes the
 * next dialog by object name. It then fires a menu entry or a key and checks the entries' enabled
 * state and the grade list held in the state.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "gradebook.h"
#include "grades/gradelistfile.h"
#include "modal.h"
#include "recordingprintdevice.h"

namespace {

// Mathe of class 5a: test 1 "KA 1" with grades, test 2 "Mitarbeit" the dynamic point list
// (quarters) when `running`.
GradeList listWithDynamicTest(bool running)
{
    // When running, test 2 becomes the dynamic list with 4 achievable points, so student s starts
    // with s of 4; the input test below relies on student 1 starting at 1.
    GradeList list = ProgramFolder::simpleList(QStringLiteral("Mathe"));
    list.groups[1].testCount = 2;
    list.groups[1].tests[1] = Test{QStringLiteral("KA 1"), QStringLiteral("1.10."), QStringLiteral("100%"), QStringLiteral("0")};
    list.groups[1].tests[2] = Test{QStringLiteral("Mitarbeit"), QString(), QStringLiteral("100%"), QStringLiteral(" 1")};
    for (int s = 1; s <= 4; ++s) {
        list.cell(s, 1, 1).value = -1;
        list.cell(s, 1, 2).value = qint16(running ? s : -1);
    }
    if (running) {
        list.dynTest = 2;
        list.dynAchievable = 4;
        list.dynStep = 1;
        list.dynMaximum = 20;
    }
    return list;
}

// Presses the button named `name` inside the dialog with the left mouse button, the way each
// handler below closes its dialog.
void click(QWidget *dialog, const QString &name)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(name), Qt::LeftButton);
}

struct MenuFixture : GradeBook
{
    RecordingPrintDevice printer;

    // The printer is handed to the state before anything opens, and the grade dialogs are
    // connected to the window before the list is loaded, so the list opens with both in place.
    explicit MenuFixture(bool running)
    {
        state.printer = &printer;
        addClassWithLists({{QStringLiteral("m5a.n07"), listWithDynamicTest(running)}});
        open();
        connectGradeDialogs(state, *window);
        openList(QStringLiteral("m5a.n07"));
    }

    QAction *entry(const char *name) const { return window->entry(QString::fromLatin1(name)); }
};

} // namespace

class TestDynamicMenus : public QObject
{
    Q_OBJECT

private slots:
    // With no dynamic list in the file, a test can still be made one and the points table is
    // offered, but the point input entry stays off.
    void entriesAreEnabled()
    {
        MenuFixture book(false);
        QVERIFY(book.entry("yndyn")->isEnabled());
        QVERIFY(book.entry("yptab")->isEnabled());
        QVERIFY(!book.entry("ydein")->isEnabled());
    }

    void inputOpensFromTheMenuAndTheColumn_data()
    {
        QTest::addColumn<bool>("fromColumn");
        QTest::newRow("menu") << false;
        QTest::newRow("Enter on the list's test") << true;
    }

    void inputOpensFromTheMenuAndTheColumn()
    {
        QFETCH(bool, fromColumn);
        MenuFixture book(true);
        QVERIFY(book.entry("ydein")->isEnabled());
        QString opened;
        // The handler must be installed before the entry fires; it types 3 into the first field
        // and confirms with ok.
        whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName();
            QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("t(0)")), Qt::Key_3);
            click(dialog, QStringLiteral("ok"));
        });
        if (fromColumn) {
            QListWidget *first = book.list(QStringLiteral("lst3(0)"));
            // Row 1 of the first column is test 2, the running dynamic list, so Return on it has
            // to open the same dialog as the menu entry.
            first->setCurrentRow(1);
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Return);
        } else {
            book.entry("ydein")->trigger();
        }
        QCOMPARE(opened, QStringLiteral("ydyna"));
        // Student 1 started at 1 of 4 points; after the 3 typed into t(0) the list holds 4 of 5.
        QCOMPARE(book.state.gradeList.dynAchievable, qint16(5));
        QCOMPARE(book.state.gradeList.cell(1, 1, 2).value, qint16(4));
        // 4, 2, 3 and 4 of 5 points in quarters: 2,00, 4,00, 3,00 and 2,00.
        QCOMPARE(book.state.gradeList.cell(0, 1, 2).value, qint16(270));
    }

    void menuMakesTheSelectedTestTheList()
    {
        MenuFixture book(false);
        QListWidget *first = book.list(QStringLiteral("lst3(0)"));
        // Row 0 is test 1, so the menu entry turns test 1 into the dynamic list.
        first->setCurrentRow(0);
        QString opened;
        whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName();
            click(dialog, QStringLiteral("ok"));
        });
        book.entry("yndyn")->trigger();
        QCOMPARE(opened, QStringLiteral("ydynp"));
        QCOMPARE(book.state.gradeList.dynTest, qint16(1));
        QVERIFY(book.entry("ydein")->isEnabled());

        // Ending the list by converting it disables the input again.
        first->setCurrentRow(0);
        // The answer is queued before the trigger and done() confirms the question was asked; with
        // "chk" checked, one document reaches its end on the recording printer.
        book.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Sollen wirklich die Punkte von KA 1"));
        whenModalOpens([&](QWidget *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("chk"))->setChecked(true);
            click(dialog, QStringLiteral("ok"));
        });
        book.entry("yndyn")->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(book.state.gradeList.dynTest, qint16(0));
        QVERIFY(!book.entry("ydein")->isEnabled());
        QCOMPARE(book.printer.documentsEnded, 1);
    }

    void pointsTableClosesTheOpenList()
    {
        MenuFixture book(true);
        QString opened;
        whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName();
            // Checked inside the handler: the list is already closed and its dynamic test cleared
            // while the points table dialog is up, not only after it closes.
            QCOMPARE(book.state.gradeListFile, QString());
            QCOMPARE(book.state.gradeList.dynTest, qint16(0));
            click(dialog, QStringLiteral("esc"));
        });
        book.entry("yptab")->trigger();
        QCOMPARE(opened, QStringLiteral("ypudrk"));
        QVERIFY(book.list(QStringLiteral("lst"))->selectedItems().isEmpty());
        QCOMPARE(book.list(QStringLiteral("lst2"))->count(), 0);
        QVERIFY(book.list(QStringLiteral("lst3(0)"))->isHidden());
        QVERIFY(!book.entry("ydein")->isEnabled());

        // Without an open grade list no test can become a dynamic point list.
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        book.entry("yndyn")->trigger();
        QVERIFY(book.prompter.done());
    }
};

QTEST_MAIN(TestDynamicMenus)
#include "test_dynamicmenus.moc"
