/*
 * Splits or copies students between classes, working on the single roster held in WorkingState.
 * First the source is loaded and each student is matched against the ticked criteria, and the
 * fitting records are copied into a list. Then the target is loaded, each record is inserted
 * through pendingRecord, and the target is saved. Only after that save are the taken students
 * removed from a reloaded source. A target with a positive numeric value is a real class, and
 * students move; otherwise the source class is written into each copied name and the source is
 * left unchanged. Every path ends by loading the class that was active before, or unloading when
 * none was.
 */
#include "splitcopy.h"

#include <algorithm>

#include "classes/classfile.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "state/workingstate.h"

namespace {

// A student picked from the source: his place there, his fields, and whether the target took
// him.
struct Picked
{
    int position = 0;
    StudentRecord record;
    // Set from insertStudent's result in the target; removeTaken skips every entry left false.
    bool taken = false;
};

bool sameFields(const StudentRecord &a, const StudentRecord &b)
{
    // Fields are numbered from 1 to fieldCount; two records match only when every field is equal.
    for (int f = 1; f <= StudentRecord::fieldCount; ++f) {
        if (a.field(f) != b.field(f))
            return false;
    }
    return true;
}

// The code a criterion compares with, or nothing for the criteria without a code.
QString criterionCode(const WorkingState &state, int criterion)
{
    const Settings &s = state.settings;
    // Criteria 0 to 2 have no code. 3 and 4 use religionCodes[1] and [2], and 5 uses the fixed
    // text Eth. 6 to 8 use electiveOneCodes[criterion - 5], and 9 and 10 use
    // electiveTwoCodes[criterion - 8]. For example, criterion 7 reads electiveOneCodes[2] and
    // criterion 10 reads electiveTwoCodes[2].
    switch (criterion) {
    case 3: return s.religionCodes[1];
    case 4: return s.religionCodes[2];
    case 5: return QStringLiteral("Eth");
    case 6:
    case 7:
    case 8: return s.electiveOneCodes[criterion - 5];
    case 9:
    case 10: return s.electiveTwoCodes[criterion - 8];
    default: return {};
    }
}

const QString &criterionField(const StudentRecord &record, int criterion)
{
    // Criteria up to 5 compare the religion field, 6 to 8 elective1, and higher ones elective2;
    // fits handles 0 to 2 before calling this.
    if (criterion <= 5)
        return record.religion;
    return criterion <= 8 ? record.elective1 : record.elective2;
}

bool fits(const WorkingState &state, const SplitRequest &request, const StudentRecord &record,
          int position, int criterion)
{
    const QString sex = splitNameField(record.nameField, false).sex;
    switch (criterion) {
    case 0:
        // Marked positions refer to the student window's list, so they count only when that window
        // showed the source class itself, compared case-insensitively.
        return request.shownClass.compare(request.source, Qt::CaseInsensitive) == 0
            && request.markedStudents.contains(position);
    // Anyone whose letter is not m counts as a girl, so f, w and an empty letter all fit criterion
    // 1.
    case 1: return sex != QLatin1String("m");
    case 2: return sex == QLatin1String("m");
    default: break;
    }
    const QString code = criterionCode(state, criterion).trimmed();
    // A blank code never fits, so a criterion without a code picks nobody. Both code and field are
    // trimmed before comparing, so a leading blank does not matter.
    return !code.isEmpty() && criterionField(record, criterion).trimmed() == code;
}

bool loadInto(WorkingState &state, const QString &designation)
{
    state.activeClass = designation;
    return loadClass(state);
}

void restoreClass(WorkingState &state, const QString &previous)
{
    state.activeClass = previous;
    if (previous.isEmpty())
        unloadClass(state);
    else
        loadClass(state);
}

SplitResult refuse(WorkingState &state, const QString &text, SplitFocus focus)
{
    // Sets dialogResult to cancelled and returns done false with the field to focus. This happens
    // before anything is loaded, so no restore is needed.
    state.prompter.beep();
    state.prompter.message(text, Prompter::Icon::Warning);
    state.dialogResult = WorkingState::cancelled;
    return SplitResult{false, focus, 0};
}

// Removes from the loaded source every student the target took: at his picked place when the
// student there still has his fields, else the student that has them.
void removeTaken(WorkingState &state, QList<Picked> &picked)
{
    ClassRoster &roster = state.roster;
    // Highest positions are handled first, so that each removal lies behind the positions still to
    // come. The field comparison below catches any student who is no longer at his picked place.
    std::sort(picked.begin(), picked.end(),
              [](const Picked &a, const Picked &b) { return a.position > b.position; });
    for (const Picked &p : std::as_const(picked)) {
        if (!p.taken)
            continue;
        int place = 0;
        // The picked place is used only when the record there still equals the copied fields.
        // Otherwise the first student with equal fields is used, and a student who cannot be found
        // is skipped.
        if (p.position <= roster.count && sameFields(roster.students[p.position], p.record)) {
            place = p.position;
        } else {
            for (int s = 1; s <= roster.count && place == 0; ++s) {
                if (sameFields(roster.students[s], p.record))
                    place = s;
            }
        }
        if (place == 0)
            continue;
        // removeStudent acts on currentStudent, so the found place is selected first.
        roster.currentStudent = place;
        removeStudent(state);
    }
}

} // namespace

