/*
 * Checks what the plan printing functions draw by printing onto a RecordingPrintDevice and
 * inspecting the texts, lines and rectangles it recorded, all measured in millimetres. near()
 * compares coordinates with a hundredth of a millimetre of slack, and lineList() rounds each
 * recorded line to whole millimetres so a sheet's strokes can be matched as plain strings. Each
 * test also counts the documents ended, which shows how many separate print jobs one call
 * produced.
 */
#include <QTemporaryDir>
#include <QTest>

#include "plans/planprints.h"
#include "plans/syllabusplan.h"
#include "platform/fileio.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

bool near(double a, double b)
{
    // A tolerance of 0.01 mm absorbs floating-point drift from point-to-millimetre conversion;
    // 7.004 passes as 7, 7.02 does not.
    return qAbs(a - b) < 0.01;
}

// The lines drawn, each as "x1 y1 x2 y2" rounded to millimetres.
QStringList lineList(const RecordingPrintDevice &printer)
{
    QStringList result;
    // qRound makes a line from (38, 62.6) to (133, 62.6) read "38 63 133 63", which is the form
    // the expected lists use.
    for (const auto &l : printer.lines())
        result << QStringLiteral("%1 %2 %3 %4").arg(qRound(l.x)).arg(qRound(l.y)).arg(qRound(l.x2)).arg(qRound(l.y2));
    return result;
}

} // namespace

class TestPlanPrints : public QObject
{
    Q_OBJECT

private slots:
    // Each block prints as two rows: number, title and first remark line, then description and
    // second remark line below them. A third remark line is never printed.
    void planPrintsTwoLinesPerBlock()
    {
        SyllabusPlan plan;
        plan.name = QStringLiteral("Mathematik 7");
        plan.entry(1) = {QStringLiteral("Bruchrechnung"), QStringLiteral("Kürzen"),
                         QStringLiteral("Physik\r\nFolien\r\nTafel")};
        // An 80-character title is too wide for its column and must come out shortened.
        plan.entry(2).title = QString(80, QLatin1Char('W'));
        // A description with CR LF is printed on one row, its break turned into a blank.
        plan.entry(2).description = QStringLiteral("eins\r\nzwei");
        RecordingPrintDevice printer;
        printPlan(printer, plan);
        QCOMPARE(printer.documentsEnded, 1);

        // The heading text is "Stoffplan" followed by the plan name.
        const auto *heading = printer.findText(QStringLiteral("Stoffplan Mathematik 7"));
        QVERIFY(heading);
        QCOMPARE(heading->font, QStringLiteral("Arial"));
        QCOMPARE(heading->size, 10.0);
        QVERIFY(near(heading->x, 0));
        const auto *number = printer.findText(QStringLiteral("01"));
        const auto *title = printer.findText(QStringLiteral("Bruchrechnung"));
        const auto *remark1 = printer.findText(QStringLiteral("Physik"));
        const auto *description = printer.findText(QStringLiteral("Kürzen"));
        const auto *remark2 = printer.findText(QStringLiteral("Folien"));
        QVERIFY(number && title && remark1 && description && remark2);
        // "Tafel" is the third remark line, so it must be missing from the output.
        QVERIFY(!printer.findText(QStringLiteral("Tafel")));
        QVERIFY(near(number->x, 0));
        QVERIFY(near(title->x, 7));
        QVERIFY(near(remark1->x, 110));
        QCOMPARE(remark1->size, 8.0);
        QVERIFY(near(number->y, title->y) && near(title->y, remark1->y));
        QVERIFY(near(description->x, 7));
        QCOMPARE(description->size, 10.0);
        QVERIFY(near(description->y, remark2->y));
        QVERIFY(description->y > title->y);
        QVERIFY(number->y > heading->y);
        // Three empty lines before the heading, one after it.
        QVERIFY(heading->y > 2.9 * 10 * 1.15 * 25.4 / 72);

        // The second argument lets findText match part of a text, since the shortened title is not
        // known in full.
        const auto *longTitle = printer.findText(QStringLiteral("WWW"), true);
        QVERIFY(longTitle);
        QVERIFY(longTitle->text.size() < 80);
        QVERIFY(printer.findText(QStringLiteral("eins zwei")));
        // Block 30 is empty but its number is still printed, so every block gets a number.
        QVERIFY(printer.findText(QStringLiteral("30")));
        // 1 heading + 30 numbers + 6 texts: block 1 gives title, description, "Physik" and
        // "Folien", block 2 its shortened title and joined description.
        QCOMPARE(printer.texts().size(), 1 + 30 + 6);
    }

