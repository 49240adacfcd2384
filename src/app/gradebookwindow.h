#pragma once

#include <QMainWindow>

#include <array>

#include "app/views.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class StudentWindow;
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
    void resetGradeColumns();
    // Start-up: hides "&Grundeinstellungen", "&Neues Schuljahr" and their separators.
    void hideSiblingManagedEntries();

    // The student window, shown by ">&Schüler" (set by start-up).
    void setStudentWindow(QWidget *window) { m_studentWindow = window; }

signals:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption);
    void addSeparator(QMenu *menu, const QString &name);
    void layoutGradeColumns();
    void showInfo();
    void showBasicSettings();
    void showStudentWindow();

    WorkingState &m_state;
    QWidget *m_studentWindow = nullptr;
    QListWidget *m_lst = nullptr;
    QListWidget *m_lst2 = nullptr;
    std::array<QLabel *, 5> m_lbl = {};
    std::array<QPushButton *, 3> m_neuno = {};
    std::array<QListWidget *, 3> m_lst3 = {};
    int m_groupColumns = 0;
};

// Connects the rules' view requests to the two main windows.
class MainViews : public Views
{
public:
    MainViews(GradeBookWindow &gradeBook, StudentWindow &studentWindow);

    void showYearCaption() override;
    void listGradeListsOfYear() override;
    void resetGradeColumns() override;
    void refreshClassList() override;
    void clearStudentFields() override;
    void selectActiveClass() override;
    void showStudentWindow() override;
    void setShortListVisible(bool visible) override;
    void quitProgram() override;

private:
    GradeBookWindow &m_gradeBook;
    StudentWindow &m_studentWindow;
};
