/*
 * Provides the dialog that edits the name-list layout and prints the list. The constructor loads
 * the stored layout into five line edits and the check box, and builds a framed tip that starts
 * hidden. "&Tipp" shows the tip and "Fertig" hides it, and the dialog resizes each time. "Drucker
 * &justieren" opens `PrinterAdjustDialog` over this dialog. "&Drucken" runs `print`, which builds
 * a layout from the boxes, refuses a faulty one with the focus in the box at fault, and otherwise
 * stores and prints it. `openNameList` is the entry point: it checks and reloads the class before
 * showing the dialog.
 */
#include "namelistdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "print/namelist.h"
#include "print/printeradjustdialog.h"
#include "print/printframe.h"
#include "print/studentprints.h"
#include "state/workingstate.h"

NameListDialog::NameListDialog(WorkingState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("vardruck"));
    setWindowTitle(QStringLiteral("Namenliste mit variablem Zeilenabstand"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *lbl = new QLabel(QStringLiteral("Klasse ") + state.activeClass);
    lbl->setObjectName(QStringLiteral("lbl"));
    const char *labels[] = {"Erste Zeile von oben  in Millimeter ", "Zeilenabstand in Millimeter ",
                            "Anzahl der Namen pro Seite", "Zeilenbeginn links in Millimeter ",
                            "Zeilenlänge in Millimeter "};
    const NameListLayout layout = loadNameListLayout(state);
    auto *form = new QFormLayout;
    // Box i holds text i − 1 of the layout; `m_txt[0]` stays null, and `print` keeps the same
    // offset.
    for (int i = 1; i <= 5; ++i) {
        m_txt[i] = new QLineEdit(layout.texts[i - 1]);
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        m_txt[i]->setMaximumWidth(80);
        form->addRow(QString::fromUtf8(labels[i - 1]), m_txt[i]);
    }
    m_chk = new QCheckBox(QStringLiteral("Mit laufenden Nummern"));
    m_chk->setObjectName(QStringLiteral("chk"));
    m_chk->setChecked(layout.numbered);

    m_tip = new QFrame;
    m_tip->setObjectName(QStringLiteral("fra"));
    m_tip->setFrameShape(QFrame::Box);
    auto *tipText = new QLabel(QStringLiteral(
        "Bei der Eingabe sind Kommazahlen zulässig. Um den Zeilenabstand exakt eingeben zu können, messen Sie den "
        "Abstand von 10 Zeilen ab und geben den durch 10 dividierten Wert ein."));
    tipText->setObjectName(QStringLiteral("tipp"));
    tipText->setWordWrap(true);
    auto *done = new QPushButton(QStringLiteral("Fertig"));
    done->setObjectName(QStringLiteral("fertig"));
    auto *tipLayout = new QVBoxLayout(m_tip);
    tipLayout->addWidget(tipText);
    tipLayout->addWidget(done, 0, Qt::AlignRight);
    m_tip->hide();

    auto *tip = new QPushButton(QStringLiteral("&Tipp"));
    tip->setObjectName(QStringLiteral("tip"));
    auto *adjust = new QPushButton(QStringLiteral("Drucker &justieren"));
    adjust->setObjectName(QStringLiteral("justieren"));
    auto *ok = new QPushButton(QStringLiteral("&Drucken"));
    ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, ok);
    auto *esc = new QPushButton(QStringLiteral("&ESC"));
    esc->setObjectName(QStringLiteral("esc"));
    connect(tip, &QPushButton::clicked, this, [this] {
        m_tip->show();
        // `adjustSize` lets the dialog grow to make room for the tip and shrink again when it is
        // hidden.
        adjustSize();
    });
    connect(done, &QPushButton::clicked, this, [this] {
        m_tip->hide();
        adjustSize();
    });
    connect(adjust, &QPushButton::clicked, this, [this] {
        PrinterAdjustDialog dialog(m_state, this);
        // The adjustment dialog is modal and runs to its end before the user can press "&Drucken"
        // again.
        dialog.exec();
    });
    connect(ok, &QPushButton::clicked, this, &NameListDialog::print);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tip);
    buttons->addWidget(adjust);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    auto *main = new QVBoxLayout(this);
    main->addWidget(lbl);
    main->addLayout(form);
    main->addWidget(m_chk);
    main->addWidget(m_tip);
    main->addLayout(buttons);
    keepStorableIn(this);
}

void NameListDialog::print()
{
    // All five texts and the flag are overwritten from the dialog, so none of the defaults remain
    // in the layout.
    NameListLayout layout;
    for (int i = 1; i <= 5; ++i)
        layout.texts[i - 1] = m_txt[i]->text();
    layout.numbered = m_chk->isChecked();
    int field = 0;
    const QString problem = nameListLayoutProblem(layout, &field);
    if (!problem.isEmpty()) {
        m_state.prompter.message(problem, Prompter::Icon::Warning);
        // `field` indexes the layout texts 0..4 and the boxes are numbered from 1: a spacing
        // problem (field 1) puts the focus in `m_txt[2]`.
        m_txt[field + 1]->setFocus();
        m_txt[field + 1]->selectAll();
        return;
    }
    // A layout that cannot be stored is printed all the same; the prompt has said so.
    saveNameListLayout(m_state, layout);
    m_state.dialogResult = 0;
    printNameList(m_state, layout);
    // The dialog is accepted only after printing, so it stays open while the forms and the
    // "Nächste Seite!" prompts run.
    accept();
}

void openNameList(WorkingState &state, QWidget *parent)
{
    // The class is reloaded only when it is ready for printing; if either step fails, no dialog is
    // shown.
    if (!classReadyForPrint(state, Prompter::Icon::Warning) || !reloadClassForPrint(state))
        return;
    NameListDialog dialog(state, parent);
    dialog.exec();
}
