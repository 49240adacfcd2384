#pragma once

#include <QDialog>
#include <QList>

#include "final/reportexport.h"
#include "platform/drives.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class FinalGradeSheet;
struct WorkingState;

// "Export der Zeugnisnoten für SK-Zeugnis" (yskspei): the stick (`drv`) with the class files of
// its "SK-Export/SKKlassen" (`fle`), the class, subject and grade kind as SK-Zeugnis spells
// them, and the export after the name test.
class SkExportDialog : public QDialog
{
    Q_OBJECT

public:
    SkExportDialog(WorkingState &state, const FinalGradeSheet &sheet, bool group, QWidget *parent = nullptr);

    // The root of the chosen drive or volume, empty when none is chosen.
    QString medium() const;

private:
    void chooseDrive(int index);
    void fillFiles();
    void editSettings();
    void exportGrades();
    // The drive of `path` in the list (errors ignored); false when none holds it.
    bool selectDriveOf(const QString &path);

    WorkingState &m_state;
    const FinalGradeSheet &m_sheet;
    SkSettings m_settings;
    QList<Volume> m_volumes;
    int m_drive = -1;
    QComboBox *m_drv = nullptr;
    QListWidget *m_fle = nullptr;
    QLineEdit *m_txt = nullptr;
    QComboBox *m_subject = nullptr;
    QComboBox *m_kind = nullptr;
};
