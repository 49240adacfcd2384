#pragma once

#include <QMainWindow>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
struct WorkingState;

// The student window (zent, "Schüler"): the classes of the school year, the students of the
// chosen class and their data.
class StudentWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StudentWindow(WorkingState &state, QWidget *parent = nullptr);

    // Empties the class list, re-reads the file catalog, lists the classes of the school year
    // and empties the student list.
    void refreshClassList();
    // Empties the student list and the twelve data fields.
    void clearStudentFields();
    // Marks `activeClass` in the class list (without acting on the selection).
    void selectActiveClass();
    // No student stays selected and the twelve data fields are emptied; the list keeps its
    // students.
    void clearStudentSelection();

private:
    WorkingState &m_state;
    QListWidget *m_lst1 = nullptr;
    QListWidget *m_lst2 = nullptr;
    std::array<QLineEdit *, 12> m_txt = {};
};
