/*
 * Lists the installed printer names and makes the chosen one the current printer. The list is
 * filled from printerNames() in the same order and never sorted. So a row index equals a position
 * in that list, and choose passes that index to selectPrinter.
 */
#include "printerchoicedialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/printdevice.h"
#include "platform/qtdialogs.h"

PrinterChoiceDialog::PrinterChoiceDialog(PrintDevice &printer, QWidget *parent)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("ydrucker"));
    setWindowTitle(QStringLiteral("Drucker wählen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->addItems(printer.printerNames());
    m_lst->setMinimumWidth(320);
    const QString current = printer.deviceName();
    // The row whose text exactly equals the current device name is preselected; if no row matches,
    // no row is current.
    for (int row = 0; row < m_lst->count(); ++row) {
        if (m_lst->item(row)->text() == current) {
            m_lst->setCurrentRow(row);
            break;
        }
    }

    auto *ok = new QPushButton(QStringLiteral("&Auswählen"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&ESC"));
    esc->setObjectName(QStringLiteral("esc"));
    connect(ok, &QPushButton::clicked, this, &PrinterChoiceDialog::choose);
    // A double-click chooses the same way as the button.
    connect(m_lst, &QListWidget::itemDoubleClicked, this, &PrinterChoiceDialog::choose);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(esc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lst);
    layout->addLayout(buttons);
}

void PrinterChoiceDialog::choose()
{
    const QList<QListWidgetItem *> selected = m_lst->selectedItems();
    // With nothing selected the printer stays as it was, but the dialog is still accepted.
    if (!selected.isEmpty())
        m_printer.selectPrinter(m_lst->row(selected.first()));
    accept();
}
