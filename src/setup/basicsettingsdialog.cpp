/*
 * Builds the basic-settings dialog, fills its boxes from the current settings and, on
 * "&Einstellungen speichern", hands what was typed to applyBasicSettings. Each line edit is made
 * by box(), which files it in m_txt under its index: 0 is the school year, 1 to 3 the school data,
 * 4 to 8 the levels, 10 to 12 and 13 to 14 the elective codes. input() reads the boxes back
 * through those same indices. The event filter selects a box's text on focus and gives the
 * school-year box its own two-key typing.
 */
#include "basicsettingsdialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qtdialogs.h"
#include "platform/storabletextwidget.h"
#include "state/settings.h"
#include "state/workingstate.h"

BasicSettingsDialog::BasicSettingsDialog(WorkingState &state, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ygrund"));
    setWindowTitle(QStringLiteral("Grundeinstellungen"));
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowContextHelpButtonHint);

    auto *grid = new QGridLayout;
    auto label = [](const QString &text) { return new QLabel(text); };

    auto *yearRow = new QHBoxLayout;
    // Every box must be created before the filling below, because m_txt gets its entries only
    // inside box().
    yearRow->addWidget(box(0, 3));
    m_followingYear = new QLabel;
    m_followingYear->setObjectName(QStringLiteral("lbl(0)"));
    yearRow->addWidget(m_followingYear);
    yearRow->addStretch();
    grid->addWidget(label(QStringLiteral("Schuljahr:")), 0, 0);
    grid->addLayout(yearRow, 0, 1);
    grid->addWidget(label(QStringLiteral("Name der Schule:")), 1, 0);
    grid->addWidget(box(1), 1, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Straße:")), 2, 0);
    grid->addWidget(box(2), 2, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("PLZ Ort:")), 3, 0);
    grid->addWidget(box(3), 3, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Unterste Klassenstufe:")), 4, 0);
    grid->addWidget(box(4, 3), 4, 1);
    grid->addWidget(label(QStringLiteral("Oberste Klassenstufe:")), 5, 0);
    grid->addWidget(box(5, 3), 5, 1);
    grid->addWidget(label(QStringLiteral("Klassenstufe Beginn Ethik")), 6, 0);
    grid->addWidget(box(6, 3), 6, 1);
    grid->addWidget(label(QStringLiteral("Klassenstufe Beginn Wahlfach 1")), 7, 0);
    grid->addWidget(box(7, 3), 7, 1);
    grid->addWidget(label(QStringLiteral("WF1")), 7, 2);
    grid->addWidget(box(10, 4), 7, 3);
    grid->addWidget(label(QStringLiteral("WF2")), 7, 4);
    grid->addWidget(box(11, 4), 7, 5);
    grid->addWidget(label(QStringLiteral("WF3")), 7, 6);
    grid->addWidget(box(12, 4), 7, 7);
    grid->addWidget(label(QStringLiteral("Klassenstufe Beginn Wahlfach 2")), 8, 0);
    grid->addWidget(box(8, 3), 8, 1);
    grid->addWidget(label(QStringLiteral("WF1")), 8, 2);
    grid->addWidget(box(13, 4), 8, 3);
    grid->addWidget(label(QStringLiteral("WF2")), 8, 4);
    grid->addWidget(box(14, 4), 8, 5);

    auto *sortBox = new QGroupBox(QStringLiteral("Sortierung der Schülernamen:"));
    auto *sortLayout = new QVBoxLayout(sortBox);
    auto *sortGroup = new QButtonGroup(this);
    const std::array<QString, 3> sortCaptions = {QStringLiteral("keine Berücksichtigung des Geschlechts"),
                                                 QStringLiteral("Mädchen zuerst"),
                                                 QStringLiteral("Jungen zuerst")};
    // Each button's id in the group is its index, the same value that sortOrder holds for that
    // order.
    for (int i = 0; i < 3; ++i) {
        m_op[i] = new QRadioButton(sortCaptions[i]);
        m_op[i]->setObjectName(QStringLiteral("op(%1)").arg(i));
        sortGroup->addButton(m_op[i], i);
        sortLayout->addWidget(m_op[i]);
    }

    m_ok = new QPushButton(QStringLiteral("&Einstellungen speichern"));
    m_ok->setObjectName(QStringLiteral("ok"));
    makeDefaultButton(this, m_ok);
    m_esc = new QPushButton(QStringLiteral("&Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    connect(m_ok, &QPushButton::clicked, this, &BasicSettingsDialog::save);
    connect(m_esc, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(sortBox);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);

    auto *main = new QHBoxLayout(this);
    main->addLayout(grid, 3);
    main->addLayout(buttons, 1);

    // The boxes are filled only here, after the whole layout has been built, so every m_txt index
    // written below already holds an edit.
    const BasicSettingsInput values = basicSettingsOf(state);
    m_txt[0]->setText(values.schoolYear);
    for (int i = 0; i < 3; ++i)
        m_txt[1 + i]->setText(values.schoolData[i]);
    for (int i = 0; i < 5; ++i)
        m_txt[4 + i]->setText(values.levels[i]);
    for (int i = 0; i < 3; ++i)
        m_txt[10 + i]->setText(values.electiveOne[i]);
    for (int i = 0; i < 2; ++i)
        m_txt[13 + i]->setText(values.electiveTwo[i]);
    m_followingYear->setText(QLatin1Char('/') + Settings::followingYear(values.schoolYear));
    // The range check keeps the index inside m_op. With any other stored value no button is
    // checked, and input() then returns the struct's default order 1.
    if (values.sortOrder >= 0 && values.sortOrder <= 2)
        m_op[values.sortOrder]->setChecked(true);
    keepStorableIn(this);
}

QLineEdit *BasicSettingsDialog::box(int index, int width)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("txt(%1)").arg(index));
    edit->setFrame(false);
    // The width is counted in widths of the letter 'W' plus 8 pixels. For example, width 3 gives
    // three 'W' advances plus 8, and width 4 gives four plus 8.
    if (width > 0)
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * width + 8);
    // The dialog filters each box's events, so eventFilter sees its focus changes and, for the
    // school-year box, its keys.
    edit->installEventFilter(this);
    m_txt[index] = edit;
    return edit;
}

