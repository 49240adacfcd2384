/*
 * Gives tests an independent view of what a folder holds, to compare before and after an
 * operation. `gradesBelow` walks a folder tree, reads each grade list of the year quietly against
 * its class and turns every grade into one key string. `missingGrades` reports the keys of a
 * "before" set that no "after" set contains. `startMessages` replays the start-up loads with a
 * prompter that records every text it is shown.
 */
#include "gradeoracle.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

QString withSeparator(const QString &folder)
{
    // Adds '/' only when it is missing, so "a" and "a/" both give "a/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool hasClassFile(const QString &folder, const QString &designation, const QString &year)
{
    // The class file name is used as a list filter; any entry counts as found.
    return !FileIo::standard().list(folder, {classFileName(designation, year)}).isEmpty();
}

// Reads the grade list `name` of `folder` against the class of `classFolder` into `state`;
// false when it cannot be read without a message.
bool readQuietly(const QString &folder, const QString &name, const QString &year,
                 const QString &classFolder, GradeList &list, ClassRoster &roster,
                 GradeListLoadReport &load)
{
    // Every prompt is answered by the cancelling prompter; a nonzero message count afterwards
    // rejects the read even when the load itself succeeded.
    CancellingPrompter silent;
    WorkingState state(silent);
    state.programFolder = withSeparator(classFolder);
    state.settings.schoolYear = year;
    state.activeClass = gradeListClass(name);
    if (!loadClass(state) || silent.messages() != 0)
        return false;
    // The class is read from `classFolder`, while the grade list is read from its own folder
    // through the transfer path.
    state.transferPath = withSeparator(folder);
    state.dataOnTransferPath = true;
    state.gradeListFile = name;
    if (!loadGradeList(state, &load) || silent.messages() != 0)
        return false;
    list = state.gradeList;
    roster = state.roster;
    return true;
}

bool isGradeListOf(const QString &name, const QString &year)
{
    // Case-insensitive on the extension, and the name must also yield a class designation.
    return name.endsWith(QStringLiteral(".n") + year, Qt::CaseInsensitive)
        && !gradeListClass(name).isEmpty();
}

// Records every message and answers it as Esc would, so that no question of a start is ever
// answered with a Retry that repeats it.
class RecordingPrompter : public CancellingPrompter
{
public:
    Answer ask(Icon icon, Buttons buttons, const QString &title, const QString &text,
               Answer preselected) override
    {
        // The text is recorded before the base prompter answers, so every prompt shows up in
        // order.
        texts << text;
        return CancellingPrompter::ask(icon, buttons, title, text, preselected);
    }
    QStringList texts;
};

} // namespace

QSet<QString> gradesBelow(const QString &folder, const QString &year,
                          const QStringList &classFolders)
{
    QSet<QString> grades;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString name = file.fileName();
        if (!isGradeListOf(name, year))
            continue;
        const QString designation = gradeListClass(name);
        QString classFolder;
        // The grade list's own folder is tried first, then `classFolders` in order; the first one
        // holding the class file wins, and a list with no class file anywhere is skipped.
        for (const QString &candidate : QStringList{file.absolutePath()} + classFolders) {
            if (hasClassFile(candidate, designation, year)) {
                classFolder = candidate;
                break;
            }
        }
        if (classFolder.isEmpty())
            continue;
        GradeList list;
        ClassRoster roster;
        GradeListLoadReport load;
        if (!readQuietly(file.absolutePath(), name, year, classFolder, list, roster, load))
            continue;
        // Rows run from 1 up to the smaller of the roster size and the list's row limit; rows the
        // load did not match to a student are skipped.
        for (int s = 1; s <= std::min(roster.count, GradeList::maxRows); ++s) {
            if (!load.matchedRows[s])
                continue;
            const QString number = roster.students[s].studentNumber.trimmed();
            for (int g = 1; g <= list.groupCount; ++g) {
                for (int t = 1; t <= list.groups[g].testCount; ++t) {
                    const qint16 value = list.cell(s, g, t).value;
                    // Only values of 0 or more become keys.
                    if (value >= 0)
                        grades.insert(QStringLiteral("%1|%2|%3|%4|%5")
                                          .arg(name.toLower(), number)
                                          .arg(g)
                                          .arg(list.groups[g].tests[t].name)
                                          .arg(value));
                }
            }
        }
    }
    return grades;
}

QStringList startMessages(const QString &folder, const QString &year, bool withSettings,
                          const QString &classFolder, const QStringList &skip)
{
    RecordingPrompter prompter;
    WorkingState state(prompter);
    state.setStartValues();
    state.programFolder = withSeparator(folder);
    state.settings.schoolYear = year;
    if (withSettings)
        loadSettings(state);
    // `dialogResult` is reset before the catalog is read and after each class load, so each load
    // starts from 0.
    state.dialogResult = 0;
    state.classList.clear();
    refreshCatalog(state);
    listClassesOfYear(state);
    // Iterates over a copy, so the loop is unaffected if loading changes the list.
    for (const QString &designation : QStringList(state.classList)) {
        if (skip.contains(classFileName(designation, state.settings.schoolYear), Qt::CaseInsensitive))
            continue;
        state.activeClass = designation;
        loadClass(state);
        state.dialogResult = 0;
    }
    // Each grade list gets a fresh reader state that shares the one prompter, so all messages land
    // in a single list.
    for (const QString &name : QStringList(state.catalog.gradeListFiles)) {
        if (skip.contains(name, Qt::CaseInsensitive))
            continue;
        const QString designation = gradeListClass(name);
        QString from = state.programFolder;
        // The class is read from the program folder unless its file is missing there and a
        // fallback folder was given.
        if (!hasClassFile(from, designation, state.settings.schoolYear) && !classFolder.isEmpty())
            from = withSeparator(classFolder);
        WorkingState reader(prompter);
        reader.programFolder = from;
        reader.settings = state.settings;
        reader.activeClass = designation;
        loadClass(reader);
        reader.transferPath = state.programFolder;
        reader.dataOnTransferPath = true;
        reader.gradeListFile = name;
        loadGradeList(reader);
    }
    return prompter.texts;
}

QStringList missingGrades(const QSet<QString> &before, const QList<QSet<QString>> &after,
                          int limit)
{
    QStringList missing;
    for (const QString &grade : before) {
        // A grade counts as missing only when none of the after-sets contains it.
        if (std::none_of(after.cbegin(), after.cend(),
                         [&](const QSet<QString> &set) { return set.contains(grade); }))
            missing << grade;
    }
    std::sort(missing.begin(), missing.end());
    // Sorted so that the output is stable, then cut to the first `limit` entries.
    return missing.mid(0, limit);
}
