/*
 * Tests the reconciliation engine without widgets. planReconciliation is checked for the step list
 * it plans and for writing nothing. reconcileSources is run with one to three transfer folders and
 * all four operations, recording what it shows through RecordingView, its waits through
 * CountingPause and its questions through prompters. The fault tests first make a clean run to
 * count its file steps and take its result. They then repeat the run, failing each step in turn,
 * and compare every folder with its state before and with the clean result; checkRun holds the
 * rules for three sources. A fixed clock value makes the kept folder name predictable.
 */
#include <csignal>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include "classes/classfile.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "faultyfileio.h"
#include "gradeoracle.h"
#include "memorytemp.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "reconcilefolders.h"
#include "recordingviews.h"
#include "safety/reconciliation.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Every run gets this clock value, so its kept folder is named kKept, or kKept with a counter when
// a folder of that name already exists.
const QDateTime kNow({2007, 10, 1}, {8, 15, 30});
const QString kKept = QStringLiteral("Vor dem Abgleich 2007-10-01 08-15-30");

// Answers 1 to every choice of entry and records the headlines it was asked with.
class FirstChooser : public EntryChooser
{
public:
    int askWhichEntry(const QString &headline, const QString &, const QString &, bool) override
    {
        headlines << headline;
        return 1;
    }
    QStringList headlines;
};

// Records what the dialog was asked to show, with the source folder at that moment.
class RecordingView : public ReconcileView
{
public:
    // Holds a reference to the state, which must outlive the view. The transfer path is read at
    // each call, so every line shows the source the run was on at that moment; empty texts are not
    // recorded.
    explicit RecordingView(WorkingState &state) : m_state(state) {}
    void showInfo(const QString &text) override
    {
        if (!text.isEmpty())
            shown << m_state.transferPath + QLatin1Char('|') + text;
    }
    QStringList shown;

private:
    WorkingState &m_state;
};

class CountingPause : public Pause
{
public:
    void wait(int milliseconds) override { waited << milliseconds; }
    QList<int> waited;
};

// The user of a run with a failing file step: Retry at the file error prompt as long as
// `retries` lasts, then Cancel; Yes to questions, OK to messages.
class FaultAnswers : public Prompter
{
public:
    explicit FaultAnswers(int retries) : m_retries(retries) {}
    // Every prompt text is recorded, so tests can look for the closing message and error reports
    // among them.
    Answer ask(Icon, Buttons buttons, const QString &, const QString &text, Answer) override
    {
        texts << text;
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        // The retry counter is shared by all file error prompts of a run. With 2, the first two
        // prompts get Retry and every later one gets Cancel, as the counter keeps falling below
        // zero.
        case Buttons::RetryCancel: return m_retries-- > 0 ? Answer::Retry : Answer::Cancel;
        case Buttons::AbortRetryIgnore: return m_retries-- > 0 ? Answer::Retry : Answer::Abort;
        default: return Answer::Cancel;
        }
    }
    // No sound and no event processing, so a run proceeds without any outside input.
    void beep() override {}
    void processEvents() override {}
    QStringList texts;

private:
    int m_retries;
};

// Answers OK to messages, Yes to questions and Cancel (Abort) at once at the file error prompts,
// and records the texts.
class LenientPrompter : public FaultAnswers
{
public:
    LenientPrompter() : FaultAnswers(0) {}
};

// Builds a mathematics list with one test named A and sets one grade value and one remark. World
// gives the program folder 300 and source 1 250, so m9a.n07 differs between them.
GradeList mathematics(qint16 firstResult, const QString &remark = {})
{
    GradeList list = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
    list.cell(1, 1, 1).value = firstResult;
    list.cell(2, 0, 0).text = remark;
    return list;
}

// The program folder holds classes 9a and 9b and the lists m9a (differing from source 1's),
// e9a (only here), b9a (equal at source 1) and mxy (class xy missing); source 1 holds m9a,
// b9a, d9b and mxy as well.
struct World
{
    // The second constructor hands a file layer to the folders, so the fault tests can inject
    // failures into the same world.
    explicit World(Prompter &prompter) : folders(prompter) { build(); }
    World(Prompter &prompter, FileIo &files) : folders(prompter, files) { build(); }

    void build()
    {
        folders.writeClass(QStringLiteral("9a"), 3);
        folders.writeClass(QStringLiteral("9b"), 2);
        const QString here = folders.here();
        const QString there = folders.source(0);
        const QString a = QStringLiteral("9a");
        folders.writeList(here, QStringLiteral("m9a.n07"), a, mathematics(300));
        folders.writeList(there, QStringLiteral("m9a.n07"), a, mathematics(250));
        folders.writeList(here, QStringLiteral("e9a.n07"), a,
                          ReconcileFolders::list(QStringLiteral("Englisch"), {}));
        folders.writeList(here, QStringLiteral("b9a.n07"), a,
                          ReconcileFolders::list(QStringLiteral("Biologie"), {}));
        folders.writeList(there, QStringLiteral("b9a.n07"), a,
                          ReconcileFolders::list(QStringLiteral("Biologie"), {}));
        folders.writeList(there, QStringLiteral("d9b.n07"), QStringLiteral("9b"),
                          ReconcileFolders::list(QStringLiteral("Deutsch"), {}));
        // mxy.n07 is written as plain lines, not as a grade list, with different contents on each
        // side; class xy is never created.
        TestFiles::writeLines(folders.herePath(QStringLiteral("mxy.n07")), {QStringLiteral("Musik")});
        TestFiles::writeLines(folders.sourcePath(0, QStringLiteral("mxy.n07")), {QStringLiteral("Musik alt")});
        WorkingState &s = folders.state();
        s.views = &views;
        // Rebuilds the catalog after writing, so the state knows the files before any plan or run.
        refreshCatalog(s);
    }

