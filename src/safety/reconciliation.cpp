/*
 * Reconciles the program folder with up to three source folders in two stages. planReconciliation
 * has a Planner read both sides and list steps without writing: copies, files that are the same,
 * and merges tried on a quiet copy of the working state with every question answered by this
 * computer's entry. runReconciliation has a Runner carry out the steps, asking the real chooser
 * during merges and letting ReconcileKeeper keep each file once, in one dated folder, before it is
 * replaced. reconcileSources plans and runs each chosen source, gathers the outcome in a
 * ReconcileReport, then restores transfer path, active class and roster and refreshes the views.
 */
#include "reconciliation.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "safety/keptfiles.h"
#include "state/filecatalog.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

const QString kTitle = QStringLiteral("Abgleich");

// Answers every question of a planned merge with this computer's entry.
class FirstAnswer : public EntryChooser
{
public:
    // Only the planner uses it; its merges write nothing, so this answer only lets a merge run
    // through to a result.
    int askWhichEntry(const QString &, const QString &, const QString &, bool) override
    {
        return EntryChooser::here;
    }
};

// A grade-list file name of the school year as the program writes it: a letter, a designation
// and ".n" with the year, letter case ignored.
bool isGradeListName(const QString &name, const QString &year)
{
    // The compiled pattern is kept between calls and rebuilt only when the year differs from the
    // one it was built for. The year is escaped, so its characters match literally. With year 07,
    // "m9a.n07" and "M9A.N07" match, while "m 9a.n07" (a blank) and "m.n07" (no designation) do
    // not.
    static QRegularExpression pattern;
    static QString patternYear;
    if (patternYear != year || !pattern.isValid() || pattern.pattern().isEmpty()) {
        pattern = QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9]{1,7}\\.n")
                                         + QRegularExpression::escape(year) + QLatin1Char('$'),
                                     QRegularExpression::CaseInsensitiveOption);
        patternYear = year;
    }
    return pattern.match(name).hasMatch();
}

// The grade lists of the school year in `folder`; in `odd` the other names of their pattern,
// which name no grade list of this program and are never read or written.
QStringList gradeListsIn(WorkingState &state, const QString &folder, QStringList *odd)
{
    QStringList names;
    const QString year = state.settings.schoolYear;
    // Only names that the wildcard already selects are sorted into valid and odd; with a null
    // `odd` the odd names are dropped.
    for (const QString &name : state.files.list(folder, {QStringLiteral("*.n") + year})) {
        if (isGradeListName(name, year))
            names << name;
        else if (odd)
            *odd << name;
    }
    return names;
}

