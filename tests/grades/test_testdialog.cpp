/*
 * Drives the dialog for one test through its widgets, much as a user would. The helpers find
 * controls by object name, click them, type keys into a student's box or drop a mark onto it. Each
 * slot then checks the in-memory grade list, the widgets and the bytes of the grade-list file. A
 * GradeFixture supplies the state the dialog works on, a scripted prompter that answers questions
 * and counts beeps, and file I/O that can be made to fail at a chosen step. Slots that open the
 * dialog through openNewTest or openExistingTest script it with whenModalOpens before the call,
 * because that call returns only once the dialog has closed.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include "gradefixture.h"
#include "grades/gradetext.h"
#include "grades/testdialog.h"
#include "modal.h"
#include "platform/numbers.h"
#include "testfiles.h"

namespace {

// Returns the line edit of box i, found by the object name t(i). Girls take the boxes from 0 and
// boys a second run of boxes; boxesBySex checks where that run starts.
QLineEdit *box(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("t(%1)").arg(i));
}

// Returns the label beside box i, named lb(i). Clicking it moves the focus into the box, which
// typeInto relies on. Its text holds the student's name; in a points test the name follows the
// grade in brackets.
QLabel *label(QWidget *dialog, int i)
{
    return control<QLabel>(dialog, QStringLiteral("lb(%1)").arg(i));
}

// Returns the line edit named txt(i). In these slots txt(0) takes the test's name, txt(1) its
// date, txt(2) its weight and txt(3) the maximum of points or errors.
QLineEdit *txt(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i));
}

// Clicks a button; an option is clicked on its round mark at the left.
void click(QWidget *dialog, const QString &name)
{
    auto *button = control<QAbstractButton>(dialog, name);
    // The round mark of a radio button sits near its left edge, so it is clicked at x 6 and half
    // its height. Every other button is clicked at its centre.
    const QPoint at = qobject_cast<QRadioButton *>(button) ? QPoint(6, button->height() / 2)
                                                           : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks the student's label, which enters his box, and types `keys` there.
void typeInto(QWidget *dialog, int i, const QString &keys)
{
    // Each key goes to whatever widget has the focus at that moment, so once a complete entry
    // moves the focus on, later keys follow it. Keys are sent as Latin-1 characters, so only plain
    // ones such as digits, ',', '+', '/' or 'X' arrive as typed. An empty string only clicks the
    // label.
    QTest::mouseClick(label(dialog, i), Qt::LeftButton);
    for (QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// Drops a mark label's text onto a widget, as dragging the label there does.
void dropMark(QWidget *target, const QString &mark)
{
    // The mime data a drag of the mark label carries; the unique_ptr owns it and keeps it alive
    // through both events.
    std::unique_ptr<QMimeData> data(TestDialog::markMimeData(mark));
    const QPoint at = target->rect().center();
    // As in a real drag, the target must accept the enter event before the drop counts. A failing
    // QVERIFY returns only from this helper, so the calling slot carries on.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

// The Base colour is the background the dialog paints behind a line edit's text; slots read the
// colours of boxes and of the average through it.
QColor background(QWidget *widget)
{
    return widget->palette().color(QPalette::Base);
}

// Writes the grade list and makes test `test` of group 1 the current one, the test the dialog
// opens on.
void storeAndChoose(GradeFixture &f, qint16 test = 1)
{
    // Writing first makes the file the baseline that fileOf and stored() later compare against.
    // The current group and test are set afterwards and choose what a dialog constructed next
    // opens on.
    f.write();
    f.state.currentGroup = 1;
    f.state.currentTest = test;
}

// Thirteen students, seven girls (boxes 0..6) and six boys (boxes 21..26), with test 1 "KA 1"
// of the given scoring and test 2 "KA 2" in grades, every result given; the file written.
void buildThirteen(GradeFixture &f, const QString &scoring)
{
    // Any scoring other than "0" is treated as a points or errors test.
    const bool points = scoring != QLatin1String("0");
    QList<int> first;
    QList<int> second;
    for (int s = 1; s <= 13; ++s) {
        // Points results are tenths: student 1 gets 15 and student 13 gets 135. Grade results run
        // from 125 for student 1 to 425 for student 13, since s % 21 is s itself for every s here.
        first << (points ? 10 * s + 5 : 100 + 25 * (s % 21));
        // The grades of KA 2 fall from 575 for student 1 to 275 for student 13.
        second << 600 - 25 * s;
    }
    f.addTest(1, QStringLiteral("KA 1"), scoring, first);
    f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), second);
    storeAndChoose(f);
}

// Maps a student of buildThirteen's roster to his box. Students 1..7 use boxes 0..6 and students
// 8..13 use boxes 21..26, so student 8 is box 21 and student 13 is box 26.
int boxOfStudent(int student)
{
    return student <= 7 ? student - 1 : 21 + student - 8;
}

QByteArray fileOf(const GradeFixture &f)
{
    // Reads the file as raw bytes, so a comparison covers everything that was written, not only
    // what the list reads back.
    return TestFiles::readBytes(f.state.programFolder + f.state.gradeListFile);
}

// The file as saving test 1 writes it when the given results were typed into the list as it is
// stored now.
QByteArray expectedFile(GradeFixture &f, const QList<std::pair<int, qint16>> &typed)
{
    // Each typed value becomes a change to group 1, test 1 of its student. fileWith renders the
    // list with these cells changed, so the fixture must still hold the stored state when this is
    // called.
    QList<GradeFixture::CellChange> changes;
    for (const auto &[student, value] : typed)
        changes.append({student, 1, 1, value});
    return f.fileWith(changes);
}

void setClipboard(const QString &text)
{
    // The clipboard is the system's, so every row that pastes sets it first instead of relying on
    // whatever it holds.
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestTestDialog : public QObject
{
    Q_OBJECT

private slots:
    void pointsTestTypedWithThreeKeys()
    {
        GradeFixture f;
        f.write();
        QVERIFY(appendNewTest(f.state, 1));
        // A new test is appended and the dialog is opened on it as new. Choosing op(1) shows rm(1)
        // with the label for points. Confirming a maximum of 30 with okpf hides the setup controls
        // and leaves the boxes for input.
        TestDialog dialog(f.state, true);
        showActive(&dialog);
        QVERIFY(control(&dialog, QStringLiteral("lbneu"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("weg"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("rm(1)"))->isHidden());
        click(&dialog, QStringLiteral("op(1)"));
        QVERIFY(control(&dialog, QStringLiteral("rm(1)"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("gfsfr"))->isHidden());
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(3)"))->text(), QStringLiteral("Punkte für &1"));
        txt(&dialog, 3)->setText(QStringLiteral("30"));
        click(&dialog, QStringLiteral("okpf"));
        QVERIFY(control(&dialog, QStringLiteral("rm(0)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("rm(1)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("lnot(0)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("mani"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("allnull"))->isHidden());
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(4)"))->text(), QStringLiteral("Max: 30 Punkte"));
        // *.* marks a student without a result, and his label shows 0.00 in brackets while there
        // is none.
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("*.*"));
        QCOMPARE(label(&dialog, 0)->text(), QStringLiteral(" (0.00) Name01, Vor01"));

        // Three digits make a complete points entry in tenths. The keys 2, 2, 5 store 225, which
        // shows as 22,5 and, against a maximum of 30, gives the grade 2,25 in the label.
        typeInto(&dialog, 0, QStringLiteral("225"));
        QCOMPARE(f.value(1, 1, 1), qint16(225));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("22,5"));
        QCOMPARE(label(&dialog, 0)->text(), QStringLiteral(" (2,25) Name01, Vor01"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1)); // went on to the next student
        // A comma entry is read the same way: 2,5 points is stored as 25 tenths. The average field
        // asn then shows 3,8.
        typeInto(&dialog, 1, QStringLiteral("2,5"));
        QCOMPARE(f.value(2, 1, 1), qint16(25));
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("asn"))->text(), QStringLiteral("3,8"));
        // X stores -2. The label treats it like no result and shows 0.00.
        typeInto(&dialog, 21, QStringLiteral("X")); // the first boy
        QCOMPARE(f.value(4, 1, 1), qint16(-2));
        QCOMPARE(label(&dialog, 21)->text(), QStringLiteral(" (0.00) Name04, Vor04"));

        txt(&dialog, 0)->setText(QStringLiteral("KA 1"));
        // Saving with a name closes the dialog as accepted and clears gradesChanged, because the
        // list reached the file.
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.state.gradesChanged);
        const GradeList stored = f.stored();
        QCOMPARE(stored.groups[1].testCount, qint16(1));
        QCOMPARE(stored.groups[1].tests[1].name, QStringLiteral("KA 1"));
        // The maximum is stored in the scoring text " 1x 30", the same form the other points tests
        // here use, and the weight defaults to 100%.
        QCOMPARE(stored.groups[1].tests[1].scoring, QStringLiteral(" 1x 30"));
        QCOMPARE(stored.groups[1].tests[1].weight, QStringLiteral("100%"));
        QCOMPARE(stored.cell(1, 1, 1).value, qint16(225));
        QCOMPARE(stored.cell(3, 1, 1).value, qint16(-1));
        QCOMPARE(stored.cell(4, 1, 1).value, qint16(-2)); // typed "X"
        QCOMPARE(stored.cell(1, 0, 0).value, qint16(220)); // the group average, cut to tenths
        // No message or question appeared at any point.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void pendingChange()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA"), QStringLiteral(" 1x 30"), {225, 100, 50});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("22,5"));
        // Results below ten points show with a leading zero, so 50 tenths appears as 05,0.
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("05,0"));
        // In a points box '+' starts a change that waits for a digit, and the box turns green with
        // white text while it waits. The digit 3 then adds three points: 225 tenths become 255,
        // the box is white again, and box 1 is painted (0, 0, 128).
        typeInto(&dialog, 0, QStringLiteral("+"));
        QCOMPARE(background(box(&dialog, 0)), QColor(0, 128, 0));
        QCOMPARE(box(&dialog, 0)->palette().color(QPalette::Text), QColor(Qt::white));
        QTest::keyClick(box(&dialog, 0), Qt::Key_3);
        QCOMPARE(f.value(1, 1, 1), qint16(255));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("25,5"));
        QCOMPARE(background(box(&dialog, 0)), QColor(Qt::white));
        QCOMPARE(background(box(&dialog, 1)), QColor(0, 0, 128));

        // Leaving a box ends a change that still waits for its digit.
        typeInto(&dialog, 1, QStringLiteral("-"));
        // Clicking into box 2 ends the waiting '-' of box 1 without storing, so student 2 keeps
        // 100. The single '4' in box 2 is still incomplete: it stays as text and nothing is stored
        // for student 3.
        typeInto(&dialog, 2, QStringLiteral("4"));
        QCOMPARE(f.value(2, 1, 1), qint16(100));
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("4"));
    }

    void gradeKeysAndMoves()
    {
        GradeFixture f(4, 6);
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral("0"), {200, 300});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // A grades test shows hundredths with two decimals, so 200 is 2,00. Its labels put the
        // name first, with no bracket.
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("2,00"));
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("*.*"));
        QCOMPARE(label(&dialog, 0)->text(), QStringLiteral("Name01, Vor01 "));
        // '4' then '/' gives 4,50, the slash adding a half. That completes the entry, so the focus
        // goes to box 3 and student 4 becomes the current one.
        typeInto(&dialog, 2, QStringLiteral("4/"));
        QCOMPARE(f.value(3, 1, 1), qint16(450));
        QCOMPARE(box(&dialog, 2)->text(), QStringLiteral("4,50"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 3));
        QCOMPARE(f.state.roster.currentStudent, 4);
        // A single digit followed by Down stores the whole grade. From student 4, the last of the
        // four girls, Down goes on to the first boy.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f.value(4, 1, 1), qint16(400)); // a single digit is the whole grade
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 21)); // the first boy
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(f.state.roster.currentStudent, 1); // 5 + 8 is beyond the last of 10: the first
        // Up from the first student goes round to the last one, student 10 in box 26.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f.state.roster.currentStudent, 10);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 26));
        // X completes the entry like a grade and stores -2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(f.value(10, 1, 1), qint16(-2));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 0)); // after the last the first
        // The X is left out of the average: (2 + 3 + 4,5 + 4) / 4 = 3,375 shows as 3,3 on light
        // green. After two 6s, (6 + 6 + 4,5 + 4) / 4 = 5,125 shows as 5,1 on light red. The
        // average is cut, not rounded, to tenths.
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("asn"))->text(), QStringLiteral("3,3"));
        QCOMPARE(background(control<QLineEdit>(&dialog, QStringLiteral("asn"))), QColor(128, 255, 128));
        typeInto(&dialog, 0, QStringLiteral("6"));
        typeInto(&dialog, 1, QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("asn"))->text(), QStringLiteral("5,1"));
        QCOMPARE(background(control<QLineEdit>(&dialog, QStringLiteral("asn"))), QColor(255, 128, 128));
    }

    void movesStopAtTheEndsOfTheRoster_data()
    {
        // Each row gives the student the focus starts on, the key, and the student expected
        // afterwards on a roster of 10. PageDown and PageUp move eight students. A move past
        // either end lands on the student at the other end: 6 + 8 gives the first student and 4 -
        // 8 the last.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("page down within") << 2 << int(Qt::Key_PageDown) << 10;
        QTest::newRow("page down beyond the last") << 6 << int(Qt::Key_PageDown) << 1;
        QTest::newRow("page up within") << 9 << int(Qt::Key_PageUp) << 1;
        QTest::newRow("page up before the first") << 4 << int(Qt::Key_PageUp) << 10;
        QTest::newRow("down from the last") << 10 << int(Qt::Key_Down) << 1;
        QTest::newRow("up from the first") << 1 << int(Qt::Key_Up) << 10;
    }
    void movesStopAtTheEndsOfTheRoster()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        GradeFixture f(4, 6);
        // No results are given, so every box starts empty.
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral("0"));
        f.state.currentGroup = 1;
        f.state.currentTest = 1;
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // Students 1..4 are the girls in boxes 0..3 and students 5..10 the boys from box 21 on, so
        // student 5 is box 21.
        const int fromBox = from <= 4 ? from - 1 : 21 + from - 5;
        QTest::mouseClick(label(&dialog, fromBox), Qt::LeftButton);
        QCOMPARE(f.state.roster.currentStudent, from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(f.state.roster.currentStudent, to);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, to <= 4 ? to - 1 : 21 + to - 5));
    }

    // A box stores into its own student's cell only, whatever key moves on while it is edited.
    void movingWhileEditingWritesIntoAnotherStudent_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("to");
        // Each of the three scorings is paired with each of the eight moves. Every pair runs once
        // with the digit 3 typed before the move and once with nothing typed, 48 rows in all. From
        // and to are students of buildThirteen's roster: for example 7 + 8 passes 13 and lands on
        // 1, and 1 - 8 lands on 13.
        const QList<std::pair<const char *, QString>> scorings = {
            {"grades", QStringLiteral("0")}, {"points", QStringLiteral(" 2x 20")}, {"errors", QStringLiteral("-1x 12")}};
        const QList<std::tuple<const char *, int, int, int>> moves = {
            {"down", int(Qt::Key_Down), 1, 2},       {"down from the last", int(Qt::Key_Down), 13, 1},
            {"up", int(Qt::Key_Up), 7, 6},           {"up from the first", int(Qt::Key_Up), 1, 13},
            {"page down", int(Qt::Key_PageDown), 1, 9}, {"page down beyond", int(Qt::Key_PageDown), 7, 1},
            {"page up", int(Qt::Key_PageUp), 13, 5}, {"page up before", int(Qt::Key_PageUp), 1, 13}};
        for (const auto &[scoringName, scoring] : scorings) {
            for (const auto &[moveName, key, from, to] : moves) {
                const QString digit = QStringLiteral("3");
                QTest::addRow("%s, %s", scoringName, moveName) << scoring << from << key << digit << to;
                QTest::addRow("%s, %s, nothing typed", scoringName, moveName) << scoring << from << key << QString() << to;
            }
        }
        // Three more rows cover keys that leave an entry incomplete: a '+' still waiting, two of
        // the three points digits, and a grade ending in a comma.
        QTest::newRow("points, a change waits for its digit") << QStringLiteral(" 1x 30") << 4 << int(Qt::Key_PageDown) << QStringLiteral("+") << 12;
        QTest::newRow("points, two digits") << QStringLiteral(" 1x 30") << 8 << int(Qt::Key_PageUp) << QStringLiteral("12") << 13;
        QTest::newRow("grades, comma waits") << QStringLiteral("0") << 10 << int(Qt::Key_Up) << QStringLiteral("2,") << 9;
    }
    void movingWhileEditingWritesIntoAnotherStudent()
    {
        QFETCH(QString, scoring);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(int, to);
        GradeFixture f(7, 6);
        buildThirteen(f, scoring);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        const bool points = scoring != QLatin1String("0");
        // None of the typed texts completes an entry, so the focus is still expected in the
        // starting box when the move key comes.
        typeInto(&dialog, boxOfStudent(from), typed);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, boxOfStudent(from)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(f.state.roster.currentStudent, to);
        QCOMPARE(QApplication::focusWidget(), box(&dialog, boxOfStudent(to)));
        // The student reached is typed into next, and the test saved by its shortcut.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(dialog.isHidden());

        QList<std::pair<int, qint16>> changes;
        // The expectation follows each row. A waiting '+' stores nothing. Other text is converted
        // with pointsFromText or typedGradeToValue. The student reached always gets the 4.
        if (typed == QLatin1String("+")) {
            // nothing stored: the change ended with its box
        } else if (!typed.isEmpty()) {
            changes.append({from, points ? pointsFromText(typed) : typedGradeToValue(typed).value});
        }
        changes.append({to, qint16(points ? 40 : 400)});
        const QByteArray expected = expectedFile(f, changes);
        // An empty expectation would make the byte comparison meaningless, so it is ruled out
        // first.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(fileOf(f), expected);
    }

    // Keys with Alt or Ctrl went to the line edit, which typed or pasted their text past the
    // entry rules; leaving the box then stored 0 points or errors for "no result".
    void keysBypassingTheEntryRules_data()
    {
        QTest::addColumn<QString>("scoring");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qint16>("stored");
        QTest::addColumn<int>("beeps");
        const QList<std::pair<const char *, QString>> scorings = {
            {"grades", QStringLiteral("0")}, {"points", QStringLiteral(" 1x 30")}, {"errors", QStringLiteral("-2x 20")}};
        // Each scoring gets seven rows. stored is the value the cell must hold after the key and
        // the leaving Down, with -1 for no result. beeps is the number of refusals. A pasted 12,5
        // gives 125 tenths in a points or errors test, but 120 with one beep in a grades test.
        for (const auto &[name, scoring] : scorings) {
            const bool points = scoring != QLatin1String("0");
            QTest::addRow("%s, Alt+Q", name) << scoring << QString() << int(Qt::Key_Q) << int(Qt::AltModifier) << qint16(-1) << 0;
            QTest::addRow("%s, Alt+5", name) << scoring << QString() << int(Qt::Key_5) << int(Qt::AltModifier) << qint16(-1) << 0;
            QTest::addRow("%s, Ctrl+Z", name) << scoring << QString() << int(Qt::Key_Z) << int(Qt::ControlModifier) << qint16(-1) << 0;
            QTest::addRow("%s, Ctrl+V 12,5", name) << scoring << QStringLiteral("12,5") << int(Qt::Key_V) << int(Qt::ControlModifier)
                                                   << qint16(points ? 125 : 120) << (points ? 0 : 1);
            QTest::addRow("%s, Ctrl+V abc", name) << scoring << QStringLiteral("abc") << int(Qt::Key_V) << int(Qt::ControlModifier)
                                                  << qint16(-1) << (points ? 0 : 3);
            QTest::addRow("%s, Ctrl+V line break", name) << scoring << QStringLiteral("\r\n7") << int(Qt::Key_V)
                                                         << int(Qt::ControlModifier) << qint16(-1) << 1;
            QTest::addRow("%s, Ctrl+V X", name) << scoring << QStringLiteral("x") << int(Qt::Key_V) << int(Qt::ControlModifier)
                                                << qint16(-2) << 0;
        }
    }
    void keysBypassingTheEntryRules()
    {
        QFETCH(QString, scoring);
        QFETCH(QString, clipboard);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qint16, stored);
        QFETCH(int, beeps);
        GradeFixture f;
        // Student 1 starts without a result, and student 2's 100 must survive whatever the key
        // does.
        f.addTest(1, QStringLiteral("KA"), scoring, {-1, 100, 150});
        storeAndChoose(f);
        setClipboard(clipboard);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        typeInto(&dialog, 0, QString());
        QTest::keyClick(box(&dialog, 0), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.prompter.beeps, beeps);
        QVERIFY(dialog.isVisible());
        // A cell left without a result must still show *.*, not any text the line edit typed by
        // itself.
        if (stored == -1)
            QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("*.*"));
        // Some keys take the focus out of the box themselves. Down is sent only if the focus is
        // still there, so the stored value is always the one that leaving produces.
        if (QApplication::focusWidget() == box(&dialog, 0))
            QTest::keyClick(box(&dialog, 0), Qt::Key_Down);
        QCOMPARE(f.value(1, 1, 1), stored);
        // Leaving moves on to student 2 without touching his result, and no message is shown.
        QCOMPARE(f.value(2, 1, 1), qint16(100));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void contextMenuAndTextDropChangeNoBox()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA"), QStringLiteral(" 1x 30"), {50});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // A single '7' in a points box stays incomplete.
        typeInto(&dialog, 0, QStringLiteral("7"));
        QLineEdit *first = box(&dialog, 0);
        // A keyboard context-menu request must not open the line edit's own menu, so no popup may
        // be active afterwards.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, first->rect().center(), first->mapToGlobal(first->rect().center()));
        QApplication::sendEvent(first, &menu);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(first->isReadOnly()); // nothing of the line edit's own editing reaches the text
        QMimeData text;
        text.setText(QStringLiteral("1"));
        // Plain text dragged onto the box is refused at the enter stage, unlike the mark data that
        // dropMark carries.
        QDragEnterEvent enter(first->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(first->text(), QStringLiteral("7"));
        // Down completes the waiting '7' as 7 points, stored as 70 tenths.
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(f.value(1, 1, 1), qint16(70));
    }

    void markDroppedOnStudent()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral("0"), {200});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lnot(5)"))->text(), QStringLiteral("2-"));
        // Dropping mark 2- on box 1 stores 225 for student 2, shows 2,25, focuses that box and
        // marks the list changed.
        dropMark(box(&dialog, 1), QStringLiteral("2-"));
        QCOMPARE(f.value(2, 1, 1), qint16(225));
        QCOMPARE(box(&dialog, 1)->text(), QStringLiteral("2,25"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1));
        QVERIFY(f.state.gradesChanged);
        // A drop on a student's label works like one on his box: 4/5 stores 450 for student 3. The
        // average of 2,00, 2,25 and 4,50 is 2,916..., shown as 2,9.
        dropMark(label(&dialog, 2), QStringLiteral("4/5"));
        QCOMPARE(f.value(3, 1, 1), qint16(450));
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("asn"))->text(), QStringLiteral("2,9"));
    }

    void boxesBySex_data()
    {
        QTest::addColumn<int>("girls");
        QTest::addColumn<int>("boys");
        QTest::addColumn<int>("firstBoy");
        QTest::newRow("12/14") << 12 << 14 << 21;
        QTest::newRow("25/10") << 25 << 10 << 26;
    }
    void boxesBySex()
    {
        QFETCH(int, girls);
        QFETCH(int, boys);
        QFETCH(int, firstBoy);
        GradeFixture f(girls, boys);
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral("0"));
        f.state.currentGroup = 1;
        f.state.currentTest = 1;
        // The dialog is never shown here. Widgets of a window that has not been shown report
        // isVisible false, so the check uses isHidden instead.
        TestDialog dialog(f.state, false);
        for (int i = 0; i < 42; ++i) {
            // All 42 boxes exist, and only those of a girl or a boy may be shown. With 12 girls
            // the boys start at box 21, with 25 girls at box 26.
            const bool shown = i < girls || (i >= firstBoy && i < firstBoy + boys);
            QCOMPARE(!box(&dialog, i)->isHidden(), shown);
            QCOMPARE(!label(&dialog, i)->isHidden(), shown);
        }
        // rowOfBox gives a box's place in the roster, so the first boy is student girls + 1, and
        // his label starts with that student's name.
        QCOMPARE(dialog.rowOfBox()[firstBoy], girls + 1);
        QVERIFY(label(&dialog, firstBoy)->text().startsWith(QStringLiteral("Name%1").arg(girls + 1)));
    }

    void nameRequiredAndUnique_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // A name of blanks only counts as missing. A name that differs from an existing one only
        // in case and surrounding blanks counts as taken.
        QTest::newRow("empty") << "   " << "Bezeichnung der Note fehlt!";
        QTest::newRow("other case and blanks") << " ka 1 " << "Diese Bezeichnung gibt es schon!";
    }
    void nameRequiredAndUnique()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        f.write();
        QVERIFY(appendNewTest(f.state, 1));
        TestDialog dialog(f.state, true);
        showActive(&dialog);
        txt(&dialog, 0)->setText(typed);
        // The prompter gets the answer to give and a text the message is expected to hold.
        f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, QStringLiteral("ok"));
        // A refused save keeps the dialog open, shows an error with one beep, returns the focus to
        // the name, and leaves one test in the file.
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(QApplication::focusWidget(), txt(&dialog, 0));
        QCOMPARE(f.stored().groups[1].testCount, qint16(1));
        // A new name then saves as test 2.
        txt(&dialog, 0)->setText(QStringLiteral("KA 2"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(f.stored().groups[1].tests[2].name, QStringLiteral("KA 2"));
    }

    void dateAndWeightOnSaving_data()
    {
        QTest::addColumn<bool>("notBinding");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedWeight");
        // Without gfsck checked, the date is stored as typed and the weight with % appended. With
        // it checked, an empty date becomes =*= and a weight of -100 becomes 100%. A typed date
        // raises a question: No keeps the date, and 33.5 is stored as 33.5%. Yes clears the date
        // to =*=, and 33,5 is stored as 33%.
        QTest::newRow("binding") << false << "3.10." << -1 << "50" << "3.10." << "50%";
        QTest::newRow("not binding, no date") << true << "" << -1 << "-100" << "=*=" << "100%";
        QTest::newRow("not binding, date kept") << true << "3.10." << int(Prompter::Answer::No) << "33.5"
                                                << "3.10." << "33.5%";
        QTest::newRow("not binding, date cleared") << true << "3.10." << int(Prompter::Answer::Yes)
                                                   << "33,5" << "=*=" << "33%";
    }
    void dateAndWeightOnSaving()
    {
        QFETCH(bool, notBinding);
        QFETCH(QString, date);
        QFETCH(int, answer);
        QFETCH(QString, weight);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedWeight);
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        control<QCheckBox>(&dialog, QStringLiteral("gfsck"))->setChecked(notBinding);
        txt(&dialog, 1)->setText(date);
        txt(&dialog, 2)->setText(weight);
        // Only the rows with a typed date under gfsck expect the question.
        if (answer >= 0)
            f.prompter.expect(Prompter::Answer(answer), QStringLiteral("wird der Datumseintrag gelöscht."));
        click(&dialog, QStringLiteral("ok"));
        const Test stored = f.stored().groups[1].tests[1];
        QCOMPARE(stored.date, storedDate);
        QCOMPARE(stored.weight, storedWeight);
        // done() confirms that every expected question was asked.
        QVERIFY(f.prompter.done());
    }

    void unconfirmedScoringAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("as grades") << int(Prompter::Answer::Yes) << true;
        QTest::newRow("stay") << int(Prompter::Answer::No) << false;
    }
    void unconfirmedScoringAsked()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        GradeFixture f;
        f.write();
        QVERIFY(appendNewTest(f.state, 1));
        TestDialog dialog(f.state, true);
        showActive(&dialog);
        // op(2) relabels txt(3) for errors with a preset of 6. Saving without confirming the
        // scoring with okpf asks whether the data should be taken as grades.
        click(&dialog, QStringLiteral("op(2)"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(3)"))->text(), QStringLiteral("Fehler für &6"));
        txt(&dialog, 0)->setText(QStringLiteral("Diktat"));
        f.prompter.expect(Prompter::Answer(answer), QStringLiteral("Sollen die eingegeben Daten als NOTEN erfaßt werden?"));
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(dialog.isHidden(), saved);
        // Yes saves the test with scoring "0", closes the dialog and leaves dialogResult at 0. No
        // keeps the dialog open, with dialogResult 27.
        QCOMPARE(f.state.dialogResult, qint16(saved ? 0 : 27));
        if (saved)
            QCOMPARE(f.stored().groups[1].tests[1].scoring, QStringLiteral("0"));
    }

    void maximumOutOfRangeRefused_data()
    {
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("accepted");
        // Maxima of 0 and 100 are refused, while 1, 99 and 12,5 are accepted.
        QTest::newRow("0") << "0" << false;
        QTest::newRow("100") << "100" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("99") << "99" << true;
        QTest::newRow("comma") << "12,5" << true;
    }
    void maximumOutOfRangeRefused()
    {
        QFETCH(QString, maximum);
        QFETCH(bool, accepted);
        GradeFixture f;
        QVERIFY(appendNewTest(f.state, 1));
        TestDialog dialog(f.state, true);
        showActive(&dialog);
        click(&dialog, QStringLiteral("op(2)"));
        click(&dialog, QStringLiteral("op(4)"));
        // After op(2) and op(4), txt(3) is cleared and typed into key by key, so the maximum
        // passes through the box's own key handling.
        txt(&dialog, 3)->clear();
        txt(&dialog, 3)->setFocus();
        QTest::keyClicks(txt(&dialog, 3), maximum);
        if (!accepted)
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Wert für Fehler falsch!"));
        click(&dialog, QStringLiteral("okpf"));
        // Accepting hides rm(1) and shows allnull, while refusing keeps the setup open with the
        // focus back in txt(3).
        QCOMPARE(control(&dialog, QStringLiteral("rm(1)"))->isHidden(), accepted);
        if (accepted) {
            // The expected scoring is built by scoringText from -2 and the typed maximum, with its
            // comma turned into a point so that 12,5 reads as 12.5.
            QCOMPARE(f.state.gradeList.groups[1].tests[1].scoring,
                     scoringText(-2, Numbers::numericValue(QString(maximum).replace(QLatin1Char(','), QLatin1Char('.')))));
            QVERIFY(control(&dialog, QStringLiteral("allnull"))->isVisible());
        } else {
            QCOMPARE(QApplication::focusWidget(), txt(&dialog, 3));
        }
    }

    void allToZeroGivesBestGrade()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("Diktat"), QStringLiteral("-1x 10"), {30, 100});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // An errors test with a maximum of 10.
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(4)"))->text(), QStringLiteral("Max: 10 Fehler"));
        click(&dialog, QStringLiteral("allnull"));
        // allnull gives every student 00,0. The five students sit in boxes 0..2 and, through 18 +
        // i, in boxes 21 and 22.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(box(&dialog, i < 3 ? i : 18 + i)->text(), QStringLiteral("00,0"));
        QCOMPARE(label(&dialog, 1)->text(), QStringLiteral(" (1,00) Name02, Vor02"));
        click(&dialog, QStringLiteral("ok"));
        const GradeList stored = f.stored();
        for (int s = 1; s <= 5; ++s) {
            QCOMPARE(stored.cell(s, 1, 1).value, qint16(0));
            // Zero errors convert to the grade 100, which is 1,00, for each of the five students.
            // Cell (0, 1, 1) holds 100 as well.
            QCOMPARE(scoreToGrade(stored, s, 1, 1), qint16(100));
        }
        QCOMPARE(stored.cell(0, 1, 1).value, qint16(100));
    }

    void deletingBeforeTheDynamicList()
    {
        GradeFixture f;
        for (int t = 1; t <= 5; ++t)
            f.addTest(1, QStringLiteral("T%1").arg(t), t == 4 ? QStringLiteral("1") : QStringLiteral("0"), {100 * t});
        f.state.gradeList.dynTest = 4;
        storeAndChoose(f, 2);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // The first question is answered No, which keeps the dialog open. Yes to the second
        // deletes test 2 and closes the dialog, leaving two beeps.
        f.prompter.expect(Prompter::Answer::No, QStringLiteral("Wollen Sie wirklich die Note T2 löschen?\n\n"
                                                               "Sie löschen dabei bei allen Schülern dieser Klasse diese Note!"));
        click(&dialog, QStringLiteral("weg"));
        QVERIFY(dialog.isVisible());
        f.prompter.expect(Prompter::Answer::Yes);
        click(&dialog, QStringLiteral("weg"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(f.prompter.beeps, 2);
        const GradeList stored = f.stored();
        QCOMPARE(stored.dynTest, qint16(3));
        QCOMPARE(stored.groups[1].testCount, qint16(4));
        QCOMPARE(stored.groups[1].tests[3].name, QStringLiteral("T4"));
        QCOMPARE(stored.groups[1].tests[3].scoring, QStringLiteral("1"));
        // T3's result 300 for student 1 now sits in test slot 2, and T4 with its scoring in slot
        // 3.
        QCOMPARE(stored.cell(1, 1, 2).value, qint16(300));
    }

    void cancelledNewTestLeavesStoredTestsAlone()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        f.write();
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        // Scripts the dialog that openNewTest runs modally. It must be yaa and titled Mathe 9a. It
        // gets a 5 typed, and esc then leaves it after Yes to the question about leaving without
        // saving.
        whenModalOpens([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("yaa"));
            showActive(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Mathe 9a"));
            typeInto(dialog, 0, QStringLiteral("5"));
            click(dialog, QStringLiteral("esc"));
        });
        // openNewTest returns only once the dialog has closed. By then the appended test is gone
        // and student 1 keeps 200.
        openNewTest(f.state, 1, nullptr);
        QCOMPARE(f.state.gradeList.groups[1].testCount, qint16(1));
        QCOMPARE(f.value(1, 1, 1), qint16(200));
        QCOMPARE(f.value(1, 1, 2), qint16(-2)); // read again from the file
        QCOMPARE(f.state.dialogResult, qint16(0));
        // The leaving question offers Yes and No.
        QCOMPARE(f.prompter.shown.last().buttons, Prompter::Buttons::YesNo);
    }

    void referenceIsNotOpened()
    {
        GradeFixture f;
        f.state.gradeList.groupCount = 2;
        f.state.gradeList.groupMode = GroupMode::mainWithParts;
        f.state.gradeList.groups[2].name = QStringLiteral("Mündlich");
        // In mainWithParts mode, a test with weight -2 is refused on opening with the message
        // about group Mündlich's average, an error icon and one beep. The current test stays 1.
        f.addTest(1, QStringLiteral("Mündlich"), QStringLiteral("0"));
        f.state.gradeList.groups[1].tests[1].weight = QStringLiteral("-2");
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Diese Note ist der Schnitt der Gruppe Mündlich"));
        openExistingTest(f.state, 1, 1, nullptr);
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(f.state.currentTest, qint16(1));
    }

    // The close box with "Ja" to leaving without saving kept the typed results in memory, and
    // the next save of any other test wrote them. Every way of leaving now drops every change
    // made since the dialog opened; "Nein" keeps the dialog open with the results as typed.
    void leftWithoutSavingTheNextSaveWroteTheChanges_data()
    {
        // addLeavingColumns and addLeavingRows supply the way of leaving and the answer to the
        // question. Every row runs once for an existing test and once for a new one.
        addLeavingColumns();
        QTest::addColumn<bool>("newTest");
        addLeavingRows("existing test, ", false);
        addLeavingRows("new test, ", true);
    }

    void leftWithoutSavingTheNextSaveWroteTheChanges()
    {
        QFETCH(QString, way);
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, newTest);
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 250});
        f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), {400});
        storeAndChoose(f);
        // Whatever happens in the dialog, the only change the file may show at the end is the one
        // saveAnotherTest writes: 300 for student 1 in test 2.
        const QByteArray expected = f.fileWith({{1, 1, 2, 300}});
        const QString question = QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?");
        f.prompter.expect(answer, question);
        // A No is followed by a second attempt to leave, which Yes must end.
        if (answer == Prompter::Answer::No)
            f.prompter.expect(Prompter::Answer::Yes, question);
        // A new test is appended after the two stored ones and becomes test 3.
        const int test = newTest ? 3 : 1;
        whenModalOpens([&](QWidget *dialog) {
            // The checks run in a lambda called at once, so a failing QVERIFY returns only from
            // it. endIfStillOpen still closes the dialog, and the opening call can return.
            [&] {
                showActive(dialog);
                txt(dialog, 0)->setText(QStringLiteral("Neu"));
                txt(dialog, 2)->setText(QStringLiteral("300"));
                // Student 2 gets 60 (600 as a grade) and student 3 the mark 5- (525), while box 0
                // holds an incomplete 1. Changes of every kind are therefore in progress when the
                // dialog is left.
                typeInto(dialog, 1, QStringLiteral("60"));
                dropMark(box(dialog, 2), QStringLiteral("5-"));
                typeInto(dialog, 0, QStringLiteral("1")); // the box being typed
                leaveBy(dialog, way);
                if (answer == Prompter::Answer::No) {
                    QVERIFY(dialog->isVisible());
                    // After No the typed results are still in memory.
                    QCOMPARE(f.value(2, 1, test), qint16(600));
                    QCOMPARE(f.value(3, 1, test), qint16(525));
                    leaveBy(dialog, way);
                }
                QVERIFY(dialog->isHidden());
            }();
            endIfStillOpen(dialog);
        });
        if (newTest)
            openNewTest(f.state, 1, nullptr);
        else
            openExistingTest(f.state, 1, 1, nullptr);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.state.dialogResult, qint16(0));
        QVERIFY(!f.state.gradesChanged);
        // The open list is the stored one again.
        const GradeList &list = f.state.gradeList;
        // Two tests, KA 1 with its stored weight and results, and student 3 still without a
        // result.
        QCOMPARE(list.groups[1].testCount, qint16(2));
        QCOMPARE(list.groups[1].tests[1].name, QStringLiteral("KA 1"));
        QCOMPARE(list.groups[1].tests[1].weight, QStringLiteral("100%"));
        QCOMPARE(f.value(1, 1, 1), qint16(200));
        QCOMPARE(f.value(2, 1, 1), qint16(250));
        QCOMPARE(f.value(3, 1, 1), qint16(-1));

        // saveAnotherTest writes a different test. Any dropped change still held in memory would
        // show up in the file here.
        saveAnotherTest(f, 1, 2);
        QCOMPARE(fileOf(f), expected);
    }

    // A click on a mark key typed nothing: only a drag took the mark. A click now types it into
    // the box that has the focus, as a grade typed there, and the input goes on.
    void clickedMarkTypedNothing()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral("0"), {200, 300});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // The mark label lnot(i).
        const auto mark = [&](int i) { return control<QLabel>(&dialog, QStringLiteral("lnot(%1)").arg(i)); };
        QCOMPARE(mark(5)->text(), QStringLiteral("2-"));
        QCOMPARE(mark(20)->text(), QStringLiteral("6"));
        // Without a box in use a click types nothing.
        QTest::mouseClick(mark(5), Qt::LeftButton);
        QVERIFY(!f.state.gradesChanged);
        QCOMPARE(f.value(1, 1, 1), qint16(200));

        typeInto(&dialog, 0, QStringLiteral("4")); // half a grade, replaced by the mark
        // The mark replaces the incomplete 4: 2- stores 225, the box shows 2,25, and the focus
        // moves on as after a complete grade.
        QTest::mouseClick(mark(5), Qt::LeftButton);
        QCOMPARE(f.value(1, 1, 1), qint16(225));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("2,25"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 1));
        QVERIFY(f.state.gradesChanged);
        // A 6 in the next box stores 600. The average of 2,25 and 6,00 is 4,125, shown as 4,1, and
        // the focus moves to box 2.
        QTest::mouseClick(mark(20), Qt::LeftButton);
        QCOMPARE(f.value(2, 1, 1), qint16(600));
        QCOMPARE(box(&dialog, 1)->text(), QStringLiteral("6,00"));
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("asn"))->text(), QStringLiteral("4,1"));
        QCOMPARE(QApplication::focusWidget(), box(&dialog, 2));

        click(&dialog, QStringLiteral("ok"));
        // Only the two results clicked in may differ from the stored file.
        QCOMPARE(fileOf(f), expectedFile(f, {{1, 225}, {2, 600}}));
    }

    // A points test shows no mark keys, and a click on a hidden one types nothing.
    void markClickTypesNothingIntoAPointsTest()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("HÜ"), QStringLiteral(" 1x 30"), {150});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // An empty typeInto only puts the focus into box 0.
        typeInto(&dialog, 0, QString());
        QLabel *mark = control<QLabel>(&dialog, QStringLiteral("lnot(0)"));
        QVERIFY(mark->isHidden());
        // A click on the hidden mark leaves student 1's 150 and its text 15,0 as they were.
        QTest::mouseClick(mark, Qt::LeftButton);
        QCOMPARE(f.value(1, 1, 1), qint16(150));
        QCOMPARE(box(&dialog, 0)->text(), QStringLiteral("15,0"));
    }

    // "&Speichern" cleared the change mark and closed the dialog also when the grade list could
    // not be written, so the typed results were lost without a question. A save that did not
    // reach the file now keeps the dialog open and its changes marked.
    void failedSaveClearedTheChangeMark()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        typeInto(&dialog, 1, QStringLiteral("3"));
        // The helper makes the Commit step fail, saves with ok, and leaves with Escape. Afterwards
        // the stored list holds student 2's typed 3 as 300.
        checkFailedSaveKeepsTheChanges(
            f, dialog, FaultyFileIo::Step::Commit, [&] { click(&dialog, QStringLiteral("ok")); },
            [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(f.stored().cell(2, 1, 1).value, qint16(300));
    }

    // After a save that did not reach the file, whatever step failed and whichever save button
    // was pressed, every way of leaving asks first and then drops the changes, so the next save
    // of another test writes none of them.
    void failedSaveLeftWithoutTheQuestion_data()
    {
        QTest::addColumn<FaultyFileIo::Step>("step");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("way");
        // Every failing step is combined with both save buttons, ok and aadrk, and with every way
        // of leaving.
        for (const auto step : {FaultyFileIo::Step::Create, FaultyFileIo::Step::Write,
                                FaultyFileIo::Step::Flush, FaultyFileIo::Step::Commit}) {
            for (const QString &button : {QStringLiteral("ok"), QStringLiteral("aadrk")}) {
                for (const QString &way : leavingWays()) {
                    QTest::addRow("%s, %s, %s", qPrintable(FaultyFileIo::stepName(step)),
                                  qPrintable(button), qPrintable(way))
                        << step << button << way;
                }
            }
        }
    }

    void failedSaveLeftWithoutTheQuestion()
    {
        QFETCH(FaultyFileIo::Step, step);
        QFETCH(QString, button);
        QFETCH(QString, way);
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 250});
        f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), {400});
        storeAndChoose(f);
        const QByteArray before = fileOf(f);
        const QByteArray expected = f.fileWith({{1, 1, 2, 300}});
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        typeInto(&dialog, 1, QStringLiteral("60"));
        // The failure is armed only after typing, so only the save meets it. The prompter answers
        // Cancel to the message that names the file.
        f.files.failAt(step, f.state.gradeListFile);
        f.prompter.expect(Prompter::Answer::Cancel, f.state.gradeListFile);
        click(&dialog, button);
        // The failed save keeps the dialog open and the list marked changed, and leaves the file
        // as it was.
        QVERIFY(dialog.isVisible());
        QVERIFY(f.state.gradesChanged);
        QCOMPARE(fileOf(f), before);
        // The failure is cleared before leaving, so that saveAnotherTest can write later.
        f.files.clearFaults();
        f.prompter.expect(Prompter::Answer::Yes,
                          QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        leaveBy(&dialog, way);
        QVERIFY(dialog.isHidden());
        QVERIFY(f.prompter.done());
        // Yes to leaving drops the typed 60: student 2 has 250 again and the file is untouched.
        QCOMPARE(f.value(2, 1, 1), qint16(250));
        QCOMPARE(fileOf(f), before);
        saveAnotherTest(f, 1, 2);
        QCOMPARE(fileOf(f), expected);
    }

    // The same for a new test: after the failed save, leaving drops the test as a cancelled
    // new test is dropped, and the file keeps its one test.
    void failedSaveOfANewTestAsksOnLeaving()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        f.write();
        const QByteArray before = fileOf(f);
        // Creating the grade-list file fails. Its name, m9a.n07, is the text the failure message
        // is expected to hold.
        f.files.failAt(FaultyFileIo::Step::Create, f.state.gradeListFile);
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("m9a.n07"));
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
        whenModalOpens([&f](QWidget *dialog) {
            showActive(dialog);
            typeInto(dialog, 0, QStringLiteral("5"));
            txt(dialog, 0)->setText(QStringLiteral("KA 2"));
            // The failed save keeps the dialog open with the list marked changed. After the
            // failure is cleared, esc and Yes drop the new test.
            click(dialog, QStringLiteral("ok"));
            QVERIFY(dialog->isVisible());
            QVERIFY(f.state.gradesChanged);
            f.files.clearFaults();
            click(dialog, QStringLiteral("esc"));
        });
        openNewTest(f.state, 1, nullptr);
        QVERIFY(f.prompter.done());
        // The list is back to its one stored test, the file is unchanged, and dialogResult is 0.
        QCOMPARE(f.state.gradeList.groups[1].testCount, qint16(1));
        QCOMPARE(f.value(1, 1, 1), qint16(200));
        QCOMPARE(fileOf(f), before);
        QCOMPARE(f.state.dialogResult, qint16(0));
    }

    // Deleting cleared the change mark before the save whatever became of it: a deletion that
    // did not reach the file now stays marked.
    void failedSaveOfADeletionClearedTheChangeMark()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        f.addTest(1, QStringLiteral("KA 2"), QStringLiteral("0"), {300});
        f.write();
        const QByteArray before = fileOf(f);
        f.state.currentGroup = 1;
        f.state.currentTest = 2;
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        // Flushing fails. Yes confirms deleting KA 2, Cancel answers the failure message, and the
        // dialog closes.
        f.files.failAt(FaultyFileIo::Step::Flush, f.state.gradeListFile);
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Wollen Sie wirklich die Note KA 2 löschen?"));
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("m9a.n07"));
        click(&dialog, QStringLiteral("weg"));
        QVERIFY(dialog.isHidden());
        // The list stays marked changed while the file keeps both tests.
        QVERIFY(f.state.gradesChanged);
        QCOMPARE(fileOf(f), before);
        QVERIFY(f.prompter.done());
    }

    void cancelAnsweredNoStays()
    {
        GradeFixture f;
        f.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200});
        storeAndChoose(f);
        TestDialog dialog(f.state, false);
        showActive(&dialog);
        typeInto(&dialog, 0, QStringLiteral("3"));
        // Escape after a change asks about leaving. No keeps the dialog and the typed 3, which ok
        // then saves as 300.
        f.prompter.expect(Prompter::Answer::No);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(f.stored().cell(1, 1, 1).value, qint16(300));
    }
};

QTEST_MAIN(TestTestDialog)
#include "test_testdialog.moc"
