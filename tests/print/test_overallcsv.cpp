/*
 * Tests the spreadsheet export of the overall grade list. OverallCsv::encode turns the table from
 * overallListTable into bytes, and OverallCsv::write stores them through the state's file layer. A
 * strict local parser reads the bytes back, so each test can check the BOM, the quoting and the CR
 * LF row endings. The landscape print-out recorded by the fixture's printer is the reference for
 * every value. Further tests drive the window's "yglcsv" menu entry through its save dialog and
 * the scripted prompter, check that a failed write leaves the old file as it was, and, where
 * soffice is found, let LibreOffice convert a written file.
 */
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/gradebookwindow.h"
#include "grades/arithmetic.h"
#include "modal.h"
#include "print/overallcsv.h"
#include "print/overallcsvdialog.h"
#include "print/overalllist.h"
#include "print/printformat.h"
#include "faultyfileio.h"
#include "printfixture.h"
#include "testfiles.h"

namespace {

using Item = RecordingPrintDevice::Item;

// Reads a file the way spreadsheet programs read RFC 4180 text with ";" between fields: a
// quoted field may hold separators, doubled quotes and line breaks. Fails on a BOM missing,
// a row not ended by CR LF or a stray quote.
bool parseCsv(const QByteArray &bytes, QList<QStringList> &rows, QString &problem)
{
    // The encoder's output must begin with the UTF-8 byte order mark; anything else is rejected
    // before any decoding.
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        problem = QStringLiteral("no BOM");
        return false;
    }
    // Decoding starts after the three BOM bytes, so the scanned text holds only fields, separators
    // and row ends.
    const QString text = QString::fromUtf8(bytes.mid(3));
    QStringList row;
    QString field;
    // `quoted` tells whether the scanner is inside quotes right now. `wasQuoted` remembers that
    // the current field opened with a quote, so a second opening quote after the closing one
    // counts as stray.
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, and the index skips the
            // second one. For example, "Der ""Kleine""" yields Der "Kleine".
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                // A single quote closes the quoted part. Any text after it up to the next
                // separator is still appended to the same field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote may only open a field. Meeting one after unquoted text, or after an already
            // closed quoted part, is an error, and the row is counted from 1.
            if (!field.isEmpty() || wasQuoted) {
                problem = QStringLiteral("stray quote in row %1").arg(rows.size() + 1);
                return false;
            }
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r')) {
            // Outside quotes, CR must be followed by LF, and the pair ends the row. Inside quotes,
            // CR and LF were added to the field above, so line breaks inside a field never split a
            // row.
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')) {
                problem = QStringLiteral("CR without LF");
                return false;
            }
            ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n')) {
            // A bare LF outside quotes is refused, so the encoder is held to CR LF on every row.
            problem = QStringLiteral("LF without CR");
            return false;
        } else {
            field += c;
        }
    }
    // Nothing may be left open at the end: an unclosed quote, or any field or row text after the
    // final CR LF, means the last row lacked its CR LF.
    if (quoted || !field.isEmpty() || !row.isEmpty()) {
        problem = QStringLiteral("last row not ended");
        return false;
    }
    return true;
}

// On a parse problem it only warns and returns the rows read so far, so callers notice the failure
// as a wrong row count or wrong cells.
QList<QStringList> readCsv(const QString &path)
{
    QList<QStringList> rows;
    QString problem;
    if (!parseCsv(TestFiles::readBytes(path), rows, problem))
        qWarning("%s", qPrintable(problem));
    return rows;
}

bool near(double a, double b)
{
    // Positions are compared within 0.001, so computed places such as 41 + 25 * 2 match the
    // recorded ones despite floating-point rounding.
    return qAbs(a - b) < 0.001;
}

// The text the landscape grid drew at (x, y) in `document`, trimmed; empty when none.
QString gridText(const RecordingPrintDevice &printer, int document, double x, double y)
{
    // Matches on position alone and returns the first text found there; the trimming drops the
    // blanks the grid pads its cells with.
    for (const Item &item : printer.texts(document, 0)) {
        if (near(item.x, x) && near(item.y, y))
            return item.text.trimmed();
    }
    return {};
}

// The spreadsheet cell of an average the print-out shows as `printed`: 0,0 stands for no grade
// and is an empty cell.
QString averageCell(const QString &printed)
{
    // For example, "0,0" becomes "", while "2,5" stays "2,5".
    return printed == QLatin1String("0,0") ? QString() : printed;
}

