#pragma once

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
struct WorkingState;

// The student window (zent, "Schüler"): the classes of the school year, the students of the
// chosen class and their data, the student's picture; admission, change, class change and
// deletion of students, and the class functions. Modeless; closing it only hides it.
class StudentWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StudentWindow(WorkingState &state, QWidget *parent = nullptr);

    // The menu entry or menu of the given object name.
    QAction *entry(const QString &name) const;
    QMenu *menu(const QString &name) const;

    // Empties the class list, re-reads the file catalog, lists the classes of the school year
    // and empties the student list.
    void refreshClassList();
    // Shows the class list of the working state as it is, with an empty student list.
    void showClassList();
    // Empties the student list and the twelve data fields.
    void clearStudentFields();
    // Marks `activeClass` in the class list. A class loaded from elsewhere while no transaction
    // is open is listed at once, so the student list always shows the loaded roster.
    void selectActiveClass();
    // No student stays selected in the list and the data fields are emptied; an open
    // transaction keeps its fields.
    void clearStudentSelection();

    // One entry per student of the roster ("01 Maier, Hans"); only `activeClass` stays marked
    // in the class list.
    void fillStudentList();
    // Empties the data fields, the number and the picture.
    void clearStudentDisplay();
    // Shows student `currentStudent` in the fields, with his number and picture.
    void showStudent();

    // Shows the window with student `student` (1..count) selected, as the main window's
    // "&Schülerdaten anzeigen" asks for. Refused while a student transaction is open.
    void showStudentData(int student);
    // Shows the window with the focus on "Abbrechen" of the open transaction.
    void focusTransaction();

    bool transactionOpen() const;

    // "Bilder hinzufügen" for the active class, without the student window's own check; the
    // picture of the chosen student is shown anew afterwards.
    void openPictureDialog();
    // Loads the picture of the chosen student again.
    void reloadPicture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void markActiveClass();
    QLineEdit *makeField(int index);
    void chooseClass(int row);
    void chooseStudent(int row);
    bool fieldKey(int index, QKeyEvent *key);
    void openTransaction();
    void closeTransaction();
    // "Abbrechen": the transaction ends and the fields show the stored values again.
    void cancelTransaction();
    // After the window changed the loaded roster: the open grade list of that class follows.
    void followRosterChange();
    void saveChanges();
    void startAdmission();
    void deleteStudent();
    void newClass();
    void changeClassData();
    void deleteActiveClass();
    void showBasicSettings();
    void startNewYear();
    void formGroups();
    void assignPictures();
    void showPicture(const QString &studentNumber);
    void enlargePicture();
    void shrinkPicture();
    int fieldIndex(QObject *object) const;

    WorkingState &m_state;
    QListWidget *m_lst1 = nullptr;
    QListWidget *m_lst2 = nullptr;
    std::array<QLineEdit *, 12> m_txt = {};
    std::array<QLabel *, 12> m_lbl = {};
    QLabel *m_lnr = nullptr;
    QLabel *m_bild = nullptr;
    QLabel *m_bildg = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
    bool m_busy = false;        // one of the window's own operations loads classes
    bool m_hasPicture = false;
};
