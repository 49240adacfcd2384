#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct WorkingState;

// The import of classes and students: from a dBASE file of the school-records program (or any
// dBASE file), from the 5PlusWin class files "*.imp" and from the sibling program's class files.
// Every class is written through `saveClass` and every copy atomically; a cancelled file error
// prompt ends an import, keeping the classes saved so far.

// For each of the twelve import targets the name of the dBASE field assigned to it (empty: not
// assigned).
struct DbfAssignment
{
    enum Target {
        Sex, FirstName, Surname, BirthDate, Telephone, Nationality, Repeater, Religion,
        Elective1, Elective2, Class, Teacher
    };
    static constexpr int targetCount = 12;

    std::array<QString, targetCount> fields;

    // Empties the targets 0..10; the class teacher's stays.
    void clearAllButTeacher();
};

// The target labels ("Geschlecht" .. "Klassenlehrer") and the names the companion tool takes
// (sex, firstname, surname, birthdate, telephone, nationality, repeater, religion, elective1,
// elective2, class, teacher).
QString dbfTargetLabel(int target);
QString dbfTargetKeyword(int target);

// The presets of the assignment: for the export file of the school-records program, for files
// whose name begins with "RS" and for its backup file bestand.dbf.
enum class DbfPreset { None, Sktrans, Rs, Bestand };
// The preset that choosing a file applies: a name beginning with "SKTRANS" or "RS", compared in
// capitals. bestand.dbf gets its preset only from the wizard (`Bestand`).
DbfPreset presetForFileName(const QString &fileName);
DbfAssignment presetAssignment(DbfPreset preset);

// What became of one record or student of an import.
enum class ImportResult { Added, Duplicate, Full, Level, NoClass, BadClass, Kept, Copied };
QString importResultName(ImportResult result);

struct ImportLine
{
    qint64 n = 0;          // record or student number in its file; for a copied class its place
    ImportResult result = ImportResult::Added;
    QString className;
    QString number;        // the student number given, without blanks
    QString nameField;
};

struct ImportReport
{
    QList<ImportLine> lines;
    bool started = false;        // false: refused before anything was changed
    bool done = false;           // false: refused before the start, or ended by Cancel
    int withoutValidClass = 0;   // records skipped because their class names no file
};

// Called before each record of a dBASE import, after the user interface has processed its
// events.
using BeforeRecord = std::function<void(qint64 n)>;

// "Import starten" of the DBF import: every record of the dBASE file `path` becomes a student of
// the class it names (see the rules in the source). Refused with its message without an
// assignment for the class or for any of the first three targets, during a student transaction,
// and for a file that is no dBASE file. The open grade list is closed first. Ends with
// "Import beendet.", the previous class loaded again when it still exists and the class list
// rebuilt.
ImportReport importDbfStudents(WorkingState &state, const QString &path,
                               const DbfAssignment &assignment,
                               const BeforeRecord &beforeRecord = {});

// The two kinds of class files of the class dialog.
enum class ClassFileKind { Sibling = 0, Imp = 1 };

// The designations of the sibling program's class files in `folder` whose year part is the
// school year; a name that is no valid designation is not listed.
QStringList siblingClassesIn(WorkingState &state, const QString &folder);
// The names of the "*.imp" files in `folder`.
QStringList impFilesIn(WorkingState &state, const QString &folder);
// The class of an IMP file name: without ".imp", lower case, trimmed, a leading "x" as "10".
QString impClassDesignation(const QString &fileName);

// "&Import starten" of the class dialog: `entries` are designations (sibling kind) or IMP file
// names of `folder`. The previous class is loaded again afterwards and the class list rebuilt.
ImportReport importClassFiles(WorkingState &state, ClassFileKind kind, const QString &folder,
                              const QStringList &entries);

// The kinds of import file the wizard offers, recognised by the lower-cased name.
enum class ImportFileKind { Sibling = 0, Imp = 1, SkTrans = 2, SkBackup = 3, Dbf = 4 };
constexpr int importFileKindCount = 5;
// Which kinds `folder` holds files of; an unreadable folder holds none.
std::array<bool, importFileKindCount> importKindsIn(WorkingState &state, const QString &folder);

// The folder in the program folder that keeps the files deleted before an import, named to the
// second; a run that finds the name taken keeps into the name with " (2)", " (3)" ... appended.
QString importKeptFolderName(const QDateTime &when);

// "Vor dem Import alle Schüler und Noten löschen": moves every class file and grade list of the
// program folder, of every school year, into the folder of `importKeptFolderName`, closes the
// open grade list, leaves no class loaded and empties the class list and the list of grade
// lists. Keeping a file runs under the file error prompt: Retry tries again, Cancel leaves that
// file where it is. Returns the number of files that stayed (not kept, or kept but not deleted),
// and their names in `stayedNames`.
int deleteAllBeforeImport(WorkingState &state, const QDateTime &now = QDateTime::currentDateTime(),
                          QStringList *stayedNames = nullptr);
