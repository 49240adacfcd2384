#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <memory>

#include "state/workingstate.h"

class FileIo;
class Prompter;

// A student of a class file as the fixtures write him.
struct YearStudent
{
    QString name;              // name field with the sex letter, "fAdler, Anna"
    QString number;            // as stored, " 3"
    QString repeater = QStringLiteral("0");
};

// A program folder for the change of the school year: settings, class files, grade lists,
// pictures and reconciliation folders, written in the data files' own formats.
class NewYearFolder
{
public:
    explicit NewYearFolder(const QString &schoolYear = QStringLiteral("07"));

    bool isValid() const { return m_dir.isValid(); }
    // The folder, ending with a separator.
    QString path() const;
    QString file(const QString &name) const;
    const QString &schoolYear() const { return m_year; }

    // "initn2.quc" with the school year, the highest class level and the paths of the
    // reconciliation sources (empty for none).
    void writeSettings(qint16 highestLevel = 10, const std::array<QString, 3> &sources = {});
    // A class file under exactly `fileName` in `folder` (the program folder when empty).
    void writeClass(const QString &fileName, const QList<YearStudent> &students,
                    const QString &header = QStringLiteral("Klassenlehrer"),
                    const QString &folder = {});
    // A grade list with a title and no tests, which reads as a grade list.
    void writeGradeList(const QString &fileName, const QString &folder = {});
    void writeFile(const QString &name, const QByteArray &bytes, const QString &folder = {});
    // A further folder inside the temporary directory (for reconciliation sources), with a
    // separator at the end.
    QString makeFolder(const QString &name) const;

    // Classes going up, leaving and staying, a new-year class to replace and one to keep, grade
    // lists and files that only look like them, pictures, and three reconciliation sources: the
    // folder "stick", the program folder itself and a folder that is not there.
    void writeExample();
    // Rewrites the grade lists of `writeExample` ("m5a.n07", "e09c.n07" and the source's
    // "m5a.n07") with two tests and a result for every student of their class.
    void addGrades();
    // The classes that `writeExample` carries, with their student counts.
    static QList<std::pair<QString, int>> exampleCarried() { return {{"10c", 3}, {"6a", 3}}; }

    // A working state on the folder read the way the start-up reads it.
    std::unique_ptr<WorkingState> open(Prompter &prompter, FileIo &files) const;

    // Every file below `folder` (the program folder when empty), by its path relative to it.
    std::map<QString, QByteArray> snapshot(const QString &folder = {}) const;
    // The folder "Vor dem neuen Schuljahr ..." made by a change, empty when there is none.
    QString safetyFolder() const;

    // "fAdler, Anna" with number " 3" ...: `count` students numbered from `first`.
    static QList<YearStudent> students(const QString &prefix, int count, int first);

private:
    QTemporaryDir m_dir;
    QString m_year;
};
