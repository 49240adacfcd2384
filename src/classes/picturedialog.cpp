/*
 * Builds the dialog that gives pictures to the active class. It has a column of rule texts, a
 * folder browser that lists only jpg and jpeg names, and buttons to copy a whole folder, delete
 * the class's pictures or change one student's picture. The browser holds the chosen folder.
 * Before either action that reads from that folder, acceptableSource checks it through
 * pictureSourceRefusal. Copying and single assignment store the folder in pictureFolder, which
 * startFolder tries first at the next opening. A finished action closes the dialog with accept,
 * while a refusal or an answer other than Yes leaves it open.
 */
#include "picturedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "classes/singlepicturedialog.h"
#include "classes/studentpicture.h"
#include "platform/prompter.h"
#include "setup/drivefolderwidget.h"
#include "state/workingstate.h"

namespace {

// Word wrap keeps the long rule texts within the dialog width instead of widening it.
QLabel *textLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Sets both the caption shown and a fixed object name, so the button can be found by name
// independent of its German caption.
QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// The folder the lists open on: the one pictures were last taken from, else the user's pictures
// folder, else the home folder; never the program folder, whose pictures are the students' own.
QString startFolder(WorkingState &state)
{
    // Candidates are tried in this order: the stored folder, the pictures location, then home.
    // Each must be non-empty, an existing folder, and get an empty refusal text. For example, with
    // no folder stored yet, the empty first entry is skipped and the pictures location is tried
    // next.
    const QStringList candidates = {state.pictureFolder,
                                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                    QDir::homePath()};
    for (const QString &folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && pictureSourceRefusal(state, folder).isEmpty())
            return folder;
    }
    // When no candidate qualifies, home is returned even if it was refused, so the lists always
    // open somewhere. The copy and single actions check the folder again before reading from it.
    return QDir::homePath();
}

} // namespace

PictureDialog::PictureDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("bildhinzu"));
    setWindowTitle(QStringLiteral("Bilder hinzufügen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *texts = new QVBoxLayout;
    texts->addWidget(textLabel(QStringLiteral(
        "Jedem Schüler einer Klasse kann ein Bild hinzugefügt werden. Bei diesem Vorgang müssen "
        "aber folgende Einschränkungen beachtet werden:")));
    texts->addWidget(textLabel(QStringLiteral(
        "Für jeden Schüler der Klasse muss ein Bild vorliegen (Falls ein Bild fehlt, muss ein "
        "geeigneter Platzhalter - z.B. leeres Bild - eingefügt sein.)  Das Dateiformat des Bildes "
        "muss \"jpg\" sein.")));
    texts->addWidget(textLabel(
        QStringLiteral("Die Bilder müssen in genau der Reihenfolge vorliegen wie die Klassenliste.")));
    texts->addWidget(textLabel(QStringLiteral(
        "Diese Bilder müssen alle im gleichen Ordner liegen und sonst darf in diesem Ordner "
        "nichts weiter vorhanden sein.")));
    texts->addWidget(textLabel(QStringLiteral(
        "Damit keine Verzerrungen auftreten, sollten die Bilder im Format 4:3 vorliegen "
        "(Höhe:Breite) und um Speicherplatz zu sparen, genügt die geringste Auflösung der Kamera.")));

    // The browser works through the state's file access and prompter. File selection is switched
    // off because every action here uses the whole current folder rather than a chosen file.
    m_lists = new DriveFolderWidget(m_state.files, m_state.prompter);
    m_lists->setPatterns({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")});
    m_lists->setFilesSelectable(false);
    auto *where = new QGroupBox(QStringLiteral("Hier liegen die Bilder"));
    auto *whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(m_lists);

    // The class name is read once here, so the label does not follow later changes of activeClass
    // while the dialog is open.
    auto *chosen = new QLabel(QStringLiteral("Gewählte Klasse: ") + m_state.activeClass);
    chosen->setObjectName(QStringLiteral("klasse"));

    QPushButton *kopieren = button(QStringLiteral("kopieren"), QStringLiteral("Bilder kopieren und zuordnen"));
    QPushButton *loeschen = button(QStringLiteral("loeschen"), QStringLiteral("Alle Bilder dieser Klasse löschen"));
    QPushButton *einzeln = button(QStringLiteral("einzeln"), QStringLiteral("Bild eines einzelnen Schülers ändern"));
    QPushButton *esc = button(QStringLiteral("esc"), QStringLiteral("Abbrechen"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(chosen);
    buttons->addSpacing(8);
    for (QPushButton *b : {kopieren, loeschen, einzeln})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(esc);

    auto *lower = new QHBoxLayout;
    lower->addWidget(where, 1);
    lower->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(lower, 1);

    connect(kopieren, &QPushButton::clicked, this, &PictureDialog::copyPictures);
    connect(loeschen, &QPushButton::clicked, this, &PictureDialog::deletePictures);
    connect(einzeln, &QPushButton::clicked, this, &PictureDialog::singlePicture);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    // Opening the start folder only after the browser has been created fills the drive, folder and
    // file lists as soon as the dialog appears.
    openFolder(startFolder(m_state));
    resize(720, 560);
}

void PictureDialog::openFolder(const QString &folder)
{
    m_lists->openFolder(folder);
}

QString PictureDialog::folder() const
{
    return m_lists->folder();
}

bool PictureDialog::acceptableSource()
{
    // An empty refusal text means the folder may serve as the source; any other text is shown to
    // the user as the reason.
    const QString refusal = pictureSourceRefusal(m_state, m_lists->folder());
    if (refusal.isEmpty())
        return true;
    m_state.prompter.message(refusal, Prompter::Icon::Warning, QStringLiteral("Bilder hinzufügen"));
    return false;
}

void PictureDialog::copyPictures()
{
    if (!acceptableSource())
        return;
    // pictureFilesIn gives the folder's picture names, which assignClassPictures gives to the
    // students in roster order; the folder is then remembered for the next opening.
    const QString folder = m_lists->folder();
    assignClassPictures(m_state, folder, pictureFilesIn(m_state.files, folder));
    m_state.pictureFolder = folder;
    accept();
}

void PictureDialog::deletePictures()
{
    // Any answer other than Yes keeps the pictures and leaves this dialog open.
    const auto answer = m_state.prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::YesNo, QStringLiteral("Bilder hinzufügen"),
        QStringLiteral("Alle Bilder der Klasse %1 löschen?").arg(m_state.activeClass),
        Prompter::Answer::No);
    if (answer != Prompter::Answer::Yes)
        return;
    deleteClassPictures(m_state);
    accept();
}

void PictureDialog::singlePicture()
{
    if (!acceptableSource())
        return;
    // The folder is remembered before the child dialog opens, so it is stored even if no picture
    // is assigned there.
    m_state.pictureFolder = m_lists->folder();
    // This dialog is hidden, not closed, while the single-picture dialog runs modally under this
    // dialog's parent; once the child returns, this dialog closes with accept whatever the child
    // did.
    hide();
    SinglePictureDialog single(m_state, m_lists->folder(), parentWidget());
    single.exec();
    accept();
}
