/*
 * Saves a student's edited fields from the student window along one of three paths, chosen from
 * the typed class and the header text. An admission, with header Neuaufnahme, adds a new student
 * with a fresh number to the typed class. A class different from the active one moves the student:
 * he is inserted into the new class, that class is saved, and then he is removed from the old one.
 * Otherwise the student is replaced in the loaded class or, after an empty class is confirmed,
 * deleted. All paths first check the fields, pad short codes and build the record in
 * roster.pendingRecord, which insertStudent reads.
 */
#include "studentchanges.h"

#include <QDate>

#include "classes/classfile.h"
#include "platform/prompter.h"
#include "state/workingstate.h"

namespace {

// Indices into StudentFieldTexts: Header holds the window's header text and Class the typed class
// designation.
enum Field { Header = 0, Class = 1, Sex = 2, FirstName = 3, Surname = 4, BirthDate = 5,
             Nationality = 6, Repeater = 7, Religion = 8, ElectiveOne = 9, ElectiveTwo = 10,
             Telephone = 11 };

const QString kAdmission = QStringLiteral("Neuaufnahme");
const QString kFormerStudents = QStringLiteral("Ehem.");

// done false plus the field index where the user should correct the input; -1 names no particular
// field.
StudentSaveResult stopAt(int field)
{
    return {false, field};
}

void inputMessage(WorkingState &state, const QString &text)
{
    state.prompter.message(text, Prompter::Icon::Warning, QStringLiteral("Eingabe"));
}

// The sex letter typed, "m" or "w"; empty for anything else.
QString sexLetter(const QString &text)
{
    // Only the first character counts, in any case: Männlich gives m, W gives w, x gives an empty
    // letter.
    const QString letter = text.trimmed().left(1).toLower();
    return letter == QLatin1String("m") || letter == QLatin1String("w") ? letter : QString();
}

// Step 2: the refusals of incomplete input; the field to put right, or -1.
int checkFields(WorkingState &state, const StudentFieldTexts &fields)
{
    // Fields are checked in the order sex, surname, birth date, and only the first problem is
    // reported.
    if (sexLetter(fields[Sex]).isEmpty()) {
        inputMessage(state, QStringLiteral("Angabe zum Geschlecht fehlt!"));
        return Sex;
    }
    if (fields[Surname].trimmed().isEmpty()) {
        inputMessage(state, QStringLiteral("Nachname fehlt!"));
        return Surname;
    }
    if (!isValidBirthDate(fields[BirthDate].trimmed())) {
        inputMessage(state, QStringLiteral("Datum falsch!"));
        return BirthDate;
    }
    return -1;
}

// Step 3: short codes get a blank in front, as the code tables write them.
void padCodes(StudentFieldTexts &fields)
{
    // Fields 6 to 10 are padded, Repeater included. A code shorter than three characters without a
    // leading blank gets one: ev becomes a blank plus ev, an empty field becomes a single blank,
    // and abc stays as it is.
    for (int i = Nationality; i <= ElectiveTwo; ++i) {
        if (fields[i].size() < 3 && !fields[i].startsWith(QLatin1Char(' ')))
            fields[i].prepend(QLatin1Char(' '));
    }
}

// Step 4: the record of the fields, in `pendingRecord`.
void buildPendingRecord(WorkingState &state, const StudentFieldTexts &fields, int former)
{
    ClassRoster &roster = state.roster;
    StudentRecord &record = roster.pendingRecord;
    QString sex = sexLetter(fields[Sex]);
    // With studentSortOrder 1, a girl's letter is stored as f instead of w.
    if (sex == QLatin1String("w") && state.settings.studentSortOrder == 1)
        sex = QStringLiteral("f");
    // The name field is the sex letter followed directly by surname, a comma and a blank, and the
    // first name.
    record.nameField = sex + fields[Surname].trimmed() + QStringLiteral(", ")
        + fields[FirstName].trimmed();
    // A change keeps the selected student's number. For an admission this value does not last,
    // because admit replaces it with nextStudentNumber.
    record.studentNumber = former >= 1 && former <= roster.count
        ? roster.students[former].studentNumber
        : QString();
    record.birthDate = fields[BirthDate].trimmed();
    // Nationality is trimmed, which removes its padding again, while religion, the electives and
    // repeater keep the blank added by padCodes.
    record.nationality = fields[Nationality].trimmed();
    record.religion = fields[Religion];
    record.elective1 = fields[ElectiveOne];
    record.elective2 = fields[ElectiveTwo];
    record.repeater = fields[Repeater];
    record.telephone = fields[Telephone];
    // Every record built here starts with marker 0.
    record.marker = QStringLiteral("0");
}

// Makes `old` the active class again after the save stopped. The class is read anew when the
// roster may have been replaced meanwhile; the selected student stays selected.
void restoreClass(WorkingState &state, const QString &old, int former, bool reload)
{
    state.activeClass = old;
    // Without reload only activeClass is reset, because the roster was not replaced on that path.
    if (reload) {
        if (old.isEmpty())
            unloadClass(state);
        else
            loadClass(state);
    }
    // The selection is restored only when that position exists in the roster now loaded.
    if (former >= 1 && former <= state.roster.count)
        state.roster.currentStudent = former;
}

// The active class exists, or has been created after the question. `created` tells whether the
// class dialog was opened, which empties the roster.
bool classExists(WorkingState &state, const QString &typed, const CreateClassFunction &createClass,
                 bool &created)
{
    created = false;
    // A result of 0 or above from findClass means the class exists, so no question is asked.
    if (findClass(state) >= 0)
        return true;
    const auto answer = state.prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::YesNo, QStringLiteral("Klasse anlegen"),
        QStringLiteral("Die Klasse ") + typed
            + QStringLiteral(" gibt es nicht.\nSoll sie neu angelegt werden?"),
        Prompter::Answer::Yes);
    // A No answer or a missing createClass callback stops without creating anything; created stays
    // false, so the caller does not reload.
    if (answer != Prompter::Answer::Yes || !createClass)
        return false;
    created = true;
    // created is set before the call, so even a failed creation makes the caller reload the old
    // class.
    return createClass(state.activeClass);
}

