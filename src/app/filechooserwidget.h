#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/drives.h"

class QComboBox;
class QListWidget;
struct WorkingState;

// The drive, folder and file lists (`drv`, `dir`, `fle`) of the dialogs that choose a file. A
// drive that cannot be read gives a beep and "Laufwerk nicht verfügbar!", and the drive of the
// open folder is selected again. The file list shows the files matching the patterns.
class FileChooserWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FileChooserWidget(WorkingState &state, QWidget *parent = nullptr);

    // Opens `folder`: the folder list, the file list and the drive follow it.
    void openFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The folder with a separator at its end.
    QString folderPath() const;
    void setPatterns(const QStringList &patterns);
    // The names in the file list.
    QStringList fileNames() const;
    // Marks `name` (letter case ignored) in the file list and reports it as chosen; false when
    // it is not listed.
    bool chooseFile(const QString &name);

    QComboBox *drives() const { return m_drv; }
    QListWidget *folders() const { return m_dir; }
    QListWidget *files() const { return m_fle; }

signals:
    void fileChosen(const QString &name);
    void folderOpened(const QString &folder);

private:
    void chooseDrive(int index);
    void fillFolderList();
    void fillFileList();
    void selectDriveOfFolder();

    WorkingState &m_state;
    QList<Volume> m_volumes;
    QString m_folder;
    QStringList m_patterns{QStringLiteral("*")};
    QComboBox *m_drv = nullptr;
    QListWidget *m_dir = nullptr;
    QListWidget *m_fle = nullptr;
};
