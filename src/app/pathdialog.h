#pragma once

#include <QDialog>
#include <QList>

#include "platform/drives.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
struct WorkingState;

// "Dateipfad festlegen" (ypfad): a drive, a folder and its files, from which the user takes the
// transfer path and, when ticked, the standard path. Result in `dialogResult`: 0 with the new
// `transferPath`, or 27 with nothing changed.
class PathDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PathDialog(WorkingState &state, QWidget *parent = nullptr);

    // The path box shows `path` instead of the transfer path.
    void setPathText(const QString &path);
    // "Als Standardpfad speichern" cannot be ticked.
    void disableStandardPathOption();

    // The folder that is open in the folder list.
    QString folder() const { return m_folder; }
    // Opens `folder`: the folder list, the file list, the path box and the drive follow it.
    void openFolder(const QString &folder);

public slots:
    void reject() override;

private:
    void chooseDrive(int index);
    void fillFolderList();
    void fillFileList();
    void selectDriveOfFolder();
    QListWidgetItem *folderItem(const QString &path, const QString &text, int depth, bool open);
    void confirm();

    WorkingState &m_state;
    QList<Volume> m_volumes;
    QString m_folder;
    QComboBox *m_drv = nullptr;
    QListWidget *m_dir = nullptr;
    QListWidget *m_fle = nullptr;
    QPlainTextEdit *m_txt = nullptr;
    QCheckBox *m_op = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
