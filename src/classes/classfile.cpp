/*
 * Reads, writes and reorders class files. Each file holds a student count, a header line and, for
 * each student, fieldCount lines, loaded into a roster numbered from 1 in the working state.
 * Loading checks the designation and reads through a reader that lets the user give up; a
 * part-read class keeps only its complete students. Inserting places a student in name order with
 * a German, case-blind collator, and it refuses a full class or a duplicate positive student
 * number. resortAllClasses reloads, re-sorts and saves each class of the year, and student numbers
 * are handed out above the highest number found in the year.
 */
#include "classfile.h"

#include <algorithm>
#include <vector>

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include "platform/fileio.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "state/filecatalog.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

// This matches the "1 bis 7" in the refusal text of requireValidDesignation and the limit of the
// class dialog.
constexpr int maxDesignationLength = 7;

bool isDesignationCharacter(QChar c)
{
    // isLetterOrNumber alone would admit letters such as ä. The code-point test below 128 keeps
    // only A-Z, a-z and 0-9.
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Reads the class file of `designation` into `roster`. Returns false when the user gave the
// load up; `countRead` tells whether the count had been read by then.
bool readClassFile(WorkingState &state, const QString &designation, ClassRoster &roster,
                   bool &countRead);

// Both open and readLineInteger run again in each round after an out-of-range count, for as long
// as the user chooses to retry. -1 means the count could not be read or the user gave up. Example:
// a count below 0 or above maxStudents prompts, and declining returns -1.
int readCount(WorkingState &state, TextFileReader &reader)
{
    for (;;) {
        qint16 count = 0;
        if (!reader.open() || !reader.readLineInteger(count))
            return -1;
        if (count >= 0 && count <= ClassRoster::maxStudents)
            return count;
        const QString error = QStringLiteral("Ungültige Schülerzahl %1 in %2 (höchstens %3)")
                                  .arg(count)
                                  .arg(QFileInfo(reader.path()).fileName())
                                  .arg(ClassRoster::maxStudents);
        if (!showFileErrorPrompt(state.prompter, error))
            return -1;
    }
}

void emptyPlacesFrom(ClassRoster &roster, int first)
{
    // Place 0 is never cleared, because the roster counts from 1; a `first` below 1 starts at 1.
    for (int i = std::max(first, 1); i <= ClassRoster::maxStudents; ++i)
        roster.students[i].clear();
}

bool readClassFile(WorkingState &state, const QString &designation, ClassRoster &roster,
                   bool &countRead)
{
    // countRead stays false when the count line fails. loadClass then unloads the class instead of
    // keeping the old roster.
    countRead = false;
    TextFileReader reader(state.prompter, state.files,
                          classFilePath(state, designation, state.settings.schoolYear));
    const int count = readCount(state, reader);
    if (count < 0)
        return false;
    countRead = true;
    // The roster is emptied only after a valid count, so a failed count leaves it as it was.
    roster.count = 0;
    roster.classHeader.clear();
    emptyPlacesFrom(roster, 1);
    if (!reader.readLine(roster.classHeader))
        return false;
    for (int s = 1; s <= count; ++s) {
        StudentRecord &record = roster.students[s];
        for (int f = 1; f <= StudentRecord::fieldCount; ++f) {
            if (!reader.readLine(record.field(f))) {
                // Only complete students are kept, so a later save cannot write half a record.
                record.clear();
                return false;
            }
        }
        // Each complete student gets the marker "0" and raises the count, so the count covers only
        // students read in full.
        record.marker = QStringLiteral("0");
        roster.count = s;
    }
    return true;
}

const QCollator &nameCollator()
{
    // The collator is built once on first use: German rules with case ignored, so "ab" and "AB"
    // compare as equal.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

QString sortKey(const QString &nameField, qint16 sortOrder)
{
    // With sort order 0, the first character of the name field, the sex letter that splitNameField
    // reads, is left out of the key; any other order sorts by it too. Example: "mDoe, John" has
    // the key "Doe, John" in order 0.
    return sortOrder == 0 ? nameField.mid(1) : nameField;
}

// Puts `record` after every student whose key is not greater than its own and selects it.
void placeRecord(WorkingState &state, const StudentRecord &record)
{
    ClassRoster &roster = state.roster;
    const qint16 order = state.settings.studentSortOrder;
    const QString key = sortKey(record.nameField, order);
    int place = roster.count + 1;
    for (int i = 1; i <= roster.count; ++i) {
        if (nameCollator().compare(sortKey(roster.students[i].nameField, order), key) > 0) {
            place = i;
            break;
        }
    }
    for (int i = roster.count; i >= place; --i)
        roster.students[i + 1] = roster.students[i];
    roster.students[place] = record;
    ++roster.count;
    roster.currentStudent = place;
}

bool hasStudentNumber(const ClassRoster &roster, double number)
{
    for (int i = 1; i <= roster.count; ++i) {
        if (Numbers::numericValue(roster.students[i].studentNumber) == number)
            return true;
    }
    return false;
}

// The incoming `highest` is carried through, so several rosters can be folded into one maximum. It
// comes back unchanged when no number is above it.
int highestStudentNumber(const ClassRoster &roster, int highest)
{
    for (int i = 1; i <= roster.count; ++i) {
        const long long number =
            Numbers::roundHalfEven(Numbers::numericValue(roster.students[i].studentNumber));
        if (number > highest)
            highest = static_cast<int>(number);
    }
    return highest;
}

bool writeClass(WorkingState &state, const QString &year)
{
    // An invalid active class is refused before any file is opened.
    if (!requireValidDesignation(state, state.activeClass))
        return false;
    const ClassRoster &roster = state.roster;
    TextFileWriter out(state.prompter, state.files, classFilePath(state, state.activeClass, year));
    // The layout mirrors readClassFile: the count, the header, then fieldCount lines per student.
    out.paddedInteger(roster.count);
    out.line(roster.classHeader);
    for (int s = 1; s <= roster.count; ++s) {
        for (int f = 1; f <= StudentRecord::fieldCount; ++f)
            out.line(roster.students[s].field(f));
    }
    // If the commit fails, dialogResult is set to cancelled and false is returned.
    if (out.commit())
        return true;
    state.dialogResult = WorkingState::cancelled;
    return false;
}

} // namespace

bool isValidDesignation(const QString &designation)
{
    // Example: "5a" passes, while "", the eight-character "10abcdef" and "5ä" fail.
    return !designation.isEmpty() && designation.size() <= maxDesignationLength
        && std::all_of(designation.cbegin(), designation.cend(), isDesignationCharacter);
}

bool requireValidDesignation(WorkingState &state, const QString &designation)
{
    if (isValidDesignation(designation))
        return true;
    state.prompter.refuse(QStringLiteral("Die Klassenbezeichnung \"") + designation
                          + QStringLiteral("\" ist ungültig.\nErlaubt sind 1 bis 7 Buchstaben "
                                           "(A-Z, a-z) und Ziffern."));
    state.dialogResult = WorkingState::cancelled;
    return false;
}

QString classFileName(const QString &designation, const QString &year)
{
    return designation + year + QStringLiteral(".quk");
}

QString classFilePath(WorkingState &state, const QString &designation, const QString &year)
{
    const QString name = classFileName(designation, year);
    // A file that the listing reports for this name is used as listed. Otherwise the built name is
    // used, as for a new file.
    const QStringList existing = state.files.list(state.programFolder, {name});
    return Paths::join(state.programFolder, existing.isEmpty() ? name : existing.first());
}

int findClass(const WorkingState &state)
{
    for (int i = 0; i < state.classList.size(); ++i) {
        // The comparison is case-blind, so "5a" finds "5A". -1 means the active class is not
        // listed.
        if (state.classList[i].compare(state.activeClass, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool loadClass(WorkingState &state)
{
    // The selection is cleared first, because the student it pointed at may not exist after
    // loading.
    state.roster.currentStudent = 0;
    bool loaded = false;
    if (requireValidDesignation(state, state.activeClass)) {
        bool countRead = false;
        loaded = readClassFile(state, state.activeClass, state.roster, countRead);
        // A failure after the count leaves the complete students loaded and the class active. A
        // failure before the count, or an invalid designation, unloads the class.
        if (!countRead)
            unloadClass(state);
        if (!loaded)
            state.dialogResult = WorkingState::cancelled;
    } else {
        unloadClass(state);
    }
    // The views are told in every case, so the class selection follows a full load, a partial load
    // and an unload alike.
    state.views->selectActiveClass();
    return loaded;
}

void unloadClass(WorkingState &state)
{
    ClassRoster &roster = state.roster;
    roster.count = 0;
    roster.classHeader.clear();
    roster.currentStudent = 0;
    emptyPlacesFrom(roster, 1);
    state.activeClass.clear();
}

bool saveClass(WorkingState &state)
{
    return writeClass(state, state.settings.schoolYear);
}

bool saveClassForYear(WorkingState &state, const QString &year)
{
    return writeClass(state, year);
}

bool insertStudent(WorkingState &state)
{
    ClassRoster &roster = state.roster;
    const StudentRecord &pending = roster.pendingRecord;
    // A full class is refused before the number check, and the roster stays unchanged.
    if (roster.count >= ClassRoster::maxStudents) {
        state.prompter.message(QStringLiteral("Zielklasse ist voll!"), Prompter::Icon::Error);
        state.dialogResult = WorkingState::cancelled;
        return false;
    }
    const double number = Numbers::numericValue(pending.studentNumber);
    // Only numbers above 0 are checked for duplicates, so students whose number is 0 or less may
    // share it.
    if (number > 0 && hasStudentNumber(roster, number)) {
        // mid(1) drops the sex letter from the name shown in the refusal.
        state.prompter.refuse(pending.nameField.mid(1)
                              + QStringLiteral(" (Schüler mit gleicher Nummer) ist schon\nin ")
                              + state.activeClass + QStringLiteral(", wird NICHT einsortiert!"));
        state.dialogResult = WorkingState::cancelled;
        return false;
    }
    placeRecord(state, pending);
    state.dialogResult = 0;
    return true;
}

void removeStudent(WorkingState &state)
{
    ClassRoster &roster = state.roster;
    const int current = roster.currentStudent;
    // Nothing happens without a valid current student. Otherwise the places after it move down
    // one, the last place is cleared, and the selection is reset to 0.
    if (roster.count == 0 || current < 1 || current > roster.count)
        return;
    for (int i = current; i < roster.count; ++i)
        roster.students[i] = roster.students[i + 1];
    roster.students[roster.count].clear();
    --roster.count;
    roster.currentStudent = 0;
}

int highestStudentNumberOfYear(WorkingState &state, bool *complete)
{
    if (complete)
        *complete = true;
    // The scan reads into a roster of its own, so the loaded class and its unsaved changes stay
    // as they are.
    int highest = highestStudentNumber(state.roster, -1);
    for (const QString &designation : std::as_const(state.classList)) {
        if (!isValidDesignation(designation))
            continue;
        ClassRoster scanned;
        bool countRead = false;
        // A class read only in part still contributes its complete students, but it marks the scan
        // as incomplete.
        if (!readClassFile(state, designation, scanned, countRead) && complete)
            *complete = false;
        highest = highestStudentNumber(scanned, highest);
    }
    return highest == -1 ? 0 : highest;
}

QString nextStudentNumber(WorkingState &state)
{
    // -1 means the year has not been scanned yet. After one complete scan, numbers are counted up
    // in memory. Example: a highest number of 41 gives " 42", and the next call gives " 43".
    if (state.lastStudentNumber == -1) {
        // Without every class of the year read, a number handed out might be taken already.
        bool complete = true;
        const int highest = highestStudentNumberOfYear(state, &complete);
        // An incomplete scan returns an empty string and leaves -1, so the next call scans again.
        if (!complete)
            return {};
        state.lastStudentNumber = highest;
    }
    ++state.lastStudentNumber;
    return QLatin1Char(' ') + QString::number(state.lastStudentNumber);
}

StudentName splitNameField(const QString &nameField, bool forList)
{
    StudentName name;
    // Anything other than a leading m or M counts as "w", including an empty field.
    name.sex = nameField.left(1).compare(QLatin1String("m"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("m")
        : QStringLiteral("w");
    const qsizetype comma = nameField.indexOf(QLatin1Char(','));
    if (comma < 0) {
        name.surname = nameField.mid(1);
    } else {
        // The surname runs from after the sex letter up to the comma. The first name starts two
        // characters after the comma, which skips the comma and one blank. Example: "mDoe, John"
        // gives surname Doe and first name John.
        name.surname = comma > 1 ? nameField.mid(1, comma - 1) : QString();
        name.firstName = nameField.mid(comma + 2);
    }
    const qsizetype blank = name.surname.indexOf(QLatin1Char(' '));
    // For the list, a surname with a blank whose numeric value is positive has its first word
    // moved behind the rest in parentheses. Example: "12 Doe", if numericValue counts it as
    // positive, becomes "Doe(12)".
    if (forList && Numbers::numericValue(name.surname) > 0 && blank >= 0) {
        name.surname = name.surname.mid(blank + 1) + QLatin1Char('(') + name.surname.left(blank)
            + QLatin1Char(')');
    }
    return name;
}

StudentName splitStudentName(const WorkingState &state, bool forList)
{
    const ClassRoster &roster = state.roster;
    const int current = roster.currentStudent;
    // A current student outside 1..maxStudents gives the split of an empty field: sex w and empty
    // names.
    if (current < 1 || current > ClassRoster::maxStudents)
        return splitNameField(QString(), forList);
    return splitNameField(roster.students[current].nameField, forList);
}

void resortAllClasses(WorkingState &state)
{
    // The classes of the present school year, which may just have changed.
    state.classList.clear();
    // The catalog is refreshed before listing, so classes added or removed on disk are seen.
    refreshCatalog(state);
    listClassesOfYear(state);

    const QString previous = state.activeClass;
    // With sort order 1, each sex letter other than m is rewritten to f; otherwise to w. m stays
    // as it is.
    const QChar female = state.settings.studentSortOrder == 1 ? QLatin1Char('f') : QLatin1Char('w');
    for (const QString &designation : std::as_const(state.classList)) {
        state.activeClass = designation;
        // A class that could not be read completely is left as it is on disk.
        if (!loadClass(state))
            continue;
        ClassRoster &roster = state.roster;
        // The loaded students are copied out, the roster is emptied, and each student is put back
        // through placeRecord, so the saved file ends up in name order.
        std::vector<StudentRecord> records(roster.students.begin() + 1,
                                           roster.students.begin() + 1 + roster.count);
        roster.count = 0;
        emptyPlacesFrom(roster, 1);
        for (StudentRecord &record : records) {
            if (!record.nameField.isEmpty() && record.nameField[0] != QLatin1Char('m'))
                record.nameField[0] = female;
            // Students of one file keep their places even when their numbers clash.
            placeRecord(state, record);
        }
        // No student stays selected, and the class is then saved under the current school year.
        roster.currentStudent = 0;
        saveClass(state);
    }
    state.activeClass = previous;
    // The class that was active before is loaded again from disk in its new order. When there was
    // none, the roster is emptied and the views are updated directly, since loadClass is not
    // called.
    if (!previous.isEmpty()) {
        loadClass(state);
    } else {
        unloadClass(state);
        state.views->selectActiveClass();
    }
}
