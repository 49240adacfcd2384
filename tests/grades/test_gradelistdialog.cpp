/*
 * Exercises the grade-list dialog from the main window's create ("ynneu"), change ("ynand") and
 * delete ("ynlosch") entries, checking the files written into the fixture folder, the list read
 * back by openList, and the window's lists. Helpers type into dialog controls found by object
 * name, build stored lists in each group mode with results, and reload a file into a separate
 * WorkingState to compare its stored averages with ones computed afresh. Every modal interaction
 * is registered with whenModalOpens before its entry is triggered, and each callback closes the
 * dialog itself. Expected prompts are scripted on the book's prompter before the action and
 * checked with done() after it.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "classes/classfile.h"
#include "gradebook.h"
#include "grades/arithmetic.h"
#include "grades/gradelistdialog.h"
#include "grades/gradelistfile.h"
#include "modal.h"
#include "testfiles.h"

namespace {

// What the test types into the dialog: class, subject, option, then name and weight of groups
// 1..3 (an empty weight keeps what the box shows).
struct Typed
{
    // Typed into the combo box's line edit, so it adds to whatever text the box already shows.
    QString className;
    QString subject;
    // Index of the option button op(mode) to click; 0 is the option the dialog starts with.
    int mode = 0;
    // Six entries, name and weight alternating for groups 1 to 3; type() sends entry i to txt(i +
    // 2).
    QStringList groups = {QString(), QString(), QString(), QString(), QString(), QString()};
};

template<typename T>
T *child(QWidget *dialog, const QString &name)
{
    // Returns null when no descendant of that type has the name.
    return dialog->findChild<T *>(name);
}

// Clicks an option on its round button.
void choose(QWidget *dialog, int option)
{
    auto *button = child<QRadioButton>(dialog, QStringLiteral("op(%1)").arg(option));
    // Clicks 6 pixels from the left edge at mid height rather than at QTest's default centre
    // point.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void type(QWidget *dialog, const Typed &typed)
{
    QTest::keyClicks(child<QComboBox>(dialog, QStringLiteral("com"))->lineEdit(), typed.className);
    QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("txt(0)")), typed.subject);
    choose(dialog, typed.mode);
    for (int i = 0; i < 6; ++i) {
        // Entry i goes to txt(i + 2): {"SA", "", "Tests", "200"} sets txt(2) to "SA", leaves
        // txt(3), sets txt(4) to "Tests" and txt(5) to "200".
        auto *box = child<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i + 2));
        const QString text = typed.groups.value(i);
        // Names (even i) are always set, so an empty name clears the box; setText replaces the
        // box's text instead of adding keystrokes to it.
        if (i % 2 == 0 || !text.isEmpty())
            box->setText(text);
    }
}

void press(QWidget *dialog, const char *button)
{
    QTest::mouseClick(child<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
}

// The test lines "name|date|weight" of group `g`.
QStringList testsOf(const GradeList &list, int g)
{
    QStringList lines;
    // Tests are stored 1-based up to testCount, so a group without tests yields an empty list; a
    // reference test reads like "Tests|***|-2".
    for (int t = 1; t <= list.groups[g].testCount; ++t) {
        const Test &test = list.groups[g].tests[t];
        lines << test.name + QLatin1Char('|') + test.date + QLatin1Char('|') + test.weight;
    }
    return lines;
}

// Creates a grade list through "N&eue Notenliste"; true when the dialog closed.
bool create(GradeBook &book, const Typed &typed)
{
    bool closed = false;
    whenModalOpens([&](QWidget *dialog) {
        type(dialog, typed);
        press(dialog, "ok");
        closed = !dialog->isVisible();
        // If ok was refused the dialog stays up, so escape is pressed to end the modal loop and
        // let trigger() return.
        if (!closed)
            press(dialog, "esc");
    });
    // The menu entry opens the modal, and the callback registered above runs inside this call.
    book.window->entry(QStringLiteral("ynneu"))->trigger();
    return closed;
}

// A mode-1 list: group 1 with the reference to group 2 and a test of its own, group 2 with a
// test; group 3 named (and referenced) only with `withThird`.
GradeList mainWithParts(bool withThird)
{
    GradeList list = ProgramFolder::simpleList(QStringLiteral("Physik"));
    list.groupMode = GroupMode::mainWithParts;
    // Without the third group only groups 1 and 2 exist; references to a group carry date "***"
    // and weight "-n" for group n.
    list.groupCount = withThird ? 3 : 2;
    list.groups[1].name = QStringLiteral("Schulaufgaben");
    list.groups[2].name = QStringLiteral("Exen");
    list.groups[2].weight = QStringLiteral("200%");
    GradeGroup &first = list.groups[1];
    first.tests[1] = Test{QStringLiteral("Exen"), QStringLiteral("***"), QStringLiteral("-2"), QString()};
    // t is the last used slot of group 1: the reference to group 2 takes slot 1, the reference to
    // group 3 slot 2 if present, and "1. SA" the next one, slot 2 or 3.
    int t = 1;
    if (withThird) {
        list.groups[3].name = QStringLiteral("Mündlich");
        list.groups[3].weight = QStringLiteral("50%");
        first.tests[++t] = Test{QStringLiteral("Mündlich"), QStringLiteral("***"), QStringLiteral("-3"), QString()};
    }
    first.tests[++t] = Test{QStringLiteral("1. SA"), QStringLiteral("1.10."), QStringLiteral("100%"),
                            QStringLiteral("0")};
    first.testCount = qint16(t);
    list.groups[2].testCount = 1;
    list.groups[2].tests[1] = Test{QStringLiteral("Ex 1"), QStringLiteral("2.10."),
                                   QStringLiteral("100%"), QStringLiteral("0")};
    // Student s gets 100 * s in group 1's own test and 100 + 50 * s in group 2's test; student 4
    // gets 400 and 300.
    for (int s = 1; s <= 4; ++s) {
        list.cell(s, 1, t).value = qint16(100 * s);
        list.cell(s, 2, 1).value = qint16(100 + 50 * s);
    }
    return list;
}

// A list in `mode` for the four students of the book, with results in every group and its
// averages computed for the weights it is written with: group 1 holds its own test and, as the
// mode asks, the references to groups 2 and 3.
GradeList weightedList(int mode)
{
    GradeList list = ProgramFolder::simpleList(QStringLiteral("Biologie"));
    // Mode 0 gets one unnamed group, every other mode three named groups; every group starts at
    // weight 100%.
    list.groupMode = GroupMode(mode);
    list.groupCount = mode == 0 ? 1 : 3;
    const QStringList names = {QString(), QStringLiteral("Schriftlich"), QStringLiteral("Exen"),
                               QStringLiteral("Mündlich")};
    for (int g = 1; g <= list.groupCount; ++g) {
        list.groups[g].name = mode == 0 ? QString() : names[g];
        list.groups[g].weight = QStringLiteral("100%");
    }
    // Appends a test to group g: the incremented count is the new 1-based slot, and values[s - 1]
    // goes to student s; an empty list writes no results.
    const auto add = [&list](int g, const Test &test, const QList<int> &values) {
        const int t = ++list.groups[g].testCount;
        list.groups[g].tests[t] = test;
        for (int s = 1; s <= int(values.size()); ++s)
            list.cell(s, g, t).value = qint16(values[s - 1]);
    };
    const auto reference = [&](int group) {
        // Group 3's reference reads "Mündlich|***|-3".
        add(1, Test{names[group], QStringLiteral("***"), QStringLiteral("-%1").arg(group), QString()}, {});
    };
    // Mode 1 references groups 2 and 3 from group 1, mode 2 only group 3, and modes 0 and 3 none.
    if (mode == 1) {
        reference(2);
        reference(3);
    } else if (mode == 2) {
        reference(3);
    }
    const QString grades = QStringLiteral("0");
    add(1, Test{QStringLiteral("1. SA"), QStringLiteral("1.10."), QStringLiteral("100%"), grades},
        {200, 300, 500, -1});
    add(1, Test{QStringLiteral("2. SA"), QStringLiteral("1.12."), QStringLiteral("100%"), grades},
        {250, 400, 450, 300});
    if (mode > 0) {
        add(2, Test{QStringLiteral("Ex 1"), QStringLiteral("2.10."), QStringLiteral("100%"), grades},
            {100, 400, 300, 250});
        add(2, Test{QStringLiteral("Ex 2"), QStringLiteral("9.10."), QStringLiteral("100%"), grades},
            {150, -2, 350, 200});
        add(3, Test{QStringLiteral("Abfrage"), QStringLiteral("=*="), QStringLiteral("100%"), grades},
            {600, 200, 100, 300});
    }
    // Averages are computed for the fixture's four students, so the written list starts consistent
    // with its own weights.
    computeAllStudentAverages(list, 4);
    computeClassAverages(list, 4);
    return list;
}

// The grade list `fileName` as its file holds it, and the same list with every average
// computed afresh from its results and weights.
std::pair<GradeList, GradeList> storedAndComputed(const GradeBook &book, const QString &fileName)
{
    // A separate state with its own silent prompter reads the file, so reloading neither uses the
    // book's scripted answers nor changes book.state.
    ScriptedPrompter quiet;
    WorkingState other(quiet);
    other.programFolder = book.state.programFolder;
    other.settings = book.state.settings;
    other.activeClass = QStringLiteral("5a");
    other.gradeListFile = fileName;
    // && stops before reading the grade list if the class fails to load; a failure only warns, and
    // the comparisons that follow then fail.
    const bool loaded = loadClass(other) && loadGradeList(other);
    if (!loaded)
        qWarning("%s could not be read", qPrintable(fileName));
    // Copies the list as loaded and recomputes its averages with the roster count read from the
    // class.
    GradeList computed = other.gradeList;
    computeAllStudentAverages(computed, other.roster.count);
    computeClassAverages(computed, other.roster.count);
    return {other.gradeList, computed};
}

// Every average cell (rows 0..4: overall, groups, and the class's tests) as "row/group/test=value".
QStringList averageCells(const GradeList &list)
{
    QStringList cells;
    for (int r = 0; r <= 4; ++r) {
        cells << QStringLiteral("%1/0/0=%2").arg(r).arg(list.cell(r, 0, 0).value);
        for (int g = 1; g <= list.groupCount; ++g) {
            // Row 0 also lists each test of each group, the other rows only column 0; one group
            // with two tests gives 4 cells in row 0 and 2 in each of rows 1 to 4, 12 in all.
            for (int t = 0; t <= (r == 0 ? list.groups[g].testCount : 0); ++t)
                cells << QStringLiteral("%1/%2/%3=%4").arg(r).arg(g).arg(t).arg(list.cell(r, g, t).value);
        }
    }
    return cells;
}

// A student's line in the main window for the overall grade `value`.
QString studentLine(qint16 value, const QString &nameField)
{
    // Values are hundredths cut to tenths by integer division: 456 gives 45, shown as " 4,5  ".
    // Any negative value shows as 0,0.
    const int tenths = value < 0 ? 0 : value / 10;
    // Grades from 430 up are marked with '!'; the roster field loses its first character before
    // being appended.
    return QLatin1Char(value >= 430 ? '!' : ' ')
        + QStringLiteral(" %1,%2  ").arg(tenths / 10).arg(tenths % 10) + nameField.mid(1);
}

} // namespace

class TestGradeListDialog : public QObject
{
    Q_OBJECT

private slots:
    void createsAGradeListInEachMode_data()
    {
        QTest::addColumn<int>("mode");
        // Group entries in Typed order; groupCount is the count the created list must read back,
        // and firstGroupTests the reference tests group 1 must hold.
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("groupCount");
        QTest::addColumn<QStringList>("firstGroupTests");
        const QString none;
        QTest::newRow("no groups") << 0 << QStringList{none, none, none, none, none, none} << 1
                                   << QStringList{};
        QTest::newRow("main group, part 2") << 1
            << QStringList{QStringLiteral("SA"), none, QStringLiteral("Tests"), QStringLiteral("200"), none, none}
            << 2 << QStringList{QStringLiteral("Tests|***|-2")};
        QTest::newRow("main group, parts 2 and 3") << 1
            << QStringList{QStringLiteral("SA"), none, QStringLiteral("Tests"), none, QStringLiteral("Mdl"), none}
            << 3 << QStringList{QStringLiteral("Tests|***|-2"), QStringLiteral("Mdl|***|-3")};
        QTest::newRow("two groups, part 3") << 2
            << QStringList{QStringLiteral("S"), none, QStringLiteral("M"), none, QStringLiteral("Ex"), none}
            << 3 << QStringList{QStringLiteral("Ex|***|-3")};
        QTest::newRow("two independent groups") << 3
            << QStringList{QStringLiteral("S"), none, QStringLiteral("M"), none, none, none} << 2
            << QStringList{};
        // Group 2 is left unnamed, yet three groups are still expected.
        QTest::newRow("three independent groups") << 3
            << QStringList{QStringLiteral("S"), none, none, none, QStringLiteral("P"), none} << 3
            << QStringList{};
    }
    void createsAGradeListInEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, groups);
        QFETCH(int, groupCount);
        GradeBook book;
        book.addClassWithLists({});
        book.open();
        // create() returns true only when ok closed the dialog.
        QVERIFY(create(book, {QStringLiteral("5a"), QStringLiteral("Mathematik"), mode, groups}));
        QVERIFY(book.prompter.done());

        // The class list shows title and class, 50 spaces, then the file name; "Mathematik" gets
        // the letter m.
        QCOMPARE(book.items(QStringLiteral("lst")),
                 QStringList{QStringLiteral("Mathematik 5a") + QString(50, QLatin1Char(' '))
                             + QStringLiteral("m5a.n07")});
        QVERIFY(book.list(QStringLiteral("lst"))->selectedItems().isEmpty());
        QCOMPARE(book.state.dialogResult, 0);

        // What was written is what a load reads back.
        book.openList(QStringLiteral("m5a.n07"));
        const GradeList &list = book.state.gradeList;
        QCOMPARE(list.title, QStringLiteral("Mathematik"));
        QCOMPARE(int(list.groupMode), mode);
        QCOMPARE(int(list.groupCount), groupCount);
        QTEST(testsOf(list, 1), "firstGroupTests");
        // References live in group 1, so groups 2 and up start without tests.
        for (int g = 2; g <= groupCount; ++g)
            QCOMPARE(list.groups[g].testCount, qint16(0));
        if (mode > 0) {
            for (int g = 1; g <= groupCount; ++g) {
                QCOMPARE(list.groups[g].name, groups[2 * (g - 1)]);
                const QString typed = groups[2 * (g - 1) + 1];
                // An empty weight keeps the box's 100%, otherwise the typed text gains '%': "200"
                // reads back as "200%".
                QCOMPARE(list.groups[g].weight, typed.isEmpty() ? QStringLiteral("100%") : typed + QLatin1Char('%'));
            }
        }
        const QStringList lines = TestFiles::readLines(book.folder.file(QStringLiteral("m5a.n07")));
        // The file's first four lines are the title, the group count, 4 and the mode, numbers
        // padded with one space on each side.
        QCOMPARE(lines.mid(0, 4), (QStringList{QStringLiteral("Mathematik"),
                                               QStringLiteral(" %1 ").arg(groupCount),
                                               QStringLiteral(" 4 "), QStringLiteral(" %1 ").arg(mode)}));
        // One column per group, the references among the tests of group 1.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(book.control(QStringLiteral("lst3(%1)").arg(k))->isVisible(), k < groupCount);
    }


    // Regression: the change mode of "&Notenliste bearbeiten" wrote the new weights with the
    // averages of the old ones, so every overall grade stayed stale until some other dialog
    // saved the list.
    void aChangedWeightLeavesNoStaleAverages_data()
    {
        QTest::addColumn<int>("mode");
        // Boxes 3, 5 and 7 are the weight boxes of groups 1 to 3, txt(2n + 1) for group n.
        QTest::addColumn<int>("box"); // the weight box changed, -1 for none
        QTest::addColumn<QString>("weight");
        // Whether any of the four students' overall grades differs from the written list
        // afterwards.
        QTest::addColumn<bool>("overallChanges");
        QTest::newRow("mode 0, averages of an older test weight") << 0 << -1 << QString() << true;
        QTest::newRow("mode 1, group 1 (counts for nothing)") << 1 << 3 << QStringLiteral("300") << false;
        QTest::newRow("mode 1, group 2 as a grade of group 1") << 1 << 5 << QStringLiteral("300") << true;
        QTest::newRow("mode 1, group 3 as a grade of group 1") << 1 << 7 << QStringLiteral("300") << true;
        QTest::newRow("mode 1, group 2 to nothing") << 1 << 5 << QStringLiteral("0") << true;
        QTest::newRow("mode 2, group 1") << 2 << 3 << QStringLiteral("300") << true;
        QTest::newRow("mode 2, group 2") << 2 << 5 << QStringLiteral("300") << true;
        QTest::newRow("mode 2, group 3 as a grade of group 1") << 2 << 7 << QStringLiteral("300") << true;
        QTest::newRow("mode 3, group 1") << 3 << 3 << QStringLiteral("300") << true;
        QTest::newRow("mode 3, group 2") << 3 << 5 << QStringLiteral("33.5") << true;
        QTest::newRow("mode 3, group 3") << 3 << 7 << QStringLiteral("300") << true;
    }
    void aChangedWeightLeavesNoStaleAverages()
    {
        QFETCH(int, mode);
        QFETCH(int, box);
        QFETCH(QString, weight);
        QFETCH(bool, overallChanges);
        const QString file = QStringLiteral("b5a.n07");
        GradeList written = weightedList(mode);
        // Changed after weightedList computed the averages at 100%, so the file carries averages
        // that no longer match its weights; ok without any edit must still recompute.
        if (mode == 0) // stored by an older version after the test's weight was raised
            written.groups[1].tests[2].weight = QStringLiteral("300%");
        GradeBook book;
        book.addClassWithLists({{file, written}});
        book.open();
        book.openList(file);
        whenModalOpens([&](QWidget *dialog) {
            // A box of -1 changes nothing, so ok is pressed on the dialog as it opened.
            if (box > 0)
                child<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(box))->setText(weight);
            press(dialog, "ok");
        });
        book.window->entry(QStringLiteral("ynand"))->trigger();
        QVERIFY(book.prompter.done());

        const auto [stored, computed] = storedAndComputed(book, file);
        // Both the saved file and the in-memory list must match a recompute from the saved results
        // and weights.
        QCOMPARE(averageCells(stored), averageCells(computed));
        QCOMPARE(averageCells(book.state.gradeList), averageCells(computed));
        bool changed = false;
        // Compares each student's overall cell of the saved file against the list as first
        // written.
        for (int s = 1; s <= 4; ++s)
            changed = changed || stored.cell(s, 0, 0).value != written.cell(s, 0, 0).value;
        QCOMPARE(changed, overallChanges);

        // Opened again, the main window shows the new overall grades.
        book.openList(file);
        QStringList lines;
        // The expected student lines are built from the computed overall grades and the fixture's
        // roster fields.
        for (int s = 1; s <= 4; ++s)
            lines << studentLine(computed.cell(s, 0, 0).value, GradeBook::students[s - 1]);
        QCOMPARE(book.items(QStringLiteral("lst2")), lines);
    }

    void optionsShowTheGroupFrame()
    {
        GradeBook book;
        book.addClassWithLists({});
        book.open();
        QStringList weights;
        QList<bool> frame;
        // Records the frame's visibility on opening and after each choice; it must be hidden only
        // while option 0 is chosen.
        whenModalOpens([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Notenliste"));
            QVERIFY(child<QRadioButton>(dialog, QStringLiteral("op(0)"))->isChecked());
            auto *rm = child<QFrame>(dialog, QStringLiteral("rm"));
            frame << rm->isVisible();
            for (int i : {1, 2, 3, 0}) {
                choose(dialog, i);
                frame << rm->isVisible();
            }
            // The weight boxes of groups 1 to 3 are read after the option changes and must all
            // still show 100%.
            for (int i : {3, 5, 7})
                weights << child<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i))->text();
            // The class box offers one entry and starts with empty text.
            QCOMPARE(child<QComboBox>(dialog, QStringLiteral("com"))->count(), 1);
            QCOMPARE(child<QComboBox>(dialog, QStringLiteral("com"))->currentText(), QString());
            press(dialog, "esc");
        });
        book.window->entry(QStringLiteral("ynneu"))->trigger();
        QCOMPARE(frame, (QList<bool>{false, true, true, true, false}));
        QCOMPARE(weights, (QStringList{QStringLiteral("100%"), QStringLiteral("100%"), QStringLiteral("100%")}));
        // Escaping a new list writes no file.
        QVERIFY(!QFile::exists(book.folder.file(QStringLiteral("m5a.n07"))));
    }

    void theIdentifyingLetterIsTheFirstFreeOne_data()
    {
        // Files already in the folder before the book opens; the created file is a letter, the
        // class and ".n07".
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("created");
        QTest::newRow("own letter") << QStringList{} << QStringLiteral("Mathematik") << QStringLiteral("m5a.n07");
        QTest::newRow("own letter, lower case") << QStringList{} << QStringLiteral("mathe") << QStringLiteral("m5a.n07");
        // Mathematik's own letter m is taken, so the first free letter from a is used.
        QTest::newRow("own taken") << QStringList{QStringLiteral("m5a.n07")} << QStringLiteral("Mathematik")
                                   << QStringLiteral("a5a.n07");
        QTest::newRow("own and a taken") << QStringList{QStringLiteral("m5a.n07"), QStringLiteral("a5a.n07")}
                                         << QStringLiteral("mathe") << QStringLiteral("b5a.n07");
        // Astronomie's own letter is a; with a taken the search moves on to b.
        QTest::newRow("own is a, taken") << QStringList{QStringLiteral("a5a.n07")}
                                         << QStringLiteral("Astronomie") << QStringLiteral("b5a.n07");
        // A file of another year (n06) does not take the letter.
        QTest::newRow("other year") << QStringList{QStringLiteral("m5a.n06")} << QStringLiteral("Mathe")
                                    << QStringLiteral("m5a.n07");
        QTest::newRow("z is its own letter") << QStringList{} << QStringLiteral("Zeichnen") << QStringLiteral("z5a.n07");
        QTest::newRow("umlaut takes its base letter") << QStringList{} << QStringLiteral("Ökologie")
                                                      << QStringLiteral("o5a.n07");
        QTest::newRow("capital Ü") << QStringList{} << QStringLiteral("Übungen") << QStringLiteral("u5a.n07");
        QTest::newRow("accented letter") << QStringList{} << QStringLiteral("Éducation") << QStringLiteral("e5a.n07");
        QTest::newRow("umlaut's letter taken") << QStringList{QStringLiteral("o5a.n07")}
                                               << QStringLiteral("Ökonomie") << QStringLiteral("a5a.n07");
        // A subject without a letter a to z, or starting with a digit, gets the first free letter,
        // a.
        QTest::newRow("no letter a-z") << QStringList{} << QStringLiteral("§ Recht") << QStringLiteral("a5a.n07");
        QTest::newRow("digit") << QStringList{} << QStringLiteral("1. Fremdsprache") << QStringLiteral("a5a.n07");
        // An existing name in upper case counts as taken.
        QTest::newRow("taken in other case") << QStringList{QStringLiteral("M5A.n07")}
                                             << QStringLiteral("Mathe") << QStringLiteral("a5a.n07");
    }
    void theIdentifyingLetterIsTheFirstFreeOne()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, subject);
        QFETCH(QString, created);
        GradeBook book;
        book.addClassWithLists({});
        // Each existing file holds the single line "Alt" and must be left exactly so.
        for (const QString &name : existing)
            TestFiles::writeLines(book.folder.file(name), {QStringLiteral("Alt")});
        book.open();
        QVERIFY(create(book, {QStringLiteral("5a"), subject, 0, {}}));
        QVERIFY(QFile::exists(book.folder.file(created)));
        QCOMPARE(book.state.gradeListFile, created);
        // The new file's first line is the subject as typed, case included.
        QCOMPARE(TestFiles::readLines(book.folder.file(created)).first(), subject);
        for (const QString &name : existing)
            QCOMPARE(TestFiles::readLines(book.folder.file(name)), QStringList{QStringLiteral("Alt")});
    }

    void aClassHoldsAtMostTwentyFiveGradeLists_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("created");
        // With a to y all taken, Mathe is refused even though z is free.
        QTest::newRow("refused, though z is free") << QStringLiteral("Mathe") << QString();
        QTest::newRow("z as its own letter") << QStringLiteral("Zeichnen") << QStringLiteral("z5a.n07");
    }
    void aClassHoldsAtMostTwentyFiveGradeLists()
    {
        QFETCH(QString, subject);
        QFETCH(QString, created);
        GradeBook book;
        book.addClassWithLists({});
        // Writes the 25 files a5a.n07 to y5a.n07.
        for (char letter = 'a'; letter <= 'y'; ++letter)
            TestFiles::writeLines(book.folder.file(QLatin1Char(letter) + QStringLiteral("5a.n07")),
                                  {QStringLiteral("Fach")});
        book.open();
        // Only the refusal row scripts the message.
        if (created.isEmpty())
            book.prompter.expect(Prompter::Answer::Ok,
                                 QStringLiteral("In der Klasse 5a sind schon 25 Notenlisten angelegt, "
                                                "mehr geht nicht!"));
        // Even the refusal closes the dialog, so create() still returns true.
        QVERIFY(create(book, {QStringLiteral("5a"), subject, 0, {}}));
        QVERIFY(book.prompter.done());
        if (created.isEmpty()) {
            QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Error);
            QCOMPARE(book.prompter.beeps, 0);
            QCOMPARE(book.state.dialogResult, qint16(0)); // refused, not cancelled
            QVERIFY(!QFile::exists(book.folder.file(QStringLiteral("z5a.n07"))));
            // The class list keeps its 25 entries after a refusal and grows to 26 after a
            // creation.
            QCOMPARE(book.items(QStringLiteral("lst")).size(), 25);
        } else {
            QVERIFY(QFile::exists(book.folder.file(created)));
            QCOMPARE(book.items(QStringLiteral("lst")).size(), 26);
        }
    }

    void refusalsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("message");
        // Object name of the widget that must hold the focus after the refusal.
        QTest::addColumn<QString>("focus");
        const QString none;
        const QStringList noGroups = {none, none, none, none, none, none};
        QTest::newRow("no class") << none << QStringLiteral("Mathe") << 0 << noGroups
                                  << QStringLiteral("Klasse fehlt!") << QStringLiteral("com");
        QTest::newRow("unknown class") << QStringLiteral("7z") << QStringLiteral("Mathe") << 0 << noGroups
                                       << QStringLiteral("Klasse nicht gefunden!") << QStringLiteral("com");
        // The upper-case class "5A" raises no class error; this row fails only on the missing
        // subject.
        QTest::newRow("no subject") << QStringLiteral("5A") << none << 0 << noGroups
                                    << QStringLiteral("Bezeichnung fehlt!") << QStringLiteral("txt(0)");
        QTest::newRow("mode 1 without group 2")
            << QStringLiteral("5a") << QStringLiteral("Mathe") << 1
            << QStringList{QStringLiteral("SA"), none, none, none, QStringLiteral("Mdl"), none}
            << QStringLiteral("Bezeichnung fehlt!") << QStringLiteral("txt(4)");
        QTest::newRow("mode 2 without group 3")
            << QStringLiteral("5a") << QStringLiteral("Mathe") << 2
            << QStringList{QStringLiteral("SA"), none, QStringLiteral("Mdl"), none, none, none}
            << QStringLiteral("Bezeichnung fehlt!") << QStringLiteral("txt(6)");
    }
    void refusalsKeepTheDialogOpen()
    {
        QFETCH(QString, className);
        QFETCH(QString, subject);
        QFETCH(int, mode);
        QFETCH(QStringList, groups);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        GradeBook book;
        book.addClassWithLists({});
        book.open();
        // Set beforehand so the test can check that a refused dialog leaves the active class as it
        // was.
        book.state.activeClass = QStringLiteral("5a");
        book.prompter.expect(Prompter::Answer::Ok, message);
        QString focused;
        bool stayedOpen = false;
        whenModalOpens([&](QWidget *dialog) {
            type(dialog, {className, subject, mode, groups});
            press(dialog, "ok");
            stayedOpen = dialog->isVisible();
            QWidget *target = dialog->focusWidget();
            focused = target->objectName();
            if (focused.isEmpty())
                focused = target->parentWidget()->objectName(); // the box of the combo box
            press(dialog, "esc");
        });
        book.window->entry(QStringLiteral("ynneu"))->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().text, message);
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Warning);
        // A refusal beeps once and shows a warning, unlike the error prompt without a beep for the
        // 25-list limit.
        QCOMPARE(book.prompter.beeps, 1);
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        QCOMPARE(book.state.activeClass, QStringLiteral("5a"));
        // Escaping after the refusal leaves the result cancelled and writes no file.
        QCOMPARE(book.state.dialogResult, WorkingState::cancelled);
        QVERIFY(!QFile::exists(book.folder.file(QStringLiteral("m5a.n07"))));
    }

    void groupWeightsAreBuiltFromTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // "-50" and "viel" become "0%", "33,5" keeps only "33%", while a decimal point and a
        // trailing '%' are kept.
        QTest::newRow("negative") << QStringLiteral("-50") << QStringLiteral("0%");
        QTest::newRow("decimal comma") << QStringLiteral("33,5") << QStringLiteral("33%");
        QTest::newRow("decimal point") << QStringLiteral("33.5") << QStringLiteral("33.5%");
        QTest::newRow("with percent") << QStringLiteral("200%") << QStringLiteral("200%");
        QTest::newRow("no number") << QStringLiteral("viel") << QStringLiteral("0%");
        QTest::newRow("large") << QStringLiteral("1000000") << QStringLiteral("1000000%");
    }
    void groupWeightsAreBuiltFromTheTypedText()
    {
        QFETCH(QString, typed);
        GradeBook book;
        book.addClassWithLists({});
        book.open();
        QVERIFY(create(book, {QStringLiteral("5a"), QStringLiteral("Musik"), 3,
                              {QStringLiteral("S"), typed, QStringLiteral("M"), typed, none(), none()}}));
        QTEST(book.state.gradeList.groups[1].weight, "stored");
        QTEST(book.state.gradeList.groups[2].weight, "stored");
        const QStringList lines = TestFiles::readLines(book.folder.file(QStringLiteral("m5a.n07")));
        // Line index 9 of the written file must carry the same weight text.
        QTEST(lines.at(9), "stored");
    }

    void changeModeRenamesGroupsAndKeepsTests()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("p5a.n07"), mainWithParts(false)}});
        book.open();
        book.openList(QStringLiteral("p5a.n07"));
        QList<bool> enabled;
        QStringList shown;
        whenModalOpens([&](QWidget *dialog) {
            // In change mode only group 2's name box among these is enabled: class, subject and
            // all four option buttons are locked.
            for (const char *name : {"com", "txt(0)", "op(0)", "op(1)", "op(2)", "op(3)", "txt(4)"})
                enabled << child<QWidget>(dialog, QString::fromLatin1(name))->isEnabled();
            // The dialog opens filled from the open list: class, subject, then names and weights
            // of groups 1 to 3 from txt(2) to txt(7).
            shown << child<QComboBox>(dialog, QStringLiteral("com"))->currentText()
                  << child<QLineEdit>(dialog, QStringLiteral("txt(0)"))->text();
            for (int i = 2; i <= 7; ++i)
                shown << child<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(i))->text();
            QVERIFY(child<QRadioButton>(dialog, QStringLiteral("op(1)"))->isChecked());
            QVERIFY(child<QFrame>(dialog, QStringLiteral("rm"))->isVisible());
            child<QLineEdit>(dialog, QStringLiteral("txt(4)"))->setText(QStringLiteral("Stegreifaufgaben"));
            // "150" is stored as "150%" and the new name replaces group 2's reference in group 1.
            child<QLineEdit>(dialog, QStringLiteral("txt(5)"))->setText(QStringLiteral("150"));
            press(dialog, "ok");
        });
        book.window->entry(QStringLiteral("ynand"))->trigger();
        QCOMPARE(enabled, (QList<bool>{false, false, false, false, false, false, true}));
        QCOMPARE(shown, (QStringList{QStringLiteral("5a"), QStringLiteral("Physik"),
                                     QStringLiteral("Schulaufgaben"), QStringLiteral("100%"),
                                     QStringLiteral("Exen"), QStringLiteral("200%"), QString(), QString()}));
        QCOMPARE(book.state.dialogResult, 0);
        // After the change the list is closed: nothing selected in lst and the first column hidden
        // until openList runs again.
        QVERIFY(book.list(QStringLiteral("lst"))->selectedItems().isEmpty());
        QVERIFY(!book.control(QStringLiteral("lst3(0)"))->isVisible());

        book.openList(QStringLiteral("p5a.n07"));
        const GradeList &list = book.state.gradeList;
        QCOMPARE(list.groupCount, qint16(2));
        QCOMPARE(list.groups[2].name, QStringLiteral("Stegreifaufgaben"));
        QCOMPARE(list.groups[2].weight, QStringLiteral("150%"));
        // Group 1's reference takes the new name while its own test and group 2's test stay as
        // they were.
        QCOMPARE(testsOf(list, 1), (QStringList{QStringLiteral("Stegreifaufgaben|***|-2"),
                                                QStringLiteral("1. SA|1.10.|100%")}));
        QCOMPARE(testsOf(list, 2), QStringList{QStringLiteral("Ex 1|2.10.|100%")});
        // The results survive: student 3's "1. SA" is 100 * 3 and student 4's "Ex 1" is 100 + 50 *
        // 4.
        QCOMPARE(list.cell(3, 1, 2).value, qint16(300));
        QCOMPARE(list.cell(4, 2, 1).value, qint16(300));
    }

    void changeModeNeverOverwritesOrDropsTests_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withThird");
        QTest::addColumn<QString>("thirdName");
        // Refused rows expect a prompt about group 3 and the dialog still open after ok.
        QTest::addColumn<bool>("refused");
        QTest::newRow("mode 1, naming group 3 later") << 1 << false << QStringLiteral("Mündlich") << true;
        QTest::newRow("mode 1, unnaming group 3") << 1 << true << QString() << true;
        QTest::newRow("mode 1, renaming group 3") << 1 << true << QStringLiteral("Referate") << false;
        QTest::newRow("mode 3, unnaming group 3 with tests") << 3 << true << QString() << true;
        QTest::newRow("mode 3, naming group 3 later") << 3 << false << QStringLiteral("Referate") << false;
    }
    void changeModeNeverOverwritesOrDropsTests()
    {
        QFETCH(int, mode);
        QFETCH(bool, withThird);
        QFETCH(QString, thirdName);
        QFETCH(bool, refused);
        // Mode 3 uses the three-group list, cut to two groups when the third is not wanted.
        GradeList stored = mode == 1 ? mainWithParts(withThird) : ProgramFolder::threeGroupList(QStringLiteral("Physik"));
        if (mode == 3 && !withThird)
            stored.groupCount = 2;
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("p5a.n07"), stored}});
        book.open();
        book.openList(QStringLiteral("p5a.n07"));
        // The file's bytes before the change, to show that a refusal writes nothing.
        const QByteArray before = TestFiles::readBytes(book.folder.file(QStringLiteral("p5a.n07")));
        if (refused)
            book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Notengruppe 3"));
        bool stayedOpen = false;
        whenModalOpens([&](QWidget *dialog) {
            child<QLineEdit>(dialog, QStringLiteral("txt(6)"))->setText(thirdName);
            // The weight box of group 3 is always set, so only the name decides between refusal
            // and success.
            child<QLineEdit>(dialog, QStringLiteral("txt(7)"))->setText(QStringLiteral("100%"));
            press(dialog, "ok");
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                press(dialog, "esc");
        });
        book.window->entry(QStringLiteral("ynand"))->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(stayedOpen, refused);
        if (refused) {
            QCOMPARE(TestFiles::readBytes(book.folder.file(QStringLiteral("p5a.n07"))), before);
            QCOMPARE(testsOf(book.state.gradeList, 1), testsOf(stored, 1));
            QCOMPARE(book.state.gradeList.groupCount, stored.groupCount);
            return;
        }
        book.openList(QStringLiteral("p5a.n07"));
        QCOMPARE(book.state.gradeList.groupCount, qint16(3));
        QCOMPARE(book.state.gradeList.groups[3].name, thirdName);
        // A successful change keeps group 1's test count and, for an existing group 3, its tests.
        QCOMPARE(book.state.gradeList.groups[1].testCount, stored.groups[1].testCount);
        QCOMPARE(book.state.gradeList.groups[3].testCount, withThird ? stored.groups[3].testCount : qint16(0));
    }

    void aNewListStartsWithoutResults()
    {
        // Built directly over an open grade list, the dialog in create mode takes nothing over.
        GradeBook book;
        // The open list carries a text in cell (1, 0, 0) that the new list must not take over.
        GradeList open = ProgramFolder::threeGroupList(QStringLiteral("Englisch"));
        open.cell(1, 0, 0).text = QStringLiteral("Bemerkung");
        book.addClassWithLists({{QStringLiteral("e5a.n07"), open}});
        book.open();
        book.openList(QStringLiteral("e5a.n07"));
        book.state.dialogResult = 0;
        // Built directly instead of through the menu; changeMode() must report create mode.
        GradeListDialog dialog(book.state, book.window.get());
        QVERIFY(!dialog.changeMode());
        dialog.show();
        // Erdkunde's letter e is taken by the open list, so the new file is a5a.n07.
        type(&dialog, {QStringLiteral("5a"), QStringLiteral("Erdkunde"), 0, {}});
        press(&dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QStringList lines = TestFiles::readLines(book.folder.file(QStringLiteral("e5a.n07")));
        // The open list's file keeps its own title.
        QCOMPARE(lines.first(), QStringLiteral("Englisch"));
        const QStringList created = TestFiles::readLines(book.folder.file(QStringLiteral("a5a.n07")));
        // Header, group 1 without tests, then per row: key, absent days, cells (0,0) and (1,0).
        QCOMPARE(created.size(), 8 + 3 + 5 * 6);
        // Each row's slice skips its key line; row 1 starts at index 18 and holds five lines of
        // zeros and empty texts.
        for (int row = 0; row <= 4; ++row)
            QCOMPARE(created.mid(11 + 6 * row + 1, 5),
                     (QStringList{QStringLiteral(" 0 "), QStringLiteral(" 0 "), QString(),
                                  QStringLiteral(" 0 "), QString()}));
    }

    void aCancelledNewListNeverReplacesTheOpenOne()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("p5a.n07"), mainWithParts(true)}});
        book.open();
        book.openList(QStringLiteral("p5a.n07"));
        const QByteArray before = TestFiles::readBytes(book.folder.file(QStringLiteral("p5a.n07")));
        // Escaping a new list still closes the open one: the student list empties, the column
        // hides, and the class list keeps its single entry.
        whenModalOpens([](QWidget *dialog) { press(dialog, "esc"); });
        book.window->entry(QStringLiteral("ynneu"))->trigger();
        QCOMPARE(book.state.dialogResult, WorkingState::cancelled);
        QVERIFY(book.items(QStringLiteral("lst2")).isEmpty());
        QVERIFY(!book.control(QStringLiteral("lst3(0)"))->isVisible());
        QCOMPARE(book.items(QStringLiteral("lst")).size(), 1);

        // One message is scripted for the two entries triggered below with no list open; together
        // they must beep once and leave the file's bytes as they were.
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Notenliste aktiv."));
        book.window->entry(QStringLiteral("ynand"))->trigger();
        book.window->entry(QStringLiteral("ynlosch"))->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(book.prompter.beeps, 1);
        QCOMPARE(TestFiles::readBytes(book.folder.file(QStringLiteral("p5a.n07"))), before);

        // Reopening shows the four students and the three groups again.
        book.openList(QStringLiteral("p5a.n07"));
        QCOMPARE(book.items(QStringLiteral("lst2")).size(), 4);
        QCOMPARE(book.state.gradeList.groupCount, qint16(3));
    }

    void deletionAsksFirst_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("deleted");
        // Only Yes deletes; No and Cancel keep the file and the open list.
        QTest::newRow("Yes") << Prompter::Answer::Yes << true;
        QTest::newRow("No") << Prompter::Answer::No << false;
        QTest::newRow("Cancel") << Prompter::Answer::Cancel << false;
    }
    void deletionAsksFirst()
    {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, deleted);
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"))},
                                {QStringLiteral("d5a.n07"), ProgramFolder::simpleList(QStringLiteral("Deutsch"))}});
        book.open();
        // Triggered before any list is opened, with no prompt scripted.
        book.window->entry(QStringLiteral("ynlosch"))->trigger(); // nothing selected: nothing happens
        book.openList(QStringLiteral("m5a.n07"));
        book.prompter.expect(answer, QStringLiteral("Soll die Notenliste Mathe in 5a (m5a.n07) wirklich gelöscht werden?"));
        book.window->entry(QStringLiteral("ynlosch"))->trigger();
        QVERIFY(book.prompter.done());
        const ScriptedPrompter::Shown &question = book.prompter.shown.last();
        QCOMPARE(question.icon, Prompter::Icon::Question);
        QCOMPARE(question.buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(QFile::exists(book.folder.file(QStringLiteral("m5a.n07"))), !deleted);
        // The class file must survive in every case.
        QVERIFY(QFile::exists(book.folder.file(QStringLiteral("5a07.quk"))));
        QCOMPARE(book.rowOf(QStringLiteral("m5a.n07")) >= 0, !deleted);
        QCOMPARE(book.items(QStringLiteral("lst2")).isEmpty(), deleted);
        // The student fields are cleared once, and only when the list is deleted.
        QCOMPARE(book.views.clearedStudentFields, deleted ? 1 : 0);
        QCOMPARE(book.state.gradeListFile.isEmpty(), deleted);
        // The other list of the class stays in the class list in every case.
        QCOMPARE(book.rowOf(QStringLiteral("d5a.n07")) >= 0, true);
    }

private:
    // Yields an empty QString, used for the unnamed group 3 entries in the weight rows.
    static QString none() { return {}; }
};

QTEST_MAIN(TestGradeListDialog)
#include "test_gradelistdialog.moc"
