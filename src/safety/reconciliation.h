#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "safety/gradelistmerge.h"

class KeptFiles;
struct WorkingState;

// The reconciliation of this computer's data with up to three transfer folders ("Abgleichpfad"):
// the grade lists of the school year merged in both directions, or this computer's grade data,
// class data or complete data copied to the folder. A run first plans the steps for a folder and
// then carries out exactly that plan.

// The four operations of the dialog, in the order of its option buttons.
enum class ReconcileOperation { mergeGrades, copyGrades, copyClasses, copyAll };

// The operation named `abgleichen`, `noten`, `schueler` or `komplett`; false for any other name.
bool reconcileOperationFromName(const QString &name, ReconcileOperation &operation);

// One step of a plan.
struct ReconcileStep
{
    enum class Action { merge, same, toSource, toHere, refused, skip, unknown };

    Action action = Action::same;
    QString file;       // the file's name on this computer (for `toHere`: at the source)
    QString sourceFile; // its name at the source (a name differing in letter case, or `file`)
    QString kept;       // which side's file is kept before it is replaced: "-", "hier", "dort", "beide"
    QString reason;
    QString info;       // shown in the dialog while the step runs
    bool ignoreFailure = false; // a copy whose failure is only reported
    bool unreadable = false;    // skipped because a file of it could not be read
};

QString reconcileActionName(ReconcileStep::Action action);

struct ReconcilePlan
{
    QString sourcePath;
    ReconcileOperation operation = ReconcileOperation::mergeGrades;
    // False when the folder cannot be used: `error` tells why, and nothing is planned.
    bool reachable = true;
    QString error;
    // The folder holds no grade lists of the school year: everything is copied there instead.
    bool noGradeData = false;
    QList<ReconcileStep> steps;
};

// The steps of `operation` with the folder `sourcePath`, in the order they run. Nothing is
// written and nothing is asked: merges run in memory with every question answered 1, a file
// that cannot be read is planned as skipped. A folder that is missing, no folder, or the program
// folder itself is refused ("Abgleichpfad nicht erreichbar: <path>").
ReconcilePlan planReconciliation(WorkingState &state, const QString &sourcePath,
                                 ReconcileOperation operation);

// The pause of the short messages: waits the given time by a monotonic clock, keeping the user
// interface responsive.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void wait(int milliseconds) = 0;
};

class MonotonicPause : public Pause
{
public:
    explicit MonotonicPause(WorkingState &state) : m_state(state) {}
    void wait(int milliseconds) override;

private:
    WorkingState &m_state;
};

// What the reconciliation asks of its dialog.
class ReconcileView
{
public:
    virtual ~ReconcileView() = default;
    // Shows `text` in the label `info` and repaints at once.
    virtual void showInfo(const QString &text) = 0;
};

// Everything a run left undone, for the closing message.
struct ReconcileReport
{
    QStringList skipped;  // "m9a.n07: hier nicht lesbar"
    QStringList refused;  // "m9a.n07: <message>"
    QStringList dropped;  // "m9a.n07: 17, 18"
    QStringList failed;   // copies or saves that did not happen
    QStringList ignored;  // copies whose failure was ignored
    QStringList unreachable;
    QStringList abandonedSources; // the sources whose run was abandoned
    QString keptFolder;   // the folder of kept files, when one was made
    int merged = 0;
    int copied = 0;

    bool somethingLeftUndone() const;
    // The closing message; empty when nothing was left undone.
    QString closingText() const;
};

// Keeps each file before its first replacement in a run, in the folder
// "Vor dem Abgleich <yyyy-MM-dd hh-mm-ss>" of the program folder (" (2)" and on when the name is
// taken): this computer's files in "Dieser PC", source i's in "Abgleichpfad <i+1>". A failed keep
// asks the file error prompt; Cancel gives up, and the file must then not be replaced.
class ReconcileKeeper : public ReplacementKeeper
{
public:
    ReconcileKeeper(WorkingState &state, const QDateTime &now);
    ~ReconcileKeeper() override;

    bool keepBeforeReplace(const QString &path, int side) override;
    // The folder, when something was kept.
    QString folder() const;

private:
    WorkingState &m_state;
    QDateTime m_now;
    std::unique_ptr<KeptFiles> m_kept;
    QStringList m_keptPaths;
};

// Carries out `plan` for source `source` (0..2, whose path `transferPath` holds). Merges ask
// through `chooser`; the refusals of a merge show for two seconds (`pause`). Cancel at a file
// prompt, a save that failed or titles not to be aligned abandon the source: "Fehler! Abbruch des
// Abgleichs!". False then.
bool runReconciliation(WorkingState &state, const ReconcilePlan &plan, int source,
                       EntryChooser &chooser, ReconcileView &view, Pause &pause,
                       ReconcileKeeper &keeper, ReconcileReport &report);

// The work of "Start" after the settings are saved: the chosen sources in order (a second pass
// when grade lists are merged with more than one source), `transferPath` and the loaded class
// set back, no grade list open, the main window's lists rebuilt, and the closing message when something was left
// undone.
ReconcileReport reconcileSources(WorkingState &state, const std::array<bool, 3> &chosen,
                                 ReconcileOperation operation, EntryChooser &chooser,
                                 ReconcileView &view, Pause &pause,
                                 const QDateTime &now = QDateTime::currentDateTime());
