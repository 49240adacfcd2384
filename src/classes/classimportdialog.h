#pragma once

#include <QDialog>

#include <array>

#include "classes/classimport.h"

class QLabel;
class QListWidget;
class QRadioButton;
struct WorkingState;

// "Import von Klassen" (yimp): picks class files of the sibling program or 5PlusWin files of the
// import folder (the transfer path) and imports them with `importClassFiles`.
class ClassImportDialog : public QDialog
{
    Q_OBJECT

public:
    ClassImportDialog(WorkingState &state, ClassFileKind kind, QWidget *parent = nullptr);

public slots:
    void reject() override;

private:
    ClassFileKind kind() const;
    void fillFoundList();
    void changeFolder();
    void addMarked();
    void addAll();
    void removeMarked();
    void startImport();

    WorkingState &m_state;
    QLabel *m_path = nullptr;
    std::array<QRadioButton *, 2> m_op{};
    QListWidget *m_found = nullptr;
    QListWidget *m_copy = nullptr;
    bool m_running = false;
};

// "Ordner suchen....": the path dialog titled "Importpfad eingeben" without the standard path
// option. True when a folder was chosen (it is the transfer path then); cancelling keeps it.
bool chooseImportFolder(WorkingState &state, QWidget *parent);
