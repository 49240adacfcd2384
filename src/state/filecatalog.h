#pragma once

#include <QString>
#include <QStringList>

struct WorkingState;

// The listing of the program folder: the class files ("*.quk") and the grade lists of the
// school year ("*.n" and the school year), each sorted by name.
struct FileCatalog
{
    QStringList classFiles;
    QStringList gradeListFiles;
    QString gradeListPattern;
};

// Re-reads both listings of the program folder.
void refreshCatalog(WorkingState &state);

// The title of the grade list `name` of the program folder: the first line of its file. False,
// without any message, when the file cannot be read or is empty.
bool readGradeListTitle(WorkingState &state, const QString &name, QString &title);

// Adds to the class list every class of the school year in the catalog: a class file counts when
// the two characters before ".quk" equal the school year, letter case ignored. The list stays
// sorted without regard to case and holds each designation once.
void listClassesOfYear(WorkingState &state);

// Empties the class list, re-reads the file catalog and lists the classes of the school year.
void reloadClassList(WorkingState &state);

// Builds the class list anew from the program folder and has the student window show it, with
// an empty student list.
void refreshClassList(WorkingState &state);
