#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "faultyfileio.h"
#include "scriptedprompter.h"

struct WorkingState;

// Running one write path again and again with step k of it failing, once or for good, for every
// k, and checking what each run leaves behind and tells the user.

// How often the user answers Retry before giving up when a step fails for good.
constexpr int kRetriesForGood = 2;

// The files of a folder and of its subfolders, by their path inside it ("SK-Export/x.dbf").
using FolderSnapshot = std::map<QString, QByteArray>;
FolderSnapshot snapshotFolder(const QString &folder);

// How the user meets the file error prompt of a failed step.
enum class FaultAnswer { Retry, Cancel, Abort, Ignore };
const char *faultAnswerName(FaultAnswer answer);

// The user of a run with faults. The common file error prompt ("Fehler aufgetreten",
// Retry/Cancel) and Abort/Retry/Ignore boxes are answered by the policy: Retry up to
// `retries` times, then Cancel (Abort); Cancel, Abort and Ignore at once (Cancel stands for Abort
// on the one box, Abort and Ignore for Cancel on the other). Messages with an OK button only are
// recorded and confirmed. Questions are answered by the first entry of `questions` whose text
// part they contain, else from the script, and an unscripted one fails the test.
class FaultPrompter : public ScriptedPrompter
{
public:
    FaultPrompter(FaultAnswer answer, int retries) : m_answer(answer), m_retries(retries) {}

    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override;

    QList<std::pair<QString, Answer>> questions;
    QStringList fileErrors; // the texts of the file error prompts, in order
    int gaveUp = 0;         // file error prompts answered with Cancel, Abort or Ignore
    QStringList messages;   // the texts of the messages with an OK button only
    // What a write path found wrong in what it reported (a count, a line of a report), put here
    // by its own checks.
    QStringList claims;

private:
    FaultAnswer m_answer;
    int m_retries;
};

// One write path of the program, run on a fresh folder each time.
struct WritePath
{
    using Step = std::function<bool(WorkingState &state, FaultPrompter &prompter)>;

    WritePath(QString name_, std::function<void(const QString &)> prepare_, Step setUp_,
              Step write_, QString doneMessage_ = {})
        : name(std::move(name_)), prepare(std::move(prepare_)), setUp(std::move(setUp_)),
          write(std::move(write_)), doneMessage(std::move(doneMessage_))
    {
    }

    QString name;
    // Puts the previous files into the folder (with plain file calls, not through the file
    // layer under test).
    std::function<void(const QString &folder)> prepare;
    // Loads what the write needs; its file steps are not counted.
    Step setUp;
    // The write itself; true when it reported the work as done (its return value, a message).
    Step write;
    // The message that tells the user the work is done; shown exactly when it was.
    QString doneMessage;
};

// What a clean run of a write path leaves: its steps, its folder, and every version each file
// passed through (by its path inside the folder), so that a run broken off between two files or
// two saves of one file is told from a damaged one.
struct CleanRun
{
    QStringList steps;
    FolderSnapshot before;
    FolderSnapshot result;
    std::map<QString, QList<QByteArray>> versions;
};

struct FaultRun
{
    FolderSnapshot before;
    FolderSnapshot after;
    bool reportedDone = false;
    int failures = 0;
    QStringList fileErrors;
    QStringList messages;
    QStringList shown; // every box, file error prompts included
    QStringList claims;
    QString failedFile; // the file name of the step made to fail
    QStringList steps;  // the steps of the write
    QStringList listed; // the class files and grade lists the program lists afterwards
};

// A clean run of `path`; no steps when it could not be set up, did not report the work as done
// or met a file error.
CleanRun cleanRun(const WritePath &path);
// Runs `path` with step `step` (counted from the start of the write) failing once or for good.
FaultRun runWithFault(const WritePath &path, int step, bool forGood, FaultAnswer answer,
                      int retries);
// Runs `path` with the faults that `inject` puts in before the write.
FaultRun runWithFaults(const WritePath &path, const std::function<void(FaultyFileIo &files)> &inject,
                       FaultAnswer answer, int retries);
// What is wrong with a run against the clean run `clean`; empty when nothing is: every file is
// its previous or its new version byte for byte (or one the clean run passed through on the way
// to it) and no other file is there; a
// run reported as done left every new version; a single failure answered Retry still ends as
// done; a run not done, or one that met a failure, showed it; the done message is shown exactly
// when the run was reported as done.
QString faultRunProblem(const WritePath &path, const FaultRun &run, const CleanRun &clean,
                        bool forGood, FaultAnswer answer);

// The path named `name` of `paths`, or null.
const WritePath *findWritePath(const QList<WritePath> &paths, const QString &name);

// The rows of a table-driven test over `paths`: each step of each clean run failing once or for
// good, met by each of `answers`. Columns "path", "step", "forGood", "answer".
void addFaultRows(const QList<WritePath> &paths, const QList<FaultAnswer> &answers);
// Runs the row's case of `paths` and checks it (QVERIFY inside).
void runFaultRow(const QList<WritePath> &paths, int retries);
// The same for one named step of a path failing once: a regression row.
void runNamedStep(const QList<WritePath> &paths, const QString &path, const QString &stepName,
                  FaultAnswer answer, int retries);

// A test over the write paths `paths` gives: every step of each of them failing once or for good,
// answered Retry or Cancel, leaves each file its previous or its new version, nothing else behind,
// and nothing given up reported as done. Its test classes add their own regressions.
class WritePathFaultsTest : public QObject
{
    Q_OBJECT

public:
    explicit WritePathFaultsTest(QList<WritePath> (*paths)()) : m_paths(paths) {}

private slots:
    void failedStepKeepsOldOrNewFile_data();
    void failedStepKeepsOldOrNewFile();

private:
    QList<WritePath> (*m_paths)();
};
