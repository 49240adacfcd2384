/*
 * Tests the student import of the class folder: dBASE exports through importDbfStudents, IMP and
 * sibling class files through importClassFiles, and the helpers that pick presets, list candidate
 * files and clear the folder before an import. Most tests build a ClassFolder fixture, queue the
 * expected prompts on its prompter, run one import, then compare the report with the class files
 * left on disk. The report is rendered by results() as one string per line. Tests that need a
 * failing file step build their own WorkingState over FaultyFileIo and a ScriptedPrompter. Each
 * expected prompt is queued before the call that shows it, and prompter.done() checks that none
 * was left over.
 */
#include <QDir>
#include <QTest>

#include "classes/classfile.h"
#include "classes/classimport.h"
#include "classfixture.h"
#include "dbffixture.h"
#include "faultyfileio.h"
#include "platform/textcodec.h"
#include "testfiles.h"

namespace {

// Closing message of an import. Tests queue it as the Ok prompt expected at the end, and some
// append the count of skipped records to it.
const QString kBeendet = QStringLiteral("Import beendet.");

// A record of the export file: surname, first name, sex, birth date, nationality, religion,
// class, teacher.
QStringList student(const QString &surname, const QString &first, const QString &sex,
                    const QString &klasse, const QString &birth = QStringLiteral("19950312"),
                    const QString &teacher = QString())
{
    // Nationality and religion are fixed to D and ev, so tests that read those fields back from a
    // written class file expect exactly these values. A blank birth date or an empty teacher is
    // passed through unchanged.
    return {surname, first, sex, birth, QStringLiteral("D"), QStringLiteral("ev"), klasse, teacher};
}

// Renders a report as one string per line so a whole import can be compared at once. For example,
// n 1, result added, class 7a, number 1 and name field mMüller, Jürgen give "1 added 7a 1 mMüller,
// Jürgen". A line without number and name ends in two spaces, as in "4 level 10b  ".
QStringList results(const ImportReport &report)
{
    QStringList lines;
    for (const ImportLine &line : report.lines)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(line.n)
                     .arg(importResultName(line.result), line.className, line.number, line.nameField);
    return lines;
}

// Five lines per student of a 5PlusWin file, in the DOS code page.
void writeImp(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        TextCodec::appendLine(bytes, TextCodec::convertAnsiToDos(line));
    TestFiles::writeBytes(path, bytes);
}

} // namespace

