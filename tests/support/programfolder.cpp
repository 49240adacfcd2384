/*
 * Writes class files and grade lists into a temporary folder in the line formats the program
 * reads. writeGradeList first loads the class through loadClass to take its student numbers as row
 * keys, then has gradeListLines turn the list into lines. simpleList and threeGroupList build
 * lists in memory to pass to it. A SilentPrompter answers any question asked while the class is
 * loaded.
 */
#include "programfolder.h"

#include <algorithm>

#include "classes/classfile.h"
#include "grades/arithmetic.h"
#include "platform/prompter.h"
#include "state/workingstate.h"
#include "testfiles.h"

namespace {

// Answers nothing: the fixtures are written without any message.
class SilentPrompter : public Prompter
{
public:
    // Returns the preselected answer and shows nothing.
    Answer ask(Icon, Buttons, const QString &, const QString &, Answer preselected) override
    {
        return preselected;
    }
    void beep() override {}
    void processEvents() override {}
};

// Appends the test after the group's last one and leaves its cells as they are.
void addTest(GradeList &list, int group, const QString &name, const QString &date,
             const QString &weight)
{
    GradeGroup &g = list.groups[group];
    ++g.testCount;
    Test &test = g.tests[g.testCount];
    test.name = name;
    test.date = date;
    test.weight = weight;
    test.scoring = QStringLiteral("0");
}

} // namespace

ProgramFolder::ProgramFolder(const QString &schoolYear) : m_year(schoolYear)
{
}

QString ProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString ProgramFolder::file(const QString &name) const
{
    return m_dir.filePath(name);
}

void ProgramFolder::writeClass(const QString &designation, const QStringList &names, int firstNumber)
{
    // The layout is the student count, the class header, then ten lines per student: name, number,
    // five empty lines, "0", an empty line and "0".
    QStringList lines = {QStringLiteral(" %1 ").arg(names.size()), QStringLiteral("Klassenlehrer")};
    for (int i = 0; i < names.size(); ++i) {
        lines << names[i] << QStringLiteral(" %1").arg(firstNumber + i) << QString() << QString()
              << QString() << QString() << QString() << QStringLiteral("0") << QString()
              << QStringLiteral("0");
    }
    // The file name joins designation and school year: "7b" in year "07" gives "7b07.quk".
    TestFiles::writeLines(file(designation + m_year + QStringLiteral(".quk")), lines);
}

void ProgramFolder::writeGradeList(const QString &fileName, const QString &designation,
                                   const GradeList &list)
{
    SilentPrompter prompter;
    WorkingState state(prompter);
    state.programFolder = path();
    state.settings.schoolYear = m_year;
    state.activeClass = designation;
    loadClass(state);
    // Row 0 gets an empty key and row s the number of the s-th roster student, so the list's rows
    // must follow roster order.
    QStringList keys = {QString()};
    for (int s = 1; s <= state.roster.count; ++s)
        keys << state.roster.students[s].studentNumber;
    TestFiles::writeLines(file(fileName), gradeListLines(list, keys));
}

QStringList ProgramFolder::gradeListLines(const GradeList &list, const QStringList &keys)
{
    const auto integer = [](int value) {
        // Non-negative numbers get a leading space and negative ones none; both get a trailing
        // space. So 5 becomes " 5 " and -1 becomes "-1 ".
        return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value))
            + QLatin1Char(' ');
    };
    // Clamping keeps an out-of-range count from indexing past the fixed group and test arrays.
    const int groups = std::clamp<int>(list.groupCount, 0, GradeList::maxGroups);
    const auto tests = [&list](int g) {
        return std::clamp<int>(list.groups[g].testCount, 0, GradeGroup::maxTests);
    };
    // The student count written is the number of keys less row 0.
    QStringList lines = {list.title, integer(groups), integer(int(keys.size()) - 1),
                         integer(int(list.groupMode)), integer(list.dynTest),
                         integer(list.dynMaximum), integer(list.dynAchievable),
                         integer(list.dynStep)};
    for (int g = 1; g <= groups; ++g) {
        const GradeGroup &group = list.groups[g];
        lines << group.name << group.weight << integer(tests(g));
        for (int t = 1; t <= tests(g); ++t)
            lines << group.tests[t].name << group.tests[t].date << group.tests[t].weight
                  << group.tests[t].scoring;
    }
    // Each row holds its key, its absent days, the overall cell and, for each group, cells 0 up to
    // the test count. Each cell is a value line followed by a text line.
    for (int r = 0; r < keys.size(); ++r) {
        const GradeRow &row = list.rows[r];
        lines << keys[r] << integer(row.absentDays);
        const auto cell = [&](int g, int t) {
            lines << integer(row.cell(g, t).value) << row.cell(g, t).text;
        };
        cell(0, 0);
        for (int g = 1; g <= groups; ++g) {
            for (int t = 0; t <= tests(g); ++t)
                cell(g, t);
        }
    }
    return lines;
}

GradeList ProgramFolder::simpleList(const QString &title, const QList<qint16> &overall)
{
    GradeList list;
    list.title = title;
    list.groupCount = 1;
    list.groups[1].weight = QStringLiteral("100%");
    // Student s+1 gets overall[s]; rows past the given values keep their defaults.
    for (int s = 0; s < overall.size(); ++s)
        list.cell(s + 1, 0, 0).value = overall[s];
    return list;
}

GradeList ProgramFolder::threeGroupList(const QString &title)
{
    GradeList list;
    list.title = title;
    list.groupCount = 3;
    list.groupMode = GroupMode::independentGroups;
    const QStringList names = {QString(), QStringLiteral("Schriftlich"), QStringLiteral("Mündlich"),
                               QStringLiteral("Tests")};
    const QStringList weights = {QString(), QStringLiteral("200%"), QStringLiteral("100%"),
                                 QStringLiteral("50%")};
    for (int g = 1; g <= 3; ++g) {
        list.groups[g].name = names[g];
        list.groups[g].weight = weights[g];
    }
    addTest(list, 1, QStringLiteral("1. Schulaufgabe"), QStringLiteral("12.10.07"), QStringLiteral("100%"));
    addTest(list, 1, QStringLiteral("2. Schulaufgabe"), QStringLiteral("30.11.07"), QStringLiteral("100%"));
    addTest(list, 2, QStringLiteral("Referat"), QStringLiteral("05.11.07"), QStringLiteral("100%"));
    addTest(list, 3, QStringLiteral("Vokabeltest"), QStringLiteral("=*="), QStringLiteral("50%"));
    // There is one row per test, in the order of `cells` below, and one column per student 1 to 4.
    const qint16 results[4][4] = {{200, 350, 150, 425}, {300, 275, 400, 500},
                                  {500, 600, 450, 375}, {-1, 225, -2, 100}};
    const int cells[4][2] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}};
    for (int c = 0; c < 4; ++c) {
        for (int s = 1; s <= 4; ++s)
            list.cell(s, cells[c][0], cells[c][1]).value = results[c][s - 1];
    }
    // This runs after all results are set; 4 is the number of students filled in.
    computeAllStudentAverages(list, 4);
    return list;
}
