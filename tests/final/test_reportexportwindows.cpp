/*
 * Tests for the final-grade export, print, settings and name-test windows, run with Qt Test. Each
 * slot builds a Fixture with a working state, a scripted prompter, fault-injecting file I/O, a
 * recording printer and temporary folders. It then opens a dialog and works it through its named
 * child widgets by clicking, typing or sending drag events. Modal windows that a click opens are
 * handled by callbacks registered with whenModalOpens before that click, nested for chains of
 * windows. Prompts are scripted with expect before the action that shows them and checked with
 * done afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "state/workingstate.h"
#include "faultyfileio.h"
#include "final/finalgradedialog.h"
#include "final/finalgradeprintdialog.h"
#include "final/fivepluswindialog.h"
#include "final/fivepluswinnamedialog.h"
#include "final/nametestdialog.h"
#include "final/reportexport.h"
#include "final/skexportdialog.h"
#include "final/sksettingsdialog.h"
#include "final/sktipdialog.h"
#include "modal.h"
#include "pdfwords.h"
#include "platform/qtprintdevice.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Class `designation` with its Mathematik grade list: students "Name01, Kim" ... (girls first),
// overall grades 1,00 + 0,1 per student.
struct Fixture
{
    // The first students/2 students get "f" before the name and the rest get "m"; with 4 students
    // Name01 and Name02 get "f", and with 5 only two do. Cell (i, 0, 0) holds 100 + 10·(i−1), so
    // student 3 holds 120.
    explicit Fixture(int students = 4, const QString &designation = QStringLiteral("7b"))
    {
        state.programFolder = program.path() + QLatin1Char('/');
        state.transferPath = transfer.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        state.activeClass = designation;
        state.gradeList.title = QStringLiteral("Mathematik");
        state.settings.studentSortOrder = 1;
        state.roster.count = students;
        for (int i = 1; i <= students; ++i) {
            state.roster.students[i].nameField = (i <= students / 2 ? QStringLiteral("f") : QStringLiteral("m"))
                + QStringLiteral("Name%1, Kim").arg(i, 2, 10, QLatin1Char('0'));
            state.gradeList.cell(i, 0, 0).value = qint16(100 + 10 * (i - 1));
        }
        // Dialog printing goes to the recording printer, and the tests read it back with findText
        // and documentsEnded.
        state.printer = &printer;
        // The sheet is proposed here, after the roster and grades are set. Dialogs that take
        // f.sheet see these proposals, and skExportDialog changes its gradeMode before each run.
        proposeFinalGrades(sheet, state.roster, state.gradeList, 1);
    }

    ScriptedPrompter prompter;
    FaultyFileIo files;
    // Members are built in declaration order, and state takes prompter and files in its
    // initializer, so those two must stay declared above it.
    WorkingState state{prompter, files};
    RecordingPrintDevice printer;
    // QTemporaryDir removes its folder when the fixture ends, so files written by one test never
    // reach another.
    QTemporaryDir program;
    QTemporaryDir transfer;
    FinalGradeSheet sheet;
};

template<typename T>
T *child(QWidget *parent, const QString &name)
{
    // A missing name gives only a warning and a null pointer; callers use the pointer straight
    // away.
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

void click(QWidget *parent, const QString &name)
{
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus and selectAll make the typed keys replace the whole text instead of inserting at the
    // cursor: typing "Ma" over "M" gives "Ma", not "MMa".
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Drops box `box` of the name test onto row `row` as the mouse does.
bool dropBox(QWidget *dialog, int box, int row)
{
    QLineEdit *target = child<QLineEdit>(dialog, QStringLiteral("txt(%1)").arg(row));
    QMimeData data;
    // The payload is the box number as decimal text under the dialog's own MIME type, so box 1
    // travels as "1".
    data.setData(NameTestDialog::mimeType(), QByteArray::number(box));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused drag enter means the field would not take the drop, so no drop event is sent and
    // false comes back.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// An SK class file with 100-byte records.
QByteArray skClassFile(const QList<QByteArrayList> &students)
{
    // The header is 66 zero bytes apart from the bytes set below; the student count is stored in a
    // single byte.
    QByteArray file(66, '\0');
    file[0] = 3;
    file[4] = char(students.size());
    file[8] = 66;
    file[10] = 100;
    file[64] = 13;
    for (const QByteArrayList &s : students) {
        // Each record starts as 100 spaces, and the three fields are copied over it at offsets 1,
        // 52 and 72. A replace of equal length overwrites in place, so every record stays 100
        // bytes. For {"RS07B", "Name03", "Kim"}, bytes 1–5 hold RS07B and bytes 52–57 hold Name03.
        QByteArray record(100, ' ');
        record.replace(1, s[0].size(), s[0]);
        record.replace(52, s[1].size(), s[1]);
        record.replace(72, s[2].size(), s[2]);
        file += record;
    }
    return file;
}

void saveScreenshot(QWidget *widget, const QString &name)
{
    // A screenshot is saved only when VARNOLITH_SCREENSHOTS names a folder; with /tmp/shots, the
    // name "yskspei" becomes /tmp/shots/yskspei.png. Without the variable, nothing happens.
    const QByteArray folder = qgetenv("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// QTest runs each private slot as one test. A slot ending in _data supplies rows for its namesake,
// which reads them with QFETCH and runs once per row.
class TestReportExportWindows : public QObject
{
    Q_OBJECT

private slots:
    // From the final-grade dialog through the choice of program to the 5PlusWin file.
    void fivePlusWinFromTheFinalGradeDialog()
    {
        Fixture f;
        FinalGradeDialog dialog(f.state);
        dialog.show();
        bool worked = false;
        // The callback must be registered before the click below, because that click opens the
        // choice modally and returns only once it closes. The nested callback for the save window
        // is set up the same way before its own click.
        whenModalOpens([&](QWidget *choice) {
            QCOMPARE(choice->objectName(), QStringLiteral("yzeugexport"));
            // The choice opens on op(0); switching to op(1) leads to the 5PlusWin save window.
            QVERIFY(child<QRadioButton>(choice, QStringLiteral("op(0)"))->isChecked());
            child<QRadioButton>(choice, QStringLiteral("op(1)"))->setChecked(true);
            whenModalOpens([&](QWidget *save) {
                QCOMPARE(save->objectName(), QStringLiteral("yendspei"));
                QCOMPARE(save->windowTitle(), QStringLiteral("Endnote speichern Mathematik 7b"));
                QCOMPARE(child<QLineEdit>(save, QStringLiteral("txt(0)"))->text(), QStringLiteral("0708"));
                QCOMPARE(child<QLineEdit>(save, QStringLiteral("txt(1)"))->text(), QStringLiteral("2"));
                QCOMPARE(child<QLineEdit>(save, QStringLiteral("txt(2)"))->text(), QStringLiteral("M"));
                typeInto(child<QLineEdit>(save, QStringLiteral("txt(2)")), QStringLiteral("Ma"));
                QTest::keyClick(child<QLineEdit>(save, QStringLiteral("txt(2)")), Qt::Key_Return);
                // The file name joins class, year, half-year and subject: "7b" + "-" + "0708" +
                // "2" + "." + "Ma" gives 7b-07082.Ma. Return after typing already updates the
                // label.
                QCOMPARE(child<QLabel>(save, QStringLiteral("lbldatei"))->text(), QStringLiteral("7b-07082.Ma"));
                // The prompt appears during the click, so its answer is scripted first.
                f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Speichern fertig."));
                click(save, QStringLiteral("ok"));
                // worked stays false if the chain stopped earlier, and the QVERIFY after the
                // export click catches that.
                worked = true;
            });
            click(choice, QStringLiteral("ok"));
        });
        click(&dialog, QStringLiteral("export"));
        QVERIFY(worked);
        QVERIFY(f.prompter.done());
        const QStringList lines = TestFiles::readLines(f.transfer.filePath(QStringLiteral("7b-07082.Ma")));
        // The file holds surname, first name and grade on separate lines. The sex letter is not
        // written, so "fName01, Kim" gives Name01 and Kim.
        QCOMPARE(lines.mid(0, 3), (QStringList{"Name01", "Kim", "1"}));
        QCOMPARE(f.state.dialogResult, qint16(0));
    }

    void fivePlusWinRefusesAGroup()
    {
        // With class "reli7" the 5PlusWin choice is refused with a prompt titled Abbruch. The
        // choice stays visible, and the callback leaves it with esc so the modal loop ends.
        Fixture f(4, QStringLiteral("reli7"));
        FinalGradeDialog dialog(f.state);
        dialog.show();
        bool worked = false;
        whenModalOpens([&](QWidget *choice) {
            child<QRadioButton>(choice, QStringLiteral("op(1)"))->setChecked(true);
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Dies wird für 5PlusWin nicht unterstützt."));
            click(choice, QStringLiteral("ok"));
            QVERIFY(choice->isVisible());
            worked = true;
            click(choice, QStringLiteral("esc"));
        });
        click(&dialog, QStringLiteral("export"));
        QVERIFY(worked);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.first().title, QStringLiteral("Abbruch"));
    }

    void fivePlusWinRefusesFileNameCharacters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Each row puts one text into one field of the save window, and every row must bring the
        // same refusal prompt.
        QTest::newRow("slash in the subject") << "txt(2)" << "M/";
        QTest::newRow("colon in the year") << "txt(0)" << "07:08";
        QTest::newRow("empty half-year") << "txt(1)" << "";
        QTest::newRow("parent folder in the subject") << "txt(2)" << "../M";
        QTest::newRow("backslash in the subject") << "txt(2)" << "..\\M";
        QTest::newRow("drive letter in the year") << "txt(0)" << "C:";
        QTest::newRow("control character in the half-year") << "txt(1)" << "1\x01";
    }

    void fivePlusWinRefusesFileNameCharacters()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        Fixture f;
        FivePlusWinDialog dialog(f.state, f.sheet);
        dialog.show();
        QLineEdit *edit = child<QLineEdit>(&dialog, field);
        // setText gives the field exactly the row's text, control character included, which typing
        // might not.
        edit->setText(text);
        f.prompter.expect(Prompter::Answer::Ok, fileNamePartText());
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        // A refusal beeps once, keeps the window open and writes nothing into the transfer folder.
        QCOMPARE(f.prompter.beeps, 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(QDir(f.transfer.path()).entryList(QDir::Files).isEmpty());
    }

    void fivePlusWinNameTest()
    {
        Fixture f(2);
        const QString path = f.transfer.filePath(QStringLiteral("7b-07082.M"));
        // Two students of three lines each; "Name2" differs from the roster's "Name02", while
        // "Name01" matches.
        TestFiles::writeBytes(path, "Name01\r\nKim\r\n1\r\nName2\r\nKim\r\n2\r\n");
        FivePlusWinNameDialog dialog(f.state, path);
        dialog.show();
        click(&dialog, QStringLiteral("start"));
        auto *list = child<QListWidget>(&dialog, QStringLiteral("lst"));
        QCOMPARE(list->count(), 3);
        // A mismatch line pads the file's name to 50 characters and then shows the roster name.
        QCOMPARE(list->item(2)->text(), QStringLiteral("Name2 Kim").leftJustified(50) + QStringLiteral("Name02 Kim"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblergebnis"))->text(), QStringLiteral("Obige Fehler wurden gefunden"));
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("start"))->isEnabled());

        // With no file the warning label shows and the list holds 2 entries, one fewer than with
        // the single mismatch above. Start is disabled in both cases.
        FivePlusWinNameDialog missing(f.state, f.transfer.filePath(QStringLiteral("fehlt.M")));
        missing.show();
        click(&missing, QStringLiteral("start"));
        QVERIFY(child<QLabel>(&missing, QStringLiteral("lblfehlt"))->isVisible());
        QVERIFY(!child<QPushButton>(&missing, QStringLiteral("start"))->isEnabled());
        QCOMPARE(child<QListWidget>(&missing, QStringLiteral("lst"))->count(), 2);
    }

    void printDialog()
    {
        Fixture f;
        FinalGradePrintDialog dialog(f.state, f.sheet);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Endnote drucken Mathematik 7b"));
        auto *spacing = child<QLineEdit>(&dialog, QStringLiteral("txt"));
        QCOMPARE(spacing->text(), QStringLiteral("5,08"));
        QVERIFY(child<QRadioButton>(&dialog, QStringLiteral("op(1)"))->isChecked());
        click(&dialog, QStringLiteral("vorsk"));
        // The preset buttons overwrite the spacing: vorsk sets 6,3 and vor5 sets 5,1.
        QCOMPARE(spacing->text(), QStringLiteral("6,3"));
        click(&dialog, QStringLiteral("vor5"));
        QCOMPARE(spacing->text(), QStringLiteral("5,1"));
        typeInto(spacing, QStringLiteral("7,5"));
        click(&dialog, QStringLiteral("speichern"));
        // The typed 7,5 is stored with a decimal point, both in the settings and in initn2.quc in
        // the program folder.
        QCOMPARE(f.state.settings.finalGradeLineSpacing, QStringLiteral("7.5"));
        QVERIFY(TestFiles::readLines(f.program.filePath(QStringLiteral("initn2.quc"))).contains(QStringLiteral("7.5")));

        child<QRadioButton>(&dialog, QStringLiteral("op(2)"))->setChecked(true);
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(!dialog.isVisible());
        // Boys first: Name03 heads the list, 7,5 mm apart.
        const auto *first = f.printer.findText(QStringLiteral("Name03, Kim"));
        QVERIFY(first);
        // Lines start at 55 and step by the 7,5 saved above: Name03 at 55, Name04 at 62.5, Name01
        // at 70.
        QCOMPARE(first->y, 55.0);
        QCOMPARE(f.printer.findText(QStringLiteral("Name04, Kim"))->y, 62.5);
        QCOMPARE(f.printer.findText(QStringLiteral("Name01, Kim"))->y, 70.0);
    }

    void lineSpacingShownWithAPoint_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << QStringLiteral("5.08") << QStringLiteral("5,08");
        QTest::newRow("one decimal") << QStringLiteral("6.1") << QStringLiteral("6,1");
        QTest::newRow("whole millimetres") << QStringLiteral("7") << QStringLiteral("7");
    }

    // The stored line spacing keeps its decimal point; the box shows the decimal comma, and
    // storing it again gives the same stored value.
    void lineSpacingShownWithAPoint()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Fixture f;
        f.state.settings.finalGradeLineSpacing = stored;
        FinalGradePrintDialog dialog(f.state, f.sheet);
        dialog.show();
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt"))->text(), shown);
        click(&dialog, QStringLiteral("speichern"));
        // Saving without typing gives back the stored string unchanged, so the comma shown in the
        // box does not leak into the stored value.
        QCOMPARE(f.state.settings.finalGradeLineSpacing, stored);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void settingsDialog()
    {
        Fixture f;
        SkSettings settings;
        // The medium path given here appears as the fourth line of the saved file.
        SkSettingsDialog dialog(f.state, settings, QStringLiteral("/media/stick/"));
        dialog.show();
        typeInto(child<QLineEdit>(&dialog, QStringLiteral("txt(0)")), QStringLiteral("HS"));
        child<QCheckBox>(&dialog, QStringLiteral("chk(0)"))->setChecked(false);
        auto *list = child<QListWidget>(&dialog, QStringLiteral("lst"));
        // Row 4 loads "EWG" into txt(3). aendern then replaces it in place with WZG, and neu
        // appends Sport.
        list->setCurrentRow(4);
        auto *edit = child<QLineEdit>(&dialog, QStringLiteral("txt(3)"));
        QCOMPARE(edit->text(), QStringLiteral("EWG"));
        typeInto(edit, QStringLiteral("WZG"));
        click(&dialog, QStringLiteral("aendern"));
        typeInto(edit, QStringLiteral("Sport"));
        click(&dialog, QStringLiteral("neu"));
        list->setCurrentRow(0);
        click(&dialog, QStringLiteral("loeschen"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Wollen Sie die Änderungen speichern?"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Änderungen gespeichert"));
        // ok first asks whether to save and then reports the save; both answers are scripted
        // before the click.
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.first().title, QStringLiteral("Speichern?"));
        const QStringList lines = TestFiles::readLines(f.program.filePath(QStringLiteral("skz_daten.quc")));
        // Two flag lines, the prefix, the medium path and the two kinds of report come first, and
        // the subjects follow. Sport, added last, ends the file.
        QCOMPARE(lines.mid(0, 6), (QStringList{"n", "y", "HS", "/media/stick/", "Infonoten", "Ganze Noten"}));
        QCOMPARE(lines.at(6), QStringLiteral("Deutsch"));
        QVERIFY(lines.contains(QStringLiteral("WZG")));
        QVERIFY(!lines.contains(QStringLiteral("EWG")));
        QCOMPARE(lines.last(), QStringLiteral("Sport"));
        QCOMPARE(dialog.settings().prefix, QStringLiteral("HS"));
    }

    // Mueller onto the Müller row; a second drag displaces the pairing, whose student returns
    // below; a drop that is no box of the dialog changes nothing.
    void nameTestDrops()
    {
        Fixture f(4);
        // Students 1 and 2 become Mueller and Muller, which match no SK name exactly; Name03 and
        // Name04 keep names that match.
        f.state.roster.students[1].nameField = QStringLiteral("fMueller, Anna");
        f.state.roster.students[2].nameField = QStringLiteral("fMuller, Anna");
        QTemporaryDir medium;
        QDir(medium.path()).mkpath(QStringLiteral("SK-Export/SKKlassen"));
        // The RS07A student belongs to another class, so the dialog for RS07B gets three rows.
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/SKKlassen/RS07B.dbf")),
                              skClassFile({{"RS07B", "M\xFCller", "Anna"}, {"RS07B", "Name03", "Kim"},
                                           {"RS07A", "Fremd", "Fritz"}, {"RS07B", "Name04", "Kim"}}));
        NameTestDialog dialog(f.state, medium.path(), QStringLiteral("RS07B"));
        dialog.show();
        QVERIFY(!child<QLabel>(&dialog, QStringLiteral("lblwarnung"))->isVisible());
        // Rows 1 and 2 are matched and row 0 is not. The two unmatched roster students fill boxes
        // 0 and 1, and box 2 stays hidden.
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lbl(0)"))->text(), QStringLiteral("Müller, Anna"));
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt(1)"))->text(), QStringLiteral("Name03, Kim"));
        QVERIFY(!child<QLineEdit>(&dialog, QStringLiteral("txt(3)"))->isVisible());
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lbl2(0)"))->text(), QStringLiteral("Mueller, Anna"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lbl2(1)"))->text(), QStringLiteral("Muller, Anna"));
        QVERIFY(!child<QLabel>(&dialog, QStringLiteral("lbl2(2)"))->isVisible());

        QVERIFY(dropBox(&dialog, 0, 0));
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt(0)"))->text(), QStringLiteral("Mueller, Anna"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lbl2(0)"))->text(), QString());
        // Dropping box 1 onto the row holding Mueller puts Muller there and sends Mueller back to
        // box 1. The row then points at roster student 2.
        QVERIFY(dropBox(&dialog, 1, 0));
        QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt(0)"))->text(), QStringLiteral("Muller, Anna"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lbl2(1)"))->text(), QStringLiteral("Mueller, Anna"));
        QCOMPARE(dialog.nameTest().rows()[0].student, 2);

        // Text from elsewhere does not enter a row, and typing does not either.
        QLineEdit *row = child<QLineEdit>(&dialog, QStringLiteral("txt(1)"));
        QMimeData text;
        text.setText(QStringLiteral("Fremd, Fritz"));
        // Plain text is refused at drag enter, and typed keys leave the row's text as it was.
        QDragEnterEvent enter(row->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        QVERIFY(!enter.isAccepted());
        QTest::keyClicks(row, QStringLiteral("xy"));
        QCOMPARE(row->text(), QStringLiteral("Name03, Kim"));

        click(&dialog, QStringLiteral("esc"));
        QCOMPARE(f.state.dialogResult, WorkingState::cancelled);
    }

    // The export dialog on a stick: the class file clicked, the name test passed, the file written;
    // a second export asks whether to append.
    void skExportDialog()
    {
        Fixture f(4);
        QTemporaryDir medium;
        const QString root = medium.path() + QLatin1Char('/');
        // The file layer lists the temporary folder as a volume labelled STICK, so the drive list
        // offers it under root.
        f.files.addVolume(root, QStringLiteral("STICK"), true);
        QDir(medium.path()).mkpath(QStringLiteral("SK-Export/SKKlassen"));
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/SKKlassen/RS07B.DBF")),
                              skClassFile({{"RS07B", "Name01", "Kim"}, {"RS07B", "Name02", "Kim"},
                                           {"RS07B", "Name03", "Kim"}, {"RS07B", "Name04", "Kim"}}));
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/SKKlassen/RS07A.DBF")), skClassFile({}));

        for (int run = 0; run < 2; ++run) {
            // Run 0 exports quarter grades as "Infonoten" and run 1 exports whole grades as "Ganze
            // Noten", both into the same target file.
            f.sheet.gradeMode = run == 0 ? FinalGradeMode::quarter : FinalGradeMode::whole;
            SkExportDialog dialog(f.state, f.sheet, false);
            dialog.show();
            QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt"))->text(), QStringLiteral("RS07B"));
            QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cbofach"))->currentText(), QStringLiteral("Mathematik"));
            QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("cbozeit"))->currentText(),
                     run == 0 ? QStringLiteral("Infonoten") : QStringLiteral("Ganze Noten"));
            auto *drives = child<QComboBox>(&dialog, QStringLiteral("drv"));
            const int stick = drives->findData(root);
            QVERIFY(stick >= 0);
            drives->setCurrentIndex(stick);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it
            // is emitted here to make the dialog read the drive.
            emit drives->activated(stick);
            auto *files = child<QListWidget>(&dialog, QStringLiteral("fle"));
            QVERIFY(files->isEnabled());
            // Both class files are listed, RS07A.DBF even though it holds no students.
            QCOMPARE(files->count(), 2);
            typeInto(child<QLineEdit>(&dialog, QStringLiteral("txt")), QStringLiteral("X"));
            // Clicking item 1, the RS07B file, puts its class back into txt over the typed X.
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
            QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("txt"))->text(), QStringLiteral("RS07B"));
            if (run == 0)
                saveScreenshot(&dialog, QStringLiteral("yskspei"));

            bool tested = false;
            whenModalOpens([&](QWidget *test) {
                QCOMPARE(test->objectName(), QStringLiteral("ysknamentest"));
                // The name test opens modally on ok; with the same four names on both sides, its
                // fourth row already holds Name04.
                QCOMPARE(child<QLineEdit>(test, QStringLiteral("txt(3)"))->text(), QStringLiteral("Name04, Kim"));
                tested = true;
                click(test, QStringLiteral("ok"));
            });
            if (run == 1)
                f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Sollen die neuen Daten an diese Datei angehängt werden?"));
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zeungisnoten wurden exportiert!"));
            click(&dialog, QStringLiteral("ok"));
            QVERIFY(tested);
            QVERIFY(f.prompter.done());
            QVERIFY(!dialog.isVisible());
        }
        const QByteArray file = TestFiles::readBytes(medium.filePath(QStringLiteral("SK-Export/SKNV-Noten/ZEUG_EXP.DBF")));
        // Eight records of 98 bytes, four per run, follow 290 bytes, so the file has 290 + 784 =
        // 1074 bytes.
        QCOMPARE(file.size(), 290 + 8 * 98);
        // Offset 87 of a record holds the kind: record 0, from run 0, says Infonoten; record 4,
        // the first of run 1, says Ganze Noten.
        QCOMPARE(file.mid(290 + 1 + 86, 9), QByteArray("Infonoten"));
        QCOMPARE(file.mid(290 + 4 * 98 + 1 + 86, 11), QByteArray("Ganze Noten"));
    }

    void skExportDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("class") << "txt" << "Klasse fehlt!";
        QTest::newRow("subject") << "cbofach" << "Fach fehlt!";
        QTest::newRow("kind") << "cbozeit" << "Zeugnisart fehlt!";
    }

    void skExportDialogChecksItsFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        SkExportDialog dialog(f.state, f.sheet, false);
        dialog.show();
        // The window must be active so that a focus widget exists for the final check.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The class field is a line edit; the other two are combo boxes, cleared through their
        // edit text.
        if (auto *edit = dialog.findChild<QLineEdit *>(field))
            edit->clear();
        else
            child<QComboBox>(&dialog, field)->setEditText(QString());
        f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        QVERIFY(dialog.isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Focus lands on the field itself or on a combo box's editor, whose parent carries the
        // field's name.
        QVERIFY(focus->objectName() == field || focus->parent()->objectName() == field);
    }

    // The look of the name test with 28 students, nine of them spelt otherwise in SK-Zeugnis.
    void nameTestOf28()
    {
        Fixture f(28);
        QTemporaryDir medium;
        QList<QByteArrayList> students;
        for (int i = 1; i <= 28; ++i)
            students << QByteArrayList{"RS07B", (i % 3 == 0 ? "Nahme" : "Name") + QByteArray::number(i).rightJustified(2, '0'), "Kim"};
        QDir(medium.path()).mkpath(QStringLiteral("SK-Export/SKKlassen"));
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/SKKlassen/RS07B.dbf")), skClassFile(students));
        NameTestDialog dialog(f.state, medium.path(), QStringLiteral("RS07B"));
        dialog.show();
        // There is one row per student, indexes 0 to 27, so txt(28) stays hidden.
        QVERIFY(child<QLineEdit>(&dialog, QStringLiteral("txt(27)"))->isVisible());
        QVERIFY(!child<QLineEdit>(&dialog, QStringLiteral("txt(28)"))->isVisible());
        QCOMPARE(dialog.nameTest().shownBoxes(), 9);
        // Box 0 is dropped onto row 2, the row of Name03, which the SK file spells Nahme03.
        QVERIFY(dropBox(&dialog, 0, 2));
        saveScreenshot(&dialog, QStringLiteral("ysknamentest"));
    }

    // The guide on paper: one page, first and last line as written, nothing beyond the right edge.
    void tipPageAsPdf()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QtPrintDevice printer{prompter, QString()};
        const QString pdf = dir.filePath(QStringLiteral("tipp.pdf"));
        // collectInto makes the print device write to the PDF file, and finishCollection reports
        // whether that file was completed.
        printer.collectInto(pdf);
        printSkTips(printer);
        QVERIFY(printer.finishCollection());
        QList<PdfPage> pages;
        const QList<PdfWord> words = readPdfWords(pdf, &pages);
        QCOMPARE(pages.size(), 1);
        const PdfWord *title = findWord(words, QStringLiteral("direkt"));
        const PdfWord *first = findWord(words, QStringLiteral("Zum"));
        const PdfWord *last = findWord(words, QStringLiteral(":-)"));
        QVERIFY(title && first && last);
        // A larger top lies further down the page, so title, first line and last line must come in
        // that order.
        QVERIFY(first->top > title->top);
        QVERIFY(last->top > first->top);
        for (const PdfWord &word : words)
            QVERIFY2(word.right < pages[0].width, qPrintable(word.text));
    }

    void tipDialogPrints()
    {
        Fixture f;
        SkTipDialog dialog(f.state);
        dialog.show();
        QVERIFY(child<QLabel>(&dialog, QStringLiteral("lbl(2)"))->text().startsWith(QStringLiteral("Also: Für *jede*")));
        click(&dialog, QStringLiteral("drucken"));
        // drucken prints through the fixture's recording printer, which counts exactly one
        // finished document.
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.printer.findText(QStringLiteral("Noten direkt in das Programm SK-Zeugnis übertragen")));
        click(&dialog, QStringLiteral("esc"));
        QVERIFY(!dialog.isVisible());
    }
};

// QTEST_MAIN builds the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReportExportWindows)
#include "test_reportexportwindows.moc"
