/*
 * Tests printDynConversionProtocol against a RecordingPrintDevice from PrintFixture. Each slot
 * builds a grade list with one test scored by dynamic points and sets the achievable points, step
 * and maximum. It selects that test through currentGroup and currentTest and prints. The first
 * slot compares the printed lines, column positions, heading font and ruled lines; the second
 * checks that long names are cut to fit before the absent-days column.
 */
#include <QTest>

#include "grades/arithmetic.h"
#include "grades/dynamicpoints.h"
#include "print/dynconversionprotocol.h"
#include "print/printformat.h"
#include "printfixture.h"

class TestDynConversionProtocol : public QObject
{
    Q_OBJECT

private slots:
    void protocolOfTheList()
    {
        PrintFixture f(3);
        // The first test only shapes the heading; the second, with weight 100%, is the one
        // converted.
        f.addTest(1, {}, QStringLiteral("50%"), QStringLiteral("Referat"));
        const int t = f.addTest(1, {}, QStringLiteral("100%"), QStringLiteral("Mitarbeit"));
        // The first character of a name field is not printed, so this student appears as "5a
        // Huber, Eva".
        f.state->roster.students[2].nameField = QStringLiteral("w5a Huber, Eva");
        GradeList &list = f.list();
        list.groups[1].tests[t].scoring = QStringLiteral(" 1");
        startDynamicPointList(list, t);
        // Ten achievable points with step 1, and 8 points for grade 1, as the protocol's header
        // lines repeat.
        list.dynAchievable = 10;
        list.dynStep = 1;
        list.dynMaximum = 8;
        list.cell(1, 1, t).value = 7;
        list.cell(2, 1, t).value = 6;
        // With 6 points and 2 absent days the corrected value prints as 7,500 and the grade as
        // 1,25.
        list.rows[2].absentDays = 2;
        list.cell(3, 1, t).value = 3;
        // The third student, absent all 10 days, keeps 3,000 and gets grade 0,00.
        list.rows[3].absentDays = 10; // nothing left to scale
        f.state->currentGroup = 1;
        // The protocol prints the group and test selected here.
        f.state->currentTest = qint16(t);

        QVERIFY(printDynConversionProtocol(*f.state, f.printer));
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.prompter.shown.isEmpty()); // no confirmation of its own
        // Each printed line is the texts of one line on page 1 joined without separators, which is
        // why the table heading reads as one word.
        const QStringList lines = f.printer.printedLines(1);
        const QStringList expected = {
            QStringLiteral("07/08"),
            QStringLiteral("Mathematik Klasse 7b"),
            printDate(PrintDateFormat::longYear),
            QStringLiteral("Mitarbeit (100%), 1.2."),
            QStringLiteral("Umwandlung der dynamischen Punkteliste in Noten"),
            QStringLiteral("Maximale Punktezahl: 10  Steigerungsrate: 1 "),
            QStringLiteral("Punkte für Note 1: 8 "),
            QStringLiteral("FehltagePunkte (korr.)Note"),
            QStringLiteral("Schueler01, Kim07(7,000)1,50"),
            QStringLiteral("5a Huber, Eva26(7,500)1,25"),
            QStringLiteral("Schueler03, Kim103(3,000)0,00"),
        };
        QCOMPARE(lines, expected);

        const auto at = [&](const QString &text) {
            const RecordingPrintDevice::Item *item = f.printer.findText(text);
            return item ? item->x : -1.0;
        };
        // Columns in millimetres: name at 0, absent days at 45, corrected points at 77 with their
        // values at 90, and grade at 110.
        QCOMPARE(at(QStringLiteral("Fehltage")), 45.0);
        QCOMPARE(at(QStringLiteral("Punkte (korr.)")), 77.0);
        QCOMPARE(at(QStringLiteral("Note")), 110.0);
        QCOMPARE(at(QStringLiteral("5a Huber, Eva")), 0.0);
        QCOMPARE(at(QStringLiteral("(7,500)")), 90.0);
        QCOMPARE(at(QStringLiteral("1,25")), 110.0);
        const RecordingPrintDevice::Item *heading = f.printer.findText(QStringLiteral("Umwandlung der dynamischen Punkteliste in Noten"));
        // The heading is printed in Arial 10.
        QCOMPARE(heading->font, QStringLiteral("Arial"));
        QCOMPARE(heading->size, 10.0);

