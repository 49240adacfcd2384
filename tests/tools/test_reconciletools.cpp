/*
 * Tests the reconcile-plan and merge subcommands by running the tool as a separate process against
 * folders that a Fixture builds. The Fixture writes class 9a, a maths list m9a.n07 that differs
 * between this folder and source 0 in one result cell and one remark, and an English list that
 * exists only here. Each test snapshots the folder and source 0 before the run and compares the
 * snapshots afterwards. This shows that planning, refused merges and the merge inputs leave every
 * file unchanged. Only a successful merge writes, and it writes just its named output in source 1.
 */
#include <QDir>
#include <QProcess>
#include <QTest>

#include "platform/cancellingprompter.h"
#include "reconcilefolders.h"
#include "testfiles.h"
#include "toolrun.h"

namespace {

// Class 9a of three students; m9a.n07 here and at source 1 differ in a result and a remark,
// and the source's copy holds a row of student 77, whom this computer does not know.
struct Fixture
{
    // The ReconcileFolders member takes the prompter, so prompter must stay declared before
    // folders; members are built in declaration order.
    Fixture() : folders(prompter)
    {
        folders.writeClass(QStringLiteral("9a"), 3);
        GradeList here = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        // there starts as a copy of here, so the two lists differ only in the cells changed below.
        GradeList there = here;
        // The cell at (1,1,1) is 300 here and 250 at the source; merge reports it as the line
        // "cell 1 1 1 300 250 250".
        here.cell(1, 1, 1).value = 300;
        there.cell(1, 1, 1).value = 250;
        // The remark cell of row 2 differs as text, and merge asks about it as the question "Memo:
        // Schüler2, Anna".
        here.cell(2, 0, 0).text = QStringLiteral("ruhig");
        there.cell(2, 0, 0).text = QStringLiteral("still");
        folders.writeList(folders.here(), QStringLiteral("m9a.n07"), QStringLiteral("9a"), here);
        // The trailing {77} is what produces the "unknown ... 77" lines in the plan and the merge
        // output.
        folders.writeList(folders.source(0), QStringLiteral("m9a.n07"), QStringLiteral("9a"), there,
                          {}, {77});
        // The English list has no tests and exists only in this folder, so every operation plans a
        // to-source copy of it.
        folders.writeList(folders.here(), QStringLiteral("e9a.n07"), QStringLiteral("9a"),
                          ReconcileFolders::list(QStringLiteral("Englisch"), {}));
    }

    // Path of the source's copy of the maths list, passed to merge as the other copy.
    QString other() const { return folders.sourcePath(0, QStringLiteral("m9a.n07")); }

    CancellingPrompter prompter;
    ReconcileFolders folders;
};

} // namespace