// The name in `names` equal to `name` without regard to letter case; empty when there is none.
QString twinOf(const QStringList &names, const QString &name)
{
    // The first case-insensitive match in list order wins.
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

QString canonicalFolder(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is used
    // instead, so two spellings of a missing folder still compare equal.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A working state on the same folders that asks nothing and gives up at every file error.
std::unique_ptr<WorkingState> quietCopy(const WorkingState &state, Prompter &silent)
{
    // The copy shares the file access object but has its own settings, catalog and class list, so
    // classes loaded while planning leave the real state's active class and roster untouched.
    auto quiet = std::make_unique<WorkingState>(silent, state.files);
    quiet->programFolder = state.programFolder;
    quiet->transferPath = state.transferPath;
    quiet->siblingPresent = state.siblingPresent;
    quiet->settings = state.settings;
    quiet->catalog = state.catalog;
    quiet->classList = state.classList;
    return quiet;
}

class Planner
{
public:
    Planner(WorkingState &state, const QString &sourcePath, ReconcileOperation operation)
        : m_state(state), m_source(sourcePath)
    {
        m_plan.sourcePath = sourcePath;
        m_plan.operation = operation;
    }

    // The catalog is refreshed before planning, so the local lists used below are current.
    ReconcilePlan plan()
    {
        if (!checkReachable())
            return m_plan;
        refreshCatalog(m_state);
        m_sourceGradeLists = gradeListsIn(m_state, m_source, &m_oddSourceNames);
        m_sourceClassFiles = m_state.files.list(m_source, {QStringLiteral("*.quk")});
        switch (m_plan.operation) {
        case ReconcileOperation::mergeGrades:
            planMerge();
            break;
        case ReconcileOperation::copyGrades:
            planGradeCopies(QStringLiteral("kopieren"));
            break;
        case ReconcileOperation::copyClasses:
            planClassCopies(QStringLiteral("kopieren"));
            break;
        case ReconcileOperation::copyAll:
            planCompleteCopy();
            break;
        }
        return m_plan;
    }

private:
    // A source is unreachable when its path is blank, when it is the program folder itself
    // (compared after resolving both paths), or when the folder cannot be opened; the plan then
    // has no steps and carries the message.
    bool checkReachable()
    {
        QString error;
        const bool isProgramFolder =
            canonicalFolder(m_source) == canonicalFolder(m_state.programFolder);
        if (m_source.trimmed().isEmpty() || isProgramFolder
            || !m_state.files.openFolder(m_source, error)) {
            m_plan.reachable = false;
            m_plan.error = QStringLiteral("Abgleichpfad nicht erreichbar: ") + m_source;
            return false;
        }
        return true;
    }

    // The catalog may list names that only fit the wildcard; just those in the strict grade-list
    // form are used.
    QStringList localGradeLists() const
    {
        QStringList names;
        for (const QString &name : m_state.catalog.gradeListFiles) {
            if (isGradeListName(name, m_state.settings.schoolYear))
                names << name;
        }
        return names;
    }

    // A copy of a file of the program folder to the source under the same name (or the name of
    // its case twin there). Identical content there is left alone.
    void planCopyToSource(const QString &name, const QStringList &sourceNames,
                          const QString &reason, const QString &info, bool ignoreFailure = false)
    {
        // The step writes under the source's own spelling of the name, so a twin differing in
        // letter case is overwritten rather than joined by a second file. `kept` names the side
        // whose file the copy replaces: "-" when nothing is there, "dort" when a twin exists.
        ReconcileStep step;
        step.file = name;
        const QString twin = twinOf(sourceNames, name);
        step.sourceFile = twin.isEmpty() ? name : twin;
        step.info = info;
        step.ignoreFailure = ignoreFailure;
        QByteArray here;
        QString error;
        // A file that cannot be read here cannot be copied; it becomes a skip marked unreadable.
        if (!m_state.files.readAll(Paths::join(m_state.programFolder, name), here, error)) {
            step.action = ReconcileStep::Action::skip;
            step.kept = QStringLiteral("-");
            step.reason = QStringLiteral("hier nicht lesbar");
            step.unreadable = true;
            m_plan.steps << step;
            return;
        }
        QByteArray there;
        // A twin that exists but cannot be read counts as different, so the copy is still planned.
        const bool exists = !twin.isEmpty()
            && m_state.files.readAll(Paths::join(m_source, twin), there, error);
        if (exists && there == here) {
            step.action = ReconcileStep::Action::same;
            step.kept = QStringLiteral("-");
            step.reason = QStringLiteral("gleich");
        } else {
            step.action = ReconcileStep::Action::toSource;
            step.kept = twin.isEmpty() ? QStringLiteral("-") : QStringLiteral("dort");
            step.reason = reason;
        }
        m_plan.steps << step;
    }

    void planGradeCopies(const QString &reason)
    {
        for (const QString &name : localGradeLists())
            planCopyToSource(name, m_sourceGradeLists, reason, name);
    }

    void planClassCopies(const QString &reason)
    {
        // Class file names are derived from the class list, so a class whose file is missing here
        // yields an unreadable skip rather than being left out.
        const QString year = m_state.settings.schoolYear;
        for (const QString &designation : m_state.classList) {
            const QString name =
                QFileInfo(classFilePath(m_state, designation, year)).fileName();
            planCopyToSource(name, m_sourceClassFiles, reason, designation);
        }
    }

    void planCompleteCopy()
    {
        const QString year = m_state.settings.schoolYear;
        // All names of the source are searched for twins, since the optional files share no
        // pattern.
        const QStringList others = m_state.files.list(m_source, {QStringLiteral("*")});
        // Optional files are planned only when they exist here, and with ignoreFailure, so a
        // failure is listed as passed over and does not stop the run.
        auto optional = [&](const QString &name, const QString &info) {
            if (m_state.files.exists(Paths::join(m_state.programFolder, name)))
                planCopyToSource(name, others, QStringLiteral("kopieren"), info, true);
        };
        if (m_state.siblingPresent) {
            optional(QStringLiteral("lehr.quc"), QStringLiteral("Lehrerdaten"));
            optional(QStringLiteral("sen.dbf"), QStringLiteral("Ehemalige"));
            optional(QStringLiteral("q") + year + QStringLiteral(".dbf"),
                     QStringLiteral("Schülerdatei ") + year);
        }
        optional(QStringLiteral("initn2.quc"), QStringLiteral("Grundeinstellung"));
        optional(QStringLiteral("plan.quc"), QStringLiteral("Stundenplan"));
        planGradeCopies(QStringLiteral("kopieren"));
        planClassCopies(QStringLiteral("kopieren"));
    }

    void planMerge()
    {
        // With no grade list at the source the merge turns into copying every grade list and class
        // file from here, and noGradeData makes the run warn first.
        if (m_sourceGradeLists.isEmpty()) {
            m_plan.noGradeData = true;
            const QString reason = QStringLiteral("keine Notendaten im Abgleichpfad");
            planGradeCopies(reason);
            planClassCopies(reason);
            return;
        }
        CancellingPrompter silent;
        const auto quiet = quietCopy(m_state, silent);
        // The quiet copy looks at this source through its transfer path, as the real state does
        // during the run.
        quiet->transferPath = m_source;
        const QStringList local = localGradeLists();
        for (const QString &name : local)
            planPair(*quiet, name);
        // A grade list that only the source has is copied here only when no file of that name in
        // any letter case is here, neither among the valid lists nor elsewhere among the catalog's
        // grade lists.
        for (const QString &name : std::as_const(m_sourceGradeLists)) {
            if (!twinOf(local, name).isEmpty()
                || !twinOf(m_state.catalog.gradeListFiles, name).isEmpty())
                continue;
            planSourceFile(ReconcileStep::Action::toHere, name, QStringLiteral("nur im Abgleichpfad"));
        }
        // A file there whose name could name no grade list here ("m 9a.n07", "..n07", a name
        // with a control character or too long) is named as skipped, and never copied.
        for (const QString &name : std::as_const(m_oddSourceNames))
            planSourceFile(ReconcileStep::Action::skip, name, QStringLiteral("kein gültiger Dateiname"));
    }

    // A step for a file that only the source has, under its name there.
    void planSourceFile(ReconcileStep::Action action, const QString &name, const QString &reason)
    {
        ReconcileStep step;
        step.action = action;
        step.file = name;
        step.sourceFile = name;
        step.kept = QStringLiteral("-");
        step.reason = reason;
        step.info = name;
        m_plan.steps << step;
    }

    void planPair(WorkingState &quiet, const QString &name)
    {
        ReconcileStep step;
        step.file = name;
        step.sourceFile = name;
        step.kept = QStringLiteral("-");
        step.info = name;
        // The class comes from the grade list's name; a list whose class is not in the class list
        // cannot be merged.
        quiet.activeClass = gradeListClass(name);
        if (findClass(quiet) < 0) {
            step.action = ReconcileStep::Action::skip;
            step.reason = QStringLiteral("Klasse fehlt");
            m_plan.steps << step;
            return;
        }
        const QString twin = twinOf(m_sourceGradeLists, name);
        // Without a twin at the source the pair becomes a one-way copy to the source.
        if (twin.isEmpty()) {
            planCopyToSource(name, m_sourceGradeLists, QStringLiteral("nur auf diesem Computer"),
                             name);
            return;
        }
        step.sourceFile = twin;
        // The class list's own entry replaces the designation taken from the file name before the
        // class is loaded.
        quiet.activeClass = quiet.classList[findClass(quiet)];
        if (!loadClass(quiet)) {
            step.action = ReconcileStep::Action::skip;
            step.reason = QStringLiteral("hier nicht lesbar");
            step.unreadable = true;
            m_plan.steps << step;
            return;
        }
        FirstAnswer first;
        MergeReport report;
        MergeContext context;
        context.sourceFile = twin;
        context.write = false;
        // A trial merge: write is false and every question gets this computer's entry, so the
        // report tells whether the files differ and which side a merge would rewrite.
        mergeGradeListPair(quiet, name, first, report, context);
        switch (report.result) {
        case MergeReport::Result::same:
            step.action = ReconcileStep::Action::same;
            step.reason = QStringLiteral("gleich");
            break;
        case MergeReport::Result::merged:
            step.action = ReconcileStep::Action::merge;
            // Example: when the merge would rewrite both files, kept is "beide"; only the file
            // here, "hier"; otherwise "dort".
            step.kept = report.hereReplaced && report.sourceReplaced
                ? QStringLiteral("beide")
                : (report.hereReplaced ? QStringLiteral("hier") : QStringLiteral("dort"));
            step.reason = QStringLiteral("verschieden");
            if (!report.headlines.isEmpty())
                step.reason += QStringLiteral(": ") + report.headlines.join(QStringLiteral("; "));
            break;
        case MergeReport::Result::refused:
            step.action = ReconcileStep::Action::refused;
            step.reason = report.text;
            break;
        // Any other result is a skip with the report's text; only a skipped result marks it
        // unreadable.
        default:
            step.action = ReconcileStep::Action::skip;
            step.reason = report.text;
            step.unreadable = report.result == MergeReport::Result::skipped;
            break;
        }
        m_plan.steps << step;
        // Each student number the merge did not know becomes an extra unknown step after the
        // pair's own step.
        for (const QString &number : std::as_const(report.unknownStudents)) {
            ReconcileStep unknown;
            unknown.action = ReconcileStep::Action::unknown;
            unknown.file = name;
            unknown.sourceFile = twin;
            unknown.kept = QStringLiteral("-");
            unknown.reason = number;
            m_plan.steps << unknown;
        }
    }

    WorkingState &m_state;
    QString m_source;
    ReconcilePlan m_plan;
    QStringList m_sourceGradeLists;
    QStringList m_oddSourceNames;
    QStringList m_sourceClassFiles;
};

// Carries out one plan.
class Runner
{
public:
    Runner(WorkingState &state, const ReconcilePlan &plan, int source, EntryChooser &chooser,
           ReconcileView &view, Pause &pause, ReconcileKeeper &keeper, ReconcileReport &report)
        : m_state(state), m_plan(plan), m_source(source), m_chooser(chooser), m_view(view),
          m_pause(pause), m_keeper(keeper), m_report(report)
    {
    }

    bool run()
    {
        // dialogResult starts at zero so that only a cancel during this run is seen at the end.
        m_state.dialogResult = 0;
        if (m_plan.operation == ReconcileOperation::copyAll && m_state.siblingPresent)
            m_state.prompter.message(
                QStringLiteral("Das Programm QUENDAL muss beendet sein, sonst ist der Zugriff auf "
                               "die Schülerdatei gesperrt!"),
                Prompter::Icon::Error, QStringLiteral("Kopieren"));
        // The warning for a source without grade data comes once, before any copy.
        if (m_plan.noGradeData) {
            m_state.prompter.beep();
            m_state.prompter.message(
                QStringLiteral("Im angegebenen Pfad wurden keine Notendaten gefunden!\n"
                               "Falls möglich, werden Noten- und Schülerdaten dorthin kopiert."),
                Prompter::Icon::Error);
        }
        bool goOn = true;
        // The first step that returns false ends the run; the remaining steps are not attempted.
        for (const ReconcileStep &step : m_plan.steps) {
            if (!(goOn = runStep(step)))
                break;
        }
        m_state.dataOnTransferPath = false;
        // A run that stopped, or that a step marked cancelled, names its source as abandoned,
        // refreshes the grade-list view and resets dialogResult so the next source starts from
        // zero.
        if (!goOn || m_state.dialogResult == WorkingState::cancelled) {
            m_report.abandonedSources << m_plan.sourcePath;
            m_state.prompter.beep();
            m_state.prompter.message(QStringLiteral("Fehler! Abbruch des Abgleichs!"),
                                     Prompter::Icon::Error, kTitle);
            m_state.views->listGradeListsOfYear();
            m_state.dialogResult = 0;
            return false;
        }
        return true;
    }

private:
    QString sourcePath(const QString &name) const { return Paths::join(m_plan.sourcePath, name); }
    QString herePath(const QString &name) const { return Paths::join(m_state.programFolder, name); }

    bool runStep(const ReconcileStep &step)
    {
        switch (step.action) {
        // A merge planned as refused is still run, since now the real chooser answers the
        // questions instead of the planner's fixed answer.
        case ReconcileStep::Action::merge:
        case ReconcileStep::Action::refused:
            return mergePair(step);
        case ReconcileStep::Action::toSource:
            m_view.showInfo(step.info);
            // The side number tells the keeper which subfolder takes the replaced file: the
            // source's number here, -1 for this computer.
            return copy(step, herePath(step.file), sourcePath(step.sourceFile), m_source);
        case ReconcileStep::Action::toHere:
            m_view.showInfo(step.info);
            return copy(step, sourcePath(step.sourceFile), herePath(step.file), -1);
        case ReconcileStep::Action::skip:
            // A skip is recorded by kind: passed over for an optional file, skipped in a real
            // merge, and failed in the copy operations and in a merge without grade data at the
            // source.
            if (step.ignoreFailure)
                m_report.ignored << step.file;
            else if (m_plan.operation == ReconcileOperation::mergeGrades && !m_plan.noGradeData)
                m_report.skipped << step.file + QStringLiteral(": ") + step.reason;
            else
                m_report.failed << step.file + QStringLiteral(": ") + step.reason;
            return true;
        case ReconcileStep::Action::same:
            // Only an actual merge names the grade list by class and title; the copies show their
            // info text.
            if (m_plan.operation == ReconcileOperation::mergeGrades && !m_plan.noGradeData)
                showGradeList(step.file);
            else
                m_view.showInfo(step.info);
            break;
        // Unknown students are reported by the merge that runs, not from the plan.
        case ReconcileStep::Action::unknown:
            break;
        }
        return true;
    }

    // The class designation and the title of a grade list of this computer.
    void showGradeList(const QString &file)
    {
        QString title;
        readGradeListTitle(m_state, file, title);
        // activeClass is borrowed for findClass and put back, so showing a list loads or changes
        // nothing.
        const QString active = m_state.activeClass;
        m_state.activeClass = gradeListClass(file);
        const int index = findClass(m_state);
        m_state.activeClass = active;
        m_view.showInfo((index >= 0 ? m_state.classList[index] : gradeListClass(file))
                        + QLatin1Char(' ') + title);
    }

    // A copy that replaces its destination keeps it first; identical content is left alone.
    bool copy(const ReconcileStep &step, const QString &from, const QString &to, int side)
    {
        // The loop repeats the whole attempt after each retry chosen in the file-error prompt. A
        // destination with the same bytes is left alone and not counted as copied.
        for (;;) {
            QString error;
            QByteArray fromBytes;
            QByteArray toBytes;
            const bool read = m_state.files.readAll(from, fromBytes, error);
            if (read && m_state.files.exists(to) && m_state.files.readAll(to, toBytes, error)
                && toBytes == fromBytes)
                return true;
            // The destination is kept before it is overwritten; if it cannot be kept the copy is
            // not made, and unless the file is optional the run is abandoned.
            if (read && !m_keeper.keepBeforeReplace(to, side))
                return failedCopy(step, true);
            if (read && m_state.files.copy(from, to, error)) {
                ++m_report.copied;
                return true;
            }
            // An optional file gives up at once without asking.
            if (step.ignoreFailure)
                return failedCopy(step, false);
            if (!showFileErrorPrompt(m_state.prompter, error))
                return failedCopy(step, true);
        }
    }

    bool failedCopy(const ReconcileStep &step, bool abandon)
    {
        // An optional file never stops the run. Otherwise the file is listed as failed, and an
        // abandon also sets dialogResult to cancelled, which run() checks at the end.
        if (step.ignoreFailure) {
            m_report.ignored << step.file;
            return true;
        }
        m_report.failed << step.file;
        if (abandon)
            m_state.dialogResult = WorkingState::cancelled;
        return !abandon;
    }

    bool mergePair(const ReconcileStep &step)
    {
        // The real state loads the class here; reconcileSources puts back the class and roster
        // that were active before.
        m_state.activeClass = gradeListClass(step.file);
        const int index = findClass(m_state);
        if (index < 0) {
            m_report.skipped << step.file + QStringLiteral(": Klasse fehlt");
            return true;
        }
        m_state.activeClass = m_state.classList[index];
        if (!loadClass(m_state)) {
            m_report.skipped << step.file + QStringLiteral(": hier nicht lesbar");
            // An unreadable class skips only this list; dialogResult is cleared so that the failed
            // load is not taken as a cancel of the run.
            m_state.dialogResult = 0;
            return true;
        }
        showGradeList(step.file);

        MergeReport report;
        MergeContext context;
        context.sourceFile = step.sourceFile;
        context.keeper = &m_keeper;
        context.source = m_source;
        // Short messages of the merge show for two seconds in the progress area and are then
        // cleared; the pause decides how the waiting time passes.
        context.shortMessage = [this](const QString &text) {
            m_view.showInfo(text);
            m_pause.wait(2000);
            m_view.showInfo(QString());
        };
        // This time the merge writes, asks the dialog's chooser and keeps replaced files through
        // the keeper under this source's side.
        const MergeOutcome outcome = mergeGradeListPair(m_state, step.file, m_chooser, report, context);
        if (!report.unknownStudents.isEmpty())
            m_report.dropped << step.file + QStringLiteral(": ")
                    + report.unknownStudents.join(QStringLiteral(", "));
        switch (report.result) {
        case MergeReport::Result::merged:
            ++m_report.merged;
            break;
        case MergeReport::Result::refused:
            m_report.refused << step.file + QStringLiteral(": ") + report.text;
            break;
        case MergeReport::Result::skipped:
            m_report.skipped << step.file + QStringLiteral(": ") + report.text;
            break;
        case MergeReport::Result::stopped:
            m_report.failed << step.file + QStringLiteral(": ") + report.text;
            break;
        default:
            break;
        }
        // Any outcome but next stops the run for this source.
        return outcome == MergeOutcome::next;
    }

    WorkingState &m_state;
    const ReconcilePlan &m_plan;
    int m_source;
    EntryChooser &m_chooser;
    ReconcileView &m_view;
    Pause &m_pause;
    ReconcileKeeper &m_keeper;
    ReconcileReport &m_report;
};

void appendSection(QString &text, const QString &headline, const QStringList &lines)
{
    // Empty lists add nothing. Example: lines "a" and "b" under "X:" after earlier text append a
    // line break, "X:", then "  a" and "  b" each on its own line.
    if (lines.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += headline;
    for (const QString &line : lines)
        text += QLatin1Char('\n') + QStringLiteral("  ") + line;
}

} // namespace

bool reconcileOperationFromName(const QString &name, ReconcileOperation &operation)
{
    // Matching is exact and case-sensitive; an unknown name leaves `operation` as it was and
    // returns false.
    static const std::array<std::pair<const char *, ReconcileOperation>, 4> names = {{
        {"abgleichen", ReconcileOperation::mergeGrades},
        {"noten", ReconcileOperation::copyGrades},
        {"schueler", ReconcileOperation::copyClasses},
        {"komplett", ReconcileOperation::copyAll},
    }};
    for (const auto &[text, value] : names) {
        if (name == QLatin1String(text)) {
            operation = value;
            return true;
        }
    }
    return false;
}

QString reconcileActionName(ReconcileStep::Action action)
{
    switch (action) {
    case ReconcileStep::Action::merge: return QStringLiteral("merge");
    case ReconcileStep::Action::same: return QStringLiteral("same");
    case ReconcileStep::Action::toSource: return QStringLiteral("to-source");
    case ReconcileStep::Action::toHere: return QStringLiteral("to-here");
    case ReconcileStep::Action::refused: return QStringLiteral("refused");
    case ReconcileStep::Action::skip: return QStringLiteral("skip");
    case ReconcileStep::Action::unknown: return QStringLiteral("unknown");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ReconcilePlan planReconciliation(WorkingState &state, const QString &sourcePath,
                                 ReconcileOperation operation)
{
    return Planner(state, sourcePath, operation).plan();
}

void MonotonicPause::wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Events are processed every 10 ms until the time has passed, measured by an elapsed-time
    // clock rather than the wall clock; wait(2000) loops about 200 times, and zero or a negative
    // value returns at once.
    while (clock.elapsed() < milliseconds) {
        m_state.prompter.processEvents();
        QThread::msleep(10);
    }
}

bool ReconcileReport::somethingLeftUndone() const
{
    // Only problems count; copies and merges that went through do not.
    return !skipped.isEmpty() || !refused.isEmpty() || !dropped.isEmpty() || !failed.isEmpty()
        || !ignored.isEmpty() || !unreachable.isEmpty() || !abandonedSources.isEmpty();
}

QString ReconcileReport::closingText() const
{
    // With nothing undone the text is empty, and the kept folder is not named even when files were
    // kept.
    if (!somethingLeftUndone())
        return {};
    QString text;
    appendSection(text, QStringLiteral("Nicht erreichbar:"), unreachable);
    appendSection(text, QStringLiteral("Abgebrochen:"), abandonedSources);
    appendSection(text, QStringLiteral("Nicht abgeglichen:"), skipped + refused);
    appendSection(text, QStringLiteral("Zeilen unbekannter Schüler (Schülernummer) entfernt:"),
                  dropped);
    appendSection(text, QStringLiteral("Nicht kopiert oder gespeichert:"), failed);
    appendSection(text, QStringLiteral("Nicht kopiert (übergangen):"), ignored);
    if (!keptFolder.isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("Die ersetzten Dateien liegen in: ")
            + QDir::toNativeSeparators(keptFolder);
    return text;
}

ReconcileKeeper::ReconcileKeeper(WorkingState &state, const QDateTime &now)
    : m_state(state), m_now(now)
{
}

ReconcileKeeper::~ReconcileKeeper() = default;

bool ReconcileKeeper::keepBeforeReplace(const QString &path, int side)
{
    // A file that is not there has nothing to keep.
    if (!m_state.files.exists(path))
        return true;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Each path is kept once per keeper, so a later replacement in another step or pass does not
    // overwrite the first kept version.
    if (m_keptPaths.contains(key))
        return true;
    // The safety folder is made only at the first file to keep, named "Vor dem Abgleich" with the
    // date and time of `now` and made unique by KeptFiles::freeFolderName.
    if (!m_kept) {
        const QString base =
            QStringLiteral("Vor dem Abgleich ") + m_now.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
        const QString name = KeptFiles::freeFolderName(m_state.files, m_state.programFolder, base);
        m_kept = std::make_unique<KeptFiles>(m_state.files, Paths::join(m_state.programFolder, name));
    }
    // Side -1 is this computer; sides 0 to 2 go to "Abgleichpfad 1" to "Abgleichpfad 3".
    const QString subfolder =
        side < 0 ? QStringLiteral("Dieser PC") : QStringLiteral("Abgleichpfad %1").arg(side + 1);
    for (;;) {
        QString error;
        if (m_kept->keep(path, subfolder, error)) {
            m_keptPaths << key;
            return true;
        }
        // A failed keep is retried as long as the file-error prompt asks for it; otherwise false
        // tells the caller not to replace the file.
        if (!showFileErrorPrompt(m_state.prompter, error))
            return false;
    }
}

QString ReconcileKeeper::folder() const
{
    // Empty unless at least one file was kept.
    return m_kept && !m_kept->kept().isEmpty() ? m_kept->folder() : QString();
}

bool runReconciliation(WorkingState &state, const ReconcilePlan &plan, int source,
                       EntryChooser &chooser, ReconcileView &view, Pause &pause,
                       ReconcileKeeper &keeper, ReconcileReport &report)
{
    return Runner(state, plan, source, chooser, view, pause, keeper, report).run();
}

ReconcileReport reconcileSources(WorkingState &state, const std::array<bool, 3> &chosen,
                                 ReconcileOperation operation, EntryChooser &chooser,
                                 ReconcileView &view, Pause &pause, const QDateTime &now)
{
    ReconcileReport report;
    ReconcileKeeper keeper(state, now);
    const QString transferPath = state.transferPath;
    // The merges load the classes of the grade lists; the class loaded before comes back after.
    const QString activeClass = state.activeClass;
    const ClassRoster roster = state.roster;
    const int count = int(std::count(chosen.cbegin(), chosen.cend(), true));
    // A merge with two or more sources runs twice over all of them, so what a later source brings
    // here in the first pass can reach the earlier ones in the second. Example: with sources 1 and
    // 3 chosen, the order is 1, 3, 1, 3.
    const int passes = operation == ReconcileOperation::mergeGrades && count > 1 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < 3; ++i) {
            if (!chosen[i])
                continue;
            const QString path = state.settings.reconcileSources[i].path;
            // Planning and merging read the source through transferPath, which is restored after
            // the loop.
            state.transferPath = path;
            const ReconcilePlan plan = planReconciliation(state, path, operation);
            if (!plan.reachable) {
                state.prompter.beep();
                state.prompter.message(plan.error, Prompter::Icon::Error, kTitle);
                // An unreachable source is announced in every pass but listed once.
                if (!report.unreachable.contains(path))
                    report.unreachable << path;
                continue;
            }
            // An abandoned run does not stop the other sources; run() has already put its source
            // in the report.
            runReconciliation(state, plan, i, chooser, view, pause, keeper, report);
            view.showInfo(QString());
        }
    }
    state.transferPath = transferPath;
    state.dataOnTransferPath = false;
    state.dialogResult = 0;
    report.keptFolder = keeper.folder();
    // The grade list last merged is closed and the class and roster active before are put back,
    // then the catalog and views are brought up to date.
    closeGradeList(state);
    state.activeClass = activeClass;
    state.roster = roster;
    refreshCatalog(state);
    state.views->showYearCaption();
    state.views->resetGradeColumns();
    state.views->listGradeListsOfYear();
    if (report.somethingLeftUndone())
        state.prompter.message(report.closingText(), Prompter::Icon::Warning, kTitle);
    return report;
}
