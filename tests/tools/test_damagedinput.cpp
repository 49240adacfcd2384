#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "testfiles.h"
#include "toolrun.h"

namespace {

// Every damaged file the subcommands below meet, among sound ones:
//   prog/      a sound program folder, with a cut-off grade list d9a.n07, a syllabus plan
//              kaputt.qup of one line (a short timetable is no damage: its last periods are
//              empty, as the window shows them)
//   klasse/    the same folder with its class file 9a07.quk cut off
//   settings/  the same folder with its settings file initn2.quc cut off
//   transfer/  a transfer folder whose m9a.n07 is cut off
//   in/        a file kaputt.dbf and an export file SKTRANS.DBF that are no dBASE files
//   out/       an empty folder for the output files
struct DamagedWorld
{
    QTemporaryDir dir;

    DamagedWorld()
    {
        const QString sound = TestFiles::dataFolder(QStringLiteral("gradelist-worked"));
        for (const char *folder : {"prog", "klasse", "settings", "transfer", "in", "out"})
            QDir(dir.path()).mkpath(QLatin1String(folder));
        for (const char *folder : {"prog", "klasse", "settings"})
            TestFiles::copyFolder(sound, path(QLatin1String(folder)));
        const QByteArray list = TestFiles::readBytes(path(QStringLiteral("prog/m9a.n07")));
        TestFiles::writeBytes(path(QStringLiteral("prog/d9a.n07")), list.left(300));
        TestFiles::writeBytes(path(QStringLiteral("prog/kaputt.qup")), "Mathe\r\n");
        cutOff(QStringLiteral("klasse/9a07.quk"), 100);
        cutOff(QStringLiteral("settings/initn2.quc"), 60);
        TestFiles::writeBytes(path(QStringLiteral("transfer/m9a.n07")), list.left(200));
        TestFiles::writeBytes(path(QStringLiteral("in/kaputt.dbf")), QByteArray("\x03garbage\0", 9));
        TestFiles::writeBytes(path(QStringLiteral("in/SKTRANS.DBF")), QByteArray("\x03\x01\x02", 3));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    void cutOff(const QString &name, int size)
    {
        TestFiles::writeBytes(path(name), TestFiles::readBytes(path(name)).left(size));
    }

    // The arguments with each "%name" as the path of that folder.
    QStringList arguments(QStringList arguments) const
    {
        for (QString &argument : arguments) {
            if (argument.startsWith(QLatin1Char('%')))
                argument = path(argument.mid(1));
        }
        return arguments;
    }
};

} // namespace

// Every subcommand added since the first release (and the print-outs added to "print"), run as a
// process on a damaged input: it ends with a non-zero code and one line on standard error,
// whether its standard input is closed or an open pipe that never answers, and writes nothing
// unless it is a writing subcommand (which then leaves every other folder alone).
class TestDamagedInput : public QObject
{
    Q_OBJECT

private slots:
    void damagedInputEndsWithOneLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("writes"); // the folder a writing subcommand may change
        auto row = [](const char *name, const QStringList &arguments, const QString &writes = {}) {
            QTest::newRow(name) << arguments << writes;
        };
        row("dbf", {"dbf", "%in/kaputt.dbf"});
        row("dbf structure", {"dbf", "--structure", "%in/kaputt.dbf"});
        row("export grade list", {"export", "%prog", "d9a.n07", "%out"});
        row("export settings", {"export", "%settings", "m9a.n07", "%out"});
        row("import dbf", {"import", "%prog", "%in/SKTRANS.DBF"}, "prog");
        row("import settings", {"import", "%settings", "%in/SKTRANS.DBF"}, "settings");
        row("plan syllabus", {"plan", "%prog", "kaputt.qup"});
        row("merge other copy", {"merge", "%prog", "m9a.n07", "%transfer/m9a.n07", "%out/m9a.n07", "hier"});
        row("merge grade list", {"merge", "%prog", "d9a.n07", "%prog/m9a.n07", "%out/d9a.n07", "hier"});
        row("merge settings", {"merge", "%settings", "m9a.n07", "%prog/m9a.n07", "%out/m9a.n07", "hier"});
        row("new-year class file", {"new-year", "%klasse", "keep"});
        row("new-year settings", {"new-year", "%settings", "delete"});
        row("points-table maximum", {"points-table", "punkte", "zehn", "viertel"});
        row("points-table result", {"points-table", "punkte", "30", "halbe"});
        row("max-search grade list", {"max-search", "%prog", "d9a.n07", "1", "1", "2,5"});
        row("max-search settings", {"max-search", "%settings", "m9a.n07", "1", "1", "2,5"});
        row("reconcile-plan transfer", {"reconcile-plan", "%prog", "%transfer", "abgleichen"});
        row("reconcile-plan settings", {"reconcile-plan", "%settings", "%transfer", "noten"});
        row("tendency grade list", {"tendency", "%prog", "d9a.n07"});
        row("tendency settings", {"tendency", "%settings", "m9a.n07"});
        row("csv grade list", {"csv", "%prog", "d9a.n07", "%out/m9a.csv"});
        row("csv settings", {"csv", "%settings", "m9a.n07", "%out/m9a.csv"});
        row("print evaluation", {"print", "%prog", "d9a.n07", "statistics:1:1", "%out/m9a.pdf"});
        row("print final grades", {"print", "%prog", "d9a.n07", "final-grades", "%out/m9a.pdf"});
        row("print settings", {"print", "%settings", "m9a.n07", "tendency", "%out/m9a.pdf"});
    }
    void damagedInputEndsWithOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, writes);
        for (ToolInput input : {ToolInput::Closed, ToolInput::Open}) {
            DamagedWorld world;
            auto untouched = [&] {
                auto files = folderSnapshot(world.dir.path());
                if (!writes.isEmpty())
                    std::erase_if(files, [&](const auto &file) { return file.first.startsWith(writes); });
                return files;
            };
            const auto before = untouched();
            const ToolRun run = runTool(world.arguments(arguments), input, 20000);
            QVERIFY2(run.exitCode != -1, "the run did not end");
            QVERIFY2(run.exitCode > 0, qPrintable(run.err));
            QVERIFY2(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1,
                     qPrintable(run.err));
            QVERIFY(untouched() == before);
        }
    }
};

QTEST_GUILESS_MAIN(TestDamagedInput)
#include "test_damagedinput.moc"
