/*
 * Lets the user edit, check and store the six numbers of the label layout in the settings. The
 * constructor fills one line edit per entry of `settings.labelLayout`, and the dialog filters
 * their focus events so that entering a box selects its whole text. "&Speichern" runs `save`,
 * which reads each box through `value`. The first bad entry goes through `refuse`, which warns and
 * puts the focus back in that box. Only when every check and the paper fit pass does `save` write
 * the layout into the settings, accept the dialog and save the settings file.
 */
#include "labellayoutdialog.h"

#include <cmath>
#include <limits>

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/numbers.h"
#include "platform/printdevice.h"
#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "print/testsheets.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

LabelLayoutDialog::LabelLayoutDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("yetidef"));
    setWindowTitle(QStringLiteral("Etiketten definieren"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const char *labels[] = {"Anzahl der Etiketten nebeneinander", "Anzahl der Etikettenreihen pro Bogen",
                            "Abstand von Etikett zu Etikett nebeneinander",
                            "Abstand von Etikett zu Etikett übereinander", "Druck-Korrektur Höhe",
                            "Druck-Korrektur Breite"};
    auto *form = new QFormLayout;
    for (int i = 0; i < 6; ++i) {
        // Box i shows entry i of `labelLayout`, in the order of `labels`: columns, rows,
        // horizontal distance, vertical distance, height correction, width correction; `save`
        // rebuilds the array in the same order.
        m_txt[i] = new QLineEdit(Numbers::withSign(state.settings.labelLayout[i]).trimmed());
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->setMaximumWidth(80);
        // Routes the focus events of every box through `eventFilter` of this dialog.
        m_txt[i]->installEventFilter(this);
        // A comma typed or pasted becomes the decimal point.
        connect(m_txt[i], &QLineEdit::textEdited, m_txt[i], [edit = m_txt[i]](const QString &text) {
            if (!text.contains(QLatin1Char(',')))
                return;
            // Replacing a comma by a dot keeps the text's length, so the saved cursor position is
            // still right after `setText`, which would otherwise leave the cursor at the end;
            // `setText` does not emit `textEdited`, so the lambda does not run again.
            const int cursor = edit->cursorPosition();
            edit->setText(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
            edit->setCursorPosition(cursor);
        });
        form->addRow(QString::fromUtf8(labels[i]), m_txt[i]);
    }
    auto *note = new QLabel(QStringLiteral("Alle Angaben in Millimeter!"));
    note->setObjectName(QStringLiteral("lbl"));

    auto *ok = new QPushButton(QStringLiteral("&Speichern"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    connect(ok, &QPushButton::clicked, this, &LabelLayoutDialog::save);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);
    keepStorableIn(this);
}

bool LabelLayoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        edit->selectAll();
        // A mouse click that gives the focus also places the cursor and clears the selection after
        // this event, so a zero-delay timer selects again once the click has been handled.
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The filter never swallows an event: the box still receives its focus and all other events.
    return QDialog::eventFilter(watched, event);
}

double LabelLayoutDialog::value(int box) const
{
    // A comma counts as the decimal point here too, so a text that reached the box without a
    // `textEdited` signal still reads as a number.
    return Numbers::numericValue(m_txt[box]->text().replace(QLatin1Char(','), QLatin1Char('.')));
}

// Always returns false; `save` ignores the result and returns on its own.
bool LabelLayoutDialog::refuse(int box, const QString &text)
{
    m_state.prompter.message(text, Prompter::Icon::Warning);
    m_txt[box]->setFocus();
    return false;
}

void LabelLayoutDialog::save()
{
    // The counts are whole labels.
    const double columns = std::trunc(value(0));
    const double rows = std::trunc(value(1));
    // The comparison is negated so that a NaN value also fails the check.
    if (!(columns >= 1)) {
        refuse(0, QStringLiteral("Minimum Etiketten pro Reihe ist 1!"));
        return;
    }
    if (!(rows >= 1)) {
        refuse(1, QStringLiteral("Minimum Etikettenreihen ist 1!"));
        return;
    }
    if (!(value(2) >= 75)) {
        refuse(2, QStringLiteral("Minimum Etikettenabstand horzontal ist 75 mm!"));
        return;
    }
    if (!(value(3) >= 20)) {
        refuse(3, QStringLiteral("Minimum Etikettenabstand vertikal ist 20 mm!"));
        return;
    }
    // The stored layout holds the truncated counts but the four lengths as typed.
    const std::array<double, 6> layout = {columns, rows, value(2), value(3), value(4), value(5)};
    const QSizeF paper = m_state.printer->paperSizeMm();
    // An empty text means the layout fits the printer's paper; any other text is the message shown
    // to the user.
    const QString misfit = labelLayoutMisfit(layout, paper);
    if (!misfit.isEmpty()) {
        // The focus goes to the count that is too many: side by side when the width alone fails.
        const bool tooWide = !labelLayoutMisfit(layout, QSizeF(paper.width(), std::numeric_limits<double>::infinity())).isEmpty();
        refuse(tooWide ? 0 : 1, misfit);
        return;
    }
    // The settings change only after every check has passed; a refused entry leaves the stored
    // layout as it was.
    m_state.settings.labelLayout = layout;
    accept();
    m_state.dialogResult = 0;
    saveSettings(m_state);
}
