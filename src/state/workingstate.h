#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "state/classroster.h"
#include "state/filecatalog.h"
#include "state/gradelist.h"
#include "state/settings.h"

class FileIo;
class PrintDevice;
class Prompter;
class Views;

// The process-wide tables that every window and rule shares; built once in main() and passed
// by reference. Tests build their own.
struct WorkingState
{
    static constexpr qint16 cancelled = 27;

    explicit WorkingState(Prompter &prompter);
    WorkingState(Prompter &prompter, FileIo &files);

    Prompter &prompter;
    FileIo &files;
    Views *views; // never null; the windows put themselves here
    PrintDevice *printer; // never null; the current printer of the run (main() puts it here)

    QString programFolder;                    // folder of all data files, ends with a separator
    QString transferPath = QStringLiteral("a:/");
    qint16 dialogResult = 0;                  // 27 = cancelled
    bool siblingPresent = false;
    bool dataOnTransferPath = false;          // settings and grade lists on `transferPath`
    std::array<QString, 6> pathChoices;       // names of transfer paths 2..4, then their folders
    int lastStudentNumber = -1;               // -1 = not yet determined
    QString activeClass;                      // designation of the loaded class
    bool resizeGuard = false;
    bool studentTransactionOpen = false;      // an admission or change in the student window
    FileCatalog catalog;
    QStringList classList;                    // classes and groups of the school year, sorted
    QString pictureFolder;                    // the folder pictures were last taken from; not stored
    QString lastTransferFolder;               // the folder of the last backup or restore; not stored

    Settings settings;
    ClassRoster roster;

    GradeList gradeList;
    QString gradeListFile;                    // file name of the open grade list, or empty
    GradeListBinding gradeListRows;           // the class and students its rows belong to
    qint16 currentGroup = 0;
    qint16 currentTest = 0;
    bool gradesChanged = false;

    // The folder that settings and grade lists are read from and written to now.
    QString dataFolder() const;
    // A file of the program folder.
    QString programFile(const QString &name) const;

    // Sets the start values of the settings and the working state (start-up step 4).
    void setStartValues();
};
