/*
 * Drives the grade dialogs through a GradeBook fixture's main window with simulated mouse and key
 * input, then checks the grade list in the working state and the texts of the window's lists. Each
 * dialog interaction is registered with whenModalOpens before the click that opens the modal, so
 * the callback runs while the dialog is shown and must close it itself. The first test walks three
 * dialogs in order on one book: a new test, the same test reopened, and a student's dialog. The
 * data-driven second test fills one group to twenty tests and checks that the column button
 * refuses another without changing anything.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/startup.h"
#include "classes/studentwindow.h"
#include "gradebook.h"
#include "modal.h"

namespace {

// Searches the dialog's descendants by object name and type; T defaults to QWidget so plain clicks
// need no cast.
template <typename T = QWidget>
T *control(QWidget *dialog, const QString &name)
{
    return dialog->findChild<T *>(name);
}

void doubleClick(QListWidget *list, int row)
{
    // Mouse events for an item view go to its viewport, so the double click lands there, at the
    // centre of the row's visual rectangle.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

// The grade dialogs as the main window opens them.
class TestGradeEntry : public QObject
{
    Q_OBJECT

private slots:
    void testsAndSingleGradesFromTheMainWindow()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"))}});
        book.open();
        // The views live on this stack frame and the state only gets their address, so they must
        // outlive every dialog opened below.
        StudentWindow students(book.state);
        MainViews views(*book.window, students);
        book.state.views = &views;
        connectGradeDialogs(book.state, *book.window);
        book.openList(QStringLiteral("m5a.n07"));
        QListWidget *lst2 = book.list(QStringLiteral("lst2"));
        // Selects the second student row before the first dialog; after the new test is saved the
        // window's selected student is expected to be 0.
        lst2->setCurrentRow(1);

        // Registered before the click on neuno(0), which opens the modal dialog; the callback
        // fills in the name "KA 1", clicks and types "1-" into the controls, then confirms with
        // ok.
        whenModalOpens([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("yaa"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Mathe 5a"));
            QVERIFY(control(dialog, QStringLiteral("lbneu"))->isVisible());
            control<QLineEdit>(dialog, QStringLiteral("txt(0)"))->setText(QStringLiteral("KA 1"));
            QTest::mouseClick(control(dialog, QStringLiteral("lb(0)")), Qt::LeftButton);
            QTest::keyClicks(control(dialog, QStringLiteral("t(0)")), QStringLiteral("1-"));
            QTest::mouseClick(control(dialog, QStringLiteral("ok")), Qt::LeftButton);
        });
        QTest::mouseClick(control(book.window.get(), QStringLiteral("neuno(0)")), Qt::LeftButton);
        // The typed "1-" shows up as 1,2 both in the new test's column line (with weight 100%) and
        // in the first student's line.
        QCOMPARE(book.state.gradeList.groups[1].testCount, qint16(1));
        QCOMPARE(book.items(QStringLiteral("lst3(0)")), QStringList{QStringLiteral("1,2  KA 1,  (100%)")});
        QVERIFY(lst2->item(0)->text().contains(QStringLiteral(" 1,2  Bauer, Anna")));
        QCOMPARE(book.window->selectedStudent(), 0);

        // Double-clicking the saved test must reopen the same dialog in its editing form: lbneu
        // hidden, weg shown, and the name box prefilled.
        bool existing = false;
        whenModalOpens([&existing](QWidget *dialog) {
            existing = dialog->objectName() == QLatin1String("yaa")
                && control(dialog, QStringLiteral("lbneu"))->isHidden()
                && !control(dialog, QStringLiteral("weg"))->isHidden()
                && control<QLineEdit>(dialog, QStringLiteral("txt(0)"))->text() == QLatin1String("KA 1");
            QTest::mouseClick(control(dialog, QStringLiteral("esc")), Qt::LeftButton);
        });
        doubleClick(book.list(QStringLiteral("lst3(0)")), 0);
        QVERIFY(existing);
        // Escaping the edit leaves the count at one test and dialogResult at 0.
        QCOMPARE(book.state.gradeList.groups[1].testCount, qint16(1));
        QCOMPARE(book.state.dialogResult, qint16(0));

        QString student;
        // Double-clicking a student opens a different dialog; its object name and the lbn label
        // are joined, so the label is expected to begin with a space.
        whenModalOpens([&student](QWidget *dialog) {
            student = dialog->objectName() + control<QLabel>(dialog, QStringLiteral("lbn"))->text();
            QTest::mouseClick(control(dialog, QStringLiteral("esc")), Qt::LeftButton);
        });
        doubleClick(lst2, 1);
        QCOMPARE(student, QStringLiteral("ynn Eva Zorn"));
        // Unlike the escaped test dialog, escaping this one leaves dialogResult at 27.
        QCOMPARE(book.state.dialogResult, qint16(27));
        // No prompt is expected and none is shown over the whole run.
        QVERIFY(book.prompter.done());
        QVERIFY(book.prompter.shown.isEmpty());
    }

    void twentyFirstTestRefusedByTheColumnButton_data()
    {
        // Each row pairs a list layout, one group or three, with the refusal text the prompter
        // must show for it.
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("message");
        QTest::newRow("one group") << 1 << QStringLiteral("Die maximale Anzahl von Einzelnoten ist erreicht.");
        QTest::newRow("three groups")
            << 3 << QStringLiteral("Die maximale Anzahl von Einzelnoten in dieser Gruppe ist erreicht.");
    }
    void twentyFirstTestRefusedByTheColumnButton()
    {
        QFETCH(int, groups);
        QFETCH(QString, message);
        GradeList list = groups == 1 ? ProgramFolder::simpleList(QStringLiteral("Mathe"))
                                     : ProgramFolder::threeGroupList(QStringLiteral("Englisch"));
        // A simple list is tested in group 1, the three-group list in group 2; the column controls
        // are 0-based, so g - 1 picks neuno(0)/lst3(0) or neuno(1)/lst3(1).
        const int g = groups == 1 ? 1 : 2;
        // Tests are 1-based, so filling from testCount + 1 up to 20 leaves exactly 20 tests; with
        // two tests already present, slots 3 to 20 are filled.
        for (int t = list.groups[g].testCount + 1; t <= 20; ++t)
            list.groups[g].tests[t] = Test{QStringLiteral("T%1").arg(t), QStringLiteral("1.10."),
                                           QStringLiteral("100%"), QStringLiteral("0")};
        list.groups[g].testCount = 20;
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("x5a.n07"), list}});
        book.open();
        connectGradeDialogs(book.state, *book.window);
        book.openList(QStringLiteral("x5a.n07"));
        QCOMPARE(book.items(QStringLiteral("lst3(%1)").arg(g - 1)).size(), 20);
        // The refusal must come as a scripted prompt answered with Ok.
        book.prompter.expect(Prompter::Answer::Ok, message);
        QTest::mouseClick(control(book.window.get(), QStringLiteral("neuno(%1)").arg(g - 1)), Qt::LeftButton);
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().text, message);
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Error);
        // After the refusal the count, the column's 20 rows and the unchanged flag all stay as
        // they were.
        QCOMPARE(book.state.gradeList.groups[g].testCount, qint16(20));
        QCOMPARE(book.items(QStringLiteral("lst3(%1)").arg(g - 1)).size(), 20);
        QVERIFY(!book.state.gradesChanged);
    }
};

QTEST_MAIN(TestGradeEntry)
#include "test_gradeentry.moc"
