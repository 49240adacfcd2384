#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

#include "state/views.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class StudentWindow;
class SyllabusWindow;
class TimetableWindow;
struct WorkingState;

// The grade book's home (ynot): the grade lists of the school year, the students of the open
// grade list with their grade columns, and the menus.
class GradeBookWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit GradeBookWindow(WorkingState &state, QWidget *parent = nullptr);

    // The menu entry or separator of the given name.
    QAction *entry(const QString &name) const;
    QMenu *menu(const QString &name) const;

    void showYearCaption();
    void listGradeListsOfYear();
    // How many grade lists the list of grade lists shows.
    int listedGradeLists() const;
    void resetGradeColumns();
    // Computes the class averages of the open grade list and fills the student list and the
    // grade columns from it.
    void showGradeList();
    // Opens the grade list of line `row` of the list of grade lists, as a click on it does.
    void openGradeList(int row);
    // After the students of the loaded class changed: when it is the open grade list's class,
    // the list is matched to them and shown anew.
    void showRosterChange();

    // The student selected in the student list (1..n), 0 when none is.
    int selectedStudent() const;
    // The test selected in the column of group `group` (1..testCount), 0 when none is.
    int selectedTest(int group) const;
    // No student stays selected in the student list.
    void clearStudentSelection();
    // Start-up: hides "&Grundeinstellungen", "&Neues Schuljahr" and their separators.
    void hideSiblingManagedEntries();

    // The student window, shown by ">&Schüler" (set by start-up).
    void setStudentWindow(QWidget *window) { m_studentWindow = window; }

    // The syllabus window while it is open, the timetable once it was made.
    SyllabusWindow *syllabusWindow() const;
    TimetableWindow *timetableWindow() const { return m_timetable; }

signals:
    void quitRequested();
    // The dialogs of the grade lists connect here. Each is raised only outside a student
    // transaction. The single grades of student `roster.currentStudent` (set before):
    void singleGradesRequested();
    // Test `test` of group `group` (1..3), or a new test of that group when `test` is 0:
    void testRequested(int group, int test);
    // The input of the dynamic point list of the open grade list:
    void dynamicInputRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption);
    void addSeparator(QMenu *menu, const QString &name);
    void wireGradeLists();
    void applyResizeRule();
    void hideGradeColumns();
    void hideColumns();
    void layoutGradeColumns();
    bool listClickEvent(QEvent *event);
    bool popupEvent(QEvent *event, QMenu *popup);
    bool doubleClickEvent(QEvent *event, QListWidget *list, const std::function<void()> &action);
    bool enterAsDoubleClick(QEvent *event, const std::function<void()> &action);
    void openStudentGrades();
    void showStudentGradesFromPopup();
    void showStudentDataFromPopup();
    void openTest(int column);
    void newTest(int column);
    void makeDynamicList();
    void showPointsTable();
    void newGradeList();
    void changeGradeList();
    void deleteGradeList();
    void rebuildGradeLists();
    bool gradeListSelected() const;
    void selectOpenGradeList();
    void updateGradeListEntries();
    // The open grade list bound to its own class as it is now (`bindOpenGradeList`) and shown
    // anew when that changed it. False when nothing may use it now.
    bool bindGradeList();
    // The student (1..count) of the loaded roster whose results line `row` (1..) of the student
    // list shows, after the list was bound; 0 when there is none (any more).
    int boundStudent(int row);
    void quitProgram();
    void showInfo();
    void showBasicSettings();
    void assignPictures();
    void showStudentWindow();
    void showSyllabusWindow();
    void showTimetable();
    void showShortGuide();
    void showTip(int tip);
    // False when the syllabus window holds changes and the user wants to stay.
    bool mayQuit();

    WorkingState &m_state;
    QPointer<SyllabusWindow> m_syllabus;
    TimetableWindow *m_timetable = nullptr;
    QWidget *m_studentWindow = nullptr;
    QListWidget *m_lst = nullptr;
    QListWidget *m_lst2 = nullptr;
    std::array<QLabel *, 5> m_lbl = {};
    std::array<QPushButton *, 3> m_neuno = {};
    std::array<QListWidget *, 3> m_lst3 = {};
    bool m_mouseInList = false;      // a left button press on `lst` is being handled
    bool m_skipNextClick = false;    // the click that ends a double click on `lst`
};

// Connects the rules' view requests to the two main windows.
class MainViews : public Views
{
public:
    MainViews(GradeBookWindow &gradeBook, StudentWindow &studentWindow);

    void showYearCaption() override;
    void listGradeListsOfYear() override;
    void resetGradeColumns() override;
    void showGradeList() override;
    void clearStudentSelection() override;
    void refreshClassList() override;
    void clearStudentFields() override;
    void selectActiveClass() override;
    void focusStudentTransaction() override;
    void showStudentWindow() override;
    void setShortListVisible(bool visible) override;
    void quitProgram() override;

private:
    GradeBookWindow &m_gradeBook;
    StudentWindow &m_studentWindow;
    bool m_quitting = false; // set once the program is ending; closing windows then asks no more
};