// Three students in two groups of a list with a main group and a part group; group 1 holds a
// test that stands for group 2, and student 3 has no grade at all.
void fillTwoGroups(PrintFixture &f)
{
    // Grades are in hundredths (150 prints as "1,50"), and -1 leaves student 3 without a grade in
    // that test.
    f.addTest(1, {150, 275, -1}, QStringLiteral("200%"), QStringLiteral("SA 1"));
    f.addTest(1, {99, 300, -1}, QStringLiteral("100%"), QStringLiteral("SA 2"));
    // The weight "-2" makes this test stand for group 2: its column header reads "Mündl. (***,
    // 100%)", with group 2's weight, so the zero grades given here are not what the column shows.
    f.addTest(1, {0, 0, 0}, QStringLiteral("-2"), QStringLiteral("Mündl."));
    f.addTest(2, {425, 180, -1}, QStringLiteral("100%"), QStringLiteral("Abfrage"));
    // The group names reappear in the table heads "Schnitt Schriftlich" and "Schnitt Mündlich".
    f.list().groups[1].name = QStringLiteral("Schriftlich");
    f.list().groups[2].name = QStringLiteral("Mündlich");
    f.list().groups[2].weight = QStringLiteral("100%");
    // Averages are computed only once all grades and weights are set, because both the table and
    // the print-out read the stored averages.
    computeAllStudentAverages(*f.state);
}

} // namespace

