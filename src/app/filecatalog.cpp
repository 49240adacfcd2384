/*
 * Keeps the working state's lists of class files and grade-list files in the program folder, and
 * builds from the class files the sorted, case-insensitively unique class designations of the
 * current school year. refreshClassList runs the steps in order: clear the list, rescan the
 * folder, derive the classes, then update the student window's view.
 */
#include "filecatalog.h"

#include <algorithm>

#include "app/views.h"
#include "app/workingstate.h"
#include "platform/fileio.h"

void refreshCatalog(WorkingState &state)
{
    FileCatalog &catalog = state.catalog;
    // Grade-list files end in ".n" followed by the school year, so year "24" gives the pattern
    // "*.n24".
    catalog.gradeListPattern = QStringLiteral("*.n") + state.settings.schoolYear;
    catalog.classFiles = state.files.list(state.programFolder, {QStringLiteral("*.quk")});
    catalog.gradeListFiles = state.files.list(state.programFolder, {catalog.gradeListPattern});
}

void listClassesOfYear(WorkingState &state)
{
    for (const QString &name : state.catalog.classFiles) {
        // A class file name ends with the two year characters and ".quk", six characters in all:
        // "7a24.quk" gives the designation "7a" for year "24", and shorter names are skipped.
        if (name.size() < 6)
            continue;
        if (name.mid(name.size() - 6, 2).compare(state.settings.schoolYear, Qt::CaseInsensitive) != 0)
            continue;
        const QString designation = name.left(name.size() - 6);
        if (designation.isEmpty())
            continue;
        // Designations that differ only in letter case count once, and the first spelling found is
        // kept.
        const bool known = std::any_of(state.classList.cbegin(), state.classList.cend(),
                                       [&](const QString &c) {
                                           return c.compare(designation, Qt::CaseInsensitive) == 0;
                                       });
        if (!known)
            state.classList << designation;
    }
    std::stable_sort(state.classList.begin(), state.classList.end(),
                     [](const QString &a, const QString &b) {
                         return a.compare(b, Qt::CaseInsensitive) < 0;
                     });
}

void refreshClassList(WorkingState &state)
{
    state.classList.clear();
    refreshCatalog(state);
    listClassesOfYear(state);
    state.views->refreshClassList();
}
