/*
 * Runs the tool's export command on a fresh copy of the print-overall folder into an empty output
 * folder. It checks the 5PlusWin and SK-Zeugnis files written, the summary lines on standard
 * output and the notes on standard error. The DBF is checked by byte offsets, with a 290-byte
 * header and 98-byte records, and is read back with Python's dbfread where that is installed.
 * Further tests cover appending and replacing, checking names against an SK class file built by
 * skClassFile, refused options, and the final-grades PDF.
 */
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "pdfwords.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// An SK class file with 100-byte records: class from position 1, surname at 52, first name at 72.
QByteArray skClassFile(const QList<QByteArrayList> &students)
{
    // The header follows the dBASE layout: version byte at 0, record count at 4, header length
    // (66) at 8 and record length (100) at 10. No field descriptor is filled in, and only the low
    // byte of the count is written, which is enough for the 13 students used here.
    QByteArray file(66, '\0');
    file[0] = 3;
    file[4] = char(students.size());
    file[8] = 66;
    file[10] = 100;
    // The byte that ends the header; records begin right after it at offset 66.
    file[64] = 13;
    for (const QByteArrayList &s : students) {
        // Records start as spaces, so position 0 stays the blank not-deleted flag. Each value is
        // written at its position without trimming or padding.
        QByteArray record(100, ' ');
        record.replace(1, s[0].size(), s[0]);
        record.replace(52, s[1].size(), s[1]);
        record.replace(72, s[2].size(), s[2]);
        file += record;
    }
    return file;
}

QString exportFile(const QString &out)
{
    // The path the tool writes its DBF to when the output folder starts empty.
    return out + QStringLiteral("/SK-Export/SKNV-Noten/ZEUG_EXP.DBF");
}

} // namespace

class TestExportCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString fixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("programm"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), folder);
        return folder;
    }

    QString outFolder()
    {
        // Removed and made again, so every test writes into an empty folder; refusals() relies on
        // this.
        const QString folder = m_dir.filePath(QStringLiteral("stick"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // Both files from the proposals; the program folder stays as it was; the written DBF reads
    // back with an independent dBASE reader where one is installed.
    void exportsBothFiles()
    {
        const QString folder = fixture();
        const QString out = outFolder();
        // A snapshot of the program folder, compared after the run, because exporting must not
        // change it.
        const auto before = folderSnapshot(folder);
        const ToolRun run = runTool({QStringLiteral("export"), folder, QStringLiteral("m7b.n07"), out});
        QCOMPARE(run.exitCode, 0);
        // One line per file: 5PlusWin with the file name and 12 students, and SK-Zeugnis with 12
        // records written and 12 in the file.
        QCOMPARE(run.out, QStringLiteral("5PlusWin\t7b-07082.M\t12\nSK-Zeugnis\t12\t12\n"));
        // Without an SK class file on the medium the names cannot be checked, and the tool says
        // so.
        QVERIFY(run.err.contains(QStringLiteral("Schülernamen nicht kontrolliert.")));
        QCOMPARE(folderSnapshot(folder), before);

        const QStringList lines = TestFiles::readLines(out + QStringLiteral("/7b-07082.M"));
        // Three lines for each of the twelve students: surname, first name and grade.
        QCOMPARE(lines.size(), 36);
        QCOMPARE(lines.mid(0, 3), (QStringList{"Bauer", "Anna", "2"}));
        QVERIFY(TestFiles::readBytes(out + QStringLiteral("/7b-07082.M")).endsWith("\r\n"));

        const QByteArray dbf = TestFiles::readBytes(exportFile(out));
        // The 290-byte header and twelve 98-byte records, with no byte after them.
        QCOMPARE(dbf.size(), 290 + 12 * 98);

        // The distribution's Python, where its dBASE reader is installed.
        const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                       : QStringLiteral("python3");
        QProcess probe;
        probe.start(interpreter, {QStringLiteral("-c"), QStringLiteral("import dbfread")});
        // Skipped only after the checks above, so those still count where dbfread is missing.
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
            QSKIP("python3-dbfread is not installed");
        QProcess python;
        python.start(interpreter,
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, dbfread\n"
                                     "t = dbfread.DBF(sys.argv[1], encoding='cp850')\n"
                                     "print(len(t.fields))\n"
                                     "for r in t: print(r['KLASSE'], r['ZUNAME_S'], r['FACH'], r['INFO'], r['ZEUGNIS'], r['ZEITPUNKT'], sep='|')\n"),
                      exportFile(out)});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QStringList read = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The field count, then one line per record: 1 + 12.
        QCOMPARE(read.size(), 13);
        QCOMPARE(read[0], QStringLiteral("8"));
        // The class is written as RS07B, and without --mode ZEITPUNKT holds Ganze Noten.
        QCOMPARE(read[1], QStringLiteral("RS07B|Bauer|Mathematik|2|2|Ganze Noten"));
    }

    void appendsOrReplaces()
    {
        const QString folder = fixture();
        const QString out = outFolder();
        const QStringList sk = {QStringLiteral("export"), folder, QStringLiteral("m7b.n07"), out,
                                QStringLiteral("--only"), QStringLiteral("sk")};
        // The second number is the record count in the file afterwards: 12 after a plain export,
        // 24 after --append, and 12 again once a plain export replaces the file.
        QCOMPARE(runTool(sk).out, QStringLiteral("SK-Zeugnis\t12\t12\n"));
        ToolRun run = runTool(sk + QStringList{QStringLiteral("--append"), QStringLiteral("--mode"), QStringLiteral("quarter"),
                                           QStringLiteral("--sk-subject"), QStringLiteral("Physik")});
        QCOMPARE(run.out, QStringLiteral("SK-Zeugnis\t12\t24\n"));
        const QByteArray dbf = TestFiles::readBytes(exportFile(out));
        // Offset 290 + 12 * 98 is the first appended record; after its flag byte, offset 54 holds
        // the --sk-subject value and offset 86 the text set by --mode quarter.
        QCOMPARE(dbf.mid(290 + 12 * 98 + 1 + 54, 6), QByteArray("Physik"));
        QCOMPARE(dbf.mid(290 + 12 * 98 + 1 + 86, 9), QByteArray("Infonoten"));
        QCOMPARE(runTool(sk).out, QStringLiteral("SK-Zeugnis\t12\t12\n"));
    }

    // With the class's SK file on the medium, a name spelt otherwise stays unpaired and is named.
    void namesTestedAgainstSkFile()
    {
        const QString folder = fixture();
        const QString out = outFolder();
        const QStringList lines = TestFiles::readLines(folder + QStringLiteral("/7b07.quk"));
        QList<QByteArrayList> students;
        for (const QString &line : lines) {
            // Student lines of the class file start with w or m followed by "Surname, First name";
            // every other line is skipped.
            if (line.size() > 3 && (line.startsWith(QLatin1Char('w')) || line.startsWith(QLatin1Char('m'))) && line.contains(QStringLiteral(", "))) {
                const QStringList parts = line.mid(1).split(QStringLiteral(", "));
                students << QByteArrayList{"RS07B", parts[0].toLatin1(), parts[1].toLatin1()};
            }
        }
        QCOMPARE(students.size(), 12);
        // Misspells the second student's surname, then adds a student of class RS07A, who must not
        // raise the count of 12.
        students[1][1] = "Demirr";
        students << QByteArrayList{"RS07A", "Fremd", "Fritz"};
        QDir(out).mkpath(QStringLiteral("sk-export/skklassen"));
        // The SK class file goes under lower-case folder names. The tool finds it there and also
        // writes its DBF under sk-export, as the path read below shows.
        TestFiles::writeBytes(out + QStringLiteral("/sk-export/skklassen/rs07b.DBF"), skClassFile(students));
        const ToolRun run = runTool({QStringLiteral("export"), folder, QStringLiteral("m7b.n07"), out,
                                 QStringLiteral("--only"), QStringLiteral("sk")});
        QCOMPARE(run.exitCode, 0);
        // With the SK file present the names are checked, and only the misspelt student is
        // reported, in the class file's spelling.
        QVERIFY(!run.err.contains(QStringLiteral("nicht kontrolliert")));
        QVERIFY(run.err.contains(QStringLiteral("Nicht zugeordnet: Demir, Elif")));
        QCOMPARE(run.out, QStringLiteral("SK-Zeugnis\t12\t12\n"));
        // The row of the unpaired name is exported without a grade.
        const QByteArray dbf = TestFiles::readBytes(out + QStringLiteral("/sk-export/SKNV-Noten/ZEUG_EXP.DBF"));
        // The second record, at 290 + 98, carries the SK file's spelling after the flag byte and
        // the 14 bytes of KLASSE, and four spaces at offset 82 where a grade would be.
        QCOMPARE(dbf.mid(290 + 98 + 1 + 14, 6), QByteArray("Demirr"));
        QCOMPARE(dbf.mid(290 + 98 + 1 + 82, 4), QByteArray("    "));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Options follow the usual arguments. Refusals of a value exit with 1; unknown options or
        // modes exit with 2.
        QTest::newRow("no subject") << QStringList{"--only", "sk", "--sk-subject", ""} << 1 << "Fach fehlt!";
        QTest::newRow("no class") << QStringList{"--only", "sk", "--sk-class", ""} << 1 << "Klasse fehlt!";
        QTest::newRow("bad abbreviation") << QStringList{"--only", "5pluswin", "--subject", "M/a"} << 1
                                          << "Der Dateiname darf keines der Zeichen";
        QTest::newRow("unknown option") << QStringList{"--loud"} << 2 << "Option";
        QTest::newRow("unknown mode") << QStringList{"--mode", "half"} << 2 << "Option";
    }

    void refusals()
    {
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString out = outFolder();
        const ToolRun run = runTool(QStringList{QStringLiteral("export"), fixture(), QStringLiteral("m7b.n07"), out} + options);
        QCOMPARE(run.exitCode, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No refusal may leave any file or folder in the output folder.
        QVERIFY(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void outFolderMustNotBeTheProgramFolder()
    {
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        // The program folder, spelt with a trailing /., must still be recognised: exit code 2 and
        // nothing written into it.
        const ToolRun run = runTool({QStringLiteral("export"), folder, QStringLiteral("m7b.n07"), folder + QStringLiteral("/.")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(folderSnapshot(folder), before);
        QVERIFY(!QDir(folder).exists(QStringLiteral("SK-Export")));
    }

    // The final-grade print-out as a PDF: heading block, columns and the date's month abbreviation.
    void printsFinalGrades()
    {
        const QString folder = fixture();
        const QString pdf = m_dir.filePath(QStringLiteral("endnoten.pdf"));
        QFile::remove(pdf);
        const ToolRun run = runTool({QStringLiteral("print"), folder, QStringLiteral("m7b.n07"),
                                     QStringLiteral("final-grades"), pdf});
        QCOMPARE(run.exitCode, 0);
        const QList<PdfWord> words = readPdfWords(pdf);
        QVERIFY(!words.isEmpty());
        const PdfWord *schnitt = findWord(words, QStringLiteral("Schnitt"));
        QVERIFY(schnitt);
        const PdfWord *bauer = findWord(words, QStringLiteral("Bauer,"));
        QVERIFY(bauer);
        // Bauer's row has a larger top than the heading word Schnitt.
        QVERIFY(bauer->top > schnitt->top);
        QVERIFY(findWord(words, QStringLiteral("Mathematik")));
        // German month abbreviations. The printed date is day, abbreviation and year joined by
        // points, as in dd.Mrz.yyyy for March.
        static const char *const months[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
        const QString date = QDate::currentDate().toString(QStringLiteral("dd.")) + QLatin1String(months[QDate::currentDate().month() - 1])
            + QDate::currentDate().toString(QStringLiteral(".yyyy"));
        QVERIFY(findWord(words, date));
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "test_exportcommand.moc"
