/*
 * Checks the print helpers one at a time against a RecordingPrintDevice that logs calls, texts and
 * lines with their positions. The helpers covered are number patterns, grade and average texts,
 * dates and school years, and the page set-up with its Courier font and 20 mm origin. The tests
 * also cover cutting text to a column, print confirmation and readiness checks, cursor movement,
 * page breaks, the reset after each document and the adjustment test page. Expected positions come
 * from the constant and line-height helper below. They fix what the device must do: a line is 1.15
 * times the font size, and a Courier character is 0.6 of it wide.
 */
#include <QTest>

#include "print/printformat.h"
#include "print/printframe.h"
#include "state/workingstate.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"

namespace {

// A point is 1/72 inch and an inch is 25.4 mm, so one point is about 0.3528 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Line height in mm for a font size in points, e.g. 12 pt gives 12 × 0.3528 × 1.15 ≈ 4.87 mm and
// 10 pt about 4.06 mm.
double lineHeightOf(double points)
{
    return points * kMmPerPoint * 1.15;
}

} // namespace

class TestPrintFrame : public QObject
{
    Q_OBJECT

private slots:
    // In a pattern, '0' is a digit always printed and '#' a digit printed only when needed; every
    // other character is copied as it stands. The decimal point prints as a comma. Halves round
    // away from zero, also below zero, so -0.25 gives "-0,3".
    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("printed");
        QTest::newRow("one decimal") << 2.9 << "0.0" << "2,9";
        QTest::newRow("literal after") << 4.4 << "0.0) " << "4,4) ";
        QTest::newRow("literal before") << 2.8 << " 0.0" << " 2,8";
        QTest::newRow("rank") << 5.0 << " (00) " << " (05) ";
        QTest::newRow("rank of two digits") << 12.0 << " (00) " << " (12) ";
        QTest::newRow("hash drops leading zero") << 12.5 << "#0.0" << "12,5";
        QTest::newRow("hash keeps the zero place") << 0.5 << "#0.0" << "0,5";
        QTest::newRow("hashes never pad") << 1.0 << "##0.0" << "1,0";
        QTest::newRow("three decimals") << 0.6935 << "0.000" << "0,694";
        QTest::newRow("half away from zero") << 2.675 << "0.00" << "2,68";
        QTest::newRow("half of an integer") << 2.5 << "0" << "3";
        QTest::newRow("negative half") << -0.25 << "0.0" << "-0,3";
        QTest::newRow("zero") << 0.0 << "0.000" << "0,000";
        QTest::newRow("underscore literal") << 3.0 << "0.0___" << "3,0___";
    }

    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, printed);
        QCOMPARE(formatNumber(value, pattern), printed);
    }

    // The value is a grade in hundredths. gradeText shows it with two decimals. averageText drops
    // the second decimal instead of rounding, so 299 gives "2,9", and a value below zero shows as
    // "0,0".
    void gradesAndAverages_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("average");
        QTest::newRow("299 is cut, not rounded") << 299 << "2,99" << "2,9";
        QTest::newRow("287") << 287 << "2,87" << "2,8";
        QTest::newRow("single grade 100") << 100 << "1,00" << "1,0";
        QTest::newRow("275") << 275 << "2,75" << "2,7";
        QTest::newRow("600") << 600 << "6,00" << "6,0";
        QTest::newRow("none") << 0 << "0,00" << "0,0";
        QTest::newRow("below zero") << -1 << "-0,01" << "0,0";
    }

    void gradesAndAverages()
    {
        QFETCH(int, value);
        QFETCH(QString, grade);
        QFETCH(QString, average);
        QCOMPARE(gradeText(value), grade);
        QCOMPARE(averageText(value), average);
    }

    // twoDigits pads day and month and keeps two year digits, shortYear drops the padding, and
    // longYear keeps all four year digits. The school year adds one to the two-digit year and
    // wraps, so "99" gives "99/00".
    void datesAndSchoolYear()
    {
        const QDate date(2007, 3, 5);
        QCOMPARE(printDate(PrintDateFormat::twoDigits, date), QStringLiteral("05.03.07"));
        QCOMPARE(printDate(PrintDateFormat::shortYear, date), QStringLiteral("5.3.07"));
        QCOMPARE(printDate(PrintDateFormat::longYear, date), QStringLiteral("5.3.2007"));
        QCOMPARE(printDate(PrintDateFormat::twoDigits, QDate(2010, 12, 24)), QStringLiteral("24.12.10"));
        QCOMPARE(schoolYearText(QStringLiteral("98")), QStringLiteral("98/99"));
        QCOMPARE(schoolYearText(QStringLiteral("99")), QStringLiteral("99/00"));
        QCOMPARE(schoolYearText(QStringLiteral("07")), QStringLiteral("07/08"));
    }

    // The first font in the list whose name contains "courier" in any case is taken. With none,
    // the font stays as it was before the set-up, here Arial.
    void pageSetUpTakesTheFirstCourier_data()
    {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Courier New listed first") << QStringList{"Arial", "Courier New", "Courier"} << "Courier New";
        QTest::newRow("Courier listed first") << QStringList{"Courier", "Courier New"} << "Courier";
        QTest::newRow("name in lower case") << QStringList{"Arial", "my courier 10"} << "my courier 10";
        QTest::newRow("no Courier keeps the font") << QStringList{"Arial", "Times New Roman"} << "Arial";
    }

    void pageSetUpTakesTheFirstCourier()
    {
        QFETCH(QStringList, fonts);
        QFETCH(QString, chosen);
        RecordingPrintDevice printer;
        printer.fonts = fonts;
        initPrinterPage(printer);
        QCOMPARE(printer.fontName(), chosen);
        QCOMPARE(printer.fontSize(), 12.0);
        QCOMPARE(printer.scaleUnit(), PrintDevice::Unit::Millimetres);
        // The log must start with the unit, then the origin 20 mm to the right, then the document
        // start, in that order.
        QCOMPARE(printer.log.mid(0, 3),
                 (QStringList{"unit mm", "origin 20.00", "begin "}));
        // The empty first line has the height of the font before the set-up (Arial 10).
        QCOMPARE(printer.currentY(), lineHeightOf(10));
        QCOMPARE(printer.currentX(), 0.0);
        printer.print(QStringLiteral("abc"));
        QCOMPARE(printer.texts().first().x, 0.0);
    }

    // When the device refuses millimetres, the set-up stays in points and logs no unit. It still
    // sets the origin, the font and the size.
    void pageSetUpWithoutMillimetresGoesOn()
    {
        RecordingPrintDevice printer;
        printer.acceptsMillimetres = false;
        initPrinterPage(printer);
        QCOMPARE(printer.scaleUnit(), PrintDevice::Unit::Points);
        // The origin still lies 20 mm to the right, whatever the unit.
        QCOMPARE(printer.log.mid(0, 2), (QStringList{"origin 20.00", "begin "}));
        QCOMPARE(printer.fontName(), QStringLiteral("Courier New"));
        QCOMPARE(printer.fontSize(), 12.0);
        QCOMPARE(printer.currentX(), 0.0);
    }

    void fitTextCutsToTheColumn()
    {
        RecordingPrintDevice printer;
        initPrinterPage(printer); // Courier New 12: 2.54 mm a character
        const QString fits = QStringLiteral("Maier, Hans");
        // "Maier, Hans" has 11 characters, 27.94 mm, so it is returned uncut; an empty text stays
        // empty.
        QCOMPARE(fitText(printer, fits, 30), fits);
        QCOMPARE(fitText(printer, QString(), 30), QString());
        const QString longName = QStringLiteral("Mustermann-Lüdenscheidt, Karl-Theodor Xy");
        QCOMPARE(longName.size(), 40);
        const QString cut = fitText(printer, longName, 30);
        // Eleven characters take 27.94 mm and twelve take 30.48 mm, so at most 11 fit in 30 mm.
        QCOMPARE(cut, longName.left(11));
        QVERIFY(printer.textWidth(cut) <= 30);
        QVERIFY(printer.textWidth(longName.left(12)) > 30);
        printer.setFontName(QStringLiteral("Arial"));
        printer.setFontSize(8);
        // The cut is measured in the current font, so a narrower font lets more characters in.
        QCOMPARE(fitText(printer, longName, 30), longName.left(21));
    }

    void confirmationNamesSubjectClassAndPrinter_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("OK") << int(Prompter::Answer::Ok) << true;
        QTest::newRow("Cancel") << int(Prompter::Answer::Cancel) << false;
    }

    // The question names the list title, the class taken from the file name "m7b.n07" and the
    // device's printer. The answer decides the result: OK gives true, Cancel gives false.
    void confirmationNamesSubjectClassAndPrinter()
    {
        QFETCH(int, answer);
        QFETCH(bool, confirmed);
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer(answer));
        WorkingState state(prompter);
        RecordingPrintDevice printer;
        state.printer = &printer;
        state.gradeList.title = QStringLiteral("Mathematik");
        state.gradeListFile = QStringLiteral("m7b.n07");
        QCOMPARE(confirmPrint(state, QStringLiteral("Durchschnitte der Schüler drucken?")), confirmed);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Drucken"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(prompter.shown[0].buttons, Prompter::Buttons::OkCancel);
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Mathematik in Klasse 7b\n"
                                                        "Durchschnitte der Schüler drucken?\n"
                                                        "Drucker: LaserJet"));
    }

    void printOutsNeedAGradeListOrAClass()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        state.gradeListFile = QStringLiteral("m7b.n07");
        // A file name without a title is not ready and shows an error with a beep. Once a title is
        // set it is ready; with no file, the active class is enough and is the class used for
        // printing.
        QVERIFY(!gradeListReadyForPrint(state));
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(prompter.beeps, 1);
        state.gradeList.title = QStringLiteral("Mathematik");
        QVERIFY(gradeListReadyForPrint(state));
        state.gradeListFile.clear();
        state.activeClass = QStringLiteral("9a");
        QVERIFY(gradeListReadyForPrint(state));
        QCOMPARE(gradeListClass(state), QStringLiteral("9a"));

        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Klasse aktiv!"));
        state.activeClass.clear();
        // Without an active class, classReadyForPrint warns and beeps; done() then confirms that
        // both scripted answers were used.
        QVERIFY(!classReadyForPrint(state));
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(prompter.beeps, 2);
        QVERIFY(prompter.done());
    }

    void linesAndPositions()
    {
        RecordingPrintDevice printer;
        initPrinterPage(printer);
        const double top = printer.currentY();
        printer.setCurrentX(10);
        printer.printOpen(QStringLiteral("ab"));
        // printOpen leaves the cursor after the text: two Courier 12 characters at 0.6 em each add
        // 5.08 mm to X.
        QCOMPARE(printer.currentX(), 10 + 2 * 12 * kMmPerPoint * 0.6);
        // print ends the line, so X returns to 0 and Y moves down one 12-point line.
        printer.print(QStringLiteral("c"));
        QCOMPARE(printer.currentX(), 0.0);
        QCOMPARE(printer.currentY(), top + lineHeightOf(12));
        // lineRight draws from the current X to 50 and lineDown draws 5 mm down; both are recorded
        // as lines and move the cursor.
        printer.lineRight(50);
        QCOMPARE(printer.currentX(), 50.0);
        printer.lineDown(5);
        QCOMPARE(printer.currentY(), top + lineHeightOf(12) + 5);
        const auto drawn = printer.lines();
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[0].x, 0.0);
        QCOMPARE(drawn[0].x2, 50.0);
        QCOMPARE(drawn[1].y2 - drawn[1].y, 5.0);

        // Points with the origin 60 points to the right.
        printer.setScaleUnit(PrintDevice::Unit::Points);
        // Positions are now given in points but recorded in mm: an origin of 60 points logs as
        // 21.17 mm, and Y 72 points as 25.4 mm.
        printer.setOriginX(60);
        printer.setCurrentX(0);
        printer.setCurrentY(72);
        printer.printOpen(QStringLiteral("x"));
        QCOMPARE(printer.texts().last().x, 0.0);
        QVERIFY(printer.log.contains(QStringLiteral("origin 21.17")));
        QVERIFY(qAbs(printer.texts().last().y - 25.4) < 1e-9);
        // endDocument succeeds and counts one sent document.
        QVERIFY(printer.endDocument());
        QCOMPARE(printer.documentsEnded, 1);
    }

    void aLineBelowThePageGoesOnTheNextPage()
    {
        RecordingPrintDevice printer;
        // The page is only 20 mm high, so a page break comes after a few lines.
        printer.portraitSize = QSizeF(210, 20);
        initPrinterPage(printer);
        for (int i = 1; i <= 6; ++i)
            printer.print(QString::number(i));
        // 4.07 mm of the first line, then 4.87 mm a line: lines 1..3 fit on 20 mm.
        const auto texts = printer.texts();
        QCOMPARE(texts[2].page, 1);
        QCOMPARE(texts[3].page, 2);
        QCOMPARE(texts[3].y, 0.0);
        QCOMPARE(texts[3].x, 0.0);
        // Discarding is counted apart from ending and leaves no document open.
        printer.discardDocument();
        QCOMPARE(printer.documentsDiscarded, 1);
        QVERIFY(!printer.documentOpen());
    }

    void everyDocumentStartsAlike()
    {
        RecordingPrintDevice printer;
        initPrinterPage(printer);
        // The document changes the orientation and the font transparency before it ends.
        printer.setOrientation(PrintDevice::Orientation::Landscape);
        printer.setFontTransparent(false);
        printer.print(QStringLiteral("a"));
        printer.endDocument();
        // After endDocument the font, size, orientation, transparency and unit are back to their
        // starting values, whatever the document changed, so the next document starts in the same
        // state.
        QCOMPARE(printer.fontName(), QStringLiteral("Arial"));
        QCOMPARE(printer.fontSize(), 10.0);
        QCOMPARE(printer.orientation(), PrintDevice::Orientation::Portrait);
        QVERIFY(printer.fontTransparent());
        QCOMPARE(printer.scaleUnit(), PrintDevice::Unit::Points);
        QVERIFY(printer.endDocument()); // nothing open: nothing to send
        QCOMPARE(printer.documentsEnded, 1);
    }

    void adjustmentTestPage()
    {
        RecordingPrintDevice printer;
        // The test page is printed as one whole document, sent at the end.
        printAdjustmentTestPage(printer);
        QCOMPARE(printer.documentsEnded, 1);
        const auto texts = printer.texts();
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts[0].text, QStringLiteral("."));
        QCOMPARE(texts[0].x, 0.0);
        // The page uses millimetres but not the 20 mm origin, so the dot marks the corner at 0,0.
        QCOMPARE(texts[0].y, 0.0);
        QCOMPARE(texts[1].text, QStringLiteral("Damit bei Formularen die Druckposition stimmt, müssen Sie angeben,"));
        // Vertical positions count in 10-point lines from the top: text 1 sits four line heights
        // down and text 6 ten.
        QCOMPARE(texts[1].y, 4 * lineHeightOf(10));
        QCOMPARE(texts[6].text, QStringLiteral("Wie genau die Liste gedruckt wird, hängt von der Wiederholgenauigkeit des"));
        QCOMPARE(texts[6].y, 10 * lineHeightOf(10));
        QCOMPARE(texts[7].text, QStringLiteral("Papiereinzugs des verwendeten Druckers ab."));
        QVERIFY(printer.log.contains(QStringLiteral("unit mm")));
        QVERIFY(!printer.log.contains(QStringLiteral("origin 20.00")));
    }
};

QTEST_MAIN(TestPrintFrame)
#include "test_printframe.moc"