// Qt Test case for the import functions. Each private slot runs as one test, and a slot ending in
// _data supplies the rows for the slot of the same name.
class TestClassImport : public QObject
{
    Q_OBJECT

private:
    // Imports `records` as an SKTRANS file of the import folder "in" with its preset.
    ImportReport importRecords(ClassFolder &f, const QList<QStringList> &records,
                               DbfAssignment assignment = presetAssignment(DbfPreset::Sktrans))
    {
        // The DBF goes into a subfolder so that the program folder holds only what the import
        // writes; several tests compare its complete file list.
        QDir(f.dir.path()).mkpath(QStringLiteral("in"));
        const QString path = f.path(QStringLiteral("in/SKTRANS.DBF"));
        // Records are always written under the SKTRANS field layout. A different assignment
        // therefore changes only which of these columns the import reads.
        TestFiles::writeBytes(path, DbfFixture::file(DbfFixture::sktransFields(), records));
        return importDbfStudents(f.state, path, assignment);
    }

private slots:
    // Preset choice by file name: case is ignored, rs2007.dbf gets the Rs preset, and bestand.dbf
    // gets no preset even though a Bestand preset exists.
    void presetsFollowTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("preset");
        QTest::newRow("SKTRANS.DBF") << QStringLiteral("SKTRANS.DBF") << int(DbfPreset::Sktrans);
        QTest::newRow("sktrans.dbf") << QStringLiteral("sktrans.dbf") << int(DbfPreset::Sktrans);
        QTest::newRow("rs2007.dbf") << QStringLiteral("rs2007.dbf") << int(DbfPreset::Rs);
        QTest::newRow("bestand.dbf") << QStringLiteral("bestand.dbf") << int(DbfPreset::None);
        QTest::newRow("schueler.dbf") << QStringLiteral("schueler.dbf") << int(DbfPreset::None);
    }

    void presetsFollowTheFileName()
    {
        QFETCH(QString, name);
        QFETCH(int, preset);
        // The enum is compared as int because the data column stores it as int.
        QCOMPARE(int(presetForFileName(name)), preset);
    }

    void presetColumns()
    {
        using T = DbfAssignment;
        // The presets differ in the columns for religion, nationality, sex and birth date. All
        // three read the class from KLASSE and leave teacher and telephone unassigned, as the loop
        // checks.
        const DbfAssignment sk = presetAssignment(DbfPreset::Sktrans);
        const DbfAssignment rs = presetAssignment(DbfPreset::Rs);
        const DbfAssignment backup = presetAssignment(DbfPreset::Bestand);
        QCOMPARE(sk.fields[T::Religion], QStringLiteral("RELUNTER"));
        QCOMPARE(rs.fields[T::Religion], QString());
        QCOMPARE(rs.fields[T::Nationality], QStringLiteral("STAATSANGE"));
        QCOMPARE(backup.fields[T::Sex], QStringLiteral("SEX"));
        QCOMPARE(backup.fields[T::BirthDate], QStringLiteral("GEB_DATUM"));
        QCOMPARE(backup.fields[T::Nationality], QString());
        for (const DbfAssignment &a : {sk, rs, backup}) {
            QCOMPARE(a.fields[T::Class], QStringLiteral("KLASSE"));
            QCOMPARE(a.fields[T::Teacher], QString());
            QCOMPARE(a.fields[T::Telephone], QString());
        }
    }

    // Class values, levels, sex values, dates and letters in one file.
    void recordsBecomeStudentsOfTheirClasses()
    {
        ClassFolder f;
        // With 9 as the highest grade level, 10b is refused as a level. Sport is refused as a
        // level too.
        f.state.settings.highestGradeLevel = 9;
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        const ImportReport report = importRecords(
            f, {student(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("M"),
                        QStringLiteral("RS7a")),
                student(QStringLiteral("Adler"), QStringLiteral("Ute"), QStringLiteral("W"),
                        QStringLiteral("7a"), QStringLiteral("        ")),
                student(QStringLiteral("Zorn"), QStringLiteral("Udo"), QStringLiteral("0"),
                        QStringLiteral("rs 7A")),
                student(QStringLiteral("Bär"), QStringLiteral("Ina"), QStringLiteral("2"),
                        QStringLiteral("10b")),
                student(QStringLiteral("Kurz"), QStringLiteral("Ali"), QStringLiteral("m"),
                        QStringLiteral("Sport")),
                student(QStringLiteral("Leer"), QStringLiteral("Eva"), QStringLiteral("w"),
                        QString()),
                student(QStringLiteral("Quer"), QStringLiteral("Eva"), QStringLiteral("w"),
                        QStringLiteral("8a/b")),
                student(QStringLiteral("*Weiß"), QStringLiteral("Öz"), QStringLiteral("männlich"),
                        QStringLiteral("8b"))});
        QVERIFY(report.done);
        // RS7a and rs 7A lose their prefix, the leading star of *Weiß is dropped, and männlich
        // maps to m. Student numbers run on across classes, so 8b gets 4. The report keeps the
        // spelling 7A while the file is 7a07.quk. An empty class gives noclass, and 8a/b gives
        // badclass.
        QCOMPARE(results(report),
                 (QStringList{QStringLiteral("1 added 7a 1 mMüller, Jürgen"),
                              QStringLiteral("2 added 7a 2 fAdler, Ute"),
                              QStringLiteral("3 added 7A 3 mZorn, Udo"),
                              QStringLiteral("4 level 10b  "), QStringLiteral("5 level Sport  "),
                              QStringLiteral("6 noclass   "), QStringLiteral("7 badclass 8a/b  "),
                              QStringLiteral("8 added 8b 4 mWeiß, Öz")}));
        // The count of one matches the single badclass line. The noclass and level lines are not
        // counted in this message.
        QCOMPARE(f.prompter.shown.last().text,
                 kBeendet + QStringLiteral("\n1 Datensätze ohne gültige Klassenbezeichnung wurden "
                                           "übergangen."));
        // Names come back sorted with the sex letter in front, so fAdler precedes mMüller even
        // though Müller was imported first.
        QCOMPARE(f.namesInFile(QStringLiteral("7a07.quk")),
                 (QStringList{QStringLiteral("fAdler, Ute"), QStringLiteral("mMüller, Jürgen"),
                              QStringLiteral("mZorn, Udo")}));
        const QStringList lines = TestFiles::readLines(f.path(QStringLiteral("7a07.quk")));
        // The second line of a class file is the teacher header. NN is written when no teacher
        // column is assigned.
        QCOMPARE(lines[1], QStringLiteral("NN"));
        // Field 3 is the birth date. The blank value gives an empty field, and the default
        // year-month-day digits are written as day.month.year. Fields 4 and 5 hold nationality and
        // religion from the record, and field 10 is expected to be 0.
        QCOMPARE(f.fieldInFile(QStringLiteral("7a07.quk"), 1, 3), QString()); // blank date
        QCOMPARE(f.fieldInFile(QStringLiteral("7a07.quk"), 2, 3), QStringLiteral("12.03.1995"));
        QCOMPARE(f.fieldInFile(QStringLiteral("7a07.quk"), 2, 4), QStringLiteral("D"));
        QCOMPARE(f.fieldInFile(QStringLiteral("7a07.quk"), 2, 5), QStringLiteral("ev"));
        QCOMPARE(f.fieldInFile(QStringLiteral("7a07.quk"), 2, 10), QStringLiteral("0"));
        // A refused record creates no class file. Only classes that received a student join the
        // class list.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("10b07.quk"))));
        QCOMPARE(f.state.classList, (QStringList{QStringLiteral("7a"), QStringLiteral("8b")}));
        QVERIFY(f.prompter.done());
    }

    // Regression: a class value in upper case created "6C07.quk", while every other way of
    // creating a class names it in lower case; a restore then met two spellings of one class.
    void aNewClassIsNamedInLowerCase()
    {
        ClassFolder f;
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        // The spellings 6C and 6c must end up in one lower-case file that holds both students.
        importRecords(f, {student(QStringLiteral("Ott"), QStringLiteral("Kim"), QStringLiteral("m"),
                                  QStringLiteral("6C")),
                          student(QStringLiteral("Alt"), QStringLiteral("Bo"), QStringLiteral("m"),
                                  QStringLiteral("6c"))});
        // Listing every .quk file shows that no upper-case 6C07.quk was created next to 6c07.quk.
        QCOMPARE(QDir(f.path(QString())).entryList({QStringLiteral("*.quk")}, QDir::Files),
                 QStringList{QStringLiteral("6c07.quk")});
        QCOMPARE(f.namesInFile(QStringLiteral("6c07.quk")),
                 (QStringList{QStringLiteral("mAlt, Bo"), QStringLiteral("mOtt, Kim")}));
    }

    void sexValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("letter");
        // With sort order 1, the values M, m, 0, männlich and a leading-space m give m. Every
        // other value shown gives f, including empty and x. With sort order 0, the prefix for W is
        // w instead.
        for (const char *male : {"M", "m", "0", "männlich", " m"})
            QTest::newRow(male) << QString::fromUtf8(male) << 1 << QStringLiteral("m");
        for (const char *female : {"W", "1", "2", "", "x"})
            QTest::newRow(female) << QString::fromUtf8(female) << 1 << QStringLiteral("f");
        QTest::newRow("W sorted without sex") << QStringLiteral("W") << 0 << QStringLiteral("w");
    }

    void sexValues()
    {
        QFETCH(QString, value);
        QFETCH(int, order);
        QFETCH(QString, letter);
        ClassFolder f;
        // The order is set before the import because it decides which prefix letter is written.
        f.state.settings.studentSortOrder = qint16(order);
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        importRecords(f, {student(QStringLiteral("Ott"), QStringLiteral("Kim"), value,
                                  QStringLiteral("6c"))});
        QCOMPARE(f.namesInFile(QStringLiteral("6c07.quk")),
                 QStringList{letter + QStringLiteral("Ott, Kim")});
    }

    void repeatedImportAddsOnlyNewcomers()
    {
        ClassFolder f;
        // The existing student numbered 17 makes the next imported number 18.
        f.writeClass(QStringLiteral("7a07.quk"), QStringLiteral("Frau Alt"),
                     {QStringLiteral("mAlt, Max| 17")});
        // The class file is written before the class list is refreshed, so the import starts with
        // 7a already present.
        f.listClasses();
        const QList<QStringList> first = {
            student(QStringLiteral("Berg"), QStringLiteral("Ben"), QStringLiteral("m"), QStringLiteral("7a")),
            student(QStringLiteral("Cox"), QStringLiteral("Cy"), QStringLiteral("m"), QStringLiteral("7b"))};
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        QCOMPARE(results(importRecords(f, first)),
                 (QStringList{QStringLiteral("1 added 7a 18 mBerg, Ben"),
                              QStringLiteral("2 added 7b 19 mCox, Cy")}));
        // The second run repeats both records and adds Berg, Ben with another birth date. The
        // repeats are reported as duplicates without a number. The differing birth date makes a
        // new student, numbered 20.
        QList<QStringList> second = first;
        second << student(QStringLiteral("Berg"), QStringLiteral("Ben"), QStringLiteral("m"),
                          QStringLiteral("7a"), QStringLiteral("19960101"));
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        QCOMPARE(results(importRecords(f, second)),
                 (QStringList{QStringLiteral("1 duplicate 7a  mBerg, Ben"),
                              QStringLiteral("2 duplicate 7b  mCox, Cy"),
                              QStringLiteral("3 added 7a 20 mBerg, Ben")}));
        // A repeated import keeps the existing teacher header. It leaves 7a with Alt plus the two
        // Berg entries.
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("7a07.quk")))[1], QStringLiteral("Frau Alt"));
        QCOMPARE(f.namesInFile(QStringLiteral("7a07.quk")).size(), 3);
    }

    void aFullClassTakesNoMore()
    {
        ClassFolder f;
        // 39 students leave room for exactly one more. The first Neu record fills 5a to 40, and
        // the next two are refused as full. The 5b record still goes through and takes number 41.
        f.writeClass(QStringLiteral("5a07.quk"), QString(), numberedStudents(39));
        f.listClasses();
        QList<QStringList> records;
        for (int i = 0; i < 3; ++i)
            records << student(QStringLiteral("Neu%1").arg(i), QStringLiteral("A"), QStringLiteral("w"),
                               QStringLiteral("5a"));
        records << student(QStringLiteral("Anders"), QStringLiteral("B"), QStringLiteral("w"),
                           QStringLiteral("5b"), QStringLiteral("19950312"), QStringLiteral("Herr Rot"));
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        const QStringList lines = results(importRecords(f, records));
        QCOMPARE(lines.value(0), QStringLiteral("1 added 5a 40 fNeu0, A"));
        QCOMPARE(lines.value(1), QStringLiteral("2 full 5a  "));
        QCOMPARE(lines.value(2), QStringLiteral("3 full 5a  "));
        QCOMPARE(lines.value(3), QStringLiteral("4 added 5b 41 fAnders, B"));
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")).size(), 40);
        // The teacher is only written when assigned.
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("5b07.quk")))[1], QStringLiteral("NN"));
        // Assigning a column to Teacher makes the record's teacher value the header of the new
        // class file.
        DbfAssignment withTeacher = presetAssignment(DbfPreset::Sktrans);
        withTeacher.fields[DbfAssignment::Teacher] = QStringLiteral("LEHRER");
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        importRecords(f, {student(QStringLiteral("Zweit"), QStringLiteral("C"), QStringLiteral("w"),
                                  QStringLiteral("5c"), QStringLiteral("19950312"),
                                  QStringLiteral("Herr Rot"))},
                      withTeacher);
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("5c07.quk")))[1], QStringLiteral("Herr Rot"));
    }

    void aFileWithoutRecordsStillEnds()
    {
        ClassFolder f;
        f.prompter.expect(Prompter::Answer::Ok, kBeendet);
        // An empty file still shows the closing message exactly once and counts as finished.
        const ImportReport report = importRecords(f, {});
        QVERIFY(report.done);
        QVERIFY(report.lines.isEmpty());
        QCOMPARE(f.prompter.shown.size(), 1);
    }

    void refusals_data()
    {
        // emptied names the assignment field to clear, or -1 for none. transaction marks a student
        // transaction as open.
        QTest::addColumn<int>("emptied");
        QTest::addColumn<bool>("transaction");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // A valid one-record file, so in every row but the last the refusal comes from the
        // assignment or the state.
        const QByteArray good = DbfFixture::file(DbfFixture::sktransFields(), {student(
            QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("m"), QStringLiteral("7a"))});
        QTest::newRow("no class") << int(DbfAssignment::Class) << false << good
                                  << QStringLiteral("Ohne das Feld \"Klasse\" kann kein Import stattfinden.");
        // Clearing any of fields 0 to 2 gives the same message. The row name comes from
        // dbfTargetKeyword.
        for (int k : {0, 1, 2})
            QTest::newRow(qPrintable(dbfTargetKeyword(k))) << k << false << good
                << QStringLiteral("Die ersten drei Felder *müssen* zugeordnet sein!");
        QTest::newRow("student transaction") << -1 << true << good
                                             << QStringLiteral("Zuerst Schülertransaktion beenden!");
        // Five bytes cannot hold a dBASE header, so the file is refused as invalid.
        QTest::newRow("no dBASE file") << -1 << false << QByteArray("short")
                                       << QStringLiteral("Die Datei \"x.dbf\" ist keine gültige dBASE-Datei.");
    }

    void refusals()
    {
        QFETCH(int, emptied);
        QFETCH(bool, transaction);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ClassFolder f;
        f.state.studentTransactionOpen = transaction;
        DbfAssignment assignment = presetAssignment(DbfPreset::Sktrans);
        if (emptied >= 0)
            assignment.fields[emptied].clear();
        TestFiles::writeBytes(f.path(QStringLiteral("x.dbf")), bytes);
        f.prompter.expect(Prompter::Answer::Ok, message);
        const ImportReport report = importDbfStudents(f.state, f.path(QStringLiteral("x.dbf")), assignment);
        // Each refusal shows only its own message, reports not done and writes nothing: x.dbf
        // stays the only file.
        QVERIFY(!report.done);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.dbf")});
    }

    // Cancel at a file error prompt ends the import; what was saved stays, the previous class is
    // loaded again.
    void cancelAtAFileErrorEndsTheImport()
    {
        // A hand-built state replaces ClassFolder because the file layer must fail on cue.
        FaultyFileIo files;
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        WorkingState state(prompter, files);
        state.programFolder = dir.path() + QLatin1Char('/');
        // School year 07 gives the 07 suffix of every class file name.
        state.settings.schoolYear = QStringLiteral("07");
        TestFiles::writeLines(dir.filePath(QStringLiteral("9z07.quk")),
                              {QStringLiteral(" 0 "), QStringLiteral("Alt")});
        reloadClassList(state);
        state.activeClass = QStringLiteral("9z");
        // 9z is loaded first so the test can check that it is active again after the import stops.
        QVERIFY(loadClass(state));
        const QString path = dir.filePath(QStringLiteral("SKTRANS.DBF"));
        TestFiles::writeBytes(path, DbfFixture::file(DbfFixture::sktransFields(),
            {student(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("7a")),
             student(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("m"), QStringLiteral("7b")),
             student(QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("m"), QStringLiteral("7a"))}));
        // Creating the 7b07 file fails, and the Cancel answer to the error prompt stops the import
        // before record 3. The second 7a student is therefore never added.
        files.failAt(FaultyFileIo::Step::Create, QStringLiteral("7b07"));
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("7b07"));
        const ImportReport report =
            importDbfStudents(state, path, presetAssignment(DbfPreset::Sktrans));
        QVERIFY(!report.done);
        // Only the first record is reported. What it saved stays on disk, and 9z is active again
        // with its header Alt.
        QCOMPARE(results(report), QStringList{QStringLiteral("1 added 7a 1 mA, A")});
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("7a07.quk"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("7b07.quk"))));
        QCOMPARE(state.activeClass, QStringLiteral("9z"));
        QCOMPARE(state.roster.classHeader, QStringLiteral("Alt"));
    }

    void impFiles()
    {
        ClassFolder f;
        QDir(f.dir.path()).mkpath(QStringLiteral("in"));
        // Five lines per student: surname, first name, sex, class, religion. The trailing Rest
        // makes no full record and yields no report line. Surrounding spaces are trimmed, as
        // Jürgen and rk show, and an empty sex gives f.
        writeImp(f.path(QStringLiteral("in/xa.imp")),
                 {QStringLiteral("Müller"), QStringLiteral("Jürgen "), QStringLiteral("männlich"),
                  QStringLiteral("10a"), QStringLiteral(" rk "),
                  QStringLiteral("Öz"), QStringLiteral("Ayla"), QString(), QStringLiteral("10a"),
                  QStringLiteral("ev"),
                  QStringLiteral("Rest")});
        writeImp(f.path(QStringLiteral("in/5B.IMP")),
                 {QStringLiteral("Klein"), QStringLiteral("Eva"), QStringLiteral("W"),
                  QStringLiteral("5b"), QString(),
                  QStringLiteral("Groß"), QStringLiteral("Tom"), QStringLiteral("M"),
                  QStringLiteral("5b"), QString(),
                  QStringLiteral("Eins"), QStringLiteral("Ida"), QStringLiteral("1"),
                  QStringLiteral("5b"), QString()});
        // The listing is sorted, upper case before lower. The import follows the order of the list
        // it is given, though: n starts at 1 again for each file while student numbers run on.
        QCOMPARE(impFilesIn(f.state, f.path(QStringLiteral("in"))),
                 (QStringList{QStringLiteral("5B.IMP"), QStringLiteral("xa.imp")}));
        const ImportReport report = importClassFiles(
            f.state, ClassFileKind::Imp, f.path(QStringLiteral("in")),
            {QStringLiteral("xa.imp"), QStringLiteral("5B.IMP")});
        QVERIFY(report.done);
        QCOMPARE(results(report),
                 (QStringList{QStringLiteral("1 added 10a 1 mMüller, Jürgen"),
                              QStringLiteral("2 added 10a 2 fÖz, Ayla"),
                              QStringLiteral("1 added 5b 3 fKlein, Eva"),
                              QStringLiteral("2 added 5b 4 mGroß, Tom"),
                              QStringLiteral("3 added 5b 5 fEins, Ida")}));
        QCOMPARE(f.namesInFile(QStringLiteral("10a07.quk")),
                 (QStringList{QStringLiteral("fÖz, Ayla"), QStringLiteral("mMüller, Jürgen")}));
        QCOMPARE(f.fieldInFile(QStringLiteral("10a07.quk"), 2, 5), QStringLiteral("rk"));
        // IMP classes get an empty teacher header rather than NN.
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("5b07.quk")))[1], QString());
        QCOMPARE(f.state.classList, (QStringList{QStringLiteral("10a"), QStringLiteral("5b")}));

        // An existing class is kept when the question is answered No, replaced on Yes.
        const QByteArray before = TestFiles::readBytes(f.path(QStringLiteral("5b07.quk")));
        f.prompter.expect(Prompter::Answer::No, QStringLiteral("Die Klasse 5b existiert schon."));
        QCOMPARE(results(importClassFiles(f.state, ClassFileKind::Imp, f.path(QStringLiteral("in")),
                                          {QStringLiteral("5B.IMP")})),
                 QStringList{QStringLiteral("0 kept 5b  ")});
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5b07.quk"))), before);
        QCOMPARE(f.prompter.shown.last().text,
                 QStringLiteral("Die Klasse 5b existiert schon.\nKlasse überschreiben?\nFalls zu "
                                "dieser Klasse schon Noten existieren, dürfen Sie *nicht* importieren!"));
        QCOMPARE(f.prompter.shown.last().title, QStringLiteral("IMP-Import"));
        // Yes replaces the class, which again holds three students. Their numbers continue from 6
        // rather than reusing 3 to 5.
        f.prompter.expect(Prompter::Answer::Yes);
        const QStringList again = results(importClassFiles(
            f.state, ClassFileKind::Imp, f.path(QStringLiteral("in")), {QStringLiteral("5B.IMP")}));
        QCOMPARE(again.value(0), QStringLiteral("1 added 5b 6 fKlein, Eva"));
        QCOMPARE(f.namesInFile(QStringLiteral("5b07.quk")).size(), 3);
        QVERIFY(f.prompter.done());
    }

    void impFileNamesThatNameNoClassAreRefused()
    {
        ClassFolder f;
        QDir(f.dir.path()).mkpath(QStringLiteral("in"));
        // The space in "a b" makes the designation invalid. The refusal is reported as badclass,
        // and no class file appears.
        writeImp(f.path(QStringLiteral("in/a b.imp")), {QStringLiteral("X")});
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("ist ungültig"));
        QCOMPARE(results(importClassFiles(f.state, ClassFileKind::Imp, f.path(QStringLiteral("in")),
                                          {QStringLiteral("a b.imp")})),
                 QStringList{QStringLiteral("0 badclass a b  ")});
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
    }

    // Class values of a dBASE file that could lead out of the program folder, or name no class
    // file at all, become no file: each record is skipped and counted in the closing message,
    // whatever level its leading digits give.
    void dbfClassValuesThatNameNoFile_data()
    {
        QTest::addColumn<QString>("klasse");
        QTest::newRow("parent folder") << QStringLiteral("../7a");
        QTest::newRow("parent after the level") << QStringLiteral("7a/../../x");
        QTest::newRow("backslash") << QStringLiteral("7a\\x");
        QTest::newRow("parent with backslash") << QStringLiteral("..\\7a");
        QTest::newRow("drive letter") << QStringLiteral("c:7a");
        QTest::newRow("drive root") << QStringLiteral("C:\\7a");
        QTest::newRow("absolute") << QStringLiteral("/tmp/7a");
        QTest::newRow("control inside") << QStringLiteral("7\x01" "a");
        QTest::newRow("eight characters") << QStringLiteral("7abcdefg");
        QTest::newRow("prefix then parent") << QStringLiteral("rs../7a");
        QTest::newRow("dots") << QStringLiteral("..");
    }
    void dbfClassValuesThatNameNoFile()
    {
        QFETCH(QString, klasse);
        ClassFolder f;
        f.prompter.expect(Prompter::Answer::Ok,
                          kBeendet + QStringLiteral("\n1 Datensätze ohne gültige Klassenbezeichnung "
                                                    "wurden übergangen."));
        const ImportReport report = importRecords(
            f, {student(QStringLiteral("Weg"), QStringLiteral("Ina"), QStringLiteral("w"), klasse),
                student(QStringLiteral("Da"), QStringLiteral("Tom"), QStringLiteral("m"), QStringLiteral("7a"))});
        QVERIFY(report.done);
        QCOMPARE(report.lines.size(), 2);
        QCOMPARE(report.lines[0].result, ImportResult::BadClass);
        // Only the invalid record is counted and skipped. The valid 7a record after it is still
        // imported.
        QCOMPARE(report.withoutValidClass, 1);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("7a07.quk")});
        QCOMPARE(f.namesInFile(QStringLiteral("7a07.quk")), QStringList{QStringLiteral("mDa, Tom")});
        // A leading rs is dropped from class values, so both the stripped value and its lower-case
        // form are checked as file names.
        const QString withoutPrefix = klasse.startsWith(QLatin1String("rs")) ? klasse.mid(2) : klasse;
        for (const QString &name : {withoutPrefix, withoutPrefix.toLower()})
            QVERIFY(!QFile::exists(QDir(f.dir.path()).filePath(name + QStringLiteral("07.quk"))));
        QVERIFY(f.prompter.done());
    }

    // IMP file names that could lead out of the import or program folder, or name no class, are
    // refused with the message of an invalid designation before anything is read or written.
    void impFileNamesOutsideTheFolders_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent folder") << QStringLiteral("../7a.imp");
        QTest::newRow("backslash parent") << QStringLiteral("..\\7a.imp");
        QTest::newRow("drive letter") << QStringLiteral("c:7a.imp");
        QTest::newRow("absolute") << QStringLiteral("/tmp/7a.imp");
        QTest::newRow("control character") << QStringLiteral("7a\x01.imp");
        QTest::newRow("eight characters") << QStringLiteral("7abcdefg.imp");
        QTest::newRow("dots") << QStringLiteral("...imp");
    }
    void impFileNamesOutsideTheFolders()
    {
        QFETCH(QString, fileName);
        FaultyFileIo files;
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        // Decoy 7a.imp files sit in the program folder and in its parent, so a name escaping the
        // import folder would find a readable file.
        QDir(dir.path()).mkpath(QStringLiteral("prog/in"));
        WorkingState state(prompter, files);
        state.programFolder = dir.filePath(QStringLiteral("prog/"));
        state.settings.schoolYear = QStringLiteral("07");
        const QString in = dir.filePath(QStringLiteral("prog/in/"));
        writeImp(dir.filePath(QStringLiteral("prog/7a.imp")), {QStringLiteral("X")});
        writeImp(dir.filePath(QStringLiteral("7a.imp")), {QStringLiteral("X")});
        // The queued text is only the start of the message. The full text is checked afterwards,
        // built with impClassDesignation.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Die Klassenbezeichnung \""));
        const ImportReport report = importClassFiles(state, ClassFileKind::Imp, in, {fileName});
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.last().text,
                 QStringLiteral("Die Klassenbezeichnung \"") + impClassDesignation(fileName)
                     + QStringLiteral("\" ist ungültig.\nErlaubt sind 1 bis 7 Buchstaben (A-Z, a-z) "
                                      "und Ziffern."));
        QCOMPARE(report.lines.size(), 1);
        QCOMPARE(report.lines[0].result, ImportResult::BadClass);
        // No file step may mention .imp, which shows the refusal comes before any read. Both
        // folders still hold only the decoys.
        QVERIFY(!files.steps().join(QLatin1Char(' ')).contains(QStringLiteral(".imp")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("7a.imp")});
        QCOMPARE(QDir(state.programFolder).entryList(QDir::Files), QStringList{QStringLiteral("7a.imp")});
    }

    // Designations of sibling class files that could lead out of either folder are refused with
    // their message and copy nothing; such files are not even listed.
    void siblingDesignationsOutsideTheFolders_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::newRow("parent folder") << QStringLiteral("../7a");
        QTest::newRow("backslash") << QStringLiteral("..\\7a");
        QTest::newRow("drive letter") << QStringLiteral("c:7a");
        QTest::newRow("absolute") << QStringLiteral("/tmp/7a");
        QTest::newRow("control character") << QStringLiteral("7\x7F" "a");
        QTest::newRow("eight characters") << QStringLiteral("7abcdefg");
        QTest::newRow("empty") << QString();
    }
    void siblingDesignationsOutsideTheFolders()
    {
        QFETCH(QString, designation);
        ClassFolder f;
        QDir(f.dir.path()).mkpath(QStringLiteral("in"));
        const QString in = f.path(QStringLiteral("in"));
        // Badly named class files in the import folder must be left out of the listing.
        for (const QString &odd : {QStringLiteral("7abcdefg07.quk"), QStringLiteral("7\x7F" "a07.quk"),
                                   QStringLiteral("..\\7a07.quk"), QStringLiteral("c:7a07.quk")})
            TestFiles::writeLines(QDir(in).filePath(odd), {QStringLiteral(" 0 ")});
        QCOMPARE(siblingClassesIn(f.state, in), QStringList());
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("ist ungültig"));
        const ImportReport report = importClassFiles(f.state, ClassFileKind::Sibling, in, {designation});
        QVERIFY(f.prompter.done());
        // The badclass line carries the designation as given, followed by an empty number and
        // name.
        QCOMPARE(results(report), QStringList{QStringLiteral("1 badclass ") + designation + QStringLiteral("  ")});
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
    }

    void aFullImpClassRefusesTheRest()
    {
        ClassFolder f;
        QStringList lines;
        // 41 students for one class: the fortieth fills it, and the forty-first is refused with
        // the full message and reported as Full.
        for (int i = 0; i < 41; ++i)
            lines << QStringLiteral("S%1").arg(i) << QStringLiteral("V") << QStringLiteral("m")
                  << QStringLiteral("6a") << QString();
        writeImp(f.path(QStringLiteral("6a.imp")), lines);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zielklasse ist voll!"));
        const ImportReport report = importClassFiles(f.state, ClassFileKind::Imp, f.dir.path(),
                                                     {QStringLiteral("6a.imp")});
        QCOMPARE(report.lines.last().result, ImportResult::Full);
        QCOMPARE(f.namesInFile(QStringLiteral("6a07.quk")).size(), 40);
    }

    // An IMP file that cannot be read leaves its class as it was.
    void unreadableImpFileLeavesTheClass()
    {
        FaultyFileIo files;
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        WorkingState state(prompter, files);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        TestFiles::writeLines(dir.filePath(QStringLiteral("5a07.quk")),
                              {QStringLiteral(" 0 "), QStringLiteral("Alt")});
        writeImp(dir.filePath(QStringLiteral("5a.imp")), {QStringLiteral("X")});
        reloadClassList(state);
        const QByteArray before = TestFiles::readBytes(dir.filePath(QStringLiteral("5a07.quk")));
        // Yes to the overwrite question comes first, then the read fails and Cancel ends the
        // import. The existing 5a file must stay byte for byte unchanged, so it is not touched
        // before the IMP file is read.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("5a.imp"));
        prompter.expect(Prompter::Answer::Yes, QStringLiteral("existiert schon"));
        prompter.expect(Prompter::Answer::Cancel);
        const ImportReport report = importClassFiles(state, ClassFileKind::Imp, state.programFolder,
                                                     {QStringLiteral("5a.imp")});
        QVERIFY(!report.done);
        QCOMPARE(TestFiles::readBytes(dir.filePath(QStringLiteral("5a07.quk"))), before);
    }

    void siblingClassFilesAreCopied()
    {
        ClassFolder f;
        QDir(f.dir.path()).mkpath(QStringLiteral("in"));
        // Upper-case source class file. Its header Quelle and student number 250 show up after the
        // copy.
        TestFiles::writeLines(f.path(QStringLiteral("in/7A07.QUK")),
                              {QStringLiteral(" 1 "), QStringLiteral("Quelle"), QStringLiteral("mA, B"),
                               QStringLiteral(" 250"), QString(), QString(), QString(), QString(),
                               QString(), QStringLiteral("0"), QString(), QStringLiteral("0")});
        // 8a06.quk belongs to another school year and 8-a07.quk has an invalid designation, so
        // only 7A is listed.
        TestFiles::writeLines(f.path(QStringLiteral("in/8a06.quk")), {QStringLiteral(" 0 ")});
        TestFiles::writeLines(f.path(QStringLiteral("in/8-a07.quk")), {QStringLiteral(" 0 ")});
        TestFiles::writeLines(f.path(QStringLiteral("7a07.quk")), {QStringLiteral(" 0 "), QStringLiteral("alt")});
        f.listClasses();
        // The cached last number of 12 must be discarded by the copy, since the copied file brings
        // a higher number.
        f.state.lastStudentNumber = 12;
        const QString in = f.path(QStringLiteral("in"));
        QCOMPARE(siblingClassesIn(f.state, in), QStringList{QStringLiteral("7A")});
        // 9x has no file and produces no report line. 7A overwrites the existing 7a07.quk under
        // the lower-case name.
        const ImportReport report = importClassFiles(f.state, ClassFileKind::Sibling, in,
                                                     {QStringLiteral("7A"), QStringLiteral("9x")});
        QCOMPARE(results(report), QStringList{QStringLiteral("1 copied 7A  ")});
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("7a07.quk")))[1], QStringLiteral("Quelle"));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("7A07.QUK"))));
        // -1 forces the next number to be worked out from the files: 250 plus one, written
        // right-aligned in four characters.
        QCOMPARE(f.state.lastStudentNumber, -1);
        QCOMPARE(nextStudentNumber(f.state), QStringLiteral(" 251"));
    }

    void importKinds_data()
    {
        // Each character of kinds is one flag of importKindsIn, in this order: class files, IMP
        // files, SKTRANS, BESTAND, and other names ending in dbf, as the rows show.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("only sktrans.dbf") << QStringList{QStringLiteral("sktrans.dbf")} << QStringLiteral("00100");
        QTest::newRow("capital names") << QStringList{QStringLiteral("SKTRANS.DBF"), QStringLiteral("BESTAND.DBF")}
                                       << QStringLiteral("00110");
        QTest::newRow("all") << QStringList{QStringLiteral("5a07.quk"), QStringLiteral("5a.imp"),
                                            QStringLiteral("sktrans.dbf"), QStringLiteral("bestand.dbf"),
                                            QStringLiteral("rs.dbf")}
                             << QStringLiteral("11111");
        // Names ending in imp or dbf count even without a dot.
        QTest::newRow("names ending without dot") << QStringList{QStringLiteral("ximp"), QStringLiteral("adbf")}
                                                  << QStringLiteral("01001");
        QTest::newRow("nothing") << QStringList{QStringLiteral("liesmich.txt")} << QStringLiteral("00000");
    }

    void importKinds()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, kinds);
        ClassFolder f;
        for (const QString &name : files)
            TestFiles::writeBytes(f.path(name), QByteArray("x"));
        QString found;
        for (bool kind : importKindsIn(f.state, f.dir.path()))
            found += kind ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(found, kinds);
        // A missing folder yields false for SKTRANS.
        QCOMPARE(importKindsIn(f.state, f.path(QStringLiteral("missing")))[2], false);
    }

    // Only the grade book's own files go, of every school year, into a kept folder.
    void deletingBeforeAnImportKeepsTheFiles()
    {
        ClassFolder f;
        // The class files and the m and d note files of two school years must move. The other
        // files must stay in place.
        const QStringList own = {QStringLiteral("5a07.quk"), QStringLiteral("5a06.quk"),
                                 QStringLiteral("m5a.n07"), QStringLiteral("d5a.n06")};
        const QStringList others = {QStringLiteral("initn2.quc"), QStringLiteral("notizen.n0x"),
                                    QStringLiteral("5a.imp"), QStringLiteral("q0000001.jpg")};
        // Each file holds its own name, so its copy in the kept folder can be matched to its
        // source.
        auto content = [](const QString &name) {
            return QByteArray(" 0 \r\n") + name.toLatin1() + QByteArray("\r\n");
        };
        for (const QString &name : own + others)
            TestFiles::writeBytes(f.path(name), content(name));
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        // The kept folder's name is built from the time passed in, as year-month-day
        // hour-minute-second. 0 is the expected return value.
        QCOMPARE(deleteAllBeforeImport(f.state, QDateTime(QDate(2007, 9, 3), QTime(14, 5))), 0);
        QStringList left = QDir(f.dir.path()).entryList(QDir::Files);
        QStringList expected = others;
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        const QDir kept(f.path(QStringLiteral("Vor dem Import 2007-09-03 14-05-00")));
        for (const QString &name : own)
            QCOMPARE(TestFiles::readBytes(kept.filePath(name)), content(name));
        // The class list and the active class are cleared after the files are moved.
        QVERIFY(f.state.classList.isEmpty());
        QVERIFY(f.state.activeClass.isEmpty());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestClassImport)
#include "test_classimport.moc"
