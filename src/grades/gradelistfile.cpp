/*
 * Reads and writes grade-list files as lines of text and keeps the open list tied to the roster
 * its rows belong to. A load refuses an odd file name, resets the tables, then reads with
 * GradeListReader, starting again from the beginning when a damaged count is retried. It then
 * starts the dynamic point cells, binds the list to the roster, and recomputes averages if rows
 * were moved. A save refuses an odd name or a foreign roster, recomputes every average, and writes
 * the header, the groups and one row per student, keyed by student number. The binding records the
 * class and the student numbers, which gradeListMatchesRoster checks and rematchGradeList uses to
 * move rows after the roster changes.
 */
#include "gradelistfile.h"

#include <algorithm>
#include <array>

#include "grades/arithmetic.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "state/gradelist.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

bool isPlainFileName(const QString &name)
{
    // A name with no separator that is not "." or ".." names a file directly inside the data
    // folder once gradeListPath joins the two.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

bool refuseOddFileName(WorkingState &state)
{
    if (isPlainFileName(state.gradeListFile))
        return false;
    state.prompter.refuse(QStringLiteral("Ungültiger Dateiname der Notenliste: \"")
                          + state.gradeListFile + QLatin1Char('"'));
    // The caller sees a refused name the same way as a cancel.
    state.dialogResult = WorkingState::cancelled;
    return true;
}

int rosterCount(const WorkingState &state)
{
    // A negative or oversized roster count is kept within 0..maxStudents, so every loop over
    // students stays inside the tables.
    return std::clamp(state.roster.count, 0, ClassRoster::maxStudents);
}

// A student's row as a load starts it: "X" (-2) in every result cell, absent days as the list
// starts them.
void initialiseRow(GradeRow &row, qint16 absentDays)
{
    row = GradeRow{};
    row.absentDays = absentDays;
    for (int g = 1; g <= GradeList::maxGroups; ++g) {
        for (int t = 1; t <= GradeGroup::maxTests; ++t)
            row.cell(g, t).value = -2;
    }
}

// A dynamic point list counts from 0 for every student.
void startDynamicCells(GradeList &list, int students)
{
    // A dynTest below 1 means there is no dynamic test. Only that column of group 1 is touched: an
    // "X" (-2) or any other negative value becomes 0, and points already stored stay.
    if (list.dynTest < 1)
        return;
    for (int s = 1; s <= students; ++s) {
        GradeCell &cell = list.cell(s, 1, list.dynTest);
        if (cell.value < 0)
            cell.value = 0;
    }
}

bool sameDesignation(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Refuses to write the open grade list over a roster its rows do not belong to.
bool refuseForeignRoster(WorkingState &state)
{
    if (gradeListMatchesRoster(state))
        return false;
    const GradeListBinding &binding = state.gradeListRows;
    QString text;
    // One of two messages is chosen: the list belongs to another class, or the same class now has
    // different students.
    if (!sameDesignation(binding.designation, state.activeClass)) {
        text = QStringLiteral("Die Notenliste ") + state.gradeListFile
            + QStringLiteral(" gehört zur Klasse ") + binding.designation
            + (state.activeClass.isEmpty()
                   ? QStringLiteral(", es ist aber keine Klasse geladen.")
                   : QStringLiteral(", geladen ist aber die Klasse ") + state.activeClass
                         + QLatin1Char('.'));
    } else {
        text = QStringLiteral("Die Schüler der Klasse ") + binding.designation
            + QStringLiteral(" haben sich geändert, seit die Notenliste ") + state.gradeListFile
            + QStringLiteral(" geladen wurde.");
    }
    state.prompter.refuse(text + QStringLiteral("\nDie Notenliste wurde NICHT gespeichert; "
                                                "bitte öffnen Sie sie neu."));
    state.dialogResult = WorkingState::cancelled;
    return true;
}

// Step 2 of a load: every table back to its start, result cells of students "X" (-2).
void initialiseForLoad(GradeList &list)
{
    clearGradeList(list);
    list.title.clear();
    // groupCount starts at 1 until the header overwrites it.
    list.groupCount = 1;
    list.dynMaximum = 0;
    list.dynAchievable = 0;
    list.dynStep = 0;
    // The loops start at row 1, so row 0, which holds the class averages, keeps the zeros from
    // clearGradeList.
    for (int r = 1; r <= GradeList::maxRows; ++r) {
        for (int g = 1; g <= GradeList::maxGroups; ++g) {
            for (int t = 1; t <= GradeGroup::maxTests; ++t)
                list.cell(r, g, t).value = -2;
        }
    }
}

enum class ReadEnd { Complete, Cancelled, RetryFromStart };

// Reads the items of one grade-list file in their order into the grade list. A failed item
// ends the reading with what was stored so far.
class GradeListReader
{
public:
    GradeListReader(WorkingState &state, GradeListLoadReport &report)
        : m_state(state), m_list(state.gradeList), m_report(report),
          m_reader(state.prompter, state.files, gradeListPath(state))
    {
        // The student numbers are converted once per reader; a retry builds a new reader, which
        // converts them again.
        const int n = rosterCount(state);
        for (int s = 1; s <= n; ++s)
            m_numbers[s] = Numbers::numericValue(state.roster.students[s].studentNumber);
    }

    ReadEnd read()
    {
        if (!m_reader.open())
            return ReadEnd::Cancelled;
        qint16 rowCount = 0;
        ReadEnd end = readHeader(rowCount);
        if (end != ReadEnd::Complete)
            return end;
        // Groups are read before rows because the number of cells in each row depends on every
        // group's test count.
        for (int g = 1; g <= m_list.groupCount; ++g) {
            if ((end = readGroup(g)) != ReadEnd::Complete)
                return end;
        }
        // Row 0, the class row, comes first, followed by rowCount student rows, so rowCount 25
        // reads 26 rows.
        for (int r = 0; r <= rowCount; ++r) {
            if ((end = readRow(r)) != ReadEnd::Complete)
                return end;
        }
        return ReadEnd::Complete;
    }

private:
    static constexpr ReadEnd ok(bool read) { return read ? ReadEnd::Complete : ReadEnd::Cancelled; }

    ReadEnd integer(qint16 &value) { return ok(m_reader.readLineInteger(value)); }
    ReadEnd line(QString &text) { return ok(m_reader.readLine(text)); }

    // A count that the tables cannot hold is a damaged file: the file error prompt, Retry reads
    // the file again from its start.
    ReadEnd count(qint16 &value, int lowest, int highest)
    {
        ReadEnd end = integer(value);
        // A failed read is returned unchanged; only a value read successfully but outside
        // lowest..highest, such as a row count of -1, gets the file error prompt.
        if (end != ReadEnd::Complete || (value >= lowest && value <= highest))
            return end;
        const QString error = QStringLiteral("Ungültige Anzahl %1 in %2 (erlaubt: %3 bis %4)")
                                  .arg(value)
                                  .arg(m_state.gradeListFile)
                                  .arg(lowest)
                                  .arg(highest);
        return showFileErrorPrompt(m_state.prompter, error) ? ReadEnd::RetryFromStart
                                                            : ReadEnd::Cancelled;
    }

    ReadEnd readHeader(qint16 &rowCount)
    {
        ReadEnd end = line(m_list.title);
        qint16 groups = 0;
        qint16 mode = 0;
        qint16 dynTest = 0;
        // Each item is read only when the previous one succeeded, and a count is stored only when
        // it is within range.
        if (end == ReadEnd::Complete && (end = count(groups, 0, GradeList::maxGroups)) == ReadEnd::Complete)
            m_list.groupCount = groups;
        if (end == ReadEnd::Complete)
            end = count(rowCount, 0, GradeList::maxRows);
        if (end == ReadEnd::Complete && (end = integer(mode)) == ReadEnd::Complete)
            m_list.groupMode = static_cast<GroupMode>(mode);
        if (end == ReadEnd::Complete && (end = count(dynTest, 0, GradeGroup::maxTests)) == ReadEnd::Complete)
            m_list.dynTest = dynTest;
        if (end == ReadEnd::Complete)
            end = integer(m_list.dynMaximum);
        if (end == ReadEnd::Complete)
            end = integer(m_list.dynAchievable);
        if (end == ReadEnd::Complete)
            end = integer(m_list.dynStep);
        if (end == ReadEnd::Complete) {
            // Every row starts with dynAchievable as its absent days; each row read afterwards
            // overwrites this value.
            for (GradeRow &row : m_list.rows)
                row.absentDays = m_list.dynAchievable;
        }
        return end;
    }

    ReadEnd readGroup(int g)
    {
        GradeGroup &group = m_list.groups[g];
        ReadEnd end = line(group.name);
        if (end == ReadEnd::Complete)
            end = line(group.weight);
        qint16 tests = 0;
        if (end == ReadEnd::Complete && (end = count(tests, 0, GradeGroup::maxTests)) == ReadEnd::Complete)
            group.testCount = tests;
        // Checking end in the loop condition stops reading at the first failed line.
        for (int t = 1; end == ReadEnd::Complete && t <= group.testCount; ++t) {
            Test &test = group.tests[t];
            for (QString *text : {&test.name, &test.date, &test.weight, &test.scoring}) {
                if ((end = line(*text)) != ReadEnd::Complete)
                    break;
            }
        }
        return end;
    }

    // The row of the roster that stored row `r` with key `key` belongs to; -1 for none.
    int targetRow(int r, double key)
    {
        // Row 0 holds the class averages and is placed without checking its key.
        if (r == 0)
            return 0;
        const int n = rosterCount(m_state);
        // A row beyond the roster belongs to no student in its place, whatever its key.
        if (r <= n && m_numbers[r] == key) {
            m_report.matchedRows[r] = true;
            return r;
        }
        m_report.reordered = true;
        for (int s = 1; s <= n; ++s) {
            if (m_numbers[s] == key) {
                m_report.matchedRows[s] = true;
                return s;
            }
        }
        // The key is recorded for the report, and -1 sends the row's items to m_dropped.
        m_report.unmatchedKeys << key;
        return -1;
    }

    ReadEnd readRow(int r)
    {
        QString keyLine;
        ReadEnd end = line(keyLine);
        if (end != ReadEnd::Complete)
            return end;
        const int target = targetRow(r, Numbers::numericValue(keyLine));
        // An unmatched row is still read in full into m_dropped, so the next read starts at the
        // next stored row.
        GradeRow &row = target >= 0 ? m_list.rows[target] : m_dropped;
        if ((end = integer(row.absentDays)) != ReadEnd::Complete)
            return end;
        if ((end = readCell(row.cell(0, 0))) != ReadEnd::Complete)
            return end;
        for (int g = 1; g <= m_list.groupCount; ++g) {
            // t starts at 0 to include each group's average column before its tests.
            for (int t = 0; t <= m_list.groups[g].testCount; ++t) {
                if ((end = readCell(row.cell(g, t))) != ReadEnd::Complete)
                    return end;
            }
        }
        return ReadEnd::Complete;
    }

    ReadEnd readCell(GradeCell &cell)
    {
        // Each cell is stored as two lines: the value as an integer, then its text.
        ReadEnd end = integer(cell.value);
        return end == ReadEnd::Complete ? line(cell.text) : end;
    }

    WorkingState &m_state;
    GradeList &m_list;
    GradeListLoadReport &m_report;
    TextFileReader m_reader;
    // Numeric student numbers of the roster; places beyond the roster's count hold none (0).
    std::array<double, GradeList::maxRows + 1> m_numbers{};
    GradeRow m_dropped; // takes the items of a stored row that matches no student
};

// Counts as written: the tables never hold more, whatever the list says.
int groupsToWrite(const GradeList &list)
{
    return std::clamp<int>(list.groupCount, 0, GradeList::maxGroups);
}

int testsToWrite(const GradeList &list, int group)
{
    return std::clamp<int>(list.groups[group].testCount, 0, GradeGroup::maxTests);
}

void writeRow(TextFileWriter &writer, const GradeList &list, const GradeRow &row, const QString &key)
{
    // The write order matches readRow: key, absent days, cell (0,0), then columns 0..tests of each
    // group.
    writer.line(key);
    writer.paddedInteger(row.absentDays);
    auto writeCell = [&](const GradeCell &cell) {
        writer.paddedInteger(cell.value);
        writer.line(cell.text);
    };
    writeCell(row.cell(0, 0));
    for (int g = 1; g <= groupsToWrite(list); ++g) {
        for (int t = 0; t <= testsToWrite(list, g); ++t)
            writeCell(row.cell(g, t));
    }
}

} // namespace

QString gradeListFileName(const WorkingState &state, QChar letter, const QString &designation)
{
    // For example, letter 'N' and designation "7a" give "N7a.n" followed by the school-year
    // setting.
    return QString(letter) + designation + QStringLiteral(".n") + state.settings.schoolYear;
}

QString gradeListPath(const WorkingState &state)
{
    return Paths::join(state.dataFolder(), state.gradeListFile);
}

void clearGradeList(GradeList &list)
{
    for (GradeGroup &group : list.groups) {
        group.name.clear();
        group.weight.clear();
        group.testCount = 0;
        for (Test &test : group.tests) {
            test.name.clear();
            test.date.clear();
            test.weight.clear();
            // Each cleared test gets "0" as its scoring instead of an empty text.
            test.scoring = QStringLiteral("0");
        }
    }
    for (GradeRow &row : list.rows) {
        row.absentDays = 0;
        for (auto &group : row.cells) {
            for (GradeCell &cell : group) {
                cell.value = 0;
                cell.text.clear();
            }
        }
    }
    list.groupMode = GroupMode::noGroups;
    list.dynTest = 0;
}

bool loadGradeList(WorkingState &state, GradeListLoadReport *report)
{
    if (refuseOddFileName(state))
        return false;
    GradeList &list = state.gradeList;
    GradeListLoadReport found;
    ReadEnd end = ReadEnd::RetryFromStart;
    // Each pass resets the list and the report, so a retry starts from an empty state.
    while (end == ReadEnd::RetryFromStart) {
        initialiseForLoad(list);
        found = GradeListLoadReport{};
        end = GradeListReader(state, found).read();
    }

    const int n = rosterCount(state);
    startDynamicCells(list, n);
    // The binding is made whatever the read ended with, so a partly read list is tied to the
    // current roster as well.
    bindGradeListToRoster(state);
    // Averages are recomputed only when rows moved; otherwise the averages stored in the file
    // stay.
    if (found.reordered) {
        computeClassAverages(list, n);
        computeAllStudentAverages(list, n);
    }
    state.dialogResult = 0;
    // The short list is shown for group modes 1 to 3.
    state.views->setShortListVisible(static_cast<int>(list.groupMode) >= 1);
    if (report)
        *report = found;
    // True only for a complete read; a partial read keeps what was stored.
    return end == ReadEnd::Complete;
}

bool saveGradeList(WorkingState &state)
{
    if (refuseOddFileName(state) || refuseForeignRoster(state))
        return false;
    const int n = rosterCount(state);
    // Whatever changed the results or weights, the averages written are those of what is written:
    // every student's group averages and overall grade, the class's, and the class averages of
    // the tests and groups. The open list holds them afterwards, so every view shows them too.
    computeAllStudentAverages(state.gradeList, n);
    computeClassAverages(state.gradeList, n);
    const GradeList &list = state.gradeList;
    const ClassRoster &roster = state.roster;
    TextFileWriter writer(state.prompter, state.files, gradeListPath(state));

    writer.line(list.title);
    writer.paddedInteger(groupsToWrite(list));
    // The roster's count is written as the row count, and only that many student rows follow row
    // 0.
    writer.paddedInteger(n);
    writer.paddedInteger(static_cast<int>(list.groupMode));
    writer.paddedInteger(list.dynTest);
    writer.paddedInteger(list.dynMaximum);
    writer.paddedInteger(list.dynAchievable);
    writer.paddedInteger(list.dynStep);

    for (int g = 1; g <= groupsToWrite(list); ++g) {
        const GradeGroup &group = list.groups[g];
        writer.line(group.name);
        writer.line(group.weight);
        writer.paddedInteger(testsToWrite(list, g));
        for (int t = 1; t <= testsToWrite(list, g); ++t) {
            const Test &test = group.tests[t];
            for (const QString *text : {&test.name, &test.date, &test.weight, &test.scoring})
                writer.line(*text);
        }
    }

    // Row 0 is keyed with the pending record's number; a load places row 0 without looking at its
    // key.
    writeRow(writer, list, list.rows[0], roster.pendingRecord.studentNumber);
    for (int r = 1; r <= n; ++r)
        writeRow(writer, list, list.rows[r], roster.students[r].studentNumber);

    // The result of commit decides the return value, but dialogResult is set to 0 either way.
    const bool written = writer.commit();
    state.dialogResult = 0;
    return written;
}

void bindGradeListToRoster(WorkingState &state)
{
    GradeListBinding &binding = state.gradeListRows;
    // The binding is cleared first, so numbers from a larger earlier roster do not stay beyond the
    // new count.
    binding = GradeListBinding{};
    binding.designation = state.activeClass;
    binding.count = rosterCount(state);
    for (int s = 1; s <= binding.count; ++s)
        binding.numbers[s] = state.roster.students[s].studentNumber;
}

bool gradeListMatchesRoster(const WorkingState &state)
{
    const GradeListBinding &binding = state.gradeListRows;
    // An unbound list counts as matching, so a save goes ahead.
    if (!binding.bound())
        return true;
    if (!sameDesignation(binding.designation, state.activeClass) || binding.count != rosterCount(state))
        return false;
    for (int s = 1; s <= binding.count; ++s) {
        // Numbers are compared by numericValue, just as the reader matches keys.
        if (Numbers::numericValue(binding.numbers[s])
            != Numbers::numericValue(state.roster.students[s].studentNumber))
            return false;
    }
    return true;
}

bool rematchGradeList(WorkingState &state)
{
    const GradeListBinding &binding = state.gradeListRows;
    // A rematch happens only for a named list that is bound to the active class; a different class
    // returns false.
    if (state.gradeListFile.isEmpty() || !binding.bound()
        || !sameDesignation(binding.designation, state.activeClass))
        return false;
    if (gradeListMatchesRoster(state))
        return true;
    GradeList &list = state.gradeList;
    // The rows are copied first because rows are moved in place, and a row could otherwise be
    // overwritten before it is read.
    const std::array<GradeRow, GradeList::maxRows + 1> before = list.rows;
    std::array<bool, GradeList::maxRows + 1> taken{};
    // The row stored for a student number: the one in the student's own place first, as a
    // load matches them, else the first one not taken yet.
    auto rowOf = [&](int student, double number) {
        // For example, with students 2 and 3 swapped, student 2's number is not found at place 2,
        // so the search finds the first row not taken yet that has that number, row 3.
        if (student <= binding.count && !taken[student]
            && Numbers::numericValue(binding.numbers[student]) == number)
            return student;
        for (int r = 1; r <= binding.count; ++r) {
            if (!taken[r] && Numbers::numericValue(binding.numbers[r]) == number)
                return r;
        }
        return 0;
    };
    const int n = rosterCount(state);
    // The loop runs to maxRows, so every place beyond the roster is reset as well.
    for (int s = 1; s <= GradeList::maxRows; ++s) {
        const int r = s <= n ? rowOf(s, Numbers::numericValue(state.roster.students[s].studentNumber))
                             : 0;
        if (r > 0) {
            taken[r] = true;
            list.rows[s] = before[r];
        } else {
            // A student with no stored row gets "X" cells, the same as a fresh load.
            initialiseRow(list.rows[s], list.dynAchievable);
        }
    }
    startDynamicCells(list, n);
    computeClassAverages(list, n);
    computeAllStudentAverages(list, n);
    // Rebinding to the current roster makes the next gradeListMatchesRoster check pass.
    bindGradeListToRoster(state);
    return true;
}
