/*
 * Runs three linked lists for choosing a file: a drive box filled from the file layer's volumes, a
 * folder list with the open folder's ancestors and subfolders, and a file list filtered by the
 * patterns. openFolder is the one path that changes the folder: it rebuilds both lists, selects
 * the matching drive and emits folderOpened. Choosing a drive opens its root, or refuses and puts
 * back the drive selection. A file counts as chosen when it becomes the current row, and refilling
 * the list never reports one.
 */
#include "filechooserwidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "app/workingstate.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

// Each folder item stores its full path under this role, because its shown text is indented and
// holds only the last name.
constexpr int PathRole = Qt::UserRole;

QString cleanFolder(const QString &folder)
{
    // Makes the path absolute and normalised, so the ancestor walk and the drive lookup see a
    // single spelling: "/mem/a/../b/" becomes "/mem/b".
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

FileChooserWidget::FileChooserWidget(WorkingState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    m_drv = new QComboBox;
    m_drv->setObjectName(QStringLiteral("drv"));
    m_dir = new QListWidget;
    m_dir->setObjectName(QStringLiteral("dir"));
    m_fle = new QListWidget;
    m_fle->setObjectName(QStringLiteral("fle"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_drv);
    layout->addWidget(m_dir, 1);
    layout->addWidget(m_fle, 1);

    m_volumes = m_state.files.volumes();
    for (const Volume &volume : std::as_const(m_volumes))
        m_drv->addItem(Drives::displayText(volume), volume.root);

    connect(m_drv, &QComboBox::activated, this, &FileChooserWidget::chooseDrive);
    // The folder opens once the list's own handling of the event is over, as opening it
    // rebuilds the list that sent the signal.
    connect(m_dir, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const QString path = item->data(PathRole).toString();
        QMetaObject::invokeMethod(this, [this, path] { openFolder(path); }, Qt::QueuedConnection);
    });
    // A file is chosen when it becomes the current one, by the mouse or the keys alike.
    connect(m_fle, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means no file is current, so nothing is chosen.
        if (row >= 0)
            emit fileChosen(m_fle->item(row)->text());
    });
}

QString FileChooserWidget::folderPath() const
{
    return Paths::withSeparator(m_folder);
}

void FileChooserWidget::setPatterns(const QStringList &patterns)
{
    m_patterns = patterns;
    fillFileList();
}

QStringList FileChooserWidget::fileNames() const
{
    QStringList names;
    for (int i = 0; i < m_fle->count(); ++i)
        names << m_fle->item(i)->text();
    return names;
}

bool FileChooserWidget::chooseFile(const QString &name)
{
    for (int i = 0; i < m_fle->count(); ++i) {
        if (m_fle->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            // setCurrentRow on the row that is already current sends no signal, so in that case
            // the choice is reported directly.
            if (m_fle->currentRow() == i)
                emit fileChosen(m_fle->item(i)->text());
            else
                m_fle->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void FileChooserWidget::openFolder(const QString &folder)
{
    m_folder = cleanFolder(folder);
    fillFolderList();
    fillFileList();
    selectDriveOfFolder();
    emit folderOpened(m_folder);
}

// The open folder's ancestors from the top, the open folder, then the folders inside it.
void FileChooserWidget::fillFolderList()
{
    m_dir->clear();
    QStringList chain;
    // Walks up through QFileInfo::path until it reaches a root or a path that is its own parent,
    // prepending each step. "/mem/b" gives the chain "/", "/mem", "/mem/b".
    for (QString current = m_folder;; current = QFileInfo(current).path()) {
        chain.prepend(current);
        if (QDir(current).isRoot() || QFileInfo(current).path() == current)
            break;
    }
    auto addItem = [this](const QString &path, const QString &text, int depth, bool open) {
        // The indent shows the depth, two blanks per level; folders on the chain get the open icon
        // and subfolders the closed one.
        auto *item = new QListWidgetItem(
            style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
            QString(depth * 2, QLatin1Char(' ')) + text);
        item->setData(PathRole, path);
        m_dir->addItem(item);
        return item;
    };
    int depth = 0;
    QListWidgetItem *open = nullptr;
    for (const QString &path : std::as_const(chain)) {
        // A root has no file name, so its native path is shown instead.
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path)
                                                 : QFileInfo(path).fileName();
        open = addItem(path, name, depth++, true);
    }
    // Subfolders sit one level below the open folder, and the open folder stays current because it
    // was the last chain item added.
    for (const QString &name : m_state.files.subfolders(m_folder))
        addItem(QDir(m_folder).filePath(name), name, depth, false);
    m_dir->setCurrentItem(open);
}

void FileChooserWidget::fillFileList()
{
    // Signals are blocked so that clearing and refilling never reports a file as chosen.
    const QSignalBlocker blocker(m_fle);
    m_fle->clear();
    if (!m_folder.isEmpty())
        m_fle->addItems(m_state.files.list(m_folder, m_patterns));
    // No row is current after a refill, so the next choice of any row, even the first, emits
    // fileChosen.
    m_fle->setCurrentRow(-1);
}

void FileChooserWidget::selectDriveOfFolder()
{
    // findData gives -1 when no drive item matches the folder's volume, which leaves the box with
    // nothing selected.
    m_drv->setCurrentIndex(m_drv->findData(Drives::volumeOf(m_volumes, m_folder)));
}

void FileChooserWidget::chooseDrive(int index)
{
    const QString root = m_drv->itemData(index).toString();
    QString error;
    // If the drive is missing or its root cannot be opened, the user is told, the box returns to
    // the drive of the folder that is still open, and nothing else changes.
    if (!m_state.files.isDriveAvailable(root) || !m_state.files.openFolder(root, error)) {
        m_state.prompter.refuse(QStringLiteral("Laufwerk nicht verfügbar!"));
        selectDriveOfFolder();
        return;
    }
    openFolder(root);
}
