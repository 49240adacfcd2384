/*
 * Runs the tool's csv subcommand on a fresh copy of the print-overall fixture and checks the
 * written file. It must have a UTF-8 byte order mark, CR LF lines, semicolons between fields and
 * decimal commas, and the program folder must stay unchanged. A table-driven test checks that bad
 * calls exit with 1 or 2, report on standard error and leave no output file behind.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "testfiles.h"
#include "toolrun.h"

namespace {

} // namespace

class TestCsvCommand : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so a file written in one test is still there in the next.
    QTemporaryDir m_dir;

    QString fixture()
    {
        const QString folder = m_dir.filePath(QStringLiteral("programm"));
        // The previous copy is removed first because copyFolder does not overwrite, so each call
        // starts from exactly the fixture's files.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), folder);
        return folder;
    }

private slots:
    // The file of the fixture's grade list (two groups, a test standing for group 2, a student
    // without grades) line by line, and the program folder untouched.
    void writesTheOverallList()
    {
        const QString folder = fixture();
        const auto before = folderSnapshot(folder);
        const QString out = m_dir.filePath(QStringLiteral("gesamt.csv"));
        // An existing file with other content; the result must start with the byte order mark, so
        // the tool has replaced it.
        TestFiles::writeBytes(out, "alt");
        const ToolRun run = runTool({QStringLiteral("csv"), folder, QStringLiteral("m7b.n07"), out});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QCOMPARE(folderSnapshot(folder), before);
        const QByteArray bytes = TestFiles::readBytes(out);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // One header line, twelve student lines, one line of averages, and an empty part after the
        // final CR LF.
        QCOMPARE(lines.size(), 1 + 12 + 1 + 1);
        QCOMPARE(lines[0], QStringLiteral("Nr.;Name;SA 1 (12.09.07, 100%);SA 2 (24.10.07, 100%);Mündl. (***, 100%);"
                                          "SA 3 (05.12.07, 100%);Schnitt Schriftlich;Abfrage (01.10.07, 100%);"
                                          "Referat (15.11.07, 200%);Schnitt Mündlich;Gesamtschnitt"));
        // The four columns before Schnitt Schriftlich average to it: (2,00 + 2,25 + 1,60 + 1,75) /
        // 4 = 7,60 / 4 = 1,9, so the Mündl. column counts in that average.
        QCOMPARE(lines[1], QStringLiteral("1;Bauer, Anna;2,00;2,25;1,60;1,75;1,9;2,00;1,50;1,6;1,9"));
        // A student without grades keeps the number and the name, and all nine value fields after
        // them are empty.
        QCOMPARE(lines[6], QStringLiteral("6;Zimmermann, Mia;;;;;;;;;"));
        // The averages line has an empty number field and shows each value with one decimal.
        QCOMPARE(lines[13], QStringLiteral(";Durchschnitte;3,0;3,1;2,8;3,1;3,0;3,0;2,7;2,8;3,0"));
        QCOMPARE(lines[14], QString());
    }

    void faultsAreReported_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FOLDER is replaced by the fixture
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 with the usage text for a wrong argument count; the other faults exit with
        // 1.
        QTest::newRow("too few arguments") << QStringList{"csv", "FOLDER", "m7b.n07"} << 2 << "Aufruf:";
        // An empty message is contained in any output, so this row checks the exit code alone.
        QTest::newRow("unknown grade list") << QStringList{"csv", "FOLDER", "m9z.n07", "OUT"} << 1 << "";
        QTest::newRow("target folder missing") << QStringList{"csv", "FOLDER", "m7b.n07", "fehlt/gesamt.csv"} << 1
                                               << "wurde nicht geschrieben";
    }

    void faultsAreReported()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString folder = fixture();
        arguments.replaceInStrings(QStringLiteral("FOLDER"), folder);
        arguments.replaceInStrings(QStringLiteral("OUT"), m_dir.filePath(QStringLiteral("x.csv")));
        // Only the fehlt/ prefix is replaced, which makes the target a file in a folder under
        // m_dir that does not exist.
        arguments.replaceInStrings(QStringLiteral("fehlt/"), m_dir.filePath(QStringLiteral("fehlt/")));
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No argument of the first or third row names x.csv, so this check applies only to the
        // unknown grade list row.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.csv"))));
    }
};

QTEST_MAIN(TestCsvCommand)
#include "test_csvcommand.moc"