class TestOverallCsv : public QObject
{
    Q_OBJECT

private slots:
    // Each expected field is an exact byte sequence. A separator, quote or line break forces
    // quotes, with inner quotes doubled, while a comma alone does not. Text is UTF-8, and a
    // leading "=" gets an apostrophe, while a leading "-" and decimal commas pass unchanged.
    void fieldsAreQuotedAndRowsNeverSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("plain") << "Bauer, Anna" << QByteArray("Bauer, Anna");
        QTest::newRow("semicolon") << "Maier; Hans" << QByteArray("\"Maier; Hans\"");
        QTest::newRow("quote") << "Der \"Kleine\"" << QByteArray("\"Der \"\"Kleine\"\"\"");
        QTest::newRow("line feed") << "SA\n1" << QByteArray("\"SA\n1\"");
        QTest::newRow("carriage return") << "SA\r1" << QByteArray("\"SA\r1\"");
        QTest::newRow("umlaut in UTF-8") << "Müller" << QByteArray("M\xC3\xBCller");
        QTest::newRow("formula gets an apostrophe") << "=SUMME(A1)" << QByteArray("'=SUMME(A1)");
        QTest::newRow("negative number stays") << "-2" << QByteArray("-2");
        QTest::newRow("decimal comma stays") << "2,50" << QByteArray("2,50");
    }

    void fieldsAreQuotedAndRowsNeverSplit()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        // The field under test sits between two plain fields, so both separators around it and the
        // CR LF after the row are checked byte for byte.
        const QByteArray bytes = OverallCsv::encode({{QStringLiteral("1"), text, QStringLiteral("x")}});
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF" "1;") + field + QByteArray(";x\r\n"));
        QList<QStringList> rows;
        QString problem;
        // Parsing back must still give one row of three fields, even for the line-break cases,
        // which shows that quoting keeps the row whole.
        QVERIFY2(parseCsv(bytes, rows, problem), qPrintable(problem));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].size(), 3);
        // The parser returns the field as stored, so in the formula case the apostrophe stays in
        // front of the text.
        QCOMPARE(rows[0][1], field.startsWith('\'') ? QLatin1Char('\'') + text : text);
    }

    // Every value of the spreadsheet file is the text the landscape grid prints in its place.
    void valuesAreThoseOfThePrintOut()
    {
        PrintFixture f(3, GroupMode::mainWithParts, 2);
        fillTwoGroups(f);
        // The separator, quotes and comma put the quoting rules to work on a real name; the table
        // shows the name without the field's first character, as checked further down.
        f.state->roster.students[2].nameField = QStringLiteral("mMaier; \"Hansi\", Karl");
        const QList<QStringList> table = overallListTable(*f.state);
        QList<QStringList> rows;
        QString problem;
        QVERIFY2(parseCsv(OverallCsv::encode(table), rows, problem), qPrintable(problem));
        // The parsed rows must equal the table itself, so every check below made on `rows` also
        // holds for the table.
        QCOMPARE(rows, table);

        // The fixture queues the confirmation and picks landscape, so printOverallList draws the
        // grid that the rows are compared against.
        f.confirm();
        f.chooseOrientation(true);
        printOverallList(*f.state, false);
        QVERIFY(f.prompter.done());

        // Test heads carry date and weight; the column standing for group 2 shows "***" and group
        // 2's weight.
        QCOMPARE(rows[0], (QStringList{"Nr.", "Name", "SA 1 (1.1., 200%)", "SA 2 (1.2., 100%)",
                                       "Mündl. (***, 100%)", "Schnitt Schriftlich", "Abfrage (1.1., 100%)",
                                       "Schnitt Mündlich", "Gesamtschnitt"}));
        // One heading row, one row per student, and the averages row.
        QCOMPARE(rows.size(), 1 + 3 + 1);
        // Test columns of the landscape grade page are 25 wide, so column j starts at 41 + 25 * (j
        // - 1): 41, 66 and 91.
        const double w = 25;
        // Document 1 is group 1 (a grade page), document 2 group 2 (a group page).
        for (int k = 1; k <= 3; ++k) {
            const QStringList &row = rows[k];
            // Student k's line lies at 5k + 16, giving 21, 26 and 31.
            const double y = 5.0 * k + 16;
            QCOMPARE(row[0], QString::number(k));
            for (int j = 1; j <= 3; ++j)
                QCOMPARE(row[1 + j], gridText(f.printer, 1, 41 + w * (j - 1), y));
            // Column 6 is group 2's only test, printed on group 2's own page at x 41.
            QCOMPARE(row[6], gridText(f.printer, 2, 41, y));
            // The group 1 average has no place of its own on the print-out, so it is compared with
            // the stored cell formatted by averageText.
            QCOMPARE(row[5], averageCell(averageText(f.list().cell(k, 1, 0).value)));
            // x 241 is the average column: on document 2 it holds group 2's average, on document 1
            // the overall average.
            QCOMPARE(row[7], averageCell(gridText(f.printer, 2, 241, y)));
            QCOMPARE(row[8], averageCell(gridText(f.printer, 1, 241, y)));
        }
        QCOMPARE(rows[2][1], QStringLiteral("Maier; \"Hansi\", Karl"));
        // Student 3 has no grade: the print-out's 0,0 is an empty cell.
        QCOMPARE(gridText(f.printer, 1, 241, 5.0 * 3 + 16), QStringLiteral("0,0"));
        QCOMPARE(rows[3][8], QString());
        // The averages line sits 6 below the last student's line: 5 * 3 + 22 = 37 for three
        // students.
        const double y = 5.0 * 3 + 22;
        const QStringList &averages = rows[4];
        QCOMPARE(averages[1], QStringLiteral("Durchschnitte"));
        for (int j = 1; j <= 3; ++j)
            QCOMPARE(averages[1 + j], gridText(f.printer, 1, 41 + w * (j - 1), y));
        QCOMPARE(averages[6], gridText(f.printer, 2, 41, y));
        QCOMPARE(averages[7], gridText(f.printer, 2, 241, y));
        QCOMPARE(averages[8], gridText(f.printer, 1, 241, y));
    }

    // A group without grades was written "0,0", which a spreadsheet counts as the number 0;
    // a test without date was headed "Vokabeltest (, 100%)".
    void averagesOfNothingAreEmptyAndEmptyDetailsLeftOut_data()
    {
        // Each row pairs a date and a test weight with the expected head: a missing detail is
        // dropped together with its separator, and with neither only the name remains.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("head");
        QTest::newRow("date and weight") << "3.2." << "100%" << "Vokabeltest (3.2., 100%)";
        QTest::newRow("no date") << "" << "100%" << "Vokabeltest (100%)";
        QTest::newRow("no weight") << "3.2." << "" << "Vokabeltest (3.2.)";
        QTest::newRow("neither") << "" << "" << "Vokabeltest";
    }

    void averagesOfNothingAreEmptyAndEmptyDetailsLeftOut()
    {
        QFETCH(QString, date);
        QFETCH(QString, weight);
        QFETCH(QString, head);
        PrintFixture f(3, GroupMode::independentGroups, 2);
        f.addTest(1, {200, 300, -1}, QStringLiteral("100%"), QStringLiteral("SA 1"));
        // No student gets a grade in "Vokabeltest", so group 2 has no grade at all.
        const int t = f.addTest(2, {-1, -1, -1}, QStringLiteral("100%"), QStringLiteral("Vokabeltest"));
        f.list().groups[2].tests[t].date = date;
        f.list().groups[2].tests[t].weight = weight;
        f.list().groups[1].weight = QStringLiteral("100%");
        f.list().groups[2].weight = QStringLiteral("100%");
        computeAllStudentAverages(*f.state);
        const QList<QStringList> table = overallListTable(*f.state);
        QCOMPARE(table[0], (QStringList{"Nr.", "Name", "SA 1 (1.1., 100%)", "Schnitt Gruppe1", head,
                                        "Schnitt Gruppe2", "Gesamtschnitt"}));
        // Group 2 has no grade at all, student 3 none anywhere.
        QCOMPARE(table[1].mid(2), (QStringList{"2,00", "2,0", "", "", "2,0"}));
        QCOMPARE(table[2].mid(2), (QStringList{"3,00", "3,0", "", "", "3,0"}));
        QCOMPARE(table[3].mid(2), (QStringList{"", "", "", "", ""}));
        // The averages row holds the mean of "2,00" and "3,00", that is "2,5"; group 2's cells
        // stay empty.
        QCOMPARE(table[4].mid(1), (QStringList{"Durchschnitte", "2,5", "2,5", "", "", "2,5"}));
        const QByteArray bytes = OverallCsv::encode(table);
        // Student 3's row has five empty fields after the name, which is not quoted because a
        // comma is no separator here.
        QVERIFY(bytes.contains("\r\n3;Schueler03, Kim;;;;;\r\n"));
        QVERIFY(!bytes.contains("0,0"));
        QVERIFY(!bytes.contains("(,"));
    }

    void aFailedWriteKeepsTheOldFile()
    {
        PrintFixture f(2);
        f.addTest(1, {200, 300});
        computeAllStudentAverages(*f.state);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.csv"));
        TestFiles::writeBytes(path, "alt");
        // The faulty file layer fails the write step for "liste.csv" until the faults are cleared.
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("liste.csv"));
        // A second state uses the faulty file layer but copies the fixture's list, roster, file
        // and class, so OverallCsv::write meets the fault while the fixture's prompter answers.
        WorkingState state(f.prompter, files);
        state.gradeList = f.state->gradeList;
        state.roster = f.state->roster;
        state.gradeListFile = f.state->gradeListFile;
        state.activeClass = f.state->activeClass;
        // The first error prompt is answered with Retry, which fails again; the second gets
        // Cancel, after which write returns false.
        f.prompter.expect(Prompter::Answer::Retry, QStringLiteral("liste.csv"));
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("liste.csv"));
        QVERIFY(!OverallCsv::write(state, path));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(TestFiles::readBytes(path), QByteArray("alt"));
        // Besides the old content staying intact, the folder must hold no other file, such as
        // something left over from the failed attempt.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.csv")});

        // With the faults cleared, the same state writes 1 + 2 + 1 rows: heading, two students and
        // averages.
        files.clearFaults();
        QVERIFY(OverallCsv::write(state, path));
        QCOMPARE(readCsv(path).size(), 1 + 2 + 1);
    }

    // The menu entry asks for the file with the save dialog, offering a name in "Ausdrucke".
    void menuEntrySavesWhereTheDialogSays()
    {
        PrintFixture f(2);
        f.addTest(1, {200, 300});
        computeAllStudentAverages(*f.state);
        QTemporaryDir folder;
        // The program folder is given with a trailing slash; the dialog is expected to offer its
        // "Ausdrucke" subfolder.
        f.state->programFolder = folder.path() + QLatin1Char('/');
        GradeBookWindow window(*f.state);
        window.show();
        QAction *entry = window.entry(QStringLiteral("yglcsv"));
        QVERIFY(entry->isEnabled());
        QVERIFY(entry->isVisible());

        const QString target = folder.filePath(QStringLiteral("Ausdrucke/mathe.csv"));
        QString offeredName;
        QString offeredFolder;
        // The hook runs once the save dialog opens. It records the folder and name offered,
        // replaces the name with "mathe" and accepts; the file then appears as "mathe.csv".
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("csvsave"));
            offeredFolder = dialog->directory().absolutePath();
            offeredName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("mathe"));
            static_cast<QDialog *>(dialog)->accept();
        });
        entry->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(offeredFolder, QDir(folder.filePath(QStringLiteral("Ausdrucke"))).absolutePath());
        // Only the start and the suffix of the offered name are fixed; the part between them is
        // not checked.
        QVERIFY2(offeredName.startsWith(QStringLiteral("Gesamtliste_7b_Mathematik_")), qPrintable(offeredName));
        QVERIFY(offeredName.endsWith(QStringLiteral(".csv")));
        const QList<QStringList> rows = readCsv(target);
        QCOMPARE(rows.size(), 4);
        // Student 1's single 200 gives "2,00" in the test column and "2,0" for both the group and
        // the overall average.
        QCOMPARE(rows[1].mid(2), (QStringList{"2,00", "2,0", "2,0"}));
        QCOMPARE(rows[3].mid(1), (QStringList{"Durchschnitte", "2,5", "2,5", "2,5"}));
    }

    // A file that cannot be written meets the file error prompt; after Cancel the window says
    // that nothing was saved.
    void menuEntryReportsAFailedWrite()
    {
        PrintFixture f(2);
        f.addTest(1, {200, 300});
        computeAllStudentAverages(*f.state);
        QTemporaryDir folder;
        f.state->programFolder = folder.path() + QLatin1Char('/');
        GradeBookWindow window(*f.state);
        window.show();
        // The folder "fehlt" is never created, so the write has nowhere to go.
        const QString target = folder.filePath(QStringLiteral("fehlt/mathe.csv"));
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // The dialog itself refuses a missing folder; a folder that vanished meanwhile is
            // what the file layer then meets.
            dialog->selectFile(target);
            // Calling QDialog::done qualified skips the file dialog's own handling and closes it
            // as accepted with the missing path selected.
            static_cast<QDialog *>(dialog)->QDialog::done(QDialog::Accepted);
        });
        // The file error prompt gets Cancel, then a warning containing "wurde nicht gespeichert"
        // gets Ok.
        f.prompter.expect(Prompter::Answer::Cancel);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("wurde nicht gespeichert"));
        window.entry(QStringLiteral("yglcsv"))->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(f.prompter.shown[1].icon, Prompter::Icon::Warning);
        QVERIFY(!QFileInfo::exists(target));
    }

    void menuEntryWithoutAGradeListRefuses()
    {
        ScriptedPrompter prompter;
        // A state with only a prompter has no grade list, so the entry must refuse with a message
        // and exactly one beep.
        WorkingState state(prompter);
        GradeBookWindow window(state);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
        window.entry(QStringLiteral("yglcsv"))->trigger();
        QVERIFY(prompter.done());
        QCOMPARE(prompter.beeps, 1);
    }

    // The file opens in LibreOffice as a table of its own columns (where LibreOffice is there).
    void libreOfficeReadsTheColumns()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // The test is skipped where no soffice executable is on the search path.
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        PrintFixture f(2);
        // A separator inside a test name, together with grade 325, shows whether LibreOffice
        // splits fields only outside quotes.
        f.addTest(1, {200, 325}, QStringLiteral("100%"), QStringLiteral("SA; 1"));
        computeAllStudentAverages(*f.state);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.csv"));
        QVERIFY(OverallCsv::write(*f.state, path));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME points into the temporary folder, so LibreOffice creates its user profile there.
        environment.insert(QStringLiteral("HOME"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76"),
                                QStringLiteral("--convert-to"), QStringLiteral("html"),
                                QStringLiteral("--outdir"), dir.path(), path});
        // The conversion may take up to two minutes.
        QVERIFY(process.waitForFinished(120000));
        const QString html = QString::fromUtf8(TestFiles::readBytes(dir.filePath(QStringLiteral("liste.html"))));
        // The heading must reach the HTML with its separator, and the grade 325 must come out as
        // "3,25".
        QVERIFY2(html.contains(QStringLiteral("SA; 1 (1.1., 100%)")), qPrintable(html.left(2000)));
        QVERIFY(html.contains(QStringLiteral("Durchschnitte")));
        QVERIFY(html.contains(QStringLiteral("3,25")));
    }
};

QTEST_MAIN(TestOverallCsv)
#include "test_overallcsv.moc"