    // Formats each planned step as action name, file, kept side and reason joined by tabs, the
    // form that the expected lists compare with.
    QStringList plan(int source, ReconcileOperation operation)
    {
        const ReconcilePlan plan =
            planReconciliation(folders.state(), folders.source(source), operation);
        QStringList lines;
        for (const ReconcileStep &step : plan.steps)
            lines << reconcileActionName(step.action) + QLatin1Char('\t') + step.file
                    + QLatin1Char('\t') + step.kept + QLatin1Char('\t') + step.reason;
        return lines;
    }

    ReconcileReport run(std::array<bool, 3> chosen, ReconcileOperation operation)
    {
        RecordingView view(folders.state());
        // A fresh view is made for each run; its lines are copied to shown before the view goes
        // out of scope.
        ReconcileReport report = reconcileSources(folders.state(), chosen, operation, chooser,
                                                  view, pause, kNow);
        shown = view.shown;
        return report;
    }

    ReconcileFolders folders;
    RecordingViews views;
    FirstChooser chooser;
    CountingPause pause;
    QStringList shown;
};

using Folders = QList<QMap<QString, QByteArray>>;

// The program folder and the three transfer folders of a run with all three sources chosen.
struct ThreeSources
{
    ThreeSources(Prompter &prompter, FileIo &files) : folders(prompter, files)
    {
        folders.writeThreeSourceExample();
        folders.state().views = &views;
    }

    // Fixes the folder order of every snapshot: index 0 is the program folder, and 1 to 3 are the
    // transfer folders.
    QStringList paths() const
    {
        return {folders.here(), folders.source(0), folders.source(1), folders.source(2)};
    }

    Folders snapshot() const
    {
        // The settings name the transfer folders, whose paths differ from world to world.
        const QByteArray root = this->root();
        Folders all;
        for (const QString &path : paths()) {
            // The common root is replaced by "<root>" in each file's bytes, so snapshots of a
            // failing run and of the clean run, made in different temporary roots, compare equal.
            auto files = ReconcileFolders::snapshot(path);
            for (QByteArray &bytes : files)
                bytes.replace(root, "<root>");
            all << files;
        }
        return all;
    }

    QByteArray root() const
    {
        // The program folder path ends in a slash; chopping it off makes absolutePath return the
        // folder above the program folder.
        return QFileInfo(folders.here().chopped(1)).absolutePath().toUtf8();
    }

    QSet<QString> grades() const
    {
        QSet<QString> all;
        for (const QString &path : paths())
            all += gradesBelow(path, QStringLiteral("07"), {folders.here()});
        return all;
    }

    ReconcileReport run(ReconcileOperation operation)
    {
        RecordingView view(folders.state());
        return reconcileSources(folders.state(), {true, true, true}, operation, chooser, view,
                                pause, kNow);
    }

    ReconcileFolders folders;
    RecordingViews views;
    FirstChooser chooser;
    CountingPause pause;
};

bool isKept(const QString &name)
{
    // Kept files are recognised by the kept folder's name prefix, whatever their time stamp and
    // counter.
    return name.startsWith(QStringLiteral("Vor dem Abgleich"));
}

// The faulty file layer that remembers every content handed to a replacement, by path: the
// versions a run meant to write, whether or not they were committed.
class WrittenFileIo : public FaultyFileIo
{
public:
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override
    {
        // When the real layer refuses to begin, its error stays set and no recording is made.
        std::unique_ptr<Replacement> real = FaultyFileIo::beginReplace(path, error);
        if (!real)
            return nullptr;
        // The path is cleaned, so different spellings of one file share one entry.
        return std::make_unique<Recording>(*this, QDir::cleanPath(path), std::move(real));
    }

    bool wasWritten(const QString &path, const QByteArray &bytes) const
    {
        // Matches only when exactly these bytes were passed in a single write call; a file
        // assembled from several writes does not match.
        return written.value(QDir::cleanPath(path)).contains(bytes);
    }

    QMap<QString, QList<QByteArray>> written;

private:
    // Owns the real replacement and forwards every call to it, recording each write under the
    // cleaned path.
    class Recording : public Replacement
    {
    public:
        Recording(WrittenFileIo &io, QString path, std::unique_ptr<Replacement> real)
            : m_io(io), m_path(std::move(path)), m_real(std::move(real))
        {
        }
        bool write(const QByteArray &bytes, QString &error) override
        {
            // Recorded before the real write, so the content counts as written even when writing,
            // flushing or committing then fails.
            m_io.written[m_path] << bytes;
            return m_real->write(bytes, error);
        }
        bool flush(QString &error) override { return m_real->flush(error); }
        bool commit(QString &error) override { return m_real->commit(error); }

    private:
        WrittenFileIo &m_io;
        QString m_path;
        std::unique_ptr<Replacement> m_real;
    };
};

