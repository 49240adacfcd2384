/*
 * Lets the user pick a folder through a drive box, a folder list of the open folder's ancestors
 * and subfolders, and a read-only file list, then stores the chosen path as the transfer path.
 * openFolder is the one step that moves everything: it sets m_folder and then refills the folder
 * list, the file list, the drive selection and the path box, in that order. The drive box and
 * double clicks in the folder list both go through openFolder. A press on Ok with a different
 * folder highlighted first opens that folder, and only a later press accepts. Ok leaves
 * dialogResult at 0; ESC or closing sets it to cancelled.
 */
#include "pathdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "app/settings.h"
#include "app/workingstate.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"

namespace {

// Integer division drops any fraction: a width of 7425 gives 495 pixels and a height of 5940 gives
// 396.
constexpr int px(int twips)
{
    return twips / 15;
}

// The full path of a folder list entry.
constexpr int PathRole = Qt::UserRole;

// absolutePath resolves a relative folder against the current directory, and cleanPath removes
// doubled separators and . or .. parts. This lets confirm compare m_folder with the paths stored
// in the items.
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

PathDialog::PathDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ypfad"));
    setWindowTitle(QStringLiteral("Dateipfad festlegen"));
    // Only the close button stays in the title bar, with no minimise, maximise or help button.
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);
    resize(px(7425), px(5940));

    m_drv = new QComboBox;
    m_drv->setObjectName(QStringLiteral("drv"));
    m_dir = new QListWidget;
    m_dir->setObjectName(QStringLiteral("dir"));
    m_fle = new QListWidget;
    m_fle->setObjectName(QStringLiteral("fle"));
    // The file list only shows what the folder holds. It takes no selection and no focus, so Tab
    // skips it.
    m_fle->setSelectionMode(QAbstractItemView::NoSelection);
    m_fle->setFocusPolicy(Qt::NoFocus);
    m_txt = new QPlainTextEdit;
    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setReadOnly(true);
    m_txt->setTabChangesFocus(true);
    // The box is fixed at two text lines plus 12 pixels, so a path that wraps once still shows in
    // full.
    m_txt->setFixedHeight(m_txt->fontMetrics().lineSpacing() * 2 + 12);
    m_op = new QCheckBox(QStringLiteral("Als Standardpfad speichern"));
    m_op->setObjectName(QStringLiteral("op"));
    m_ok = new QPushButton(QStringLiteral("&Ok"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_esc = new QPushButton(QStringLiteral("&ESC"));
    m_esc->setObjectName(QStringLiteral("esc"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_drv, 0, 0);
    grid->addWidget(m_dir, 1, 0);
    // The file list spans rows 0 and 1 of the second column, beside both the drive box and the
    // folder list.
    grid->addWidget(m_fle, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto *pathLabel = new QLabel(QStringLiteral("Pfad:"));
    pathLabel->setBuddy(m_txt);
    grid->addWidget(pathLabel, 2, 0, 1, 2);
    grid->addWidget(m_txt, 3, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_op);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    bottom->addWidget(m_esc);
    grid->addLayout(bottom, 4, 0, 1, 2);

    connect(m_drv, &QComboBox::activated, this, &PathDialog::chooseDrive);
    // Only a double click opens a folder. A single click just highlights it, and confirm treats a
    // highlighted folder that is not yet open as a request to open it.
    connect(m_dir, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        openFolder(item->data(PathRole).toString());
    });
    connect(m_ok, &QPushButton::clicked, this, &PathDialog::confirm);
    connect(m_esc, &QPushButton::clicked, this, &PathDialog::reject);

    // The volumes are kept so that selectDriveOfFolder can later match the open folder to its
    // drive. Each combo item carries its volume's root as data.
    m_volumes = m_state.files.volumes();
    for (const Volume &volume : std::as_const(m_volumes))
        m_drv->addItem(Drives::displayText(volume), volume.root);

    // openFolder writes the current directory into the path box. The transfer path then overwrites
    // that text, so the lists start at the current directory while the box shows the path already
    // in force.
    openFolder(QDir::currentPath());
    m_txt->setPlainText(m_state.transferPath);
    m_dir->setFocus();
}

void PathDialog::setPathText(const QString &path)
{
    m_txt->setPlainText(path);
}

void PathDialog::disableStandardPathOption()
{
    m_op->setChecked(false);
    m_op->setEnabled(false);
}

void PathDialog::openFolder(const QString &folder)
{
    m_folder = cleanFolder(folder);
    fillFolderList();
    fillFileList();
    selectDriveOfFolder();
    m_txt->setPlainText(Paths::asFolder(QDir::toNativeSeparators(m_folder)));
}

// The text is indented by two blanks per depth level, so the chain reads like a tree. The full
// path is stored in PathRole for opening and shown with native separators as the tooltip.
QListWidgetItem *PathDialog::folderItem(const QString &path, const QString &text, int depth,
                                        bool open)
{
    auto *item = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        QString(depth * 2, QLatin1Char(' ')) + text);
    item->setData(PathRole, path);
    item->setToolTip(QDir::toNativeSeparators(path));
    m_dir->addItem(item);
    return item;
}

// The folder list: the open folder's ancestors from the top, the open folder, then the folders
// inside it.
void PathDialog::fillFolderList()
{
    m_dir->clear();
    QStringList chain;
    // The loop walks upward with QFileInfo::path and prepends each folder, so the chain runs from
    // the top down. Example: /data/school/grades gives /, /data, /data/school,
    // /data/school/grades.
    for (QString current = m_folder;; current = QFileInfo(current).path()) {
        chain.prepend(current);
        // The second test also ends the walk at any path that is its own parent, even where isRoot
        // does not say so; without it the loop would never stop there.
        if (QDir(current).isRoot() || QFileInfo(current).path() == current)
            break;
    }
    int depth = 0;
    QListWidgetItem *open = nullptr;
    for (const QString &path : std::as_const(chain)) {
        // A root has no file name, so it is shown by its native path instead.
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path)
                                                 : QFileInfo(path).fileName();
        open = folderItem(path, name, depth++, true);
    }
    // The subfolders sit one level below the open folder and get the closed icon.
    for (const QString &name : m_state.files.subfolders(m_folder))
        folderItem(QDir(m_folder).filePath(name), name, depth, false);
    // After the loop, `open` is the last chain item, the open folder itself, so the open folder is
    // the one highlighted.
    m_dir->setCurrentItem(open);
}

