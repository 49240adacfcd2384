/*
 * Exercises the final-grade export helpers: 5PlusWin file names, grade files and name comparison,
 * the SK settings file, reading SK class DBF files, the name test that pairs roster students with
 * SK names, building and appending ZEUG_EXP.DBF, and the printed grade list and tip page. The
 * anonymous-namespace helpers build rosters and synthetic SK class files on a temporary medium.
 * ScriptedPrompter scripts the expected dialogs and their answers, FaultyFileIo injects write and
 * commit failures, and RecordingPrintDevice and PrintFixture capture printed texts with their
 * positions. Each slot that needs a WorkingState builds its own, so no state passes between tests.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "classes/dbffile.h"
#include "state/workingstate.h"
#include "faultyfileio.h"
#include "final/reportexport.h"
#include "platform/fileio.h"
#include "platform/textcodec.h"
#include "printfixture.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// A roster of `names` (name fields) in roster order, each in the row of its index.
void fillRoster(WorkingState &state, FinalGradeSheet &sheet, const QStringList &names,
                const QStringList &grades = {})
{
    // Students are indexed from 1 while sheet rows start at 0, so row i points at student i + 1;
    // names {"a", "b"} fill students[1] and students[2], with rows[0].rowStudent = 1.
    // grades.value(i) yields an empty string past the end of the list, so the default {} leaves
    // every final grade empty.
    state.roster.count = int(names.size());
    for (int i = 0; i < names.size(); ++i) {
        state.roster.students[i + 1].nameField = names[i];
        sheet.rows[i].rowStudent = i + 1;
        sheet.rows[i].finalGradeText = grades.value(i);
    }
}

// One record of an SK class file of `recordLength` bytes: the flag, the class from position 1,
// the surname at 52, the first name at 72.
QByteArray skRecord(const QByteArray &klasse, const QByteArray &surname, const QByteArray &firstName,
                    int recordLength = 100)
{
    // The record starts as all blanks, so byte 0 (the flag) stays blank and unused fields read as
    // blanks. Each replace swaps equal lengths, so the record keeps recordLength bytes. A surname
    // longer than 20 bytes would run into the first-name field at 72.
    QByteArray record(recordLength, ' ');
    record.replace(1, klasse.size(), klasse);
    record.replace(52, surname.size(), surname);
    record.replace(72, firstName.size(), firstName);
    return record;
}

// Builds a 66-byte dBASE-style header followed by the raw records: byte 0 is 3, bytes 4–5 hold the
// record count low byte first, byte 8 the header length, bytes 10–11 the record length, and byte
// 64 a carriage return. Passing a count above records.size() makes the header claim records the
// file lacks. For example, 42 records give bytes 4 and 5 the values 42 and 0. The header length
// fits in byte 8 alone because 66 is under 256.
QByteArray skClassFile(const QList<QByteArray> &records, int recordLength = 100, int count = -1)
{
    QByteArray header(66, '\0');
    header[0] = 3;
    const int n = count < 0 ? int(records.size()) : count;
    header[4] = char(n & 0xFF);
    header[5] = char((n >> 8) & 0xFF);
    header[8] = char(header.size());
    header[10] = char(recordLength & 0xFF);
    header[11] = char(recordLength >> 8);
    header[64] = 13;
    QByteArray file = header;
    for (const QByteArray &record : records)
        file += record;
    return file;
}

// A medium with "SK-Export/SKKlassen/<name>" holding `bytes`.
void putClassFile(const QString &medium, const QString &name, const QByteArray &bytes)
{
    // mkpath creates both nested folders, so the write below has an existing parent folder.
    QDir(medium).mkpath(QStringLiteral("SK-Export/SKKlassen"));
    TestFiles::writeBytes(medium + QStringLiteral("/SK-Export/SKKlassen/") + name, bytes);
}

QString exportFile(const QString &medium)
{
    // Fixed place of the export on the medium; the tests read the result back from here.
    return medium + QStringLiteral("/SK-Export/SKNV-Noten/ZEUG_EXP.DBF");
}

quint32 recordCount(const QByteArray &file)
{
    // The casts to quint8 stop chars of 0x80 and above from sign-extending, so bytes 0xFE and 0xFF
    // read as 65534 rather than a negative value.
    return quint8(file[4]) | (quint8(file[5]) << 8);
}

} // namespace

// Each _data slot supplies the rows for the slot of the same name without the suffix, and QFETCH
// pulls the columns by the names given in addColumn.
class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void fivePlusWinFileNames_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // The expected name is the designation, "-", a school year of four digits ("07" gives
        // 0708, "99" wraps to 9900), a half-year digit, "." and the subject abbreviation. Whole
        // mode gives half 2 and the other modes give 1, except that level 10 always gets 1 and its
        // "10" becomes "x". Abbreviations ignore case, LB maps to Sp, and a two-letter title is
        // kept as it is.
        QTest::newRow("7a whole Mathematik") << "7a" << "07" << 0 << "Mathematik" << "7a-07082.M";
        QTest::newRow("10c quarter Sport") << "10c" << "07" << 1 << "Sport" << "xc-07081.Sp";
        QTest::newRow("10b whole: level 10 is always 1") << "10b" << "07" << 0 << "mathe" << "xb-07081.M";
        QTest::newRow("Informatik") << "9b" << "07" << 2 << "Informatik" << "9b-07081.Inf";
        QTest::newRow("school year 99") << "5a" << "99" << 0 << "Deutsch" << "5a-99002.D";
        QTest::newRow("case ignored") << "8c" << "07" << 0 << "FRANZÖSISCH" << "8c-07082.F";
        QTest::newRow("lb") << "6a" << "07" << 0 << "LB" << "6a-07082.Sp";
        QTest::newRow("two letters") << "6a" << "07" << 0 << "Ek" << "6a-07082.Ek";
    }

    void fivePlusWinFileNames()
    {
        QFETCH(QString, designation);
        QFETCH(QString, year);
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The int column is cast straight to FinalGradeMode, so the numbers in the rows must
        // follow the enum order; the row names label 0 as whole and 1 as quarter.
        const QString half = defaultHalfYear(designation, static_cast<FinalGradeMode>(mode));
        QCOMPARE(fivePlusWinFileName(designation, schoolYearDesignation(year), half,
                                     subjectAbbreviation(title)),
                 name);
    }

    void fileNameParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "M" << true;
        QTest::newRow("blank and umlaut") << "Mathe ü" << true;
        QTest::newRow("empty") << "" << false;
        // Each rejected character is the Windows-reserved set plus tab, newline and U+0085, each
        // appended to a valid "M". Row names use the code point number because many of these
        // characters would not give a readable row name.
        for (const QString &c : QStringList{"\\", "/", ":", "*", "?", "\"", "<", ">", "|", "\t", "\n", QString(QChar(0x85))})
            QTest::newRow(qPrintable(QStringLiteral("char %1").arg(c.at(0).unicode()))) << (QStringLiteral("M") + c) << false;
    }

    void fileNameParts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isFileNamePart(text), valid);
    }

    // Surname, first name and grade per student in roster order, Windows-1252 with CR LF; a
    // failed write keeps the old file and reports the failure.
    void fivePlusWinGradeFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        WorkingState state(prompter, files);
        FinalGradeSheet sheet;
        // The first character of a name field ("w" or "m") is not written. A prefix such as "5a"
        // in "m5a Huber, Tom" ends up behind the surname as "Huber(5a)". Each student takes three
        // CR LF lines (surname, first name, grade), an empty grade gives an empty line, "-" is
        // kept, and ü becomes the single byte 0xFC.
        fillRoster(state, sheet, {"wMüller, Anna", "m5a Huber, Tom", "mKoch, Ben"}, {"2-3", "", "-"});
        const QString path = dir.filePath(QStringLiteral("7a-07082.M"));
        QVERIFY(writeFivePlusWinGrades(state, sheet, path));
        QCOMPARE(TestFiles::readBytes(path),
                 QByteArray("M\xFCller\r\nAnna\r\n2-3\r\nHuber(5a)\r\nTom\r\n\r\nKoch\r\nBen\r\n-\r\n"));

        // From here on the write step fails for the file identified by "7a-07082". The one
        // scripted Cancel answers the failure prompt, so the function must give up instead of
        // retrying.
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("7a-07082"));
        prompter.expect(Prompter::Answer::Cancel);
        // The grade is changed so that a write which got through would differ from the old content
        // checked below.
        sheet.rows[0].finalGradeText = QStringLiteral("1");
        QVERIFY(!writeFivePlusWinGrades(state, sheet, path));
        // The 17 bytes are "Müller", "Anna" and "2-3" with their CR LFs (6+2+4+2+3), so the old
        // first student is still on disk.
        QCOMPARE(TestFiles::readBytes(path).left(17), QByteArray("M\xFCller\r\nAnna\r\n2-3"));
        QVERIFY(prompter.done());
    }

    void fivePlusWinNameTest_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        // Name fields are compared per three-line group after trimming blanks. A mismatch is
        // reported as the file's "surname first-name" padded to 50 columns, followed by the
        // roster's name; "Koh Ben" against "Koch Ben" gives one such line. Roster students the
        // file does not reach are silent. A group past the roster's end gets only the padded left
        // side.
        QTest::newRow("all equal, blanks trimmed")
            << QByteArray("M\xFCller \r\n Anna\r\n2\r\nKoch\r\nBen\r\n3\r\n") << QStringList{};
        QTest::newRow("one misspelt surname")
            << QByteArray("M\xFCller\r\nAnna\r\n2\r\nKoh\r\nBen\r\n3\r\n")
            << QStringList{QStringLiteral("Koh Ben").leftJustified(50) + QStringLiteral("Koch Ben")};
        QTest::newRow("roster beyond the file is not reported") << QByteArray("M\xFCller\r\nAnna\r\n2\r\n") << QStringList{};
        QTest::newRow("a group past the roster has an empty right side")
            << QByteArray("M\xFCller\r\nAnna\r\n2\r\nKoch\r\nBen\r\n3\r\nNeu\r\nNina\r\n1\r\n")
            << QStringList{QStringLiteral("Neu Nina").leftJustified(50)};
    }

    void fivePlusWinNameTest()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wMüller, Anna", "mKoch, Ben"});
        const QString path = dir.filePath(QStringLiteral("7a-07082.M"));
        TestFiles::writeBytes(path, file);
        QStringList found;
        // True means the file was read, even when lines are reported. The missing "fehlt.M" below
        // must return false.
        QVERIFY(compareFivePlusWinNames(state.files, path, state.roster, found));
        QCOMPARE(found, lines);
        QVERIFY(!compareFivePlusWinNames(state.files, dir.filePath(QStringLiteral("fehlt.M")), state.roster, found));
        // The heading uses the same 50-column layout as the reported lines, so file names and
        // internal names line up under their titles.
        QCOMPARE(fivePlusWinHeading().first(), QStringLiteral("Datei 5PlusWin").leftJustified(50) + QStringLiteral("Interne Daten"));
    }

    void skSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("halfYear");
        QTest::addColumn<QStringList>("subjects");
        QTest::addColumn<QString>("designation7b");
        const QStringList defaults = SkSettings::defaultSubjects();
        QTest::newRow("missing") << QByteArray() << "RS" << "Infonoten" << defaults << "RS07B";
        QTest::newRow("short: line 1 n") << QByteArray("n\r\n") << "RS" << "Infonoten" << defaults << "RS7B";
        QTest::newRow("no subjects listed")
            << QByteArray("y\r\nn\r\nHS\r\ne:\r\nHalbjahr\r\nEndnoten\r\n") << "HS" << "Halbjahr" << defaults << "HS07b";
        QTest::newRow("own subjects")
            << QByteArray("y\r\ny\r\nRS\r\ne:\r\nInfonoten\r\nGanze Noten\r\nMathematik\r\nSport\r\n")
            << "RS" << "Infonoten" << QStringList{"Mathematik", "Sport"} << "RS07B";
        // Regression: a carriage return inside a line was read as it is but saved as a blank,
        // so the settings changed on their way through the file.
        QTest::newRow("carriage return inside a line reads as its saved blank")
            << QByteArray("y\r\ny\r\nR\rS\r\ne:\r\nInfo\rnoten\r\n") << "R S" << "Info noten"
            << defaults << "R S07B";
    }

    void skSettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, prefix);
        QFETCH(QString, halfYear);
        QFETCH(QStringList, subjects);
        QFETCH(QString, designation7b);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        // The folder is stored with a trailing "/" as a prefix for the settings path.
        state.programFolder = dir.path() + QLatin1Char('/');
        // An empty content writes no file at all, which is how the "missing" row reaches the
        // defaults.
        if (!content.isEmpty())
            TestFiles::writeBytes(skSettingsPath(state), content);
        SkSettings settings = loadSkSettings(state.files, skSettingsPath(state));
        QCOMPARE(settings.prefix, prefix);
        QCOMPARE(settings.halfYearName, halfYear);
        QCOMPARE(settings.subjects, subjects);
        QCOMPARE(skClassDesignation(QStringLiteral("7b"), settings), designation7b);

        // The drive is set to a non-default value so the round trip shows that it is saved and
        // read back.
        settings.drive = QStringLiteral("/media/stick/");
        QVERIFY(saveSkSettings(state, settings));
        const SkSettings again = loadSkSettings(state.files, skSettingsPath(state));
        QCOMPARE(again.subjects, settings.subjects);
        QCOMPARE(again.drive, settings.drive);
        QCOMPARE(again.leadingZero, settings.leadingZero);
        QCOMPARE(again.capitals, settings.capitals);
        QCOMPARE(again.prefix, settings.prefix);
        QCOMPARE(again.halfYearName, settings.halfYearName);
        // Saving ends the last line with CR LF as well, in the same form the loader reads.
        QVERIFY(TestFiles::readBytes(skSettingsPath(state)).endsWith("\r\n"));
    }

    void skDesignations_data()
    {
        QTest::addColumn<QString>("activeClass");
        QTest::addColumn<bool>("leadingZero");
        QTest::addColumn<QString>("designation");
        // The default prefix RS and capitals apply. The leading zero pads only a one-digit level
        // in a two-character class: "7b" gets one, while "10a" and "7bc" do not.
        QTest::newRow("7b") << "7b" << true << "RS07B";
        QTest::newRow("10a") << "10a" << true << "RS10A";
        QTest::newRow("9a") << "9a" << true << "RS09A";
        QTest::newRow("7b without zero") << "7b" << false << "RS7B";
        QTest::newRow("three characters") << "7bc" << true << "RS7BC";
    }

    void skDesignations()
    {
        QFETCH(QString, activeClass);
        QFETCH(bool, leadingZero);
        QFETCH(QString, designation);
        SkSettings settings;
        settings.leadingZero = leadingZero;
        QCOMPARE(skClassDesignation(activeClass, settings), designation);
        // Only quarter mode maps to "Infonoten"; whole and tenth both give "Ganze Noten".
        QCOMPARE(skGradeKind(settings, FinalGradeMode::quarter), QStringLiteral("Infonoten"));
        QCOMPARE(skGradeKind(settings, FinalGradeMode::whole), QStringLiteral("Ganze Noten"));
        QCOMPARE(skGradeKind(settings, FinalGradeMode::tenth), QStringLiteral("Ganze Noten"));
        QCOMPARE(skSubjectFor(settings, QStringLiteral("Mathematik")), QStringLiteral("Mathematik"));
        // The subject lookup is case-sensitive: a title that differs only in case finds no SK
        // subject and yields an empty string.
        QCOMPARE(skSubjectFor(settings, QStringLiteral("mathematik")), QString());
    }

    void skClassFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        // Reading RS7A must pick the RS7A and rs7a records and skip RS7B, so the class match
        // ignores case. The trailing blank of "Max " is trimmed. The byte 0x81 comes back as code
        // point U+0081, unconverted.
        const QList<QByteArray> mixed = {skRecord("RS7B", "Berg", "Ida"), skRecord("RS7A", "M\x81ller", "Anna"),
                                         skRecord("rs7a", "Ott", "Max ")};
        QTest::newRow("RS7A among RS7B") << "RS7A.dbf" << skClassFile(mixed) << int(SkClassStatus::Ok)
                                         << QStringList{"M\u0081ller, Anna", "Ott, Max"};
        QTest::newRow("file name case ignored") << "rs7a.DBF" << skClassFile(mixed) << int(SkClassStatus::Ok)
                                                << QStringList{"M\u0081ller, Anna", "Ott, Max"};
        QTest::newRow("no record of the class") << "RS7A.dbf" << skClassFile({mixed[0]})
                                                << int(SkClassStatus::Missing) << QStringList{};
        QTest::newRow("no file") << "RS7C.dbf" << skClassFile(mixed) << int(SkClassStatus::Missing) << QStringList{};
        // Records of 91 bytes cannot hold the first name from offset 72 with 20 bytes, so 92 is
        // the least length read. A header count above the records present, and a header of 20
        // bytes, are rejected as Unreadable rather than Missing.
        QTest::newRow("records under 92 bytes") << "RS7A.dbf" << skClassFile({QByteArray(91, ' ')}, 91)
                                                << int(SkClassStatus::Unreadable) << QStringList{};
        QTest::newRow("count past the file") << "RS7A.dbf" << skClassFile(mixed, 100, 4)
                                             << int(SkClassStatus::Unreadable) << QStringList{};
        QTest::newRow("damaged header") << "RS7A.dbf" << QByteArray(20, '\3') << int(SkClassStatus::Unreadable)
                                        << QStringList{};
    }

    void skClassFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QStringList, names);
        QTemporaryDir medium;
        putClassFile(medium.path(), fileName, file);
        // FileIo::standard() works on the real file system, with the class file name taken from
        // the designation "RS7A".
        const SkClassNames read = readSkClassNames(FileIo::standard(), medium.path(), QStringLiteral("RS7A"));
        QCOMPARE(int(read.status), status);
        QStringList texts;
        for (const SkName &name : read.names)
            texts << name.text();
        QCOMPARE(texts, names);
        // Class files of three records stay far below the 40-name limit, so no row reports
        // truncation.
        QVERIFY(!read.truncated);
    }

    void skClassFileOfMoreThan40()
    {
        QTemporaryDir medium;
        QList<QByteArray> records;
        // 42 records are two more than the 40 names kept, which must set truncated.
        for (int i = 0; i < 42; ++i)
            records << skRecord("RS7A", "Name" + QByteArray::number(i), "Kim");
        putClassFile(medium.path(), QStringLiteral("RS7A.dbf"), skClassFile(records));
        const SkClassNames read = readSkClassNames(FileIo::standard(), medium.path(), QStringLiteral("RS7A"));
        QCOMPARE(read.names.size(), 40);
        QVERIFY(read.truncated);
        QCOMPARE(skTruncatedText(), QStringLiteral("Nur die ersten 40 Schüler der SK-Datei werden angezeigt."));
        // A designation that cannot name a file opens none.
        QCOMPARE(int(readSkClassNames(FileIo::standard(), medium.path(), QStringLiteral("RS7A/..")).status),
                 int(SkClassStatus::Missing));
    }

    // Designations of the name test that could lead out of the class folder of the medium open
    // no file, also where one lies at the place they point to.
    void skDesignationsOutsideTheClassFolder_data()
    {
        // Each designation has a matching file planted where it would lead: "../RS7A" resolves to
        // the SK-Export/RS7A.dbf written below, and the others to the literal path joined under
        // SKKlassen. An RS7B.dbf is also present, so a fallback to another class file would show
        // up as names.
        QTest::addColumn<QString>("designation");
        QTest::newRow("parent folder") << "../RS7A";
        QTest::newRow("backslash") << "..\\RS7A";
        QTest::newRow("drive letter") << "C:RS7A";
        QTest::newRow("control character") << "RS7A\x01";
        QTest::newRow("empty") << "";
    }
    void skDesignationsOutsideTheClassFolder()
    {
        QFETCH(QString, designation);
        QTemporaryDir medium;
        const QByteArray file = skClassFile({skRecord("RS7A", "Ott", "Max")});
        putClassFile(medium.path(), QStringLiteral("RS7B.dbf"), file);
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/RS7A.dbf")), file);
        TestFiles::writeBytes(medium.filePath(QStringLiteral("SK-Export/SKKlassen/") + designation
                                              + QStringLiteral(".dbf")), file);
        const SkClassNames read = readSkClassNames(FileIo::standard(), medium.path(), designation);
        // Every planted file must be ignored: Missing with no names.
        QCOMPARE(int(read.status), int(SkClassStatus::Missing));
        QVERIFY(read.names.isEmpty());
    }

    void nameTestPairing()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        // Student 1 "Mueller" does not equal the SK name "Müller", so the two Ott namesakes,
        // students 2 and 3, pair in order with the two Ott rows.
        fillRoster(state, sheet, {"wMueller, Anna", "mOtt, Max", "mOtt, Max", "wBerg, Ida"});
        NameTest test;
        const QList<SkName> sk = {{"Müller", "Anna"}, {"Ott", "Max"}, {"Ott", "Max"}, {"Berg", "Ida"}};
        // The final true marks an SK file as present, so the test is checked and unmatched
        // students go into boxes below the rows.
        test.build(state.roster, sk, true);
        // Namesakes pair in order, each student once; Mueller waits below.
        QCOMPARE(test.rows().size(), 4);
        // Rows follow the SK names, and 0 means no student is paired; Mueller sits in box 0
        // instead.
        QCOMPARE(test.rows()[0].student, 0);
        QCOMPARE(test.rows()[1].student, 2);
        QCOMPARE(test.rows()[2].student, 3);
        QCOMPARE(test.rows()[3].student, 4);
        QCOMPARE(test.shownBoxes(), 1);
        QCOMPARE(test.boxStudent(0), 1);

        // Mueller onto the Müller row.
        QVERIFY(test.drop(0, 0));
        QCOMPARE(test.rows()[0].student, 1);
        QCOMPARE(test.boxStudent(0), 0);
        QVERIFY(test.unpairedStudents().isEmpty());
        // An empty box changes nothing.
        QVERIFY(!test.drop(0, 1));
    }

    // A second drag onto a paired row displaces its student, who returns below instead of
    // vanishing from the test and from the export.
    void regressionSecondDragLosesDisplacedName()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        // Neither Mueller nor Muller equals the single SK name, so both students start in boxes,
        // as students 1 and 2.
        fillRoster(state, sheet, {"wMueller, Anna", "wMuller, Anna"});
        NameTest test;
        test.build(state.roster, {{"Müller", "Anna"}}, true);
        QCOMPARE(test.shownBoxes(), 2);
        QVERIFY(test.drop(0, 0));
        // Box 1 still holds student 2 after box 0 was emptied, so box indices do not shift.
        // Student 1 is displaced by this drop and must come back as unpaired.
        QVERIFY(test.drop(1, 0));
        QCOMPARE(test.rows()[0].student, 2);
        QCOMPARE(test.unpairedStudents(), QList<int>{1});
    }

    void nameTestWithoutSkFile()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wBerg, Ida", "m5a Ott, Max"});
        NameTest test;
        // Without an SK file the rows are built from the roster itself. Each row's skName is the
        // name field without its first character, and each row pairs its own student, so no boxes
        // are shown.
        test.build(state.roster, {}, false);
        QVERIFY(!test.checked());
        QCOMPARE(test.rows().size(), 2);
        QCOMPARE(test.rows()[1].skName.text(), QStringLiteral("5a Ott, Max"));
        QCOMPARE(test.rows()[1].student, 2);
        QCOMPARE(test.shownBoxes(), 0);
    }

    void exportValues_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("zeugnis");
        // Column 5 keeps the typed grade as the info grade, and column 6 reduces it to its leading
        // whole number: 2-3, 2,4 and 2+ all give 2. A dash and 0,0 leave both columns empty, just
        // as an empty grade does.
        QTest::newRow("2-3") << "2-3" << "2-3" << "2";
        QTest::newRow("2,4") << "2,4" << "2,4" << "2";
        QTest::newRow("2+") << "2+" << "2+" << "2";
        QTest::newRow("6") << "6" << "6" << "6";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("dash") << "-" << "" << "";
        QTest::newRow("0,0") << "0,0" << "" << "";
    }

    void exportValues()
    {
        QFETCH(QString, grade);
        QFETCH(QString, info);
        QFETCH(QString, zeugnis);
        const SkExportRequest request{QString(), QStringLiteral("RS07B"), QStringLiteral("Mathematik"),
                                      QStringLiteral("Ganze Noten")};
        // The first name and surname are given with umlauts to check their encoding in the record.
        const QStringList values = skExportValues(request, {QStringLiteral("Jürgens"), QStringLiteral("Björn")}, grade);
        QCOMPARE(values.size(), 8);
        QCOMPARE(values[5], info);
        QCOMPARE(values[6], zeugnis);
        QCOMPARE(values[4], QString());
        const QByteArray record = dbfRecordData(skExportFields(), values);
        // The record data is 97 bytes. File records take 98 in the tests below, one more than the
        // data.
        QCOMPARE(record.size(), 97);
        // The surname field starts at offset 14 and the first name at 34, padded with blanks. ü
        // and ö are written as the single bytes 0x81 and 0x94, unlike the 0xFC of the Windows-1252
        // 5PlusWin file.
        QCOMPARE(record.mid(14, 8), QByteArray("J\x81rgens "));
        QCOMPARE(record.mid(34, 6), QByteArray("Bj\x94rn "));
    }

    // The whole export of a class without SK file: the file equals the fixture byte for byte.
    void exportFileMatchesFixture()
    {
        QTemporaryDir medium;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wMüller, Anna", "mHuber, Tom", "mKoch, Ben"}, {"2-3", "2,4", ""});
        NameTest test;
        test.build(state.roster, {}, false);
        const SkExportRequest request{medium.path(), QStringLiteral("RS07B"), QStringLiteral("Mathematik"),
                                      QStringLiteral("Infonoten")};
        // The last argument answers the append question. With false the file is written fresh, so
        // appended and inFile both count the three students, including the one with an empty
        // grade.
        const SkExportResult result = exportSkGrades(state, sheet, test, request, false);
        QVERIFY(result.done);
        QCOMPARE(result.appended, 3);
        QCOMPARE(result.inFile, 3);
        // The comparison is byte for byte, so any change to header, field layout or value
        // formatting must be matched in the fixture file.
        QCOMPARE(TestFiles::readBytes(exportFile(medium.path())),
                 TestFiles::readBytes(TestFiles::dataFolder(QStringLiteral("sk-export/ZEUG_EXP.DBF"))));
    }

    // Two classes in one run collect in one file; No to the append question replaces it.
    void exportAppendsAndReplaces()
    {
        QTemporaryDir medium;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wBerg, Ida", "mOtt, Max"}, {"1", "2"});
        NameTest test;
        test.build(state.roster, {}, false);
        SkExportRequest request{medium.path(), QStringLiteral("RS07A"), QStringLiteral("Deutsch"),
                                QStringLiteral("Ganze Noten")};
        // With no export file yet, answering true still creates one.
        QVERIFY(exportSkGrades(state, sheet, test, request, true).done); // no file yet: created
        FinalGradeSheet other;
        fillRoster(state, other, {"wAb, Cd", "mEf, Gh", "mIj, Kl"}, {"3", "4", "5"});
        // The name test is rebuilt because its rows belong to the roster that fillRoster just
        // replaced.
        test.build(state.roster, {}, false);
        request.classDesignation = QStringLiteral("RS07B");
        const SkExportResult second = exportSkGrades(state, other, test, request, true);
        QCOMPARE(second.appended, 3);
        QCOMPARE(second.inFile, 5);
        QByteArray file = TestFiles::readBytes(exportFile(medium.path()));
        // The file holds a 290-byte header and 98-byte records; each record's data begins one byte
        // in, with the class designation first and the surname at data offset 14. The 2 * 98 skips
        // the two RS07A records, so the first appended record carries RS07B and "Ab".
        QCOMPARE(file.size(), 290 + 5 * 98);
        QCOMPARE(file.mid(290 + 1, 5), QByteArray("RS07A"));
        QCOMPARE(file.mid(290 + 2 * 98 + 1 + 14, 2), QByteArray("Ab"));
        QCOMPARE(file.mid(290 + 2 * 98 + 1, 5), QByteArray("RS07B"));

        // Answering false replaces the file, so only the three current records remain. No prompt
        // is shown for either answer.
        QVERIFY(exportSkGrades(state, other, test, request, false).done);
        file = TestFiles::readBytes(exportFile(medium.path()));
        QCOMPARE(recordCount(file), 3u);
        QCOMPARE(file.size(), 290 + 3 * 98);
        QVERIFY(prompter.shown.isEmpty());
    }

    void exportRefusesForeignFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray other;
        QList<DbfField> fields = skExportFields();
        // Each row is a file that must not be appended to. In "other fields" field 3 differs in
        // length. In "shorter than its count" the header says 2 records but holds one. In the
        // last, the header's 65534 records plus two students would exceed the 16-bit count of
        // 65535.
        fields[3].length = 24;
        createDbfFile(fields, other);
        QTest::newRow("other fields") << other;
        QByteArray shortFile;
        createDbfFile(skExportFields(), shortFile);
        appendDbfRecord(shortFile, QByteArray(97, 'x'));
        shortFile[4] = 2;
        QTest::newRow("shorter than its count") << shortFile;
        QByteArray full;
        createDbfFile(skExportFields(), full);
        full[4] = char(0xFE);
        full[5] = char(0xFF);
        full.append(QByteArray(98 * 65534, ' '));
        QTest::newRow("count would pass 65535") << full;
    }

    void exportRefusesForeignFile()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir medium;
        QDir(medium.path()).mkpath(QStringLiteral("SK-Export/SKNV-Noten"));
        TestFiles::writeBytes(exportFile(medium.path()), file);
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wBerg, Ida", "mOtt, Max"}, {"1", "2"});
        NameTest test;
        test.build(state.roster, {}, false);
        // Exactly this message is expected, answered with Ok, and the file must stay byte for byte
        // as it was.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Die vorhandene Exportdatei kann nicht ergänzt werden."));
        const SkExportRequest request{medium.path(), QStringLiteral("RS07A"), QStringLiteral("Deutsch"),
                                      QStringLiteral("Ganze Noten")};
        QVERIFY(!exportSkGrades(state, sheet, test, request, true).done);
        QVERIFY(prompter.done());
        QCOMPARE(TestFiles::readBytes(exportFile(medium.path())), file);
    }

    // Appending gives the bytes appends in place give: what lay after the records stays.
    void exportAppendKeepsTrailingBytes()
    {
        QByteArray file;
        createDbfFile(skExportFields(), file);
        // The 300 bytes of 'z' lie after the header of an empty file, where records would go.
        file.append(QByteArray(300, 'z'));
        QByteArray built;
        QVERIFY(buildSkExportFile(&file, {QStringList{"A"}}, built));
        QCOMPARE(built.size(), file.size());
        // The one record is written in place at 290 (flag blank, then "A") and covers 98 of the
        // 300 bytes. The remaining 202 stay, and the size does not change.
        QCOMPARE(built.mid(290, 2), QByteArray(" A"));
        QCOMPARE(built.mid(388), QByteArray(202, 'z'));
    }

    void regressionFailedExportReportsSuccess()
    {
        QTemporaryDir medium;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        WorkingState state(prompter, files);
        FinalGradeSheet sheet;
        fillRoster(state, sheet, {"wBerg, Ida"}, {"1"});
        NameTest test;
        test.build(state.roster, {}, false);
        const SkExportRequest request{medium.path(), QStringLiteral("RS07A"), QStringLiteral("Deutsch"),
                                      QStringLiteral("Ganze Noten")};
        // The first export creates the file, giving a known state to compare against after the
        // failure.
        QVERIFY(exportSkGrades(state, sheet, test, request, false).done);
        const QByteArray before = TestFiles::readBytes(exportFile(medium.path()));
        // The commit step now fails for ZEUG_EXP. The scripted Cancel answers the failure prompt,
        // and the Ok then confirms the export error; done must be false and the file keep its
        // earlier bytes.
        files.failAt(FaultyFileIo::Step::Commit, QStringLiteral("ZEUG_EXP"));
        prompter.expect(Prompter::Answer::Cancel);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Fehler beim Export!"));
        QVERIFY(!exportSkGrades(state, sheet, test, request, true).done);
        QVERIFY(prompter.done());
        QCOMPARE(TestFiles::readBytes(exportFile(medium.path())), before);
    }

    void printSpacing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("mm");
        // The rows fix "4" and "x" to 5,0 mm and "20" to 13,0 mm. "6,3" and "5.08" pass through,
        // so a decimal comma and a decimal point are both read.
        QTest::newRow("4") << "4" << 5.0;
        QTest::newRow("20") << "20" << 13.0;
        QTest::newRow("6,3") << "6,3" << 6.3;
        QTest::newRow("5.08") << "5.08" << 5.08;
        QTest::newRow("no number") << "x" << 5.0;
    }

    void printSpacing()
    {
        QFETCH(QString, text);
        QFETCH(double, mm);
        QCOMPARE(finalGradeSpacingMm(text), mm);
    }

    void printDate()
    {
        // The day and month are two-digit padded, followed by a German month abbreviation ("Mrz",
        // "Dez", "Mai") and a four-digit year.
        QCOMPARE(finalGradePrintDate(QDate(2007, 3, 5)), QStringLiteral("05.Mrz.2007"));
        QCOMPARE(finalGradePrintDate(QDate(2026, 12, 14)), QStringLiteral("14.Dez.2026"));
        QCOMPARE(finalGradePrintDate(QDate(2008, 5, 1)), QStringLiteral("01.Mai.2008"));
    }

    // 35 students fit on the first page at 6,3 mm; the 36th starts page 2 under "Seite 2".
    void printPages()
    {
        PrintFixture f(36);
        FinalGradeSheet sheet;
        for (int s = 1; s <= 36; ++s) {
            // Zero-padded numbers make every name unique, so findText finds exactly the intended
            // student.
            f.state->roster.students[s].nameField = QStringLiteral("mName%1, Kim").arg(s, 2, 10, QLatin1Char('0'));
            f.setOverall(s, 246);
            sheet.rows[s - 1].rowStudent = s;
            sheet.rows[s - 1].finalGradeText = QStringLiteral("2-3");
        }
        // Exactly one page break is scripted, and its prompt must be answered before page 2
        // prints.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Nächste Seite!"));
        printFinalGrades(*f.state, sheet, QStringLiteral("6,3"), 0);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.printer.documentsEnded, 2);
        const auto *last = f.printer.findText(QStringLiteral("Name35, Kim"));
        QVERIFY(last);
        QCOMPARE(last->document, 1);
        // Rows start at y 55 and step by the spacing, so student 35 (row index 34) sits at 55 +
        // 6,3 × 34 = 269,2 mm, the last row of page 1. Student 36 starts again at 55 on the second
        // document.
        QCOMPARE(last->y, 55 + 6.3 * 34);
        const auto *next = f.printer.findText(QStringLiteral("Name36, Kim"));
        QCOMPARE(next->document, 2);
        QCOMPARE(next->y, 55.0);
        const auto *page2 = f.printer.findText(QStringLiteral("Seite 2"));
        QVERIFY(page2);
        QCOMPARE(page2->document, 2);
        // Only continuation pages carry a page number, at the left margin x 22.
        QCOMPARE(page2->x, 22.0);
        QVERIFY(!f.printer.findText(QStringLiteral("Seite 1")));
        QCOMPARE(f.printer.findText(QStringLiteral("2,4"))->x, 65.0);
        QCOMPARE(f.printer.findText(QStringLiteral("Schnitt"))->y, 48.0);
        // Every ruled line spans from x 22 to x 162.
        for (const auto &line : f.printer.lines()) {
            QCOMPARE(line.x, 22.0);
            QCOMPARE(line.x2, 162.0);
        }
    }

    void printOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // "f" counts with "w" among the girls. The sort ignores case and reads Ä like A, so Ärger
        // comes before berg and Zahn in mixed order.
        QTest::newRow("mixed") << 0 << QStringList{"Ärger, Tom", "berg, Ida", "Zahn, Eva"};
        QTest::newRow("girls first") << 1 << QStringList{"berg, Ida", "Zahn, Eva", "Ärger, Tom"};
        QTest::newRow("boys first") << 2 << QStringList{"Ärger, Tom", "berg, Ida", "Zahn, Eva"};
    }

    void printOrder()
    {
        QFETCH(int, order);
        QFETCH(QStringList, names);
        PrintFixture f(3);
        FinalGradeSheet sheet;
        const QStringList fields = {"wZahn, Eva", "mÄrger, Tom", "fberg, Ida"};
        for (int s = 1; s <= 3; ++s) {
            f.state->roster.students[s].nameField = fields[s - 1];
            sheet.rows[s - 1].rowStudent = s;
        }
        printFinalGrades(*f.state, sheet, QStringLiteral("5"), order);
        QStringList printed;
        for (const auto &item : f.printer.texts()) {
            // Texts at the left margin from the first row's y 55 on are the name column, which
            // gives the printed order.
            if (item.x == 22 && item.y >= 55)
                printed << item.text;
        }
        QCOMPARE(printed, names);
    }

    void tipPage()
    {
        RecordingPrintDevice printer;
        printSkTips(printer);
        QCOMPARE(printer.documentsEnded, 1);
        // The title is the first text, at y 20 in size 12. The body starts with the second text in
        // size 10, and the page ends with the closing remark.
        const auto *title = printer.findText(QStringLiteral("Noten direkt in das Programm SK-Zeugnis übertragen"));
        QVERIFY(title);
        QCOMPARE(title->y, 20.0);
        QCOMPARE(title->size, 12.0);
        const QList<RecordingPrintDevice::Item> texts = printer.texts();
        QVERIFY(texts[1].text.startsWith(QStringLiteral("Zum Halbjahr und zum Endzeugnis müssen Ihre Noten in das Zeugnisprogramm SK-Zeugnis übertragen werden.")));
        QCOMPARE(texts[1].size, 10.0);
        QCOMPARE(texts.last().text, QStringLiteral("Diese Anleitung ist komplizierter als der Export selbst :-)"));
    }
};

// Runs the tests without creating a widget application, since no slot here opens a window.
QTEST_GUILESS_MAIN(TestReportExport)
#include "test_reportexport.moc"
