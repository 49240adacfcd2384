/*
 * Dialog for the two print offsets in millimetres kept in the settings. The constructor fills the
 * boxes from printTopMm and from printLeftOffsetMm shown one higher. save turns them back,
 * subtracting one again but never going below zero, writes the settings file and closes the dialog
 * as accepted. The test button prints the adjustment test page on the current printer without
 * closing the dialog. The boxes use the decimal comma: a typed point is replaced, and value()
 * turns the comma back into a point before parsing.
 */
#include "printeradjustdialog.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/numbers.h"
#include "platform/qtdialogs.h"
#include "print/printformat.h"
#include "print/printframe.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

PrinterAdjustDialog::PrinterAdjustDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yprjust"));
    setWindowTitle(QStringLiteral("Drucker justieren"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *form = new QFormLayout;
    const std::array<QString, 2> labels = {QStringLiteral("Erste Druckposition von oben (Millimeter):"),
                                           QStringLiteral("Erste Druckposition von links (Millimeter):")};
    for (int i = 0; i < 2; ++i) {
        m_txt[i] = new QLineEdit;
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->setMaximumWidth(80);
        // The filter routes each box's focus events through eventFilter, which selects the box's
        // whole contents.
        m_txt[i]->installEventFilter(this);
        // A point typed or pasted becomes the decimal comma.
        connect(m_txt[i], &QLineEdit::textEdited, m_txt[i], [edit = m_txt[i]](const QString &text) {
            if (!text.contains(QLatin1Char('.')))
                return;
            // setText moves the cursor to the end, so the old position is restored afterwards; the
            // replacement keeps the text length, so the position stays valid.
            const int cursor = edit->cursorPosition();
            edit->setText(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
            edit->setCursorPosition(cursor);
        });
        form->addRow(labels[i], m_txt[i]);
    }
    // "#0.0" shows one decimal with a comma; for example 12.34 shows as "12,3".
    m_txt[0]->setText(formatNumber(state.settings.printTopMm, QStringLiteral("#0.0")));
    // The stored left offset is shown plus one, so a stored 0 appears as "1,0".
    m_txt[1]->setText(formatNumber(state.settings.printLeftOffsetMm + 1, QStringLiteral("#0.0")));

    auto *test = new QPushButton(QStringLiteral("Druckpositionen durch &Test ermitteln"));
    test->setObjectName(QStringLiteral("test"));
    auto *ok = new QPushButton(QStringLiteral("&Speichern"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    connect(test, &QPushButton::clicked, this, [this] { printAdjustmentTestPage(*m_state.printer); });
    connect(ok, &QPushButton::clicked, this, &PrinterAdjustDialog::save);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

bool PrinterAdjustDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        edit->selectAll();
        // The click that gave the focus places the cursor afterwards; select once more after it.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is passed on to the base filter, so the focus change itself still happens.
    return QDialog::eventFilter(watched, event);
}

// Text that does not parse as a number yields whatever Numbers::numericValue returns for it.
double PrinterAdjustDialog::value(int box) const
{
    return Numbers::numericValue(m_txt[box]->text().replace(QLatin1Char(','), QLatin1Char('.')));
}

void PrinterAdjustDialog::save()
{
    m_state.settings.printTopMm = value(0);
    // Reverses the plus one shown in the box; an entry of "0,5" gives -0.5, which is clamped to 0.
    m_state.settings.printLeftOffsetMm = std::max(0.0, value(1) - 1);
    m_state.dialogResult = 0;
    // The fields are set before saveSettings runs, so the file gets the new values; the dialog
    // closes only after that.
    saveSettings(m_state);
    accept();
}
