/*
 * Builds the two main windows, ties them to the working state through MainViews, and runs start-up
 * in a fixed order. The order is: the single-instance check, start values, window creation,
 * settings, then the basic settings dialog if loading the settings left dialogResult at cancelled.
 * Next come the sibling's configuration, the year caption, the classes and the grade lists, and
 * only then are the first windows shown. connectGradeDialogs routes the grade book's requests for
 * tests, dynamic input and single grades to the matching dialogs.
 */
#include "startup.h"

#include "app/gradebookwindow.h"
#include "classes/studentwindow.h"
#include "grades/dynamicentrydialog.h"
#include "grades/singlegradesdialog.h"
#include "grades/testdialog.h"
#include "platform/prompter.h"
#include "platform/sibling.h"
#include "platform/singleinstance.h"
#include "setup/basicsettingsdialog.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

#include <QAction>

// These are defaulted here, where the window types are complete, so that unique_ptr can destroy
// them; the header only forward-declares them.
MainWindows::MainWindows() = default;
MainWindows::~MainWindows() = default;

namespace {

void createWindows(WorkingState &state, MainWindows &windows)
{
    windows.gradeBook = std::make_unique<GradeBookWindow>(state);
    windows.studentWindow = std::make_unique<StudentWindow>(state);
    windows.gradeBook->setStudentWindow(windows.studentWindow.get());
    // MainViews needs both windows, so it is made after them. state.views is set before anything
    // can call back through it.
    windows.views = std::make_unique<MainViews>(*windows.gradeBook, *windows.studentWindow);
    state.views = windows.views.get();
    connectGradeDialogs(state, *windows.gradeBook);
}

void showFirstWindows(WorkingState &state, MainWindows &windows)
{
    // With no grade list listed, the student window ends on top, or control switches to the
    // sibling program when it is present. Otherwise the grade book is raised last.
    GradeBookWindow &gradeBook = *windows.gradeBook;
    StudentWindow &students = *windows.studentWindow;
    // A grade list whose title cannot be read is not listed and counts as none.
    if (gradeBook.listedGradeLists() == 0) {
        gradeBook.show();
        if (!state.siblingPresent) {
            students.show();
            students.raise();
        } else {
            Sibling::switchTo(state.programFolder);
        }
    } else {
        if (!state.siblingPresent)
            students.show();
        gradeBook.show();
        gradeBook.raise();
    }
}

} // namespace

void connectGradeDialogs(WorkingState &state, GradeBookWindow &gradeBook)
{
    // The lambdas capture state and gradeBook by reference, so both must outlive the connections.
    // The grade book is also the context object, so the connections end when it is destroyed.
    QObject::connect(&gradeBook, &GradeBookWindow::testRequested, &gradeBook,
                     [&state, &gradeBook](int group, int test) {
                         if (test == 0) {
                             openNewTest(state, group, &gradeBook);
                         } else if (group == 1 && test == state.gradeList.dynTest) {
                             state.currentGroup = 1;
                             state.currentTest = static_cast<qint16>(test);
                             emit gradeBook.dynamicInputRequested();
                         } else {
                             openExistingTest(state, group, test, &gradeBook);
                         }
                     });
    QObject::connect(&gradeBook, &GradeBookWindow::dynamicInputRequested, &gradeBook,
                     [&state, &gradeBook]() { openDynamicEntry(state, &gradeBook); });
    QObject::connect(&gradeBook, &GradeBookWindow::singleGradesRequested, &gradeBook,
                     [&state, &gradeBook]() {
                         // currentStudent is read when the signal fires, not when the connection
                         // is made, so it is the student set just before the request.
                         openSingleGrades(state, state.roster.currentStudent, &gradeBook);
                     });
}

bool startUp(WorkingState &state, SingleInstance &instance, MainWindows &windows)
{
    // A second instance stops here, before any state or file is touched.
    if (!instance.acquire()) {
        state.prompter.message(QStringLiteral("Programm läuft schon! (Siehe Task-Leiste)"),
                               Prompter::Icon::Error);
        return false;
    }
    state.siblingPresent = Sibling::isPresent(state.programFolder);
    state.setStartValues();
    // The folder is listed once the settings have named the school year (the caption step).
    state.catalog = FileCatalog{};
    createWindows(state, windows);

    loadSettings(state);
    // dialogResult is reset before the dialog runs. The basic settings dialog is then shown
    // without its cancel button.
    if (state.dialogResult == WorkingState::cancelled) {
        state.dialogResult = 0;
        BasicSettingsDialog dialog(state);
        dialog.hideCancelButton();
        dialog.exec();
    }
    // When the sibling program is present, its configuration is loaded on top of the settings and
    // saved straight back.
    if (state.siblingPresent) {
        loadSiblingConfig(state);
        saveSettings(state);
    }
    // The class list is cleared before listClassesOfYear, and the grade lists come after it.
    // listedGradeLists, which showFirstWindows checks, is only meaningful once
    // listGradeListsOfYear has run.
    windows.gradeBook->showYearCaption();
    state.classList.clear();
    listClassesOfYear(state);
    windows.gradeBook->listGradeListsOfYear();
    state.dialogResult = 0;
    showFirstWindows(state, windows);
    // entry is dereferenced directly, so a menu entry named ydzeig must exist.
    windows.gradeBook->entry(QStringLiteral("ydzeig"))->setChecked(state.settings.showDynInput);
    if (state.siblingPresent)
        windows.gradeBook->hideSiblingManagedEntries();
    windows.studentWindow->refreshClassList();
    return true;
}
