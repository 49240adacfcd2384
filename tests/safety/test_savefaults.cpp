#include <QTest>

#include "classes/classfile.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "faultyfileio.h"
#include "grades/gradelistfile.h"
#include "gradebookfolder.h"
#include "scriptedprompter.h"

namespace {

// How often the user answers Retry before Cancel when a step fails for good.
constexpr int kRetriesForGood = 2;

// Loads the file that `routine` writes, as the program would later.
bool loadAgain(WorkingState &state, SaveRoutine routine)
{
    state.dialogResult = 0;
    switch (routine) {
    case SaveRoutine::GradeList: return loadGradeList(state);
    case SaveRoutine::Class: return loadClass(state);
    case SaveRoutine::Settings: break;
    }
    loadSettings(state);
    return state.dialogResult == 0;
}

// The steps of a clean save of `routine`, in order.
QStringList cleanSteps(SaveRoutine routine)
{
    ScriptedPrompter prompter;
    FaultyFileIo files;
    GradeBookFolder folder(prompter, files);
    const qsizetype before = files.steps().size();
    changeWhatIsSaved(folder.state(), routine);
    if (!folder.isValid() || !runSave(folder.state(), routine))
        return {};
    return files.steps().mid(before);
}

} // namespace

// Every step of every save fails in turn, once or for good, and the user answers Retry or
// Cancel: the file is always the old or the new one, whole; the failure is shown and never
// reported as a save; nothing of the attempt is left behind or later read as data.
class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedStepKeepsOldOrNewFile_data()
    {
        QTest::addColumn<SaveRoutine>("routine");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<bool>("retry");
        const QList<std::pair<const char *, SaveRoutine>> routines = {
            {"saveGradeList", SaveRoutine::GradeList},
            {"saveClass", SaveRoutine::Class},
            {"saveSettings", SaveRoutine::Settings}};
        for (const auto &[name, routine] : routines) {
            const QStringList steps = cleanSteps(routine);
            QVERIFY2(steps.size() >= 5, name);
            for (int n = 1; n <= steps.size(); ++n) {
                for (const bool forGood : {false, true}) {
                    for (const bool retry : {true, false}) {
                        QTest::addRow("%s, step %d (%s), %s, %s", name, n,
                                      qPrintable(steps[n - 1]), forGood ? "for good" : "once",
                                      retry ? "Retry" : "Cancel")
                            << routine << n << steps[n - 1] << forGood << retry;
                    }
                }
            }
        }
    }

    void failedStepKeepsOldOrNewFile()
    {
        QFETCH(SaveRoutine, routine);
        QFETCH(int, step);
        QFETCH(QString, stepName);
        QFETCH(bool, forGood);
        QFETCH(bool, retry);
        ScriptedPrompter prompter;
        FaultyFileIo files;
        GradeBookFolder folder(prompter, files);
        QVERIFY(folder.isValid());
        WorkingState &state = folder.state();
        const QString name = fileSavedBy(routine);
        const QByteArray oldBytes = folder.bytes(name);
        const QStringList names = folder.fileNames();
        changeWhatIsSaved(state, routine);

        // Retry after a single failure succeeds; after a lasting one the user gives up.
        const int prompts = !retry ? 1 : forGood ? kRetriesForGood + 1 : 1;
        for (int i = 1; i < prompts; ++i)
            prompter.expect(Prompter::Answer::Retry, name);
        prompter.expect(retry && !forGood ? Prompter::Answer::Retry : Prompter::Answer::Cancel,
                        name);
        files.failStep(int(files.steps().size()) + step, forGood);
        const bool reportedDone = runSave(state, routine);
        QVERIFY(prompter.done());
        files.clearFaults();

        QCOMPARE(prompter.shown.size(), prompts);
        for (const ScriptedPrompter::Shown &shown : std::as_const(prompter.shown)) {
            QCOMPARE(shown.title, QStringLiteral("Fehler aufgetreten"));
            QCOMPARE(shown.icon, Prompter::Icon::Warning);
            QCOMPARE(shown.buttons, Prompter::Buttons::RetryCancel);
            QVERIFY2(shown.text.contains(QStringLiteral("Eingebauter Fehler")), qPrintable(shown.text));
        }
        const bool saved = retry && !forGood;
        QCOMPARE(reportedDone, saved);
        if (routine == SaveRoutine::GradeList)
            QCOMPARE(state.dialogResult, qint16(0));
        else
            QCOMPARE(state.dialogResult, saved ? qint16(0) : WorkingState::cancelled);

        // A failed sync comes after the rename: the new file is there, but not yet safe.
        const QByteArray found = folder.bytes(name);
        QCOMPARE(folder.fileNames(), names);
        QVERIFY(runSave(state, routine));
        const QByteArray newBytes = folder.bytes(name);
        QVERIFY(newBytes != oldBytes);
        const bool renamed = saved || stepName.startsWith(QLatin1String("Sync"));
        QVERIFY2(found == (renamed ? newBytes : oldBytes),
                 qPrintable(QStringLiteral("%1 bytes found, old %2, new %3")
                                .arg(found.size()).arg(oldBytes.size()).arg(newBytes.size())));

        refreshCatalog(state);
        QCOMPARE(state.catalog.classFiles, QStringList{QStringLiteral("9a07.quk")});
        QCOMPARE(state.catalog.gradeListFiles, QStringList{QStringLiteral("m9a.n07")});
        QVERIFY(loadAgain(state, routine));
        QCOMPARE(prompter.shown.size(), prompts);
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_savefaults.moc"
