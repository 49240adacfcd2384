#pragma once

#include <QDateTime>
#include <QDialog>

#include <array>
#include <functional>

#include "classes/classimport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
struct WorkingState;

// "Import von Klassen" (kimp): the wizard that checks the school year, offers to delete all
// classes and grades, takes the import folder, finds the kinds of import file there and hands
// over to the import dialog of the chosen kind.
class ImportWizardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportWizardDialog(WorkingState &state, QWidget *parent = nullptr);

    int page() const;
    // The moment the kept files' folder is named for (the clock by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    QWidget *buildStartPage();
    QWidget *buildDeletePage();
    QWidget *buildFolderPage();
    QWidget *buildKindPage();
    QWidget *buildSummaryPage();

    void goBack();
    void goOn();
    void showPage(int page);
    void showYear();
    void findKinds();
    int chosenKind() const;
    void runImport();

    WorkingState &m_state;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    QStackedWidget *m_pages = nullptr;
    QLabel *m_year = nullptr;
    QCheckBox *m_delete = nullptr;
    QLabel *m_folder = nullptr;
    std::array<QRadioButton *, importFileKindCount> m_op{};
    QWidget *m_kindList = nullptr;
    QLabel *m_noFiles = nullptr;
    QLabel *m_summaryKind = nullptr;
    QLabel *m_summaryDelete = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
};
