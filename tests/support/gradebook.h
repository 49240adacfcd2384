#pragma once

#include <QListWidget>
#include <QStringList>

#include <memory>

#include "app/gradebookwindow.h"
#include "state/views.h"
#include "state/workingstate.h"
#include "programfolder.h"
#include "scriptedprompter.h"

// Views that count what the rules ask of the student window and of the process.
class GradeBookViews : public Views
{
public:
    void quitProgram() override { ++quits; }
    void clearStudentFields() override { ++clearedStudentFields; }
    int quits = 0;
    int clearedStudentFields = 0;
};

// A program folder, the working state over it and the main window, shown offscreen.
struct GradeBook
{
    ProgramFolder folder;
    ScriptedPrompter prompter;
    GradeBookViews views;
    WorkingState state{prompter};
    std::unique_ptr<GradeBookWindow> window;

    // Four students: two girls, then two boys.
    static const QStringList students;

    // Builds and shows the window over the folder, as the start-up does.
    void open();
    QListWidget *list(const QString &name) const;
    QWidget *control(const QString &name) const;
    // Row of the grade list `fileName` in the list of grade lists, -1 when it is not listed.
    int rowOf(const QString &fileName) const;
    void click(QListWidget *target, int row, Qt::MouseButton button = Qt::LeftButton) const;
    // Opens a grade list by a click on its line.
    void openList(const QString &fileName) const;
    QStringList items(const QString &name) const;
    // The class "5a" with `students` and the given grade lists.
    void addClassWithLists(const QList<std::pair<QString, GradeList>> &lists);
};