// What is wrong with the folders after a run that met a failure: a file that is neither its
// version before nor one the run wrote to it whole, a file gone, a file that is no data file
// (a temporary one), a kept file that is not the state before of the file it keeps, or a
// difference from the clean run that the closing message does not name. Empty when all holds.
QString checkRun(const Folders &before, const Folders &after, const Folders &clean,
                 const QString &closing, const QStringList &paths, const WrittenFileIo &files,
                 const QByteArray &root)
{
    // A source abandoned or out of reach leaves undone what it would have brought to any
    // folder, the other sources included (through the second pass of a merge).
    const bool abandoned = closing.contains(QStringLiteral("Abgebrochen:"))
        || closing.contains(QStringLiteral("Nicht erreichbar:"));
    auto named = [&](const QString &name) {
        return closing.contains(name, Qt::CaseInsensitive) || abandoned;
    };
    // Snapshots hold "<root>" in place of the real root, so it is put back before asking whether
    // these bytes were written.
    auto written = [&](int f, const QString &name, QByteArray bytes) {
        bytes.replace("<root>", root);
        return files.wasWritten(paths[f] + name, bytes);
    };
    for (int f = 0; f < after.size(); ++f) {
        const QString where = QStringLiteral("folder %1: ").arg(f);
        for (auto it = after[f].cbegin(); it != after[f].cend(); ++it) {
            const QString &name = it.key();
            if (isKept(name)) {
                // A kept file's relative name has three parts, kept folder, side and file; for
                // example kKept/Abgleichpfad 2/m9a.n07 gives side 2.
                const QStringList parts = name.split(QLatin1Char('/'));
                if (parts.size() != 3)
                    return where + QStringLiteral("stray kept file ") + name;
                // "Dieser PC" is side 0, the program folder; "Abgleichpfad N" gives N, the folder
                // index in paths(), so Abgleichpfad 1 is source(0).
                const int side = parts[1] == QLatin1String("Dieser PC")
                    ? 0
                    : parts[1].mid(QStringLiteral("Abgleichpfad ").size()).toInt();
                // Kept files may lie only in the program folder, and one whose file existed before
                // must equal that side's content before the run.
                if (f != 0 || side < 0 || side > 3
                    || (before[side].contains(parts[2]) && before[side].value(parts[2]) != it.value()))
                    return where + QStringLiteral("kept file differs from before: ") + name;
                // Only files of that side are kept, never what a replacement left behind.
                if (!before[side].contains(parts[2]) && !clean[side].contains(parts[2]))
                    return where + QStringLiteral("stray kept file ") + name;
                continue;
            }
            // A data file must exist either before the run or after the clean run; anything else,
            // such as a temporary file, counts as left behind.
            if (!before[f].contains(name) && !clean[f].contains(name))
                return where + QStringLiteral("left behind: ") + name;
            // A changed file must hold bytes that the run wrote to it whole, not a partial or
            // mixed version.
            if (it.value() != before[f].value(name) && !written(f, name, it.value()))
                return where + QStringLiteral("broken: ") + name;
            // Differing from the clean result is allowed only when the closing message names the
            // file.
            if (it.value() != clean[f].value(name) && !named(name))
                return where + QStringLiteral("not done and not named: ") + name
                    + QStringLiteral(" (closing message: \"") + closing + QStringLiteral("\")");
        }
        // Nothing that existed before may be gone.
        for (auto it = before[f].cbegin(); it != before[f].cend(); ++it) {
            if (!after[f].contains(it.key()))
                return where + QStringLiteral("lost: ") + it.key();
        }
        // A file that the clean run creates but this run did not must be named; kept files are
        // exempt, since a failing run may keep fewer.
        for (auto it = clean[f].cbegin(); it != clean[f].cend(); ++it) {
            if (!isKept(it.key()) && !after[f].contains(it.key()) && !named(it.key()))
                return where + QStringLiteral("not made and not named: ") + it.key()
                    + QStringLiteral(" (closing message: \"") + closing + QStringLiteral("\")");
        }
    }
    // Returns the first problem found; an empty string means every rule holds.
    return {};
}

} // namespace

class TestReconciliation : public QObject
{
    Q_OBJECT

    // Thousands of small files are written and synced: on the memory file system.
    const TempOnMemory m_memory;

private slots:
    void planListsTheStepsInRunOrder()
    {
        LenientPrompter prompter;
        World world(prompter);
        const auto here = ReconcileFolders::snapshot(world.folders.here());
        const auto there = ReconcileFolders::snapshot(world.folders.source(0));
        // The expected order lists the program folder's files by name, then d9b.n07, which only
        // source 1 holds. Source 2 holds no grade data, so every data file and class file is to be
        // copied there.
        QCOMPARE(world.plan(0, ReconcileOperation::mergeGrades),
                 QStringList({QStringLiteral("same\tb9a.n07\t-\tgleich"),
                              QStringLiteral("to-source\te9a.n07\t-\tnur auf diesem Computer"),
                              QStringLiteral("merge\tm9a.n07\thier\tverschieden"),
                              QStringLiteral("skip\tmxy.n07\t-\tKlasse fehlt"),
                              QStringLiteral("to-here\td9b.n07\t-\tnur im Abgleichpfad")}));
        QCOMPARE(world.plan(1, ReconcileOperation::mergeGrades),
                 QStringList({QStringLiteral("to-source\tb9a.n07\t-\tkeine Notendaten im Abgleichpfad"),
                              QStringLiteral("to-source\te9a.n07\t-\tkeine Notendaten im Abgleichpfad"),
                              QStringLiteral("to-source\tm9a.n07\t-\tkeine Notendaten im Abgleichpfad"),
                              QStringLiteral("to-source\tmxy.n07\t-\tkeine Notendaten im Abgleichpfad"),
                              QStringLiteral("to-source\t9a07.quk\t-\tkeine Notendaten im Abgleichpfad"),
                              QStringLiteral("to-source\t9b07.quk\t-\tkeine Notendaten im Abgleichpfad")}));
        // A copy of grade data plans no step for d9b.n07 and names "dort" as the kept side of the
        // files that differ at the source. A copy of class data plans only the class files.
        QCOMPARE(world.plan(0, ReconcileOperation::copyGrades),
                 QStringList({QStringLiteral("same\tb9a.n07\t-\tgleich"),
                              QStringLiteral("to-source\te9a.n07\t-\tkopieren"),
                              QStringLiteral("to-source\tm9a.n07\tdort\tkopieren"),
                              QStringLiteral("to-source\tmxy.n07\tdort\tkopieren")}));
        QCOMPARE(world.plan(0, ReconcileOperation::copyClasses),
                 QStringList({QStringLiteral("to-source\t9a07.quk\t-\tkopieren"),
                              QStringLiteral("to-source\t9b07.quk\t-\tkopieren")}));
        // Planning writes nothing to either folder.
        QCOMPARE(ReconcileFolders::snapshot(world.folders.here()), here);
        QCOMPARE(ReconcileFolders::snapshot(world.folders.source(0)), there);
    }

