#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"
#include "testfiles.h"

// A program folder of school year 07 in a temporary folder, with class files written in the
// stored layout.
struct ClassFolder
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    WorkingState state{prompter};

    ClassFolder()
    {
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Students given as "mMaier, Hans| 17": name field and number; the other fields are those
    // of a new student.
    void writeClass(const QString &fileName, const QString &header, const QStringList &students)
    {
        QStringList lines{QStringLiteral(" %1 ").arg(students.size()), header};
        for (const QString &student : students) {
            const QStringList parts = student.split(QLatin1Char('|'));
            lines << parts[0] << parts.value(1) << QString() << QString() << QString()
                  << QString() << QString() << QStringLiteral("0") << QString()
                  << QStringLiteral("0");
        }
        TestFiles::writeLines(path(fileName), lines);
    }

    void listClasses()
    {
        state.classList.clear();
        refreshCatalog(state);
        listClassesOfYear(state);
    }

    // The name fields of a class file, in file order.
    QStringList namesInFile(const QString &fileName) const
    {
        const QStringList lines = TestFiles::readLines(path(fileName));
        QStringList result;
        for (int i = 2; i < lines.size(); i += 10)
            result << lines[i];
        return result;
    }

    // Field `field` (1..10) of student `student` (1..) of a class file.
    QString fieldInFile(const QString &fileName, int student, int field) const
    {
        return TestFiles::readLines(path(fileName)).value(2 + (student - 1) * 10 + field - 1);
    }
};

// `size` students "mSchüler01, Kai" ... numbered from `firstNumber` on.
inline QStringList numberedStudents(int size, int firstNumber = 1)
{
    QStringList students;
    for (int i = 0; i < size; ++i)
        students << QStringLiteral("mSchüler%1, Kai| %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(firstNumber + i);
    return students;
}
