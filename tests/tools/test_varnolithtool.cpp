/*
 * Tests the averages and check subcommands and the tool's failure exits by running it as a process
 * on copies of data folders. The shared fixture helper copies each folder fresh into one temporary
 * directory, so a run can never alter the stored data. Each test compares a folder snapshot before
 * and after a run to show that reading commands write nothing. For the failure cases, the test
 * resolves fixture names into real paths just before the run.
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

class TestVarnolithTool : public QObject
{
    Q_OBJECT

private:
    // One temporary directory serves every test function of the object and is removed when the
    // object is destroyed.
    QTemporaryDir m_dir;

    // Copies the named data folder into the temporary directory and returns the copy's path.
    QString fixture(const QString &name)
    {
        const QString folder = m_dir.filePath(name);
        // Several tests copy the same folder name, so an earlier, possibly edited copy is removed
        // first.
        QDir(folder).removeRecursively();
        TestFiles::copyFolder(TestFiles::dataFolder(name), folder);
        return folder;
    }

private slots:
    void averagesReproduceTheWorkedExample()
    {
        const QString folder = fixture(QStringLiteral("gradelist-worked"));
        // The snapshot later proves that averages only reads the folder.
        const auto before = folderSnapshot(folder);
        const ToolRun run = runTool({QStringLiteral("averages"), folder, QStringLiteral("m9a.n07")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        // SkipEmptyParts drops the empty piece after the final newline.
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Student 1 of the worked example: overall 2,23 (stored 2,22 before), group 1 2,60.
        QVERIFY(lines.contains(QStringLiteral("1\t0\t0\t223\t223")));
        // Fields are row, group, test, value and grade; cells that are not results repeat their
        // value as the grade.
        QVERIFY(lines.contains(QStringLiteral("1\t1\t0\t260\t260")));
        // A result cell shows its grade beside its value: a missing result gives 0.
        QVERIFY(lines.contains(QStringLiteral("2\t1\t1\t-1\t0")));
        const QString expected = QString::fromUtf8(TestFiles::readBytes(
            TestFiles::dataFolder(QStringLiteral("tool-averages/m9a.n07.txt"))));
        // Beyond the sample lines, the whole output must match the stored text file exactly.
        QCOMPARE(run.out, expected);
        QVERIFY(folderSnapshot(folder) == before);
    }

    void averagesOfPointsTestsShowTheirGrades()
    {
        // The worked list with test A of group 1 turned into points of 30 (tenths): 22,5 points.
        const QString folder = fixture(QStringLiteral("gradelist-worked"));
        const QString file = QDir(folder).filePath(QStringLiteral("m9a.n07"));
        QStringList lines = TestFiles::readLines(file);
        // The indices 14 and 69 are fixed positions in the worked file's text layout and must
        // change if that data file changes.
        lines[14] = QStringLiteral(" 2x 30");
        lines[63 + 6] = QStringLiteral(" 225 ");
        TestFiles::writeLines(file, lines);
        const ToolRun run = runTool({QStringLiteral("averages"), folder, QStringLiteral("m9a.n07")});
        QCOMPARE(run.exitCode, 0);
        // The result cell holds 225 tenths of points, and its grade column shows the converted
        // grade 220.
        QVERIFY(run.out.split(QLatin1Char('\n')).contains(QStringLiteral("1\t1\t1\t225\t220")));
    }

    // Problems appear class files first, then grade lists, matching the order in which check walks
    // them.
    void checkReportsEveryProblem()
    {
        const QString folder = fixture(QStringLiteral("tool-check"));
        const auto before = folderSnapshot(folder);
        const ToolRun run = runTool({QStringLiteral("check"), folder});
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList expected = {
            QStringLiteral("5c07.quk: Ungültige Schülerzahl 41"),
            QStringLiteral("9a07.quk: Schülernummer 17 mehrfach vergeben: Adler, Bernd; Zorn, Anna"),
            QStringLiteral("d9a.n07: Unerwartetes Dateiende"),
            QStringLiteral("e9b.n07: Klassendatei fehlt (Klasse 9b)"),
            QStringLiteral("m9a.n07: gespeicherte Zeile mit Schülernummer 18 gehört zu keinem"),
        };
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(lines[i].startsWith(expected[i]), qPrintable(lines[i]));
        QVERIFY(folderSnapshot(folder) == before);
    }

    void checkOfSoundFolderIsQuiet()
    {
        // A sound folder gives exit code 0 and no output at all.
        const ToolRun run = runTool({QStringLiteral("check"), fixture(QStringLiteral("gradelist-worked"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
    }

    // The second argument is a fixture folder name or "nowhere"; the test swaps it for a real path
    // before running.
    void failuresEndWithoutWaiting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // on standard error, or the problem line of check

        QTest::newRow("damaged grade list")
            << QStringList{QStringLiteral("averages"), QStringLiteral("tool-check"), QStringLiteral("d9a.n07")}
            << 1 << "Unerwartetes Dateiende in d9a.n07";
        QTest::newRow("class file missing")
            << QStringList{QStringLiteral("averages"), QStringLiteral("tool-check"), QStringLiteral("e9b.n07")}
            << 1 << "Zugehörige Klasse nicht gefunden!";
        QTest::newRow("no settings")
            << QStringList{QStringLiteral("averages"), QStringLiteral("nowhere"), QStringLiteral("m9a.n07")}
            << 1 << "initn2.quc";
        QTest::newRow("check without settings")
            << QStringList{QStringLiteral("check"), QStringLiteral("nowhere")} << 1
            << "initn2.quc: Datei nicht gefunden";
        QTest::newRow("unknown subcommand") << QStringList{QStringLiteral("drucken")} << 2 << "Aufruf:";
        QTest::newRow("missing argument") << QStringList{QStringLiteral("averages"), QStringLiteral("x")} << 2
                                          << "varnolith-tool averages FOLDER FILE";
    }
    void failuresEndWithoutWaiting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        if (arguments.size() > 1) {
            // "nowhere" becomes a path inside the temporary directory that is never created.
            arguments[1] = arguments[1] == QLatin1String("nowhere") ? m_dir.filePath(arguments[1])
                                                                    : fixture(arguments[1]);
        }
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Standard output is searched too, because check reports its problems there rather than on
        // standard error.
        QVERIFY2((run.err + run.out).contains(error), qPrintable(run.err + run.out));
    }
};

QTEST_GUILESS_MAIN(TestVarnolithTool)
#include "test_varnolithtool.moc"
