#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "state/classroster.h"

struct WorkingState;

// The change to the next school year: every class of the year that stays at the school goes up
// one level with its students, numbered anew across all classes and with the repeater mark
// cleared; the old year's own files are kept in a safety folder first and may be deleted; the
// school year of the settings advances.

// A file of the program folder (`where` 0) or of reconciliation source 1..3.
struct NewYearFile
{
    int where = 0;
    QString name;
};

// One class of the school year, in class-list order.
struct NewYearClass
{
    enum class Kind { Carried, Leaving, Group };

    Kind kind = Kind::Carried;
    QString oldDesignation;
    QString newDesignation;     // only for a carried class
    bool replacesFile = false;  // a class file of the new year is there already
    ClassRoster roster;         // the carried roster: numbers and repeater marks already new
    QStringList oldNumbers;     // each student's former number, trimmed, in roster order
};

// A picture of the program folder and the name it takes in the new year; an empty new name
// means it leaves the folder (it stays in the safety folder).
struct NewYearPicture
{
    QString oldName;
    QString newName;
};

// A reconciliation source that is left alone, with the reason.
struct SkippedSource
{
    enum class Reason { Unreadable, ProgramFolder };

    int number = 0; // 1..3
    QString path;
    Reason reason = Reason::Unreadable;
};

// Everything the change will do, worked out without writing anything.
struct NewYearPlan
{
    // Empty when the change can be made; otherwise the German text of the refusal, ending with
    // "Es wurde nichts geändert."
    QString refusal;

    QString oldYear;
    QString newYear;
    QString safetyFolder;           // full path of the folder that keeps the old data
    QList<NewYearFile> safetyCopy;  // every file copied there first, in this order
    QList<NewYearClass> classes;
    QList<NewYearPicture> pictures;
    QList<NewYearFile> ownFiles;    // the old year's own class files and grade lists
    QList<NewYearFile> notOwnFiles; // named like them but not of this grade book
    QList<SkippedSource> skippedSources;

    // The files the change deletes: the source files always, the program folder's own files
    // only when the user agrees.
    QList<NewYearFile> deletions(bool deleteOldData) const;
};

// The folder of the safety copy inside `programFolder`: "Vor dem neuen Schuljahr" with the date
// and time, and " (2)", " (3)" ... when that name is taken.
QString newYearSafetyFolderName(WorkingState &state, const QDateTime &now);

// The subfolder of the safety folder that keeps the files of reconciliation source `number`.
QString sourceSafetyFolderName(int number);

// The subfolder of the safety folder in which the carried pictures wait under their new names.
QString stagedPicturesFolderName();

// Works the change out from the files of the program folder and the reconciliation sources;
// reads only, shows nothing. A refusal is left in `refusal`: an unreadable carried class file,
// a new designation that is no valid one, or two classes that would get the same designation.
NewYearPlan planNewSchoolYear(WorkingState &state,
                              const QDateTime &now = QDateTime::currentDateTime());

// "&Neues Schuljahr": asks, plans, keeps every file it may replace or delete in the safety
// folder (checked byte for byte), writes the classes of the new year, asks whether the old
// data go, saves the settings with the new school year and only then moves the pictures to
// their new numbers and deletes; finally the views show the new year. Until the settings are
// saved the old year stays current and whole; a failure before that changes no file of the
// old year, puts the class files of the new year back as they were (naming those it could not)
// and says so. True when the new year was entered.
bool startNewSchoolYear(WorkingState &state, const QDateTime &now = QDateTime::currentDateTime());
