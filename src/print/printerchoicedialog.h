#pragma once

#include <QDialog>

class PrintDevice;
class QListWidget;
class QPushButton;

// "Drucker wählen" (ydrucker): the installed printers; the one chosen is the current printer
// for the rest of the run.
class PrinterChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterChoiceDialog(PrintDevice &printer, QWidget *parent = nullptr);

private:
    void choose();

    PrintDevice &m_printer;
    QListWidget *m_lst = nullptr;
};
