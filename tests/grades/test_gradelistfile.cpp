/*
 * Qt tests for reading and writing a class's grade list file and for matching its stored rows to
 * the students of a roster. Before each test, init copies the worked-example folder into a fresh
 * temporary directory. stateWithRoster then builds a WorkingState around a list of student
 * numbers, and loadGradeList, saveGradeList, clearGradeList or rematchGradeList run against it.
 * ScriptedPrompter supplies the answer to each dialog a test expects, and cleanup fails the test
 * if any scripted answer is left unused. Results are checked by (row, group, test) cell, where row
 * s belongs to roster student s and row 0 is kept apart from the students.
 */
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "grades/gradelistfile.h"
#include "platform/fileio.h"
#include "state/views.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Line numbers (from 0) of the worked-example grade list in tests/data/gradelist-worked.
constexpr int kGroupCountLine = 1;
// Holds the number of student rows; the tests write " 3 " here after appending a row, and a save
// with two students writes " 2 ".
constexpr int kRowCountLine = 2;
constexpr int kDynTestLine = 4;
constexpr int kDynMaximumLine = 5;
constexpr int kDynAchievableLine = 6;
// The test count of group 1; with the counts of rows (at most 40), tests and the dynamic test
// (each at most 20), it is range-checked on load.
constexpr int kFirstTestCountLine = 10;
// Row keys are kLinesPerRow apart: 41 + 22 = 63 for row 1 and 63 + 22 = 85 for row 2. Within a
// row, offset 1 holds the absent days, offsets 2 and 3 the value and text of cell (0, 0), offset 4
// the value of cell (1, 0), and offset 6 the first test of group 1.
constexpr int kRowZeroKeyLine = 41;
constexpr int kRowOneKeyLine = 63;
constexpr int kLinesPerRow = 22;

// Records only the last short-list visibility; -1 means it was never set, so a test can tell
// "hidden" (0) apart from "never called".
class RecordingViews : public Views
{
public:
    void setShortListVisible(bool visible) override { shortList = visible ? 1 : 0; }
    int shortList = -1;
};

// Replacements fail to start, as on a full or write-protected drive.
class NoReplaceFileIo : public QtFileIo
{
public:
    // Fails every attempt in the same way, so each Retry the prompter answers meets the same error
    // again.
    std::unique_ptr<Replacement> beginReplace(const QString &path, QString &error) override
    {
        error = QStringLiteral("Datei kann nicht angelegt werden: ") + path;
        return nullptr;
    }
};

} // namespace

class TestGradeListFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    RecordingViews m_views;

    // The default name equals the gradeListFile that stateWithRoster sets, so tests read back the
    // file that loadGradeList and saveGradeList use.
    QString file(const QString &name = QStringLiteral("m9a.n07")) const { return m_dir->filePath(name); }
    QStringList fixtureLines() const
    {
        return TestFiles::readLines(TestFiles::dataFolder(QStringLiteral("gradelist-worked/m9a.n07")));
    }
    void writeList(const QStringList &lines) { TestFiles::writeLines(file(), lines); }

    // Students are numbered from 1, as the grade list rows are. Numbers keep the file's leading
    // space, but matching goes by numeric value: "18" without a space still finds its row, and
    // unmatched keys are reported as doubles. currentGroup, currentTest and currentStudent are set
    // to non-default values so tests can check that loading and saving leave them alone.
    std::unique_ptr<WorkingState> stateWithRoster(const QStringList &numbers, FileIo &files = FileIo::standard())
    {
        auto state = std::make_unique<WorkingState>(m_prompter, files);
        state->views = &m_views;
        state->programFolder = m_dir->path() + QLatin1Char('/');
        state->settings.schoolYear = QStringLiteral("07");
        state->gradeListFile = QStringLiteral("m9a.n07");
        state->roster.count = int(numbers.size());
        for (int s = 1; s <= numbers.size(); ++s) {
            state->roster.students[s].nameField = QStringLiteral("mSchüler %1").arg(s);
            state->roster.students[s].studentNumber = numbers[s - 1];
        }
        state->currentGroup = 2;
        state->currentTest = 3;
        state->roster.currentStudent = 1;
        return state;
    }
    // -2 marks a result not given ("X"); cell (r, g, 0) holds a group average and (r, 0, 0) the
    // overall grade.
    static qint16 value(const WorkingState &state, int row, int g, int t)
    {
        return state.gradeList.cell(row, g, t).value;
    }

