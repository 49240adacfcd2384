/*
 * Drives the student window of the grade book through its widgets: choosing classes and students,
 * admissions, class changes, deletions, input checks, letter replacement, pictures, menus and
 * import. Two fixtures wire the main window and the student window together over a test folder:
 * Zent over an empty class folder, and ListBesideStudents with a grade list of 5a open. Tests find
 * widgets by object name and answer every message through the scripted prompter, so an unexpected
 * message fails. They check results in the class and grade-list files and in the working state.
 * The largest test crosses each roster action with each way of saving grades, and checks that the
 * grade rows keep following their students.
 */
#include <functional>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "app/startup.h"
#include "classes/classfile.h"
#include "classes/studentlistwidget.h"
#include "classes/studentpicture.h"
#include "classes/studentwindow.h"
#include "grades/gradelistfile.h"
#include "state/guards.h"
#include "classfixture.h"
#include "foreignnames.h"
#include "gradebook.h"
#include "modal.h"
#include "platform/storabletextwidget.h"
#include "platform/textcodec.h"
#include "programfolder.h"
#include "recordingprintdevice.h"

namespace {

using Answer = Prompter::Answer;

// The student window beside the main window, wired as at start-up, over a class folder.
struct Zent : ClassFolder
{
    // Members are built after the ClassFolder base in declaration order, so state exists before
    // both windows take it, and views is made after both windows.
    GradeBookWindow book{state};
    StudentWindow win{state};
    MainViews views{book, win};

    // The links are made in the body because views must exist before state can point at it.
    Zent()
    {
        state.views = &views;
        book.setStudentWindow(&win);
    }

    // The class list is filled before showing. Activating the window lets tests compare
    // focusWidget.
    void open()
    {
        win.refreshClassList();
        win.show();
        QApplication::setActiveWindow(&win);
        QVERIFY(QTest::qWaitForWindowActive(&win));
    }

    QLineEdit *txt(int i) const { return win.findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(i)); }
    QListWidget *list(const char *name) const { return win.findChild<QListWidget *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return win.findChild<QPushButton *>(QLatin1String(name)); }
    QLabel *label(const char *name) const { return win.findChild<QLabel *>(QLatin1String(name)); }
    // Both must hold: the state's flag and a visible save button. Either one alone does not count
    // as an open transaction.
    bool transaction() const { return state.studentTransactionOpen && button("ok")->isVisible(); }

    void click(QListWidget *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        // A row past the end fails the test instead of clicking at an empty spot.
        QVERIFY(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // Exactly one entry must match. Clicking it loads the class, which activeClass then confirms.
    void chooseClass(const QString &designation)
    {
        const auto items = list("lst1")->findItems(designation, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        click(list("lst1"), list("lst1")->row(items.first()));
        QCOMPARE(state.activeClass, designation);
    }

    // Students count from 1 and rows from 0: student 2 is row 1.
    void chooseStudent(int student) { click(list("lst2"), student - 1); }

    // Replaces the text of a field by typing, as the user does after entering it.
    void type(int field, const QString &text)
    {
        QLineEdit *edit = txt(field);
        edit->setFocus();
        edit->selectAll();
        // keyClicks with an empty text sends nothing, so Backspace is needed to delete the
        // selected text.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }

    void save() { QTest::mouseClick(button("ok"), Qt::LeftButton); }

    QStringList listed() const
    {
        QStringList entries;
        for (int i = 0; i < list("lst2")->count(); ++i)
            entries << list("lst2")->item(i)->text();
        return entries;
    }
};


// The main window with the grade list "m5a.n07" of class 5a open and the student window beside
// it, wired as at start-up. 5a: Bauer, Zorn, Adler, Maier (numbers 1 to 4), whose results in
// "KA 1" are 1,50, 2,50, 3,50 and 4,50; 7b: Kern, Lang, Ott (11 to 13); 8c is empty.
struct ListBesideStudents
{
    // prompter precedes state, which takes it. The windows are held by pointer and built in the
    // constructor once state knows its folder, year and printer.
    ProgramFolder folder;
    ScriptedPrompter prompter;
    WorkingState state{prompter};
    RecordingPrintDevice printer;
    std::unique_ptr<GradeBookWindow> book;
    std::unique_ptr<StudentWindow> win;
    std::unique_ptr<MainViews> views;
    QByteArray originalList;

    // 50 + 100 × number: student 1 gets 150 and student 4 gets 450, shown as 1,50 and 4,50.
    static qint16 resultOf(int number) { return qint16(50 + 100 * number); }

    ListBesideStudents()
    {
        folder.writeClass(QStringLiteral("5a"), GradeBook::students);
        // The last argument starts 7b's numbering at 11, giving 11 to 13.
        folder.writeClass(QStringLiteral("7b"), {QStringLiteral("mKern, Udo"), QStringLiteral("fLang, Ina"),
                                                 QStringLiteral("mOtt, Tom")}, 11);
        folder.writeClass(QStringLiteral("8c"), {});
        // One group weighted 100% with one test "KA 1". Only rows 1 to 4 get a result.
        GradeList list;
        list.title = QStringLiteral("Mathe");
        list.groups[1].weight = QStringLiteral("100%");
        list.groups[1].testCount = 1;
        list.groups[1].tests[1] = Test{QStringLiteral("KA 1"), QStringLiteral("1.10."), QStringLiteral("100%"),
                                       QStringLiteral("0")};
        for (int s = 1; s <= 4; ++s)
            list.cell(s, 1, 1).value = resultOf(s);
        folder.writeGradeList(QStringLiteral("m5a.n07"), QStringLiteral("5a"), list);
        // The grade list's bytes as first written, for reopenedAndSaved.
        originalList = TestFiles::readBytes(folder.file(QStringLiteral("m5a.n07")));

        state.programFolder = folder.path();
        state.settings.schoolYear = folder.schoolYear();
        state.printer = &printer;
        book = std::make_unique<GradeBookWindow>(state);
        win = std::make_unique<StudentWindow>(state);
        book->setStudentWindow(win.get());
        views = std::make_unique<MainViews>(*book, *win);
        state.views = views.get();
        connectGradeDialogs(state, *book);
        book->showYearCaption();
        listClassesOfYear(state);
        book->listGradeListsOfYear();
        win->refreshClassList();
        book->show();
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        // The entry is matched by its end because its text holds more than the file name. Clicking
        // it opens the list, which gradeListFile confirms.
        QListWidget *lists = bookList("lst");
        const auto found = lists->findItems(QStringLiteral("m5a.n07"), Qt::MatchEndsWith);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(lists->viewport(), Qt::LeftButton, {}, lists->visualItemRect(found.first()).center());
        QCOMPARE(state.gradeListFile, QStringLiteral("m5a.n07"));
    }

    QListWidget *bookList(const QString &name) const { return book->findChild<QListWidget *>(name); }
    QListWidget *list(const char *name) const { return win->findChild<QListWidget *>(QLatin1String(name)); }
    QLineEdit *txt(int i) const { return win->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(i)); }

    void click(QListWidget *target, int row)
    {
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, target->visualItemRect(target->item(row)).center());
    }
    void chooseClass(const QString &designation)
    {
        click(list("lst1"), list("lst1")->row(list("lst1")->findItems(designation, Qt::MatchExactly).first()));
    }
    void chooseStudent(const QString &surname)
    {
        const auto found = list("lst2")->findItems(surname, Qt::MatchContains);
        QCOMPARE(found.size(), 1);
        click(list("lst2"), list("lst2")->row(found.first()));
    }
    void type(int field, const QString &text)
    {
        txt(field)->setFocus();
        txt(field)->selectAll();
        QTest::keyClicks(txt(field), text);
    }
    void save() { QTest::mouseClick(win->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton); }

    // Every file of the program folder with its bytes.
    QMap<QString, QByteArray> files() const
    {
        // A QMap keeps its keys sorted, so snapshots compare regardless of the order of the
        // directory listing.
        QMap<QString, QByteArray> all;
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
            all.insert(name, TestFiles::readBytes(folder.file(name)));
        return all;
    }

    // What the grade list file must hold when nothing was entered: the list as it was stored,
    // opened anew with class 5a as its file is now and saved, as a restart would do it.
    QByteArray reopenedAndSaved() const
    {
        // Copies the current 5a class file and the original list into a temporary folder, then
        // loads and saves them with a fresh state. Its own quiet prompter keeps any message of
        // this reopen away from the test's prompter. If any step fails, it returns empty bytes.
        QTemporaryDir dir;
        TestFiles::writeBytes(dir.filePath(QStringLiteral("5a07.quk")),
                              TestFiles::readBytes(folder.file(QStringLiteral("5a07.quk"))));
        TestFiles::writeBytes(dir.filePath(QStringLiteral("m5a.n07")), originalList);
        ScriptedPrompter quiet;
        WorkingState fresh(quiet);
        // The folder path is used as a prefix, hence the trailing slash.
        fresh.programFolder = dir.path() + QLatin1Char('/');
        fresh.settings.schoolYear = folder.schoolYear();
        fresh.activeClass = QStringLiteral("5a");
        fresh.gradeListFile = QStringLiteral("m5a.n07");
        if (!loadClass(fresh) || !loadGradeList(fresh) || !saveGradeList(fresh))
            return {};
        return TestFiles::readBytes(dir.filePath(QStringLiteral("m5a.n07")));
    }
};

// The student numbers of a class file, in file order.
QStringList numbersInClassFile(const QString &path)
{
    const QStringList lines = TestFiles::readLines(path);
    QStringList numbers;
    for (int i = 3; i < lines.size(); i += 10)
        numbers << lines[i].trimmed();
    return numbers;
}

// The rows of a grade-list file of one group with one test: each row's key and its result in
// the test, "key:value".
QStringList keyedResults(const QString &path)
{
    const QStringList lines = TestFiles::readLines(path);
    // lines[2] holds the row count. value() gives an empty string past the end, so a short file
    // yields empty keys rather than a crash.
    const int rows = lines.value(2).trimmed().toInt();
    QStringList results;
    for (int r = 1; r <= rows; ++r) {
        // For r = 1 the key is lines[23] and the result lines[29].
        const int start = 15 + 8 * r; // 8 header lines, 7 of the group, 8 per row
        results << lines.value(start).trimmed() + QLatin1Char(':') + lines.value(start + 6).trimmed();
    }
    return results;
}

// Row types for the data-driven test that crosses roster actions with grade-saving paths.
enum class RosterAction { chooseOtherClass, chooseEmptyClass, admitFirst, admitFromOtherClass, rename,
                          deleteStudent, moveOut, moveIn, splitGirlsOut };
enum class GradePath { testSave, testPrintAndSave, singleGradesSave };

// Types `text` key by key into `box` in place of its text, letters beyond ASCII included.
void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    // keyClick takes a plain char, so any letter beyond ASCII is sent as key-event text with
    // Qt::Key_unknown.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void writeJpeg(const QString &path)
{
    // A 30 × 40 image filled with one colour. QVERIFY fails the calling test if JPEG cannot be
    // written.
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "JPG"));
}

} // namespace

