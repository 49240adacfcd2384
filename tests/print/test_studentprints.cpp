/*
 * Tests the class and student prints: the student data list, the class grade grid and one
 * student's grade sheet. Most tests use a PrintFixture whose RecordingPrintDevice keeps every text
 * item with its position, font and size, every ruled line and each begun and ended document. The
 * tests compare the joined printed lines as well as exact coordinates in millimetres. Prompts are
 * scripted on the fixture's prompter, and prompter.done() confirms each expected dialog appeared.
 * Guard tests check that nothing is printed without an active class, during an open student
 * transaction, or when rereading the class file fails and the prompt is cancelled.
 */
#include <QTest>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "faultyfileio.h"
#include "print/printformat.h"
#include "print/studentprints.h"
#include "printfixture.h"
#include "programfolder.h"
#include "testfiles.h"

namespace {

// A class file record in file order.
QStringList record(const QString &name, int number, const QString &birth, const QString &religion,
                   const QString &repeater, const QString &telephone)
{
    // Ten fields in file order. The number gets a leading space and the fixed D, F, L and 0 fill
    // the slots between; name fields start with a sex letter, w or m, that is not printed.
    return {name, QStringLiteral(" %1").arg(number), birth, QStringLiteral("D"), religion,
            QStringLiteral("F"), QStringLiteral("L"), repeater, telephone, QStringLiteral("0")};
}

// The y of every rule drawn, in order.
QList<double> ruleRows(const RecordingPrintDevice &printer)
{
    // Collects the y of each line in the order the device recorded them.
    QList<double> rows;
    for (const auto &line : printer.lines())
        rows << line.y;
    return rows;
}

} // namespace

class TestStudentPrints : public QObject
{
    Q_OBJECT

private slots:
    void dataListReadsTheClassAgainAndPrintsEveryColumn()
    {
        ProgramFolder folder;
        // The fixture starts with no students; the data list must get its roster from the class
        // file written below.
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        f.state->settings.schoolData[0] = QStringLiteral("Realschule Nord");
        // The file opens with a count line of 2 and the teacher, then one record per student. The
        // printed list must come from this file, not from the empty roster in memory.
        TestFiles::writeLines(folder.file(QStringLiteral("7b07.quk")),
                              QStringList{QStringLiteral(" 2 "), QStringLiteral("Herr Schmitt")}
                                  + record(QStringLiteral("wBauer, Anna"), 101, QStringLiteral("12.03.1995"),
                                           QStringLiteral("ev"), QStringLiteral("1"), QStringLiteral("0761 123"))
                                  + record(QStringLiteral("mMustermann-Lüdenscheidt, Karl-Friedrich"), 102,
                                           QString(), QStringLiteral("rk"), QStringLiteral("0"), QString()));
        printStudentDataList(*f.state);
        // The reread replaced the roster, so two students are now loaded.
        QCOMPARE(f.state->roster.count, 2);
        const QStringList lines = f.printer.printedLines();
        QCOMPARE(lines.mid(0, 4), (QStringList{"Realschule Nord", "07/08", "Klasse 7b", "Herr Schmitt"}));
        // printedLines joins the texts of a row with no separator. The row starts with the
        // position 01, not the record's 101, and the sex letter is gone from the name.
        QCOMPARE(lines[4], QStringLiteral("01 Bauer, Anna12.03.19950761 123evFLD"));
        const auto *birth = f.printer.findText(QStringLiteral("12.03.1995"));
        QVERIFY(birth);
        QCOMPARE(birth->x, 60.0);
        QCOMPARE(birth->font, QStringLiteral("Arial"));
        QCOMPARE(birth->size, 12.0);
        // Telephone, religion and the fixed F, L and D fields each have their own column on the
        // birth date's row.
        const std::pair<const char *, double> columns[] = {{"0761 123", 90}, {"ev", 140}, {"F", 150}, {"L", 160}, {"D", 170}};
        for (const auto &[text, x] : columns) {
            const auto *item = f.printer.findText(QString::fromUtf8(text));
            QVERIFY2(item, text);
            QCOMPARE(item->x, x);
            QCOMPARE(item->y, birth->y);
        }
        // The repeater mark "1" is not printed; a long name is cut before the birth date column.
        QVERIFY(!f.printer.findText(QStringLiteral("1")));
        // The second argument asks for a match on the start of the text, because the name is cut.
        const auto *longName = f.printer.findText(QStringLiteral("02 Mustermann"), true);
        QVERIFY(longName);
        // 0.5 em per character in the recording device's Arial 12
        QVERIFY(longName->text.size() * 6 * 25.4 / 72 <= 58);
        // At 12 × 0.5 = 6 points, or about 2.117 mm, a character, 27 characters take 57.2 mm and
        // 28 would take 59.3, so the name is cut to 27 characters: "02 Mustermann-Lüdenscheidt,".
        QVERIFY((longName->text.size() + 1) * 6 * 25.4 / 72 > 58);
        QVERIFY(longName->text.size() < QStringLiteral("02 Mustermann-Lüdenscheidt, Karl-Friedrich").size());
        // The whole list is one document.
        QCOMPARE(f.printer.documentsEnded, 1);
    }

