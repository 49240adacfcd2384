#pragma once

#include <QDialog>

class DriveFolderWidget;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
struct WorkingState;

// "Dateipfad festlegen" (ypfad): a drive, a folder and its files, from which the user takes the
// transfer path and, when ticked, the standard path. Result in `dialogResult`: 0 with the new
// `transferPath`, or 27 with nothing changed.
class PathDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PathDialog(WorkingState &state, QWidget *parent = nullptr);

    // The path box shows `path` instead of the transfer path.
    void setPathText(const QString &path);
    // "Als Standardpfad speichern" cannot be ticked.
    void disableStandardPathOption();

    // The folder that is open in the folder list.
    QString folder() const;
    // Opens `folder`: the folder list, the file list, the path box and the drive follow it.
    void openFolder(const QString &folder);

public slots:
    void reject() override;

private:
    void confirm();

    WorkingState &m_state;
    DriveFolderWidget *m_lists = nullptr;
    QPlainTextEdit *m_txt = nullptr;
    QCheckBox *m_op = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_esc = nullptr;
};
