/*
 * Creates, changes and deletes classes, and derives the class level from a designation.
 * confirmClassDialog checks and normalises the designation, prepares the shared roster according
 * to the dialog mode, then saves the class and rebuilds the class list. deleteClass removes the
 * active class's file after confirmation. Both depend on state.activeClass naming the class that
 * findClass and saveClass work on.
 */
#include "classmanagement.h"

#include "classes/classfile.h"
#include "platform/fileio.h"
#include "platform/prompter.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"

namespace {

// Clears every student slot, not only the first count ones, and resets the count and the current
// student, so the roster is ready for a new class.
void emptyRoster(ClassRoster &roster)
{
    for (StudentRecord &record : roster.students)
        record.clear();
    roster.count = 0;
    roster.currentStudent = 0;
}

// No is the default answer, so a deletion needs an explicit Yes.
bool askYesNo(WorkingState &state, const QString &text)
{
    return state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                              QStringLiteral("Löschen"), text, Prompter::Answer::No)
        == Prompter::Answer::Yes;
}

} // namespace

int classLevel(const QString &designation)
{
    int level = 0;
    // The level is the number formed by the leading digits: "10b" gives 10, and "s8" gives 0 at
    // once. Reading stops as soon as the value passes 9999, so "123456" gives 12345 and the value
    // cannot overflow.
    for (QChar c : designation) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        level = level * 10 + (c.unicode() - '0');
        if (level > 9999)
            break;
    }
    return level;
}

bool isRealClass(const QString &designation)
{
    // A designation that starts with "0" has level 0 and therefore counts as a group.
    return classLevel(designation) > 0;
}

bool confirmClassDialog(WorkingState &state, ClassDialogMode mode, const QString &designation,
                        const QString &header)
{
    // A class is created in lower case, whether it is typed here or named by an admission, a
    // class change or an import: two computers then never hold one class in two spellings
    // ("5A07.quk" beside "5a07.quk"). An existing class keeps the spelling of its file.
    const QString trimmed = mode == ClassDialogMode::Change ? designation.trimmed()
                                                            : designation.trimmed().toLower();
    if (trimmed.isEmpty()) {
        state.prompter.beep();
        state.prompter.message(QStringLiteral("Bezeichnung fehlt!"), Prompter::Icon::Warning);
        return false;
    }
    if (!requireValidDesignation(state, trimmed))
        return false;
    ClassRoster &roster = state.roster;
    if (mode == ClassDialogMode::New) {
        // findClass looks up state.activeClass, so the new name is set briefly and the old one put
        // back when the name already exists.
        const QString before = state.activeClass;
        state.activeClass = trimmed;
        if (findClass(state) >= 0) {
            state.activeClass = before;
            state.prompter.message(QStringLiteral("Diese Klassenbezeichnung gibt es schon!"),
                                   Prompter::Icon::Error);
            return false;
        }
        emptyRoster(roster);
        // New also clears the waiting student. Create keeps that student for the admission, and
        // Change keeps the whole roster.
        roster.pendingRecord.clear();
    } else if (mode == ClassDialogMode::Create) {
        // The student waiting in `pendingRecord` is admitted into the new class afterwards.
        emptyRoster(roster);
    }
    // The result is reset before saveClass, so a value left by an earlier dialog does not survive
    // a successful save.
    state.dialogResult = 0;
    state.activeClass = trimmed;
    roster.classHeader = header;
    saveClass(state);
    refreshClassList(state);
    return true;
}

void deleteClass(WorkingState &state)
{
    if (findClass(state) < 0) {
        state.prompter.message(QStringLiteral("Keine Klasse gewählt!"), Prompter::Icon::Information);
        return;
    }
    const QString designation = state.activeClass;
    if (!askYesNo(state, designation + QStringLiteral("\nLöschen?")))
        return;
    // The second question is asked only when the roster still holds students.
    if (state.roster.count > 0
        && !askYesNo(state, QStringLiteral("Die Klasse ") + designation
                                + QStringLiteral(" enthält noch Schüler.\nTrotzdem löschen?")))
        return;
    if (!requireValidDesignation(state, designation))
        return;
    // Only the class file of the current school year is removed.
    state.files.remove(classFilePath(state, designation, state.settings.schoolYear));
    refreshClassList(state);
}
