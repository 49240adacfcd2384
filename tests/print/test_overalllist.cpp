/*
 * Tests the printing of the overall grade list and its summary against RecordingPrintDevice, which
 * records every text and line drawn together with its document, page and position. PrintFixture
 * builds students, groups and tests and queues the prompter's answers. The confirmation and the
 * orientation choice are queued before printOverallList or printOverallSummary runs, in the order
 * the print code asks for them. Helpers pick a text by position, collect the vertical and
 * horizontal rules, or gather a whole printed line. With these the tests check column widths, page
 * breaks, group pages, summary layouts and the refusal paths.
 */
#include <QSet>
#include <QTest>

#include "grades/arithmetic.h"
#include "print/overalllist.h"
#include "print/printformat.h"
#include "printfixture.h"

namespace {

using Item = RecordingPrintDevice::Item;

bool near(double a, double b)
{
    // Positions match within 0.001, so fractional widths such as 200 / 9 compare equal despite
    // rounding.
    return qAbs(a - b) < 0.001;
}

// The text drawn at (x, y) of a document, or "<none>".
QString textAt(const RecordingPrintDevice &printer, int document, double x, double y, int page = 0)
{
    for (const Item &item : printer.texts(document, page)) {
        if (near(item.x, x) && near(item.y, y))
            return item.text;
    }
    return QStringLiteral("<none>");
}

// Lines with x equal to x2 count as vertical. Each x is listed once and the list is sorted, so the
// result is the set of column borders however many rows they cross.
QList<double> verticalRules(const RecordingPrintDevice &printer, int document)
{
    QList<double> xs;
    for (const Item &item : printer.lines(document)) {
        if (near(item.x, item.x2) && !xs.contains(item.x))
            xs << item.x;
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Horizontal rules keep the order and duplicates in which they were drawn, so tests can compare
// them top to bottom.
QList<double> horizontalRules(const RecordingPrintDevice &printer, int document, int page = 0)
{
    QList<double> ys;
    for (const Item &item : printer.lines(document, page)) {
        if (near(item.y, item.y2))
            ys << item.y;
    }
    return ys;
}

// The cells of the printed line whose first text is `first`, as "x:text".
QStringList cellsOfLine(const RecordingPrintDevice &printer, int document, const QString &first, int page = 0)
{
    // Finds the first text equal to `first` and collects every text on the same y in recorded
    // order, as "x:text", for example "30:| 2,00"; texts on that y left of `first` are included
    // too.
    const QList<Item> texts = printer.texts(document, page);
    for (const Item &start : texts) {
        if (start.text != first)
            continue;
        QStringList cells;
        for (const Item &item : texts) {
            if (near(item.y, start.y))
                cells << QString::number(item.x) + QLatin1Char(':') + item.text;
        }
        return cells;
    }
    return {};
}

} // namespace

class TestOverallList : public QObject
{
    Q_OBJECT

private slots:
    // On the landscape grade page the name column runs from 5 to 40 and the test area from 40 to
    // 240, followed by borders at 250 and 260. Up to eight tests get 25 each, with empty columns
    // filling the rest; more tests share the 200 equally: 20 tests give 10, and 9 tests give
    // 200/9.
    void landscapeColumns_data()
    {
        QTest::addColumn<int>("tests");
        QTest::addColumn<QList<double>>("rules");
        QTest::newRow("3 tests: 25 mm and five empty columns")
            << 3 << QList<double>{5, 40, 65, 90, 115, 140, 165, 190, 215, 240, 250, 260};
        QTest::newRow("no tests: eight empty columns") << 0 << QList<double>{5, 40, 65, 90, 115, 140, 165, 190, 215, 240, 250, 260};
        QTest::newRow("20 tests: 10 mm")
            << 20 << QList<double>{5, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 260};
        QTest::newRow("9 tests: 200/9 mm") << 9 << QList<double>{5, 40, 40 + 200.0 / 9, 40 + 400.0 / 9, 40 + 600.0 / 9, 40 + 800.0 / 9, 40 + 1000.0 / 9, 40 + 1200.0 / 9, 40 + 1400.0 / 9, 40 + 1600.0 / 9, 240, 250, 260};
    }

    void landscapeColumns()
    {
        QFETCH(int, tests);
        QFETCH(QList<double>, rules);
        PrintFixture f(2);
        // Each filled test gets weight "100%" and prints "2,00" for the first student, as the loop
        // below checks.
        f.fillTests(1, tests);
        f.confirm();
        f.chooseOrientation(true);
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());
        const QList<double> drawn = verticalRules(f.printer, 1);
        QCOMPARE(drawn.size(), rules.size());
        for (int i = 0; i < rules.size(); ++i)
            QVERIFY2(near(drawn[i], rules[i]), qPrintable(QString::number(drawn[i])));
        // The column width is taken from the first two borders after the name column.
        const double w = rules[2] - rules[1];
        for (int j = 1; j <= tests; ++j) {
            // Weight and first grade are printed 1 right of the column's left border, at y 16.5
            // and y 21.
            QCOMPARE(textAt(f.printer, 1, 41 + w * (j - 1), 16.5), QStringLiteral("100%"));
            QCOMPARE(textAt(f.printer, 1, 41 + w * (j - 1), 21), QStringLiteral("2,00"));
        }
        // Vertical rules run from the heading top at 10 to the bottom of the two student rows at
        // 30; horizontal rules span from 5 to 260.
        for (const Item &line : f.printer.lines(1)) {
            if (near(line.x, line.x2))
                QVERIFY(near(line.y, 10) && near(line.y2, 30));
            else
                QVERIFY(near(line.x, 5) && near(line.x2, 260));
        }
        // One rule at the heading top, one under the heading, and one under each of the two
        // students.
        QCOMPARE(horizontalRules(f.printer, 1), (QList<double>{10, 20, 25, 30}));
    }

    void landscapeGradePage()
    {
        PrintFixture f(3);
        // The long name and the 200% weight show how the header cuts names and carries the weight.
        f.addTest(1, {150, 275, -1}, QStringLiteral("200%"), QStringLiteral("Schulaufgabe Nummer eins"));
        // The second test takes the default name "KA2"; student 1's 99 in it prints as three
        // blanks.
        f.addTest(1, {99, 300, 100});
        f.state->roster.students[2].nameField = QStringLiteral("mMustermann-Lüdenscheidt, Karl-Theodor");
        // Student 1's 431 is printed with "!" at x 262, student 2's 430 without it, and student
        // 3's 0 as "0,0".
        f.setOverall(1, 431);
        f.setOverall(2, 430);
        f.setOverall(3, 0);
        // Row 0 holds the averages; its overall value 299 prints as "2,9" on the averages line at
        // x 241.
        f.list().cell(0, 0, 0).value = 299;
        f.confirm();
        f.chooseOrientation(true);
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.beeps, 1);
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(p.documentsEnded, 1);
        QCOMPARE(p.pagesOf(1), 1);
        QCOMPARE(p.texts().first().orientation, PrintDevice::Orientation::Landscape);
        QVERIFY(p.log.contains(QStringLiteral("origin 5.00")));
        const Item *heading = p.findText(QStringLiteral("Mathematik Klasse 7b"));
        QVERIFY(heading && near(heading->x, 0) && near(heading->y, 5));
        QCOMPARE(heading->size, 10.0);
        QCOMPARE(heading->font, QStringLiteral("Arial"));
        QVERIFY(heading->opaque);
        // The name column's header shows the school year, then the print date in long-year form.
        QCOMPARE(textAt(p, 1, 6, 11), QStringLiteral("07/08"));
        QCOMPARE(textAt(p, 1, 6, 16), printDate(PrintDateFormat::longYear));
        QCOMPARE(textAt(p, 1, 243, 11), QStringLiteral("Ø"));
        QCOMPARE(textAt(p, 1, 251, 11), QStringLiteral("Note"));
        // Column width 25 mm: the name is cut to 25 mm of Arial 8 (1.41 mm a character).
        QCOMPARE(textAt(p, 1, 41, 10.5), QStringLiteral("Schulaufgabe Numm"));
        QCOMPARE(textAt(p, 1, 41, 13.5), QStringLiteral("1.1."));
        QCOMPARE(textAt(p, 1, 41, 16.5), QStringLiteral("200%"));
        QCOMPARE(textAt(p, 1, 66, 10.5), QStringLiteral("KA2"));
        // Student numbers are padded to two characters.
        QCOMPARE(textAt(p, 1, 0, 21), QStringLiteral(" 1"));
        QCOMPARE(textAt(p, 1, 6, 21), QStringLiteral("Schueler01, Kim"));
        QCOMPARE(textAt(p, 1, 41, 21), QStringLiteral("1,50"));
        QCOMPARE(textAt(p, 1, 66, 21), QStringLiteral("   "));
        QCOMPARE(textAt(p, 1, 241, 21), QStringLiteral("4,3"));
        QCOMPARE(textAt(p, 1, 262, 21), QStringLiteral("!"));
        // The name field's first character is dropped and the rest is cut to fit the name column.
        QCOMPARE(textAt(p, 1, 6, 26), QStringLiteral("Mustermann-Lüdenscheidt,"));
        QCOMPARE(textAt(p, 1, 262, 26), QStringLiteral("<none>"));
        QCOMPARE(textAt(p, 1, 41, 31), QStringLiteral("   "));
        QCOMPARE(textAt(p, 1, 241, 31), QStringLiteral("0,0"));
        QCOMPARE(textAt(p, 1, 5, 37), QStringLiteral("Durchschnitte:"));
        QCOMPARE(textAt(p, 1, 41, 37), averageText(f.list().cell(0, 1, 1).value));
        QCOMPARE(textAt(p, 1, 66, 37), QStringLiteral("1,6"));
        QCOMPARE(textAt(p, 1, 241, 37), QStringLiteral("2,9"));
        // Everything below the title line, that is with y above 6, is set in size 8.
        for (const Item &item : p.texts()) {
            if (item.y > 6)
                QCOMPARE(item.size, 8.0);
        }
    }

