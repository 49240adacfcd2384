#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "state/gradelist.h"

// A program folder for window tests: a settings file, class files and grade lists of one
// school year, written in the data files' own formats.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString &schoolYear = QStringLiteral("07"));

    // The folder, ending with a separator.
    QString path() const;
    QString file(const QString &name) const;
    const QString &schoolYear() const { return m_year; }

    // The class file of `designation`: students named as given ("mMaier, Hans") and numbered
    // from `firstNumber` on.
    void writeClass(const QString &designation, const QStringList &names, int firstNumber = 1);
    // The grade list `fileName` of the class `designation` (whose file must exist), its rows
    // matched to that class's students in roster order. Written as the list is, averages
    // included, as a file from another computer or an older version may hold it: nothing is
    // computed.
    void writeGradeList(const QString &fileName, const QString &designation, const GradeList &list);
    // The lines of a grade-list file holding `list`, row r keyed with `keys[r]` (row 0 first).
    static QStringList gradeListLines(const GradeList &list, const QStringList &keys);

    // A grade list with a title, no tests and the given overall grades of students 1, 2, ...
    static GradeList simpleList(const QString &title, const QList<qint16> &overall = {});
    // A list in mode 3 with three named groups and tests in each, for four students, with
    // their averages computed.
    static GradeList threeGroupList(const QString &title);

private:
    QTemporaryDir m_dir;
    QString m_year;
};
