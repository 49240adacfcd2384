#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>

#include "state/gradelist.h"
#include "state/workingstate.h"

class FileIo;
class Prompter;

// A program folder of school year 07 (settings, classes, grade lists) and three transfer folders,
// with a working state on the program folder whose three reconciliation sources are the
// transfer folders ("Schule", "Stick", "Laptop").
class ReconcileFolders
{
public:
    explicit ReconcileFolders(Prompter &prompter);
    ReconcileFolders(Prompter &prompter, FileIo &files);

    WorkingState &state() { return *m_state; }

    QString here() const;                 // the program folder, ending with "/"
    QString source(int i) const;          // transfer folder i, ending with "/"
    QString herePath(const QString &name) const { return here() + name; }
    QString sourcePath(int i, const QString &name) const { return source(i) + name; }

    // Class `designation` of the program folder with students numbered 1.. ("mSchüler1, Anna").
    void writeClass(const QString &designation, int students);
    // Writes `list` as the grade list `file` of `designation` into `folder`, its rows for the
    // students of that class; `leaveOut` students (by number) get no row, `extraNumbers` get a
    // row of their own as the last students.
    void writeList(const QString &folder, const QString &file, const QString &designation,
                   const GradeList &list, const QList<int> &leaveOut = {},
                   const QList<int> &extraNumbers = {});
    // The grade list `file` of `folder` read against the class `designation` of the program folder.
    GradeList readList(const QString &folder, const QString &file, const QString &designation);

    // Every file below `folder` with its bytes, by path relative to it.
    static QMap<QString, QByteArray> snapshot(const QString &folder);
    // The folders "Vor dem Abgleich ..." of the program folder.
    QStringList keptFolders() const;

    // A list of one group (weight 100%) with the named tests in grade scoring.
    static GradeList list(const QString &title, const QStringList &tests);

    // Work for every path of a reconciliation with all three transfer folders: classes 9a (3
    // students) and 9b (2); "m9a.n07" differs here, in transfer folder 1 and 2 so that merging
    // rewrites both copies; "e9a.n07" is only here and equal in folder 2; "b9a.n07" is equal in
    // folder 1; "d9b.n07" is only in folder 1; folder 2 holds an older "9b07.quk"; folder 3 is
    // empty. Every list holds grades.
    void writeThreeSourceExample();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<WorkingState> m_state;
};
