#pragma once

#include <memory>

class GradeBookWindow;
class MainViews;
class SingleInstance;
class StudentWindow;
struct WorkingState;

// The two modeless main windows and what connects the rules to them.
struct MainWindows
{
    MainWindows();
    ~MainWindows();

    std::unique_ptr<GradeBookWindow> gradeBook;
    std::unique_ptr<StudentWindow> studentWindow;
    std::unique_ptr<MainViews> views;
};

// Opens the test dialog and the single-grades dialog when the main window asks for them.
void connectGradeDialogs(WorkingState &state, GradeBookWindow &gradeBook);

// Runs the start-up sequence on a state whose `programFolder` is set and returns with the first
// window shown; false when another instance holds the program folder (the refusal has been
// shown and nothing was touched).
bool startUp(WorkingState &state, SingleInstance &instance, MainWindows &windows);
