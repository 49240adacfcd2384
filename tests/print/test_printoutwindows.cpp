/*
 * Drives the print-out windows by their control names, as a user would. It covers test sheets and
 * labels (the two modes of TestSheetsDialog), the label layout and name list dialogs, the grade
 * book and student window menus, and printing single grades. Output goes to a recording print
 * device whose texts and document counts are checked. A scripted prompter must show each expected
 * message in turn. Work that runs while a click has not yet returned is driven from whenModalOpens
 * callbacks or zero-delay timers queued before that click.
 */
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

#include "../grades/gradefixture.h"
#include "classes/classfile.h"
#include "classes/studentwindow.h"
#include "state/settings.h"
#include "faultyfileio.h"
#include "gradebook.h"
#include "grades/singlegradesdialog.h"
#include "modal.h"
#include "platform/qtprintdevice.h"
#include "print/labellayoutdialog.h"
#include "print/namelistdialog.h"
#include "print/testsheetsdialog.h"
#include "printfixture.h"
#include "programfolder.h"
#include "recordingprintdevice.h"
#include "testfiles.h"

namespace {

// Looks a control up by object name and logs the name when none matches, so a renamed control is
// named in the log; the caller still gets null.
template<typename Widget>
Widget *child(QWidget *parent, const QString &name)
{
    Widget *widget = parent->findChild<Widget *>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

// Clicks a button; an option button or check box on its mark, which takes the click also where its row
// is wider than its caption.
void click(QWidget *parent, const QString &name)
{
    auto *button = child<QAbstractButton>(parent, name);
    if (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the centre of the row's rectangle in the viewport, so selection goes through the list's
// own mouse handling and its selection mode, not through setSelected; the row has to lie in the
// visible part of the list.
void clickRow(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// All text is selected first so the typed text replaces the box's content instead of being added
// to it.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Five students, a grades test "SA 1" in group 1 chosen for printing.
struct SheetsFixture
{
    // Students 2 and 4 get the negative grades -2 and -1; the tests below treat them as not yet in
    // the class and as having no result.
    SheetsFixture() : f(5)
    {
        f.addTest(1, {250, -2, 300, -1, 150}, QStringLiteral("100%"), QStringLiteral("SA 1"));
        // Group and test pick what the window prints for; lbl(3) shows the subject, class and this
        // test's name.
        f.state->currentGroup = 1;
        f.state->currentTest = 1;
    }
    PrintFixture f;
};

} // namespace

class TestPrintoutWindows : public QObject
{
    Q_OBJECT

private slots:
    // Prints one sheet for a single student by hand, then checks that the window stays open for
    // the next student.
    void sheetsOfSingleStudents()
    {
        SheetsFixture s;
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::sheets);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("yarbeti"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Arbeiten bedrucken"));
        QCOMPARE(child<QLabel>(&dialog, "lbl(3)")->text(), QStringLiteral("Mathematik 7b, Note: SA 1"));
        QCOMPARE(child<QLabel>(&dialog, "lbl(1)")->text(), QStringLiteral("Arbeitsblätter:"));
        // op(2) and op(3) are the options checked when the window opens; op(3) is the hand-fed
        // option, the other choice to the automatic op(4).
        QVERIFY(child<QRadioButton>(&dialog, "op(2)")->isChecked());
        QVERIFY(child<QRadioButton>(&dialog, "op(3)")->isChecked());
        auto *list = child<QListWidget>(&dialog, "lst");
        QCOMPARE(list->count(), 5);
        QVERIFY(list->item(0)->isSelected());
        // Row 2 is student 3; lbl(2) shows the name of the student chosen, surname first.
        clickRow(list, 2);
        QCOMPARE(child<QLabel>(&dialog, "lbl(2)")->text(), QStringLiteral("Schueler03, Kim"));
        click(&dialog, "ok");
        // Fed automatically, one sheet for the student clicked; the window stays for the next.
        QCOMPARE(s.f.printer.documentsEnded, 1);
        QVERIFY(s.f.printer.findText(QStringLiteral("          Kim Schueler03")));
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(&dialog, "ok")->isEnabled());
        // After a single-student print, op(0) can no longer be chosen and the automatic feed is
        // set.
        QVERIFY(!child<QRadioButton>(&dialog, "op(0)")->isEnabled());
        QVERIFY(child<QRadioButton>(&dialog, "op(4)")->isChecked());
        QVERIFY(child<QLabel>(&dialog, "lbl(0)")->isVisible());
        clickRow(list, 1); // not yet in the class: printed all the same when chosen
        click(&dialog, "ok");
        QCOMPARE(s.f.printer.documentsEnded, 2);
        // Student 2 has no grade in the class, so both grade and running total print as *.*.
        QVERIFY(s.f.printer.findText(QStringLiteral("          Note: *.*, Gesamtstand: *.*")));
    }

    // Hand-fed sheets for all students wait before each sheet; Esc during a wait closes the window
    // rejected and leaves the printer with no open document and no run.
    void handFedSheetsWaitAndEscEndsTheRun()
    {
        SheetsFixture s;
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::sheets);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, "op(0)");
        QStringList shown;
        // Sheet of student 1, then Esc while the run waits for the sheet of student 3.
        QTimer::singleShot(0, &dialog, [&] {
            shown << child<QLabel>(&dialog, "lbl(2)")->text();
            QVERIFY(dialog.waiting());
            QVERIFY(child<QPushButton>(&dialog, "drucken")->isVisible());
            click(&dialog, "drucken");
            QTimer::singleShot(0, &dialog, [&] {
                shown << child<QLabel>(&dialog, "lbl(2)")->text();
                QCOMPARE(s.f.printer.documentsEnded, 1);
                click(&dialog, "esc");
            });
        });
        click(&dialog, "ok");
        QCOMPARE(shown, (QStringList{"Schueler01, Kim", "Schueler03, Kim"}));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(s.f.printer.documentsEnded, 1);
        // Esc ends the run as well as the window, so no half-printed document or run is left
        // behind.
        QVERIFY(!s.f.printer.documentOpen());
        QVERIFY(!s.f.printer.inRun());
    }

    // All students fed automatically: 5 students minus the 2 skipped gives 3 documents. When every
    // student has been printed the window closes as accepted.
    void allSheetsAutomaticallyCloseTheWindow()
    {
        SheetsFixture s;
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::sheets);
        dialog.show();
        click(&dialog, "op(0)");
        click(&dialog, "op(4)");
        click(&dialog, "ok");
        // Students 2 (not in the class) and 4 (no result) are left out.
        QCOMPARE(s.f.printer.documentsEnded, 3);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Labels for marked students, fed automatically. Clicks add rows to the marking, so students 4
    // and 2 join student 1. Marked students are printed even without a result or when not in the
    // class, all in one document.
    void markedStudentsAutomatically()
    {
        SheetsFixture s;
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::labels);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, "op(1)");
        click(&dialog, "op(4)");
        auto *list = child<QListWidget>(&dialog, "lst");
        clickRow(list, 3); // student 1 stays marked from the start
        clickRow(list, 1);
        click(&dialog, "ok");
        QCOMPARE(s.f.printer.documentsEnded, 1);
        QStringList names;
        // Only the label lines with a name are kept, in print order, so the comparison ignores
        // every other text on the sheet.
        for (const auto &item : s.f.printer.texts()) {
            if (item.text.startsWith(QLatin1String("Kim ")))
                names << item.text;
        }
        QCOMPARE(names, (QStringList{"Kim Schueler01", "Kim Schueler02", "Kim Schueler04"}));
        QVERIFY(!child<QPushButton>(&dialog, "drucken")->isVisible());
    }

    // Layout fields are labels per row, rows, horizontal distance, vertical distance and two
    // margins. Here that is 2 × 1 = 2 labels per sheet. The three students with a result need 2
    // hand-fed sheets, each one document.
    void labelsFedByHand()
    {
        SheetsFixture s;
        s.f.state->settings.labelLayout = {2, 1, 78, 31.5, 0, 0};
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::labels);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Etiketten drucken"));
        QCOMPARE(child<QLabel>(&dialog, "lbl(1)")->text(), QStringLiteral("Etikettenbögen:"));
        QCOMPARE(child<QPushButton>(&dialog, "drucken")->text(), QStringLiteral("&Nächsten Bogen drucken"));
        QVERIFY(child<QPushButton>(&dialog, "etidef")->isVisible());
        QVERIFY(!child<QRadioButton>(&dialog, "op(2)")->isVisible());
        QVERIFY(child<QRadioButton>(&dialog, "op(0)")->isChecked());
        int waits = 0;
        // The callback captures itself by reference and requeues itself after every sheet. It
        // stops once the run no longer waits, so it counts exactly the waits that occurred.
        std::function<void()> feed = [&] {
            if (!dialog.waiting())
                return;
            ++waits;
            QCOMPARE(child<QLabel>(&dialog, "lbl(2)")->text(), QStringLiteral("Nächster Etikettenbogen"));
            click(&dialog, "drucken");
            QTimer::singleShot(0, &dialog, feed);
        };
        QTimer::singleShot(0, &dialog, feed);
        click(&dialog, "ok");
        // Three students with a result on sheets of two: two sheets, each a document.
        QCOMPARE(waits, 2);
        QCOMPARE(s.f.printer.documentsEnded, 2);
        QVERIFY(dialog.isVisible());
        // After the run OK is disabled while the window stays open; only Esc closes it.
        QVERIFY(!child<QPushButton>(&dialog, "ok")->isEnabled());
        click(&dialog, "esc");
        QVERIFY(!dialog.isVisible());
    }

    // Edits the stored label layout. An entry below a minimum is refused with a warning and focus
    // on the box. A comma is shown as a point as it is typed. The count per row keeps only its
    // whole part: 2,7 is stored as 2.
    void labelDefinition()
    {
        QTemporaryDir dir;
        PrintFixture f(1);
        f.state->programFolder = dir.path() + QLatin1Char('/');
        f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        LabelLayoutDialog dialog(*f.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("yetidef"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Etiketten definieren"));
        QCOMPARE(child<QLabel>(&dialog, "lbl")->text(), QStringLiteral("Alle Angaben in Millimeter!"));
        QCOMPARE(child<QLineEdit>(&dialog, "txt(3)")->text(), QStringLiteral("31.5"));
        typeInto(child<QLineEdit>(&dialog, "txt(2)"), QStringLiteral("70"));
        // The minimum horizontal distance is 75 mm, so 70 is refused and the stored 78 is kept.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Minimum Etikettenabstand horzontal ist 75 mm!"));
        click(&dialog, "ok");
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), child<QLineEdit>(&dialog, "txt(2)"));
        QCOMPARE(f.state->settings.labelLayout[2], 78.0);
        typeInto(child<QLineEdit>(&dialog, "txt(2)"), QStringLiteral("78,5"));
        QCOMPARE(child<QLineEdit>(&dialog, "txt(2)")->text(), QStringLiteral("78.5"));
        typeInto(child<QLineEdit>(&dialog, "txt(0)"), QStringLiteral("2,7"));
        click(&dialog, "ok");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.state->settings.labelLayout, (std::array<double, 6>{2, 4, 78.5, 31.5, 0, 0}));
        const QStringList lines = QString::fromLatin1(TestFiles::readBytes(dir.filePath(QStringLiteral("initn2.quc"))))
                                      .split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(20, 6), (QStringList{" 2", " 4", " 78.5", " 31.5", " 0", " 0"}));
    }

    // Each row names the box edited, the text typed and the warning expected; 0.5 fails like 0
    // because only the whole part of the count is taken.
    void labelDefinitionChecks_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no labels side by side") << 0 << "0" << "Minimum Etiketten pro Reihe ist 1!";
        QTest::newRow("half a label") << 0 << "0.5" << "Minimum Etiketten pro Reihe ist 1!";
        QTest::newRow("no rows") << 1 << "0" << "Minimum Etikettenreihen ist 1!";
        QTest::newRow("rows too close") << 3 << "19.9" << "Minimum Etikettenabstand vertikal ist 20 mm!";
    }

    // Every refused entry leaves the dialog open and the stored layout untouched.
    void labelDefinitionChecks()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        PrintFixture f(1);
        f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        LabelLayoutDialog dialog(*f.state);
        dialog.show();
        typeInto(child<QLineEdit>(&dialog, QStringLiteral("txt(%1)").arg(box)), text);
        f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, "ok");
        QVERIFY(f.prompter.done());
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.state->settings.labelLayout, (std::array<double, 6>{2, 4, 78, 31.5, 0, 0}));
    }

    // "Etiketten definieren" accepted 4 labels of 78 mm side by side on a sheet of 210 mm.
    void labelDefinitionRefusesALayoutWiderOrTallerThanThePaper_data()
    {
        // Width is labels per row × horizontal distance, e.g. 4 × 78 = 312 and 2 × 106 = 212,
        // against 210 mm. Height is rows × vertical distance, e.g. 10 × 31.5 = 315 and 4 × 75 =
        // 300, against 297 mm. Focus goes to box 0 for width and box 1 for height.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needed");
        QTest::addColumn<int>("focus");
        QTest::newRow("4 side by side") << 0 << "4" << "312 mm Breite, das Papier ist 210 mm breit." << 0;
        QTest::newRow("3 side by side") << 0 << "3" << "234 mm Breite, das Papier ist 210 mm breit." << 0;
        QTest::newRow("distance side by side") << 2 << "106" << "212 mm Breite, das Papier ist 210 mm breit." << 0;
        QTest::newRow("10 rows") << 1 << "10" << "315 mm Höhe, das Papier ist 297 mm hoch." << 1;
        QTest::newRow("distance one above the other") << 3 << "75" << "300 mm Höhe, das Papier ist 297 mm hoch." << 1;
    }

    void labelDefinitionRefusesALayoutWiderOrTallerThanThePaper()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, needed);
        QFETCH(int, focus);
        QTemporaryDir dir;
        PrintFixture f(1);
        f.state->programFolder = dir.path() + QLatin1Char('/');
        f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        LabelLayoutDialog dialog(*f.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        typeInto(child<QLineEdit>(&dialog, QStringLiteral("txt(%1)").arg(box)), text);
        // Only the tail of the message is expected; the full text starts with the prefix checked
        // below.
        f.prompter.expect(Prompter::Answer::Ok, needed);
        click(&dialog, "ok");
        QVERIFY(f.prompter.done());
        QVERIFY(f.prompter.shown.last().text.startsWith(QStringLiteral("Die Etiketten passen nicht auf das Papier: ")));
        QCOMPARE(f.prompter.shown.last().icon, Prompter::Icon::Warning);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), child<QLineEdit>(&dialog, QStringLiteral("txt(%1)").arg(focus)));
        QCOMPARE(f.state->settings.labelLayout, (std::array<double, 6>{2, 4, 78, 31.5, 0, 0}));
        // A refused layout is not written to the program folder.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("initn2.quc"))));
        // Esc leaves it without a change.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(f.state->settings.labelLayout, (std::array<double, 6>{2, 4, 78, 31.5, 0, 0}));
    }

    // A stored layout that does not fit is refused when the labels are printed; the window stays
    // open for "Etikette&n definieren....".
    void labelsWindowRefusesALayoutThatDoesNotFit()
    {
        // 4 labels of 78 mm per row need 312 mm, so the run is refused before any document is
        // begun. After the layout is set to 2 per row, 156 mm fits and the three labels print on
        // one sheet of 2 × 4 = 8.
        SheetsFixture s;
        s.f.state->settings.labelLayout = {4, 4, 78, 31.5, 0, 0};
        TestSheetsDialog dialog(*s.f.state, TestSheetsDialog::Mode::labels);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, "op(4)"); // fed automatically
        s.f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("312 mm Breite"));
        click(&dialog, "ok");
        QVERIFY(s.f.prompter.done());
        QCOMPARE(s.f.printer.documentsBegun, 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(child<QPushButton>(&dialog, "ok")->isEnabled());
        // Two side by side fit: the run prints.
        s.f.state->settings.labelLayout = {2, 4, 78, 31.5, 0, 0};
        click(&dialog, "ok");
        QCOMPARE(s.f.printer.documentsEnded, 1);
        // The refusal was the only message shown.
        QVERIFY(s.f.prompter.shown.size() == 1);
        click(&dialog, "esc");
        QVERIFY(!dialog.isVisible());
    }

    // "Arbeiten bedrucken" on "PDF-Datei" with a folder "Ausdrucke" that cannot be made showed
    // one error box per student.
    void testSheetsIntoAFailedPdfFolderGiveOneMessage()
    {
        // A plain file named Ausdrucke stands where the output folder would be made, so making the
        // folder fails. All 29 students print automatically, yet exactly one message appears. The
        // file is left as it is and the window closes.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("Ausdrucke")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PrintFixture f(29);
        f.addTest(1, QList<int>(29, 250), QStringLiteral("100%"), QStringLiteral("SA 1"));
        f.state->currentGroup = 1;
        f.state->currentTest = 1;
        QtPrintDevice pdf(f.prompter, dir.path() + QLatin1Char('/'));
        // The last printer name is taken as the PDF output.
        QVERIFY(pdf.selectPrinter(int(pdf.printerNames().size() - 1)));
        f.state->printer = &pdf;
        TestSheetsDialog dialog(*f.state, TestSheetsDialog::Mode::sheets);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, "op(0)"); // all students
        click(&dialog, "op(4)"); // fed automatically
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Der Ausdruck wurde verworfen."));
        click(&dialog, "ok");
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("Ausdrucke"))).isDir());
        QVERIFY(!dialog.isVisible());
    }

    // The name list dialog opens modally from openNameList, so it is driven from the
    // whenModalOpens callback. The checked flag proves the callback ran.
    void nameListDialog()
    {
        ProgramFolder folder;
        folder.writeClass(QStringLiteral("7b"), {QStringLiteral("wAdam, Eva"), QStringLiteral("mBerg, Max")});
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        f.state->activeClass = QStringLiteral("7b");
        bool checked = false;
        whenModalOpens([&](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("vardruck"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Namenliste mit variablem Zeilenabstand"));
            QCOMPARE(child<QLabel>(dialog, "lbl")->text(), QStringLiteral("Klasse 7b"));
            QCOMPARE(child<QLineEdit>(dialog, "txt(2)")->text(), QStringLiteral("6,3"));
            QVERIFY(!child<QCheckBox>(dialog, "chk")->isChecked());
            // The tip button shows the help frame and fertig hides it again.
            click(dialog, "tip");
            QVERIFY(child<QFrame>(dialog, "fra")->isVisible());
            QVERIFY(child<QLabel>(dialog, "tipp")->text().startsWith(QStringLiteral("Bei der Eingabe sind Kommazahlen")));
            click(dialog, "fertig");
            QVERIFY(!child<QFrame>(dialog, "fra")->isVisible());
            typeInto(child<QLineEdit>(dialog, "txt(3)"), QStringLiteral("0"));
            // Zero names per page is refused, focus returns to that box and nothing is written to
            // var.quc.
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Anzahl der Namen pro Seite muss mindestens 1 sein!"));
            click(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->focusWidget(), child<QLineEdit>(dialog, "txt(3)"));
            QVERIFY(!QFile::exists(folder.file(QStringLiteral("var.quc"))));
            typeInto(child<QLineEdit>(dialog, "txt(3)"), QStringLiteral("30"));
            typeInto(child<QLineEdit>(dialog, "txt(1)"), QStringLiteral("12,5"));
            click(dialog, "chk");
            click(dialog, "ok");
            checked = true;
        });
        openNameList(*f.state, nullptr);
        QVERIFY(checked);
        QVERIFY(f.prompter.done());
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("var.quc"))),
                 QByteArray("12,5\r\n6,3\r\n30\r\n10\r\n80\r\n 1 \r\n"));
        QCOMPARE(f.state->roster.count, 2);
        const auto *first = f.printer.findText(QStringLiteral("1 Adam, Eva"));
        QVERIFY(first);
        // The first name prints at txt(1) minus 9: 12.5 − 9 = 3.5.
        QCOMPARE(first->y, 12.5 - 9);
        QCOMPARE(f.printer.documentsEnded, 1);
    }

    // Writing var.quc fails and the error box is answered with Cancel. The file keeps its old
    // content, yet the list prints with the value typed: 25 − 9 = 16 instead of 20 − 9.
    void nameListPrintsAlsoWhenItsLayoutCannotBeStored()
    {
        ProgramFolder folder;
        folder.writeClass(QStringLiteral("7b"), {QStringLiteral("wAdam, Eva")});
        ScriptedPrompter prompter;
        FaultyFileIo files;
        WorkingState state(prompter, files);
        RecordingPrintDevice printer;
        state.printer = &printer;
        state.programFolder = folder.path();
        state.settings.schoolYear = QStringLiteral("07");
        state.activeClass = QStringLiteral("7b");
        TestFiles::writeBytes(folder.file(QStringLiteral("var.quc")), "20\r\n6,3\r\n33\r\n10\r\n80\r\n 0 \r\n");
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("var.quc"));
        prompter.expect(Prompter::Answer::Cancel);
        whenModalOpens([](QWidget *dialog) {
            typeInto(child<QLineEdit>(dialog, "txt(1)"), QStringLiteral("25"));
            click(dialog, "ok");
        });
        openNameList(state, nullptr);
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("var.quc"))),
                 QByteArray("20\r\n6,3\r\n33\r\n10\r\n80\r\n 0 \r\n"));
        const auto *name = printer.findText(QStringLiteral("Adam, Eva"));
        QVERIFY(name);
        QCOMPARE(name->y, 25.0 - 9);
    }

    // Without an active class the list only warns; no dialog opens.
    void nameListWithoutClass()
    {
        PrintFixture f(2);
        f.state->activeClass.clear();
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Klasse aktiv!"));
        openNameList(*f.state, nullptr);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Warning);
    }

    // The sheets and labels entries need exactly one test chosen in the grade book's lists. None
    // chosen gives one message. Two chosen gives another and clears both selections. Item 1 of the
    // first list sets group 1 and test 2, which stay set even though the window is left with Esc.
    void gradeBookMenuChoosesTheTest()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::threeGroupList(QStringLiteral("Mathe"))}});
        RecordingPrintDevice printer;
        book.state.printer = &printer;
        book.open();
        book.openList(QStringLiteral("m5a.n07"));
        QAction *sheets = book.window->entry(QStringLiteral("yadat"));
        QAction *labels = book.window->entry(QStringLiteral("yeti"));
        QVERIFY(sheets->isEnabled());
        QVERIFY(labels->isEnabled());
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Arbeit gewählt!"));
        sheets->trigger();
        QVERIFY(book.prompter.done());
        book.list(QStringLiteral("lst3(0)"))->item(1)->setSelected(true);
        book.list(QStringLiteral("lst3(1)"))->item(0)->setSelected(true);
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es sind mehrere Arbeiten aktiv! Wählen Sie neu."));
        labels->trigger();
        QVERIFY(book.prompter.done());
        QVERIFY(book.list(QStringLiteral("lst3(0)"))->selectedItems().isEmpty());
        QVERIFY(book.list(QStringLiteral("lst3(1)"))->selectedItems().isEmpty());
        book.list(QStringLiteral("lst3(0)"))->item(1)->setSelected(true);
        QString label;
        whenModalOpens([&](QWidget *dialog) {
            label = child<QLabel>(dialog, "lbl(3)")->text();
            click(dialog, "esc");
        });
        labels->trigger();
        QCOMPARE(label, QStringLiteral("Mathe 5a, Note: 2. Schulaufgabe"));
        QCOMPARE(book.state.currentGroup, qint16(1));
        QCOMPARE(book.state.currentTest, qint16(2));
    }

    // Both lists of the student window print from the loaded class, each as its own document, and
    // neither changes the current student.
    void studentWindowPrintsItsLists()
    {
        ProgramFolder folder;
        folder.writeClass(QStringLiteral("7b"), {QStringLiteral("wAdam, Eva"), QStringLiteral("mBerg, Max")});
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        f.state->activeClass = QStringLiteral("7b");
        QVERIFY(loadClass(*f.state));
        f.state->roster.currentStudent = 2;
        StudentWindow window(*f.state);
        window.entry(QStringLiteral("mnotlist"))->trigger();
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.printer.findText(QStringLiteral(" 2 Berg, Max"), true));
        window.entry(QStringLiteral("msdaten"))->trigger();
        QCOMPARE(f.printer.documentsEnded, 2);
        QVERIFY(f.printer.findText(QStringLiteral("02 Berg, Max")));
        QCOMPARE(f.state->roster.currentStudent, 2);
    }

    // Printing single grades first saves an unsaved change: the remark typed reaches the stored
    // cell and gradesChanged is cleared. The window and its button stay.
    void singleGradesPrintAndSave()
    {
        GradeFixture g;
        RecordingPrintDevice printer;
        g.state.printer = &printer;
        g.addTest(1, QStringLiteral("KA 1"), QStringLiteral("0"), {200, 300});
        g.write();
        g.state.roster.currentStudent = 2;
        SingleGradesDialog dialog(g.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A change made in the dialog is saved first.
        auto *remark = child<QLineEdit>(&dialog, "ynbem");
        remark->setFocus();
        QTest::keyClicks(remark, QStringLiteral("neu"));
        auto *button = child<QPushButton>(&dialog, "nndrk");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(printer.documentsEnded, 1);
        QVERIFY(printer.findText(QStringLiteral("Noten von Vor02 Name02 in Mathe 9a")));
        // Grades are stored in hundredths: 300 prints as 3,00, and the mean of 200 and 300 prints
        // as 2,5.
        QVERIFY(printer.findText(QStringLiteral("3,00 (Ø2,5) KA 1, 1.10. (100%)")));
        QVERIFY(dialog.isVisible());
        QVERIFY(button->isVisible());
        QVERIFY(!g.state.gradesChanged);
        QCOMPARE(g.stored().cell(2, 0, 0).text, QStringLiteral("neu"));
    }
};

QTEST_MAIN(TestPrintoutWindows)
#include "test_printoutwindows.moc"