    void listsWithoutActiveClassPrintNothing()
    {
        // Three students are loaded so that only the missing active class stops the prints.
        PrintFixture f(3);
        f.state->activeClass.clear();
        // One error for each of the two print calls, each with a beep.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Klasse aktiv!"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Klasse aktiv!"));
        printStudentDataList(*f.state);
        printClassGradeGrid(*f.state);
        QCOMPARE(f.prompter.shown.size(), 2);
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(f.prompter.beeps, 2);
        QVERIFY(f.printer.items.isEmpty());
    }

    void listsRefuseDuringAStudentTransaction()
    {
        PrintFixture f(3);
        // With a transaction open, both prints refuse with the same message and print nothing.
        f.state->studentTransactionOpen = true;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        printStudentDataList(*f.state);
        printClassGradeGrid(*f.state);
        QVERIFY(f.prompter.done());
        QVERIFY(f.printer.items.isEmpty());
    }

    void reloadAbandonedKeepsRosterAndSelection()
    {
        ProgramFolder folder;
        // The class file on disk has two students, while the state in memory holds three, so a
        // reload would be visible in roster.count.
        folder.writeClass(QStringLiteral("7b"), {QStringLiteral("wAa, A"), QStringLiteral("mBb, B")});
        ScriptedPrompter prompter;
        FaultyFileIo files;
        // Reading the class file fails, which brings up a prompt; the test answers it with Cancel,
        // whatever its text.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("7b07.quk"));
        WorkingState state(prompter, files);
        RecordingPrintDevice printer;
        state.printer = &printer;
        state.programFolder = folder.path();
        state.settings.schoolYear = QStringLiteral("07");
        state.activeClass = QStringLiteral("7b");
        state.roster.count = 3;
        for (int k = 1; k <= 3; ++k)
            state.roster.students[k].nameField = QStringLiteral("mSchueler%1, Kim").arg(k);
        state.roster.currentStudent = 3;
        prompter.expect(Prompter::Answer::Cancel);
        printStudentDataList(state);
        QVERIFY(prompter.done());
        QVERIFY(printer.items.isEmpty());
        // After the cancelled reload, the roster, the selected student, the active class and
        // dialogResult all stay as they were.
        QCOMPARE(state.roster.count, 3);
        QCOMPARE(state.roster.students[3].nameField, QStringLiteral("mSchueler3, Kim"));
        QCOMPARE(state.roster.currentStudent, 3);
        QCOMPARE(state.activeClass, QStringLiteral("7b"));
        QCOMPARE(state.dialogResult, qint16(0));
    }

