#pragma once

#include <QString>

#include <array>

// How the grade groups combine into the overall grade; stored as an integer.
enum class GroupMode : qint16 {
    noGroups = 0,          // "Keine Notengruppen"
    mainWithParts = 1,     // "1 Hauptgruppe, Gruppen 2 (und 3) als Note von 1"
    twoWithPart = 2,       // "2 unabh. Notengruppen, Gruppe 3 als Note von 1"
    independentGroups = 3, // "2 (oder 3) unabhängige Notengruppen"
};

// How the cells of a test are read: the numeric value of its stored `scoring` text.
enum class ScoringMode : int {
    errorsTenth = -2,
    errorsQuarter = -1,
    grades = 0,
    pointsQuarter = 1,
    pointsTenth = 2,
};

struct Test
{
    QString name;                        // stored; unique within its group
    QString date;                        // stored; "=*=" not binding for all, "***" a reference
    QString weight;                      // stored; "100%", or "-2"/"-3" for a group reference
    QString scoring = QStringLiteral("0"); // stored; " 1x 30", "-2x 12", "0"
};

struct GradeGroup
{
    static constexpr int maxTests = 20;

    QString name;       // stored
    QString weight;     // stored; "100%"
    qint16 testCount = 0;
    std::array<Test, maxTests + 1> tests; // 1..testCount used
};

// A result or average; `text` of cell (0, 0) of a student row is his remark.
struct GradeCell
{
    qint16 value = 0;
    QString text;
};

struct GradeRow
{
    qint16 absentDays = 0;
    // Indexed by group 0..3 and test 0..20.
    std::array<std::array<GradeCell, GradeGroup::maxTests + 1>, 4> cells;

    GradeCell &cell(int group, int test) { return cells[group][test]; }
    const GradeCell &cell(int group, int test) const { return cells[group][test]; }
};

// The open grade list: row 0 holds the class averages, row s the student s of the roster.
struct GradeList
{
    static constexpr int maxGroups = 3;
    static constexpr int maxRows = 40;

    QString title;
    qint16 groupCount = 1;
    GroupMode groupMode = GroupMode::noGroups;
    qint16 dynTest = 0;
    qint16 dynMaximum = 0;
    qint16 dynAchievable = 0;
    qint16 dynStep = 0;
    std::array<GradeGroup, maxGroups + 1> groups; // 1..groupCount used
    std::array<GradeRow, maxRows + 1> rows;

    GradeCell &cell(int row, int group, int test) { return rows[row].cells[group][test]; }
    const GradeCell &cell(int row, int group, int test) const { return rows[row].cells[group][test]; }
};

// The students whose results the rows of the open grade list hold: the class it was read or
// written with and the student numbers of its rows 1..n in row order (as the class file holds
// them). Not bound for a list built in memory that was never read or written.
struct GradeListBinding
{
    QString designation;           // empty: not bound
    std::array<QString, GradeList::maxRows + 1> numbers; // 1..count
    int count = 0;

    bool bound() const { return !designation.isEmpty(); }
};
