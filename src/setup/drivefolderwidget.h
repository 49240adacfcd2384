#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "platform/drives.h"

class FileIo;
class Prompter;
class QComboBox;
class QListWidget;
class QListWidgetItem;

// The drive, folder and file lists of the dialogs that choose a folder or files in it: the
// drive list `drv`, below it the folder list `dir` (the open folder's ancestors from the top,
// the open folder, then the folders inside it; a double-click opens one) and beside them the
// file list `fle` with the files of the open folder that match the patterns, sorted by name,
// hidden files left out. A drive that cannot be read is refused with "Laufwerk nicht
// verfügbar!" and the drive list goes back to the drive of the open folder.
class DriveFolderWidget : public QWidget
{
    Q_OBJECT

public:
    DriveFolderWidget(FileIo &files, Prompter &prompter, QWidget *parent = nullptr);

    // The files listed: wildcard patterns, letter case ignored ("*" at the start).
    void setPatterns(const QStringList &patterns);
    // Whether files can be marked in the file list (the folder dialog only shows them).
    void setFilesSelectable(bool selectable);

    // Opens `folder`: the folder list, the file list and the drive follow it.
    void openFolder(const QString &folder);
    // The folder that is open, without a separator at the end.
    QString folder() const { return m_folder; }
    // The folder of the highlighted entry of the folder list; the open folder when none is.
    QString highlightedFolder() const;
    // The open folder with a separator at its end.
    QString folderPath() const;
    // The names in the file list, in its order.
    QStringList fileNames() const;
    // Makes `name` (letter case ignored) the current file and reports it as chosen, also when it
    // was current already; false when it is not listed.
    bool chooseFile(const QString &name);
    // Whether Return on a folder opens it as a double-click does (the file dialogs; the folder
    // dialogs leave Return to their default button).
    void setFolderOpensOnReturn(bool opens);

    QComboBox *driveList() const { return m_drv; }
    QListWidget *folderList() const { return m_dir; }
    QListWidget *fileList() const { return m_fle; }

signals:
    void folderOpened(const QString &folder);
    // A file became the current one of the file list, by the mouse, the keys or `chooseFile`.
    void fileChosen(const QString &name);

private:
    void chooseDrive(int index);
    void fillFolderList();
    void fillFileList();
    void selectDriveOfFolder();
    QListWidgetItem *folderItem(const QString &path, const QString &text, int depth, bool open);

    FileIo &m_files;
    Prompter &m_prompter;
    QList<Volume> m_volumes;
    QStringList m_patterns;
    QString m_folder;
    QComboBox *m_drv = nullptr;
    QListWidget *m_dir = nullptr;
    QListWidget *m_fle = nullptr;
    bool m_opensOnReturn = false;
};
