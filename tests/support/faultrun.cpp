/*
 * Fault-injection harness for write paths: it runs a path once without faults and then with one
 * file step failed, and judges whether the files and dialogs left behind are acceptable. cleanRun
 * yields the numbered steps, the final folder and each committed version. runWithFault repeats the
 * path with FaultyFileIo failing one step, once or for good, and FaultPrompter answering file
 * errors. faultRunProblem compares the snapshots and what was shown, returning an empty string
 * when the outcome passes; addFaultRows and runFaultRow turn this into test rows.
 */
#include "faultrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "testfiles.h"

// Maps each file under folder, in subfolders too and including hidden and system files, to its
// bytes, keyed by path relative to folder; folders themselves are not recorded, so an empty folder
// does not show.
FolderSnapshot snapshotFolder(const QString &folder)
{
    FolderSnapshot files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[root.relativeFilePath(path)] = TestFiles::readBytes(path);
    }
    return files;
}

// Names used in test row labels; the final return covers values outside the enum.
const char *faultAnswerName(FaultAnswer answer)
{
    switch (answer) {
    case FaultAnswer::Retry: return "Retry";
    case FaultAnswer::Cancel: return "Cancel";
    case FaultAnswer::Abort: return "Abort";
    case FaultAnswer::Ignore: return "Ignore";
    }
    return "";
}

// Splits dialogs into file errors, Ok-only messages and questions; the first two kinds go into
// shown and their own list. A file error is any Abort/Retry/Ignore dialog or a Retry/Cancel one
// with the error title. With Retry as m_answer, the first m_retries file errors of the run get
// Retry: with 2 retries the third gives up. Giving up counts in gaveUp and answers Cancel, or for
// Abort/Retry/Ignore, Ignore when m_answer is Ignore and Abort otherwise.
Prompter::Answer FaultPrompter::ask(Icon icon, Buttons buttons, const QString &title,
                                    const QString &text, Answer preselected)
{
    const bool fileError = buttons == Buttons::AbortRetryIgnore
        || (buttons == Buttons::RetryCancel && title == QLatin1String("Fehler aufgetreten"));
    if (fileError) {
        shown.append({icon, buttons, title, text});
        fileErrors << text;
        const bool retry = m_answer == FaultAnswer::Retry && fileErrors.size() <= m_retries;
        if (retry)
            return Answer::Retry;
        ++gaveUp;
        if (buttons == Buttons::RetryCancel)
            return Answer::Cancel;
        return m_answer == FaultAnswer::Ignore ? Answer::Ignore : Answer::Abort;
    }
    if (buttons == Buttons::Ok) {
        shown.append({icon, buttons, title, text});
        messages << text;
        return Answer::Ok;
    }
    // The first entry of questions whose text part occurs in the dialog text decides, so earlier
    // entries win; a question no entry matches goes to the scripted queue and is not appended to
    // shown here.
    for (const auto &[part, answer] : std::as_const(questions)) {
        if (text.contains(part)) {
            shown.append({icon, buttons, title, text});
            return answer;
        }
    }
    return ScriptedPrompter::ask(icon, buttons, title, text, preselected);
}

