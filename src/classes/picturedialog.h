#pragma once

#include <QDialog>

class DriveFolderWidget;
class QPushButton;
struct WorkingState;

// "Bilder hinzufügen" (bildhinzu): the photographs of a folder given to the students of the
// active class in roster order ("Bilder kopieren und zuordnen", `kopieren`), all pictures of the
// class deleted ("Alle Bilder dieser Klasse löschen", `loeschen`), or one picture given to one
// student ("Bild eines einzelnen Schülers ändern", `einzeln`, which opens `einzelbild` in its
// place); `esc` closes without a change. The lists open on the folder pictures were last taken
// from; the program folder, or a folder of the program's own picture files, is refused as the
// source of pictures.
class PictureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PictureDialog(WorkingState &state, QWidget *parent = nullptr);

    // Opens `folder` in the drive, folder and file lists.
    void openFolder(const QString &folder);
    QString folder() const;

private:
    // False, after saying why, when the chosen folder cannot be the source of pictures.
    bool acceptableSource();
    void copyPictures();
    void deletePictures();
    void singlePicture();

    WorkingState &m_state;
    DriveFolderWidget *m_lists = nullptr;
};
