/*
 * Checks a program folder and prints one problem line per finding, ending with 0 when nothing was
 * found and 1 otherwise. runCheck checks every class file first and then every grade list, using
 * one working state and one prompter for all of them. After each load, the prompter's messages are
 * moved into Findings under that file's name, so each message is tied to the file that caused it.
 * All lines are printed together at the end by finish.
 */
#include <map>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "platform/numbers.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// Collects the problems, one line each: the file, a colon, what is wrong.
class Findings
{
public:
    void add(const QString &file, const QString &problem) { m_lines << file + QStringLiteral(": ") + problem; }
    void addMessages(const QString &file, RecordingPrompter &prompter)
    {
        for (const QString &message : prompter.takeMessages())
            add(file, message);
    }
    int finish() const
    {
        for (const QString &line : m_lines)
            printLine(line);
        return m_lines.isEmpty() ? exitOk : exitProblem;
    }

private:
    QStringList m_lines;
};

void checkDuplicateNumbers(const ClassRoster &roster, const QString &file, Findings &findings)
{
    // The map groups names by numeric student number, so the duplicates are reported in ascending
    // number order; students with no number above 0 are skipped.
    std::map<double, QStringList> names;
    for (int s = 1; s <= roster.count; ++s) {
        const double number = Numbers::numericValue(roster.students[s].studentNumber);
        if (number > 0)
            names[number] << roster.students[s].nameField.mid(1);
    }
    for (const auto &[number, students] : names) {
        if (students.size() > 1) {
            findings.add(file, QStringLiteral("Schülernummer %1 mehrfach vergeben: %2")
                                   .arg(number)
                                   .arg(students.join(QStringLiteral("; "))));
        }
    }
}

// Loads the class into the shared state; its duplicate numbers are checked only when it loaded.
void checkClass(WorkingState &state, RecordingPrompter &prompter, const QString &designation,
                Findings &findings)
{
    const QString file = classFileName(designation, state.settings.schoolYear);
    state.activeClass = designation;
    const bool loaded = loadClass(state);
    findings.addMessages(file, prompter);
    if (loaded)
        checkDuplicateNumbers(state.roster, file, findings);
}

void checkGradeList(WorkingState &state, RecordingPrompter &prompter, const QString &file,
                    Findings &findings)
{
    // The class designation comes from the grade list's file name in lower case. If it has no
    // class file, the list itself is not read.
    const QString designation = classOfGradeList(file).toLower();
    state.activeClass = designation;
    if (findClass(state) < 0) {
        findings.add(file, QStringLiteral("Klassendatei fehlt (Klasse %1)").arg(designation));
        return;
    }
    if (!loadClass(state)) {
        // The finding names only that the class is unreadable.
        prompter.takeMessages(); // the class file's own problem is listed with it
        findings.add(file, QStringLiteral("Klasse %1 nicht lesbar").arg(designation));
        return;
    }
    state.gradeListFile = file;
    GradeListLoadReport report;
    loadGradeList(state, &report);
    findings.addMessages(file, prompter);
    // Each stored row whose student number matched no student of the class gets its own line.
    for (double key : report.unmatchedKeys) {
        findings.add(file, QStringLiteral("gespeicherte Zeile mit Schülernummer %1 gehört zu keinem "
                                          "Schüler der Klasse %2")
                               .arg(key)
                               .arg(designation));
    }
}

} // namespace

int runCheck(const QStringList &arguments)
{
    RecordingPrompter prompter(false);
    Findings findings;
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state) {
        // When the folder cannot be opened, the messages are listed under the settings file's
        // name.
        findings.addMessages(QStringLiteral("initn2.quc"), prompter);
        return findings.finish();
    }
    // Iterates over a copy of the list, so the loop does not depend on the state that each check
    // changes.
    for (const QString &designation : QStringList(state->classList))
        checkClass(*state, prompter, designation, findings);
    for (const QString &file : QStringList(state->catalog.gradeListFiles))
        checkGradeList(*state, prompter, file, findings);
    return findings.finish();
}