        // A rule before the first student, between the students and after the last, each
        // 120 mm long and half a millimetre below the line above it.
        const QList<RecordingPrintDevice::Item> rules = f.printer.lines(1);
        // Three students give four rules: one before each student and one after the last.
        QCOMPARE(rules.size(), 4);
        for (const auto &rule : rules) {
            QCOMPARE(rule.x, 0.0);
            QCOMPARE(rule.x2, 120.0);
            QCOMPARE(rule.y, rule.y2);
        }
        const double headingY = f.printer.findText(QStringLiteral("Fehltage"))->y;
        const double firstY = f.printer.findText(QStringLiteral("Schueler01, Kim"))->y;
        QVERIFY(rules[0].y > headingY);
        // The first student's text lies exactly half a millimetre below the rule above it.
        QVERIFY(qFuzzyCompare(firstY - rules[0].y, 0.5));
        // The second rule lies between the first and second students.
        QVERIFY(rules[1].y > firstY && rules[1].y < f.printer.findText(QStringLiteral("5a Huber, Eva"))->y);
    }

    // Long names ran over the column "Fehltage" and hid the absent days.
    void longNamesAreCutToTheNameColumn_data()
    {
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("printed");
        // Arial 10 on the recording device: 1.76 mm a character, 25 characters in 45 mm.
        QTest::newRow("short") << "wHuber, Eva" << "Huber, Eva";
        // Exactly 25 characters fit in 45 mm at 1.76 mm each, so this name prints whole.
        QTest::newRow("25 characters fit") << "wAbcdefghijklmnopqrst, Eva" << "Abcdefghijklmnopqrst, Eva";
        // One character more is cut back to 25, losing the final "a".
        QTest::newRow("26 characters") << "wAbcdefghijklmnopqrstu, Eva" << "Abcdefghijklmnopqrstu, Ev";
        QTest::newRow("double name") << "wMüller-Lüdenscheidt, Karoline-Friederike Sophie"
                                     << "Müller-Lüdenscheidt, Karo";
        // A group student's class prefix counts toward the width, leaving less room for the name.
        QTest::newRow("group student keeps his class") << "m5a Müller-Lüdenscheidt, Karl" << "5a Müller-Lüdenscheidt, K";
    }

    void longNamesAreCutToTheNameColumn()
    {
        QFETCH(QString, nameField);
        QFETCH(QString, printed);
        PrintFixture f(1);
        const int t = f.addTest(1, {}, QStringLiteral("100%"), QStringLiteral("Mitarbeit"));
        f.state->roster.students[1].nameField = nameField;
        GradeList &list = f.list();
        list.groups[1].tests[t].scoring = QStringLiteral(" 1");
        startDynamicPointList(list, t);
        list.dynAchievable = 10;
        list.dynStep = 1;
        list.dynMaximum = 10;
        list.cell(1, 1, t).value = 7;
        list.rows[1].absentDays = 3;
        f.state->currentGroup = 1;
        f.state->currentTest = qint16(t);
        QVERIFY(printDynConversionProtocol(*f.state, f.printer));

        const RecordingPrintDevice::Item *name = f.printer.findText(printed);
        // On failure the message lists every printed line, so the wrong cut can be seen.
        QVERIFY2(name, qPrintable(f.printer.printedLines().join(u'|')));
        QCOMPARE(name->x, 0.0);
        // The device is set to the name's font and to millimetres so textWidth measures exactly
        // what was printed.
        f.printer.setFontName(name->font);
        f.printer.setFontSize(name->size);
        f.printer.setScaleUnit(PrintDevice::Unit::Millimetres);
        QVERIFY(f.printer.textWidth(printed) <= 45);
        const QString whole = nameField.mid(1);
        // When the name was cut, one more character must overflow 45 mm, proving the cut keeps as
        // much as fits.
        if (printed != whole)
            QVERIFY(f.printer.textWidth(whole.left(printed.size() + 1)) > 45);
        // The absent days stand beside the name, where the name no longer reaches.
        const RecordingPrintDevice::Item *days = f.printer.findText(QStringLiteral("3"));
        QVERIFY(days);
        // The absent days print at 50 mm on the name's line, just clear of the 45 mm name column.
        QCOMPARE(days->x, 50.0);
        QCOMPARE(days->y, name->y);
    }
};

QTEST_MAIN(TestDynConversionProtocol)
#include "test_dynconversionprotocol.moc"
