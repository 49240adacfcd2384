/*
 * Shows a drive box, a folder list and a file list that follow one open folder, kept in m_folder
 * as a cleaned absolute path. Only openFolder changes that folder. It rebuilds the folder list
 * from the folder's ancestors and subfolders, refills the file list from FileIo with the current
 * patterns, points the drive box at the folder's volume, and then emits folderOpened. A
 * double-click, Return when it is enabled, and a drive choice all end in openFolder. A change of
 * the current row in the file list becomes fileChosen, while refilling that list stays silent.
 */
#include "drivefolderwidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

// The full path of a folder list entry.
constexpr int PathRole = Qt::UserRole;

// Makes the path absolute against the current directory and removes "." and ".." parts, so
// "x/../y" opened from "/data" becomes "/data/y". The ancestor walk in fillFolderList relies on
// this form.
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// A name starting with a dot counts as hidden, as does a file whose file system attribute marks it
// hidden.
bool isHiddenFile(const QString &folder, const QString &name)
{
    return name.startsWith(QLatin1Char('.')) || QFileInfo(QDir(folder).filePath(name)).isHidden();
}

} // namespace

// The patterns start as "*", so every file that is not hidden is listed until setPatterns narrows
// them.
DriveFolderWidget::DriveFolderWidget(FileIo &files, Prompter &prompter, QWidget *parent)
    : QWidget(parent), m_files(files), m_prompter(prompter), m_patterns{QStringLiteral("*")}
{
    m_drv = new QComboBox;
    m_drv->setObjectName(QStringLiteral("drv"));
    m_dir = new QListWidget;
    m_dir->setObjectName(QStringLiteral("dir"));
    m_fle = new QListWidget;
    m_fle->setObjectName(QStringLiteral("fle"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_drv, 0, 0);
    grid->addWidget(m_dir, 1, 0);
    // The file list spans both rows of the second column, beside the drive box and the folder
    // list.
    grid->addWidget(m_fle, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // activated fires only on a user choice, so the setCurrentIndex call in selectDriveOfFolder
    // does not run chooseDrive again.
    connect(m_drv, &QComboBox::activated, this, &DriveFolderWidget::chooseDrive);
    connect(m_dir, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        openFolder(item->data(PathRole).toString());
    });
    // The folder opens once the list's own handling of the key is over, as opening it rebuilds
    // the list that sent the signal.
    connect(m_dir, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (!m_opensOnReturn)
            return;
        // The path is copied now because rebuilding the list can delete the item before the queued
        // call runs.
        const QString path = item->data(PathRole).toString();
        QMetaObject::invokeMethod(this, [this, path] { openFolder(path); }, Qt::QueuedConnection);
    });
    // Row -1 after a clear sends nothing; fillFileList also blocks these signals while it refills.
    connect(m_fle, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit fileChosen(m_fle->item(row)->text());
    });

    // The volumes are read once, here. The drive box keeps each root as item data, which
    // chooseDrive and selectDriveOfFolder look up.
    m_volumes = m_files.volumes();
    for (const Volume &volume : std::as_const(m_volumes))
        m_drv->addItem(Drives::displayText(volume), volume.root);
}

void DriveFolderWidget::setPatterns(const QStringList &patterns)
{
    m_patterns = patterns;
    // Before the first openFolder there is no folder to list, so only the patterns are kept.
    if (!m_folder.isEmpty())
        fillFileList();
}

void DriveFolderWidget::setFilesSelectable(bool selectable)
{
    m_fle->setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::NoSelection);
    m_fle->setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
}

void DriveFolderWidget::openFolder(const QString &folder)
{
    m_folder = cleanFolder(folder);
    fillFolderList();
    fillFileList();
    selectDriveOfFolder();
    emit folderOpened(m_folder);
}

QString DriveFolderWidget::highlightedFolder() const
{
    const QListWidgetItem *item = m_dir->currentItem();
    return item ? item->data(PathRole).toString() : m_folder;
}

QString DriveFolderWidget::folderPath() const
{
    return Paths::withSeparator(m_folder);
}

void DriveFolderWidget::setFolderOpensOnReturn(bool opens)
{
    m_opensOnReturn = opens;
}

bool DriveFolderWidget::chooseFile(const QString &name)
{
    for (int i = 0; i < m_fle->count(); ++i) {
        if (m_fle->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            // setCurrentRow emits currentRowChanged, and with it fileChosen, only when the row
            // changes. For a row that is already current the signal is sent here, so each call
            // that finds the name reports it once.
            if (m_fle->currentRow() == i)
                emit fileChosen(m_fle->item(i)->text());
            else
                m_fle->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QStringList DriveFolderWidget::fileNames() const
{
    QStringList names;
    for (int i = 0; i < m_fle->count(); ++i)
        names << m_fle->item(i)->text();
    return names;
}

QListWidgetItem *DriveFolderWidget::folderItem(const QString &path, const QString &text, int depth,
                                               bool open)
{
    // Each depth step indents by two blanks, so depth 3 puts six blanks before the name.
    auto *item = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        QString(depth * 2, QLatin1Char(' ')) + text);
    item->setData(PathRole, path);
    item->setToolTip(QDir::toNativeSeparators(path));
    m_dir->addItem(item);
    return item;
}

void DriveFolderWidget::fillFolderList()
{
    m_dir->clear();
    QStringList chain;
    // Walks up from the open folder, prepending each level, so "/a/b" yields "/", "/a", "/a/b"
    // with the top first. The second test ends the walk once going up no longer changes the path.
    for (QString current = m_folder;; current = QFileInfo(current).path()) {
        chain.prepend(current);
        if (QDir(current).isRoot() || QFileInfo(current).path() == current)
            break;
    }
    int depth = 0;
    QListWidgetItem *open = nullptr;
    for (const QString &path : std::as_const(chain)) {
        // A root has no file name, so it is shown whole in native separators, "C:/" as "C:\".
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path)
                                                 : QFileInfo(path).fileName();
        open = folderItem(path, name, depth++, true);
    }
    // Subfolders sit one level deeper than the open folder, whose item was the last one the chain
    // added.
    for (const QString &name : m_files.subfolders(m_folder))
        folderItem(QDir(m_folder).filePath(name), name, depth, false);
    // Highlighting the open folder makes highlightedFolder return it until the user moves the
    // highlight.
    m_dir->setCurrentItem(open);
}

void DriveFolderWidget::fillFileList()
{
    // Blocks the signals so that clearing the list and resetting its row emit no fileChosen.
    const QSignalBlocker blocker(m_fle);
    m_fle->clear();
    for (const QString &name : m_files.list(m_folder, m_patterns)) {
        if (!isHiddenFile(m_folder, name))
            m_fle->addItem(name);
    }
    m_fle->setCurrentRow(-1);
}

void DriveFolderWidget::selectDriveOfFolder()
{
    // findData gives -1 when no item holds the returned root, and that index leaves the drive box
    // showing no drive.
    m_drv->setCurrentIndex(m_drv->findData(Drives::volumeOf(m_volumes, m_folder)));
}

void DriveFolderWidget::chooseDrive(int index)
{
    const QString root = m_drv->itemData(index).toString();
    QString error;
    if (!m_files.isDriveAvailable(root) || !m_files.openFolder(root, error)) {
        m_prompter.refuse(QStringLiteral("Laufwerk nicht verfügbar!"));
        // Puts the drive box back on the open folder's drive, because the box already shows the
        // failed choice.
        selectDriveOfFolder();
        return;
    }
    openFolder(root);
}
