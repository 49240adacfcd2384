/*
 * Shows the pictures of one folder beside the students of the active class, so that one picture at
 * a time can be given to one student. Both lists are filled once, when the dialog is built.
 * Selecting a file reads it through the state's file access and shows a preview. Zuordnen passes
 * the marked file and the student's 1-based roster position to assignPicture. The FileKeeper
 * member is created once per opening, with a folder name derived from the current time, and every
 * assignment is given it, so all pictures replaced during one opening go to the same keeper.
 */
#include "singlepicturedialog.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "classes/classfile.h"
#include "classes/studentpicture.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "state/workingstate.h"

SinglePictureDialog::SinglePictureDialog(WorkingState &state, const QString &folder, QWidget *parent)
    : QDialog(parent), m_state(state), m_folder(folder),
      m_keeper(FileKeeper::forRun(state, pictureKeptFolderName(QDateTime::currentDateTime())))
{
    setObjectName(QStringLiteral("einzelbild"));
    setWindowTitle(QStringLiteral("Bild einem Schüler zuweisen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_fle = new QListWidget;
    m_fle->setObjectName(QStringLiteral("fle"));
    m_fle->addItems(pictureFilesIn(m_state.files, m_folder));
    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    const ClassRoster &roster = m_state.roster;
    // Roster students are indexed from 1 to count, so list row r stands for student r + 1; assign
    // relies on this order.
    for (int s = 1; s <= roster.count; ++s) {
        const StudentName name = splitNameField(roster.students[s].nameField, false);
        m_lst->addItem(name.surname + QStringLiteral(", ") + name.firstName);
    }
    m_bild = new QLabel;
    m_bild->setObjectName(QStringLiteral("bild"));
    // The fixed 150 by 200 size with scaled contents stretches every preview to a 3:4
    // width-to-height shape.
    m_bild->setFixedSize(150, 200);
    m_bild->setScaledContents(true);
    m_bild->setFrameShape(QFrame::StyledPanel);

    auto *classLabel = new QLabel(QStringLiteral("Klasse: ") + m_state.activeClass);
    classLabel->setObjectName(QStringLiteral("klasse"));
    auto *hint = new QLabel(QStringLiteral(
        "Bild markieren und passenden Schüler markieren, dann auf ZUORDNEN klicken."));
    hint->setWordWrap(true);
    auto *zuordnen = new QPushButton(QStringLiteral("Zuordnen"));
    zuordnen->setObjectName(QStringLiteral("zuordnen"));
    auto *fertig = new QPushButton(QStringLiteral("Fertig"));
    fertig->setObjectName(QStringLiteral("fertig"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_fle, 0, 0, 3, 1);
    grid->addWidget(classLabel, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_bild, 1, 1, Qt::AlignHCenter);
    grid->addWidget(hint, 2, 1);
    grid->addWidget(m_lst, 0, 2, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(zuordnen);
    buttons->addWidget(fertig);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(m_fle, &QListWidget::itemSelectionChanged, this, &SinglePictureDialog::preview);
    connect(zuordnen, &QPushButton::clicked, this, &SinglePictureDialog::assign);
    connect(fertig, &QPushButton::clicked, this, &QDialog::accept);
    resize(680, 420);
}

void SinglePictureDialog::preview()
{
    const QList<QListWidgetItem *> marked = m_fle->selectedItems();
    QImage image;
    if (!marked.isEmpty()) {
        QByteArray bytes;
        QString error;
        // The file is read into memory through the program's file access and decoded from a
        // buffer; a failed read or undecodable data leaves the image null.
        if (m_state.files.readAll(Paths::join(m_folder, marked.first()->text()), bytes, error)) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // Auto-transform applies the orientation stored in the image, so camera pictures
            // appear upright in the preview.
            reader.setAutoTransform(true);
            image = reader.read();
        }
    }
    // A null image clears the label, so a failed read never leaves the previous picture on show.
    if (image.isNull())
        m_bild->clear();
    else
        m_bild->setPixmap(QPixmap::fromImage(image));
}

void SinglePictureDialog::assign()
{
    const QList<QListWidgetItem *> file = m_fle->selectedItems();
    // The file is checked first, then the student; each missing choice gets its own message and
    // nothing is assigned.
    if (file.isEmpty()) {
        m_state.prompter.message(QStringLiteral("Kein Bild gewählt!"), Prompter::Icon::Information);
        return;
    }
    const QList<QListWidgetItem *> student = m_lst->selectedItems();
    if (student.isEmpty()) {
        m_state.prompter.message(QStringLiteral("Kein Schüler gewählt!"), Prompter::Icon::Information);
        return;
    }
    // The row becomes a 1-based position, so row 0 is student 1. The dialog stays open after
    // success or failure so that further pictures can be assigned.
    if (!assignPicture(m_state, Paths::join(m_folder, file.first()->text()),
                       m_lst->row(student.first()) + 1, &m_keeper))
        m_state.prompter.message(QStringLiteral("Zuordnung fehlgeschlagen!"), Prompter::Icon::Error);
}
