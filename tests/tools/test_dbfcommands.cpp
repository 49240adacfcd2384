/*
 * Runs the command-line tool as a separate process for its dbf and import commands and checks exit
 * code, standard output and standard error. The dbf tests read a written DBF from the test data,
 * either whole or with bytes cut off or overwritten. The import tests work on a fresh copy of the
 * gradelist-worked folder and import DBF, IMP and class files built in the temporary folder.
 * Standard output is compared as tab-separated lines, and class files are read back to see what
 * was stored.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../classes/dbffixture.h"
#include "foreignnames.h"
#include "platform/textcodec.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

QStringList lines(const QString &out)
{
    // Drops empty pieces, so the trailing newline adds no line and output with no text gives an
    // empty list; the damaged-file rows rely on this when they expect zero lines.
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString writtenFixture()
{
    return TestFiles::dataFolder(QStringLiteral("dbf-written/zeug_exp.dbf"));
}

} // namespace

class TestDbfCommands : public QObject
{
    Q_OBJECT

private:
    // Lasts as long as the test object, so each test clears or overwrites whatever name it reuses.
    QTemporaryDir m_dir;

    QString programFolder(const QString &name)
    {
        const QString folder = m_dir.filePath(name);
        // Removes what an earlier test or data row left under the same name, so each import starts
        // from the untouched worked example.
        QDir(folder).removeRecursively();
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), folder);
        return folder;
    }

private slots:
    void dbfPrintsRecordsAndStructure()
    {
        const ToolRun run = runTool({QStringLiteral("dbf"), writtenFixture()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // One heading line of field names, then one line per record in file order; the empty fifth
        // column is SCHNITT, which is blank in every record.
        QCOMPARE(lines(run.out),
                 (QStringList{QStringLiteral("KLASSE\tZUNAME_S\tVORNAME_S\tFACH\tSCHNITT\tINFO\tZEUGNIS\tZEITPUNKT"),
                              QStringLiteral("7a\tMüller\tJßrgen\tMathematik\t\t2-3\t2\tHalbjahr"),
                              QStringLiteral("7a\tÜber\tAnna\tMathematik\t\t1+\t1\tHalbjahr"),
                              QStringLiteral("7a\tSehr-langer-Nachname\tEva\tMathematik\t\t4,4\t4\tHalbjahr")}));
        const ToolRun structure = runTool({QStringLiteral("dbf"), QStringLiteral("--structure"), writtenFixture()});
        QCOMPARE(structure.exitCode, 0);
        const QStringList shown = lines(structure.out);
        // With --structure the tool prints the record count, header length and record length, then
        // one line per field with name, type, width and decimals.
        QCOMPARE(shown.mid(0, 4), (QStringList{QStringLiteral("records\t3"), QStringLiteral("header\t290"),
                                               QStringLiteral("record\t98"),
                                               QStringLiteral("field\tKLASSE\tC\t14\t0")}));
        // Three summary lines plus one line for each of the eight fields named in the heading
        // above.
        QCOMPARE(shown.size(), 3 + 8);
        QCOMPARE(shown.last(), QStringLiteral("field\tZEITPUNKT\tC\t11\t0"));
    }

    void dbfOfDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("error");
        const QByteArray good = TestFiles::readBytes(writtenFixture());
        // Five bytes short, the third record is incomplete, so only two are printed and the exit
        // code is 1. The -1 in the next row means no output line at all, since records + 1 lines
        // are expected.
        QTest::newRow("last record cut") << good.left(good.size() - 5) << 2
            << QStringLiteral("Die Datei enthält nur 2 vollständige Datensätze (laut Dateikopf 3).");
        QTest::newRow("no header") << good.left(20) << -1
            << QStringLiteral("Die Datei \"x.dbf\" ist keine gültige dBASE-Datei.");
        QByteArray controls = good;
        // Offset 290 is the header length shown by --structure, so the first record starts there.
        // Its first byte is the dBASE deletion flag and KLASSE, 14 wide, follows, so this is the
        // third byte of KLASSE, just after "7a".
        controls[290 + 1 + 2] = '\t';
        // Offset 290 + 1 + 14 is the start of ZUNAME_S, so this is its seventh byte, after the
        // surname. The record must still print as 7a and Müller, with no error.
        controls[290 + 1 + 14 + 6] = '\0';
        QTest::newRow("controls") << controls << 3 << QString();
    }

    void dbfOfDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        QFETCH(QString, error);
        // The fixed name x.dbf is what the "no header" error message quotes.
        const QString path = m_dir.filePath(QStringLiteral("x.dbf"));
        TestFiles::writeBytes(path, bytes);
        const ToolRun run = runTool({QStringLiteral("dbf"), path});
        // A non-empty expected error means exit code 1 and exactly that text on standard error; an
        // empty one means success with nothing on standard error.
        QCOMPARE(run.exitCode, error.isEmpty() ? 0 : 1);
        QCOMPARE(run.err.trimmed(), error);
        // Expected records plus the heading line.
        QCOMPARE(lines(run.out).size(), records + 1);
        if (error.isEmpty())
            QCOMPARE(lines(run.out)[1].section(QLatin1Char('\t'), 0, 1), QStringLiteral("7a\tMüller"));
    }

    void importOfADbfFile()
    {
        const QString folder = programFolder(QStringLiteral("dbf"));
        const QString in = m_dir.filePath(QStringLiteral("sktrans.dbf"));
        // Two records in the sktrans layout. The first has class RS7a and a value in the last
        // column; the second has Sport as its class and an empty last column.
        TestFiles::writeBytes(in, DbfFixture::file(DbfFixture::sktransFields(), {
            {QStringLiteral("Über"), QStringLiteral("Ute"), QStringLiteral("W"), QStringLiteral("19950312"),
             QString(), QString(), QStringLiteral("RS7a"), QStringLiteral("Herr Ast")},
            {QStringLiteral("Ast"), QStringLiteral("Al"), QStringLiteral("m"), QStringLiteral("19950101"),
             QString(), QString(), QStringLiteral("Sport"), QString()}}));
        // --assign maps the target teacher to the DBF field LEHRER; the stored class file below
        // shows Herr Ast as its second line.
        const ToolRun run = runTool({QStringLiteral("import"), folder, in, QStringLiteral("--assign"),
                                 QStringLiteral("teacher=LEHRER")});
        QCOMPARE(run.exitCode, 0);
        // The worked example's class holds numbers up to 24 (student numbers go on from there).
        const QStringList shown = lines(run.out);
        QCOMPARE(shown.size(), 2);
        // The first record goes to 7a, the class derived from RS7a. The second, with Sport as its
        // class, is reported as level and not added, so there are only two lines.
        QVERIFY2(shown[0].startsWith(QStringLiteral("1\tadded\t7a\t")), qPrintable(shown[0]));
        QVERIFY(shown[0].endsWith(QStringLiteral("\tfÜber, Ute")));
        QCOMPARE(shown[1], QStringLiteral("2\tlevel\tSport\t\t"));
        QVERIFY(run.err.contains(QStringLiteral("Import beendet.")));
        // The 7a class file begins with " 1 ", then the teacher taken from LEHRER, then the new
        // student's name field.
        const QStringList file = TestFiles::readLines(QDir(folder).filePath(QStringLiteral("7a07.quk")));
        QCOMPARE(file.mid(0, 3), (QStringList{QStringLiteral(" 1 "), QStringLiteral("Herr Ast"),
                                              QStringLiteral("fÜber, Ute")}));
        // Importing the same file again, this time without --assign, finds the student already in
        // the class and reports duplicate.
        const ToolRun again = runTool({QStringLiteral("import"), folder, in});
        QCOMPARE(lines(again.out).value(0), QStringLiteral("1\tduplicate\t7a\t\tfÜber, Ute"));

        // With --no-preset the tool has no field for the class and refuses with exit code 1. An
        // unknown assignment target is an argument error with exit code 2.
        const ToolRun refused = runTool({QStringLiteral("import"), folder, in, QStringLiteral("--no-preset")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY(refused.err.contains(QStringLiteral("Ohne das Feld \"Klasse\" kann kein Import stattfinden.")));
        const ToolRun badTarget = runTool({QStringLiteral("import"), folder, in, QStringLiteral("--assign"),
                                       QStringLiteral("colour=X")});
        QCOMPARE(badTarget.exitCode, 2);
    }

    void importOfImpAndSiblingFiles()
    {
        const QString folder = programFolder(QStringLiteral("imp"));
        QDir(m_dir.path()).mkpath(QStringLiteral("src"));
        const QString imp = m_dir.filePath(QStringLiteral("src/9A.IMP"));
        QByteArray bytes;
        // Each string is decoded by TextCodec and written with its line ending, so the IMP file
        // holds one student as five lines: surname, first name, m, class 9a and rk.
        for (const char *line : {"M\x81ller", "Jan", "m", "9a", "rk"})
            TextCodec::appendLine(bytes, TextCodec::decode(QByteArray(line)));
        TestFiles::writeBytes(imp, bytes);
        const QString classFile = QDir(folder).filePath(QStringLiteral("9a07.quk"));
        // The worked example already has class 9a, so without --overwrite the import keeps it and
        // the file must stay byte for byte as it was.
        const QByteArray before = TestFiles::readBytes(classFile);
        const ToolRun kept = runTool({QStringLiteral("import"), folder, imp});
        QCOMPARE(kept.exitCode, 0);
        QCOMPARE(lines(kept.out), QStringList{QStringLiteral("0\tkept\t9a\t\t")});
        QCOMPARE(TestFiles::readBytes(classFile), before);
        // --overwrite replaces the class: one student is added, and the rewritten file begins with
        // " 1 ".
        const ToolRun overwritten = runTool({QStringLiteral("import"), folder, imp, QStringLiteral("--overwrite")});
        QCOMPARE(overwritten.exitCode, 0);
        QCOMPARE(lines(overwritten.out).size(), 1);
        QVERIFY(lines(overwritten.out)[0].endsWith(QStringLiteral("\tmMüller, Jan")));
        QCOMPARE(TestFiles::readLines(classFile).value(0), QStringLiteral(" 1 "));

        const QString sibling = m_dir.filePath(QStringLiteral("src/8c07.quk"));
        // A class file from another folder is copied into the program folder as it is, reported as
        // copied with its class 8c, and its second line survives.
        TestFiles::writeLines(sibling, {QStringLiteral(" 0 "), QStringLiteral("Quendal")});
        const ToolRun copied = runTool({QStringLiteral("import"), folder, sibling});
        QCOMPARE(copied.exitCode, 0);
        QCOMPARE(lines(copied.out), QStringList{QStringLiteral("1\tcopied\t8c\t\t")});
        QCOMPARE(TestFiles::readLines(QDir(folder).filePath(QStringLiteral("8c07.quk"))).value(1),
                 QStringLiteral("Quendal"));
        const QString otherYear = m_dir.filePath(QStringLiteral("src/8c06.quk"));
        TestFiles::writeLines(otherYear, {QStringLiteral(" 0 ")});
        // A class file whose name ends in 06, unlike the 07 of the worked example's class files,
        // is refused with exit code 1.
        QCOMPARE(runTool({QStringLiteral("import"), folder, otherYear}).exitCode, 1);
    }

    void importOfAUtf8ImpFileStoresNearestLetters_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("lineEnd");
        // Both rows write the same names, one with a byte order mark and CR LF endings and one
        // with neither.
        QTest::newRow("byte order mark, CR LF") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
        QTest::newRow("plain UTF-8, LF") << QByteArray() << QByteArray("\n");
    }

    // An IMP file saved as UTF-8 was read as DOS letters ("YÄ±lmaz"); it is read as UTF-8, and
    // each letter the class file lacks is stored as its nearest letters, never as "?".
    void importOfAUtf8ImpFileStoresNearestLetters()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, lineEnd);
        const QString folder = programFolder(QStringLiteral("utf8"));
        QDir(m_dir.path()).mkpath(QStringLiteral("utf8src"));
        const QString imp = m_dir.filePath(QStringLiteral("utf8src/6b.imp"));
        // Each foreign name gives the surname and first name as written and the forms expected in
        // the class file.
        const QList<ForeignName> names = foreignNames();
        QByteArray bytes = start;
        QStringList expected;
        for (const ForeignName &name : names) {
            // Five lines per student, as in an IMP file: surname, first name, m, class 6b and ev.
            for (const QString &line : {name.surname, name.firstName, QStringLiteral("m"), QStringLiteral("6b"),
                                        QStringLiteral("ev")})
                bytes += line.toUtf8() + lineEnd;
            expected << QStringLiteral("m") + name.storedSurname + QStringLiteral(", ") + name.storedFirstName;
        }
        TestFiles::writeBytes(imp, bytes);
        const ToolRun run = runTool({QStringLiteral("import"), folder, imp});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(lines(run.out).size(), names.size());
        const QString classFile = QDir(folder).filePath(QStringLiteral("6b07.quk"));
        // No byte of the class file may be a question mark, whichever names were stored.
        QVERIFY(!TestFiles::readBytes(classFile).contains('?'));
        const QStringList stored = TestFiles::readLines(classFile);
        QStringList nameFields;
        for (qsizetype i = 2; i < stored.size(); i += 10)
            nameFields << stored[i];
        // Both lists are sorted, because the test fixes no order of students in the class file.
        expected.sort();
        nameFields.sort();
        QCOMPARE(nameFields, expected);
    }
};

QTEST_GUILESS_MAIN(TestDbfCommands)
#include "test_dbfcommands.moc"