void refuseFullClass(WorkingState &state, const QString &typed, const QString &last,
                     const QString &title)
{
    state.prompter.beep();
    state.prompter.ask(Prompter::Icon::Error, Prompter::Buttons::Ok, title,
                       QStringLiteral("In der Klasse ") + typed
                           + QStringLiteral(" hat es keinen Platz mehr.\n") + last,
                       Prompter::Answer::Ok);
}

// Step 10: the class the save started from is shown again.
StudentSaveResult finish(WorkingState &state, const QString &old)
{
    // An empty start class and the former-students designation are never reloaded; in both cases
    // the roster is unloaded instead.
    if (!old.isEmpty() && old != kFormerStudents) {
        state.activeClass = old;
        loadClass(state);
    } else {
        unloadClass(state);
    }
    return {true, -1};
}

StudentSaveResult admit(WorkingState &state, StudentFieldTexts &fields, const QString &typed,
                        const QString &old, int former, const CreateClassFunction &createClass)
{
    ClassRoster &roster = state.roster;
    // An invalid designation stops at the class field before activeClass is touched.
    if (!requireValidDesignation(state, typed))
        return stopAt(Class);
    // The lower-case form is used for the existence check and the question, and the typed spelling
    // is used for loading.
    state.activeClass = typed.toLower();
    bool created = false;
    if (!classExists(state, typed, createClass, created)) {
        state.prompter.message(QStringLiteral("So keine Neuaufnahme!"), Prompter::Icon::Error);
        restoreClass(state, old, former, created);
        return stopAt(Class);
    }
    state.activeClass = typed;
    if (!loadClass(state)) {
        restoreClass(state, old, former, true);
        return stopAt(Class);
    }
    // A full class clears the typed class field, so another class must be typed before the next
    // try.
    if (roster.count >= ClassRoster::maxStudents) {
        refuseFullClass(state, typed, QStringLiteral("Keine Aufnahme!"), QStringLiteral("Aufnahme"));
        fields[Class].clear();
        restoreClass(state, old, former, true);
        return stopAt(Class);
    }
    // An empty number means no safe new number could be derived, and the admission stops with the
    // old class put back.
    roster.pendingRecord.studentNumber = nextStudentNumber(state);
    if (roster.pendingRecord.studentNumber.isEmpty()) {
        state.prompter.message(QStringLiteral("Nicht jede Klassendatei des Schuljahrs konnte gelesen werden; "
                                              "eine neue Schülernummer wäre nicht sicher.\nKeine Aufnahme!"),
                               Prompter::Icon::Error, QStringLiteral("Aufnahme"));
        restoreClass(state, old, former, true);
        return stopAt(Class);
    }
    // The class is saved only when insertStudent took the record; a failed save puts the old class
    // back and stops without a field.
    if (insertStudent(state) && !saveClass(state)) {
        restoreClass(state, old, former, true);
        return stopAt(-1);
    }
    // No student is selected when finish reloads the start class.
    roster.currentStudent = 0;
    return finish(state, old);
}

// The place of the moved student in his reloaded former class: his former place when it holds
// his number, else the first student with that number; 0 when he is not there.
int placeOf(const ClassRoster &roster, const QString &number, int former)
{
    // The former place is checked first. For example, number 1234 still at former place 5 gives 5;
    // otherwise the first student with that number is used, and 0 if none has it.
    if (former >= 1 && former <= roster.count && roster.students[former].studentNumber == number)
        return former;
    for (int i = 1; i <= roster.count; ++i) {
        if (roster.students[i].studentNumber == number)
            return i;
    }
    return 0;
}