private slots:
    // QTest calls init before every test function. Resetting the prompter and views keeps
    // expectations and recorded calls from leaking from one test into the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter = ScriptedPrompter();
        m_views = RecordingViews();
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), m_dir->path());
    }
    // A QVERIFY here fails the current test when an expected prompt never appeared.
    void cleanup() { QVERIFY(m_prompter.done()); }

    void fileNameAndPlace()
    {
        auto state = stateWithRoster({});
        // The name joins the prefix, the class and ".n" with the school year: 'm' + "9a" + ".n" +
        // "07" gives "m9a.n07".
        QCOMPARE(gradeListFileName(*state, QLatin1Char('m'), QStringLiteral("9a")), QStringLiteral("m9a.n07"));
        state->dataOnTransferPath = true;
        state->transferPath = QStringLiteral("/media/stick/");
        // With dataOnTransferPath set, the path is the transfer folder plus the file name;
        // programFolder plays no part.
        QCOMPARE(gradeListPath(*state), QStringLiteral("/media/stick/m9a.n07"));
    }

    // Roster order equals file order here, so rows are taken as stored and no average is
    // recomputed.
    void loadsInRosterOrderKeepingStoredAverages()
    {
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral("18")});
        QVERIFY(loadGradeList(*state));
        const GradeList &list = state->gradeList;
        QCOMPARE(list.title, QStringLiteral("Mathematik"));
        QCOMPARE(list.groupCount, qint16(3));
        QCOMPARE(list.groupMode, GroupMode::twoWithPart);
        QCOMPARE(list.groups[2].name, QStringLiteral("Mündlich"));
        QCOMPARE(list.groups[1].testCount, qint16(3));
        QCOMPARE(list.groups[1].tests[3].weight, QStringLiteral("-3"));
        QCOMPARE(list.groups[2].tests[1].date, QStringLiteral("=*="));
        QCOMPARE(list.cell(1, 0, 0).text, QStringLiteral("arbeitet gut mit"));
        QCOMPARE(list.cell(1, 2, 1).text, QStringLiteral("x1"));
        QCOMPARE(value(*state, 2, 2, 1), qint16(255));
        QCOMPARE(value(*state, 2, 1, 2), qint16(-2));
        QCOMPARE(value(*state, 1, 0, 0), qint16(222)); // in order: nothing recomputed
        QCOMPARE(value(*state, 0, 0, 0), qint16(236));
        // Row 3 has no student, so it keeps the "no result" value.
        QCOMPARE(value(*state, 3, 1, 1), qint16(-2)); // no student there
        QCOMPARE(state->dialogResult, qint16(0));
        QCOMPARE(m_views.shortList, 1);
        QCOMPARE(state->currentGroup, qint16(2));
        QCOMPARE(state->currentTest, qint16(3));
        QCOMPARE(state->roster.currentStudent, 1);
    }

    // Swapping the roster moves each stored row to its student, and the report's reordered flag
    // goes with a recomputation of every average.
    void resortedRosterKeepsGradesWithStudents()
    {
        auto state = stateWithRoster({QStringLiteral(" 18"), QStringLiteral(" 17")});
        GradeListLoadReport report;
        QVERIFY(loadGradeList(*state, &report));
        QVERIFY(report.reordered);
        QVERIFY(report.unmatchedKeys.isEmpty());
        QCOMPARE(value(*state, 1, 2, 1), qint16(255));
        QCOMPARE(state->gradeList.cell(2, 0, 0).text, QStringLiteral("arbeitet gut mit"));
        // The averages are recomputed: the stale 2,22 becomes the worked example's 223.
        QCOMPARE(value(*state, 2, 0, 0), qint16(223));
        // Student 18's overall grade, now in row 1.
        QCOMPARE(value(*state, 1, 0, 0), qint16(250));
        QCOMPARE(value(*state, 0, 0, 0), qint16(236));
        QCOMPARE(value(*state, 0, 1, 0), qint16(250));
    }

    // Makes test 1 of group 1 the dynamic point-list test before loading, then inserts the new
    // number 19 between the two stored students.
    void studentNotYetInTheFile()
    {
        QStringList lines = fixtureLines();
        lines[kDynTestLine] = QStringLiteral(" 1 ");
        lines[kDynMaximumLine] = QStringLiteral(" 20 ");
        lines[kDynAchievableLine] = QStringLiteral(" 6 ");
        writeList(lines);
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 19"), QStringLiteral(" 18")});
        QVERIFY(loadGradeList(*state));
        const GradeList &list = state->gradeList;
        for (int g = 1; g <= 3; ++g) {
            for (int t = 1; t <= list.groups[g].testCount; ++t) {
                if (!(g == 1 && t == 1))
                    QCOMPARE(value(*state, 2, g, t), qint16(-2));
            }
            // Group averages of a student with no results are 0, not -2.
            QCOMPARE(value(*state, 2, g, 0), qint16(0));
        }
        QCOMPARE(value(*state, 2, 1, 1), qint16(0)); // the dynamic point list cell
        QCOMPARE(value(*state, 3, 1, 1), qint16(0)); // was -1 in the file
        QCOMPARE(value(*state, 2, 0, 0), qint16(0));
        QVERIFY(list.cell(2, 0, 0).text.isEmpty());
        // The new row's absent days come out as 6, the number written to kDynAchievableLine, while
        // row 1 stays at 0.
        QCOMPARE(list.rows[2].absentDays, qint16(6));
        QCOMPARE(list.rows[1].absentDays, qint16(0));
        // Student 18 moved from row 2 to row 3 and took result 255 with him.
        QCOMPARE(value(*state, 3, 2, 1), qint16(255));
    }

    // Appends a copy of row 1 with key 99 and a remark of its own, then raises the row count so
    // the copy is read.
    void rowWithoutStudentIsSkipped()
    {
        QStringList lines = fixtureLines();
        QStringList stray = lines.mid(kRowOneKeyLine, kLinesPerRow);
        stray[0] = QStringLiteral(" 99");
        stray[3] = QStringLiteral("Bemerkung eines Abgegangenen");
        for (int i = 0; i < stray.size(); ++i)
            lines.insert(kRowOneKeyLine + kLinesPerRow + i, stray[i]);
        lines[kRowCountLine] = QStringLiteral(" 3 ");
        writeList(lines);
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        GradeListLoadReport report;
        QVERIFY(loadGradeList(*state, &report));
        // The remark of student 99 lands in no row: rows 1 and 2 keep the data of 17 and 18.
        QCOMPARE(report.unmatchedKeys, QList<double>{99});
        QCOMPARE(state->gradeList.cell(1, 0, 0).text, QStringLiteral("arbeitet gut mit"));
        QCOMPARE(value(*state, 2, 2, 1), qint16(255));
    }

    // A stored row beyond the present roster is matched like any other, never kept in a row
    // that a student inserted later would take over.
    void rowBeyondTheRosterNeverLandsOutsideIt()
    {
        QStringList lines = fixtureLines();
        lines[kRowOneKeyLine + kLinesPerRow] = QString(); // the second row has no number
        lines[kRowOneKeyLine + kLinesPerRow + 1] = QStringLiteral(" 3 ");
        writeList(lines);
        auto state = stateWithRoster({QStringLiteral(" 17")});
        GradeListLoadReport report;
        QVERIFY(loadGradeList(*state, &report));
        QVERIFY(report.reordered);
        // An empty key is reported as 0.
        QCOMPARE(report.unmatchedKeys, QList<double>{0});
        QCOMPARE(value(*state, 1, 1, 1), qint16(200));
        for (int g = 1; g <= 3; ++g) {
            for (int t = 1; t <= state->gradeList.groups[g].testCount; ++t)
                QCOMPARE(value(*state, 2, g, t), qint16(-2));
        }
        // Row 2 stays empty even though the file had a row there, so a student added later would
        // not inherit it.
        QCOMPARE(state->gradeList.rows[2].absentDays, qint16(0));
    }

    // Student 5 is not in the file, and the second 17 finds its stored row already taken.
    void firstOfDuplicateNumbersGetsTheRow()
    {
        auto state = stateWithRoster({QStringLiteral(" 5"), QStringLiteral(" 17"), QStringLiteral(" 17")});
        QVERIFY(loadGradeList(*state));
        // 200 is student 17's first result in group 1.
        QCOMPARE(value(*state, 2, 1, 1), qint16(200));
        QCOMPARE(value(*state, 3, 1, 1), qint16(-2));
        QCOMPARE(value(*state, 1, 1, 1), qint16(-2));
    }

    // Three keys in row 0's key line: a real student's number, text that is no number, and an
    // empty line.
    void keyOfRowZeroIsNeverRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("a student's number") << " 17";
        QTest::newRow("text") << "Unsinn";
        QTest::newRow("empty") << "";
    }
    void keyOfRowZeroIsNeverRead()
    {
        QFETCH(QString, key);
        QStringList lines = fixtureLines();
        lines[kRowZeroKeyLine] = key;
        writeList(lines);
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        GradeListLoadReport report;
        QVERIFY(loadGradeList(*state, &report));
        // Row 0 stays row 0 whatever its key says, so the rows are not counted as reordered.
        QVERIFY(!report.reordered);
        QCOMPARE(value(*state, 0, 0, 0), qint16(236));
        QCOMPARE(value(*state, 1, 0, 0), qint16(222));
    }

    // Everything read is written back; only the first student's overall grade, stored as 222
    // where the results give 223, is written as computed.
    void saveWritesWhatWasLoadedUnchanged()
    {
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        QVERIFY(loadGradeList(*state));
        QStringList expected = fixtureLines();
        // This line is row 1's cell (0, 0) value, the only line expected to change.
        QCOMPARE(expected[kRowOneKeyLine + 2], QStringLiteral(" 222 "));
        expected[kRowOneKeyLine + 2] = QStringLiteral(" 223 ");
        // The edit buffer's number is written as row 0's key, so " 0" reproduces the fixture's
        // line.
        state->roster.pendingRecord.studentNumber = QStringLiteral(" 0"); // the key of row 0
        QVERIFY(saveGradeList(*state));
        QCOMPARE(TestFiles::readLines(file()), expected);
        const QByteArray once = TestFiles::readBytes(file());
        QVERIFY(saveGradeList(*state));
        // A second save must give the same bytes, so reading the written file changes nothing.
        QCOMPARE(TestFiles::readBytes(file()), once);
        QCOMPARE(state->currentGroup, qint16(2));
        QCOMPARE(state->roster.currentStudent, 1);
    }

    void saveFollowsThePresentRoster()
    {
        // 18 first, 17 has left, 19 is new; the edit buffer's number goes into row 0.
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        QVERIFY(loadGradeList(*state));
        // Turns the roster into 18 then 19 and moves the grade rows to match; row 2 becomes a
        // student with every cell -2 and no text.
        state->roster.count = 2;
        state->roster.students[1].studentNumber = QStringLiteral(" 18");
        state->roster.students[2].studentNumber = QStringLiteral(" 19");
        std::swap(state->gradeList.rows[1], state->gradeList.rows[2]);
        for (auto &group : state->gradeList.rows[2].cells)
            for (GradeCell &cell : group)
                cell = GradeCell{-2, {}};
        state->roster.pendingRecord.studentNumber = QStringLiteral(" 7");
        QVERIFY(saveGradeList(*state));
        const QStringList lines = TestFiles::readLines(file());
        // Header plus row 0 and two student rows: 63 + 2 × 22 = 107 lines.
        QCOMPARE(lines.size(), kRowOneKeyLine + kLinesPerRow * 2);
        QCOMPARE(lines[kRowCountLine], QStringLiteral(" 2 "));
        QCOMPARE(lines[kRowZeroKeyLine], QStringLiteral(" 7"));
        QCOMPARE(lines[kRowOneKeyLine], QStringLiteral(" 18"));
        QCOMPARE(lines[kRowOneKeyLine + kLinesPerRow], QStringLiteral(" 19"));
        // The newcomer's results stay "X"; his averages are those of no result.
        QCOMPARE(lines[kRowOneKeyLine + kLinesPerRow + 2], QStringLiteral(" 0 "));
        QCOMPARE(lines[kRowOneKeyLine + kLinesPerRow + 4], QStringLiteral(" 0 "));
        // Offsets 2, 4 and 6: the overall grade and the group 1 average are written as 0, and the
        // first test of group 1 as -2.
        QCOMPARE(lines[kRowOneKeyLine + kLinesPerRow + 6], QStringLiteral("-2 "));

        auto again = stateWithRoster({QStringLiteral(" 18"), QStringLiteral(" 19")});
        GradeListLoadReport report;
        QVERIFY(loadGradeList(*again, &report));
        QVERIFY(!report.reordered);
        // Comparing with the in-memory list only holds if saving also stored the recomputed
        // averages there: row 2's averages were set to -2 above, but the file has 0.
        const GradeList &list = state->gradeList;
        for (int r = 0; r <= 2; ++r) {
            QCOMPARE(again->gradeList.rows[r].absentDays, list.rows[r].absentDays);
            for (int g = 0; g <= 3; ++g) {
                for (int t = 0; t <= (g == 0 ? 0 : list.groups[g].testCount); ++t) {
                    QCOMPARE(value(*again, r, g, t), value(*state, r, g, t));
                    QCOMPARE(again->gradeList.cell(r, g, t).text, list.cell(r, g, t).text);
                }
            }
        }
    }

    // A grade list is never written over a roster its rows do not belong to: another class, or
    // its own class after students came, left or changed places. Matched anew to its own class,
    // every student keeps his results.
    void saveRefusedForARosterOfAnotherClass_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("another class, same numbers") << QStringLiteral("9b") << QStringList{" 17", " 18"};
        QTest::newRow("another class, empty") << QStringLiteral("8c") << QStringList{};
        QTest::newRow("no class loaded") << QString() << QStringList{};
        QTest::newRow("a student admitted first") << QStringLiteral("9A") << QStringList{" 19", " 17", " 18"};
        QTest::newRow("a student gone") << QStringLiteral("9a") << QStringList{" 18"};
        QTest::newRow("places changed") << QStringLiteral("9a") << QStringList{" 18", " 17"};
    }

    void saveRefusedForARosterOfAnotherClass()
    {
        QFETCH(QString, designation);
        QFETCH(QStringList, numbers);
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        state->activeClass = QStringLiteral("9a");
        QVERIFY(loadGradeList(*state));
        QVERIFY(gradeListMatchesRoster(*state));
        const QByteArray before = TestFiles::readBytes(file());
        auto other = stateWithRoster(numbers);
        state->roster = other->roster;
        state->activeClass = designation;
        QVERIFY(!gradeListMatchesRoster(*state));
        // The refusal is a single Ok dialog with an error icon, and dialogResult takes 27.
        m_prompter.expect(Prompter::Answer::Ok, QStringLiteral("Die Notenliste wurde NICHT gespeichert"));
        QVERIFY(!saveGradeList(*state));
        QCOMPARE(m_prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(state->dialogResult, qint16(27));
        QCOMPARE(TestFiles::readBytes(file()), before);

        // The class name is compared ignoring case, so rematching works for "9A" and for "9a" but
        // not for another class or none.
        const bool ownClass = designation.compare(QStringLiteral("9a"), Qt::CaseInsensitive) == 0;
        QCOMPARE(rematchGradeList(*state), ownClass);
        if (!ownClass)
            return;
        QVERIFY(gradeListMatchesRoster(*state));
        QVERIFY(saveGradeList(*state));
        auto again = stateWithRoster(numbers);
        again->activeClass = designation;
        QVERIFY(loadGradeList(*again));
        for (int s = 1; s <= numbers.size(); ++s) {
            const QString number = numbers[s - 1].trimmed();
            // 18 keeps 255 and newcomer 19 stays -2; 17's value is compared with itself, so only
            // his text is checked.
            QCOMPARE(value(*again, s, 2, 1), number == QLatin1String("18") ? qint16(255)
                                             : number == QLatin1String("19") ? qint16(-2)
                                                                             : value(*again, s, 2, 1));
            QCOMPARE(again->gradeList.cell(s, 0, 0).text,
                     number == QLatin1String("17") ? QStringLiteral("arbeitet gut mit") : QString());
        }
    }

    // Eight header lines, three for the group; a row is its key, its absent days and the two
    // lines of cells (0, 0) and (1, 0).
    void emptyListHasMinimalLines()
    {
        // 8 + 3 + 6 × 3 = 29 lines: one group, and rows 0 to 2 for two students.
        auto state = stateWithRoster({QStringLiteral(" 1"), QStringLiteral(" 2")});
        clearGradeList(state->gradeList);
        state->gradeList.title = QStringLiteral("Sport");
        state->gradeList.groupCount = 1;
        state->gradeListFile = QStringLiteral("s9a.n07");
        QVERIFY(saveGradeList(*state));
        QCOMPARE(TestFiles::readLines(file(QStringLiteral("s9a.n07"))).size(), 8 + 3 + 6 * 3);
        QVERIFY(loadGradeList(*state));
        // With no tests, loading hides the short list; the fixture load shows it (1).
        QCOMPARE(m_views.shortList, 0);
        QCOMPARE(state->gradeList.groups[1].testCount, qint16(0));
    }

    // Sets dynTest first so the test can see clearing reset it.
    void clearEmptiesTablesButKeepsTitle()
    {
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        QVERIFY(loadGradeList(*state));
        GradeList &list = state->gradeList;
        list.dynTest = 2;
        clearGradeList(list);
        QCOMPARE(list.title, QStringLiteral("Mathematik"));
        QCOMPARE(list.groupMode, GroupMode::noGroups);
        QCOMPARE(list.dynTest, qint16(0));
        QCOMPARE(list.groups[1].testCount, qint16(0));
        QVERIFY(list.groups[2].name.isEmpty());
        // Clearing sets scoring to "0" and values to 0 rather than -2.
        QCOMPARE(list.groups[1].tests[3].scoring, QStringLiteral("0"));
        QVERIFY(list.groups[1].tests[3].weight.isEmpty());
        QCOMPARE(value(*state, 2, 2, 1), qint16(0));
        QVERIFY(list.cell(1, 0, 0).text.isEmpty());
    }

    // Each row damages one line of the fixture. The counts must lie within their ranges (groups 0
    // to 3, rows up to 40, tests and the dynamic test up to 20), and a value must fit 16 bits, so
    // 40000 is refused.
    void damagedFilePromptsAndStops_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");

        // line -1: the file ends after 90 lines.
        QTest::newRow("ends early") << -1 << "" << "Unerwartetes Dateiende";
        QTest::newRow("four groups") << kGroupCountLine << " 4 " << "Ungültige Anzahl 4";
        QTest::newRow("negative group count") << kGroupCountLine << "-1 " << "Ungültige Anzahl -1";
        QTest::newRow("41 rows") << kRowCountLine << " 41 " << "Ungültige Anzahl 41";
        QTest::newRow("21 tests") << kFirstTestCountLine << " 21 " << "Ungültige Anzahl 21";
        QTest::newRow("dynamic test 21") << kDynTestLine << " 21 " << "Ungültige Anzahl 21";
        QTest::newRow("no number") << kRowOneKeyLine + 2 << "zwei" << "Ungültige Zahl";
        QTest::newRow("beyond 16 bits") << kRowOneKeyLine + 2 << " 40000 " << "Ungültige Zahl";
    }
    void damagedFilePromptsAndStops()
    {
        QFETCH(int, line);
        QFETCH(QString, replacement);
        QFETCH(QString, message);
        QStringList lines = fixtureLines();
        if (line < 0)
            lines = lines.mid(0, 90);
        else
            lines[line] = replacement;
        writeList(lines);
        const QByteArray damaged = TestFiles::readBytes(file());
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        // Retry reads again and meets the same damage; Cancel gives up.
        m_prompter.expect(Prompter::Answer::Retry, message);
        m_prompter.expect(Prompter::Answer::Cancel, message);
        QVERIFY(!loadGradeList(*state));
        QCOMPARE(m_prompter.shown.size(), 2);
        QCOMPARE(m_prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(m_prompter.shown[0].buttons, Prompter::Buttons::RetryCancel);
        QCOMPARE(state->dialogResult, qint16(0));
        const GradeList &list = state->gradeList;
        // Even after a failed read the counts stay within their ranges, so indexing the partly
        // read list cannot leave its tables.
        QVERIFY(list.groupCount >= 0 && list.groupCount <= 3);
        for (int g = 0; g <= 3; ++g)
            QVERIFY(list.groups[g].testCount >= 0 && list.groups[g].testCount <= 20);
        QVERIFY(list.dynTest >= 0 && list.dynTest <= 20);
        // A failed read leaves the file's bytes untouched.
        QCOMPARE(TestFiles::readBytes(file()), damaged);
    }

    void cancelledReadKeepsWhatWasRead()
    {
        // The file is cut after 63 + 22 + 5 = 90 lines: row 2's key, absent days, overall grade
        // with its text, and its group 1 average are present.
        writeList(fixtureLines().mid(0, kRowOneKeyLine + kLinesPerRow + 5));
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        m_prompter.expect(Prompter::Answer::Cancel, QStringLiteral("m9a.n07"));
        QVERIFY(!loadGradeList(*state));
        QCOMPARE(state->gradeList.cell(1, 0, 0).text, QStringLiteral("arbeitet gut mit"));
        // Student 18's overall grade was read before the file ended; his first test in group 1 was
        // not, so it stays -2.
        QCOMPARE(value(*state, 2, 0, 0), qint16(250));
        QCOMPARE(value(*state, 2, 1, 1), qint16(-2));
    }

    void missingFilePrompts()
    {
        auto state = stateWithRoster({QStringLiteral(" 17")});
        // No file of this name exists in the copied folder, so the prompt names it and Cancel
        // gives up.
        state->gradeListFile = QStringLiteral("x9a.n07");
        m_prompter.expect(Prompter::Answer::Cancel, QStringLiteral("x9a.n07"));
        QVERIFY(!loadGradeList(*state));
        QCOMPARE(state->dialogResult, qint16(0));
        QCOMPARE(value(*state, 1, 1, 1), qint16(-2));
    }

    void cancelledWriteKeepsThePreviousFile()
    {
        // Saving goes through this FileIo, whose replacement never starts.
        NoReplaceFileIo failing;
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")}, failing);
        QVERIFY(loadGradeList(*state));
        const QByteArray before = TestFiles::readBytes(file());
        state->gradeList.title = QStringLiteral("Geändert");
        m_prompter.expect(Prompter::Answer::Retry, QStringLiteral("m9a.n07"));
        m_prompter.expect(Prompter::Answer::Cancel, QStringLiteral("m9a.n07"));
        QVERIFY(!saveGradeList(*state));
        QCOMPARE(state->dialogResult, qint16(0));
        QCOMPARE(TestFiles::readBytes(file()), before);
        // The unsaved edit stays in memory for a later attempt.
        QCOMPARE(state->gradeList.title, QStringLiteral("Geändert"));
    }

    void fileNameWithFolderIsRefused()
    {
        auto state = stateWithRoster({QStringLiteral(" 17")});
        // A name containing a folder is refused before any file is opened: one Ok prompt and a
        // beep, with dialogResult set to WorkingState::cancelled.
        state->gradeListFile = QStringLiteral("../m9a.n07");
        m_prompter.expect(Prompter::Answer::Ok, QStringLiteral("../m9a.n07"));
        QVERIFY(!saveGradeList(*state));
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QCOMPARE(m_prompter.beeps, 1);
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("../m9a.n07"))));
    }

    void lineBreakInTextDoesNotShiftTheFile()
    {
        auto state = stateWithRoster({QStringLiteral(" 17"), QStringLiteral(" 18")});
        QVERIFY(loadGradeList(*state));
        // A CR LF inside a text is written as a single space, so each text stays on one line and
        // the lines after it keep their places.
        state->gradeList.cell(1, 0, 0).text = QStringLiteral("zwei\r\nZeilen");
        QVERIFY(saveGradeList(*state));
        QVERIFY(loadGradeList(*state));
        QCOMPARE(state->gradeList.cell(1, 0, 0).text, QStringLiteral("zwei Zeilen"));
        // Row 2's result being intact shows that no line shifted.
        QCOMPARE(value(*state, 2, 2, 1), qint16(255));
    }
};

// Runs the tests without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGradeListFile)
#include "test_gradelistfile.moc"
