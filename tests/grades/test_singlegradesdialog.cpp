/*
 * Drives SingleGradesDialog, which shows one student's grades in boxes per grade group, with
 * clicks and key events. It starts either from a GradeFixture built in code or from ClassSevenB, a
 * copied class folder with its grade list. Boxes are found by object name, txt(i) and lbl(i) in
 * group 1, txtN(i) and lblN(i) in group N, and box i stands for test i + 1 of its group; cell
 * (student, group, 0) holds the group average and cell (student, 0, 0) the remark. Checks read the
 * grade list in memory, the prompter's beeps and questions, and the saved file's bytes, which
 * ClassSevenB::expected rebuilds by applying the same change to a fresh copy. Tests going through
 * openSingleGrades run the dialog modally, so their steps sit in a whenModalOpens callback.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "classes/classfile.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "gradefixture.h"
#include "grades/gradetext.h"
#include "grades/singlegrades.h"
#include "grades/singlegradesdialog.h"
#include "modal.h"
#include "testfiles.h"

namespace {

// Mode 1: group 1 "Schriftlich" with its references to groups 2 and 3, a grades test, a points
// test and the dynamic point list; group 2 "Mündlich" with two grades tests; group 3 "Tests".
void buildThreeGroups(GradeFixture &f)
{
    // Student values follow the lists given to addTest in student order; -2 shows as X, and a test
    // added without values holds -1, shown as *.* for no result.
    GradeList &list = f.state.gradeList;
    list.groupCount = 3;
    list.groupMode = GroupMode::mainWithParts;
    list.groups[1].weight = QStringLiteral("200%");
    list.groups[2].name = QStringLiteral("Mündlich");
    list.groups[2].weight = QStringLiteral("100%");
    list.groups[3].name = QStringLiteral("Tests");
    list.groups[3].weight = QStringLiteral("50%");
    // The references are added like ordinary tests and then marked by the date *** and a negative
    // weight naming the group, -2 for Mündlich and -3 for Tests; as tests 1 and 2 of group 1 they
    // sit in boxes txt(0) and txt(1).
    f.addTest(1, QStringLiteral("Mündlich"), QStringLiteral("0"));
    list.groups[1].tests[1].date = QStringLiteral("***");
    list.groups[1].tests[1].weight = QStringLiteral("-2");
    f.addTest(1, QStringLiteral("Tests"), QStringLiteral("0"));
    list.groups[1].tests[2].date = QStringLiteral("***");
    list.groups[1].tests[2].weight = QStringLiteral("-3");
    f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, -2, 400});
    // KA 2 is a points test out of 30; as test 4 its box is txt(3), which refuses typing, and
    // student 2's 150 shows as 3,50.
    f.addTest(1, QStringLiteral("KA 2"), QStringLiteral(" 1x 30"), {225, 150, 300});
    f.addTest(1, QStringLiteral("HA"), QStringLiteral("1"), {5, 6, 7});
    // HA is test 5, so it is the dynamic point list and its box txt(4) is locked as well.
    list.dynTest = 5;
    list.dynMaximum = 20;
    list.dynAchievable = 10;
    list.dynStep = 1;
    f.addTest(2, QStringLiteral("Abfrage 1"), QStringLiteral("0"), {300, 200});
    f.addTest(2, QStringLiteral("Abfrage 2"), QStringLiteral("0"));
    f.addTest(3, QStringLiteral("Test 1"), QStringLiteral("0"), {250});
    // Student 1's remark, the text of cell (student, 0, 0) that the ynbem field edits.
    list.cell(1, 0, 0).text = QStringLiteral("arbeitet mit");
    // Writes the grade list to disk so that stored() and later saves compare against this state.
    f.write();
}

QLineEdit *box(QWidget *dialog, int group, int i)
{
    // Group 1's names carry no number: box(dialog, 1, 2) is "txt(2)", box(dialog, 2, 0) is
    // "txt2(0)".
    const QString suffix = group == 1 ? QString() : QString::number(group);
    return control<QLineEdit>(dialog, QStringLiteral("txt%1(%2)").arg(suffix).arg(i));
}

QString labelText(QWidget *dialog, const QString &name)
{
    return control<QLabel>(dialog, name)->text();
}

void typeInto(QWidget *dialog, int group, int i, const QString &keys)
{
    const QString suffix = group == 1 ? QString() : QString::number(group);
    // Clicking a box's label focuses the box, and the keys then go one by one, as Latin-1
    // characters, to whichever widget holds the focus.
    QTest::mouseClick(control<QLabel>(dialog, QStringLiteral("lbl%1(%2)").arg(suffix).arg(i)), Qt::LeftButton);
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void click(QWidget *dialog, const QString &name)
{
    QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
}

// Presses a button's Alt shortcut where the focus is, as the teacher does; the button clicks
// itself once its short press animation has run.
void pressShortcut(QWidget *dialog, const QString &button, Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    // QTRY_VERIFY keeps processing events until the button is no longer down, which happens only
    // after its delayed click, or fails at its timeout.
    QTRY_VERIFY(!control<QPushButton>(dialog, button)->isDown());
}

// Group and box of a result box's name: "txt(2)" is box 2 of group 1, "txt2(0)" box 0 of group 2.
std::pair<int, int> boxOfName(const QString &name)
{
    // For "txt2(0)" the bracket is at 4, mid(3, 1) gives "2" and "0)" without its last character
    // gives box 0; for "txt(2)" the suffix is empty, so the group is 1.
    const qsizetype open = name.indexOf(QLatin1Char('('));
    const QString suffix = name.mid(3, open - 3);
    return {suffix.isEmpty() ? 1 : suffix.toInt(), name.mid(open + 1).chopped(1).toInt()};
}

// The grade list Mathematik of class 7b, school year 07, twelve students: group 1 "Schriftlich"
// with SA 1, SA 2, the reference "Mündl." to group 2 as its third test and SA 3; group 2
// "Mündlich" with Abfrage and Referat.
struct ClassSevenB
{
    // Works on a copy of the print-overall data in a temporary folder, so saving writes only the
    // copy; `original` keeps the file as loaded for the no-change checks.
    ClassSevenB()
    {
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), dir.path());
        ok = open(state, dir.path());
        original = file();
    }

    // programFolder gets a trailing slash because file paths are built by appending names to it;
    // the grade list is loaded only when the class loaded.
    static bool open(WorkingState &into, const QString &folder)
    {
        into.programFolder = folder + QLatin1Char('/');
        loadSettings(into);
        into.activeClass = QStringLiteral("7b");
        into.gradeListFile = QStringLiteral("m7b.n07");
        return loadClass(into) && loadGradeList(into);
    }

    QByteArray file() const { return TestFiles::readBytes(dir.filePath(QStringLiteral("m7b.n07"))); }

    // The file as saving writes it when `change` was made to the grade list as it was loaded.
    QByteArray expected(const std::function<void(GradeList &)> &change) const
    {
        // Builds the expected bytes from a second, separate copy opened with a quiet prompter, so
        // nothing done in the dialog reaches them; averages are recomputed before saving, and any
        // failure gives an empty array that callers reject.
        QTemporaryDir other;
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), other.path());
        ScriptedPrompter quiet;
        WorkingState expect(quiet);
        if (!open(expect, other.path()))
            return {};
        change(expect.gradeList);
        computeAllStudentAverages(expect);
        computeClassAverages(expect);
        if (!saveGradeList(expect))
            return {};
        return TestFiles::readBytes(other.filePath(QStringLiteral("m7b.n07")));
    }

    QTemporaryDir dir;
    // prompter is declared before state so it is already constructed when state{prompter} takes
    // it.
    ScriptedPrompter prompter;
    WorkingState state{prompter};
    QByteArray original;
    bool ok = false;
};

// The lines in which two files differ, for a failure message.
QString differingLines(const QByteArray &actual, const QByteArray &expected)
{
    // Lines are compared up to the longer file; value() gives an empty line past the end of the
    // shorter, so extra or missing lines are reported too, numbered from 1.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    QStringList out;
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i);
        const QByteArray right = e.value(i);
        if (left != right)
            out << QStringLiteral("line %1: %2 instead of %3").arg(i + 1).arg(QString::fromLatin1(left.trimmed()), QString::fromLatin1(right.trimmed()));
    }
    return out.join(QStringLiteral("; "));
}

// Mode 1 or 2 with the references to groups 2 (mode 1) and 3 at the given places of group 1;
// the other places of group 1 are grade tests whose grades differ from every average.
void buildReferences(GradeFixture &f, GroupMode mode, const QList<std::pair<int, int>> &references, int tests)
{
    // Each plain test t gives students 1 to 5 the values 100+10t, 420+10t, -1, -2 and 500, e.g.
    // 110, 430, -1, -2, 500 for KA 1.
    GradeList &list = f.state.gradeList;
    list.groupMode = mode;
    list.groupCount = 3;
    list.groups[2].name = QStringLiteral("Mündlich");
    // Only the two-with-part mode weights group 2 at 50%.
    list.groups[2].weight = mode == GroupMode::twoWithPart ? QStringLiteral("50%") : QStringLiteral("100%");
    list.groups[3].name = QStringLiteral("Tests");
    list.groups[3].weight = QStringLiteral("100%");
    for (int t = 1; t <= tests; ++t) {
        const QList<int> grades = {100 + 10 * t, 420 + 10 * t, -1, -2, 500};
        f.addTest(1, QStringLiteral("KA %1").arg(t), QStringLiteral("0"), grades);
    }
    for (const auto &[place, group] : references) {
        // A reference replaces the whole test at its place: named after the group, dated ***,
        // weighted -group, and every student's value there set to 0.
        Test &test = list.groups[1].tests[place];
        test = Test{list.groups[group].name, QStringLiteral("***"), QStringLiteral("-%1").arg(group), QStringLiteral("0")};
        for (int s = 1; s <= f.state.roster.count; ++s)
            list.cell(s, 1, place).value = 0;
    }
    // Groups 2 and 3 get tests of their own so each referenced group has an average for its
    // reference box to show.
    f.addTest(2, QStringLiteral("Abfrage"), QStringLiteral("0"), {160, 230, 300});
    f.addTest(2, QStringLiteral("Referat"), QStringLiteral("0"), {210, -1, 350});
    f.addTest(3, QStringLiteral("Test 1"), QStringLiteral("0"), {370, 240});
    f.write();
}

void setClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

class TestSingleGradesDialog : public QObject
{
    Q_OBJECT

private slots:
    // Student 2 of buildThreeGroups: labels of referenced groups start with ***, each box label
    // names its test and weight, and the reference boxes show the referenced groups' averages.
    void showsTheStudentsResults()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Mathe 9a"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbn")), QStringLiteral(" Vor02 Name02"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(0)")), QStringLiteral("Schriftlich (200%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(1)")), QStringLiteral("*** Mündlich (100%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lblg(2)")), QStringLiteral("*** Tests (50%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(0)")), QStringLiteral(" Mündlich (100%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(1)")), QStringLiteral(" Tests (50%)"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(3)")), QStringLiteral(" KA 2 (100%)"));
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("2,00")); // group-2 average
        QCOMPARE(box(&dialog, 1, 1)->text(), QStringLiteral("0,00")); // no result in group 3
        // Student 2's KA 1 value -2 shows as X.
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("X"));
        QCOMPARE(box(&dialog, 1, 3)->text(), QStringLiteral("3,50")); // 15 of 30 points
        // Student 2 has no value for Abfrage 2, shown as *.* with a trailing blank.
        QCOMPARE(box(&dialog, 2, 1)->text(), QStringLiteral("*.* "));
        // Group 1 has five tests, so box 5 is hidden; group 2 has two, so its box 2 is.
        QVERIFY(box(&dialog, 1, 5)->isHidden());
        QVERIFY(box(&dialog, 2, 2)->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("lbld(0)"))->isHidden()); // only in modes 2 and 3
        QCOMPARE(labelText(&dialog, QStringLiteral("lbnn")), QStringLiteral("2,8"));
        QCOMPARE(control(&dialog, QStringLiteral("lbnn"))->palette().color(QPalette::Window), QColor(128, 255, 128));
        QVERIFY(control(&dialog, QStringLiteral("fehlt"))->isHidden());
        // Opening and showing the dialog marks nothing as changed.
        QVERIFY(!f.state.gradesChanged);
    }

    // Each row names a locked box of student 1: the reference to Mündlich, the points test KA 2
    // and the dynamic point list HA.
    void lockedCellsRefusedWithNote_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("deleteEmpties"); // a grade test's box; else Delete beeps
        QTest::newRow("reference") << 1 << 1 << true;
        QTest::newRow("points test") << 1 << 3 << false;
        QTest::newRow("dynamic point list") << 1 << 4 << false;
    }
    void lockedCellsRefusedWithNote()
    {
        QFETCH(int, group);
        QFETCH(int, box);
        QFETCH(bool, deleteEmpties);
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        // Box i holds test i + 1, so this is the value behind the box typed into.
        const qint16 before = f.value(1, group, box + 1);
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // Typing into a locked box beeps once; Delete then clears the shown text only in the
        // reference box and beeps a second time elsewhere.
        typeInto(&dialog, group, box, QStringLiteral("2"));
        QCOMPARE(f.prompter.beeps, 1);
        const QString shown = QApplication::focusWidget()->property("text").toString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(f.prompter.beeps, deleteEmpties ? 1 : 2);
        QCOMPARE(QApplication::focusWidget()->property("text").toString(),
                 deleteEmpties ? QString() : shown);
        // The note says the grade cannot be changed here and is shown with a running 2-second
        // timer.
        QLabel *note = control<QLabel>(&dialog, QStringLiteral("fehlt"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Note kann hier nicht geändert werden!"));
        auto *timer = dialog.findChild<QTimer *>(QStringLiteral("fehltTimer"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 2000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // moving on is allowed
        // Leaving the box stores nothing, even where Delete emptied the reference's text.
        QCOMPARE(f.value(1, group, box + 1), before);
        // Emitting the timer's timeout directly hides the note without waiting the 2 seconds.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QVERIFY(note->isHidden());
    }

    void groupTwoAverageFollowsTyping()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // Student 1's group-2 average starts at 3,00, from Abfrage 1's 300 alone.
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("3,00"));
        // "1-" is stored as 125; with Abfrage 1's 300 the group-2 average becomes 210, which the
        // reference box in group 1 shows as 2,10.
        typeInto(&dialog, 2, 1, QStringLiteral("1-"));
        QCOMPARE(f.value(1, 2, 2), qint16(125));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 2, 0)); // after the last the first
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("2,10"));
        QCOMPARE(f.value(1, 2, 0), qint16(210));
        QVERIFY(f.state.gradesChanged);
        // The dialog records the group and test last typed into as the current ones.
        QCOMPARE(f.state.currentGroup, qint16(2));
        QCOMPARE(f.state.currentTest, qint16(1));
    }

    void typingOverXAndSaving()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // Typing 3 over student 2's X in KA 1 and moving up stores 300.
        typeInto(&dialog, 1, 2, QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f.value(2, 1, 3), qint16(300));
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("3,00"));
        // 7 is refused with a beep and the box still shows *.*, while the 44 typed next is stored
        // as 440.
        typeInto(&dialog, 3, 0, QStringLiteral("7"));
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(box(&dialog, 3, 0)->text(), QStringLiteral("*.* "));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("44"));
        QCOMPARE(f.value(2, 3, 1), qint16(440)); // the only test of its column
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 3, 0));
        control<QLineEdit>(&dialog, QStringLiteral("ynbem"))->setFocus();
        QTest::keyClicks(control<QLineEdit>(&dialog, QStringLiteral("ynbem")), QStringLiteral("neu"));
        // OK saves and closes: the change mark is cleared, and the stored file holds both grades,
        // the remark typed into the empty ynbem field and group 3's class average recomputed with
        // the new 440.
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QVERIFY(!f.state.gradesChanged);
        const GradeList stored = f.stored();
        QCOMPARE(stored.cell(2, 1, 3).value, qint16(300));
        QCOMPARE(stored.cell(2, 3, 1).value, qint16(440));
        QCOMPARE(stored.cell(2, 0, 0).text, QStringLiteral("neu"));
        QCOMPARE(stored.cell(0, 3, 1).value, qint16(340)); // class averages computed
    }

    // "&Speichern" cleared the change mark and closed the dialog also when the grade list could
    // not be written. Now the dialog stays open with its changes marked, as after "&Drucken u.
    // Speichern", and leaving asks.
    void failedSaveClearedTheChangeMark()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        typeInto(&dialog, 1, 2, QStringLiteral("3"));
        // OK is passed as the saving action and Abbrechen as the leaving action, with the write
        // step of saving made to fail.
        checkFailedSaveKeepsTheChanges(
            f, dialog, FaultyFileIo::Step::Write, [&] { click(&dialog, QStringLiteral("ok")); },
            [&] { click(&dialog, QStringLiteral("esc")); });
        // By the end the 3 typed for student 2's KA 1 has reached the stored file.
        QCOMPARE(f.stored().cell(2, 1, 3).value, qint16(300));
    }

    void previousAndNextStopAtTheEnds()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 5;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // Student 5 is the last one, so plus keeps it; four minus clicks reach student 1 and the
        // fifth stays there.
        click(&dialog, QStringLiteral("plus"));
        QCOMPARE(f.state.roster.currentStudent, 5);
        QCOMPARE(labelText(&dialog, QStringLiteral("lbn")), QStringLiteral(" Vor05 Name05"));
        for (int i = 0; i < 5; ++i)
            click(&dialog, QStringLiteral("minus"));
        QCOMPARE(f.state.roster.currentStudent, 1);
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("2,00"));
        // Changing the student puts the focus back on the first box.
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1, 0));
    }

    void cancelRestoresBothStudents()
    {
        GradeFixture f;
        buildThreeGroups(f);
        // Answering Yes to leaving without saving must drop the changes made for both students
        // shown.
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        // The dialog runs modally inside openSingleGrades, so its steps run in this callback once
        // it opens.
        whenModalOpens([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("ynn"));
            showActive(dialog);
            typeInto(dialog, 1, 2, QStringLiteral("55"));
            click(dialog, QStringLiteral("plus"));
            typeInto(dialog, 2, 0, QStringLiteral("1"));
            click(dialog, QStringLiteral("esc"));
        });
        openSingleGrades(f.state, 1, nullptr);
        QCOMPARE(f.state.dialogResult, qint16(27));
        // Student 1's KA 1 and student 2's Abfrage 1 are back at 200, so neither student's typing
        // survives.
        QCOMPARE(f.value(1, 1, 3), qint16(200));
        QCOMPARE(f.value(2, 2, 1), qint16(200));
        QVERIFY(f.prompter.done());
    }

    // Alt+N and Alt+V hid the boxes of the student shown, and as the focus passed through them
    // each box stored its old text into the row of the student shown next.
    void nextAndPreviousWriteNoGradeIntoAnotherStudent_data()
    {
        // Rows cover six boxes and the remark, the first and last of twelve students, both buttons
        // and both ways of pressing them; mouse rows exist only with something typed, so the
        // locked txt(2) gets keyboard rows alone, 76 rows in all.
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("student");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<QString>("typed");
        const QStringList positions = {QStringLiteral("txt(0)"), QStringLiteral("txt(1)"), QStringLiteral("txt(2)"),
                                       QStringLiteral("txt(3)"), QStringLiteral("txt2(0)"), QStringLiteral("txt2(1)"),
                                       QStringLiteral("ynbem")};
        for (const QString &position : positions) {
            for (int student : {1, 12}) {
                for (const QString &button : {QStringLiteral("plus"), QStringLiteral("minus")}) {
                    for (bool byKeyboard : {true, false}) {
                        QStringList typings = {QString()};
                        if (position == QLatin1String("ynbem"))
                            typings << QStringLiteral("fleißig");
                        else if (position != QLatin1String("txt(2)")) // the reference is locked
                            typings << QStringLiteral("5");
                        if (!byKeyboard)
                            typings.removeFirst();
                        for (const QString &typed : typings) {
                            QTest::addRow("%s student %d %s %s%s", qPrintable(position), student, qPrintable(button),
                                          byKeyboard ? "keys" : "mouse", typed.isEmpty() ? "" : " typed")
                                << position << student << button << byKeyboard << typed;
                        }
                    }
                }
            }
        }
    }
    void nextAndPreviousWriteNoGradeIntoAnotherStudent()
    {
        QFETCH(QString, position);
        QFETCH(int, student);
        QFETCH(QString, button);
        QFETCH(bool, byKeyboard);
        QFETCH(QString, typed);
        ClassSevenB f;
        QVERIFY(f.ok);
        f.state.roster.currentStudent = student;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // The dialog opens with the first box focused.
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1, 0));
        QWidget *start = control(&dialog, position);
        // The remark is appended to at its end; a box is typed into after clicking its label.
        if (position == QLatin1String("ynbem")) {
            start->setFocus();
            QTest::keyClick(start, Qt::Key_End);
            QTest::keyClicks(start, typed);
        } else {
            const auto [group, i] = boxOfName(position);
            typeInto(&dialog, group, i, typed);
        }
        QCOMPARE(QApplication::focusWidget(), start);
        if (byKeyboard)
            pressShortcut(&dialog, button, button == QLatin1String("plus") ? Qt::Key_N : Qt::Key_V);
        else
            click(&dialog, button);
        // Minus at student 1 and plus at student 12 keep the same student, so then both changes
        // fall on one student.
        const int next = std::clamp(student + (button == QLatin1String("plus") ? 1 : -1), 1, 12);
        QCOMPARE(f.state.roster.currentStudent, next);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1, 0));
        // The first box shows the new student's own value for test 1 of group 1.
        QCOMPARE(box(&dialog, 1, 0)->text(), singleGradeText(f.state.gradeList, next, 1, 1));
        // What is typed now belongs to the student shown now.
        QTest::keyClick(QApplication::focusWidget(), '4');
        if (byKeyboard)
            pressShortcut(&dialog, QStringLiteral("ok"), Qt::Key_S);
        else
            click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());

        // The expected file is the loaded list with the typed text given to the starting student
        // alone and the 4 typed after the switch stored as 400 for the student shown next.
        const QByteArray expected = f.expected([&](GradeList &list) {
            if (position == QLatin1String("ynbem")) {
                list.cell(student, 0, 0).text += typed;
            } else if (!typed.isEmpty()) {
                const auto [group, i] = boxOfName(position);
                list.cell(student, group, i + 1).value = typedGradeToValue(typed).value;
            }
            list.cell(next, 1, 1).value = 400;
        });
        QVERIFY(!expected.isEmpty());
        const QByteArray saved = f.file();
        // A byte comparison shows any grade or remark written into another student; the message
        // lists the lines that differ.
        QVERIFY2(saved == expected, qPrintable(differingLines(saved, expected)));
    }

    // Stepping through every student without typing leaves the file as it was.
    void steppingThroughTheClassByKeyboardChangesNothing()
    {
        // Goes forward to student 12 and back to 1 by Alt+N and Alt+V, then saves with Alt+S; the
        // file must come out byte for byte as loaded.
        ClassSevenB f;
        QVERIFY(f.ok);
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        for (int s = 2; s <= 12; ++s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // the box being edited moves
            pressShortcut(&dialog, QStringLiteral("plus"), Qt::Key_N);
            QCOMPARE(f.state.roster.currentStudent, s);
        }
        for (int s = 11; s >= 1; --s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            pressShortcut(&dialog, QStringLiteral("minus"), Qt::Key_V);
        }
        pressShortcut(&dialog, QStringLiteral("ok"), Qt::Key_S);
        QVERIFY(dialog.isHidden());
        QVERIFY2(f.file() == f.original, qPrintable(differingLines(f.file(), f.original)));
    }

    // In mode 1 the group-2 average went into box 0 of group 1 whatever test stood there, and
    // leaving the box stored it over that test's grade.
    void groupAverageWrittenOverARealGrade_data()
    {
        // Each row lists pairs of a place in group 1, counted from 1, and the group referred to
        // there; mode 2 rows refer only to group 3, and the four-test row puts group 3 at place 3
        // and group 2 at place 2.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("places"); // pairs: place in group 1, referenced group
        QTest::addColumn<int>("tests");
        QTest::newRow("mode 1, reference first") << 1 << QList<int>{1, 2} << 3;
        QTest::newRow("mode 1, reference second") << 1 << QList<int>{2, 2} << 3;
        QTest::newRow("mode 1, reference third") << 1 << QList<int>{3, 2} << 3;
        QTest::newRow("mode 1, both references behind grades") << 1 << QList<int>{3, 3, 2, 2} << 4;
        QTest::newRow("mode 2, reference first") << 2 << QList<int>{1, 3} << 3;
        QTest::newRow("mode 2, reference second") << 2 << QList<int>{2, 3} << 3;
        QTest::newRow("mode 2, reference third") << 2 << QList<int>{3, 3} << 3;
    }
    void groupAverageWrittenOverARealGrade()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, places);
        QFETCH(int, tests);
        GradeFixture f;
        QList<std::pair<int, int>> references;
        // Splits the flat list into (place, group) pairs, two entries at a time.
        for (qsizetype i = 0; i + 1 < places.size(); i += 2)
            references.append({places[i], places[i + 1]});
        buildReferences(f, static_cast<GroupMode>(mode), references, tests);
        // The file just after buildReferences, which every student's pass must leave unchanged.
        const QByteArray before = TestFiles::readBytes(f.state.programFolder + f.state.gradeListFile);
        for (int student = 1; student <= 4; ++student) {
            f.state.roster.currentStudent = student;
            SingleGradesDialog dialog(f.state);
            showActive(&dialog);
            const GradeList &list = f.state.gradeList;
            for (int t = 1; t <= tests; ++t) {
                int referenced = 0;
                for (const auto &[place, group] : references) {
                    if (place == t)
                        referenced = group;
                }
                // A reference box shows the referenced group's average from cell (student, group,
                // 0) with two decimals; any other box shows the student's own grade for that test.
                const QString shown = referenced > 0 ? twoDecimalText(list.cell(student, referenced, 0).value)
                                                     : singleGradeText(list, student, 1, t);
                QCOMPARE(box(&dialog, 1, t - 1)->text(), shown);
                typeInto(&dialog, 1, t - 1, QStringLiteral("9")); // a beep either way
                QCOMPARE(control(&dialog, QStringLiteral("fehlt"))->isVisible(), referenced > 0);
                // Stopping the timer and hiding the note let the next box's check start with the
                // note hidden.
                control<QTimer>(&dialog, QStringLiteral("fehltTimer"))->stop();
                control(&dialog, QStringLiteral("fehlt"))->hide();
            }
            // Leaving every box without typing, then saving.
            QTest::mouseClick(control<QLabel>(&dialog, QStringLiteral("lbl(0)")), Qt::LeftButton);
            for (int t = 1; t <= tests + 1; ++t)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            pressShortcut(&dialog, QStringLiteral("ok"), Qt::Key_S);
            QVERIFY(dialog.isHidden());
            const QByteArray after = TestFiles::readBytes(f.state.programFolder + f.state.gradeListFile);
            QVERIFY2(after == before, qPrintable(QStringLiteral("student %1: %2").arg(student).arg(differingLines(after, before))));
        }
        // A grade typed in the referenced group shows in the reference, and only there.
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        const int referenced = references.front().second;
        const int place = references.front().first;
        // Typing 6 into the referenced group's first box and leaving it changes that group's
        // average.
        typeInto(&dialog, referenced, 0, QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(box(&dialog, 1, place - 1)->text(), twoDecimalText(f.value(1, referenced, 0)));
        for (int t = 1; t <= tests; ++t) {
            // Every other box that is not locked must still show the student's own grade.
            if (t != place && !isLockedCell(f.state.gradeList, 1, t))
                QCOMPARE(box(&dialog, 1, t - 1)->text(), singleGradeText(f.state.gradeList, 1, 1, t));
        }
    }

    // The worked fixture keeps its reference as its third test: SA 1 shows its own grade.
    void fixtureReferenceAtThirdPlaceShowsOwnGrades()
    {
        // In the 7b list the reference to Mündlich is test 3, so box 0 shows SA 1's own 2,00 and
        // box 2 the group-2 average 1,60; leaving a box and saving changes no byte.
        ClassSevenB f;
        QVERIFY(f.ok);
        f.state.roster.currentStudent = 1;
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QCOMPARE(box(&dialog, 1, 0)->text(), QStringLiteral("2,00"));
        QCOMPARE(box(&dialog, 1, 2)->text(), QStringLiteral("1,60"));
        QCOMPARE(labelText(&dialog, QStringLiteral("lbl(2)")), QStringLiteral(" Mündl. (100%)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        pressShortcut(&dialog, QStringLiteral("ok"), Qt::Key_S);
        QVERIFY2(f.file() == f.original, qPrintable(differingLines(f.file(), f.original)));
    }

    // Keys with Alt or Ctrl went to the line edit, which typed or pasted their text past the
    // grade rules; a context-menu paste or undo did the same.
    void keysBypassingTheGradeRules_data()
    {
        // `stored` is the value expected for student 2's Abfrage 2 after leaving the box, -1
        // meaning nothing was stored, and `beeps` counts refused characters.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qint16>("stored");
        QTest::addColumn<int>("beeps");
        // Keys with Alt or Ctrl must neither type, beep, switch student nor close the dialog.
        QTest::newRow("Alt+Q") << QString() << int(Qt::Key_Q) << int(Qt::AltModifier) << qint16(-1) << 0;
        QTest::newRow("Alt+4") << QString() << int(Qt::Key_4) << int(Qt::AltModifier) << qint16(-1) << 0;
        QTest::newRow("Alt+D, a disabled button") << QString() << int(Qt::Key_D) << int(Qt::AltModifier) << qint16(-1) << 0;
        QTest::newRow("Ctrl+A") << QString() << int(Qt::Key_A) << int(Qt::ControlModifier) << qint16(-1) << 0;
        QTest::newRow("Ctrl+Z") << QString() << int(Qt::Key_Z) << int(Qt::ControlModifier) << qint16(-1) << 0;
        // The rules go on after "1" "2"; the rest of the paste is dropped with a beep.
        QTest::newRow("Ctrl+V 12,5") << QStringLiteral("12,5") << int(Qt::Key_V) << int(Qt::ControlModifier) << qint16(120) << 1;
        QTest::newRow("Ctrl+V 1,5 and a line") << QStringLiteral(" 1,5\r\n4") << int(Qt::Key_V) << int(Qt::ControlModifier) << qint16(150) << 1; // the blank beeps
        QTest::newRow("Ctrl+V 3") << QStringLiteral("3") << int(Qt::Key_V) << int(Qt::ControlModifier) << qint16(300) << 0;
        // Each of the three letters of abc is refused with its own beep.
        QTest::newRow("Ctrl+V abc") << QStringLiteral("abc") << int(Qt::Key_V) << int(Qt::ControlModifier) << qint16(-1) << 3;
        QTest::newRow("Ctrl+V line break") << QStringLiteral("\n5") << int(Qt::Key_V) << int(Qt::ControlModifier) << qint16(-1) << 1;
        // Shift+Insert pastes like Ctrl+V, and "2-" gives 225.
        QTest::newRow("Shift+Insert 2-") << QStringLiteral("2-") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << qint16(225) << 0;
    }
    void keysBypassingTheGradeRules()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qint16, stored);
        QFETCH(int, beeps);
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        setClipboard(clipboard);
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QLineEdit *abfrage = box(&dialog, 2, 1); // "no result"
        // An empty string only focuses Abfrage 2 through its label.
        typeInto(&dialog, 2, 1, QString());
        QTest::keyClick(abfrage, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.prompter.beeps, beeps);
        // The key neither switched the student nor closed the dialog.
        QCOMPARE(f.state.roster.currentStudent, 2);
        QVERIFY(dialog.isVisible());
        if (stored == -1)
            QCOMPARE(abfrage->text(), QStringLiteral("*.* "));
        // Leaving by Down stores what the box holds, while Abfrage 1 must keep its 200.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f.value(2, 2, 2), stored);
        QCOMPARE(f.value(2, 2, 1), qint16(200));
    }

    void pasteIntoLockedCellRefused()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 1;
        setClipboard(QStringLiteral("35"));
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        // Pasting 35 is refused like typing: one beep, the note shown, the text kept and the
        // stored 225 unchanged on leaving.
        typeInto(&dialog, 1, 3, QString()); // the points test
        const QString shown = box(&dialog, 1, 3)->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.prompter.beeps, 1);
        QVERIFY(control(&dialog, QStringLiteral("fehlt"))->isVisible());
        QCOMPARE(box(&dialog, 1, 3)->text(), shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f.value(1, 1, 4), qint16(225));
    }

    void contextMenuPasteUndoAndDropChangeNoBox()
    {
        GradeFixture f;
        buildThreeGroups(f);
        f.state.roster.currentStudent = 2;
        setClipboard(QStringLiteral("55"));
        SingleGradesDialog dialog(f.state);
        showActive(&dialog);
        QLineEdit *abfrage = box(&dialog, 2, 0);
        typeInto(&dialog, 2, 0, QStringLiteral("3"));
        QCOMPARE(abfrage->text(), QStringLiteral("3"));
        // A keyboard context-menu event must open no popup.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, abfrage->rect().center(), abfrage->mapToGlobal(abfrage->rect().center()));
        QApplication::sendEvent(abfrage, &menu);
        QVERIFY(!QApplication::activePopupWidget());
        // Were a menu shown, it would offer nothing that changes the text.
        const std::unique_ptr<QMenu> standard(abfrage->createStandardContextMenu());
        const QStringList changing = {QStringLiteral("edit-undo"), QStringLiteral("edit-redo"), QStringLiteral("edit-cut"),
                                      QStringLiteral("edit-paste"), QStringLiteral("edit-delete")};
        QVERIFY(!standard->actions().isEmpty());
        for (const QAction *action : standard->actions())
            QVERIFY2(!action->isEnabled() || !changing.contains(action->objectName()), qPrintable(action->objectName()));
        // Dragging text over the box is not accepted, so nothing can be dropped into it.
        QMimeData text;
        text.setText(QStringLiteral("1"));
        QDragEnterEvent enter(abfrage->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(abfrage, &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(abfrage->text(), QStringLiteral("3"));
        QTest::keyClick(abfrage, Qt::Key_Down);
        // The 3 typed before is stored as 300 on leaving.
        QCOMPARE(f.value(2, 2, 1), qint16(300));
    }

    // The close box with "Ja" to leaving without saving kept the changes in memory, and the
    // next save of any test wrote them. Every way of leaving now drops the changes of every
    // student shown; "Nein" keeps the dialog open with them.
    void leftWithoutSavingTheNextSaveWroteTheChanges_data()
    {
        // The leaving columns and rows provide `way` and `answer`, read by the slot below.
        addLeavingColumns();
        addLeavingRows("");
    }

    void leftWithoutSavingTheNextSaveWroteTheChanges()
    {
        QFETCH(QString, way);
        QFETCH(Prompter::Answer, answer);
        GradeFixture f;
        buildThreeGroups(f);
        // The expected file is built before the dialog runs, from the single change {1, 3, 1,
        // 300}, so nothing typed in the dialog may appear in it.
        const QByteArray expected = f.fileWith({{1, 3, 1, 300}});
        const QString question = QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?");
        f.prompter.expect(answer, question);
        // With No the question comes twice: the first answer keeps the dialog open, the second
        // leaves.
        if (answer == Prompter::Answer::No)
            f.prompter.expect(Prompter::Answer::Yes, question);
        whenModalOpens([&](QWidget *dialog) {
            // QVERIFY and QCOMPARE return from the function they fail in; wrapping the steps in a
            // lambda called at once makes a failure return only from it, so endIfStillOpen still
            // runs and openSingleGrades can return.
            [&] {
                showActive(dialog);
                // 55 goes over student 1's KA 1 and " gut" after the remark before switching to
                // student 2.
                typeInto(dialog, 1, 2, QStringLiteral("55"));
                auto *remark = control<QLineEdit>(dialog, QStringLiteral("ynbem"));
                remark->setFocus();
                QTest::keyClicks(remark, QStringLiteral(" gut"));
                click(dialog, QStringLiteral("plus"));
                typeInto(dialog, 2, 0, QStringLiteral("4")); // the box being typed
                leaveBy(dialog, way);
                if (answer == Prompter::Answer::No) {
                    QVERIFY(dialog->isVisible());
                    QCOMPARE(f.value(1, 1, 3), qint16(550));
                    QCOMPARE(f.state.gradeList.cell(1, 0, 0).text, QStringLiteral("arbeitet mit gut"));
                    leaveBy(dialog, way);
                }
                QVERIFY(dialog->isHidden());
            }();
            endIfStillOpen(dialog);
        });
        openSingleGrades(f.state, 1, nullptr);
        QVERIFY(f.prompter.done());
        // After leaving, the result is cancelled and every value and the remark are as before the
        // dialog opened.
        QCOMPARE(f.state.dialogResult, WorkingState::cancelled);
        QVERIFY(!f.state.gradesChanged);
        QCOMPARE(f.value(1, 1, 3), qint16(200));
        QCOMPARE(f.value(2, 2, 1), qint16(200));
        QCOMPARE(f.state.gradeList.cell(1, 0, 0).text, QStringLiteral("arbeitet mit"));

        // A later save of another test must write none of the dropped changes.
        saveAnotherTest(f, 3, 1);
        QCOMPARE(f.file(), expected);
    }
};

QTEST_MAIN(TestSingleGradesDialog)
#include "test_singlegradesdialog.moc"