void BasicSettingsDialog::hideCancelButton()
{
    m_esc->hide();
}

BasicSettingsInput BasicSettingsDialog::input() const
{
    BasicSettingsInput values;
    values.schoolYear = m_txt[0]->text();
    for (int i = 0; i < 3; ++i)
        values.schoolData[i] = m_txt[1 + i]->text();
    for (int i = 0; i < 5; ++i)
        values.levels[i] = m_txt[4 + i]->text();
    for (int i = 0; i < 3; ++i)
        values.electiveOne[i] = m_txt[10 + i]->text();
    for (int i = 0; i < 2; ++i)
        values.electiveTwo[i] = m_txt[13 + i]->text();
    // When no button is checked, sortOrder keeps its default of 1.
    for (int i = 0; i < 3; ++i) {
        if (m_op[i]->isChecked())
            values.sortOrder = static_cast<qint16>(i);
    }
    return values;
}

void BasicSettingsDialog::updateFollowingYear()
{
    m_followingYear->setText(QLatin1Char('/') + Settings::followingYear(m_txt[0]->text()));
}

bool BasicSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // selectAll is queued to the event loop, so it runs after the focus-in event has been handled.
    // Any cursor placement made by the focus change therefore cannot undo the selection.
    if (edit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    // A key that types something is taken over whenever the box holds fewer than three characters.
    // With one character, the key is appended and the following-year label is updated. With none
    // or two, the key replaces the text. For example, "24" followed by typing 2 gives "2", then
    // typing 5 gives "25" with the label refreshed. The label is not refreshed after the replacing
    // key.
    if (edit == m_txt[0] && event->type() == QEvent::KeyPress) {
        // The school year box takes two keys: the first replaces, the second completes it.
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        const qsizetype length = edit->text().size();
        const int code = key->key();
        // Tab, Enter and Esc belong to the dialog; Delete types nothing and edits the box.
        const bool notTyped = code == Qt::Key_Tab || code == Qt::Key_Backtab
            || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Escape
            || code == Qt::Key_Delete;
        // These keys get the box's normal handling: keys that type nothing, the dialog's own keys,
        // and any key while the box holds three or more characters (for example "2024").
        if (typed.isEmpty() || notTyped || length >= 3)
            return false;
        if (length == 1) {
            edit->setText(edit->text() + typed);
            updateFollowingYear();
        } else {
            edit->setText(typed);
        }
        // Returning true consumes the key, so the box does not also insert the character itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BasicSettingsDialog::save()
{
    // The boxes are read before accept(), and applyBasicSettings then works on that copy after the
    // dialog has closed.
    const BasicSettingsInput values = input();
    accept();
    applyBasicSettings(m_state, values);
}