bool criterionAvailable(const WorkingState &state, int criterion)
{
    return criterion <= 5 || !criterionCode(state, criterion).trimmed().isEmpty();
}

QString criterionCaption(const WorkingState &state, int criterion)
{
    static const char *const fixed[] = {"markierte Schüler",      "Mädchen",
                                        "Jungen",                 "ev. Religionsteilnahme",
                                        "rk. Religionsteilnahme", "Ethikunterricht"};
    if (criterion >= 0 && criterion <= 5)
        return QString::fromUtf8(fixed[criterion]);
    return criterionCode(state, criterion);
}

SplitResult splitOrCopyStudents(WorkingState &state, const SplitRequest &request)
{
    // Refusals are checked in this order: missing source, missing target, no usable criterion,
    // equal source and target. Only the first one that applies is reported.
    const QString source = request.source.trimmed();
    const QString target = request.target.trimmed();
    if (source.isEmpty())
        return refuse(state, QStringLiteral("WOHER fehlt!"), SplitFocus::Source);
    if (target.isEmpty())
        return refuse(state, QStringLiteral("WOHIN fehlt!"), SplitFocus::Target);
    bool anyCriterion = false;
    // A ticked box counts only when criterionAvailable accepts it, so a ticked box with a blank
    // code does not satisfy this check.
    for (int c = 0; c < splitCriterionCount; ++c)
        anyCriterion = anyCriterion || (request.criteria[c] && criterionAvailable(state, c));
    if (!anyCriterion)
        return refuse(state, QStringLiteral("Keine Option gewählt!"), SplitFocus::FirstCriterion);
    if (source.compare(target, Qt::CaseInsensitive) == 0)
        return refuse(state, QStringLiteral("Woher und Wohin sind gleich!"), SplitFocus::Target);

    const QString previous = state.activeClass;
    // A numeric value above zero marks the target as a real class, so the students are moved;
    // otherwise they are copied and the source stays unchanged.
    const bool move = Numbers::numericValue(target) > 0;
    SplitResult result;

    // If the source cannot be loaded, the previous class is put back and the result goes back with
    // done false and focus None, with nothing written.
    if (!loadInto(state, source)) {
        restoreClass(state, previous);
        return result;
    }
    QList<Picked> picked;
    // Each student is picked at most once: the search stops at the first ticked criterion that
    // fits, so a girl who also takes ethics appears once.
    for (int s = 1; s <= state.roster.count; ++s) {
        const StudentRecord &record = state.roster.students[s];
        for (int c = 0; c < splitCriterionCount; ++c) {
            if (request.criteria[c] && fits(state, request, record, s, c)) {
                picked << Picked{s, record, false};
                break;
            }
        }
    }

    if (!loadInto(state, target)) {
        restoreClass(state, previous);
        return result;
    }
    for (Picked &p : picked) {
        // insertStudent inserts pendingRecord, so each picked record is placed there first.
        StudentRecord &pending = state.roster.pendingRecord;
        pending = p.record;
        if (!move) {
            const QString sex = splitNameField(p.record.nameField, false).sex;
            // For a copy, the source class and a blank are put in front of the name after its
            // first character. For example, with sex letter m, the name field mMüller, Jan from 7a
            // becomes m7a Müller, Jan.
            pending.nameField = sex + source + QLatin1Char(' ') + p.record.nameField.mid(1);
        }
        p.taken = insertStudent(state);
        // A refused insert leaves taken false, so that student stays in the source and is not
        // counted.
        result.taken += p.taken ? 1 : 0;
    }
    state.dialogResult = 0;
    // Nothing is saved when no student was taken. If the save fails, the previous class is put
    // back and the function returns done false before the source is touched.
    if (result.taken > 0 && !saveClass(state)) {
        // The target keeps its file: nobody may leave the source.
        restoreClass(state, previous);
        return result;
    }

    // Students are removed only for a move with at least one taken student; the source is reloaded
    // because the roster currently holds the target.
    if (move && result.taken > 0) {
        if (!loadInto(state, source)) {
            restoreClass(state, previous);
            return result;
        }
        removeTaken(state, picked);
        saveClass(state);
    }

    restoreClass(state, previous);
    state.dialogResult = 0;
    result.done = true;
    return result;
}
