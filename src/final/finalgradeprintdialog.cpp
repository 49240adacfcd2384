/*
 * Lets the user set the line spacing and student order of the final-grade print-out, then passes
 * both with the sheet to printFinalGrades. The spacing is kept in the settings with a decimal
 * point and shown with a comma. "Wert speichern" converts it back and saves the settings, while
 * the two preset buttons only fill the field. The dialog holds a reference to the sheet, so the
 * sheet must outlive it.
 */
#include "finalgradeprintdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "final/reportexport.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

FinalGradePrintDialog::FinalGradePrintDialog(WorkingState &state, const FinalGradeSheet &sheet, QWidget *parent)
    : QDialog(parent), m_state(state), m_sheet(sheet)
{
    setObjectName(QStringLiteral("yenddruck"));
    setWindowTitle(QStringLiteral("Endnote drucken ") + state.gradeList.title + QLatin1Char(' ') + state.activeClass);
    auto *layout = new QVBoxLayout(this);

    auto *spacing = new QGridLayout;
    spacing->addWidget(new QLabel(QStringLiteral("Zeilenabstand in Millimeter:")), 0, 0);
    // Stored with a decimal point, shown with the decimal comma as every number of the program.
    QString shown = state.settings.finalGradeLineSpacing;
    // Only the first point is swapped, so a stored "6.3" is shown as "6,3".
    const qsizetype point = shown.indexOf(QLatin1Char('.'));
    if (point >= 0)
        shown[point] = QLatin1Char(',');
    m_txt = new QLineEdit(shown);
    m_txt->setObjectName(QStringLiteral("txt"));
    spacing->addWidget(m_txt, 0, 1);
    auto *hint = new QLabel(QStringLiteral("(Eingabe mit Dezimalstellen möglich. Wertebereich zwischen 5mm und 13 mm)"));
    hint->setWordWrap(true);
    spacing->addWidget(hint, 1, 0, 1, 2);
    auto *sk = new QPushButton(QStringLiteral("Vorgabe für SK-Zeugnis"));
    sk->setObjectName(QStringLiteral("vorsk"));
    auto *fivePlus = new QPushButton(QStringLiteral("Vorgabe für 5PlusWin"));
    fivePlus->setObjectName(QStringLiteral("vor5"));
    auto *store = new QPushButton(QStringLiteral("Wert speichern"));
    store->setObjectName(QStringLiteral("speichern"));
    // With auto-default off, none of these buttons becomes the dialog's default, so Return in the
    // spacing field presses none of them.
    for (QPushButton *b : {sk, fivePlus, store})
        b->setAutoDefault(false);
    spacing->addWidget(sk, 2, 0);
    spacing->addWidget(fivePlus, 2, 1);
    spacing->addWidget(store, 3, 1);
    layout->addLayout(spacing);

    auto *order = new QGroupBox(QStringLiteral("Sortierung des Ausdrucks:"));
    auto *orderLayout = new QVBoxLayout(order);
    const std::array<QString, 3> captions = {QStringLiteral("Mä und Ju gemischt"), QStringLiteral("Mädchen zuerst"),
                                             QStringLiteral("Jungen zuerst")};
    for (int i = 0; i < 3; ++i) {
        m_op[i] = new QRadioButton(captions[i]);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        orderLayout->addWidget(m_op[i]);
    }
    // The stored order is clamped to 0..2 before it indexes the three buttons, so an out-of-range
    // setting checks the first or last one; 5 checks "Jungen zuerst".
    m_op[std::clamp(int(state.settings.studentSortOrder), 0, 2)]->setChecked(true);
    layout->addWidget(order);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Drucken"));
    ok->setObjectName(QStringLiteral("ok"));
    auto *esc = new QPushButton(QStringLiteral("Abbrechen"));
    esc->setObjectName(QStringLiteral("esc"));
    ok->setAutoDefault(false);
    esc->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(esc);
    layout->addLayout(buttons);

    // The presets only fill the field: nothing is stored until "Wert speichern" and nothing is
    // used until "Drucken".
    connect(sk, &QPushButton::clicked, this, [this] { m_txt->setText(QStringLiteral("6,3")); });
    connect(fivePlus, &QPushButton::clicked, this, [this] { m_txt->setText(QStringLiteral("5,1")); });
    connect(store, &QPushButton::clicked, this, &FinalGradePrintDialog::storeSpacing);
    connect(ok, &QPushButton::clicked, this, &FinalGradePrintDialog::print);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
}

int FinalGradePrintDialog::sortOrder() const
{
    // Returns the index of the checked button, in the order of the captions. If none is checked it
    // falls back to 0.
    for (int i = 0; i < 3; ++i) {
        if (m_op[i]->isChecked())
            return i;
    }
    return 0;
}

void FinalGradePrintDialog::storeSpacing()
{
    QString value = m_txt->text();
    // Turns the shown comma back into a point before storing; as on loading, only the first one is
    // swapped.
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma >= 0)
        value[comma] = QLatin1Char('.');
    m_state.settings.finalGradeLineSpacing = value;
    saveSettings(m_state);
    // Only a cancelled result left in the shared state is reset to 0 after saving; any other
    // result is kept.
    if (m_state.dialogResult == WorkingState::cancelled)
        m_state.dialogResult = 0;
}

void FinalGradePrintDialog::print()
{
    // The spacing goes to printFinalGrades as typed, comma included, whether or not it was stored;
    // the dialog then closes as accepted.
    printFinalGrades(m_state, m_sheet, m_txt->text(), sortOrder());
    accept();
}