    // The file of the current plan holds "Gespeichert" while memory holds "Im Speicher" and
    // another name. Printing all plans must use the memory version for that file and leave the
    // passed plan as it was.
    void allPlansPrintTheCurrentOneAsItIsInMemory()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        SyllabusPlan bio;
        bio.entry(1).title = QStringLiteral("Zelle");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("bio5.qup")), planFileBytes(bio, QStringLiteral("Biologie 5")));
        SyllabusPlan math;
        math.entry(1).title = QStringLiteral("Gespeichert");
        TestFiles::writeBytes(dir.filePath(QStringLiteral("mathe7.qup")), planFileBytes(math, QStringLiteral("Mathematik 7")));
        SyllabusPlan current = math;
        current.fileName = QStringLiteral("mathe7.qup");
        current.name = QStringLiteral("Mathe sieben");
        current.entry(1).title = QStringLiteral("Im Speicher");
        const SyllabusPlan before = current;

        RecordingPrintDevice printer;
        // listPlans finds both files; passing &current tells printAllPlans which listed file to
        // take from memory instead of disk.
        printAllPlans(printer, prompter, FileIo::standard(), dir.path(), listPlans(FileIo::standard(), dir.path()), &current);
        // One document is ended per listed plan.
        QCOMPARE(printer.documentsEnded, 2);
        QVERIFY(printer.findText(QStringLiteral("Stoffplan Biologie 5")));
        QVERIFY(printer.findText(QStringLiteral("Stoffplan Mathe sieben")));
        QVERIFY(printer.findText(QStringLiteral("Im Speicher")));
        QVERIFY(!printer.findText(QStringLiteral("Gespeichert")));
        // Compared against the copy taken before printing, so printing must not reload or alter
        // the current plan.
        QCOMPARE(current.entries, before.entries);
        QCOMPARE(current.name, before.name);
    }

    void timetableSheet()
    {
        RecordingPrintDevice printer;
        printTimetableSheet(printer);
        QCOMPARE(printer.documentsEnded, 1);
        const QStringList lines = lineList(printer);
        // A sample of the sheet's lines in rounded millimetres; the count check below makes sure
        // nothing else is drawn.
        for (const char *expected : {"38 63 133 63", "38 155 133 155", "48 75 123 75", "48 135 123 135", "48 136 123 136",
                                     "38 63 38 155", "133 63 133 155", "63 55 63 155", "108 55 108 155"})
            QVERIFY2(lines.contains(QString::fromLatin1(expected)), expected);
        // 15 lines in all.
        QCOMPARE(lines.size(), 2 + 7 + 2 + 4);
        bool rectangle = false;
        for (const auto &i : printer.items)
            rectangle |= i.kind == RecordingPrintDevice::Kind::Rectangle && near(i.x, 48) && near(i.y, 55);
        QVERIFY(rectangle);
        const auto *monday = printer.findText(QStringLiteral("MO"));
        QVERIFY(monday && near(monday->x, 53) && near(monday->y, 58));
        const auto *friday = printer.findText(QStringLiteral("FR"));
        QVERIFY(friday && near(friday->x, 113));
        int sixes = 0;
        int afternoons = 0;
        // Row label "6" appears on both sides of the grid, at x 42 and 126, on the same row; "N"
        // appears twice further down at y 143.
        for (const auto &t : printer.texts()) {
            if (t.text == QLatin1String("6")) {
                QVERIFY(near(t.y, 128));
                QVERIFY(near(t.x, 42) || near(t.x, 126));
                ++sixes;
            }
            if (t.text == QLatin1String("N")) {
                QVERIFY(near(t.y, 143));
                ++afternoons;
            }
        }
        QCOMPARE(sixes, 2);
        QCOMPARE(afternoons, 2);
    }

    void scheduleSheet()
    {
        RecordingPrintDevice printer;
        printScheduleSheet(printer);
        QCOMPARE(printer.documentsEnded, 1);
        const auto *heading = printer.findText(QStringLiteral("ZEITPLAN"));
        QVERIFY(heading && near(heading->x, 70) && near(heading->y, 0));
        const auto *nr = printer.findText(QStringLiteral("Nr."));
        const auto *until = printer.findText(QStringLiteral("Zeitraum bis"));
        const auto *tests = printer.findText(QStringLiteral("Klassenarbeiten"));
        QVERIFY(nr && until && tests);
        QVERIFY(near(until->x, 15) && near(tests->x, 50) && near(nr->y, until->y));
        QVERIFY(nr->y > heading->y);
        const QStringList lines = lineList(printer);
        // This rule is placed 15 mm below the column headings, so it is derived from nr->y instead
        // of a fixed number.
        QVERIFY(lines.contains(QStringLiteral("0 %1 165 %1").arg(qRound(nr->y + 15))));
        for (const char *expected : {"10 5 10 263", "45 5 45 263", "165 5 165 263", "60 15 60 263", "150 15 150 263",
                                     "0 31 165 31", "0 263 165 263"})
            QVERIFY2(lines.contains(QString::fromLatin1(expected)), expected);
        // 41 lines in all.
        QCOMPARE(lines.size(), 1 + 3 + 7 + 30);
        const auto *first = printer.findText(QStringLiteral("01"));
        const auto *last = printer.findText(QStringLiteral("30"));
        // Block numbers run from y 26 to y 258, so the 30 rows are (258 − 26) / 29 = 8 mm apart.
        QVERIFY(first && near(first->x, 2) && near(first->y, 26));
        QVERIFY(last && near(last->y, 258));
        const auto *note = printer.findText(QStringLiteral("Hier notieren Sie, bis zu welchem Datum ein Block behandelt sein soll und wann Klassenarbeiten vorgesehen sind."));
        QVERIFY(note);
        QCOMPARE(note->size, 6.0);
        // The small note is printed below the bottom rule at 263 mm.
        QVERIFY(note->y > 263);
    }
};

QTEST_MAIN(TestPlanPrints)
#include "test_planprints.moc"