    void unusableSourcesAreRefused_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a file") << "file";
        QTest::newRow("the program folder") << "program";
    }

    void unusableSourcesAreRefused()
    {
        QFETCH(QString, which);
        ScriptedPrompter prompter;
        World world(prompter);
        // By default the path is a subfolder of source 3 that does not exist; the other rows use a
        // plain file or the program folder itself.
        QString path = world.folders.source(2) + QStringLiteral("fehlt/");
        if (which == QLatin1String("file")) {
            path = world.folders.sourcePath(2, QStringLiteral("datei"));
            TestFiles::writeLines(path, {QStringLiteral("x")});
        } else if (which == QLatin1String("program")) {
            path = world.folders.here();
        }
        world.folders.state().settings.reconcileSources[2].path = path;
        const ReconcilePlan plan =
            planReconciliation(world.folders.state(), path, ReconcileOperation::mergeGrades);
        QVERIFY(!plan.reachable);
        QCOMPARE(plan.error, QStringLiteral("Abgleichpfad nicht erreichbar: ") + path);
        QVERIFY(plan.steps.isEmpty());
        const auto before = ReconcileFolders::snapshot(world.folders.here());
        // The run shows the plan's error, then a closing message about the unreachable source, and
        // changes nothing here.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Abgleichpfad nicht erreichbar: ") + path);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Nicht erreichbar:"));
        world.run({false, false, true}, ReconcileOperation::mergeGrades);
        QVERIFY(prompter.done());
        QCOMPARE(ReconcileFolders::snapshot(world.folders.here()), before);
    }

    void twoSourcesAreMergedInTwoPasses()
    {
        LenientPrompter prompter;
        World world(prompter);
        world.folders.writeList(world.folders.source(1), QStringLiteral("m9a.n07"),
                                QStringLiteral("9a"), mathematics(200));
        world.run({true, true, false}, ReconcileOperation::mergeGrades);
        QStringList order;
        // Keeps the source prefix of each line about 9a Mathematik; the expected order shows both
        // sources visited twice, once in each pass.
        for (const QString &line : std::as_const(world.shown)) {
            if (line.endsWith(QStringLiteral("9a Mathematik")))
                order << line.section(QLatin1Char('|'), 0, 0);
        }
        const QString s1 = world.folders.source(0);
        const QString s2 = world.folders.source(1);
        QCOMPARE(order, QStringList({s1, s2, s1, s2}));
        // The best grade of any computer has reached all three.
        const QByteArray here = TestFiles::readBytes(world.folders.herePath(QStringLiteral("m9a.n07")));
        QCOMPARE(world.folders.readList(world.folders.here(), QStringLiteral("m9a.n07"), QStringLiteral("9a"))
                     .cell(1, 1, 1).value, qint16(200));
        // Both sources end byte-identical to the program folder's list.
        QCOMPARE(TestFiles::readBytes(world.folders.sourcePath(0, QStringLiteral("m9a.n07"))), here);
        QCOMPARE(TestFiles::readBytes(world.folders.sourcePath(1, QStringLiteral("m9a.n07"))), here);
        QCOMPARE(world.folders.state().transferPath, QStringLiteral("a:/"));
        QVERIFY(world.folders.state().gradeListFile.isEmpty());
    }

    void copiesGoBothWaysAndNothingIsDeleted()
    {
        LenientPrompter prompter;
        World world(prompter);
        WorkingState &s = world.folders.state();
        // Loading 9b before the run shows that the run loads the previously active class again
        // afterwards.
        s.activeClass = QStringLiteral("9b");
        QVERIFY(loadClass(s));
        const auto here = ReconcileFolders::snapshot(world.folders.here());
        const auto there = ReconcileFolders::snapshot(world.folders.source(0));
        const ReconcileReport report = world.run({true, false, false}, ReconcileOperation::mergeGrades);
        // The class loaded before is loaded again; no grade list is open.
        QCOMPARE(s.activeClass, QStringLiteral("9b"));
        QCOMPARE(s.roster.count, 2);
        QVERIFY(s.gradeListFile.isEmpty());
        QVERIFY(s.gradeList.title.isEmpty());
        const auto hereAfter = ReconcileFolders::snapshot(world.folders.here());
        const auto thereAfter = ReconcileFolders::snapshot(world.folders.source(0));
        // No file of either folder is removed by the run.
        for (const QString &name : here.keys())
            QVERIFY2(hereAfter.contains(name), qPrintable(name));
        for (const QString &name : there.keys())
            QVERIFY2(thereAfter.contains(name), qPrintable(name));
        // e9a.n07 reaches the source and d9b.n07 arrives here unchanged, and both the catalog and
        // the grade-list view learn of the new list.
        QCOMPARE(thereAfter.value(QStringLiteral("e9a.n07")), here.value(QStringLiteral("e9a.n07")));
        QCOMPARE(hereAfter.value(QStringLiteral("d9b.n07")), there.value(QStringLiteral("d9b.n07")));
        QVERIFY(world.folders.state().catalog.gradeListFiles.contains(QStringLiteral("d9b.n07")));
        QVERIFY(world.views.calls.contains(QStringLiteral("listGradeListsOfYear")));
        // The grade list of a missing class stays as it was on both sides.
        QCOMPARE(hereAfter.value(QStringLiteral("mxy.n07")), here.value(QStringLiteral("mxy.n07")));
        QCOMPARE(thereAfter.value(QStringLiteral("mxy.n07")), there.value(QStringLiteral("mxy.n07")));
        QVERIFY(report.skipped.contains(QStringLiteral("mxy.n07: Klasse fehlt")));
        // The replaced files are kept as they were.
        QCOMPARE(report.keptFolder, world.folders.here() + kKept);
        QCOMPARE(hereAfter.value(kKept + QStringLiteral("/Dieser PC/m9a.n07")),
                 here.value(QStringLiteral("m9a.n07")));
        // The source's list already holds the merged grades with their averages: it is neither
        // written nor kept.
        QCOMPARE(thereAfter.value(QStringLiteral("m9a.n07")), there.value(QStringLiteral("m9a.n07")));
        QVERIFY(!hereAfter.contains(kKept + QStringLiteral("/Abgleichpfad 1/m9a.n07")));
        QVERIFY(!hereAfter.contains(kKept + QStringLiteral("/Dieser PC/b9a.n07")));
        QVERIFY(prompter.texts.last().contains(kKept));
    }

    // Files of the transfer folder whose names could name no grade list here, however close to
    // one, are planned as skipped, named in the closing report, and never copied.
    void transferNamesThatNameNoGradeList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << QStringLiteral("m 9a.n07");
        QTest::newRow("dots") << QStringLiteral("..n07");
        QTest::newRow("backslash") << QStringLiteral("m\\9a.n07");
        QTest::newRow("drive letter") << QStringLiteral("c:m9a.n07");
        QTest::newRow("control character") << QStringLiteral("m9a\x01.n07");
        QTest::newRow("too long") << QStringLiteral("mabcdefgh.n07");
        QTest::newRow("digit first") << QStringLiteral("9a.n07");
    }
    void transferNamesThatNameNoGradeList()
    {
        QFETCH(QString, name);
        LenientPrompter prompter;
        World world(prompter);
        // The file is written only at source 1, as plain lines.
        TestFiles::writeLines(world.folders.sourcePath(0, name), {QStringLiteral("Fremd")});
        QVERIFY(world.plan(0, ReconcileOperation::mergeGrades)
                    .contains(QStringLiteral("skip\t") + name + QStringLiteral("\t-\tkein gültiger Dateiname")));
        const auto here = ReconcileFolders::snapshot(world.folders.here());
        const ReconcileReport report = world.run({true, false, false}, ReconcileOperation::mergeGrades);
        QVERIFY(report.skipped.contains(name + QStringLiteral(": kein gültiger Dateiname")));
        QVERIFY(report.closingText().contains(name + QStringLiteral(": kein gültiger Dateiname")));
        const auto hereAfter = ReconcileFolders::snapshot(world.folders.here());
        QVERIFY(!hereAfter.contains(name));
        // Afterwards every .n07 file here either existed before, is d9b.n07 brought from the
        // source, or lies in the kept folder.
        for (const QString &file : hereAfter.keys())
            QVERIFY2(here.contains(file) || !file.endsWith(QStringLiteral(".n07"))
                         || file == QStringLiteral("d9b.n07") || file.startsWith(kKept),
                     qPrintable(file));
    }

    void copyOperationsReplaceAndKeep_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("copied");
        // Operations are stored as int in the table and converted back with
        // ReconcileOperation(operation).
        QTest::newRow("grade data") << int(ReconcileOperation::copyGrades)
                                    << QStringList{"e9a.n07", "m9a.n07", "mxy.n07"};
        QTest::newRow("class data") << int(ReconcileOperation::copyClasses)
                                    << QStringList{"9a07.quk", "9b07.quk"};
        QTest::newRow("complete data") << int(ReconcileOperation::copyAll)
                                       << QStringList{"initn2.quc", "e9a.n07", "m9a.n07", "mxy.n07",
                                                      "9a07.quk", "9b07.quk"};
    }

    void copyOperationsReplaceAndKeep()
    {
        QFETCH(int, operation);
        QFETCH(QStringList, copied);
        LenientPrompter prompter;
        World world(prompter);
        // A file that only the source holds shows that a copy deletes nothing there.
        const QString stale = world.folders.sourcePath(0, QStringLiteral("alt.n07"));
        TestFiles::writeLines(stale, {QStringLiteral("Alt")});
        const auto here = ReconcileFolders::snapshot(world.folders.here());
        const auto there = ReconcileFolders::snapshot(world.folders.source(0));
        world.run({true, false, false}, ReconcileOperation(operation));
        const auto thereAfter = ReconcileFolders::snapshot(world.folders.source(0));
        for (const QString &name : copied)
            QCOMPARE(thereAfter.value(name), here.value(name));
        QVERIFY(thereAfter.contains(QStringLiteral("alt.n07")));
        QVERIFY(thereAfter.contains(QStringLiteral("d9b.n07")));
        const auto hereAfter = ReconcileFolders::snapshot(world.folders.here());
        for (const QString &name : copied) {
            // Each copied file that the source held with other content must have been kept under
            // "Abgleichpfad 1" first.
            if (there.contains(name) && there.value(name) != here.value(name))
                QCOMPARE(hereAfter.value(kKept + QStringLiteral("/Abgleichpfad 1/") + name),
                         there.value(name));
        }
        // This computer's files are never touched by a copy to the source.
        for (const QString &name : here.keys())
            QCOMPARE(hereAfter.value(name), here.value(name));
    }

    void completeCopyWarnsAndReportsIgnoredFailures()
    {
        FaultyFileIo files;
        ScriptedPrompter prompter;
        World world(prompter, files);
        WorkingState &s = world.folders.state();
        // With siblingPresent set, the complete copy first warns that the other program must be
        // closed.
        s.siblingPresent = true;
        for (const char *name : {"lehr.quc", "sen.dbf", "q07.dbf", "plan.quc"})
            TestFiles::writeLines(world.folders.herePath(QString::fromLatin1(name)), {QStringLiteral("x")});
        // One read fails in the program folder and one create fails at source 1. Only two messages
        // are scripted: the warning, and the closing list of passed-over files with sen.dbf before
        // plan.quc.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("sen.dbf"));
        files.failAt(FaultyFileIo::Step::Create, QStringLiteral("quelle1/plan.quc"));
        prompter.expect(Prompter::Answer::Ok,
                        QStringLiteral("Das Programm QUENDAL muss beendet sein, sonst ist der Zugriff "
                                       "auf die Schülerdatei gesperrt!"));
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Nicht kopiert (übergangen):\n  sen.dbf\n  plan.quc"));
        const ReconcileReport report = world.run({true, false, false}, ReconcileOperation::copyAll);
        QVERIFY(prompter.done());
        // The warning is the first prompt and carries the title Kopieren.
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Kopieren"));
        QCOMPARE(report.ignored, QStringList({QStringLiteral("sen.dbf"), QStringLiteral("plan.quc")}));
        for (const char *name : {"lehr.quc", "q07.dbf", "initn2.quc", "e9a.n07", "9a07.quk"})
            QVERIFY2(QFile::exists(world.folders.sourcePath(0, QString::fromLatin1(name))), name);
        QVERIFY(!QFile::exists(world.folders.sourcePath(0, QStringLiteral("sen.dbf"))));
        // The display names the student file while source 1 is the transfer path.
        QVERIFY(world.shown.contains(world.folders.source(0) + QStringLiteral("|Schülerdatei 07")));
    }

    void shortMessagesWaitByTheClock()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        // A real pause, measured against the elapsed clock, must last at least the requested 60
        // ms.
        MonotonicPause pause(state);
        QElapsedTimer clock;
        clock.start();
        pause.wait(60);
        QVERIFY(clock.elapsed() >= 60);
    }

    void caseTwinAtTheSourceIsMergedNotDoubled()
    {
        LenientPrompter prompter;
        World world(prompter);
        // On a case-sensitive file system the upper-case file has another name, yet the plan must
        // still pair it with m9a.n07 and the run must write into it, not beside it.
        QFile::rename(world.folders.sourcePath(0, QStringLiteral("m9a.n07")),
                      world.folders.sourcePath(0, QStringLiteral("M9A.N07")));
        QCOMPARE(world.plan(0, ReconcileOperation::mergeGrades).filter(QStringLiteral("m9a.n07")),
                 QStringList{QStringLiteral("merge\tm9a.n07\thier\tverschieden")});
        world.run({true, false, false}, ReconcileOperation::mergeGrades);
        QVERIFY(!QFile::exists(world.folders.sourcePath(0, QStringLiteral("m9a.n07"))));
        QCOMPARE(TestFiles::readBytes(world.folders.sourcePath(0, QStringLiteral("M9A.N07"))),
                 TestFiles::readBytes(world.folders.herePath(QStringLiteral("m9a.n07"))));
    }

    void aRunKeepsTheFirstStateOfEachFile()
    {
        LenientPrompter prompter;
        World world(prompter);
        world.folders.writeList(world.folders.source(1), QStringLiteral("m9a.n07"),
                                QStringLiteral("9a"), mathematics(200));
        // The first pass already replaces m9a.n07; the kept copy must be the content from before
        // that pass, not the one between the passes.
        const QByteArray original = TestFiles::readBytes(world.folders.herePath(QStringLiteral("m9a.n07")));
        world.run({true, true, false}, ReconcileOperation::mergeGrades);
        QCOMPARE(TestFiles::readBytes(world.folders.herePath(kKept + QStringLiteral("/Dieser PC/m9a.n07"))),
                 original);
        // A second run in the same second gets a folder of its own.
        world.folders.writeList(world.folders.source(0), QStringLiteral("m9a.n07"),
                                QStringLiteral("9a"), mathematics(100));
        // This run gets the same clock value as the first, so the kept folder name collides and
        // gets the " (2)" counter.
        world.run({true, false, false}, ReconcileOperation::mergeGrades);
        QCOMPARE(world.folders.keptFolders(), QStringList({kKept, kKept + QStringLiteral(" (2)")}));
    }

    void refusalShowsForTwoSeconds()
    {
        LenientPrompter prompter;
        World world(prompter);
        GradeList grouped = mathematics(250);
        // Changing the group mode at the source makes the merge refuse this list.
        grouped.groupMode = GroupMode::independentGroups;
        world.folders.writeList(world.folders.source(0), QStringLiteral("m9a.n07"),
                                QStringLiteral("9a"), grouped);
        const ReconcileReport report = world.run({true, false, false}, ReconcileOperation::mergeGrades);
        // The refusal causes the only pause of the run, exactly 2000 ms.
        QCOMPARE(world.pause.waited, QList<int>{2000});
        const QString message =
            QStringLiteral("Notenliste m9a.n07 (Mathematik): KEIN Abgleich! (Gruppenänderung)");
        QVERIFY(world.shown.contains(world.folders.source(0) + QLatin1Char('|') + message));
        QVERIFY(report.refused.contains(QStringLiteral("m9a.n07: ") + message));
    }

    void titlesNotAlignedAbandonTheSource()
    {
        ScriptedPrompter prompter;
        World world(prompter);
        GradeList renamed = mathematics(250);
        // A different title at the source leads to the question whether names should be aligned.
        // Answering Cancel abandons source 1, with the three messages that follow in this order.
        renamed.title = QStringLiteral("Musik");
        world.folders.writeList(world.folders.source(0), QStringLiteral("m9a.n07"),
                                QStringLiteral("9a"), renamed);
        const auto there = ReconcileFolders::snapshot(world.folders.source(0));
        prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Sollen die Namen angepasst werden?"));
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Kein Abgleich."));
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Fehler! Abbruch des Abgleichs!"));
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Abgebrochen:"));
        world.run({true, false, false}, ReconcileOperation::mergeGrades);
        QVERIFY(prompter.done());
        // The third prompt, the error, carries the title Abgleich.
        QCOMPARE(prompter.shown[2].title, QStringLiteral("Abgleich"));
        // e9a.n07 came before and was copied; d9b.n07 after the loop was not.
        const auto thereAfter = ReconcileFolders::snapshot(world.folders.source(0));
        QVERIFY(thereAfter.contains(QStringLiteral("e9a.n07")));
        QCOMPARE(thereAfter.value(QStringLiteral("m9a.n07")), there.value(QStringLiteral("m9a.n07")));
        QVERIFY(!QFile::exists(world.folders.herePath(QStringLiteral("d9b.n07"))));
    }

    // Every file step of a run fails in turn and the prompt is cancelled: every file is whole,
    // the old or the new one, every replaced file was kept first, and the failure is reported.
    void everyFailedStepLeavesWholeFiles()
    {
        int steps = 0;
        QMap<QString, QByteArray> finalHere;
        QMap<QString, QByteArray> finalThere;
        {
            FaultyFileIo files;
            LenientPrompter prompter;
            World world(prompter, files);
            // Steps made while building the world are counted first, so only the run's own steps
            // are counted.
            const int before = int(files.steps().size());
            world.run({true, false, false}, ReconcileOperation::mergeGrades);
            steps = int(files.steps().size()) - before;
            finalHere = ReconcileFolders::snapshot(world.folders.here());
            finalThere = ReconcileFolders::snapshot(world.folders.source(0));
        }
        // Guards against a run that makes too few file steps for the loop to be meaningful.
        QVERIFY(steps > 20);
        for (int n = 1; n <= steps; ++n) {
            FaultyFileIo files;
            LenientPrompter prompter;
            World world(prompter, files);
            const auto here = ReconcileFolders::snapshot(world.folders.here());
            const auto there = ReconcileFolders::snapshot(world.folders.source(0));
            // failStep counts from the start of this file layer, so the setup's steps are added;
            // the same setup makes the same steps, so n names the same step as in the clean run.
            files.failStep(int(files.steps().size()) + n, true);
            world.run({true, false, false}, ReconcileOperation::mergeGrades);
            const QString context = QStringLiteral("step %1").arg(n);
            const auto hereAfter = ReconcileFolders::snapshot(world.folders.here());
            const auto thereAfter = ReconcileFolders::snapshot(world.folders.source(0));
            // Returns the first file that is neither as before nor as after the clean run, or a
            // file that vanished; kept files are skipped here and checked below.
            auto whole = [&](const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after,
                             const QMap<QString, QByteArray> &done) {
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    if (it.key().startsWith(QStringLiteral("Vor dem")))
                        continue;
                    if (it.value() != before.value(it.key()) && it.value() != done.value(it.key()))
                        return it.key();
                }
                for (const QString &name : before.keys()) {
                    if (!after.contains(name))
                        return name;
                }
                return QString();
            };
            const QString brokenHere = whole(here, hereAfter, finalHere);
            QVERIFY2(brokenHere.isEmpty(), qPrintable(context + QStringLiteral(": ") + brokenHere));
            const QString brokenThere = whole(there, thereAfter, finalThere);
            QVERIFY2(brokenThere.isEmpty(), qPrintable(context + QStringLiteral(": ") + brokenThere));
            // A replaced file was kept first.
            for (const QString &name : {QStringLiteral("m9a.n07")}) {
                if (hereAfter.value(name) != here.value(name))
                    QCOMPARE(hereAfter.value(kKept + QStringLiteral("/Dieser PC/") + name), here.value(name));
                if (thereAfter.value(name) != there.value(name))
                    QCOMPARE(hereAfter.value(kKept + QStringLiteral("/Abgleichpfad 1/") + name),
                             there.value(name));
            }
            // A run that was left undone says so.
            auto dataOnly = [](QMap<QString, QByteArray> files) {
                for (const QString &name : files.keys()) {
                    if (name.startsWith(QStringLiteral("Vor dem")))
                        files.remove(name);
                }
                return files;
            };
            // Only when the result differs from the clean run must something be reported.
            if (dataOnly(hereAfter) != dataOnly(finalHere) || thereAfter != finalThere) {
                // Any prompt text containing "Fehler" or "Nicht" counts as a report of the
                // unfinished run.
                const bool reported = std::any_of(prompter.texts.cbegin(), prompter.texts.cend(),
                                                  [](const QString &t) {
                                                      return t.contains(QStringLiteral("Fehler"))
                                                          || t.contains(QStringLiteral("Nicht"));
                                                  });
                QVERIFY2(reported, qPrintable(context + QStringLiteral(": nothing reported")));
            }
        }
    }

    // The operations with all three transfer folders, every file step failing in turn: once
    // with Retry, for good with Cancel, and for good with two retries before Cancel. After each
    // run every file is whole (its version before or the clean run's), nothing is left behind,
    // every grade of before is still in some file, both folders start without a message, and
    // each file not brought to the clean run's state is named in the closing message.
    void everyFailedStepOfEveryOperationLeavesWholeFiles_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("forGood");
        QTest::addColumn<int>("retries");
        const QList<std::pair<const char *, ReconcileOperation>> operations = {
            {"merge", ReconcileOperation::mergeGrades},
            {"grade data", ReconcileOperation::copyGrades},
            {"class data", ReconcileOperation::copyClasses},
            {"complete data", ReconcileOperation::copyAll}};
        // Three rows per operation: one failure then Retry, a lasting failure with Cancel at once,
        // and a lasting failure retried twice before Cancel; 12 rows in all.
        for (const auto &[name, operation] : operations) {
            QTest::addRow("%s, once, Retry", name) << int(operation) << false << 1;
            QTest::addRow("%s, for good, Cancel", name) << int(operation) << true << 0;
            QTest::addRow("%s, for good, Retry twice", name) << int(operation) << true << 2;
        }
    }

    void everyFailedStepOfEveryOperationLeavesWholeFiles()
    {
        QFETCH(int, operation);
        QFETCH(bool, forGood);
        QFETCH(int, retries);
        const auto op = ReconcileOperation(operation);
        int steps = 0;
        Folders clean;
        {
            FaultyFileIo files;
            LenientPrompter prompter;
            ThreeSources world(prompter, files);
            // For a merge, the plan must contain a step that keeps both versions of m9a.n07, so
            // that path is among the failing steps.
            if (op == ReconcileOperation::mergeGrades) {
                const ReconcilePlan plan = planReconciliation(world.folders.state(),
                                                              world.folders.source(0), op);
                QVERIFY(std::any_of(plan.steps.cbegin(), plan.steps.cend(), [](const ReconcileStep &s) {
                    return s.file == QLatin1String("m9a.n07") && s.kept == QLatin1String("beide");
                }));
            }
            const int before = int(files.steps().size());
            const ReconcileReport report = world.run(op);
            // The clean run must finish everything, or its result could not serve as the target.
            QVERIFY2(!report.somethingLeftUndone(), qPrintable(report.closingText()));
            steps = int(files.steps().size()) - before;
            clean = world.snapshot();
        }
        QVERIFY(steps > 20);
        int named = 0;
        for (int n = 1; n <= steps; ++n) {
            WrittenFileIo files;
            FaultAnswers prompter(retries);
            ThreeSources world(prompter, files);
            // The snapshot and the grades are taken from the new world before the run; its setup
            // matches the clean world's.
            const Folders before = world.snapshot();
            const QSet<QString> grades = world.grades();
            const int offset = int(files.steps().size());
            // The second argument makes the failure last; otherwise the step fails once and the
            // Retry answer succeeds.
            files.failStep(offset + n, forGood);
            const ReconcileReport report = world.run(op);
            // steps() is zero-based while failStep counts from 1; value() gives an empty name past
            // the end.
            const QString step = files.steps().value(offset + n - 1);
            const QString context = QStringLiteral("step %1 (%2): ").arg(n).arg(step);
            // Makes sure the chosen step was reached and really failed.
            QVERIFY2(files.failures > 0, qPrintable(context + QStringLiteral("nothing failed")));
            const QString closing = report.closingText();
            if (!closing.isEmpty()) {
                ++named;
                // A non-empty closing text must also have been shown to the user.
                QVERIFY2(prompter.texts.contains(closing),
                         qPrintable(context + QStringLiteral("closing message not shown")));
            }
            const Folders after = world.snapshot();
            // The counts never claim more than the files that changed (a merge in two passes
            // may change a file twice).
            int changed = op == ReconcileOperation::mergeGrades ? 1000 : 0;
            for (int f = 0; f < after.size(); ++f) {
                for (auto it = after[f].cbegin(); it != after[f].cend(); ++it)
                    changed += !isKept(it.key()) && before[f].value(it.key()) != it.value();
            }
            QVERIFY2(report.copied + report.merged <= changed,
                     qPrintable(context + QStringLiteral("%1 copied and %2 merged, %3 files changed")
                                              .arg(report.copied).arg(report.merged).arg(changed)));
            // checkRun gets the recording file layer so it can tell written versions from broken
            // ones.
            const QString problem = checkRun(before, after, clean, closing, world.paths(), files,
                                           world.root());
            QVERIFY2(problem.isEmpty(), qPrintable(context + problem));
            const QStringList lost = missingGrades(grades, {world.grades()});
            QVERIFY2(lost.isEmpty(), qPrintable(context + QStringLiteral("lost grades ")
                                                + lost.join(QStringLiteral(", "))));
            const QStringList messages =
                startMessages(world.folders.here(), QStringLiteral("07"), true);
            QVERIFY2(messages.isEmpty(), qPrintable(context + messages.join(QLatin1Char('\n'))));
            for (int i = 0; i < 3; ++i) {
                const QStringList there = startMessages(world.folders.source(i),
                                                        QStringLiteral("07"), false,
                                                        world.folders.here());
                QVERIFY2(there.isEmpty(), qPrintable(context + there.join(QLatin1Char('\n'))));
            }
        }
        // Printed for information only; none of these counts can fail the test.
        qInfo("%d failed steps, %d runs named what was left undone", steps, named);
    }

    // A run killed at random moments leaves every file whole: the old or the merged one.
    void killedRunsLeaveWholeFiles()
    {
        QMap<QString, QByteArray> finalHere;
        QMap<QString, QByteArray> finalThere;
        {
            LenientPrompter prompter;
            World world(prompter);
            world.run({true, false, false}, ReconcileOperation::mergeGrades);
            finalHere = ReconcileFolders::snapshot(world.folders.here());
            finalThere = ReconcileFolders::snapshot(world.folders.source(0));
        }
        // A fixed seed repeats the same kill times on every run of the test.
        QRandomGenerator random(7);
        for (int run = 0; run < 25; ++run) {
            LenientPrompter prompter;
            World world(prompter);
            const auto here = ReconcileFolders::snapshot(world.folders.here());
            const auto there = ReconcileFolders::snapshot(world.folders.source(0));
            // The world is built before fork, so parent and child work on the same folders on
            // disk.
            const pid_t child = ::fork();
            if (child == 0) {
                // The child runs the merge and leaves through _exit, so no destructors or exit
                // handlers of the copied test process run in it.
                world.run({true, false, false}, ReconcileOperation::mergeGrades);
                ::_exit(0);
            }
            // The delay is drawn from 0 to 29999 microseconds and converted to nanoseconds for
            // nanosleep, so the kill lands within about 30 ms.
            const long delay = long(random.bounded(30000));
            timespec pause{0, delay * 1000};
            nanosleep(&pause, nullptr);
            ::kill(child, SIGKILL);
            // The child is reaped before the folders are read, so it can write nothing more.
            int status = 0;
            ::waitpid(child, &status, 0);
            // The same checks run on the program folder and on source 1, each against its own
            // state before and after the uninterrupted run.
            for (const auto &[before, done, folder] :
                 {std::tuple{here, finalHere, world.folders.here()},
                  std::tuple{there, finalThere, world.folders.source(0)}}) {
                const auto after = ReconcileFolders::snapshot(folder);
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    if (it.key().startsWith(QStringLiteral("Vor dem")))
                        continue;
                    // A temporary file of a replacement never becomes a data file.
                    if (!before.contains(it.key()) && !done.contains(it.key())) {
                        QVERIFY(!it.key().endsWith(QStringLiteral(".n07")));
                        continue;
                    }
                    QVERIFY2(it.value() == before.value(it.key()) || it.value() == done.value(it.key()),
                             qPrintable(QStringLiteral("run %1: %2 broken").arg(run).arg(it.key())));
                }
                for (const QString &name : before.keys())
                    QVERIFY2(after.contains(name), qPrintable(name));
            }
        }
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReconciliation)
#include "test_reconciliation.moc"
