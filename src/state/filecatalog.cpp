/*
 * Lists the program folder's class files and grade lists into state.catalog, reads a grade list's
 * title from its first line, and builds state.classList from the class files of the school year.
 * reloadClassList runs these steps in order: it empties the list, refreshes the catalog, then adds
 * the year's classes. refreshClassList then also has the views show the result.
 */
#include "filecatalog.h"

#include <algorithm>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "platform/textfile.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

// Enough for the first line of nearly every grade list; a longer one is read whole.
constexpr qsizetype titleHeadSize = 512;

} // namespace

void refreshCatalog(WorkingState &state)
{
    FileCatalog &catalog = state.catalog;
    const QString classPattern = QStringLiteral("*.quk");
    // For school year "24" the pattern is "*.n24".
    catalog.gradeListPattern = QStringLiteral("*.n") + state.settings.schoolYear;
    // One look at the folder for both listings; each pattern is a star and a suffix.
    const QStringList names =
        state.files.list(state.programFolder, {classPattern, catalog.gradeListPattern});
    catalog.classFiles.clear();
    catalog.gradeListFiles.clear();
    for (const QString &name : names) {
        // Each name is sorted by its suffix, which is the pattern without the star, so "7a24.quk"
        // is a class file and "math.n24" a grade list.
        if (name.endsWith(QStringView(classPattern).mid(1), Qt::CaseInsensitive))
            catalog.classFiles << name;
        if (name.endsWith(QStringView(catalog.gradeListPattern).mid(1), Qt::CaseInsensitive))
            catalog.gradeListFiles << name;
    }
}

bool readGradeListTitle(WorkingState &state, const QString &name, QString &title)
{
    const QString path = Paths::join(state.programFolder, name);
    QByteArray head;
    QString error;
    if (!state.files.readHead(path, titleHeadSize, head, error) || head.isEmpty())
        return false;
    // A full 512-byte head with no newline means the first line is longer, so it is read again in
    // full. A shorter head with no newline is the whole file, and all of it becomes the title.
    qsizetype end = head.indexOf('\n');
    if (end < 0 && head.size() >= titleHeadSize) {
        TextFileReader reader(state.prompter, state.files, path, FileErrorMode::GiveUp);
        return reader.open() && reader.readLine(title);
    }
    if (end < 0)
        end = head.size();
    // Drops the carriage return of a CRLF line end.
    if (end > 0 && head[end - 1] == '\r')
        --end;
    // A carriage return left inside the line reads as a blank, as in every other line item.
    title = TextCodec::decode(head.left(end)).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return true;
}

void listClassesOfYear(WorkingState &state)
{
    for (const QString &name : state.catalog.classFiles) {
        // The last six characters are the year and ".quk". So "7a24.quk" has year "24" and
        // designation "7a", while "24.quk" has an empty designation and is skipped.
        if (name.size() < 6)
            continue;
        if (name.mid(name.size() - 6, 2).compare(state.settings.schoolYear, Qt::CaseInsensitive) != 0)
            continue;
        const QString designation = name.left(name.size() - 6);
        if (designation.isEmpty())
            continue;
        // A designation already listed, in any letter case, is not added again.
        const bool known = std::any_of(state.classList.cbegin(), state.classList.cend(),
                                       [&](const QString &c) {
                                           return c.compare(designation, Qt::CaseInsensitive) == 0;
                                       });
        if (!known)
            state.classList << designation;
    }
    // A stable sort keeps designations that differ only in letter case in the order they were
    // added.
    std::stable_sort(state.classList.begin(), state.classList.end(),
                     [](const QString &a, const QString &b) {
                         return a.compare(b, Qt::CaseInsensitive) < 0;
                     });
}

void reloadClassList(WorkingState &state)
{
    state.classList.clear();
    refreshCatalog(state);
    listClassesOfYear(state);
}

void refreshClassList(WorkingState &state)
{
    reloadClassList(state);
    // The views are told to show the list only after the state holds the new one.
    state.views->refreshClassList();
}