    void landscapeGroupPageAndGroupReference()
    {
        PrintFixture f(2, GroupMode::mainWithParts, 2);
        f.addTest(1, {200, 300});
        // The weight "-2" turns this grade-less test into the column standing for group 2.
        f.addTest(1, {}, QStringLiteral("-2"));
        f.list().groups[1].tests[2].date = QStringLiteral("***");
        // Group 2's 50% becomes the weight shown in that column's header.
        f.list().groups[2].weight = QStringLiteral("50%");
        f.addTest(2, {150, 250});
        computeAllStudentAverages(*f.state);
        f.confirm();
        f.chooseOrientation(true);
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(p.documentsEnded, 2);
        // Group 1 is the grade page; its second column stands for group 2.
        QCOMPARE(textAt(p, 1, 66, 13.5), QStringLiteral("***"));
        QCOMPARE(textAt(p, 1, 66, 16.5), QStringLiteral("50%"));
        // The column shows the group 2 values of both students, 150 and 250, with two decimals.
        QCOMPARE(textAt(p, 1, 66, 21), QStringLiteral("1,50"));
        QCOMPARE(textAt(p, 1, 66, 26), QStringLiteral("2,50"));
        // With two students the averages line lies at 5 * 2 + 22 = 32.
        QCOMPARE(textAt(p, 1, 66, 32), QStringLiteral("2,0"));
        QCOMPARE(textAt(p, 1, 241, 21), QStringLiteral("1,8"));
        // The border at 250 closes the "Note" column of the grade page; the group page has
        // "(Gruppe)" instead and no such border.
        QVERIFY(verticalRules(p, 1).contains(250));
        // Group 2 is a group page.
        QCOMPARE(textAt(p, 2, 0, 5), QStringLiteral("Mathematik Klasse 7b, Gruppe: Gruppe2 (50%)"));
        QCOMPARE(textAt(p, 2, 247, 11), QStringLiteral("(Gruppe)"));
        QCOMPARE(textAt(p, 2, 251, 11), QStringLiteral("<none>"));
        QVERIFY(!verticalRules(p, 2).contains(250));
        QCOMPARE(textAt(p, 2, 241, 21), QStringLiteral("1,5"));
        QCOMPARE(textAt(p, 2, 241, 32), QStringLiteral("2,0"));
        // Each group is printed as a document of its own, named after class, subject and group
        // number.
        QCOMPARE(p.documentNames, (QStringList{QStringLiteral("Gesamtliste 7b Mathematik Gruppe 1"),
                                               QStringLiteral("Gesamtliste 7b Mathematik Gruppe 2")}));
    }