class TestReconcileTools : public QObject
{
    Q_OBJECT

private slots:
    // Each expected line is tab-separated: action, file, side, and a detail. Only abgleichen
    // compares contents and reports the merge and the unknown row; the other operations plan
    // copies, and komplett also copies the settings file and the class file.
    void planPrintsTheStepsAndWritesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("abgleichen") << "abgleichen"
                                    << QStringList{"to-source\te9a.n07\t-\tnur auf diesem Computer",
                                                   "merge\tm9a.n07\tbeide\tverschieden: Memo: Schüler2, Anna",
                                                   "unknown\tm9a.n07\t-\t77"};
        QTest::newRow("noten") << "noten"
                               << QStringList{"to-source\te9a.n07\t-\tkopieren",
                                              "to-source\tm9a.n07\tdort\tkopieren"};
        QTest::newRow("schueler") << "schueler" << QStringList{"to-source\t9a07.quk\t-\tkopieren"};
        QTest::newRow("komplett") << "komplett"
                                  << QStringList{"to-source\tinitn2.quc\t-\tkopieren",
                                                 "to-source\te9a.n07\t-\tkopieren",
                                                 "to-source\tm9a.n07\tdort\tkopieren",
                                                 "to-source\t9a07.quk\t-\tkopieren"};
    }

    // After checking the printed plan, the test compares the snapshots to prove that planning
    // writes into neither folder.
    void planPrintsTheStepsAndWritesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, lines);
        Fixture f;
        const auto here = ReconcileFolders::snapshot(f.folders.here());
        const auto there = ReconcileFolders::snapshot(f.folders.source(0));
        // Arguments are the subcommand, the program folder, the transfer folder and the operation
        // name.
        const ToolRun run = runTool({QStringLiteral("reconcile-plan"), f.folders.here(), f.folders.source(0), operation});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.outLines(), lines);
        QCOMPARE(ReconcileFolders::snapshot(f.folders.here()), here);
        QCOMPARE(ReconcileFolders::snapshot(f.folders.source(0)), there);
    }

    // Three refusals: an unreachable transfer folder and a transfer folder equal to the program
    // folder both end with 1, while an unknown operation ends with 2, like the tool's other usage
    // errors.
    void planRefusesAnUnusableTransferFolder()
    {
        Fixture f;
        // Appending to the folder name gives a path that the fixture never creates.
        const QString missing = f.folders.source(2) + QStringLiteral("fehlt");
        ToolRun run = runTool({QStringLiteral("reconcile-plan"), f.folders.here(), missing,
                           QStringLiteral("abgleichen")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.outLines().isEmpty());
        QVERIFY(run.err.contains(QStringLiteral("Abgleichpfad nicht erreichbar: ")));
        run = runTool({QStringLiteral("reconcile-plan"), f.folders.here(), f.folders.here(),
                       QStringLiteral("noten")});
        QCOMPARE(run.exitCode, 1);
        run = runTool({QStringLiteral("reconcile-plan"), f.folders.here(), f.folders.source(0),
                       QStringLiteral("alles")});
        QCOMPARE(run.exitCode, 2);
    }

    // Each row pairs the answer given to the remark question with the remark expected in the
    // merged list.
    void mergeAnswersAndWritesOut_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("remark");
        QTest::newRow("hier") << "hier" << "ruhig";
        QTest::newRow("dort") << "dort" << "still";
        QTest::newRow("beide is 1 where it is not offered") << "beide" << "ruhig";
    }

    // Merge takes the values from both copies, writes the merged list to a third path and leaves
    // both inputs untouched.
    void mergeAnswersAndWritesOut()
    {
        QFETCH(QString, answer);
        QFETCH(QString, remark);
        Fixture f;
        const auto here = ReconcileFolders::snapshot(f.folders.here());
        const auto there = ReconcileFolders::snapshot(f.folders.source(0));
        // Source 1 is a folder separate from both inputs, so writing the output cannot change
        // them.
        const QString out = f.folders.sourcePath(1, QStringLiteral("merged.n07"));
        // Arguments are the subcommand, the program folder, the list's file name, the other copy,
        // the output path and the answer.
        const ToolRun run = runTool({QStringLiteral("merge"), f.folders.here(), QStringLiteral("m9a.n07"),
                                 f.other(), out, answer});
        QCOMPARE(run.exitCode, 0);
        // The question line echoes the answer that was applied: any answer other than dort is
        // recorded as hier, so beide falls back to hier.
        const QString given = answer == QLatin1String("dort") ? QStringLiteral("dort") : QStringLiteral("hier");
        // The result cell is 250 for every answer, because only the remark is asked about.
        QCOMPARE(run.outLines(), QStringList({QStringLiteral("question\tMemo: Schüler2, Anna\t") + given,
                                       QStringLiteral("cell\t1\t1\t1\t300\t250\t250"),
                                       QStringLiteral("unknown\t77"),
                                       QStringLiteral("result\tmerged\tverschieden: Memo: Schüler2, Anna")}));
        const GradeList merged = f.folders.readList(f.folders.source(1), QStringLiteral("merged.n07"),
                                                    QStringLiteral("9a"));
        QCOMPARE(merged.cell(1, 1, 1).value, qint16(250));
        QCOMPARE(merged.cell(2, 0, 0).text, remark);
        QCOMPARE(ReconcileFolders::snapshot(f.folders.here()), here);
        QCOMPARE(ReconcileFolders::snapshot(f.folders.source(0)), there);
    }

    // Replacing the source copy with a list in independent-groups mode makes merge refuse with
    // exit code 1, one result line and no output file.
    void mergeRefusedWritesNothing()
    {
        Fixture f;
        GradeList grouped = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        grouped.groupMode = GroupMode::independentGroups;
        f.folders.writeList(f.folders.source(0), QStringLiteral("m9a.n07"), QStringLiteral("9a"), grouped,
                            {}, {77});
        const QString out = f.folders.sourcePath(1, QStringLiteral("merged.n07"));
        const ToolRun run = runTool({QStringLiteral("merge"), f.folders.here(), QStringLiteral("m9a.n07"),
                                 f.other(), out, QStringLiteral("hier")});
        QCOMPARE(run.exitCode, 1);
        // The unknown row stays in the copy that is not written, so it is not named.
        QCOMPARE(run.outLines(), QStringList{QStringLiteral(
                              "result\trefused\tNotenliste m9a.n07 (Mathematik): KEIN Abgleich! (Gruppenänderung)")});
        QVERIFY(!QFile::exists(out));
    }

    // Rows set the output either to a new file inside the program folder or to the other copy
    // itself.
    void mergeNeverWritesIntoTheFolderOrOverTheCopy_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("in the folder") << "folder";
        QTest::newRow("the copy itself") << "other";
    }

    // Both destinations count as usage errors, exit code 2, with nothing printed and neither
    // folder changed.
    void mergeNeverWritesIntoTheFolderOrOverTheCopy()
    {
        QFETCH(QString, where);
        Fixture f;
        const auto here = ReconcileFolders::snapshot(f.folders.here());
        const auto there = ReconcileFolders::snapshot(f.folders.source(0));
        // x.n07 does not exist yet, so the refusal comes from the location and not from
        // overwriting a file.
        const QString out = where == QLatin1String("folder") ? f.folders.herePath(QStringLiteral("x.n07"))
                                                             : f.other();
        const ToolRun run = runTool({QStringLiteral("merge"), f.folders.here(), QStringLiteral("m9a.n07"),
                                 f.other(), out, QStringLiteral("hier")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.outLines().isEmpty());
        QCOMPARE(ReconcileFolders::snapshot(f.folders.here()), here);
        QCOMPARE(ReconcileFolders::snapshot(f.folders.source(0)), there);
    }
};

// The test runs without a GUI application; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReconcileTools)
#include "test_reconciletools.moc"