StudentSaveResult changeClass(WorkingState &state, StudentFieldTexts &fields, const QString &typed,
                              const QString &old, int former, const CreateClassFunction &createClass)
{
    ClassRoster &roster = state.roster;
    if (!requireValidDesignation(state, typed))
        return stopAt(Class);
    // Unlike admit, the typed spelling is used as it is, both for the existence check and for
    // loading.
    state.activeClass = typed;
    bool created = false;
    if (!classExists(state, typed, createClass, created)) {
        state.prompter.message(QStringLiteral("Kein Klassenwechsel"), Prompter::Icon::Information);
        restoreClass(state, old, former, created);
        return stopAt(Class);
    }
    if (!loadClass(state)) {
        restoreClass(state, old, former, true);
        return stopAt(Class);
    }
    if (roster.count >= ClassRoster::maxStudents) {
        refuseFullClass(state, typed, QStringLiteral("Kein Klassenwechsel!"),
                        QStringLiteral("Klassenwechsel"));
        restoreClass(state, old, former, true);
        // The class field is set back to the old class, so the window shows that the student stays
        // where he was.
        fields[Class] = old;
        return stopAt(-1);
    }
    if (!insertStudent(state))
        return finish(state, old); // the same number is there already: he stays where he is
    if (!saveClass(state)) {
        restoreClass(state, old, former, true);
        return stopAt(-1);
    }
    // The old class is reloaded only after the new one was saved, and the student is found there
    // by number. If the class cannot be loaded or he is not found, nothing is removed.
    state.activeClass = old;
    if (loadClass(state)) {
        roster.currentStudent = placeOf(roster, roster.pendingRecord.studentNumber, former);
        if (roster.currentStudent > 0) {
            removeStudent(state);
            saveClass(state);
        }
    }
    return finish(state, old);
}

// A change or a deletion of the selected student in the loaded class.
StudentSaveResult changeInPlace(WorkingState &state, const QString &old, int former, bool deletion)
{
    ClassRoster &roster = state.roster;
    // A full copy of the roster allows undoing the removal in memory when the insert or the save
    // fails.
    const ClassRoster before = roster;
    roster.currentStudent = former;
    removeStudent(state);
    // A deletion saves right after the removal. A change first inserts pendingRecord and saves
    // only if the insert succeeded.
    const bool stored = (deletion || insertStudent(state)) && saveClass(state);
    if (!stored) {
        roster = before;
        roster.currentStudent = former;
        return stopAt(-1);
    }
    return finish(state, old);
}

} // namespace

bool isValidBirthDate(const QString &text)
{
    // An empty birth date is accepted. Day and month may have one or two digits and the year two
    // or four: 3.9.2010 and 3.9.10 pass, while 31.2.2010 fails both formats.
    if (text.isEmpty())
        return true;
    for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy")}) {
        if (QDate::fromString(text, format).isValid())
            return true;
    }
    return false;
}

StudentSaveResult saveStudentChanges(WorkingState &state, StudentFieldTexts &fields,
                                     const CreateClassFunction &createClass)
{
    ClassRoster &roster = state.roster;
    const QString old = state.activeClass;
    const QString typed = fields[Class].trimmed();
    const int former = roster.currentStudent;
    // An admission is recognised only by the exact header text Neuaufnahme.
    const bool admission = fields[Header] == kAdmission;

    // A change needs a loaded class and a selected student within 1..count; an admission needs
    // neither.
    if (!admission && (old.isEmpty() || former < 1 || former > roster.count)) {
        state.prompter.message(QStringLiteral("Kein Schüler gewählt!\n"
                                              "Es wurde nichts geändert."),
                               Prompter::Icon::Information);
        return stopAt(-1);
    }
    bool deletion = false;
    // An empty class is refused for an admission. For a change it brings a question whether to
    // delete the student, with No as the default, and any answer but Yes stops at the class field.
    if (typed.isEmpty()) {
        if (admission) {
            inputMessage(state, QStringLiteral("Klasse fehlt!"));
            return stopAt(Class);
        }
        const auto answer = state.prompter.ask(
            Prompter::Icon::Question, Prompter::Buttons::YesNo, QStringLiteral("Eingabe"),
            QStringLiteral("Es ist keine Klasse angegeben.\nDer Schüler war in Klasse ") + old
                + QStringLiteral(".\nSoll er gelöscht werden?"),
            Prompter::Answer::No);
        if (answer != Prompter::Answer::Yes)
            return stopAt(Class);
        deletion = true;
    }
    const int wrongField = checkFields(state, fields);
    if (wrongField >= 0)
        return stopAt(wrongField);
    padCodes(fields);
    buildPendingRecord(state, fields, former);

    if (admission)
        return admit(state, fields, typed, old, former, createClass);
    // The comparison ignores case, so typing 7A while class 7a is active changes the student in
    // place instead of moving him.
    if (!deletion && typed.compare(old, Qt::CaseInsensitive) != 0)
        return changeClass(state, fields, typed, old, former, createClass);
    return changeInPlace(state, old, former, deletion);
}
