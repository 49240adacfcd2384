/*
 * Checks the tool's new-year command, which prints as tab-separated lines what the change of
 * school year would do, without writing anything. Its output is compared with the real change, run
 * inside the process on the same folder. NewYearFolder writes an example program folder and takes
 * snapshots of its files; the dry run must leave the snapshot unchanged. Each copy, carry, number,
 * picture, delete and keep line is then checked against the folder after startNewSchoolYear.
 * Further tests cover a refusal, bad arguments and a missing folder, each with nothing on standard
 * output.
 */
#include <QDir>
#include <QProcess>
#include <QTest>

#include <set>

#include "newyearfolder.h"
#include "platform/fileio.h"
#include "safety/newschoolyear.h"
#include "scriptedprompter.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

QStringList studentLines(const QString &path)
{
    const QStringList lines = TestFiles::readLines(path);
    QStringList students;
    // Class files have two leading lines, then ten lines per student: the name field with its
    // leading letter, then the line paired with it here. Only complete blocks count, so 32 lines
    // give students at 2, 12 and 22.
    for (int i = 2; i + 9 < lines.size(); i += 10)
        students << lines[i + 1] + QLatin1Char('\t') + lines[i].mid(1);
    return students;
}

// The file of `name` in `folder`, whatever the letter case of its name.
QString findFile(const QString &folder, const QString &name)
{
    // The name is used as a filter; the first match is returned, or an empty string when none is
    // found.
    const QStringList found = QDir(folder).entryList({name}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

} // namespace

// "varnolith-tool new-year": the change as a dry run, which writes nothing and tells exactly
// what the real change then does.
class TestNewYearCommand : public QObject
{
    Q_OBJECT

private slots:
    void dryRunEqualsRealRun_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("keep") << "keep";
        QTest::newRow("delete") << "delete";
    }

    void dryRunEqualsRealRun()
    {
        QFETCH(QString, answer);
        NewYearFolder folder;
        folder.writeExample();
        // Taken before the dry run and compared after it, because the dry run must write nothing.
        const auto before = folder.snapshot();
        const ToolRun run = runTool({QStringLiteral("new-year"), folder.path(), answer});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(folder.snapshot(), before);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("year\t07\t08"));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("safety\tVor dem neuen Schuljahr ")));
        // The kinds of lines come in their order.
        const QStringList order = {"year", "safety", "copy", "skip", "carry", "number", "picture",
                                   "delete", "keep", "source"};
        int last = 0;
        for (const QString &line : lines) {
            // The kind's index in order. Kinds may not go back, except that skip, carry and number
            // (3 to 5) may mix with each other, because each class brings its own carry and number
            // lines.
            const int kind = int(order.indexOf(line.section(QLatin1Char('\t'), 0, 0)));
            QVERIFY2(kind >= 0, qPrintable(line));
            const bool classPart = kind >= 3 && kind <= 5 && last >= 3 && last <= 5;
            QVERIFY2(kind >= last || classPart, qPrintable(line));
            // Keeps the furthest kind seen, so a class line after, say, keep still fails.
            last = std::max(last, kind);
        }
        QVERIFY(lines.contains(QStringLiteral("skip\t10a\tleaving")));
        QVERIFY(lines.contains(QStringLiteral("skip\tsport\tgroup")));
        QVERIFY(lines.contains(QStringLiteral("carry\t09c\t10c\t3\treplace")));
        QVERIFY(lines.contains(QStringLiteral("carry\t5a\t6a\t3\tcreate")));
        QVERIFY(lines.contains(QStringLiteral("number\t6a\t\t36\tOhne, Nummer")));
        QVERIFY(lines.contains(QStringLiteral("keep\t1\tz07.quk")));
        QVERIFY(lines.contains(QStringLiteral("source\t2\t") + folder.path()
                               + QStringLiteral("\tprogram-folder")));
        QVERIFY(lines.contains(QStringLiteral("source\t3\t") + folder.path()
                               + QStringLiteral("fehlt/\tunreadable")));

        ScriptedPrompter prompter;
        // Three answers, used in the order the real change asks: yes, then yes only for the delete
        // row, then ok.
        prompter.expect(Prompter::Answer::Yes);
        prompter.expect(answer == QLatin1String("delete") ? Prompter::Answer::Yes : Prompter::Answer::No);
        prompter.expect(Prompter::Answer::Ok);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(startNewSchoolYear(*state));
        const auto after = folder.snapshot();
        const QString safety = folder.safetyFolder();
        QVERIFY(!safety.isEmpty());

        // Built from the top-level names before the change and adjusted by each line below; it
        // must equal the top-level names afterwards.
        std::set<QString> expectedTop; // the program folder's files afterwards
        for (const auto &[name, bytes] : before) {
            if (!name.contains(QLatin1Char('/')))
                expectedTop.insert(name);
        }
        expectedTop.erase(QStringLiteral("initn2.quc"));
        expectedTop.insert(QStringLiteral("initn2.quc"));
        QStringList carried;
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            const QString kind = f[0];
            const QString where = f.value(1);
            // "." stands for the program folder; any other value is taken as the snapshot's stick/
            // folder.
            const QString sourceFolder = where == QLatin1String(".")
                ? QString()
                : QStringLiteral("stick/");
            if (kind == QLatin1String("copy")) {
                // Copies go into the safety folder, or into its Abgleichpfad subfolder for another
                // source, and must match the file as it was before.
                const QString into = where == QLatin1String(".")
                    ? safety
                    : safety + QStringLiteral("Abgleichpfad ") + where + QLatin1Char('/');
                QCOMPARE(TestFiles::readBytes(into + f[2]), before.at(sourceFolder + f[2]));
            } else if (kind == QLatin1String("carry")) {
                // The carried class must exist under its new name ending in 08 and hold the stated
                // number of students; those students are kept for the number lines that follow.
                const QString file = findFile(folder.path(), f[2] + QStringLiteral("08.quk"));
                QVERIFY2(!file.isEmpty(), qPrintable(line));
                QCOMPARE(studentLines(file).size(), f[3].toInt());
                expectedTop.insert(QFileInfo(file).fileName());
                carried = studentLines(file);
            } else if (kind == QLatin1String("number")) {
                // Each number line gives the next carried student's number and name, in file
                // order.
                QCOMPARE(carried.takeFirst(), f[3] + QLatin1Char('\t') + f[4]);
            } else if (kind == QLatin1String("picture")) {
                // The picture named in f[1] leaves the top level; unless the target is "-", it
                // must reappear as f[2] with the same bytes.
                expectedTop.erase(f[1]);
                if (f[2] != QLatin1String("-")) {
                    QCOMPARE(after.at(f[2]), before.at(f[1]));
                    expectedTop.insert(f[2]);
                }
            } else if (kind == QLatin1String("delete")) {
                // A deleted file must be gone; only deletions in the program folder change the
                // expected top-level list.
                QVERIFY2(!after.count(sourceFolder + f[2]), qPrintable(line));
                if (where == QLatin1String("."))
                    expectedTop.erase(f[2]);
            } else if (kind == QLatin1String("keep")) {
                // A kept file must still have its old bytes.
                QCOMPARE(after.at(sourceFolder + f[2]), before.at(sourceFolder + f[2]));
            }
        }
        std::set<QString> top;
        for (const auto &[name, bytes] : after) {
            if (!name.contains(QLatin1Char('/')))
                top.insert(name);
        }
        QCOMPARE(QStringList(top.begin(), top.end()), QStringList(expectedTop.begin(), expectedTop.end()));
    }

    void refusalGoesToStandardError()
    {
        NewYearFolder folder;
        folder.writeSettings();
        // Two class files, 9c07 and 09C07, with different students; the refusal must name 10c,
        // print nothing on standard output and state that nothing was changed.
        folder.writeClass(QStringLiteral("9c07.quk"), NewYearFolder::students(QStringLiteral("C"), 1, 1));
        folder.writeClass(QStringLiteral("09C07.quk"), NewYearFolder::students(QStringLiteral("D"), 1, 2));
        const ToolRun run = runTool({QStringLiteral("new-year"), folder.path(), QStringLiteral("keep")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY(run.err.contains(QStringLiteral("10c")));
        QVERIFY(run.err.trimmed().endsWith(QStringLiteral("Es wurde nichts geändert.")));
    }

    void wrongArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no answer") << QStringList{QStringLiteral("new-year"), QStringLiteral(".")};
        QTest::newRow("other answer")
            << QStringList{QStringLiteral("new-year"), QStringLiteral("."), QStringLiteral("ja")};
    }

    void wrongArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        const ToolRun run = runTool(arguments);
        // A missing answer, or one other than keep or delete, is an argument error with exit code
        // 2.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
    }

    void folderWithoutSettingsIsAProblem()
    {
        // A folder that does not exist gives exit code 1 and a message naming initn2.quc.
        const ToolRun run = runTool({QStringLiteral("new-year"), QStringLiteral("/nirgends/da"),
                                 QStringLiteral("keep")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY(run.err.contains(QStringLiteral("initn2.quc")));
    }
};

QTEST_GUILESS_MAIN(TestNewYearCommand)
#include "test_newyearcommand.moc"
