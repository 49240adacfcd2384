/*
 * Tests "Aufteilen-Kopieren", which moves students picked by criteria or marks from one class into
 * another class, or copies them into a group. Each test writes class files into a ClassFolder,
 * lists the classes, then runs splitOrCopyStudents directly or through SplitCopyDialog and the
 * student window. It checks the files byte for byte or by the names they hold. The scripted
 * prompter must see exactly the messages that the test expects. Refusals, full targets, duplicates
 * and failing writes must all leave every student in exactly one place.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "classes/classfile.h"
#include "classes/splitcopy.h"
#include "classes/splitcopydialog.h"
#include "classes/studentwindow.h"
#include "classfixture.h"
#include "faultyfileio.h"
#include "modal.h"

namespace {

using Answer = Prompter::Answer;

// Students as "name|number|religion|elective 1|elective 2".
void writeStudents(ClassFolder &folder, const QString &fileName, const QStringList &students)
{
    // The first line holds the student count between blanks and the second the header. Every
    // student then takes ten lines: name, number, an empty line, "D", religion, both electives,
    // "0", an empty line and "0". kClass5a thus gives 2 + 6 × 10 = 62 lines.
    QStringList lines{QStringLiteral(" %1 ").arg(students.size()), QStringLiteral("Kopf")};
    for (const QString &student : students) {
        // split always yields at least the name, so f[0] exists. value() gives an empty string for
        // any field the entry leaves out, which stores that field blank.
        const QStringList f = student.split(QLatin1Char('|'));
        lines << f[0] << f.value(1) << QString() << QStringLiteral("D") << f.value(2) << f.value(3)
              << f.value(4) << QStringLiteral("0") << QString() << QStringLiteral("0");
    }
    TestFiles::writeLines(folder.path(fileName), lines);
}

// Class 5a: girls and boys with religions and electives of every kind.
const QStringList kClass5a = {
    "fAdler, Anna| 1|ev |MUM|BK ",  "fBerg, Berta| 2|rk | F |Mus",   "mCarl, Conrad| 3|Eth|NuT|   ",
    "mDorn, Dieter| 4|ev |   |Mus", "mEck, Emil| 5| - | F |BK ",     "fFink, Frida| 6|Eth|   |   "};

// Sets each listed criterion index to true. Every other criterion keeps whatever a fresh
// SplitRequest holds.
SplitRequest request(const QString &source, const QString &target, const QList<int> &criteria)
{
    SplitRequest r;
    r.source = source;
    r.target = target;
    for (int c : criteria)
        r.criteria[c] = true;
    return r;
}

} // namespace

// "Aufteilen-Kopieren": which students are picked, how they are copied into a group or moved to
// another class, and that no student is lost or doubled on the way.
class TestSplitCopy : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the ticked criteria, the class shown with its marked students, and the sorted
    // surnames expected in the target. Criteria act as alternatives: {1, 3} picks the girls Adler,
    // Berg and Fink plus the Protestant Dorn, and Adler, who is both, is counted once, so four in
    // all.
    void criteriaPickStudents_data()
    {
        QTest::addColumn<QList<int>>("criteria");
        QTest::addColumn<QString>("shownClass");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("girls or Protestant") << QList<int>{1, 3} << QString() << QList<int>{}
                                            << QStringList{"Adler", "Berg", "Dorn", "Fink"};
        QTest::newRow("boys") << QList<int>{2} << QString() << QList<int>{}
                              << QStringList{"Carl", "Dorn", "Eck"};
        QTest::newRow("Catholic") << QList<int>{4} << QString() << QList<int>{} << QStringList{"Berg"};
        QTest::newRow("ethics") << QList<int>{5} << QString() << QList<int>{}
                                << QStringList{"Carl", "Fink"};
        // Berg and Eck both carry " F " as first elective, blanks included, and nobody else does.
        QTest::newRow("elective 1 code 3, blanks around it")
            << QList<int>{8} << QString() << QList<int>{} << QStringList{"Berg", "Eck"};
        // Only Berg and Dorn carry "Mus" as second elective, while Adler and Eck hold "BK " there
        // and must stay.
        QTest::newRow("elective 2 code 2, not code 1")
            << QList<int>{10} << QString() << QList<int>{} << QStringList{"Berg", "Dorn"};
        // Marks are 1-based roster positions: 2 is Berg and 5 is Eck. The shown class "5A" still
        // counts as the source "5a", so the comparison ignores case.
        QTest::newRow("marked in the class shown") << QList<int>{0} << "5A" << QList<int>{2, 5}
                                                  << QStringList{"Berg", "Eck"};
        // Marks made while 5b is shown say nothing about 5a, so nobody moves, yet the run still
        // counts as done.
        QTest::newRow("marked in another class") << QList<int>{0} << "5b" << QList<int>{2, 5}
                                                << QStringList{};
    }

    void criteriaPickStudents()
    {
        QFETCH(QList<int>, criteria);
        QFETCH(QString, shownClass);
        QFETCH(QList<int>, marked);
        QFETCH(QStringList, moved);
        ClassFolder f;
        writeStudents(f, QStringLiteral("5a07.quk"), kClass5a);
        // 6b is the target, and 5b exists so that the row showing 5b names a real class.
        f.writeClass(QStringLiteral("6b07.quk"), QStringLiteral("Ziel"), {});
        f.writeClass(QStringLiteral("5b07.quk"), QStringLiteral("Andere"), {});
        // Must follow the writes, so that the state knows all three classes before the split looks
        // them up.
        f.listClasses();
        SplitRequest r = request(QStringLiteral("5a"), QStringLiteral("6b"), criteria);
        r.shownClass = shownClass;
        r.markedStudents = marked;
        const SplitResult result = splitOrCopyStudents(f.state, r);
        QVERIFY(result.done);
        QStringList inTarget;
        // Target names start with the sex letter and end their surname at the comma, so mid(1)
        // plus the first comma section leaves the surname. Sorting makes the check independent of
        // the target's own order.
        for (const QString &name : f.namesInFile(QStringLiteral("6b07.quk")))
            inTarget << name.mid(1).section(QLatin1Char(','), 0, 0);
        std::sort(inTarget.begin(), inTarget.end());
        QCOMPARE(inTarget, moved);
        // A move takes from the source exactly what arrives: for "boys", 6 − 3 = 3 stay in 5a.
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")).size(), kClass5a.size() - moved.size());
        // None of these rows may raise a message.
        QCOMPARE(f.prompter.shown.size(), 0);
    }

    void movingIntoAlmostFullClassMovesOnlyWhatFits()
    {
        ClassFolder f;
        // 5a has twelve students numbered from 1, and 6a has thirty-five numbered from 100.
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(12, 1));
        f.writeClass(QStringLiteral("6a07.quk"), QStringLiteral("Voll"), numberedStudents(35, 100));
        f.listClasses();
        SplitRequest r = request(QStringLiteral("5a"), QStringLiteral("6a"), {0});
        r.shownClass = QStringLiteral("5a");
        r.markedStudents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Ten students are marked, but a class takes at most 40, so only five fit (35 + 5 = 40).
        // Each of the other five raises one "Zielklasse ist voll!", answered Ok.
        for (int i = 0; i < 5; ++i)
            f.prompter.expect(Answer::Ok, QStringLiteral("Zielklasse ist voll!"));
        QVERIFY(splitOrCopyStudents(f.state, r).done);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")).size(), 40);
        // Numbers 1 to 5 went, so 5a keeps 6 to 10, which were refused, plus the unmarked 11 and
        // 12: seven students, from Schüler06 to Schüler12.
        const QStringList left = f.namesInFile(QStringLiteral("5a07.quk"));
        QCOMPARE(left.size(), 7);
        QCOMPARE(left.first(), QStringLiteral("mSchüler06, Kai"));
        QCOMPARE(left.last(), QStringLiteral("mSchüler12, Kai"));
    }

    void copyingIntoGroupTwiceAddsNobody()
    {
        ClassFolder f;
        f.state.settings.studentSortOrder = 0;
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"wHuber, Anna| 3", "mMaier, Hans| 17", "wZorn, Zoe| 9"});
        f.writeClass(QStringLiteral("sport507.quk"), QStringLiteral("Sport"), {});
        f.listClasses();
        // Criterion 1 picks the girls Huber and Zorn. sport5 is a group, so they are copied rather
        // than moved.
        const SplitRequest r = request(QStringLiteral("5a"), QStringLiteral("sport5"), {1});
        QVERIFY(splitOrCopyStudents(f.state, r).done);
        // A group entry puts the source class between the sex letter and the name.
        QCOMPARE(f.namesInFile(QStringLiteral("sport507.quk")),
                 (QStringList{"w5a Huber, Anna", "w5a Zorn, Zoe"}));
        // The copy keeps the student's own number: Zorn, second in the group, still has " 9".
        QCOMPARE(f.fieldInFile(QStringLiteral("sport507.quk"), 2, 2), QStringLiteral(" 9"));
        // The class keeps its students.
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")).size(), 3);
        // Byte snapshot of the group, to show that the second run writes nothing.
        const QByteArray group = TestFiles::readBytes(f.path(QStringLiteral("sport507.quk")));
        // Both girls already sit in the group under the same number. Each is refused with one
        // message, and the group file stays unchanged.
        f.prompter.expect(Answer::Ok, QStringLiteral("Huber, Anna (Schüler mit gleicher Nummer)"));
        f.prompter.expect(Answer::Ok, QStringLiteral("Zorn, Zoe (Schüler mit gleicher Nummer)"));
        QVERIFY(splitOrCopyStudents(f.state, r).done);
        QVERIFY(f.prompter.done());
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("sport507.quk"))), group);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<int>>("criteria");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no source") << "" << "6a" << QList<int>{1} << "WOHER fehlt!"
                                   << int(SplitFocus::Source);
        QTest::newRow("no target") << "5a" << "" << QList<int>{1} << "WOHIN fehlt!"
                                   << int(SplitFocus::Target);
        QTest::newRow("no criterion") << "5a" << "6a" << QList<int>{} << "Keine Option gewählt!"
                                      << int(SplitFocus::FirstCriterion);
        // The test below sets this criterion's code to three blanks, so ticking only that box
        // counts as no option at all.
        QTest::newRow("only a box without code")
            << "5a" << "6a" << QList<int>{10} << "Keine Option gewählt!"
            << int(SplitFocus::FirstCriterion);
        // "5A" names the same class as "5a". That is refused, with the focus sent to the target.
        QTest::newRow("source is target") << "5a" << "5A" << QList<int>{1}
                                          << "Woher und Wohin sind gleich!" << int(SplitFocus::Target);
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QList<int>, criteria);
        QFETCH(QString, message);
        QFETCH(int, focus);
        ClassFolder f;
        // Blanking code 2 of the second elective leaves criterion 10 as a box without a code.
        f.state.settings.electiveTwoCodes[2] = QStringLiteral("   ");
        writeStudents(f, QStringLiteral("5a07.quk"), kClass5a);
        f.writeClass(QStringLiteral("6a07.quk"), QStringLiteral("Ziel"), {});
        f.listClasses();
        // The source must end byte for byte as it began, whichever refusal applies.
        const QByteArray before = TestFiles::readBytes(f.path(QStringLiteral("5a07.quk")));
        f.prompter.expect(Answer::Ok, message);
        const SplitResult result = splitOrCopyStudents(f.state, request(source, target, criteria));
        QVERIFY(!result.done);
        QCOMPARE(int(result.focus), focus);
        // Every refusal beeps once and shows a warning, and the result names the control to focus.
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5a07.quk"))), before);
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")), QStringList{});
    }

    void movedStudentWithoutNumberTakesNoOtherAlong()
    {
        // Two students without a number: moving the second must not remove the first.
        ClassFolder f;
        // The first two entries have empty numbers, so a match by number could not tell them
        // apart.
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"mAlt, Otto|", "mNeu, Nils|", "mZorn, Kai| 5"});
        f.writeClass(QStringLiteral("6a07.quk"), QStringLiteral("Ziel"), {});
        f.listClasses();
        SplitRequest r = request(QStringLiteral("5a"), QStringLiteral("6a"), {0});
        r.shownClass = QStringLiteral("5a");
        // Mark 2 is Neu. Only he may leave, and Alt, whose number is just as empty, stays.
        r.markedStudents = {2};
        QVERIFY(splitOrCopyStudents(f.state, r).done);
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")), QStringList{"mNeu, Nils"});
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")), (QStringList{"mAlt, Otto", "mZorn, Kai"}));
    }

    void failedTargetSaveKeepsEveryStudentInSource()
    {
        ClassFolder f;
        // A separate state sends file access through FaultyFileIo but shares the fixture's
        // prompter and folder. The year "07" matches the file suffix.
        FaultyFileIo files;
        WorkingState state(f.prompter, files);
        state.programFolder = f.state.programFolder;
        state.settings.schoolYear = QStringLiteral("07");
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(3));
        f.writeClass(QStringLiteral("6a07.quk"), QStringLiteral("Ziel"), {});
        // These calls list the classes for this state, since f.listClasses works on the fixture's
        // own state.
        refreshCatalog(state);
        listClassesOfYear(state);
        // Creating 6a07.quk fails, and the message naming that file is answered Cancel.
        files.failAt(FaultyFileIo::Step::Create, QStringLiteral("6a07.quk"));
        f.prompter.expect(Answer::Cancel, QStringLiteral("6a07.quk"));
        // Criterion 2 picks the boys, yet after the failed write 5a keeps all three and 6a holds
        // none.
        const SplitResult result =
            splitOrCopyStudents(state, request(QStringLiteral("5a"), QStringLiteral("6a"), {2}));
        QVERIFY(!result.done);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")).size(), 3);
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")).size(), 0);
    }

    void loadGivenUpWritesNothing()
    {
        ClassFolder f;
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(3));
        // The count line announces two students, but no student lines follow, so 6a cannot be
        // loaded.
        TestFiles::writeLines(f.path(QStringLiteral("6a07.quk")), {QStringLiteral(" 2 "), QStringLiteral("Kopf")});
        f.listClasses();
        // 5a is loaded first, so the test can see it restored after the split gives up.
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        const QByteArray source = TestFiles::readBytes(f.path(QStringLiteral("5a07.quk")));
        const QByteArray target = TestFiles::readBytes(f.path(QStringLiteral("6a07.quk")));
        // The message naming 6a07.quk is answered Cancel, which abandons the load of the target.
        f.prompter.expect(Answer::Cancel, QStringLiteral("6a07.quk"));
        QVERIFY(!splitOrCopyStudents(f.state, request(QStringLiteral("5a"), QStringLiteral("6a"), {2})).done);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5a07.quk"))), source);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("6a07.quk"))), target);
        // The class active before is loaded again.
        QCOMPARE(f.state.activeClass, QStringLiteral("5a"));
        // A count of 3 shows that 5a was read in again, not only named as active.
        QCOMPARE(f.state.roster.count, 3);
    }

    // The student window: two students marked, "&Gruppen bilden", the dialog opens with
    // "markierte Schüler" ticked and the class shown as source; "&Start" copies them into the
    // group and the window shows the class afresh without a chosen student.
    void studentWindowMarksAndDialogStarts()
    {
        // Wired like the Zent fixture of the student window tests: state knows both views, and the
        // main window knows the student window.
        ClassFolder f;
        GradeBookWindow book{f.state};
        StudentWindow win{f.state};
        MainViews views{book, win};
        f.state.views = &views;
        book.setStudentWindow(&win);
        // Blanking code 3 of the first elective leaves chk(8) without a code, so the dialog
        // disables it.
        f.state.settings.electiveOneCodes[3] = QStringLiteral("   ");
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"fHuber, Anna| 3", "mMaier, Hans| 17", "fZorn, Zoe| 9"});
        f.writeClass(QStringLiteral("sport507.quk"), QStringLiteral("Sport"), {});
        win.refreshClassList();
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        auto *lst2 = win.findChild<QListWidget *>(QStringLiteral("lst2"));
        // Clicking 5a in lst1 loads the class and fills lst2 with its three students.
        QTest::mouseClick(lst1->viewport(), Qt::LeftButton, {},
                          lst1->visualItemRect(lst1->findItems(QStringLiteral("5a"), Qt::MatchExactly)[0]).center());
        QCOMPARE(lst2->count(), 3);
        // A click on the first row and a Ctrl-click on the third select Huber and Zorn, but not
        // Maier.
        QTest::mouseClick(lst2->viewport(), Qt::LeftButton, {}, lst2->visualItemRect(lst2->item(0)).center());
        QTest::mouseClick(lst2->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          lst2->visualItemRect(lst2->item(2)).center());
        QCOMPARE(lst2->selectedItems().size(), 2);

        bool worked = false;
        // The handler runs while the dialog opened by the trigger below is shown, and worked
        // records that it ran.
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("yswechs"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Aufteilen-Kopieren"));
            auto *chk0 = modal->findChild<QCheckBox *>(QStringLiteral("chk(0)"));
            // chk(0) is ticked because students were marked when the dialog opened.
            QVERIFY(chk0->isChecked());
            QCOMPARE(modal->findChild<QCheckBox *>(QStringLiteral("chk(6)"))->text(), QStringLiteral("MUM"));
            QVERIFY(!modal->findChild<QCheckBox *>(QStringLiteral("chk(8)"))->isEnabled());
            auto *woher = modal->findChild<QListWidget *>(QStringLiteral("woher"));
            auto *wohin = modal->findChild<QListWidget *>(QStringLiteral("wohin"));
            QCOMPARE(woher->count(), 1); // a group is no source
            QCOMPARE(woher->currentItem()->text(), QStringLiteral("5a"));
            // The targets are 5a and sport5.
            QCOMPARE(wohin->count(), 2);
            QListWidgetItem *group = wohin->findItems(QStringLiteral("sport5"), Qt::MatchExactly)[0];
            QTest::mouseClick(wohin->viewport(), Qt::LeftButton, {}, wohin->visualItemRect(group).center());
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
            worked = true;
        });
        win.findChild<QAction *>(QStringLiteral("mgruppe"))->trigger();
        QVERIFY(worked);
        // The group entries begin with "w5a", although the class file holds "f" for both girls.
        QCOMPARE(f.namesInFile(QStringLiteral("sport507.quk")),
                 (QStringList{"w5a Huber, Anna", "w5a Zorn, Zoe"}));
        // After Start, 5a is still active, lst2 is refilled without a selection, no student is
        // current and the surname field is empty.
        QCOMPARE(f.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(lst2->count(), 3);
        QVERIFY(lst2->selectedItems().isEmpty());
        QCOMPARE(f.state.roster.currentStudent, 0);
        QVERIFY(win.findChild<QLineEdit *>(QStringLiteral("txt(4)"))->text().isEmpty());
    }

    void cancellingTheDialogChangesNothing()
    {
        ClassFolder f;
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"fHuber, Anna| 3", "mMaier, Hans| 17"});
        f.writeClass(QStringLiteral("6a07.quk"), QStringLiteral("Ziel"), {});
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        // A current student is set so that the test can show Escape leaves it alone.
        f.state.roster.currentStudent = 2;
        const QByteArray source = TestFiles::readBytes(f.path(QStringLiteral("5a07.quk")));
        SplitCopyDialog dialog(f.state, {1, 2});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A box is ticked before Escape, to show that choices made in the dialog are dropped.
        dialog.findChild<QCheckBox *>(QStringLiteral("chk(2)"))->setChecked(true);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(f.state.roster.count, 2);
        QCOMPARE(f.state.roster.currentStudent, 2);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5a07.quk"))), source);
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")), QStringList{});
    }

    // A refusal in the dialog keeps it open with the focus where the choice is missing.
    void dialogRefusalFocusesTheMissingChoice()
    {
        ClassFolder f;
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"fHuber, Anna| 3"});
        f.listClasses();
        SplitCopyDialog dialog(f.state, {});
        dialog.show();
        // Focus only lands in an active window, so the dialog is activated before focusWidget is
        // checked.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // With no class chosen as source, OK is refused with "WOHER fehlt!".
        f.prompter.expect(Answer::Ok, QStringLiteral("WOHER fehlt!"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(f.prompter.done());
        // The dialog stays open after the refusal, so the choice can be made there.
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QListWidget *>(QStringLiteral("woher")));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestSplitCopy)
#include "test_splitcopy.moc"