void PathDialog::fillFileList()
{
    m_fle->clear();
    for (const QString &name : m_state.files.list(m_folder, {QStringLiteral("*")})) {
        // Names that start with a dot are left out of the list.
        if (!name.startsWith(QLatin1Char('.')))
            m_fle->addItem(name);
    }
}

void PathDialog::selectDriveOfFolder()
{
    // findData returns -1 when no volume matches, and setCurrentIndex(-1) leaves the drive box
    // with nothing selected.
    const int index = m_drv->findData(Drives::volumeOf(m_volumes, m_folder));
    m_drv->setCurrentIndex(index);
}

void PathDialog::chooseDrive(int index)
{
    const QString root = m_drv->itemData(index).toString();
    QString error;
    // A drive counts as usable only when it is available and its root opens. Otherwise the box
    // goes back to the drive of the folder that is still open.
    if (!m_state.files.isDriveAvailable(root) || !m_state.files.openFolder(root, error)) {
        m_state.prompter.refuse(QStringLiteral("Laufwerk nicht verfügbar!"));
        selectDriveOfFolder();
        return;
    }
    openFolder(root);
}

void PathDialog::confirm()
{
    const QListWidgetItem *highlighted = m_dir->currentItem();
    // If the highlighted folder is not the open one, Ok opens it and keeps the dialog up. The path
    // box is taken only when the open folder itself is highlighted.
    if (highlighted && highlighted->data(PathRole).toString() != m_folder) {
        openFolder(highlighted->data(PathRole).toString());
        return;
    }
    QString path = m_txt->toPlainText();
    // An empty path box makes Ok do nothing, and the dialog stays open.
    if (path.isEmpty())
        return;
    if (path.size() == 1 && path[0].isLetter())
        path += QStringLiteral(":\\");
    path = Paths::asFolder(path);
    m_state.transferPath = path;
    // When the box is ticked, the path also becomes the standard transfer path and the settings
    // are saved at once.
    if (m_op->isChecked()) {
        m_state.settings.standardTransferPath = path;
        m_state.dialogResult = 0;
        saveSettings(m_state);
    }
    m_state.dialogResult = 0;
    accept();
}

void PathDialog::reject()
{
    // This tells callers that read dialogResult that the dialog was cancelled. transferPath is
    // left untouched.
    m_state.dialogResult = WorkingState::cancelled;
    QDialog::reject();
}
