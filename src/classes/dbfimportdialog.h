/*
 * Declares the dialog the import wizard opens for dBASE files; after exec the caller can read the
 * assignment and the chosen file. Private builders make each column and overlay frame, and private
 * slots handle the user's actions.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <array>

#include "classes/classimport.h"
#include "classes/dbffile.h"

class DriveFolderWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct WorkingState;

// "DBF-Import" (dbfimport): chooses a dBASE file, shows its fields, lets the user assign them to
// the twelve import targets and runs `importDbfStudents`.
class DbfImportDialog : public QDialog
{
    Q_OBJECT

public:
    // How the wizard opens the dialog.
    enum class EntryMode { SkTrans, SkBackup, AnyDbf };

    DbfImportDialog(WorkingState &state, EntryMode mode, QWidget *parent = nullptr);

    const DbfAssignment &assignment() const { return m_assignment; }
    // The file whose structure is shown, or empty.
    const QString &chosenFile() const { return m_fileName; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFileGroup();
    QWidget *buildInfoGroup();
    QWidget *buildAssignmentGroup();
    QFrame *buildHintPanel();
    QFrame *buildRecordPanel();
    void showPanel(QFrame *panel);

    void setAllDbfFiles(bool all);
    void chooseFile(const QString &name);
    void showAssignment();
    void assignTarget(int target);
    void clearAssignments();
    void showFirstRecord();
    void startImport();

    WorkingState &m_state;
    DbfAssignment m_assignment;
    // Copy of the last structure read; row i of m_lst shows fields[i].
    DbfTable m_table;
    QString m_fileName;
    // True only while startImport runs; reject and a second startImport do nothing then.
    bool m_running = false;

    DriveFolderWidget *m_chooser = nullptr;
    // [0] lists sktrans.dbf only, [1] every *.dbf.
    std::array<QRadioButton *, 2> m_op{};
    QLabel *m_fileLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QListWidget *m_lst = nullptr;
    // Indexed by target, like m_assignment.fields.
    std::array<QLabel *, DbfAssignment::targetCount> m_lbl{};
    std::array<QLineEdit *, DbfAssignment::targetCount> m_txt{};
    QPushButton *m_ok = nullptr;
    QPushButton *m_firstRecord = nullptr;
    QFrame *m_hints = nullptr;
    QFrame *m_record = nullptr;
    QPlainTextEdit *m_recordText = nullptr;
    QFrame *m_cover = nullptr;
};