    void gridRowsAndRules_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QStringList>("sexes");
        // In these rows the second rule lies before the first student whose sex differs from
        // student 1, and only when student 1 has the sex the sort order puts first; the unsorted
        // order never separates.
        QTest::addColumn<int>("doubledBefore"); // student before whose row a second rule lies, 0 none
        QTest::newRow("girls first, then boys") << 1 << QStringList{"w", "w", "m", "m"} << 3;
        // The leading boy does not fit the girls-first order, so no separation is drawn.
        QTest::newRow("girls first, a boy leads") << 1 << QStringList{"m", "w", "m"} << 0;
        // Only the first change of sex counts: the boy in row 4 gets no rule of his own.
        QTest::newRow("boys first, then girls") << 2 << QStringList{"m", "w", "w", "m"} << 2;
        QTest::newRow("boys first, girls only") << 2 << QStringList{"w", "w"} << 0;
        QTest::newRow("unsorted") << 0 << QStringList{"w", "m", "w"} << 0;
    }

    void gridRowsAndRules()
    {
        QFETCH(int, sortOrder);
        QFETCH(QStringList, sexes);
        QFETCH(int, doubledBefore);
        PrintFixture f(int(sexes.size()));
        f.state->settings.studentSortOrder = qint16(sortOrder);
        f.state->roster.classHeader = QStringLiteral("Frau Maier");
        for (int k = 1; k <= sexes.size(); ++k)
            f.state->roster.students[k].nameField = sexes[k - 1] + QStringLiteral("Sehrlangernachname%1, Vorname").arg(k);
        printClassGradeGrid(*f.state);
        const QString grid = QStringLiteral("|  |  |  |  |  |  |  |  |  |  |  |  |  |  |");
        // 15 bars give 14 empty cells per row.
        QCOMPARE(grid.count(QLatin1Char('|')), 15);
        const QStringList lines = f.printer.printedLines();
        QCOMPARE(lines[3], QStringLiteral("Frau Maier"));
        // The two rows after the class header have a blank name field of 24 spaces; " 1
        // Sehrlangernachname1, " in the next row is also 24 characters wide.
        QCOMPARE(lines[4], QString(24, QLatin1Char(' ')) + grid);
        QCOMPARE(lines[5], QString(24, QLatin1Char(' ')) + grid);
        QCOMPARE(lines[6], QStringLiteral(" 1 Sehrlangernachname1, ") + grid);
        const QList<double> rules = ruleRows(f.printer);
        // one under the heading, one per student, one per blank row, plus the separation
        QCOMPARE(rules.size(), 1 + int(sexes.size()) + 3 + (doubledBefore > 0 ? 1 : 0));
        // Each rule spans the full width from 0 to 170 mm.
        for (const auto &line : f.printer.lines()) {
            QCOMPARE(line.x, 0.0);
            QCOMPARE(line.x2, 170.0);
        }
        // Rows are 4 mm apart plus 1.5 mm for each rule between them.
        const auto *first = f.printer.findText(QStringLiteral(" 1 "), true);
        // The grid is printed in the fixed-pitch font, which keeps its bars lined up by character
        // count.
        QVERIFY(first);
        QCOMPARE(first->font, QStringLiteral("Courier New"));
        // The first rule is 1 mm above the first student's row and the next one 4.5 mm below it.
        QVERIFY(qAbs(rules[0] - (first->y - 1.0)) < 1e-6);
        QVERIFY(qAbs(rules[1] - (first->y + 4.5)) < 1e-6);
        for (int k = 2; k <= sexes.size(); ++k) {
            const auto *row = f.printer.findText(QStringLiteral("%1 ").arg(k, 2), true);
            QVERIFY(row);
            const double extra = doubledBefore > 0 && k >= doubledBefore ? 1.5 : 0;
            // Worked for girls first with w, w, m, m: student 3 stands 5.5 × 2 + 1.5 = 12.5 mm
            // below student 1.
            QVERIFY(qAbs(row->y - (first->y + 5.5 * (k - 1) + extra)) < 1e-6);
        }
    }

    void studentGrades_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Cells hold grades × 100: 250 prints as 2,50, −1 as *.* and −2 as X. 289 prints as 2,8,
        // so the overall average is cut, not rounded.
        QTest::newRow("no groups") << int(GroupMode::noGroups)
                                   << QStringList{"2,50 (Ø2,7) KA1, 1.1. (100%)", "*.*  (Ø2,0) KA2, 1.2. (100%)",
                                                  "X    (Ø0,0) KA3, 1.3. (100%)", "2,8  Durchschnitt"};
        // The reference test Mdl has weight −2 and date ***. It shows group 2's 50% and its
        // student cell of 300, and group 2's own tests follow under a *** marker.
        QTest::newRow("main group with a reference to group 2")
            << int(GroupMode::mainWithParts)
            << QStringList{"Gruppe1", "2,50 (Ø2,7) KA1, 1.1. (100%)", "*.*  (Ø2,0) KA2, 1.2. (100%)",
                           "X    (Ø0,0) KA3, 1.3. (100%)", "3,00 (Ø3,5) Mdl, *** (50%)", "*** Gruppe2",
                           "3,00 (Ø3,5) T1, 1.1. (100%)", "2,8  Durchschnitt"};
        // With independent groups, each group's average gets its own line with the group's weight
        // before the overall average.
        QTest::newRow("two independent groups")
            << int(GroupMode::independentGroups)
            << QStringList{"Gruppe1", "2,50 (Ø2,7) KA1, 1.1. (100%)", "*.*  (Ø2,0) KA2, 1.2. (100%)",
                           "X    (Ø0,0) KA3, 1.3. (100%)", "3,00 (Ø3,5) Mdl, *** (50%)", "Gruppe2",
                           "3,00 (Ø3,5) T1, 1.1. (100%)", "2,5  Schnitt Gruppe1 (100%)",
                           "3,0  Schnitt Gruppe2 (50%)", "2,8  Durchschnitt"};
    }

    void studentGrades()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        const bool groups = mode != int(GroupMode::noGroups);
        // With groups, the list gets a second group, and the group 2 weight and the two group
        // cells feed the reference and average lines.
        PrintFixture f(2, GroupMode(mode), groups ? 2 : 1);
        f.addTest(1, {250, 300});
        f.addTest(1, {-1, 200});
        f.addTest(1, {-2, -2});
        if (groups) {
            f.list().groups[2].weight = QStringLiteral("50%");
            f.addTest(2, {300, 400}, QStringLiteral("100%"), QStringLiteral("T1"));
            // The weight "-2" turns this test into the reference to group 2, whose 50% is printed
            // on its line.
            const int r = f.addTest(1, {0, 0}, QStringLiteral("-2"), QStringLiteral("Mdl"));
            f.list().groups[1].tests[r].date = QStringLiteral("***");
            f.list().cell(1, 2, 0).value = 300;
            // The group cells of student 1 set the 3,00 on the Mdl line and the two group
            // averages.
            f.list().cell(1, 1, 0).value = 250;
        }
        f.setOverall(1, 289);
        f.state->roster.currentStudent = 1;
        // The "5a " after the sex letter is printed in brackets after the first name and surname.
        f.state->roster.students[1].nameField = QStringLiteral("m5a Huber, Tom");
        printStudentGrades(*f.state);
        const QStringList lines = f.printer.printedLines();
        // The first line is today's date in the short-year form, so the expected text is built the
        // same way.
        QCOMPARE(lines[0], printDate(PrintDateFormat::shortYear));
        QCOMPARE(lines[1], QStringLiteral("Noten von Tom Huber(5a) in Mathematik 7b"));
        QCOMPARE(lines.mid(2), expected);
        QCOMPARE(f.printer.texts().last().font, QStringLiteral("Courier New"));
        QCOMPARE(f.printer.documentsEnded, 1);
    }

    void studentGradesShowThePointsAsGrade()
    {
        PrintFixture f(1);
        const int t = f.addTest(1, {255});
        // With the " 2x 30" scoring the cell counts as points, and the sheet shows the grade
        // scoreToGrade derives from them.
        f.list().groups[1].tests[t].scoring = QStringLiteral(" 2x 30");
        f.state->roster.currentStudent = 1;
        printStudentGrades(*f.state);
        const QString grade = gradeText(scoreToGrade(f.list(), 1, 1, t));
        // Guards against a grade that would equal the raw points shown as 25,50, which would make
        // the check below meaningless.
        QVERIFY(grade != QStringLiteral("25,50"));
        QVERIFY(f.printer.findText(grade + QStringLiteral(" (Ø"), true) != nullptr);
    }
};

QTEST_MAIN(TestStudentPrints)
#include "test_studentprints.moc"