    void landscapeRowsBelowThePageGoOnANewPage()
    {
        // Forty students overflow a landscape page and force a second one.
        PrintFixture f(40);
        f.fillTests(1, 2);
        f.confirm();
        f.chooseOrientation(true);
        printOverallList(*f.state, false);
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(p.pagesOf(1), 2);
        // 210 mm of height: rows up to 5 * 37 + 20 = 205 on the first page, 1 mm clear of the edge.
        QCOMPARE(textAt(p, 1, 0, 5 * 37 + 16, 1), QStringLiteral(" 37"));
        QCOMPARE(textAt(p, 1, 0, 21, 2), QStringLiteral(" 38"));
        QCOMPARE(textAt(p, 1, 0, 31, 2), QStringLiteral(" 40"));
        // Page 2 repeats the title with "(Fortsetzung)" and the full column header.
        QCOMPARE(textAt(p, 1, 0, 5, 2), QStringLiteral("Mathematik Klasse 7b (Fortsetzung)"));
        QCOMPARE(textAt(p, 1, 243, 11, 2), QStringLiteral("Ø"));
        QCOMPARE(textAt(p, 1, 5, 37, 2), QStringLiteral("Durchschnitte:"));
        // findText returns the first match, so the averages line is either missing or on page 2,
        // never on page 1.
        QVERIFY(!p.findText(QStringLiteral("Durchschnitte:")) || p.findText(QStringLiteral("Durchschnitte:"))->page == 2);
        for (const Item &item : p.items)
            QVERIFY(item.y <= 210 && item.y2 <= 210);
        // Page 2 has heading rules at 10 and 20 and one rule under each of students 38 to 40.
        QCOMPARE(horizontalRules(p, 1, 2), (QList<double>{10, 20, 25, 30, 35}));

        // 36 students and the averages fit on one page exactly as laid out.
        PrintFixture one(36);
        one.confirm();
        one.chooseOrientation(true);
        printOverallList(*one.state, false);
        QCOMPARE(one.printer.pagesOf(1), 1);
        // For 36 students the averages line lies at 5 * 36 + 22 = 202, still on the single page.
        QCOMPARE(textAt(one.printer, 1, 5, 5 * 36 + 22), QStringLiteral("Durchschnitte:"));
    }

