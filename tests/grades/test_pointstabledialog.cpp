/*
 * Drives PointsTableDialog with mouse clicks and key events against a ScriptedPrompter. Its
 * printer is either a RecordingPrintDevice or a QtPrintDevice collecting into a PDF. The tests
 * check that list, buttons and focus follow each step, and that the print job is ended, discarded
 * or never begun. Widgets are found through control() by object name, so the tests fix the names
 * the dialog gives them. Expected lines come from pointsTable itself, so these checks cover how
 * the dialog uses the table, not the table's values.
 */
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "gradefixture.h"
#include "grades/pointstable.h"
#include "grades/pointstabledialog.h"
#include "pdfwords.h"
#include "platform/qtprintdevice.h"
#include "recordingprintdevice.h"

namespace {

// Push buttons are clicked at their centre; any other button, such as the op(n) radio buttons, 6
// pixels from its left edge at half height.
void click(QWidget *dialog, const QString &name)
{
    auto *button = control<QAbstractButton>(dialog, name);
    const QPoint at = qobject_cast<QPushButton *>(button) ? button->rect().center() : QPoint(6, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// Returns the texts of the "lst" list widget in display order, for comparison with pointsTable's
// lines.
QStringList listed(QWidget *dialog)
{
    QStringList lines;
    auto *lst = control<QListWidget>(dialog, QStringLiteral("lst"));
    for (int i = 0; i < lst->count(); ++i)
        lines << lst->item(i)->text();
    return lines;
}

// selectAll makes the keys replace the previous maximum instead of adding to it, which
// leavingDiscardsThePrintJob relies on when it types a second maximum.
void typeMaximum(QWidget *dialog, const QString &text)
{
    auto *txt = control<QLineEdit>(dialog, QStringLiteral("txt"));
    txt->setFocus();
    txt->selectAll();
    QTest::keyClicks(txt, text);
}

// Saves a picture of the dialog only when the environment variable names a folder; otherwise it
// does nothing, so the tests run the same without it.
void screenshot(QWidget *dialog, const QString &name)
{
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestPointsTableDialog : public QObject
{
    Q_OBJECT

private slots:
    void tableShownAndPrinted()
    {
        ScriptedPrompter prompter;
        RecordingPrintDevice printer;
        printer.fonts = {QStringLiteral("Arial"), QStringLiteral("Times New Roman")}; // no Courier
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        QCOMPARE(dialog.objectName(), QStringLiteral("ypudrk"));
        // The defaults are the points kind op(3) and the first result scale op(0), with the
        // percentage field and print button hidden.
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(3)"))->isChecked());
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(0)"))->isChecked());
        QVERIFY(control(&dialog, QStringLiteral("pztxt"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("drk"))->isHidden());
        typeMaximum(&dialog, QStringLiteral("30"));
        click(&dialog, QStringLiteral("ok"));
        // The expected lines are built with the same defaults, so the list must show the builder's
        // output unchanged: 18 lines for 30 points.
        const QStringList lines = pointsTable({PointsTableKind::points, QStringLiteral("30"),
                                               PointsTableResult::quarters, {}}).lines;
        QCOMPARE(listed(&dialog), lines);
        QCOMPARE(lines.size(), 18);
        // Showing a table swaps the OK button for the print button and moves the focus onto it.
        QVERIFY(control(&dialog, QStringLiteral("ok"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("drk"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(&dialog, QStringLiteral("drk")));
        screenshot(&dialog, QStringLiteral("ypudrk-30"));
        // Building the table ends no document; a document is ended only when drk is clicked.
        QCOMPARE(printer.documentsEnded, 0);

        click(&dialog, QStringLiteral("drk"));
        QCOMPARE(printer.documentsEnded, 1);
        QStringList printed = printer.printedLines(1);
        QCOMPARE(printed, lines);
        // The heading is printed in a Courier font at 12 points although the device lists no
        // Courier among its fonts.
        const RecordingPrintDevice::Item *heading = printer.findText(lines.first());
        QVERIFY(heading->font.contains(QStringLiteral("Courier")));
        QCOMPARE(heading->size, 12.0);
        // No prompt appears anywhere on the way from typing to printing.
        QVERIFY(prompter.shown.isEmpty());
    }

    void leavingDiscardsThePrintJob_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("close box") << true;
    }

    // The first OK begins a print job that the second table discards; leaving by either way
    // discards the second, and nothing is ended because drk is never clicked.
    void leavingDiscardsThePrintJob()
    {
        QFETCH(bool, closeBox);
        ScriptedPrompter prompter;
        RecordingPrintDevice printer;
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        typeMaximum(&dialog, QStringLiteral("10"));
        click(&dialog, QStringLiteral("ok"));
        typeMaximum(&dialog, QStringLiteral("12")); // a new table discards the one begun
        // Changing the maximum hides drk and shows OK again, so a new table must be built before
        // printing.
        QVERIFY(control(&dialog, QStringLiteral("ok"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("drk"))->isHidden());
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(printer.documentsDiscarded, 1);
        if (closeBox)
            dialog.close();
        else
            click(&dialog, QStringLiteral("esc"));
        QVERIFY(dialog.isHidden());
        QCOMPARE(printer.documentsDiscarded, 2);
        QCOMPARE(printer.documentsEnded, 0);
    }

    void refusals_data()
    {
        // The kind column names the radio button: op(3) points, op(2) errors, op(4) percentage
        // list; `left` is the text the focused field keeps after the refusal.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("left");
        QTest::newRow("above 100") << "op(3)" << "100,5" << "" << "Maximal 100 Punkte" << 0 << "txt" << "";
        QTest::newRow("no points") << "op(3)" << "0" << "" << "Punktezahl fehlt!" << 1 << "txt" << "0";
        QTest::newRow("no errors") << "op(2)" << "" << "" << "Fehlerzahl fehlt!" << 1 << "txt" << "";
        QTest::newRow("percentage") << "op(4)" << "20" << "0" << "Prozentangaben nicht sinnvoll" << 0 << "pztxt" << "";
    }

    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, maximum);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        QFETCH(QString, field);
        QFETCH(QString, left);
        ScriptedPrompter prompter;
        RecordingPrintDevice printer;
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        click(&dialog, kind);
        typeMaximum(&dialog, maximum);
        if (!percent.isEmpty())
            control<QLineEdit>(&dialog, QStringLiteral("pztxt"))->setText(percent);
        // The prompter expects exactly one warning with the refusal text, answered with OK; done()
        // then proves it was shown.
        prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Warning);
        QCOMPARE(prompter.beeps, beeps);
        // Focus returns to the field the refusal names, whose text is cleared for an over-large
        // maximum and kept for a missing one; no print job is begun.
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(&dialog, field));
        QCOMPARE(control<QLineEdit>(&dialog, field)->text(), left);
        QVERIFY(control(&dialog, QStringLiteral("drk"))->isHidden());
        QCOMPARE(printer.documentsBegun, 0);
    }

    // Choosing errors hides op(5) and falls back to op(0); the percentage list also hides op(0)
    // and op(1), shows its percentage field and label, and keeps the points label.
    void kindsShowTheirChoices()
    {
        ScriptedPrompter prompter;
        RecordingPrintDevice printer;
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        auto *lbl = control<QLabel>(&dialog, QStringLiteral("lbl"));
        QCOMPARE(lbl->text(), QStringLiteral("Maximale Punktezahl"));
        click(&dialog, QStringLiteral("op(5)"));
        click(&dialog, QStringLiteral("op(2)"));
        QCOMPARE(lbl->text(), QStringLiteral("Fehlerzahl für Note 6"));
        QVERIFY(control(&dialog, QStringLiteral("op(5)"))->isHidden());
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(0)"))->isChecked());
        click(&dialog, QStringLiteral("op(1)"));
        click(&dialog, QStringLiteral("op(4)"));
        QCOMPARE(lbl->text(), QStringLiteral("Maximale Punktezahl"));
        QVERIFY(control(&dialog, QStringLiteral("op(0)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("op(1)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("pztxt"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("pzlbl"))->isVisible());
        QVERIFY(control<QRadioButton>(&dialog, QStringLiteral("op(0)"))->isChecked());
        typeMaximum(&dialog, QStringLiteral("20"));
        click(&dialog, QStringLiteral("ok"));
        // Without a typed percentage the list is built for 50%, and its heading names tenth
        // grades.
        QCOMPARE(listed(&dialog).first(), QStringLiteral(" 50%-Liste, maximal 20 Punkte (Zehntelnoten)"));
        // Going back to points shows op(5) again, hides the percentage field and brings OK back
        // for a new table.
        click(&dialog, QStringLiteral("op(3)"));
        QVERIFY(control(&dialog, QStringLiteral("op(5)"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("pztxt"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("ok"))->isVisible());
    }

    void pointTypedBecomesComma()
    {
        ScriptedPrompter prompter;
        RecordingPrintDevice printer;
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        typeMaximum(&dialog, QStringLiteral("12.7"));
        // The line edit shows a typed point as a comma, and the table uses the maximum cut to
        // 12.5, written with a point in the heading.
        QCOMPARE(control<QLineEdit>(&dialog, QStringLiteral("txt"))->text(), QStringLiteral("12,7"));
        click(&dialog, QStringLiteral("ok"));
        QCOMPARE(listed(&dialog).first(), QStringLiteral("Punkteliste, maximal 12.5 Punkte (Viertelnoten)"));
    }

    // On the PDF printer the columns line up as in the list: the numbers of the first column
    // end at the same place whatever their width.
    void tableOnPdfLinesUp()
    {
        // Prints a 10-point table through the Qt print device into a PDF in a temporary folder and
        // reads back its words with their positions.
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QtPrintDevice printer(prompter, QString());
        const QString out = dir.filePath(QStringLiteral("tabelle.pdf"));
        printer.collectInto(out);
        PointsTableDialog dialog(prompter, printer);
        showActive(&dialog);
        typeMaximum(&dialog, QStringLiteral("10"));
        click(&dialog, QStringLiteral("ok"));
        click(&dialog, QStringLiteral("drk"));
        // The collection has to be finished before the PDF can be read.
        QVERIFY(printer.finishCollection());
        const QList<PdfWord> words = readPdfWords(out);
        QVERIFY(findWord(words, QStringLiteral("Punkteliste,")));
        const PdfWord *ten = findWord(words, QStringLiteral("10,0"));
        const PdfWord *nine = findWord(words, QStringLiteral("9,5"));
        const PdfWord *grade = findWord(words, QStringLiteral("1,25"));
        QVERIFY(ten && nine && grade);
        // 10,0 and 9,5 end within 0.3 units of each other, so the first column is right-aligned;
        // 9,5 lies below 10,0, and 1,25 shares its line with 9,5.
        QVERIFY2(qAbs(ten->right - nine->right) < 0.3, qPrintable(QStringLiteral("%1 %2").arg(ten->right).arg(nine->right)));
        QVERIFY(nine->top > ten->top);
        QVERIFY(qAbs(grade->top - nine->top) < 0.5);
        QVERIFY(prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestPointsTableDialog)
#include "test_pointstabledialog.moc"