namespace {

// The folder of one run. Hundreds of runs each sync every file they write: on a memory file
// system, where there is one, that costs nothing, and the steps and their failures are the same.
std::unique_ptr<QTemporaryDir> runFolder()
{
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
        return std::make_unique<QTemporaryDir>(memory + QStringLiteral("/varnolith-faults-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// A state on `folder` as the program folder and the transfer path, school year 07.
struct PathState
{
    // The state works through prompter and files, so every prompt and file step of the run reaches
    // the fault prompter and the faulty file I/O.
    PathState(const QString &folder, FaultPrompter &prompter, FileIo &files)
        : state(prompter, files)
    {
        state.programFolder = folder + QLatin1Char('/');
        state.transferPath = folder + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
    }
    WorkingState state;
};

} // namespace

// Runs the path with no injected fault. The run counts as clean only if setUp and write succeed
// and no file error or claim is raised; otherwise the result has no steps, which addFaultRows
// reports as a failed clean run.
CleanRun cleanRun(const WritePath &path)
{
    CleanRun clean;
    const auto folder = runFolder();
    const QTemporaryDir &dir = *folder;
    path.prepare(dir.path());
    clean.before = snapshotFolder(dir.path());
    // Cancel with no retries, so any file error would also end the write.
    FaultPrompter prompter(FaultAnswer::Cancel, 0);
    FaultyFileIo files;
    PathState on(dir.path(), prompter, files);
    if (path.setUp && !path.setUp(on.state, prompter))
        return clean;
    // Steps before this index belong to setUp and are not offered for faults; committed is cleared
    // for the same reason, so versions lists only what write committed.
    const qsizetype before = files.steps().size();
    files.committed.clear();
    if (!path.write(on.state, prompter) || !prompter.fileErrors.isEmpty() || !prompter.claims.isEmpty())
        return clean;
    clean.steps = files.steps().mid(before);
    clean.result = snapshotFolder(dir.path());
    const QDir root(dir.path());
    for (const auto &[file, versions] : files.committed)
        clean.versions[root.relativeFilePath(QDir::cleanPath(file))] = versions;
    return clean;
}

// Same setup as cleanRun in a new folder, then inject arms faults before write. Faults are cleared
// right after write, so the snapshot and refreshCatalog run without them, and run.listed holds the
// class and grade-list files the catalog then sees.
FaultRun runWithFaults(const WritePath &path, const std::function<void(FaultyFileIo &files)> &inject,
                       FaultAnswer answer, int retries)
{
    FaultRun run;
    const auto folder = runFolder();
    const QTemporaryDir &dir = *folder;
    path.prepare(dir.path());
    run.before = snapshotFolder(dir.path());
    FaultPrompter prompter(answer, retries);
    FaultyFileIo files;
    PathState on(dir.path(), prompter, files);
    if (path.setUp && !path.setUp(on.state, prompter))
        return run;
    // Faults are placed relative to this index, past the steps of setUp.
    const int start = int(files.steps().size());
    inject(files);
    run.reportedDone = path.write(on.state, prompter);
    files.clearFaults();
    run.failures = files.failures;
    run.after = snapshotFolder(dir.path());
    run.fileErrors = prompter.fileErrors;
    run.messages = prompter.messages;
    run.claims = prompter.claims;
    for (const ScriptedPrompter::Shown &shown : std::as_const(prompter.shown))
        run.shown << shown.text;
    run.steps = files.steps().mid(start);
    refreshCatalog(on.state);
    run.listed = on.state.catalog.classFiles + on.state.catalog.gradeListFiles;
    return run;
}

// step is 1-based within the write's steps: step n is run.steps[n - 1], the numbering addFaultRows
// uses in row names. failedFile is that step's text after its first blank.
FaultRun runWithFault(const WritePath &path, int step, bool forGood, FaultAnswer answer,
                      int retries)
{
    int start = 0;
    FaultRun run = runWithFaults(
        path,
        [&](FaultyFileIo &files) {
            start = int(files.steps().size());
            files.failStep(start + step, forGood);
        },
        answer, retries);
    // value gives an empty string if the write took fewer steps.
    run.failedFile = run.steps.value(step - 1).section(QLatin1Char(' '), 1);
    return run;
}

// Returns the first problem found, or an empty string. The fault must have hit, there must be no
// claims, and each listed file must exist. Then each file must hold its previous bytes, its
// clean-run bytes, or a version the clean run committed on the way. A run may be reported done
// only when every file is new, and a single failure answered Retry must end done. The user must be
// told whenever the outcome differs from full success, and told about what was left undone.
QString faultRunProblem(const WritePath &path, const FaultRun &run, const CleanRun &cleanRun,
                        bool forGood, FaultAnswer answer)
{
    if (run.failures == 0)
        return QStringLiteral("no step failed");
    if (!run.claims.isEmpty())
        return QStringLiteral("reported wrongly: ") + run.claims.join(QStringLiteral("; "));
    for (const QString &name : run.listed) {
        if (run.after.find(name) == run.after.end())
            return QStringLiteral("the program lists a file that is not there: ") + name;
    }
    const FolderSnapshot &clean = cleanRun.result;
    std::set<QString> names;
    // Names from before, after and the clean result, so a file that was deleted, created or left
    // stray is still checked.
    for (const auto *files : {&run.before, &run.after, &clean}) {
        for (const auto &[name, bytes] : *files)
            names.insert(name);
    }
    bool allNew = true;
    QStringList notNew;
    for (const QString &name : names) {
        // nullopt stands for an absent file, so equality compares presence and bytes together.
        const auto at = [&name](const FolderSnapshot &files) -> std::optional<QByteArray> {
            const auto found = files.find(name);
            return found == files.end() ? std::nullopt : std::optional<QByteArray>(found->second);
        };
        const auto now = at(run.after);
        const auto old = at(run.before);
        const auto wanted = at(clean);
        if (now != wanted) {
            allNew = false;
            notNew << QFileInfo(name).fileName();
        }
        // If the clean run deletes a file and the fault leaves it unchanged, now equals old and it
        // passes here, though it still counts as not new.
        if (now == old || now == wanted)
            continue;
        const auto passed = cleanRun.versions.find(name);
        if (now && passed != cleanRun.versions.end() && passed->second.contains(*now))
            continue;
        // A file present only after the faulty run is stray; a file that existed before, is now
        // missing and is also in the clean result is reported with size -1.
        if (!old && !wanted)
            return QStringLiteral("a stray file is left: ") + name;
        return QStringLiteral("%1 is neither its previous nor its new version (%2 bytes)")
            .arg(name)
            .arg(now ? now->size() : -1);
    }
    if (run.reportedDone && !allNew)
        return QStringLiteral("reported as done, but not every file is new");
    if (!forGood && answer == FaultAnswer::Retry && !run.reportedDone)
        return QStringLiteral("a single failure answered Retry did not end as done; shown: ")
            + run.shown.join(QStringLiteral(" | "));
    // run.shown also holds answered questions, so this passes when any dialog appeared; the check
    // after the done message needs a file error or an Ok message.
    if (run.shown.isEmpty() && !(run.reportedDone && allNew))
        return QStringLiteral("a failure changed the outcome without a word to the user");
    if (!path.doneMessage.isEmpty()) {
        const bool told = std::any_of(run.messages.cbegin(), run.messages.cend(),
                                      [&path](const QString &m) { return m.contains(path.doneMessage); });
        if (told != run.reportedDone)
            return told ? QStringLiteral("the done message was shown for work not done")
                        : QStringLiteral("the work was done but the done message is missing");
    }
    if (!run.reportedDone && run.fileErrors.isEmpty() && run.messages.isEmpty())
        return QStringLiteral("not done and nothing said");
    // What stayed undone is named: the file that failed, or one that did not get its new version.
    const QString said = run.shown.join(QLatin1Char('\n'));
    if (!notNew.isEmpty() && !said.contains(run.failedFile, Qt::CaseInsensitive)
        && std::none_of(notNew.cbegin(), notNew.cend(),
                        [&said](const QString &name) { return said.contains(name, Qt::CaseInsensitive); }))
        return QStringLiteral("none of the files left undone is named: ") + notNew.join(QStringLiteral(", "))
            + QStringLiteral("; shown: ") + run.shown.join(QStringLiteral(" | "));
    return {};
}

// The pointer is into paths and stays valid only while that list does; nullptr when no path has
// the name.
const WritePath *findWritePath(const QList<WritePath> &paths, const QString &name)
{
    for (const WritePath &path : paths) {
        if (path.name == name)
            return &path;
    }
    return nullptr;
}

// Builds rows path by path from one clean run each, steps × {once, for good} × answers, so 5 steps
// with Retry and Cancel give 20 rows. A path whose clean run left no steps or changed nothing
// fails the data function instead.
void addFaultRows(const QList<WritePath> &paths, const QList<FaultAnswer> &answers)
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("forGood");
    QTest::addColumn<FaultAnswer>("answer");
    for (const WritePath &path : paths) {
        const CleanRun clean = cleanRun(path);
        const QStringList &steps = clean.steps;
        QVERIFY2(!steps.isEmpty(), qPrintable(path.name + QStringLiteral(": the clean run failed")));
        QVERIFY2(clean.result != clean.before, qPrintable(path.name + QStringLiteral(": the clean run changed nothing")));
        for (int n = 1; n <= steps.size(); ++n) {
            for (const bool forGood : {false, true}) {
                for (const FaultAnswer answer : answers) {
                    QTest::addRow("%s, step %d (%s), %s, %s", qPrintable(path.name), n,
                                  qPrintable(steps[n - 1]), forGood ? "for good" : "once",
                                  faultAnswerName(answer))
                        << path.name << n << forGood << answer;
                }
            }
        }
    }
}

// Repeats the clean run for the row's path to get the reference, then fails the row's step and
// asserts faultRunProblem found nothing; retries is how many file errors the prompter answers
// Retry before giving up.
void runFaultRow(const QList<WritePath> &paths, int retries)
{
    QFETCH(QString, path);
    QFETCH(int, step);
    QFETCH(bool, forGood);
    QFETCH(FaultAnswer, answer);
    const WritePath *writePath = findWritePath(paths, path);
    QVERIFY(writePath);
    const CleanRun clean = cleanRun(*writePath);
    QVERIFY(!clean.steps.isEmpty());
    const FaultRun run = runWithFault(*writePath, step, forGood, answer, retries);
    const QString problem = faultRunProblem(*writePath, run, clean, forGood, answer);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Fails the step whose text equals stepName, once, and expects done exactly when the answer is
// Retry; indexOf gives -1 for an unknown step, so step 0 fails the check.
void runNamedStep(const QList<WritePath> &paths, const QString &path, const QString &stepName,
                  FaultAnswer answer, int retries)
{
    const WritePath *writePath = findWritePath(paths, path);
    QVERIFY(writePath);
    const CleanRun clean = cleanRun(*writePath);
    const int step = int(clean.steps.indexOf(stepName)) + 1;
    QVERIFY2(step > 0, qPrintable(stepName));
    const FaultRun run = runWithFault(*writePath, step, false, answer, retries);
    QCOMPARE(run.reportedDone, answer == FaultAnswer::Retry);
    const QString problem = faultRunProblem(*writePath, run, clean, false, answer);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Rows for every path from m_paths, each answered Retry or Cancel.
void WritePathFaultsTest::failedStepKeepsOldOrNewFile_data()
{
    addFaultRows(m_paths(), {FaultAnswer::Retry, FaultAnswer::Cancel});
}

// A Retry row gets kRetriesForGood retries over the whole run before the prompter gives up.
void WritePathFaultsTest::failedStepKeepsOldOrNewFile()
{
    runFaultRow(m_paths(), kRetriesForGood);
}