    void portraitTableWithExtraRows()
    {
        PrintFixture f(2);
        f.fillTests(1, 12);
        // Student 1's value in test 12 is changed, so the extra row shows "3,75" beside test 11's
        // "2,00".
        f.list().cell(1, 1, 12).value = 375;
        f.setOverall(1, 431);
        f.setOverall(2, 430);
        f.confirm();
        f.chooseOrientation(false);
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(p.documentsEnded, 1);
        QCOMPARE(p.texts().first().orientation, PrintDevice::Orientation::Portrait);
        const QStringList lines = p.printedLines();
        QCOMPARE(lines[0], QStringLiteral("07/08"));
        QCOMPARE(lines[1], QStringLiteral("Mathematik Klasse 7b"));
        QStringList nameCells;
        // Portrait test columns are 12 wide from x 30, so KA1 to KA10 sit at 30 to 138. Then come
        // the average at 150, the grade at 162 and a closing border at 174.
        for (int t = 1; t <= 10; ++t)
            nameCells << QString::number(30 + 12 * (t - 1)) + QStringLiteral(":| KA") + QString::number(t);
        const QString date = printDate(PrintDateFormat::longYear);
        QCOMPARE(cellsOfLine(p, 1, date),
                 (QStringList{QStringLiteral("0:") + date} + nameCells + QStringList{"150:|", "162:| ", "174:|"}));
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("| 1.1.")).mid(10), (QStringList{"150:| Schnitt", "162:| Note", "174:|"}));
        // Tests 11 and 12 get a second header block using the same columns, and the eight unused
        // ones stay blank.
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("| KA11")),
                 (QStringList{"30:| KA11", "42:| KA12", "54:| ", "66:| ", "78:| ", "90:| ", "102:| ", "114:| ", "126:| ", "138:| ",
                              "150:|", "162:|", "174:|"}));
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("| 1.11.")).mid(10), (QStringList{"150:| ", "162:| ", "174:|"}));
        const QStringList student = cellsOfLine(p, 1, QStringLiteral("Schueler01, Kim"));
        QCOMPARE(student.first(), QStringLiteral("0:Schueler01, Kim"));
        QCOMPARE(student[1], QStringLiteral("30:| 2,00"));
        // Name, ten tests, average, grade, closing border and the "!" mark make 15 cells for
        // student 1.
        QCOMPARE(student.size(), 15);
        QCOMPARE(student.mid(11, 3), (QStringList{"150:| 4,3", "162:|", "174:|"}));
        QVERIFY(student.last().endsWith(QLatin1String(": !")));
        QVERIFY(!cellsOfLine(p, 1, QStringLiteral("Schueler02, Kim")).last().endsWith(QLatin1String(" !")));
        // The extra row of student 1 follows his main row.
        const auto texts = p.texts();
        int at = -1;
        for (int i = 0; i < texts.size(); ++i) {
            if (texts[i].text == QStringLiteral("Schueler01, Kim"))
                at = i;
        }
        QVERIFY(at >= 0);
        QList<Item> extra;
        // Takes the next 13 texts below student 1's line in drawing order: tests 11 and 12, eight
        // blanks, then the cells at 150, 162 and 174.
        for (int i = at + 1; i < texts.size() && extra.size() < 13; ++i) {
            if (texts[i].y > texts[at].y)
                extra << texts[i];
        }
        QCOMPARE(extra[0].text, QStringLiteral("| 2,00"));
        QCOMPARE(extra[1].text, QStringLiteral("| 3,75"));
        QCOMPARE(extra[2].text, QStringLiteral("| "));
        QCOMPARE(extra[10].text, QStringLiteral("| "));
        QCOMPARE(extra[10].x, 150.0);
        QCOMPARE(extra[12].x, 174.0);
        // Rules of 12 * 10 + 54 mm: under the heading, each student and the averages.
        const QList<Item> rules = p.lines(1);
        QCOMPARE(rules.size(), 4);
        for (const Item &rule : rules)
            QVERIFY(near(rule.x, 0) && near(rule.x2, 174) && near(rule.y, rule.y2));
        // No overall average of the averages row was set, so it prints "0,0".
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("Durchschnitte")).mid(11),
                 (QStringList{"150:| 0,0", "162:|", "174:|"}));
    }

    void portraitPageBreak_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("tests");
        QTest::addColumn<int>("pages");
        // With 12 tests every student needs two lines, so 33 students need a second page while 32
        // fit on one; with 10 tests each student needs one line, and 33 fit.
        QTest::newRow("33 students, 12 tests") << 33 << 12 << 2;
        QTest::newRow("32 students, 12 tests") << 32 << 12 << 1;
        QTest::newRow("33 students, 10 tests") << 33 << 10 << 1;
    }

    void portraitPageBreak()
    {
        QFETCH(int, students);
        QFETCH(int, tests);
        QFETCH(int, pages);
        PrintFixture f(students);
        f.fillTests(1, tests);
        f.confirm();
        f.chooseOrientation(false);
        printOverallList(*f.state, false);
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(p.pagesOf(1), pages);
        const Item *notice = p.findText(QStringLiteral("Fortsetzung nächste Seite"));
        QCOMPARE(notice != nullptr, pages == 2);
        if (pages == 2) {
            QCOMPARE(notice->page, 1);
            // When the list breaks, page 1 ends after student 30 with the notice, and student 31
            // starts page 2.
            QCOMPARE(p.findText(QStringLiteral("Schueler30, Kim"))->page, 1);
            QCOMPARE(p.findText(QStringLiteral("Schueler31, Kim"))->page, 2);
            const QStringList second = p.printedLines(1);
            QVERIFY(second.contains(QStringLiteral("Mathematik Klasse 7b (Fortsetzung)")));
            // The second page starts again with the school year, as the first one does.
            QCOMPARE(p.texts(1, 2)[0].text, QStringLiteral("07/08"));
            QVERIFY(!cellsOfLine(p, 1, QStringLiteral("| KA11"), 2).isEmpty());
            // The rule under student 30 comes before the notice.
            QCOMPARE(p.lines(1, 1).size(), 31);
        }
    }

    void portraitGroupPage()
    {
        // A single student in two independent groups gives one grade page, one group page and a
        // summary.
        PrintFixture f(1, GroupMode::independentGroups, 2);
        f.addTest(1, {200});
        f.addTest(2, {250});
        f.addTest(2, {350});
        computeAllStudentAverages(*f.state);
        f.confirm();
        f.chooseOrientation(false);
        f.confirm(); // the summary follows under group mode 3
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());
        const RecordingPrintDevice &p = f.printer;
        // Three documents: group 1, group 2 and the summary.
        QCOMPARE(p.documentsEnded, 3);
        QVERIFY(p.printedLines(2).contains(QStringLiteral("Gruppe: Gruppe2 (100%)")));
        const QString date = printDate(PrintDateFormat::longYear);
        // The group page has two test columns at 30 and 42, then the group average headed
        // "Gruppen-"/"Schnitt" at 54 and the closing border at 66.
        QCOMPARE(cellsOfLine(p, 2, date), (QStringList{"0:" + date, "30:| KA1", "42:| KA2", "54:|Gruppen-", "66:| "}));
        QCOMPARE(cellsOfLine(p, 2, QStringLiteral("| 1.1.")), (QStringList{"30:| 1.1.", "42:| 1.2.", "54:| Schnitt", "66:|"}));
        QCOMPARE(cellsOfLine(p, 2, QStringLiteral("Schueler01, Kim")),
                 (QStringList{"0:Schueler01, Kim", "30:| 2,50", "42:| 3,50", "54:| 3,0", "66:|"}));
        for (const Item &rule : p.lines(2))
            QVERIFY(near(rule.x2, 12 * 2 + 42));
        QCOMPARE(p.documentNames.last(), QStringLiteral("Zusammenfassung 7b Mathematik"));
    }

    void shortListUnderOneMainGroup_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("documents");
        // Under a main group with parts the summary question leads to the full list: in portrait
        // only group 1 is printed, in landscape each of the three groups, and in neither case a
        // summary.
        QTest::newRow("portrait: group 1 only") << false << 1;
        QTest::newRow("landscape: every group") << true << 3;
    }

    void shortListUnderOneMainGroup()
    {
        QFETCH(bool, landscape);
        QFETCH(int, documents);
        PrintFixture f(2, GroupMode::mainWithParts, 3);
        for (int g = 1; g <= 3; ++g)
            f.fillTests(g, 2);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste (ohne alle Einzelnoten) drucken?"));
        f.chooseOrientation(landscape);
        printOverallSummary(*f.state);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.printer.documentsEnded, documents);
        QVERIFY(!f.printer.findText(QStringLiteral("Zusammenfassung")));
    }

    void summaryUnderTwoIndependentGroupsShowsGroupsOneAndTwo()
    {
        PrintFixture f(2, GroupMode::twoWithPart, 3);
        // Student 2 has no grade in any group, so the summary shows blanks for him and "0,0" for
        // the overall average.
        f.addTest(1, {200, -1});
        f.addTest(2, {300, -1});
        f.addTest(3, {400, -1});
        computeAllStudentAverages(*f.state);
        // Student 1's overall 431 prints as "4,3" and earns the "!" mark.
        f.setOverall(1, 431);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste (ohne alle Einzelnoten) drucken?"));
        printOverallSummary(*f.state);
        QVERIFY(f.prompter.done());
        const RecordingPrintDevice &p = f.printer;
        const QString date = printDate(PrintDateFormat::longYear);
        QCOMPARE(p.printedLines().mid(0, 3),
                 (QStringList{"07/08", "Mathematik Klasse 7b", "Zusammenfassung"}));
        // Summary columns are 20 wide: groups 1 and 2 at 30 and 50, the overall average at 70, the
        // grade at 90 and the closing border at 102.
        QCOMPARE(cellsOfLine(p, 1, date),
                 (QStringList{"0:" + date, "30:| Gruppe1", "50:| Gruppe2", "70:|Gesamtschnitt", "90:| Note", "102:|"}));
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("| 100%")), (QStringList{"30:| 100%", "50:| 100%", "70:|", "90:|", "102:|"}));
        const QStringList marked = cellsOfLine(p, 1, QStringLiteral("Schueler01, Kim"));
        QCOMPARE(marked.mid(0, 6),
                 (QStringList{"0:Schueler01, Kim", "30:|   2,0", "50:|   3,0", "70:|   4,3", "90:|", "102:|"}));
        QVERIFY(marked.size() == 7 && marked.last().endsWith(QLatin1String(": !")));
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("Schueler02, Kim")),
                 (QStringList{"0:Schueler02, Kim", "30:|      ", "50:|      ", "70:|   0,0", "90:|", "102:|"}));
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("Durchschnitte")),
                 (QStringList{"0:Durchschnitte", "30:|   2,0", "50:|   3,0", "70:|   " + averageText(f.list().cell(0, 0, 0).value), "90:|", "102:|"}));
        // Rules: heading, two students, the double rule and the averages.
        const QList<Item> rules = p.lines(1);
        // Five rules: under the heading, under each student, and a double rule 1 apart above the
        // averages.
        QCOMPARE(rules.size(), 5);
        for (const Item &rule : rules)
            QVERIFY(near(rule.x, 0) && near(rule.x2, 102));
        QVERIFY(near(rules[3].y - rules[2].y, 1));
    }

    void summaryOfThreeIndependentGroups()
    {
        PrintFixture f(1, GroupMode::independentGroups, 3);
        for (int g = 1; g <= 3; ++g)
            f.addTest(g, {200});
        computeAllStudentAverages(*f.state);
        f.prompter.expect(Prompter::Answer::Ok);
        printOverallSummary(*f.state);
        const RecordingPrintDevice &p = f.printer;
        QCOMPARE(cellsOfLine(p, 1, QStringLiteral("| 100%")),
                 (QStringList{"30:| 100%", "50:| 100%", "70:| 100%", "90:|", "110:|", "122:|"}));
        for (const Item &rule : p.lines(1))
            QVERIFY(near(rule.x2, 122));
    }

    void refusedOrCancelledPrintsNothing()
    {
        PrintFixture f(2, GroupMode::independentGroups, 2);
        f.fillTests(1, 1);
        // Cancelling the confirmation stops both the list and the summary before any document
        // begins.
        f.confirm(Prompter::Answer::Cancel);
        printOverallList(*f.state, false);
        f.confirm(Prompter::Answer::Cancel);
        printOverallSummary(*f.state);
        // Without a title the list counts as inactive, so both entry points refuse with the
        // notice, whatever flag is passed.
        f.list().title.clear();
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        printOverallList(*f.state, true);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        printOverallSummary(*f.state);
        QVERIFY(f.prompter.done());
        // None of the four calls may have begun a document.
        QCOMPARE(f.printer.documentsBegun, 0);
    }
};

QTEST_MAIN(TestOverallList)
#include "test_overalllist.moc"
