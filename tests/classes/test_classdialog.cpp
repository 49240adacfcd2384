/*
 * Drives the class dialog through the student window's menu entries and checks which designations
 * it accepts, and what files and state follow from creating a class, changing a class header and
 * deleting a class. Classes sets up a grade-book window and a student window on a ClassFolder,
 * links them through state.views, and adds helpers that open the window, click a class in list
 * lst1 and read the listed classes; field and press reach the dialog's line edits and buttons by
 * object name. A modal dialog is answered from a callback registered with whenModalOpens before
 * its menu entry is triggered, while message prompts are scripted with prompter.expect and checked
 * with prompter.done.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "classes/classdialog.h"
#include "classes/classfile.h"
#include "classes/studentwindow.h"
#include "classfixture.h"
#include "modal.h"

namespace {

using Answer = Prompter::Answer;

// Members are built in declaration order: book and win take state from the ClassFolder base, and
// views needs both windows, so they must stay declared before views. The constructor stores views
// in state so code that only reaches state can find the windows.
struct Classes : ClassFolder
{
    GradeBookWindow book{state};
    StudentWindow win{state};
    MainViews views{book, win};

    Classes() { state.views = &views; }

    // listClasses runs before refreshClassList so that class files written before open appear in
    // lst1; waiting for the window to be exposed lets the following mouse clicks land.
    void open()
    {
        listClasses();
        win.refreshClassList();
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
    }

    // The designation must match exactly one item; the click goes to the centre of its rectangle
    // on the viewport, so the window reacts as to a user's click and makes that class active.
    void chooseClass(const QString &designation)
    {
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        const auto items = lst1->findItems(designation, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {},
                          lst1->visualItemRect(items.first()).center());
    }

    QStringList listedClasses() const
    {
        QStringList result;
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        for (int i = 0; i < lst1->count(); ++i)
            result << lst1->item(i)->text();
        return result;
    }
};

// The dialog's edits are named "txt(0)", "txt(1)" and so on; in these tests index 0 is the
// designation and index 1 the class header.
QLineEdit *field(QWidget *dialog, int index)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(index));
}

void press(QWidget *dialog, const char *button)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

class TestClassDialog : public QObject
{
    Q_OBJECT

private slots:
    // Of "5a-b. c" the minus, dot and blank are refused with one beep each, giving "5abc" and 3
    // beeps. Capitals are kept as typed, and the field holds at most seven characters: of "DEFgh"
    // only "DEF" fits after "5abc", and the overflow adds no beep. A typed umlaut is refused with
    // a fourth beep.
    void designationTakesLettersAndDigitsOnly()
    {
        Classes c;
        ClassDialog dialog(c.state, ClassDialogMode::New);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Neue Klasse"));
        QLineEdit *designation = field(&dialog, 0);
        QTest::keyClicks(designation, QStringLiteral("5a-b. c"));
        QCOMPARE(designation->text(), QStringLiteral("5abc"));
        QCOMPARE(c.prompter.beeps, 3);
        QTest::keyClicks(designation, QStringLiteral("DEFgh"));
        QCOMPARE(designation->text(), QStringLiteral("5abcDEF"));
        QCOMPARE(c.prompter.beeps, 3);
        QTest::keyClick(designation, Qt::Key_Backspace);
        QCOMPARE(designation->text(), QStringLiteral("5abcDE"));
        QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("ä"));
        QApplication::sendEvent(designation, &umlaut);
        QCOMPARE(designation->text(), QStringLiteral("5abcDE"));
        QCOMPARE(c.prompter.beeps, 4);
    }

    // "  " counts as no designation once trimmed, "5A" clashes with the existing "5a" although the
    // case differs, and "7B" is stored as "7b".
    void newClass_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("message"); // empty: created
        QTest::newRow("no designation") << "  " << "Bezeichnung fehlt!";
        QTest::newRow("exists, other case") << "5A" << "Diese Klassenbezeichnung gibt es schon!";
        QTest::newRow("group") << "sport7" << "";
        QTest::newRow("class") << "6b" << "";
        QTest::newRow("upper case, created in lower case") << "7B" << "";
    }

    // Class 5a is chosen first so that, when the new designation is refused, the test can check
    // that 5a stays active with its header and one student. The callback records the title and
    // both fields, which are empty for a new class, then presses ok; if the dialog is still
    // visible the entry was refused, so it records whether focus went back to the designation
    // field and leaves with esc.
    void newClass()
    {
        QFETCH(QString, designation);
        QFETCH(QString, message);
        Classes c;
        c.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Frau Kühn"), {"mAlt, Otto| 4"});
        c.open();
        c.chooseClass(QStringLiteral("5a"));
        if (!message.isEmpty())
            c.prompter.expect(Answer::Ok, message);
        QStringList seen;
        whenModalOpens([&](QWidget *dialog) {
            seen << dialog->windowTitle() << field(dialog, 0)->text() << field(dialog, 1)->text();
            field(dialog, 0)->setText(designation);
            field(dialog, 1)->setText(QStringLiteral("Sport Jungen"));
            press(dialog, "ok");
            if (dialog->isVisible()) {
                seen << (dialog->focusWidget() == field(dialog, 0) ? QStringLiteral("focus") : QString());
                press(dialog, "esc");
            }
        });
        c.win.entry(QStringLiteral("mneukl"))->trigger();
        QVERIFY(c.prompter.done());
        QStringList expectedSeen{"Neue Klasse", "", ""};
        if (!message.isEmpty())
            expectedSeen << QStringLiteral("focus");
        QCOMPARE(seen, expectedSeen);
        // The expected file name is the trimmed, lower-cased designation plus "07.quk", e.g. "7B"
        // gives "7b07.quk".
        const QString created = designation.trimmed().toLower();
        const QString file = created + QStringLiteral("07.quk");
        if (message.isEmpty()) {
            // A new class file holds just the count line " 0 " and the header, each ended by CR
            // LF.
            QCOMPARE(TestFiles::readBytes(c.path(file)), QByteArray(" 0 \r\nSport Jungen\r\n"));
            QCOMPARE(c.state.activeClass, created);
            QCOMPARE(c.state.roster.count, 0);
            QVERIFY(c.listedClasses().contains(created));
            // Sorted by name, "5a07.quk" comes before every new file here, since the digit 5 sorts
            // before the digits 6 and 7 and before lower-case letters.
            QCOMPARE(QDir(c.path(QString())).entryList({QStringLiteral("*.quk")}, QDir::Files, QDir::Name),
                     (QStringList{QStringLiteral("5a07.quk"), file}));
            QCOMPARE(c.state.dialogResult, qint16(0));
        } else {
            // Cancelled: the class shown before stays active.
            QCOMPARE(c.state.dialogResult, qint16(27));
            QCOMPARE(c.state.activeClass, QStringLiteral("5a"));
            QCOMPARE(c.state.roster.classHeader, QStringLiteral("Frau Kühn"));
            QCOMPARE(c.state.roster.count, 1);
            QCOMPARE(c.listedClasses(), QStringList{"5a"});
        }
    }

    void headerChangeKeepsTheStudents()
    {
        Classes c;
        c.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Frau Kühn"), numberedStudents(30));
        const QStringList before = TestFiles::readLines(c.path(QStringLiteral("5a07.quk")));
        c.open();
        c.prompter.expect(Answer::Ok, QStringLiteral("Keine Klasse aktiv!"));
        c.win.entry(QStringLiteral("mklaend"))->trigger();
        c.chooseClass(QStringLiteral("5a"));
        QStringList seen;
        whenModalOpens([&seen](QWidget *dialog) {
            seen << dialog->windowTitle() << field(dialog, 0)->text() << field(dialog, 1)->text();
            if (field(dialog, 0)->isReadOnly())
                seen << QStringLiteral("read-only");
            field(dialog, 1)->setText(QStringLiteral("Herr Neu"));
            press(dialog, "ok");
        });
        c.win.entry(QStringLiteral("mklaend"))->trigger();
        QCOMPARE(seen, (QStringList{"Klassendaten Ändern", "5a", "Frau Kühn", "read-only"}));
        QStringList expected = before;
        expected[1] = QStringLiteral("Herr Neu");
        QCOMPARE(TestFiles::readLines(c.path(QStringLiteral("5a07.quk"))), expected);
        QCOMPARE(c.win.findChild<QListWidget *>(QStringLiteral("lst2"))->count(), 30);
        QVERIFY(c.prompter.done());
    }

    // A class with students asks twice, first whether to delete and then whether to delete despite
    // its students; an empty class asks only the first question. Any No keeps the file.
    void deletingAClass_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("empty class, yes") << 0 << QList<Answer>{Answer::Yes} << true;
        QTest::newRow("empty class, no") << 0 << QList<Answer>{Answer::No} << false;
        QTest::newRow("with students, yes yes") << 2 << QList<Answer>{Answer::Yes, Answer::Yes} << true;
        QTest::newRow("with students, yes no") << 2 << QList<Answer>{Answer::Yes, Answer::No} << false;
    }

    // The first trigger, before a class is chosen, shows "Keine Klasse gewählt!" as shown[0], so
    // the confirmations are shown[1] and shown[2]. The mark file m5a.n07 must survive, so deleting
    // touches only the class's .quk file.
    void deletingAClass()
    {
        QFETCH(int, students);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, deleted);
        Classes c;
        c.writeClass(QStringLiteral("5a07.quk"), {}, numberedStudents(students));
        c.writeClass(QStringLiteral("6b07.quk"), {}, {});
        TestFiles::writeLines(c.path(QStringLiteral("m5a.n07")), {QStringLiteral("Mathe")});
        c.open();
        c.prompter.expect(Answer::Ok, QStringLiteral("Keine Klasse gewählt!"));
        c.win.entry(QStringLiteral("mkllosch"))->trigger();
        c.chooseClass(QStringLiteral("5a"));
        for (Answer answer : answers)
            c.prompter.expect(answer);
        c.win.entry(QStringLiteral("mkllosch"))->trigger();
        QVERIFY(c.prompter.done());
        QCOMPARE(c.prompter.shown[1].text, QStringLiteral("5a\nLöschen?"));
        QCOMPARE(c.prompter.shown[1].title, QStringLiteral("Löschen"));
        if (answers.size() == 2)
            QCOMPARE(c.prompter.shown[2].text,
                     QStringLiteral("Die Klasse 5a enthält noch Schüler.\nTrotzdem löschen?"));
        QCOMPARE(QFileInfo::exists(c.path(QStringLiteral("5a07.quk"))), !deleted);
        QCOMPARE(c.listedClasses(), deleted ? QStringList{"6b"} : (QStringList{"5a", "6b"}));
        QVERIFY(QFileInfo::exists(c.path(QStringLiteral("m5a.n07"))));
    }
};

QTEST_MAIN(TestClassDialog)
#include "test_classdialog.moc"
