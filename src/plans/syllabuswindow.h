#pragma once

#include <QMainWindow>

#include <functional>

#include "plans/syllabusplan.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct WorkingState;

// "Stoffpläne" (stoffpln): the plans of the program folder, the 30 blocks of the plan chosen,
// the boxes of the block chosen, and the menus to move blocks, print and create or delete plans.
//
// The boxes are bound to the block they were filled from; every action stores them into that
// block first, so nothing typed lands in another block or plan. The boxes stay disabled while
// no block is bound.
class SyllabusWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SyllabusWindow(WorkingState &state, QWidget *parent = nullptr);
    ~SyllabusWindow() override;

    QAction *entry(const QString &name) const;

    // The plan chosen in the plan list (its row), -1 when none is.
    int currentPlan() const { return m_planRow; }
    // The block chosen, 1..30, 0 when none is.
    int currentEntry() const { return m_entry; }
    const SyllabusPlan &plan() const { return m_plan; }
    const SyllabusEntry &clipboard() const { return m_clipboard; }
    bool changed() const { return m_changed; }

    // Asks the save question when the plan holds changes; false when the user wants to stay
    // (Cancel, or a save given up).
    bool mayLeave();

signals:
    void studentWindowRequested();
    void gradeBookRequested();
    // "&Beenden" after the save question was answered.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void layoutControls();
    void listPlanFiles();
    QString planPath(const QString &fileName) const;
    QString planName(int row) const;
    QString planFile(int row) const;

    void choosePlan(int row);
    void chooseEntry(int k);
    void selectPlanRow(int row);
    void fillEntryList();
    void fillBoxes(int k);
    void emptyBoxes();
    // The boxes into the block they were filled from and the name box into the plan list.
    void storeBoxes();
    bool saveCurrent();
    void dropCurrentPlan();
    void updateActions();
    void markChanged();

    void cut();
    void paste();
    void insertEmpty();
    void newPlan();
    void deletePlan();
    void save();
    void leaveRemarkBox();
    void print(const std::function<void()> &printOut);

    WorkingState &m_state;
    SyllabusPlan m_plan;
    SyllabusEntry m_clipboard; // the block cut last, empty at the start
    int m_planRow = -1;
    int m_entry = 0;
    int m_boxEntry = 0;        // the block the boxes were filled from
    bool m_changed = false;
    bool m_filling = false;    // the window itself is changing lists or boxes

    QListWidget *m_lst = nullptr;  // plans; each item holds its file name
    QListWidget *m_entries = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_remarkLabel = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_description = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_esc = nullptr;
    QLabel *m_plbl = nullptr;
};
