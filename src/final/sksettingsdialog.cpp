/*
 * Edits the SK-Zeugnis settings, all preset from the settings passed in: two designation switches,
 * the prefix, the names of the two grade kinds and the subject list. Picking a subject copies it
 * into the edit field below the list. Three buttons then write that field back into the current
 * row, append it as a new row, or delete the current row. Nothing is stored until saving is
 * confirmed. save then builds a fresh SkSettings from the widgets and the drive handed in, writes
 * it with saveSkSettings, and only on success keeps it and closes as accepted.
 */
#include "sksettingsdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/storabletextwidget.h"
#include "state/workingstate.h"

// `drive` is the medium chosen in the export dialog, possibly empty, and is stored as the last
// drive on save.
SkSettingsDialog::SkSettingsDialog(WorkingState &state, const SkSettings &settings, QString drive, QWidget *parent)
    : QDialog(parent), m_state(state), m_settings(settings), m_drive(std::move(drive))
{
    setObjectName(QStringLiteral("yskvorgabe"));
    setWindowTitle(QStringLiteral("Voreinstellung für SK-Zeugnis"));
    auto *layout = new QVBoxLayout(this);
    // chk(0) is leadingZero and chk(1) is capitals; save reads them back by these indices.
    m_chk[0] = new QCheckBox(QStringLiteral("Vor einstellige Klassenstufe eine Null einfügen (Aus 9a wird 09a)"));
    m_chk[1] = new QCheckBox(QStringLiteral("Buchstaben der Klassenbezeichnung gross schreiben (Aus 9a wird 9A)"));
    m_chk[0]->setChecked(settings.leadingZero);
    m_chk[1]->setChecked(settings.capitals);
    for (int i = 0; i < 2; ++i) {
        m_chk[i]->setObjectName(QStringLiteral("chk(%1)").arg(i));
        layout->addWidget(m_chk[i]);
    }
    auto *grid = new QGridLayout;
    const std::array<QString, 3> labels = {
        QStringLiteral("Vorsatz für die Klassenbezeichnung (Aus 9a wird zB. RS9a, wenn der Vorsatz \"RS\" ist.)"),
        QStringLiteral("Bezeichnung der Halbjahresnoten"), QStringLiteral("Bezeichnung der Endnoten bzw. ganzen Noten")};
    // Same order as the labels: txt(0) is the prefix, txt(1) the half-year name, txt(2) the final
    // name, and save reads them by index.
    const std::array<QString, 3> values = {settings.prefix, settings.halfYearName, settings.finalName};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(labels[i]);
        label->setWordWrap(true);
        grid->addWidget(label, i, 0);
        m_txt[i] = new QLineEdit(values[i]);
        m_txt[i]->setObjectName(QStringLiteral("txt(%1)").arg(i));
        grid->addWidget(m_txt[i], i, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Bezeichnungen der einzelnen Fächer bzw. Fächerverbünde:")));
    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->addItems(settings.subjects);
    layout->addWidget(m_lst, 1);
    // txt(3) is only the edit field for list rows, not a setting of its own.
    m_txt[3] = new QLineEdit;
    m_txt[3]->setObjectName(QStringLiteral("txt(3)"));
    layout->addWidget(m_txt[3]);

    auto *edit = new QHBoxLayout;
    auto button = [this](QBoxLayout *row, const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    QPushButton *change = button(edit, QStringLiteral("aendern"), QStringLiteral("Änderung übernehmen"));
    QPushButton *add = button(edit, QStringLiteral("neu"), QStringLiteral("Als neue Bezeichnung"));
    QPushButton *remove = button(edit, QStringLiteral("loeschen"), QStringLiteral("Bezeichnung löschen"));
    layout->addLayout(edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = button(buttons, QStringLiteral("ok"), QStringLiteral("Einstellungen speichern"));
    QPushButton *esc = button(buttons, QStringLiteral("esc"), QStringLiteral("Abbrechen"));
    layout->addLayout(buttons);

    // The field follows the current row, so "Änderung übernehmen" edits the text of the row that
    // was picked.
    connect(m_lst, &QListWidget::currentTextChanged, m_txt[3], &QLineEdit::setText);
    connect(change, &QPushButton::clicked, this, &SkSettingsDialog::takeChange);
    connect(add, &QPushButton::clicked, this, &SkSettingsDialog::addSubject);
    connect(remove, &QPushButton::clicked, this, &SkSettingsDialog::removeSubject);
    connect(ok, &QPushButton::clicked, this, &SkSettingsDialog::save);
    connect(esc, &QPushButton::clicked, this, &QDialog::reject);
    keepStorableIn(this);
}

void SkSettingsDialog::takeChange()
{
    // Without a current row nothing changes; the text is taken exactly as typed.
    if (QListWidgetItem *item = m_lst->currentItem())
        item->setText(m_txt[3]->text());
}

void SkSettingsDialog::addSubject()
{
    // Blank text is ignored. Other text is added untrimmed, even as a duplicate, and becomes the
    // current row.
    if (m_txt[3]->text().trimmed().isEmpty())
        return;
    m_lst->addItem(m_txt[3]->text());
    m_lst->setCurrentRow(m_lst->count() - 1);
}

void SkSettingsDialog::removeSubject()
{
    // With no current row, takeItem returns null and the delete does nothing; a taken item is no
    // longer owned by the list, hence the delete.
    delete m_lst->takeItem(m_lst->currentRow());
}

void SkSettingsDialog::save()
{
    // Cancel is the default answer; any answer but Ok leaves the dialog open and nothing saved.
    const Prompter::Answer answer = m_state.prompter.ask(
        Prompter::Icon::Question, Prompter::Buttons::OkCancel, QStringLiteral("Speichern?"),
        QStringLiteral("Änderungen an den SK-Zeugnis-Einstellungen sollten Sie nur vornehmen, wenn Sie die "
                       "exakte SK-Schreibweise kennen.\nWollen Sie die Änderungen speichern?"),
        Prompter::Answer::Cancel);
    if (answer != Prompter::Answer::Ok)
        return;
    // Starts from a fresh SkSettings so that every stored value comes from the widgets.
    SkSettings settings;
    settings.leadingZero = m_chk[0]->isChecked();
    settings.capitals = m_chk[1]->isChecked();
    settings.prefix = m_txt[0]->text();
    settings.drive = m_drive;
    settings.halfYearName = m_txt[1]->text();
    settings.finalName = m_txt[2]->text();
    // Cleared because the member initializer fills the list with the default subjects. An empty
    // list saved here reads back as the seventeen defaults.
    settings.subjects.clear();
    for (int i = 0; i < m_lst->count(); ++i)
        settings.subjects << m_lst->item(i)->text();
    // False when the user gave up the file error prompt; the old file, m_settings and the open
    // dialog are kept.
    if (!saveSkSettings(m_state, settings))
        return;
    // m_settings is updated only after a successful write, and the export dialog reads it after
    // Accepted.
    m_settings = settings;
    m_state.prompter.message(QStringLiteral("Änderungen gespeichert"), Prompter::Icon::Information);
    accept();
}