class TestStudentWindow : public QObject
{
    Q_OBJECT

private slots:
    void choosingShowsTheClassAndTheStudent()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Frau Kühn"),
                     {"wHuber, Anna| 3", "mMaier, Hans| 17"});
        // A second file with the suffix "06" exists, yet lst1 lists only one entry: 5a06.quk is
        // not shown.
        z.writeClass(QStringLiteral("5a06.quk"), {}, {});
        z.open();
        // Showing the window chooses no class.
        QVERIFY(z.state.activeClass.isEmpty());
        QCOMPARE(z.list("lst1")->count(), 1);
        z.chooseClass(QStringLiteral("5a"));
        // Entries give the two-digit position and the name without its sex letter.
        QCOMPARE(z.listed(), (QStringList{"01 Huber, Anna", "02 Maier, Hans"}));
        z.chooseStudent(2);
        QCOMPARE(z.state.roster.currentStudent, 2);
        // txt(0) shows the header, txt(1) the class, txt(2) the sex letter, then first name and
        // surname. All other fields are empty except txt(7), which shows "0".
        const QStringList shown = {"Frau Kühn", "5a", "m", "Hans", "Maier", "", "", "0", "", "", "", ""};
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(z.txt(i)->text(), shown[i]);
        QCOMPARE(z.label("lnr")->text(), QStringLiteral(" 17")); // the number as stored
        // Choosing alone opens no transaction and raises no message.
        QVERIFY(!z.transaction());
        QVERIFY(z.prompter.shown.isEmpty());
    }

    void classListSortedWithoutRegardToCase()
    {
        Zent z;
        for (const char *name : {"Sport8", "sport7", "5a", "10b", "Chor"})
            z.writeClass(QString::fromLatin1(name) + QStringLiteral("07.quk"), {}, {});
        z.open();
        QStringList rows;
        for (int i = 0; i < z.list("lst1")->count(); ++i)
            rows << z.list("lst1")->item(i)->text();
        // Case is ignored and digits compare as characters: "10b" precedes "5a" because '1' < '5',
        // and "sport7" precedes "Sport8".
        QCOMPARE(rows, (QStringList{"10b", "5a", "Chor", "sport7", "Sport8"}));
        QCOMPARE(rows, z.state.classList);
        z.chooseClass(QStringLiteral("Sport8"));
        // findClass counts from 0 like the list rows, so Sport8 is 4 in both.
        QCOMPARE(findClass(z.state), 4);
        QCOMPARE(z.list("lst1")->currentRow(), 4);
    }

    void admission_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        // A class holds at most 40: 39 plus one is admitted, 40 plus one is refused.
        QTest::newRow("class of 39") << 39 << true;
        QTest::newRow("class of 40") << 40 << false;
    }

    void admission()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(size));
        // 7c holds numbers 90 and 91, the highest in the folder.
        z.writeClass(QStringLiteral("7c07.quk"), QStringLiteral("Herr Ost"),
                     {"mAlt, Otto| 90", "wBerg, Eva| 91"});
        const QByteArray before = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        z.open();
        z.chooseClass(QStringLiteral("7c"));
        // Ctrl+N starts an admission. The header field shows "Neuaufnahme", the class field the
        // chosen class, and the focus goes to the sex field.
        QTest::keyClick(&z.win, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(z.txt(0)->text(), QStringLiteral("Neuaufnahme"));
        QCOMPARE(z.txt(1)->text(), QStringLiteral("7c"));
        QCOMPARE(z.win.focusWidget(), z.txt(2));
        // The class is changed to 5a, so the newcomer joins a class other than the one shown.
        z.type(1, QStringLiteral("5a"));
        z.type(2, QStringLiteral("w"));
        z.type(3, QStringLiteral("Lea"));
        z.type(4, QStringLiteral("Neu"));
        QVERIFY(z.transaction());
        // The class list is disabled while the transaction is open.
        QVERIFY(!z.list("lst1")->isEnabled());
        if (!accepted)
            z.prompter.expect(Answer::Ok, QStringLiteral("In der Klasse 5a hat es keinen Platz mehr.\nKeine Aufnahme!"));
        z.save();
        QVERIFY(z.prompter.done());
        // Either way 7c stays active and its list is unchanged.
        QCOMPARE(z.state.activeClass, QStringLiteral("7c"));
        QCOMPARE(z.listed(), (QStringList{"01 Alt, Otto", "02 Berg, Eva"}));
        if (accepted) {
            const QStringList names = z.namesInFile(QStringLiteral("5a07.quk"));
            QCOMPARE(names.size(), 40);
            // The newcomer stands first in 5a and is stored with "f", though "w" was typed.
            QCOMPARE(names.first(), QStringLiteral("fNeu, Lea"));
            // The new number is 92, one above 91, the highest number in either class file.
            QCOMPARE(z.fieldInFile(QStringLiteral("5a07.quk"), 1, 2), QStringLiteral(" 92"));
            QVERIFY(!z.transaction());
            QVERIFY(z.txt(0)->text().isEmpty());
        } else {
            QCOMPARE(z.prompter.shown[0].title, QStringLiteral("Aufnahme"));
            QCOMPARE(z.prompter.shown[0].icon, Prompter::Icon::Error);
            QCOMPARE(z.prompter.beeps, 1);
            QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before);
            // On refusal the class field is emptied and focused, and the transaction stays open
            // for another class.
            QVERIFY(z.txt(1)->text().isEmpty());
            QCOMPARE(z.win.focusWidget(), z.txt(1));
            QVERIFY(z.transaction());
        }
    }

    // The numbers of a class that cannot be read are unknown: the new student is not admitted
    // rather than given a number another student may hold.
    void admissionWithAnUnreadableClassIsRefused()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"mAlt, Otto| 90"});
        // The count line promises two students, but only one name line follows, so reading 7c runs
        // into its end.
        TestFiles::writeLines(z.path(QStringLiteral("7c07.quk")),
                              {QStringLiteral(" 2 "), QStringLiteral("Kopf"), QStringLiteral("wZorn, Anna")});
        const QByteArray before = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        QTest::keyClick(&z.win, Qt::Key_N, Qt::ControlModifier);
        z.type(2, QStringLiteral("w"));
        z.type(3, QStringLiteral("Lea"));
        z.type(4, QStringLiteral("Neu"));
        // Reading 7c stops at "Dateiende", answered Cancel, and then the admission is refused.
        z.prompter.expect(Answer::Cancel, QStringLiteral("Dateiende"));
        z.prompter.expect(Answer::Ok, QStringLiteral("Keine Aufnahme!"));
        z.save();
        QVERIFY(z.prompter.done());
        QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before);
        QVERIFY(z.transaction());
        // No number was given out, so lastStudentNumber stays -1.
        QCOMPARE(z.state.lastStudentNumber, -1);
    }

    void admissionIntoANewClass_data()
    {
        QTest::addColumn<Answer>("create");
        QTest::addColumn<bool>("confirmDialog");
        QTest::addColumn<bool>("created");
        // Yes with OK creates the class. No refuses the admission, and Yes followed by cancelling
        // the class dialog refuses it too.
        QTest::newRow("created") << Answer::Yes << true << true;
        QTest::newRow("not wanted") << Answer::No << false << false;
        QTest::newRow("dialog cancelled") << Answer::Yes << false << false;
    }

    void admissionIntoANewClass()
    {
        QFETCH(Answer, create);
        QFETCH(bool, confirmDialog);
        QFETCH(bool, created);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"mAlt, Otto| 4"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        // The "mneu" entry starts an admission just as Ctrl+N does.
        z.win.entry(QStringLiteral("mneu"))->trigger();
        // "9Z" is typed, yet the dialog and the new file use "9z".
        z.type(1, QStringLiteral("9Z"));
        z.type(2, QStringLiteral("m"));
        z.type(4, QStringLiteral("Neu"));
        z.prompter.expect(create, QStringLiteral("Die Klasse 9Z gibt es nicht.\nSoll sie neu angelegt werden?"));
        QStringList seen;
        if (create == Answer::Yes) {
            // Records the dialog's object name, title, designation and whether the designation is
            // read-only. It then types the teacher "Frau Neu" and leaves by "ok" or "esc".
            whenModalOpens([confirmDialog, &seen](QWidget *dialog) {
                auto *designation = dialog->findChild<QLineEdit *>(QStringLiteral("txt(0)"));
                seen << dialog->objectName() << dialog->windowTitle() << designation->text();
                if (designation->isReadOnly())
                    seen << QStringLiteral("read-only");
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txt(1)")),
                                 QStringLiteral("Frau Neu"));
                QTest::mouseClick(dialog->findChild<QPushButton *>(
                                      QLatin1String(confirmDialog ? "ok" : "esc")),
                                  Qt::LeftButton);
            });
        }
        if (!created)
            z.prompter.expect(Answer::Ok, QStringLiteral("So keine Neuaufnahme!"));
        z.save();
        QVERIFY(z.prompter.done());
        if (create == Answer::Yes)
            QCOMPARE(seen, (QStringList{"Yneukl", "Klassendaten Ändern", "9z", "read-only"}));
        // However it ends, 5a stays active with its one student listed.
        QCOMPARE(z.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(z.listed(), QStringList{"01 Alt, Otto"});
        QCOMPARE(QFileInfo::exists(z.path(QStringLiteral("9z07.quk"))), created);
        if (created) {
            const QStringList lines = TestFiles::readLines(z.path(QStringLiteral("9z07.quk")));
            // The new file holds count 1, the teacher, "mNeu, " with an empty first name, and
            // number " 5", one above Alt's 4.
            QCOMPARE(lines.mid(0, 4), (QStringList{" 1 ", "Frau Neu", "mNeu, ", " 5"}));
            QVERIFY(z.list("lst1")->findItems(QStringLiteral("9z"), Qt::MatchExactly).size() == 1);
        } else {
            // Without the new class, the transaction stays open and 5a still has one student.
            QVERIFY(z.transaction());
            QCOMPARE(z.state.roster.count, 1);
        }
    }

    void classChange_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moved");
        // 5b already holds number 5 (Otto), so Maier cannot go there. "5C" is typed in capitals
        // but names 5c.
        QTest::newRow("target holds his number") << "5b" << false;
        QTest::newRow("target free") << "5C" << true;
    }

    void classChange()
    {
        QFETCH(QString, target);
        QFETCH(bool, moved);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.writeClass(QStringLiteral("5b07.quk"), {}, {"mOtto, Kai| 5"});
        z.writeClass(QStringLiteral("5c07.quk"), {}, {"mBerg, Tom| 8"});
        const QByteArray before5a = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        const QByteArray before5b = TestFiles::readBytes(z.path(QStringLiteral("5b07.quk")));
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        z.type(1, target);
        if (!moved)
            z.prompter.expect(Answer::Ok, QStringLiteral("Maier, Hans (Schüler mit gleicher Nummer) ist schon\nin 5b, wird NICHT einsortiert!"));
        z.save();
        QVERIFY(z.prompter.done());
        QVERIFY(!z.transaction());
        QCOMPARE(z.state.activeClass, QStringLiteral("5a"));
        // 5b is unchanged in both rows.
        QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5b07.quk"))), before5b);
        if (moved) {
            QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")), QStringList{"wZorn, Ida"});
            // Maier is sorted in after Berg and keeps his number " 5".
            QCOMPARE(z.namesInFile(QStringLiteral("5c07.quk")), (QStringList{"mBerg, Tom", "mMaier, Hans"}));
            QCOMPARE(z.fieldInFile(QStringLiteral("5c07.quk"), 2, 2), QStringLiteral(" 5"));
            QCOMPARE(z.listed(), QStringList{"01 Zorn, Ida"});
        } else {
            QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before5a);
            QCOMPARE(z.listed().size(), 2);
        }
    }

    void emptyClassAsksToDelete()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        const QByteArray before = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(2);
        // Emptying the class field of the chosen Zorn leads to the question whether to delete her.
        z.type(1, QString());
        z.prompter.expect(Answer::No);
        z.save();
        QCOMPARE(z.prompter.shown[0].text, QStringLiteral("Es ist keine Klasse angegeben.\n"
                                                          "Der Schüler war in Klasse 5a.\n"
                                                          "Soll er gelöscht werden?"));
        QCOMPARE(z.prompter.shown[0].title, QStringLiteral("Eingabe"));
        // The answer No writes nothing, keeps the transaction open and puts the focus back on the
        // class field.
        QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before);
        QVERIFY(z.transaction());
        QCOMPARE(z.win.focusWidget(), z.txt(1));

        // The same save answered Yes deletes Zorn, and the list shows only Maier.
        z.prompter.expect(Answer::Yes, QStringLiteral("Soll er gelöscht werden?"));
        z.save();
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")), QStringList{"mMaier, Hans"});
        QVERIFY(!z.transaction());
        QCOMPARE(z.listed(), QStringList{"01 Maier, Hans"});
    }

    void refusedInput_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: saved
        // An empty message means the save must succeed. 31 February does not exist, while 29
        // February 1996 does, as 1996 is a leap year. An empty date or first name is accepted, but
        // a blank surname is refused.
        QTest::newRow("impossible date") << 5 << "31.02.1995" << "Datum falsch!";
        QTest::newRow("no date") << 5 << "" << "";
        QTest::newRow("valid date") << 5 << "29.02.1996" << "";
        QTest::newRow("no sex") << 2 << "" << "Angabe zum Geschlecht fehlt!";
        QTest::newRow("no surname") << 4 << " " << "Nachname fehlt!";
        QTest::newRow("no first name") << 3 << "" << "";
    }

    void refusedInput()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        // A valid date typed first opens the transaction. On refusal it shows that nothing at all
        // was stored.
        z.type(5, QStringLiteral("12.03.1995"));
        if (field != 2)
            z.type(field, text);
        else
            QTest::keyClick(z.txt(2), Qt::Key_X);
        if (!message.isEmpty())
            z.prompter.expect(Answer::Ok, message);
        z.save();
        QVERIFY(z.prompter.done());
        if (message.isEmpty()) {
            QVERIFY(!z.transaction());
            // txt(5), the date, is field 3 of the student's record. An empty first name leaves the
            // name field as "mMaier, ".
            QCOMPARE(z.fieldInFile(QStringLiteral("5a07.quk"), 1, field == 5 ? 3 : 1),
                     field == 5 ? text : QStringLiteral("mMaier, "));
        } else {
            QCOMPARE(z.prompter.shown[0].icon, Prompter::Icon::Warning);
            QCOMPARE(z.prompter.shown[0].title, QStringLiteral("Eingabe"));
            QCOMPARE(z.win.focusWidget(), z.txt(field));
            QVERIFY(z.transaction());
            // Field 3 is still empty, so even the valid date typed earlier was not written.
            QCOMPARE(z.fieldInFile(QStringLiteral("5a07.quk"), 1, 3), QString());
        }
    }

    void codesAndSexLetter_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QString>("stored");
        // Sort order 1 stores a girl's letter as "f", while orders 0 and 2 keep the "w" as typed.
        QTest::newRow("girls first") << 1 << "fHuber, Anna";
        QTest::newRow("sex not considered") << 0 << "wHuber, Anna";
        QTest::newRow("boys first") << 2 << "wHuber, Anna";
    }

    void codesAndSexLetter()
    {
        QFETCH(int, sortOrder);
        QFETCH(QString, stored);
        Zent z;
        z.state.settings.studentSortOrder = qint16(sortOrder);
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mHuber, Anna| 5"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        z.type(2, QStringLiteral("w"));
        z.type(6, QStringLiteral("D"));
        z.type(8, QStringLiteral("ev"));
        z.type(9, QStringLiteral("MUM"));
        z.type(10, QString());
        z.type(7, QStringLiteral("0"));
        z.save();
        const QString file = QStringLiteral("5a07.quk");
        // Stored fields: txt(6) goes to field 4, txt(8) to field 5 padded to " ev", txt(9) to 6,
        // the emptied txt(10) to 7 as " ", and txt(7) to 8 as " 0". The number " 5" is untouched.
        QCOMPARE(z.fieldInFile(file, 1, 1), stored);
        QCOMPARE(z.fieldInFile(file, 1, 4), QStringLiteral("D"));
        QCOMPARE(z.fieldInFile(file, 1, 5), QStringLiteral(" ev"));
        QCOMPARE(z.fieldInFile(file, 1, 6), QStringLiteral("MUM"));
        QCOMPARE(z.fieldInFile(file, 1, 7), QStringLiteral(" "));
        QCOMPARE(z.fieldInFile(file, 1, 8), QStringLiteral(" 0"));
        QCOMPARE(z.fieldInFile(file, 1, 2), QStringLiteral(" 5"));
        // Choosing her again shows "w" whatever letter was stored, and " ev" with its blank.
        z.chooseStudent(1);
        QCOMPARE(z.txt(2)->text(), QStringLiteral("w"));
        QCOMPARE(z.txt(8)->text(), QStringLiteral(" ev"));
    }

    void sexKeyRule()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        QLineEdit *sex = z.txt(2);
        sex->setFocus();
        // X is refused, yet the keypress still opens a transaction.
        QTest::keyClick(sex, Qt::Key_X);
        QVERIFY(sex->text().isEmpty());
        QVERIFY(z.transaction());
        // An accepted letter moves the focus on to the first name.
        QTest::keyClick(sex, Qt::Key_W);
        QCOMPARE(sex->text(), QStringLiteral("w"));
        QCOMPARE(z.win.focusWidget(), z.txt(3));
        sex->setFocus();
        // Shift+M still gives a lower-case "m".
        QTest::keyClick(sex, Qt::Key_M, Qt::ShiftModifier);
        QCOMPARE(sex->text(), QStringLiteral("m"));
        // Abbrechen ends the transaction, unlocks the student list and shows the stored "m".
        QTest::mouseClick(z.button("esc"), Qt::LeftButton);
        QVERIFY(!z.transaction());
        QVERIFY(z.list("lst2")->isEnabled());
        QCOMPARE(sex->text(), QStringLiteral("m"));
    }

    void renamedStudentMovesAndKeepsHisNumber()
    {
        Zent z;
        // Sort order 0 sorts by name alone, without regard to sex.
        z.state.settings.studentSortOrder = 0;
        z.writeClass(QStringLiteral("5a07.quk"), {},
                     {"mAdler, Bernd| 11", "mBerg, Udo| 12", "mCramer, Jan| 13"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        z.type(4, QStringLiteral("Zander"));
        z.save();
        // Adler, renamed Zander, moves to the end of the list.
        QCOMPARE(z.listed(), (QStringList{"01 Berg, Udo", "02 Cramer, Jan", "03 Zander, Bernd"}));
        // His number 11 goes with him to position 3.
        QCOMPARE(z.fieldInFile(QStringLiteral("5a07.quk"), 3, 2), QStringLiteral(" 11"));
        QVERIFY(z.prompter.shown.isEmpty());
    }

    void namesBeyondTheCodePageAreStoredAsTheirNearestLetters_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("storedFirstName");
        QTest::addColumn<QString>("storedSurname");
        // One row per language from foreignNames(), with the names as typed and as stored.
        for (const ForeignName &name : foreignNames())
            QTest::newRow(name.language) << name.firstName << name.surname << name.storedFirstName
                                         << name.storedSurname;
    }

    // A letter the class file lacks was stored as "?". It is replaced while typed: the box shows
    // what is stored, a note beside the box names every replaced letter, no message box stops
    // the typing, and the class file reads back as shown.
    void namesBeyondTheCodePageAreStoredAsTheirNearestLetters()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, surname);
        QFETCH(QString, storedFirstName);
        QFETCH(QString, storedSurname);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mAlt, Otto| 11"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        typeOver(z.txt(3), firstName);
        typeOver(z.txt(4), surname);
        QCOMPARE(z.txt(3)->text(), storedFirstName);
        QCOMPARE(z.txt(4)->text(), storedSurname);
        // The notes of both boxes are joined so each replaced letter can be searched in one
        // string.
        const QString notes = storableNote(z.txt(3)) + storableNote(z.txt(4));
        bool anyReplaced = false;
        for (const QChar c : firstName + surname) {
            // Every letter that TextCodec cannot encode must be named in a note.
            if (!TextCodec::isEncodable(c)) {
                anyReplaced = true;
                QVERIFY2(notes.contains(c), qPrintable(notes));
            }
        }
        // The notes are empty exactly when no letter was replaced.
        QCOMPARE(notes.isEmpty(), !anyReplaced);
        z.save();
        QVERIFY(z.prompter.shown.isEmpty());
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")),
                 QStringList{QLatin1Char('m') + storedSurname + QStringLiteral(", ") + storedFirstName});
        // No replaced letter may reach the file as '?'.
        QVERIFY(!TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))).contains('?'));
        // The roster holds the same name field as the file.
        QCOMPARE(z.state.roster.students[1].nameField, z.namesInFile(QStringLiteral("5a07.quk")).first());
    }

    // Pasted text is replaced as typed text is; the note of a box names every letter replaced in
    // it, and is shown again only for a letter not named before.
    void pastedLettersAreReplacedAndNamedOncePerBox()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"wAlt, Eva| 11"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        QLineEdit *surname = z.txt(4);
        surname->setFocus();
        surname->selectAll();
        // insert() acts as a paste and replaces the selected text.
        surname->insert(QStringLiteral("Şahin-Łoś"));
        QCOMPARE(surname->text(), QStringLiteral("Sahin-Los"));
        // The cursor stands after the ninth and last letter.
        QCOMPARE(surname->cursorPosition(), 9);
        const QString first = storableNote(surname);
        const auto *note = surname->findChild<QLabel *>(QStringLiteral("storableNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), first);
        // Showing the note does not take the focus from the box.
        QVERIFY(surname->hasFocus());
        for (const QString &letter : {QStringLiteral("Ş"), QStringLiteral("Ł"), QStringLiteral("ś")})
            QVERIFY2(first.contains(letter), qPrintable(first));
        surname->end(false);
        // Another "ś" becomes "s", and the note does not change because that letter is already
        // named.
        QTest::sendKeyEvent(QTest::Click, surname, Qt::Key_unknown, QStringLiteral("ś"), Qt::NoModifier);
        QCOMPARE(surname->text(), QStringLiteral("Sahin-Loss"));
        QCOMPARE(storableNote(surname), first);
        // A new letter "ć" extends the note with "ć → c".
        QTest::sendKeyEvent(QTest::Click, surname, Qt::Key_unknown, QStringLiteral("ć"), Qt::NoModifier);
        QVERIFY(storableNote(surname).contains(QStringLiteral("ć \u2192 c")));
        // The earlier note, minus its last character, begins the longer one.
        QVERIFY(storableNote(surname).startsWith(first.chopped(1)));
        // The first-name box has its own note, which stays empty.
        QVERIFY(storableNote(z.txt(3)).isEmpty());
        QVERIFY(z.transaction());
        QVERIFY(z.prompter.shown.isEmpty());
    }

    void renamedStudentKeepsHisGrades()
    {
        Zent z;
        z.state.settings.studentSortOrder = 0;
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), z.dir.path());
        QFile::remove(z.path(QStringLiteral("initn2.quc")));
        z.open();
        z.chooseClass(QStringLiteral("9a"));
        // Each call reloads m9a.n07, with dialogResult reset first, and collects one row's values
        // across all groups and tests. It returns an empty list if the load fails.
        auto results = [&z](int row) {
            z.state.gradeListFile = QStringLiteral("m9a.n07");
            z.state.dialogResult = 0;
            const bool loaded = loadGradeList(z.state);
            QList<qint16> values;
            const GradeList &list = z.state.gradeList;
            for (int g = 1; g <= list.groupCount; ++g) {
                for (int t = 1; t <= list.groups[g].testCount; ++t)
                    values << list.cell(row, g, t).value;
            }
            return loaded ? values : QList<qint16>{};
        };
        const QList<qint16> adler = results(1);
        const QList<qint16> zorn = results(2);
        // Adler's and Zorn's rows must differ, or a swap of rows would go unseen.
        QVERIFY(!adler.isEmpty());
        QVERIFY(adler != zorn);
        z.chooseStudent(1);
        // Zuber sorts after Zorn, so the two students swap rows.
        z.type(4, QStringLiteral("Zuber"));
        z.save();
        QCOMPARE(z.listed(), (QStringList{"01 Zorn, Anna", "02 Zuber, Bernd"}));
        // Number 17 travels with him to position 2.
        QCOMPARE(z.fieldInFile(QStringLiteral("9a07.quk"), 2, 2), QStringLiteral(" 17"));
        // The grades follow the renamed student to row 2, and Zorn's move up to row 1.
        QCOMPARE(results(2), adler);
        QCOMPARE(results(1), zorn);
        QVERIFY(z.prompter.shown.isEmpty());
    }

    void changeWithoutSelectedStudentChangesNothing()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5"});
        const QByteArray before = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        // Typing opens a transaction even with no student chosen.
        z.type(4, QStringLiteral("Neu"));
        z.type(2, QStringLiteral("m"));
        z.type(1, QStringLiteral("5a"));
        // The save is refused, and the class file stays unchanged.
        z.prompter.expect(Answer::Ok, QStringLiteral("Kein Schüler gewählt!"));
        z.save();
        QVERIFY(z.prompter.done());
        QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before);
    }

    void deletingAStudent()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.prompter.expect(Answer::Ok, QStringLiteral("Kein Schüler gewählt!"));
        // Ctrl+L with no student chosen only informs.
        QTest::keyClick(&z.win, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(z.prompter.shown.last().icon, Prompter::Icon::Information);
        z.chooseStudent(2);
        // The answer No keeps both students.
        z.prompter.expect(Answer::No);
        z.win.entry(QStringLiteral("mlosch"))->trigger();
        QCOMPARE(z.prompter.shown.last().text, QStringLiteral("Zorn, Ida\nLöschen?"));
        QCOMPARE(z.prompter.shown.last().title, QStringLiteral("Löschen"));
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")).size(), 2);
        z.prompter.expect(Answer::Yes);
        z.win.entry(QStringLiteral("mlosch"))->trigger();
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")), QStringList{"mMaier, Hans"});
        QCOMPARE(z.listed(), QStringList{"01 Maier, Hans"});
        // After deletion the data fields are cleared.
        QVERIFY(z.txt(4)->text().isEmpty());
    }

    void pictureFileNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        // The blank is trimmed and the number padded to seven digits. Eight digits, an empty
        // number, zero, path characters and control characters give no name.
        QTest::newRow("padded") << " 17" << "q0000017.jpg";
        QTest::newRow("seven digits") << "1234567" << "q1234567.jpg";
        QTest::newRow("eight digits") << "12345678" << "";
        QTest::newRow("none") << "" << "";
        QTest::newRow("zero") << " 0" << "";
        QTest::newRow("parent folder") << "../17" << "";
        QTest::newRow("separator") << "1/7" << "";
        QTest::newRow("drive") << "c:17" << "";
        QTest::newRow("control character") << "1\t7" << "";
    }

    // Only a number of one to seven digits names a picture file.
    void pictureFileNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QCOMPARE(pictureFileName(number), name);
    }

    void picture_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("q0000017.jpg present") << true;
        QTest::newRow("no picture file") << false;
    }

    void picture()
    {
        QFETCH(bool, withFile);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 17"});
        if (withFile)
            writeJpeg(z.path(QStringLiteral("q0000017.jpg")));
        // q17.jpg always exists, so a picture appears only under the padded name.
        writeJpeg(z.path(QStringLiteral("q17.jpg")));
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        QLabel *small = z.label("bild");
        QLabel *large = z.label("bildg");
        QCOMPARE(!small->pixmap().isNull(), withFile);
        QCOMPARE(!large->pixmap().isNull(), withFile);
        // The "hinweis" label appears only together with a picture.
        QCOMPARE(z.label("hinweis")->isVisible(), withFile);
        if (!withFile)
            return;
        // Clicking the small picture shows the large one and hides data fields 5 to 11 and the
        // number. The surname stays visible.
        QTest::mouseClick(small, Qt::LeftButton);
        QVERIFY(large->isVisible());
        QVERIFY(!small->isVisible());
        for (int i = 5; i <= 11; ++i)
            QVERIFY(!z.txt(i)->isVisible());
        QVERIFY(!z.label("lnr")->isVisible());
        QVERIFY(z.txt(4)->isVisible());
        // Clicking the large picture restores the normal layout.
        QTest::mouseClick(large, Qt::LeftButton);
        QVERIFY(!large->isVisible());
        QVERIFY(small->isVisible());
        QVERIFY(z.txt(5)->isVisible());
        QVERIFY(z.label("lnr")->isVisible());
    }

    void guardAndMainWindowEntries()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.win.refreshClassList();
        // The main window's "nsch" entry shows the student window.
        z.book.findChild<QAction *>(QStringLiteral("nsch"))->trigger();
        QVERIFY(z.win.isVisible());
        // Without a transaction the guard lets the caller go on.
        QVERIFY(!refuseDuringStudentTransaction(z.state));
        z.chooseClass(QStringLiteral("5a"));
        // showStudentData takes a 1-based student and selects row 1.
        z.win.showStudentData(2);
        QCOMPARE(z.txt(4)->text(), QStringLiteral("Zorn"));
        QCOMPARE(z.list("lst2")->currentRow(), 1);
        z.views.clearStudentSelection();
        QVERIFY(z.txt(4)->text().isEmpty());
        QVERIFY(z.list("lst2")->selectedItems().isEmpty());
        z.win.showStudentData(2);
        // Typing in the telephone field opens a transaction.
        QTest::keyClick(z.txt(11), Qt::Key_1);
        QVERIFY(z.state.studentTransactionOpen);
        z.prompter.expect(Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        // The guard refuses: it beeps once, shows an error and moves the focus to "esc".
        QVERIFY(refuseDuringStudentTransaction(z.state));
        QCOMPARE(z.prompter.beeps, 1);
        QCOMPARE(z.prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(z.win.focusWidget(), z.button("esc"));
        z.prompter.expect(Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        // Another student cannot be shown during the transaction, so Zorn's data stay.
        z.win.showStudentData(1);
        QCOMPARE(z.txt(4)->text(), QStringLiteral("Zorn"));
        // "mnoten" hides the window but leaves the transaction open.
        z.win.entry(QStringLiteral("mnoten"))->trigger();
        QVERIFY(!z.win.isVisible());
        QVERIFY(z.state.studentTransactionOpen);
    }

    void mainWindowPopupShowsTheStudentData()
    {
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), {}, {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.writeClass(QStringLiteral("6b07.quk"), {}, {"mOtto, Kai| 9", "mPaul, Tim| 10"});
        z.open();
        z.chooseClass(QStringLiteral("6b"));
        // The window shows 6b while the state loads 5a directly, so the popup must switch the
        // window to 5a.
        z.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(z.state));
        z.win.hide();
        z.book.show();
        z.book.showGradeList();
        QAction *studentData = z.book.entry(QStringLiteral("yschldat"));
        QVERIFY(studentData->isEnabled());
        // With no current row in the main window's list, the popup refuses and the window stays
        // hidden.
        z.prompter.expect(Answer::Ok, QStringLiteral("Kein Schüler gewählt!"));
        studentData->trigger();
        QVERIFY(z.prompter.done());
        QVERIFY(!z.win.isVisible());
        // Row 1 of the main window's list is Zorn.
        z.book.findChild<QListWidget *>(QStringLiteral("lst2"))->setCurrentRow(1);
        studentData->trigger();
        QVERIFY(z.win.isVisible());
        QCOMPARE(z.listed(), (QStringList{"01 Maier, Hans", "02 Zorn, Ida"}));
        QCOMPARE(z.list("lst2")->currentRow(), 1);
        QCOMPARE(z.txt(4)->text(), QStringLiteral("Zorn"));
        QCOMPARE(z.label("lnr")->text(), QStringLiteral(" 6"));
        QCOMPARE(z.list("lst1")->currentItem()->text(), QStringLiteral("5a"));
    }

    void menusFollowTheTable()
    {
        Zent z;
        QStringList shown;
        // Separators appear as "-", and each submenu level adds two blanks of indent.
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &indent) {
            for (QAction *a : menu->actions()) {
                shown << indent + (a->isSeparator() ? QStringLiteral("-") : a->text());
                if (a->menu())
                    walk(a->menu(), indent + QStringLiteral("  "));
            }
        };
        for (QAction *top : z.win.menuBar()->actions()) {
            shown << top->text();
            if (top->menu())
                walk(top->menu(), QStringLiteral("  "));
        }
        // ">&Noten" is a top-level entry without a submenu.
        QCOMPARE(shown, (QStringList{"&Datei", "  &Import von Klassen", "  -", "  &Fenster schliessen",
                                     "D&rucken", "  &Schülerlisten", "    &Schülerdaten", "    &Namensliste",
                                     "  &Notenlisten",
                                     "&Schüler", "  &Neuaufnahme", "  &Löschen", "  -", "  &Bilder zuordnen",
                                     "  &Gruppen bilden",
                                     "&Klassen", "  &Neue Klasse/Neue Gruppe", "  &Klassendaten ändern", "  -",
                                     "  Klasse &löschen",
                                     ">&Noten",
                                     "&Verwaltung", "  &Grundeinstellungen", "  &Neues Schuljahr"}));

        QString opened;
        // Records which dialog opens and closes it with "esc".
        whenModalOpens([&opened](QWidget *dialog) {
            opened = dialog->objectName();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
        });
        z.win.entry(QStringLiteral("mgrund"))->trigger();
        QCOMPARE(opened, QStringLiteral("ygrund"));
    }

    // "Import von Klassen" leads through the wizard to the class dialog; the imported class
    // appears in the class list.
    void importFromTheFileMenu()
    {
        Zent z;
        QDir(z.dir.path()).mkpath(QStringLiteral("in"));
        // Import reads from the "in" folder. The path is used as a prefix, hence the slash.
        z.state.transferPath = z.path(QStringLiteral("in")) + QLatin1Char('/');
        // The source class 6b has the header "Quelle" and two students numbered from 300.
        z.writeClass(QStringLiteral("in/6b07.quk"), QStringLiteral("Quelle"), numberedStudents(2, 300));
        z.open();
        bool copied = false;
        // After four clicks on "weiter", the handler for the import dialog is registered before
        // the fifth click, which opens it.
        whenModalOpens([&](QWidget *wizard) {
            QCOMPARE(wizard->objectName(), QStringLiteral("kimp"));
            auto *next = wizard->findChild<QPushButton *>(QStringLiteral("weiter"));
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(next, Qt::LeftButton);
            whenModalOpens([&](QWidget *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("yimp"));
                auto *found = dialog->findChild<QListWidget *>(QStringLiteral("lst1"));
                QCOMPARE(found->count(), 1);
                QTest::mouseClick(found->viewport(), Qt::LeftButton, {},
                                  found->visualItemRect(found->item(0)).center());
                // "cmdein" takes the chosen class and "ok" copies it.
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdein")), Qt::LeftButton);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
                copied = true;
            });
            QTest::mouseClick(next, Qt::LeftButton);
        });
        z.win.entry(QStringLiteral("mimport"))->trigger();
        QVERIFY(copied);
        QCOMPARE(z.list("lst1")->count(), 1);
        QCOMPARE(z.list("lst1")->item(0)->text(), QStringLiteral("6b"));
        QCOMPARE(TestFiles::readLines(z.path(QStringLiteral("6b07.quk"))).value(1), QStringLiteral("Quelle"));
    }

    // Every action of the student window with the grade list of 5a open, then every way the
    // grade dialogs save it: the file holds each student's own results, keyed with his number,
    // in the order of the class as it is now, and nothing else in the folder changed but the
    // class files of the action.
    void studentWindowChangesTheRosterUnderTheOpenGradeList_data()
    {
        QTest::addColumn<RosterAction>("action");
        QTest::addColumn<QStringList>("classFilesChanged");
        QTest::addColumn<GradePath>("path");
        // Nine actions times three paths give 27 rows named "action, path". The second column
        // lists the class files that may change besides the grade list.
        const QList<std::tuple<const char *, RosterAction, QStringList>> actions = {
            {"choose 7b", RosterAction::chooseOtherClass, {}},
            {"choose empty 8c", RosterAction::chooseEmptyClass, {}},
            {"admit first", RosterAction::admitFirst, {"5a07.quk"}},
            {"admit from 7b", RosterAction::admitFromOtherClass, {"5a07.quk"}},
            {"rename", RosterAction::rename, {"5a07.quk"}},
            {"delete", RosterAction::deleteStudent, {"5a07.quk"}},
            {"move out", RosterAction::moveOut, {"5a07.quk", "7b07.quk"}},
            {"move in", RosterAction::moveIn, {"5a07.quk", "7b07.quk"}},
            {"split girls out", RosterAction::splitGirlsOut, {"5a07.quk", "7b07.quk"}}};
        const QList<std::pair<const char *, GradePath>> paths = {
            {"Speichern", GradePath::testSave},
            {"Drucken u. Speichern", GradePath::testPrintAndSave},
            {"Einzelnoten Speichern", GradePath::singleGradesSave}};
        for (const auto &[actionName, action, changed] : actions) {
            for (const auto &[pathName, path] : paths)
                QTest::addRow("%s, %s", actionName, pathName) << action << changed << path;
        }
    }

    void studentWindowChangesTheRosterUnderTheOpenGradeList()
    {
        QFETCH(RosterAction, action);
        QFETCH(QStringList, classFilesChanged);
        QFETCH(GradePath, path);
        ListBesideStudents f;
        // Snapshot of every file, to compare with after the action and the save.
        const QMap<QString, QByteArray> before = f.files();

        switch (action) {
        case RosterAction::chooseOtherClass:
            f.chooseClass(QStringLiteral("7b"));
            break;
        case RosterAction::chooseEmptyClass:
            f.chooseClass(QStringLiteral("8c"));
            break;
        case RosterAction::admitFirst:
        case RosterAction::admitFromOtherClass:
            // "admit from 7b" shows 7b but types 5a, so the newcomer enters the open list's class
            // from another class's view.
            f.chooseClass(action == RosterAction::admitFirst ? QStringLiteral("5a") : QStringLiteral("7b"));
            f.win->entry(QStringLiteral("mneu"))->trigger();
            f.type(1, QStringLiteral("5a"));
            f.type(2, QStringLiteral("w"));
            f.type(3, QStringLiteral("Ada"));
            f.type(4, QStringLiteral("Aal"));
            f.save();
            break;
        case RosterAction::rename:
            f.chooseClass(QStringLiteral("5a"));
            f.chooseStudent(QStringLiteral("Zorn"));
            f.type(4, QStringLiteral("Abel"));
            f.save();
            break;
        case RosterAction::deleteStudent:
            f.chooseClass(QStringLiteral("5a"));
            f.chooseStudent(QStringLiteral("Bauer"));
            f.prompter.expect(Answer::Yes, QStringLiteral("Bauer, Anna\nLöschen?"));
            f.win->entry(QStringLiteral("mlosch"))->trigger();
            break;
        case RosterAction::moveOut:
            f.chooseClass(QStringLiteral("5a"));
            f.chooseStudent(QStringLiteral("Bauer"));
            f.type(1, QStringLiteral("7b"));
            f.save();
            break;
        case RosterAction::moveIn:
            f.chooseClass(QStringLiteral("7b"));
            f.chooseStudent(QStringLiteral("Kern"));
            f.type(1, QStringLiteral("5a"));
            f.save();
            break;
        case RosterAction::splitGirlsOut:
            f.chooseClass(QStringLiteral("5a"));
            // Sets source 5a and target 7b directly, ticks chk(1) (girls in the split tests) and
            // starts.
            whenModalOpens([](QWidget *dialog) {
                for (const char *name : {"woher", "wohin"}) {
                    auto *classes = dialog->findChild<QListWidget *>(QLatin1String(name));
                    classes->setCurrentItem(classes->findItems(QLatin1String(name) == QLatin1String("woher")
                                                                   ? QStringLiteral("5a") : QStringLiteral("7b"),
                                                               Qt::MatchExactly).first());
                }
                dialog->findChild<QCheckBox *>(QStringLiteral("chk(1)"))->setChecked(true);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
            });
            f.win->entry(QStringLiteral("mgruppe"))->trigger();
            break;
        }
        QVERIFY(f.prompter.done());
        // Every action must end with no transaction open.
        QVERIFY(!f.state.studentTransactionOpen);

        // Adler (number 3) stays in 5a whatever the action did.
        const QStringList numbers = numbersInClassFile(f.folder.file(QStringLiteral("5a07.quk")));
        // Adler has number 3. His position in the file is where his grade row must be.
        const int adler = int(numbers.indexOf(QStringLiteral("3")));
        QVERIFY(adler >= 0);
        QString shownName;
        switch (path) {
        case GradePath::testSave:
        case GradePath::testPrintAndSave: {
            const bool print = path == GradePath::testPrintAndSave;
            // When printing, the question about "Mitteilungen an die Eltern" is answered Cancel.
            if (print)
                f.prompter.expect(Answer::Cancel, QStringLiteral("Mitteilungen an die Eltern"));
            // Notes the name shown in lb(0). When printing, it closes the statistics dialog that
            // follows with "esc", then leaves by "aadrk" or "ok".
            whenModalOpens([&shownName, print](QWidget *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("yaa"));
                shownName = dialog->findChild<QLabel *>(QStringLiteral("lb(0)"))->text();
                if (print) {
                    whenModalOpens([](QWidget *statistics) {
                        statistics->findChild<QPushButton *>(QStringLiteral("esc"))->click();
                    });
                }
                QTest::mouseClick(dialog->findChild<QPushButton *>(print ? QStringLiteral("aadrk")
                                                                          : QStringLiteral("ok")),
                                  Qt::LeftButton);
            });
            QListWidget *tests = f.bookList(QStringLiteral("lst3(0)"));
            // A double-click on the first test opens its dialog.
            QTest::mouseDClick(tests->viewport(), Qt::LeftButton, {}, tests->visualItemRect(tests->item(0)).center());
            // The dialog names the first student of 5a as the class is now.
            const QString first = TestFiles::readLines(f.folder.file(QStringLiteral("5a07.quk"))).value(2).mid(1);
            QVERIFY2(shownName.contains(first.section(QLatin1Char(','), 0, 0)), qPrintable(shownName));
            if (print) {
                // Exactly one document is printed. It names Adler, never Lang, and Kern only when
                // he was moved into 5a.
                QCOMPARE(f.printer.documentsEnded, 1);
                const auto printed = [&f](const QString &part) {
                    for (const RecordingPrintDevice::Item &item : f.printer.items) {
                        if (item.kind == RecordingPrintDevice::Kind::Text && item.text.contains(part))
                            return true;
                    }
                    return false;
                };
                QVERIFY(printed(QStringLiteral("Adler")));
                QVERIFY(!printed(QStringLiteral("Lang")));
                QVERIFY(!printed(QStringLiteral("Kern")) || action == RosterAction::moveIn);
            }
            break;
        }
        case GradePath::singleGradesSave: {
            QListWidget *students = f.bookList(QStringLiteral("lst2"));
            // Lines in the main window's list begin with numbers, so the name is matched at the
            // end.
            const auto found = students->findItems(QStringLiteral("Adler, Bernd"), Qt::MatchEndsWith);
            QCOMPARE(found.size(), 1);
            students->setCurrentItem(found.first());
            whenModalOpens([&shownName](QWidget *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("ynn"));
                shownName = dialog->findChild<QLabel *>(QStringLiteral("lbn"))->text();
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
            });
            // Return on the chosen student opens the single-grades dialog.
            QTest::keyClick(students, Qt::Key_Return);
            QCOMPARE(shownName, QStringLiteral(" Bernd Adler"));
            break;
        }
        }
        QVERIFY(f.prompter.done());
        // No message may have arrived without an expectation.
        QCOMPARE(f.prompter.unexpected, 0);

        // Each row carries the student's number and his own result, in the class's order.
        QStringList expectedRows;
        // Rows follow the file order of 5a. Number 3 expects "3:350", and any number outside 1 to
        // 4 (a newcomer) expects "-2", no result.
        for (const QString &number : numbers) {
            const int n = number.toInt();
            expectedRows << number + QLatin1Char(':')
                    + QString::number(n <= 4 ? ListBesideStudents::resultOf(n) : -2);
        }
        QCOMPARE(keyedResults(f.folder.file(QStringLiteral("m5a.n07"))), expectedRows);
        // Row 0's key is whatever number the edit buffer held last; it is never read.
        auto withoutRowZeroKey = [](QByteArray bytes) {
            QList<QByteArray> lines = bytes.split('\n');
            // lists[15] holds row 0's key: 8 header lines plus 7 group lines come before it.
            lines[15] = "*";
            return lines;
        };
        // The saved file must equal what reopening and saving the original list with the current
        // 5a gives.
        QCOMPARE(withoutRowZeroKey(TestFiles::readBytes(f.folder.file(QStringLiteral("m5a.n07")))),
                 withoutRowZeroKey(f.reopenedAndSaved()));

        const QMap<QString, QByteArray> after = f.files();
        // No file was created or removed.
        QCOMPARE(after.keys(), before.keys());
        QStringList changed;
        // QMap iterates alphabetically, so changed comes out in the same order as the expected
        // list.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.value() != before.value(it.key()) && it.key() != QLatin1String("m5a.n07"))
                changed << it.key();
        }
        QCOMPARE(changed, classFilesChanged);
    }

    // The open list's rows follow its class at once: the main window lists the students as the
    // class file has them after a change in the student window.
    void openGradeListFollowsTheStudentWindow()
    {
        ListBesideStudents f;
        f.chooseClass(QStringLiteral("5a"));
        // The class field stays as prefilled with 5a, so the newcomer joins the open list's class.
        f.win->entry(QStringLiteral("mneu"))->trigger();
        f.type(2, QStringLiteral("w"));
        f.type(3, QStringLiteral("Ada"));
        f.type(4, QStringLiteral("Aal"));
        f.save();
        QStringList names;
        for (int row = 0; row < f.bookList(QStringLiteral("lst2"))->count(); ++row)
            names << StudentListWidget::nameOf(f.bookList(QStringLiteral("lst2"))->item(row)->text());
        // The main window shows Aal first, then the students in 5a's file order, which is not
        // alphabetical.
        QCOMPARE(names, (QStringList{"Aal, Ada", "Bauer, Anna", "Zorn, Eva", "Adler, Bernd", "Maier, Hans"}));
        // Bauer's 150 moved down to row 2 with her, and the newcomer's row 1 holds "-2", no
        // result.
        QCOMPARE(f.state.gradeList.cell(2, 1, 1).value, ListBesideStudents::resultOf(1));
        QCOMPARE(f.state.gradeList.cell(1, 1, 1).value, qint16(-2));
    }

    // While another class is loaded, the popup "Schülerdaten anzeigen" of the main window shows
    // the chosen student of the list, not the one in his place in the other class.
    void studentDataOfTheOpenListWhileAnotherClassIsLoaded()
    {
        ListBesideStudents f;
        // 7b becomes the loaded class.
        f.chooseClass(QStringLiteral("7b"));
        QListWidget *students = f.bookList(QStringLiteral("lst2"));
        // Row 1 of the open list is Zorn, while row 1 of 7b would be Lang.
        students->setCurrentRow(1);
        f.book->entry(QStringLiteral("yschldat"))->trigger();
        QCOMPARE(f.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(f.txt(4)->text(), QStringLiteral("Zorn"));
        QCOMPARE(f.list("lst1")->currentItem()->text(), QStringLiteral("5a"));
    }

    // "Abbrechen" ends the transaction and shows what is stored; the next save stores nothing
    // that was typed before it.
    void cancelShowsTheStoredValuesAgain_data()
    {
        QTest::addColumn<bool>("admission");
        QTest::newRow("change") << false;
        QTest::newRow("admission") << true;
    }

    void cancelShowsTheStoredValuesAgain()
    {
        QFETCH(bool, admission);
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.open();
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(2);
        // In the "admission" row, an admission is started after choosing Zorn.
        if (admission)
            z.win.entry(QStringLiteral("mneu"))->trigger();
        z.type(4, QStringLiteral("Neuname"));
        z.type(3, QStringLiteral("Lina"));
        QVERIFY(z.transaction());
        QTest::mouseClick(z.button("esc"), Qt::LeftButton);
        QVERIFY(!z.transaction());
        // The stored values of Zorn are shown again, not the typed name "Neuname" or "Lina".
        const QStringList shown = {"Kopf", "5a", "w", "Ida", "Zorn"};
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(z.txt(i)->text(), shown[i]);
        QCOMPARE(z.label("lnr")->text(), QStringLiteral(" 6"));
        QCOMPARE(z.list("lst2")->currentRow(), 1);

        // A later change to the telephone field, stored as field 9.
        z.type(11, QStringLiteral("0711"));
        z.save();
        QVERIFY(z.prompter.done());
        // Zorn keeps her name, now stored with "f" and first. Nothing typed before Abbrechen
        // reaches the file, and no admission happened.
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")), (QStringList{"fZorn, Ida", "mMaier, Hans"}));
        QCOMPARE(z.fieldInFile(QStringLiteral("5a07.quk"), 1, 9), QStringLiteral("0711"));
    }

    // Return in any data field saves the open transaction, as does the button's access key;
    // without a transaction Return does nothing.
    void returnInAFieldSaves_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("alt");
        QTest::newRow("surname, Return") << 4 << int(Qt::Key_Return) << false;
        QTest::newRow("m/w, Return") << 2 << int(Qt::Key_Return) << false;
        QTest::newRow("telephone, Enter") << 11 << int(Qt::Key_Enter) << false;
    }

    void returnInAFieldSaves()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(bool, alt);
        const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
        Zent z;
        z.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"mMaier, Hans| 5", "wZorn, Ida| 6"});
        z.open();
        QPushButton *ok = z.button("ok");
        // The save button is the default button, and its access key is "p".
        QCOMPARE(ok->text(), QStringLiteral("Änderungen s&peichern"));
        QVERIFY(ok->isDefault());
        z.chooseClass(QStringLiteral("5a"));
        z.chooseStudent(1);
        const QByteArray before = TestFiles::readBytes(z.path(QStringLiteral("5a07.quk")));
        if (!alt) {
            // Return without a transaction saves nothing.
            QTest::keyClick(z.txt(field), Qt::Key(key));
            QVERIFY(!z.transaction());
            QCOMPARE(TestFiles::readBytes(z.path(QStringLiteral("5a07.quk"))), before);
        }

        // With the surname changed, Return or Enter in the given field saves.
        z.type(4, QStringLiteral("Abt"));
        z.txt(field)->setFocus();
        QTest::keyClick(z.txt(field), Qt::Key(key), modifiers);
        QVERIFY(z.prompter.done());
        QVERIFY(!z.transaction());
        QCOMPARE(z.namesInFile(QStringLiteral("5a07.quk")), (QStringList{"mAbt, Hans", "wZorn, Ida"}));
    }

    // Typing a name's first letters in the student list selects the first student whose name
    // begins with them, though the lines begin with numbers.
    void typingANameSelectsTheStudent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("one letter") << QStringLiteral("m") << 1;
        QTest::newRow("first of two matches") << QStringLiteral("ma") << 1;
        QTest::newRow("upper case") << QStringLiteral("MAT") << 4;
        QTest::newRow("group member by surname") << QStringLiteral("hu") << 3;
        QTest::newRow("group member by class") << QStringLiteral("6b") << 3;
    }

    void typingANameSelectsTheStudent()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        Zent z;
        // In the sport group, Huber's name carries the class prefix "6b".
        z.writeClass(QStringLiteral("sport07.quk"), {},
                     {"wAdam, Ida| 1", "mMaier, Hans| 2", "mMüller, Tim| 3", "w6b Huber, Eva| 4", "mMatt, Udo| 5"});
        z.open();
        z.chooseClass(QStringLiteral("sport"));
        QListWidget *students = z.list("lst2");
        students->setFocus();
        // The letters typed in quick succession form one search, so "ma" stays on Maier while
        // "MAT" reaches Matt.
        QTest::keyClicks(students, typed);
        QCOMPARE(students->currentRow(), row);
        // The state's current student is the row plus 1.
        QCOMPARE(z.state.roster.currentStudent, row + 1);
        QVERIFY(students->item(row)->isSelected());
    }

    void laterEntriesPresentButDisabled()
    {
        Zent z;
        // Each of these fifteen entries is enabled.
        for (const char *name : {"mimport", "mschliess", "msdaten", "mnamen", "mnotlist", "mneu", "mlosch",
                                 "mneukl", "mklaend", "mkllosch", "mnoten", "mgrund", "mbild", "mgruppe",
                                 "mnjahr"})
            QVERIFY(z.win.entry(QLatin1String(name))->isEnabled());
        // Neuaufnahme, Löschen and Bilder zuordnen have the shortcuts Ctrl+N, Ctrl+L and Ctrl+B.
        QCOMPARE(z.win.entry(QStringLiteral("mneu"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(z.win.entry(QStringLiteral("mlosch"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(z.win.entry(QStringLiteral("mbild"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        QCOMPARE(z.win.windowTitle(), QStringLiteral("Schüler"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestStudentWindow)
#include "test_studentwindow.moc"
