#pragma once

#include <QDialog>

#include "safety/keptfiles.h"

class QLabel;
class QListWidget;
struct WorkingState;

// "Bild einem Schüler zuweisen" (einzelbild): the photographs of `folder` (`fle`) with a
// preview (`bild`) and the students of the active class (`lst`); "Zuordnen" (`zuordnen`) gives
// the marked picture to the marked student, keeping the picture it replaces, and the dialog
// stays open; "Fertig" (`fertig`) closes.
class SinglePictureDialog : public QDialog
{
    Q_OBJECT

public:
    SinglePictureDialog(WorkingState &state, const QString &folder, QWidget *parent = nullptr);

private:
    void preview();
    void assign();

    WorkingState &m_state;
    QString m_folder;
    FileKeeper m_keeper; // keeps every picture that this opening replaces
    QListWidget *m_fle = nullptr;
    QListWidget *m_lst = nullptr;
    QLabel *m_bild = nullptr;
};
