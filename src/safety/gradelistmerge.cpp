/*
 * Merges the copy of a grade list in the program folder with its copy in the transfer path into
 * one list, then writes that list back to both places. mergeGradeListPair reads and loads both
 * files into the working state and hands them to Merger. Merger first aligns the title, the sizes,
 * the dynamic point list, the groups and the tests, then the students' absent days and remarks,
 * and only then the result cells, column by column, recomputing averages when anything differed.
 * Each difference that no rule settles is put to an EntryChooser, and every question, answer and
 * differing cell is logged in the MergeReport. gradeListBytes renders the merged bytes in memory
 * and compares them with both files, so only a file that would change is kept through the
 * ReplacementKeeper and then saved.
 */
#include "gradelistmerge.h"

#include <algorithm>

#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "platform/memoryfileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "state/classroster.h"
#include "state/gradelist.h"
#include "state/workingstate.h"

namespace {

// The text run gives back when alignDynamicList finds the two dynamic point lists cannot be
// aligned.
const QString kDynRefusal =
    QStringLiteral("Kein Abgleich! Dynamische Punktelisten beziehen sich auf verschiedenen Noten.");

// Where the results of a merged test come from.
struct Column
{
    // rule: each cell is settled by ruleResult. here: this computer's cells stay. source: the
    // cells of the source's test `sourceTest` are copied.
    enum class From { rule, here, source };
    From from = From::rule;
    int sourceTest = 0; // the source's test whose cells the column takes
};

using Columns = std::array<std::array<Column, GradeGroup::maxTests + 1>, GradeList::maxGroups + 1>;

// Only the sign of a scoring mode counts. When two tests' modes have different signs, one side's
// column is taken whole instead of being merged by ruleResult.
int kindOf(int mode)
{
    return mode > 0 ? 1 : (mode < 0 ? -1 : 0);
}

// Formats with up to 15 significant digits and puts a leading space before zero and positive
// values, so 3 gives " 3" and -2 gives "-2".
QString signedNumber(double value)
{
    const QString text = QString::number(value, 'g', 15);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

// The value the local cell takes when this computer holds L and the source R.
qint16 ruleResult(int mode, qint16 l, qint16 r)
{
    if (l == r)
        return l;
    // Mode 0: a positive value beats one below 1, the smaller of two positives wins, and of two
    // negatives the one nearer zero wins. For example l 0, r 3 gives 3; l 4, r 2 gives 2; l -3, r
    // -1 gives -1.
    if (mode == 0) {
        if (l < 1 && r > 0)
            return r;
        if (l > 0 && r > 0 && r < l)
            return r;
        if (l < 0 && r < 0 && r > l)
            return r;
        return l;
    }
    // Negative mode: a value of zero or more beats a negative one, and of two such values the
    // smaller wins. Two negatives keep l, e.g. l -1, r -5 gives -1.
    if (mode < 0) {
        if (l < 0 && r >= 0)
            return r;
        if (l >= 0 && r >= 0 && r < l)
            return r;
        return l;
    }
    // Positive mode: the larger value wins, e.g. l 5, r 7 gives 7.
    return r > l ? r : l;
}

// One side's text of the question "Arbeitsdaten unterschiedlich.".
QString testText(const GradeList &list, int group, int test)
{
    const Test &t = list.groups[group].tests[test];
    // The test number goes through signedNumber, so test 3 reads "Note Nr. 3".
    QString text = QStringLiteral("Note Nr.") + signedNumber(test);
    // The group name is added only when the list's group mode is 1 or more.
    if (static_cast<int>(list.groupMode) >= 1)
        text += QStringLiteral(" in") + QLatin1Char('\n') + list.groups[group].name;
    text += QStringLiteral(":\n") + t.name + QLatin1Char('\n') + t.weight
        + QLatin1Char('\n');
    const Scoring scoring = readScoring(list, group, test);
    // Max is shown only for a test whose scoring mode is not 0.
    if (scoring.mode != 0)
        text += QStringLiteral("Max:") + signedNumber(scoring.maximum);
    return text;
}

bool sameName(const QString &a, const QString &b)
{
    // Surrounding blanks and letter case are ignored, so " Test" and "test" count as the same
    // name.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// `name`, or with " (2)", " (3)" ... appended when a test of the group already has it.
QString freeTestName(const GradeGroup &group, const QString &name)
{
    auto taken = [&](const QString &candidate) {
        for (int t = 1; t <= group.testCount; ++t) {
            if (sameName(group.tests[t].name, candidate))
                return true;
        }
        return false;
    };
    QString candidate = name;
    // The suffix is always built on `name`, not on the last candidate: with "Test" and "Test (2)"
    // taken, the result is "Test (3)".
    for (int n = 2; taken(candidate); ++n)
        candidate = name + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

// Holds one merge. `m_here` is changed in place into the merged list, while `m_source` is only
// read. run fills m_original and m_columns as it goes, and mergeResults reads the columns that
// alignTests chose.
class Merger
{
public:
    // m_n is the roster count clamped into 0..maxStudents, so the student loops never index past
    // the rows.
    Merger(GradeList &here, const GradeList &source, const ClassRoster &roster,
           const RowPresence &hereRows, const RowPresence &sourceRows, const QString &file,
           Prompter &prompter, bool askTitles, EntryChooser &chooser, MergeReport &report)
        : m_here(here), m_source(source), m_roster(roster), m_hereRows(hereRows),
          m_sourceRows(sourceRows), m_file(file), m_prompter(prompter), m_askTitles(askTitles),
          m_chooser(chooser), m_report(report),
          m_n(std::clamp(roster.count, 0, ClassRoster::maxStudents))
    {
    }

    bool run()
    {
        if (!alignTitles())
            return false;
        // Copied after the title is aligned but before alignDynamicList can give a test of group 1
        // the source's name. alignTests therefore still sees that test as unnamed here and takes
        // the source's test whole.
        m_original = m_here;
        // Counts are widened before any group or test loop, so every index up to the larger count
        // of either side is visited.
        alignSizes();
        // A refusal from here on leaves m_here with the widened counts and possibly the new title;
        // mergeGradeListPair then saves nothing.
        if (m_here.groupMode != m_source.groupMode)
            return refuse(QStringLiteral("Notenliste ") + m_file + QStringLiteral(" (")
                          + m_here.title + QStringLiteral("): KEIN Abgleich! (Gruppenänderung)"));
        if (!alignDynamicList())
            return refuse(kDynRefusal);
        for (int g = 1; g <= m_here.groupCount; ++g) {
            alignGroup(g);
            alignTests(g);
        }
        for (int s = 1; s <= m_n; ++s)
            alignStudent(s);
        for (int g = 1; g <= m_here.groupCount; ++g) {
            // A group with no tests still has its test 1 merged, since the count is raised to at
            // least 1.
            const int tests = std::max<int>(1, m_here.groups[g].testCount);
            for (int t = 1; t <= tests; ++t) {
                mergeResults(g, t);
                // m_report.changed only ever turns true, so once any earlier step finds a
                // difference, the average of every following test is recomputed.
                if (m_report.changed)
                    computeTestAverage(m_here, m_n, g, t);
            }
        }
        // Student and class averages are recomputed only after all columns are merged, and only
        // when some difference was found.
        if (m_report.changed) {
            computeAllStudentAverages(m_here, m_n);
            computeClassAverages(m_here, m_n);
        }
        m_report.result = MergeReport::Result::merged;
        return true;
    }

private:
    // Any answer other than source, or both where both was offered, is taken as here, so an
    // unknown reply keeps this computer's entry. The report records the normalised answer.
    int ask(const QString &headline, const QString &hereText, const QString &sourceText,
            bool offerBoth = false)
    {
        int answer = m_chooser.askWhichEntry(headline, hereText, sourceText, offerBoth);
        if (answer != EntryChooser::source && !(offerBoth && answer == EntryChooser::both))
            answer = EntryChooser::here;
        m_report.headlines << headline;
        m_report.answers << answer;
        return answer;
    }

    // Marks the report refused with `text`; run returns this false directly.
    bool refuse(const QString &text)
    {
        m_report.result = MergeReport::Result::refused;
        m_report.text = text;
        return false;
    }

    // The title is aligned in memory only; the files are written with everything else.
    bool alignTitles()
    {
        if (m_here.title == m_source.title)
            return true;
        if (m_askTitles) {
            const QString text = QStringLiteral("Die Datei \"") + m_file
                + QStringLiteral("\" beinhaltet auf diesem Computer die Notenliste \"")
                + m_here.title + QStringLiteral("\" und")
                + QStringLiteral(" im Abgleichpfad die Notenliste \"") + m_source.title
                + QStringLiteral("\". ") + QLatin1Char('\n')
                + QStringLiteral("Sollen die Namen angepasst werden?");
            const Prompter::Answer answer =
                m_prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
                               Prompter::programTitle(), text, Prompter::Answer::Yes);
            // No and Cancel both abandon. The message is shown here, and mergeGradeListPair turns
            // the abandoned result into outcome abandon.
            if (answer != Prompter::Answer::Yes) {
                const QString refusal =
                    QStringLiteral("Bei einer der Notenlisten muß der Kennbuchstabe geändert werden.")
                    + QLatin1Char('\n') + QStringLiteral("Kein Abgleich.");
                m_prompter.message(refusal, Prompter::Icon::Error);
                m_report.result = MergeReport::Result::abandoned;
                m_report.text = refusal;
                return false;
            }
        }
        // A differing title always counts as a change, whichever title the chooser keeps.
        m_report.changed = true;
        if (ask(QStringLiteral("Notennamen verschieden"), m_here.title, m_source.title)
            == EntryChooser::source)
            m_here.title = m_source.title;
        return true;
    }

    // Only the counts are raised to the larger of both sides. Groups and tests beyond this
    // computer's former counts keep whatever m_here held there, and alignGroup and alignTests
    // compare them like any other index.
    void alignSizes()
    {
        m_here.groupCount = std::max(m_here.groupCount, m_source.groupCount);
        for (int g = 1; g <= m_here.groupCount; ++g) {
            GradeGroup &group = m_here.groups[g];
            group.testCount = std::max(group.testCount, m_source.groups[g].testCount);
        }
    }

    // Two dynamic point lists are matched by the test they belong to: on the same test they are
    // merged, a name that differs is put to the user with the other test data. A list that only
    // one side has goes only onto a test of the other side that has no name or the same name,
    // since it would otherwise turn that test's results into points. False when the two lists
    // cannot be aligned.
    bool alignDynamicList()
    {
        const int hereTest = m_here.dynTest;
        const int sourceTest = m_source.dynTest;
        if (hereTest == 0 && sourceTest == 0)
            return true;
        // Lists on two different tests cannot be matched; run then refuses with kDynRefusal.
        if (hereTest > 0 && sourceTest > 0 && hereTest != sourceTest)
            return false;
        // t is the test of whichever side has the list, or the shared test when both do; the list
        // always lives in group 1.
        const int t = std::max(hereTest, sourceTest);
        Test &local = m_here.groups[1].tests[t];
        const Test &remote = m_source.groups[1].tests[t];
        const bool onBothSides = hereTest > 0 && sourceTest > 0;
        if (!onBothSides && !local.name.isEmpty() && !remote.name.isEmpty() && local.name != remote.name)
            return false;
        qint16 sourceMaximum = m_source.dynMaximum;
        qint16 sourceAchievable = m_source.dynAchievable;
        qint16 sourceStep = m_source.dynStep;
        // This computer lacks the list, so it takes the source's parameters and test data. The
        // date is taken only when the local test had no name, so the date of a named local test
        // survives.
        if (hereTest == 0) {
            m_here.dynTest = m_source.dynTest;
            m_here.dynMaximum = sourceMaximum;
            m_here.dynAchievable = sourceAchievable;
            m_here.dynStep = sourceStep;
            if (local.name.isEmpty())
                local.date = remote.date;
            local.name = remote.name;
            local.weight = remote.weight;
            local.scoring = remote.scoring;
            // The test count of group 1 grows to at least t, so the adopted test lies inside the
            // merged range.
            m_here.groups[1].testCount = std::max<qint16>(m_here.groups[1].testCount, t);
            m_report.changed = true;
        } else if (sourceTest == 0) {
            sourceMaximum = m_here.dynMaximum;
            sourceAchievable = m_here.dynAchievable;
            sourceStep = m_here.dynStep;
            m_report.changed = true;
        }
        // The achievable value is settled without a question by keeping the larger one, e.g. 40
        // here and 45 there gives 45.
        if (m_here.dynAchievable != sourceAchievable) {
            m_report.changed = true;
            m_here.dynAchievable = std::max(m_here.dynAchievable, sourceAchievable);
        }
        // Maximum and step are put to the user together, so one answer takes both from the same
        // side.
        if (m_here.dynMaximum != sourceMaximum || m_here.dynStep != sourceStep) {
            m_report.changed = true;
            auto text = [](qint16 maximum, qint16 step) {
                return QStringLiteral("Maximum:\n") + QString::number(maximum)
                    + QStringLiteral("\nSteigerung:\n") + QString::number(step);
            };
            if (ask(QStringLiteral("Dyn. Punkteliste"), text(m_here.dynMaximum, m_here.dynStep),
                    text(sourceMaximum, sourceStep))
                == EntryChooser::source) {
                m_here.dynMaximum = sourceMaximum;
                m_here.dynStep = sourceStep;
            }
        }
        return true;
    }

    // Name and weight are compared and asked about as one pair; an answer of source replaces both
    // fields.
    void alignGroup(int g)
    {
        GradeGroup &local = m_here.groups[g];
        const GradeGroup &remote = m_source.groups[g];
        if (local.name == remote.name && local.weight == remote.weight)
            return;
        m_report.changed = true;
        if (ask(QStringLiteral("Gruppendaten verschieden"), local.name + QLatin1Char('\n') + local.weight,
                remote.name + QLatin1Char('\n') + remote.weight)
            == EntryChooser::source) {
            local.name = remote.name;
            local.weight = remote.weight;
        }
    }

    // Decides for each test of group g how its results are merged and records the choice in
    // m_columns for mergeResults.
    void alignTests(int g)
    {
        GradeGroup &group = m_here.groups[g];
        const GradeGroup &remote = m_source.groups[g];
        // count is read once, so a test appended below under "both" is not visited again by this
        // loop.
        const int count = group.testCount;
        for (int t = 1; t <= count; ++t) {
            Test &local = group.tests[t];
            const Test &other = remote.tests[t];
            Column &column = m_columns[g][t];
            column = {Column::From::rule, t};
            // Whether the test is named here is judged on m_original, before alignDynamicList may
            // have named the dynamic test after the source.
            const bool hereNamed = !m_original.groups[g].tests[t].name.isEmpty();
            const bool sourceNamed = !other.name.isEmpty();
            if (!hereNamed && !sourceNamed)
                continue;
            // Only the source names the test, so its whole data are taken and its cells copied. A
            // change is counted only if some field really differed.
            if (!hereNamed) {
                if (local.name != other.name || local.date != other.date
                    || local.weight != other.weight || local.scoring != other.scoring)
                    m_report.changed = true;
                local = other;
                column.from = Column::From::source;
                continue;
            }
            // Only this computer names the test, so its cells are kept. The change is counted
            // because the source file will gain the test.
            if (!sourceNamed) {
                m_report.changed = true;
                column.from = Column::From::here;
                continue;
            }
            // Equal name, weight and scoring: the test is merged by rule. A differing date counts
            // as a change, but this computer's date is kept.
            if (local.name == other.name && local.weight == other.weight
                && local.scoring == other.scoring) {
                if (local.date != other.date)
                    m_report.changed = true;
                continue;
            }
            m_report.changed = true;
            const bool isDynamic = g == 1 && t == m_here.dynTest;
            // Both is offered only when the names differ, group g has room for another test and
            // the test is not the dynamic list's.
            const bool offerBoth = local.name != other.name && group.testCount < GradeGroup::maxTests
                && !isDynamic;
            // Compared on the scoring modes before any answer is applied. When their signs differ,
            // ruleResult cannot merge the results, so one whole column is taken.
            const bool kindsDiffer = kindOf(readScoring(m_here, g, t).mode)
                != kindOf(readScoring(m_source, g, t).mode);
            const int answer = ask(QStringLiteral("Arbeitsdaten unterschiedlich."),
                                   testText(m_here, g, t), testText(m_source, g, t), offerBoth);
            // Both: the source's test is appended under a free name such as "Test (2)" and its
            // column takes the source's cells of test t. Test t keeps this computer's cells.
            if (answer == EntryChooser::both) {
                const QString name = freeTestName(group, other.name);
                const int k = ++group.testCount;
                group.tests[k] = other;
                group.tests[k].name = name;
                m_columns[g][k] = {Column::From::source, t};
                column.from = Column::From::here;
            } else if (answer == EntryChooser::source) {
                local.name = other.name;
                local.weight = other.weight;
                local.scoring = other.scoring;
                if (kindsDiffer)
                    column.from = Column::From::source;
            } else if (kindsDiffer) {
                column.from = Column::From::here;
            }
        }
    }

    // Only the absent days and the remark in cell (0, 0) are aligned here; the result cells follow
    // in mergeResults.
    void alignStudent(int s)
    {
        GradeRow &local = m_here.rows[s];
        const GradeRow &remote = m_source.rows[s];
        // A student without a row in the source file keeps this computer's row untouched.
        if (!m_sourceRows[s])
            return;
        // For a row only the source has, its absent days and remark are taken without a question.
        if (!m_hereRows[s]) {
            m_report.changed = true;
            local.absentDays = remote.absentDays;
            local.cell(0, 0).text = remote.cell(0, 0).text;
            return;
        }
        // Absent days are settled without a question by the larger value, e.g. 3 and 5 give 5.
        if (local.absentDays != remote.absentDays) {
            m_report.changed = true;
            local.absentDays = std::max(local.absentDays, remote.absentDays);
        }
        QString &remark = local.cell(0, 0).text;
        if (remark != remote.cell(0, 0).text) {
            m_report.changed = true;
            // The question names the student by the roster's name field without its first
            // character.
            const QString name = m_roster.students[s].nameField.mid(1);
            if (ask(QStringLiteral("Memo: ") + name, remark, remote.cell(0, 0).text)
                == EntryChooser::source)
                remark = remote.cell(0, 0).text;
        }
    }

    // Merges test t of group g for every student on the roster, following the column that
    // alignTests chose.
    void mergeResults(int g, int t)
    {
        const Column column = m_columns[g][t];
        // Only a source column may read a different test of the source: an appended test reads the
        // source's test it was copied from.
        const int sourceTest = column.from == Column::From::source ? column.sourceTest : t;
        // The mode is read from the merged test data, so a scoring taken from the source already
        // applies.
        const int mode = readScoring(m_here, g, t).mode;
        for (int s = 1; s <= m_n; ++s) {
            GradeCell &local = m_here.cell(s, g, t);
            const GradeCell &remote = m_source.cell(s, g, sourceTest);
            // A student with a row in neither file has nothing to merge.
            if (!m_sourceRows[s] && !m_hereRows[s])
                continue;
            const qint16 l = local.value;
            const qint16 r = remote.value;
            bool takeRemote = false;
            // The cases are checked in order. A missing source row keeps the local cell. A missing
            // local row takes the remote cell unless the column is this computer's. A source
            // column takes the remote cell, and a rule column takes it when ruleResult picks r. A
            // here column keeps the local cell. E.g. mode 0, l 4, r 2: ruleResult gives 2, so the
            // remote cell is taken.
            if (!m_sourceRows[s])
                takeRemote = false;
            else if (!m_hereRows[s])
                takeRemote = column.from != Column::From::here;
            else if (column.from == Column::From::source)
                takeRemote = true;
            else if (column.from == Column::From::rule)
                takeRemote = l != r && ruleResult(mode, l, r) == r;
            // A difference is recorded only when the remote cell is taken or the source has the
            // row, so a student missing in the source adds no entry. E.g. taking r 2 over l 4
            // records here 4, source 2, merged 2.
            if (l != r && (takeRemote || m_sourceRows[s])) {
                m_report.changed = true;
                m_report.cells << MergedCell{m_roster.students[s].studentNumber.trimmed(), g, t, l,
                                             r, takeRemote ? r : l};
            }
            // The whole cell is copied, not only its value.
            if (takeRemote)
                local = remote;
        }
    }

    GradeList &m_here;
    const GradeList &m_source;
    const ClassRoster &m_roster;
    const RowPresence &m_hereRows;
    const RowPresence &m_sourceRows;
    // Used only in the refusal text and the title question.
    QString m_file;
    Prompter &m_prompter;
    bool m_askTitles;
    EntryChooser &m_chooser;
    MergeReport &m_report;
    int m_n;
    // This computer's list as it stood before alignSizes and alignDynamicList changed it;
    // alignTests reads only its test names.
    GradeList m_original;
    // Value-initialised, so a column alignTests never sets, such as test 1 of a group with no
    // tests, merges by rule.
    Columns m_columns{};
};

// Formats a stored student key with up to 15 significant digits for the report.
QString keyText(double key)
{
    return QString::number(key, 'g', 15);
}

// Adds each unmatched key once, so a key unknown in both files is listed only once.
void addUnknown(MergeReport &report, const GradeListLoadReport &load)
{
    for (double key : load.unmatchedKeys) {
        const QString text = keyText(key);
        if (!report.unknownStudents.contains(text))
            report.unknownStudents << text;
    }
}

// Marks the report stopped with `text` and the dialog result cancelled.
MergeOutcome stop(WorkingState &state, MergeReport &report, const QString &text)
{
    report.result = MergeReport::Result::stopped;
    report.text = text;
    state.dialogResult = WorkingState::cancelled;
    return MergeOutcome::stop;
}

} // namespace

// Each call builds a fresh Merger, so m_columns and m_original start empty.
bool mergeGradeLists(GradeList &here, const GradeList &source, const ClassRoster &roster,
                     const RowPresence &hereRows, const RowPresence &sourceRows,
                     const QString &file, Prompter &prompter, bool askTitles,
                     EntryChooser &chooser, MergeReport &report)
{
    return Merger(here, source, roster, hereRows, sourceRows, file, prompter, askTitles, chooser,
                  report)
        .run();
}

// Runs saveGradeList on a copy of the state that writes into an in-memory file system and uses a
// prompter that cancels every question. The result is the bytes a save would write, and no file on
// disk is touched. Only the file name, roster and grade list are copied; the program folder "/"
// just gives the memory file a path.
QByteArray gradeListBytes(const WorkingState &state)
{
    MemoryFileIo memory;
    CancellingPrompter silent;
    WorkingState copy(silent, memory);
    copy.programFolder = QStringLiteral("/");
    copy.gradeListFile = state.gradeListFile;
    copy.roster = state.roster;
    copy.gradeList = state.gradeList;
    saveGradeList(copy);
    return memory.file(gradeListPath(copy));
}

MergeOutcome mergeGradeListPair(WorkingState &state, const QString &file, EntryChooser &chooser,
                                MergeReport &report, const MergeContext &context)
{
    // The report is reset, so nothing from a previous pair remains in it.
    report = MergeReport{};
    const QString sourceFile = context.sourceFile.isEmpty() ? file : context.sourceFile;
    const QString herePath = Paths::join(state.programFolder, file);
    const QString sourcePath = Paths::join(state.transferPath, sourceFile);
    QByteArray hereBytes;
    QByteArray sourceBytes;
    QString error;
    // Both raw reads share `error`; only whether each succeeds is used.
    bool hereRead = state.files.readAll(herePath, hereBytes, error);
    bool sourceRead = state.files.readAll(sourcePath, sourceBytes, error);
    state.dataOnTransferPath = false;
    state.gradeListFile = file;
    // Byte-equal copies end the pair before any loading, so nothing is asked or written.
    if (hereRead && sourceRead && hereBytes == sourceBytes)
        return MergeOutcome::next;

    GradeListLoadReport sourceLoad;
    GradeListLoadReport hereLoad;
    state.dataOnTransferPath = true;
    state.gradeListFile = sourceFile;
    // The source is loaded first and copied out, so the second load leaves this computer's list in
    // state.gradeList, where the merge changes it in place.
    const bool sourceLoaded = loadGradeList(state, &sourceLoad);
    const GradeList source = state.gradeList;
    state.dataOnTransferPath = false;
    state.gradeListFile = file;
    const bool hereLoaded = loadGradeList(state, &hereLoad);
    // Cleared after both loads, so the dialog result the loads left does not carry into the merge.
    state.dialogResult = 0;
    if (!sourceLoaded || !hereLoaded) {
        report.result = MergeReport::Result::skipped;
        // When neither file loads, the text names this computer's file, since hereLoaded is
        // checked first.
        report.text = !hereLoaded ? QStringLiteral("hier nicht lesbar")
                                  : QStringLiteral("im Abgleichpfad nicht lesbar");
        return MergeOutcome::next;
    }
    addUnknown(report, hereLoad);
    addUnknown(report, sourceLoad);

    if (!mergeGradeLists(state.gradeList, source, state.roster, hereLoad.matchedRows,
                         sourceLoad.matchedRows, file, state.prompter, context.write, chooser,
                         report)) {
        // Nothing is written, so no row is dropped.
        report.unknownStudents.clear();
        // Only an abandoned pair cancels the dialog. A refused pair moves on to the next, with a
        // beep and short message only when writing.
        if (report.result == MergeReport::Result::abandoned) {
            state.dialogResult = WorkingState::cancelled;
            return MergeOutcome::abandon;
        }
        if (context.write) {
            state.prompter.beep();
            if (context.shortMessage)
                context.shortMessage(report.text);
        }
        return MergeOutcome::next;
    }

    // A file that could not be read raw at first is read again before comparing; one that still
    // fails counts as to be replaced.
    if (!hereRead)
        hereRead = state.files.readAll(herePath, hereBytes, error);
    if (!sourceRead)
        sourceRead = state.files.readAll(sourcePath, sourceBytes, error);
    // The merged list is rendered once and compared with each file's bytes, so a file that already
    // equals the result is not written.
    const QByteArray merged = gradeListBytes(state);
    report.hereReplaced = !hereRead || merged != hereBytes;
    report.sourceReplaced = !sourceRead || merged != sourceBytes;
    if (!report.hereReplaced && !report.sourceReplaced) {
        report.result = MergeReport::Result::same;
        return MergeOutcome::next;
    }
    // Without writing, or without a keeper, the replaced flags only say what would be written.
    if (!context.write || !context.keeper)
        return MergeOutcome::next;

    // Both files are kept before either is saved, so a failed keep stops the pair before anything
    // is replaced. This computer's file is kept with side -1, the source's with its number.
    if (report.hereReplaced && !context.keeper->keepBeforeReplace(herePath, -1))
        return stop(state, report, QStringLiteral("nicht gesichert"));
    if (report.sourceReplaced && !context.keeper->keepBeforeReplace(sourcePath, context.source))
        return stop(state, report, QStringLiteral("im Abgleichpfad nicht gesichert"));
    state.dialogResult = 0;
    // The file is saved under the program folder first, then under the transfer path by switching
    // dataOnTransferPath and the file name. Both are switched back whether or not the save
    // succeeds, so the working state ends with `file` open here.
    if (report.hereReplaced && !saveGradeList(state))
        return stop(state, report, QStringLiteral("nicht gespeichert"));
    if (report.sourceReplaced) {
        state.dataOnTransferPath = true;
        state.gradeListFile = sourceFile;
        const bool saved = saveGradeList(state);
        state.dataOnTransferPath = false;
        state.gradeListFile = file;
        if (!saved)
            return stop(state, report, QStringLiteral("im Abgleichpfad nicht gespeichert"));
    }
    return MergeOutcome::next;
}
