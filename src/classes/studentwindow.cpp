/*
 * Window for classes and students: a class list, a student list, data fields txt(0) to txt(11), a
 * small and a large picture, and menus that open dialogs. Choosing a class loads it into the
 * working state's roster and fills the student list; choosing a student sets roster.currentStudent
 * and shows that student's fields and picture. A key typed into a field opens a transaction, which
 * is recorded in the working state, shows the save and cancel buttons and disables both lists
 * until saveChanges, deleteStudent or cancelTransaction closes it. m_busy is set around calls that
 * load or write classes, and selectActiveClass and the print menu's reload leave the lists alone
 * while it is set.
 */
#include "studentwindow.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "classes/classdialog.h"
#include "classes/classfile.h"
#include "classes/classmanagement.h"
#include "classes/importwizarddialog.h"
#include "classes/picturedialog.h"
#include "classes/splitcopydialog.h"
#include "classes/studentchanges.h"
#include "classes/studentlistwidget.h"
#include "classes/studentpicture.h"
#include "grades/gradelistfile.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/storabletextwidget.h"
#include "print/namelistdialog.h"
#include "print/studentprints.h"
#include "safety/newschoolyear.h"
#include "setup/basicsettingsdialog.h"
#include "state/filecatalog.h"
#include "state/guards.h"
#include "state/views.h"
#include "state/workingstate.h"

namespace {

// Put into the header field to show that the fields describe a student being admitted.
const QString kAdmission = QStringLiteral("Neuaufnahme");

// Only the fields the code addresses by name; 6 to 10 are used by number.
enum Field { Header = 0, Class = 1, Sex = 2, FirstName = 3, Surname = 4, BirthDate = 5,
             Telephone = 11 };

// The fields in the order they stand, with their labels and widths in characters (0: as wide
// as the column).
struct FieldRow
{
    // Index into m_txt and m_lbl, not the row the field stands on.
    int index;
    const char *label;
    int width;
};
// Row order differs from index order: telephone (11) stands directly after the birth date.
constexpr std::array<FieldRow, 11> kFieldRows = {{{1, "Klasse", 8},
                                                  {2, "m/w", 3},
                                                  {3, "Vorname", 0},
                                                  {4, "Nachname", 0},
                                                  {5, "Geburtsdatum", 11},
                                                  {11, "Telefon", 16},
                                                  {6, "Staatsangehörigkeit", 6},
                                                  {7, "Repetent", 6},
                                                  {8, "Religionsteilnahme", 6},
                                                  {9, "Wahlfach 1", 6},
                                                  {10, "Wahlfach 2", 6}}};
// Rows 0 to 3 go into the upper grid; row 4 onward goes into the lower grid at row minus 4.
constexpr int firstLowerRow = 4; // Geburtsdatum: the rows the large picture covers begin here

// The small picture's frame, 3 : 4 (width : height).
constexpr int pictureWidth = 120;
constexpr int pictureHeight = 160;

// These keys reach the field untouched and open no transaction.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Gray text, through the palette: a style sheet would give the label a style of its own, which
// costs noticeably at every start.
void grayText(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(palette);
}

// An entry of the class list, which keeps the designations in order without regard to case,
// the order of the class list of the working state.
class ClassEntry : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;

    // Keeps the class list sorted without regard to case while it has sorting enabled.
    bool operator<(const QListWidgetItem &other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

QString listEntry(int position, const QString &nameField)
{
    // The position is zero-padded to two digits and the name field's first character is dropped:
    // position 3 with " Huber" gives "03 Huber".
    return QStringLiteral("%1 ").arg(position, 2, 10, QLatin1Char('0')) + nameField.mid(1);
}

} // namespace

StudentWindow::StudentWindow(WorkingState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state)
{
    setObjectName(QStringLiteral("zent"));
    setWindowTitle(QStringLiteral("Schüler"));
    // Every text of the window is plain Latin script: it is drawn from the font's own glyphs
    // (kerning kept), without the complex-script shaping that makes up most of drawing a text.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    // Menus are built after the controls, and closeTransaction and clearStudentDisplay need the
    // buttons, lists, fields and picture labels to exist already.
    buildControls();
    buildMenus();
    closeTransaction();
    clearStudentDisplay();
    resize(900, 560);
    keepStorableIn(this);
}

QLineEdit *StudentWindow::makeField(int index)
{
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("txt(%1)").arg(index));
    field->installEventFilter(this);
    m_txt[index] = field;
    // The header is read-only; its text is only ever set by code.
    if (index != Header) {
        // textEdited fires only on user edits, not on setText, so showing a student opens no
        // transaction.
        connect(field, &QLineEdit::textEdited, this, &StudentWindow::openTransaction);
    }
    return field;
}

void StudentWindow::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    auto caption = [](const QString &text) {
        auto *label = new QLabel(text);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    m_lst1 = new QListWidget;
    m_lst1->setObjectName(QStringLiteral("lst1"));
    m_lst1->setSortingEnabled(true);
    m_lst1->setFixedWidth(96);
    m_lst2 = new StudentListWidget;
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setSortingEnabled(true);
    m_lst2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lst2->setFixedWidth(240);
    // Every line has the same height: the lists need not measure each line.
    m_lst1->setUniformItemSizes(true);
    m_lst2->setUniformItemSizes(true);
    // A list that gets the focus makes its first entry current without selecting it; only a
    // selection chooses.
    connect(m_lst1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_lst1->selectedItems().isEmpty())
            chooseClass(m_lst1->currentRow());
    });
    connect(m_lst2, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_lst2->selectedItems().isEmpty())
            chooseStudent(m_lst2->currentRow());
    });
    // A click on a line that is already selected changes no selection; this still chooses that
    // student again.
    connect(m_lst2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseStudent(m_lst2->row(item)); });

    auto *classColumn = new QVBoxLayout;
    classColumn->addWidget(caption(QStringLiteral("Klassen")));
    classColumn->addWidget(m_lst1);
    auto *studentColumn = new QVBoxLayout;
    studentColumn->addWidget(caption(QStringLiteral("Schüler")));
    studentColumn->addWidget(m_lst2);

    makeField(Header);
    m_txt[Header]->setReadOnly(true);
    // The header field cannot take focus, and its background takes the window colour so it reads
    // as a caption.
    m_txt[Header]->setFocusPolicy(Qt::NoFocus);
    QPalette readOnly = m_txt[Header]->palette();
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    m_txt[Header]->setPalette(readOnly);

    // The upper fields (class to surname) and, below them, the lower fields beside the picture;
    // the large picture takes the place of the lower fields.
    auto *upper = new QGridLayout;
    auto *lower = new QGridLayout;
    for (QGridLayout *grid : {upper, lower}) {
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
    }
    // Field widths are counted in widths of 'W': Klasse with 8 gets 8 such widths plus 12 pixels.
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int labelWidth = 0;
    for (int row = 0; row < int(kFieldRows.size()); ++row) {
        const FieldRow &f = kFieldRows[row];
        QGridLayout *grid = row < firstLowerRow ? upper : lower;
        const int gridRow = row < firstLowerRow ? row : row - firstLowerRow;
        QLineEdit *field = makeField(f.index);
        m_lbl[f.index] = new QLabel(QString::fromUtf8(f.label));
        m_lbl[f.index]->setObjectName(QStringLiteral("lbl(%1)").arg(f.index));
        m_lbl[f.index]->setBuddy(field);
        // The widest label becomes column 0's minimum width in both grids, so the upper and lower
        // fields line up.
        labelWidth = std::max(labelWidth, m_lbl[f.index]->sizeHint().width());
        grid->addWidget(m_lbl[f.index], gridRow, 0);
        if (f.width > 0) {
            field->setFixedWidth(charWidth * f.width + 12);
            grid->addWidget(field, gridRow, 1, Qt::AlignLeft);
        } else {
            // Fields with width 0 span columns 1 and 2, and column 2 stretches.
            grid->addWidget(field, gridRow, 1, 1, 2);
        }
    }
    // The header stands in the upper grid beside the class field, in the column that otherwise
    // stays empty in row 0.
    upper->addWidget(m_txt[Header], 0, 2);
    m_txt[Class]->setMaxLength(7);
    m_lnr = new QLabel;
    m_lnr->setObjectName(QStringLiteral("lnr"));
    grayText(m_lnr);
    // The student number goes below the last lower row: 11 rows minus 4 gives row 7, and row 8
    // takes the spare height.
    lower->addWidget(m_lnr, int(kFieldRows.size()) - firstLowerRow, 1);
    lower->setRowStretch(int(kFieldRows.size()) - firstLowerRow + 1, 1);
    for (QGridLayout *grid : {upper, lower}) {
        grid->setColumnMinimumWidth(0, labelWidth);
        grid->setColumnStretch(2, 1);
    }

    m_bild = new QLabel;
    m_bild->setObjectName(QStringLiteral("bild"));
    // The picture is scaled into the fixed 120 by 160 frame whatever its own size.
    m_bild->setFixedSize(pictureWidth, pictureHeight);
    m_bild->setScaledContents(true);
    m_bild->setFrameShape(QFrame::StyledPanel);
    m_bild->setCursor(Qt::PointingHandCursor);
    m_bild->installEventFilter(this);
    m_hint = new QLabel(QStringLiteral("Ein Klick auf das Bild vergrößert es und umgekehrt."));
    m_hint->setObjectName(QStringLiteral("hinweis"));
    grayText(m_hint);
    m_hint->setWordWrap(true);
    m_hint->setFixedWidth(pictureWidth + 40);
    m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(m_bild, 0, Qt::AlignHCenter);
    pictureColumn->addWidget(m_hint, 0, Qt::AlignHCenter);
    pictureColumn->addStretch();

    m_bildg = new QLabel;
    m_bildg->setObjectName(QStringLiteral("bildg"));
    m_bildg->setScaledContents(true);
    m_bildg->setFrameShape(QFrame::StyledPanel);
    m_bildg->setCursor(Qt::PointingHandCursor);
    m_bildg->installEventFilter(this);
    // The large picture stays hidden until enlargePicture shows it in place of the lower fields.
    m_bildg->hide();

    auto *lowerRow = new QHBoxLayout;
    lowerRow->addWidget(m_bildg, 0, Qt::AlignLeft | Qt::AlignTop);
    lowerRow->addLayout(lower, 1);
    lowerRow->addLayout(pictureColumn);

    m_ok = new QPushButton(QStringLiteral("Änderungen s&peichern"));
    // Return in a data field presses it (fieldKey); shown as the window's default.
    m_ok->setDefault(true);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_esc = new QPushButton(QStringLiteral("Abbrechen"));
    m_esc->setObjectName(QStringLiteral("esc"));
    connect(m_ok, &QPushButton::clicked, this, &StudentWindow::saveChanges);
    connect(m_esc, &QPushButton::clicked, this, &StudentWindow::cancelTransaction);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_esc);

    auto *dataColumn = new QVBoxLayout;
    dataColumn->addSpacing(fontMetrics().height() + 6);
    dataColumn->addLayout(upper);
    dataColumn->addSpacing(6);
    dataColumn->addLayout(lowerRow, 1);
    dataColumn->addLayout(buttons);

    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(classColumn);
    layout->addLayout(studentColumn);
    layout->addLayout(dataColumn, 1);
}

void StudentWindow::buildMenus()
{
    // Every action and menu gets an object name, through which entry and menu find it later.
    auto add = [](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto top = [this](const char *name, const char *caption) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu *file = top("mdatei", "&Datei");
    QAction *import = add(file, "mimport", "&Import von Klassen");
    file->addSeparator();
    QAction *close = add(file, "mschliess", "&Fenster schliessen");

    QMenu *print = top("mdrucken", "D&rucken");
    QMenu *lists = print->addMenu(QStringLiteral("&Schülerlisten"));
    lists->setObjectName(QStringLiteral("mschllist"));
    QAction *dataList = add(lists, "msdaten", "&Schülerdaten");
    QAction *nameList = add(lists, "mnamen", "&Namensliste");
    QAction *gradeGrid = add(print, "mnotlist", "&Notenlisten");

    QMenu *students = top("mschueler", "&Schüler");
    QAction *admit = add(students, "mneu", "&Neuaufnahme");
    admit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction *remove = add(students, "mlosch", "&Löschen");
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    students->addSeparator();
    QAction *pictures = add(students, "mbild", "&Bilder zuordnen");
    pictures->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    QAction *groups = add(students, "mgruppe", "&Gruppen bilden");

    QMenu *classes = top("mklassen", "&Klassen");
    QAction *newClass = add(classes, "mneukl", "&Neue Klasse/Neue Gruppe");
    QAction *changeClass = add(classes, "mklaend", "&Klassendaten ändern");
    classes->addSeparator();
    QAction *deleteClass = add(classes, "mkllosch", "Klasse &löschen");

    // Noten is an action in the menu bar itself, not a menu; like closing the window, it only
    // hides this window.
    QAction *grades = menuBar()->addAction(QStringLiteral(">&Noten"));
    grades->setObjectName(QStringLiteral("mnoten"));

    QMenu *admin = top("mverw", "&Verwaltung");
    QAction *basic = add(admin, "mgrund", "&Grundeinstellungen");
    QAction *newYear = add(admin, "mnjahr", "&Neues Schuljahr");

    connect(import, &QAction::triggered, this, [this] {
        // Importing is refused while a transaction is open; afterwards the grade list is matched
        // to the roster again.
        if (refuseDuringStudentTransaction(m_state))
            return;
        ImportWizardDialog wizard(m_state, this);
        wizard.exec();
        followRosterChange();
    });
    connect(close, &QAction::triggered, this, &QWidget::hide);
    connect(grades, &QAction::triggered, this, &QWidget::hide);
    connect(admit, &QAction::triggered, this, &StudentWindow::startAdmission);
    connect(remove, &QAction::triggered, this, &StudentWindow::deleteStudent);
    connect(newClass, &QAction::triggered, this, &StudentWindow::newClass);
    connect(changeClass, &QAction::triggered, this, &StudentWindow::changeClassData);
    connect(deleteClass, &QAction::triggered, this, &StudentWindow::deleteActiveClass);
    connect(basic, &QAction::triggered, this, &StudentWindow::showBasicSettings);
    // The lists read the class file again; the window then shows what it holds.
    auto afterReload = [this] {
        if (m_busy)
            return;
        const int current = m_state.roster.currentStudent;
        fillStudentList();
        // Blocked so that making the row current does not reach chooseStudent; showStudent is
        // called directly instead.
        const QSignalBlocker blocker(m_lst2);
        if (current >= 1 && current <= m_state.roster.count)
            m_lst2->setCurrentRow(current - 1);
        showStudent();
    };
    connect(dataList, &QAction::triggered, this, [this, afterReload] {
        printStudentDataList(m_state);
        afterReload();
    });
    connect(nameList, &QAction::triggered, this, [this, afterReload] {
        openNameList(m_state, this);
        afterReload();
    });
    // Printing the grade grid needs no reload of the window.
    connect(gradeGrid, &QAction::triggered, this, [this] { printClassGradeGrid(m_state); });
    connect(newYear, &QAction::triggered, this, &StudentWindow::startNewYear);
    connect(groups, &QAction::triggered, this, &StudentWindow::formGroups);
    connect(pictures, &QAction::triggered, this, &StudentWindow::assignPictures);
}

QAction *StudentWindow::entry(const QString &name) const
{
    // Returns the action whose object name is given, such as "mneu" for the admission; null when
    // there is none.
    return findChild<QAction *>(name);
}

QMenu *StudentWindow::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

void StudentWindow::refreshClassList()
{
    // The class list of the working state is read again before it is shown.
    reloadClassList(m_state);
    showClassList();
}

void StudentWindow::showClassList()
{
    {
        const QSignalBlocker blocker(m_lst1);
        m_lst1->clear();
        // The class list is sorted already: the sorted list takes it in that order at once
        // instead of sorting it anew at every entry.
        m_lst1->setSortingEnabled(false);
        for (const QString &designation : std::as_const(m_state.classList))
            m_lst1->addItem(new ClassEntry(designation));
        m_lst1->setSortingEnabled(true);
    }
    {
        const QSignalBlocker blocker(m_lst2);
        // A freshly shown class list has no student list until a class is chosen.
        m_lst2->clear();
    }
    markActiveClass();
    update();
}

void StudentWindow::clearStudentFields()
{
    {
        const QSignalBlocker blocker(m_lst2);
        m_lst2->clear();
    }
    clearStudentDisplay();
}

void StudentWindow::clearStudentSelection()
{
    // During a transaction the chosen student and the typed fields stay as they are.
    if (transactionOpen())
        return;
    {
        const QSignalBlocker blocker(m_lst2);
        m_lst2->clearSelection();
        // The current row is removed without touching the selection, which was just cleared.
        m_lst2->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
    clearStudentDisplay();
}

void StudentWindow::markActiveClass()
{
    // Signals are blocked so that marking the class does not reach chooseClass and load it again.
    const QSignalBlocker blocker(m_lst1);
    m_lst1->clearSelection();
    // Nothing stays current when the active class is not in the list.
    m_lst1->setCurrentRow(-1);
    for (int i = 0; i < m_lst1->count(); ++i) {
        QListWidgetItem *item = m_lst1->item(i);
        // Designations are compared without regard to case.
        if (item->text().compare(m_state.activeClass, Qt::CaseInsensitive) == 0) {
            m_lst1->setCurrentItem(item);
            break;
        }
    }
}

void StudentWindow::selectActiveClass()
{
    markActiveClass();
    if (!m_busy && !transactionOpen()) {
        fillStudentList();
        clearStudentDisplay();
    }
}

void StudentWindow::fillStudentList()
{
    {
        const QSignalBlocker blocker(m_lst2);
        m_lst2->clear();
        const ClassRoster &roster = m_state.roster;
        // The zero-padded position keeps the sorted list in roster order for positions 1 to 99, so
        // row s-1 holds student s.
        for (int s = 1; s <= roster.count; ++s)
            m_lst2->addItem(listEntry(s, roster.students[s].nameField));
    }
    markActiveClass();
}

void StudentWindow::clearStudentDisplay()
{
    for (QLineEdit *field : m_txt)
        field->clear();
    m_lnr->clear();
    showPicture(QString());
}

void StudentWindow::showStudent()
{
    const ClassRoster &roster = m_state.roster;
    const int s = roster.currentStudent;
    // With no student chosen (0) or an out-of-range number, the fields are emptied.
    if (s < 1 || s > roster.count) {
        clearStudentDisplay();
        return;
    }
    const StudentRecord &record = roster.students[s];
    // The name field is split into sex letter, first name and surname for the three fields.
    const StudentName name = splitStudentName(m_state, false);
    m_txt[Header]->setText(roster.classHeader);
    m_txt[Class]->setText(m_state.activeClass);
    m_txt[Sex]->setText(name.sex);
    m_txt[FirstName]->setText(name.firstName);
    m_txt[Surname]->setText(name.surname);
    m_txt[BirthDate]->setText(record.birthDate);
    m_txt[6]->setText(record.nationality);
    m_txt[7]->setText(record.repeater);
    m_txt[8]->setText(record.religion);
    m_txt[9]->setText(record.elective1);
    m_txt[10]->setText(record.elective2);
    m_txt[Telephone]->setText(record.telephone);
    m_lnr->setText(record.studentNumber);
    showPicture(record.studentNumber);
}

void StudentWindow::showStudentData(int student)
{
    // The window comes to the front even when the transaction refuses the request, so the open
    // transaction is seen.
    show();
    raise();
    activateWindow();
    if (refuseDuringStudentTransaction(m_state))
        return;
    // A list of another length belongs to another roster and is filled anew.
    if (m_lst2->count() != m_state.roster.count)
        fillStudentList();
    if (student < 1 || student > m_state.roster.count)
        return;
    {
        // The row is made current with signals blocked, and the student is chosen explicitly
        // afterwards.
        const QSignalBlocker blocker(m_lst2);
        m_lst2->clearSelection();
        m_lst2->setCurrentRow(student - 1);
    }
    chooseStudent(student - 1);
}

void StudentWindow::focusTransaction()
{
    show();
    raise();
    activateWindow();
    // Focus goes to the cancel button of the open transaction.
    m_esc->setFocus();
}

bool StudentWindow::transactionOpen() const
{
    return m_state.studentTransactionOpen;
}

void StudentWindow::chooseClass(int row)
{
    if (row < 0 || transactionOpen())
        return;
    m_busy = true;
    // The class is taken from the row's text and loaded while m_busy is set, so reload handlers do
    // nothing meanwhile.
    m_state.activeClass = m_lst1->item(row)->text();
    loadClass(m_state);
    m_busy = false;
    fillStudentList();
    clearStudentDisplay();
    // A new roster may change which grade list fits; the grade view is refreshed when
    // rematchGradeList says so.
    followRosterChange();
}

void StudentWindow::followRosterChange()
{
    if (rematchGradeList(m_state))
        m_state.views->showGradeList();
}

void StudentWindow::chooseStudent(int row)
{
    if (row < 0 || transactionOpen())
        return;
    // List rows count from 0, students from 1.
    m_state.roster.currentStudent = row + 1;
    showStudent();
}

int StudentWindow::fieldIndex(QObject *object) const
{
    for (int i = 0; i < int(m_txt.size()); ++i) {
        if (m_txt[i] == object)
            return i;
    }
    return -1;
}

bool StudentWindow::fieldKey(int index, QKeyEvent *key)
{
    // Returning false lets the field handle the key itself.
    if (index == Header || isNavigationKey(key->key()))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Return saves the open transaction; without one there is nothing to save.
        if (transactionOpen() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            m_ok->click();
        // Return is swallowed even when nothing is saved, so it never reaches the field or the
        // window.
        return true;
    }
    // Any other key opens the transaction before the field processes it.
    openTransaction();
    if (index != Sex)
        return false;
    // The sex field takes m or w, which replaces its text and moves on; any other key empties it.
    const QString letter = key->text().toLower();
    if (letter == QLatin1String("m") || letter == QLatin1String("w")) {
        m_txt[Sex]->setText(letter);
        m_txt[FirstName]->setFocus();
    } else {
        m_txt[Sex]->clear();
    }
    return true;
}

bool StudentWindow::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldIndex(watched);
    // Queued so the selection is made after the field has handled the focus change itself, which
    // would otherwise replace it.
    if (index >= 0 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txt[index], &QLineEdit::selectAll);
    if (index >= 0 && event->type() == QEvent::KeyPress)
        return fieldKey(index, static_cast<QKeyEvent *>(event));
    // A click toggles between the small and the large picture.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_bild) {
            enlargePicture();
            return true;
        }
        if (watched == m_bildg) {
            shrinkPicture();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void StudentWindow::closeEvent(QCloseEvent *event)
{
    // The window frame's close box only hides the window.
    event->ignore();
    hide();
}

void StudentWindow::openTransaction()
{
    if (transactionOpen())
        return;
    m_state.studentTransactionOpen = true;
    m_ok->show();
    m_esc->show();
    // While editing, no other class or student can be chosen.
    m_lst1->setEnabled(false);
    m_lst2->setEnabled(false);
}

void StudentWindow::closeTransaction()
{
    // Also used at construction, where no transaction was open yet.
    m_state.studentTransactionOpen = false;
    m_ok->hide();
    m_esc->hide();
    m_lst1->setEnabled(true);
    m_lst2->setEnabled(true);
}

void StudentWindow::cancelTransaction()
{
    closeTransaction();
    // The list may show another class than the loaded one: a class loaded from elsewhere during
    // the transaction is listed now.
    const ClassRoster &roster = m_state.roster;
    // The list matches the roster only when it has its length and every line equals the entry the
    // roster gives.
    bool listed = m_lst2->count() == roster.count;
    for (int s = 1; listed && s <= roster.count; ++s)
        listed = m_lst2->item(s - 1)->text() == listEntry(s, roster.students[s].nameField);
    if (!listed) {
        fillStudentList();
        // A newly listed roster has no chosen student.
        m_state.roster.currentStudent = 0;
    }
    // The fields show what is stored, nothing typed.
    showStudent();
    const int current = m_state.roster.currentStudent;
    // Signals are blocked so restoring the row does not choose the student again.
    const QSignalBlocker blocker(m_lst2);
    if (current >= 1 && current <= roster.count)
        m_lst2->setCurrentRow(current - 1);
}

void StudentWindow::saveChanges()
{
    StudentFieldTexts fields;
    for (int i = 0; i < int(fields.size()); ++i)
        fields[i] = m_txt[i]->text();
    m_busy = true;
    // The callback opens the class dialog to create the typed class; it reports success only when
    // the dialog was accepted and its result is 0.
    const StudentSaveResult result = saveStudentChanges(
        m_state, fields, [this](const QString &designation) {
            ClassDialog dialog(m_state, ClassDialogMode::Create, designation, this);
            return dialog.exec() == QDialog::Accepted && m_state.dialogResult == 0;
        });
    m_busy = false;
    followRosterChange();
    // A finished save shows the active class's list with empty fields and ends the transaction.
    if (result.finished) {
        fillStudentList();
        clearStudentDisplay();
        closeTransaction();
        return;
    }
    // Fields are updated only where the save changed their text, so unchanged fields keep their
    // cursor; setText opens no transaction.
    for (int i = 0; i < int(fields.size()); ++i) {
        if (m_txt[i]->text() != fields[i])
            m_txt[i]->setText(fields[i]);
    }
    // The field the save stopped on gets the focus so the user can correct it.
    if (result.focusField >= 0)
        m_txt[result.focusField]->setFocus();
}

void StudentWindow::startAdmission()
{
    // Setting the texts opens no transaction; the first key typed into a field does.
    m_txt[Header]->setText(kAdmission);
    if (!m_state.activeClass.isEmpty()) {
        m_txt[Class]->setText(m_state.activeClass);
        m_txt[Sex]->setFocus();
    } else {
        m_txt[Class]->setFocus();
    }
}

void StudentWindow::deleteStudent()
{
    ClassRoster &roster = m_state.roster;
    // Deletion needs a chosen student within the roster.
    if (roster.currentStudent < 1 || roster.currentStudent > roster.count) {
        m_state.prompter.message(QStringLiteral("Kein Schüler gewählt!"),
                                 Prompter::Icon::Information);
        return;
    }
    // Asked about the name without the name field's first character.
    const QString name = roster.students[roster.currentStudent].nameField.mid(1);
    const auto answer = m_state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo,
                                             QStringLiteral("Löschen"),
                                             name + QStringLiteral("\nLöschen?"),
                                             Prompter::Answer::No);
    if (answer != Prompter::Answer::Yes)
        return;
    m_busy = true;
    removeStudent(m_state);
    if (!saveClass(m_state))
        loadClass(m_state); // the file still holds him: show what it holds
    m_busy = false;
    followRosterChange();
    fillStudentList();
    clearStudentDisplay();
    // A deletion also ends any open transaction.
    closeTransaction();
}

void StudentWindow::newClass()
{
    const QString previous = m_state.activeClass;
    const QString previousHeader = m_state.roster.classHeader;
    // The dialog starts without an active class or header; both are restored if it is cancelled.
    m_state.activeClass.clear();
    m_state.roster.classHeader.clear();
    m_busy = true;
    ClassDialog dialog(m_state, ClassDialogMode::New, QString(), this);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (!confirmed) {
        // Nothing was changed: the class shown before stays active.
        m_state.activeClass = previous;
        m_state.roster.classHeader = previousHeader;
    } else if (m_state.dialogResult != 0) {
        // The new class's file could not be written; the roster had been emptied for it.
        m_state.activeClass = previous;
        // With no class active before, the roster is unloaded; otherwise the previous class is
        // loaded again.
        if (previous.isEmpty())
            unloadClass(m_state);
        else
            loadClass(m_state);
    }
    m_busy = false;
    fillStudentList();
    // Only after a confirmed dialog are the fields emptied; a cancelled one leaves them as they
    // were.
    if (confirmed)
        clearStudentDisplay();
}

void StudentWindow::changeClassData()
{
    if (m_state.activeClass.isEmpty()) {
        m_state.prompter.message(QStringLiteral("Keine Klasse aktiv!"), Prompter::Icon::Information);
        return;
    }
    // The chosen student is remembered so their row and the new header can be shown after the
    // dialog.
    const int current = m_state.roster.currentStudent;
    m_busy = true;
    ClassDialog dialog(m_state, ClassDialogMode::Change, QString(), this);
    dialog.exec();
    m_busy = false;
    fillStudentList();
    if (current >= 1 && current <= m_state.roster.count) {
        const QSignalBlocker blocker(m_lst2);
        m_lst2->setCurrentRow(current - 1);
        m_txt[Header]->setText(m_state.roster.classHeader);
    }
}

void StudentWindow::deleteActiveClass()
{
    m_busy = true;
    deleteClass(m_state);
    m_busy = false;
    // The display is cleared only when the class is really gone; a refused or failed deletion
    // leaves it as it is.
    if (findClass(m_state) < 0) {
        m_state.roster.currentStudent = 0;
        clearStudentFields();
    }
}

void StudentWindow::assignPictures()
{
    // Pictures belong to the students of real classes; a group's members have theirs there.
    if (m_state.activeClass.isEmpty() || findClass(m_state) < 0
        || Numbers::numericValue(m_state.activeClass) <= 0) {
        m_state.prompter.message(QStringLiteral("Keine Klasse gewählt."), Prompter::Icon::Information);
        return;
    }
    openPictureDialog();
}

void StudentWindow::openPictureDialog()
{
    PictureDialog dialog(m_state, this);
    dialog.exec();
    // The dialog may have replaced pictures, so the chosen student's picture is read again.
    reloadPicture();
}

void StudentWindow::reloadPicture()
{
    const ClassRoster &roster = m_state.roster;
    const int s = roster.currentStudent;
    showPicture(s >= 1 && s <= roster.count ? roster.students[s].studentNumber : QString());
}

void StudentWindow::formGroups()
{
    if (refuseDuringStudentTransaction(m_state))
        return;
    QList<int> marked;
    // Selected rows become student numbers from 1, sorted because selectedItems follows the order
    // of selection.
    for (const QListWidgetItem *item : m_lst2->selectedItems())
        marked << m_lst2->row(item) + 1;
    std::sort(marked.begin(), marked.end());
    m_busy = true;
    SplitCopyDialog dialog(m_state, marked, this);
    // Only an accepted dialog has loaded another roster.
    const bool started = dialog.exec() == QDialog::Accepted;
    m_busy = false;
    followRosterChange();
    if (started) {
        // The roster was loaded anew: the list shows it, and no student of the old list stays
        // chosen.
        m_state.roster.currentStudent = 0;
        fillStudentList();
        clearStudentDisplay();
    }
}

void StudentWindow::startNewYear()
{
    if (refuseDuringStudentTransaction(m_state))
        return;
    m_busy = true;
    // m_busy keeps reload handlers out while the new school year is set up.
    startNewSchoolYear(m_state);
    m_busy = false;
}

void StudentWindow::showBasicSettings()
{
    BasicSettingsDialog dialog(m_state, this);
    dialog.exec();
}

void StudentWindow::showPicture(const QString &studentNumber)
{
    const QImage picture = loadStudentPicture(m_state, studentNumber);
    // m_hasPicture decides whether a click may enlarge and whether the hint shows.
    m_hasPicture = !picture.isNull();
    if (!m_hasPicture) {
        m_bild->clear();
        m_bildg->clear();
        // Without a picture, the large view is closed and the lower fields shown again.
        shrinkPicture();
        m_hint->hide();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(picture);
    m_bild->setPixmap(pixmap);
    m_bildg->setPixmap(pixmap);
    // The hint shows only while the small picture is visible, not while the large one is.
    m_hint->setVisible(m_bild->isVisibleTo(this));
}

void StudentWindow::enlargePicture()
{
    if (!m_hasPicture)
        return;
    // The large picture covers the lower fields, in the small one's proportions.
    const int top = m_lbl[BirthDate]->mapTo(centralWidget(), QPoint(0, 0)).y();
    const int bottom = centralWidget()->height() - 12;
    // The large picture is never smaller than the small one's 160 pixels.
    const int height = std::max(bottom - top, pictureHeight);
    m_bildg->setFixedSize(height * pictureWidth / pictureHeight, height);
    // Indices 5 to 11 are exactly the fields of the lower grid, which the large picture covers.
    for (int i = BirthDate; i <= Telephone; ++i) {
        m_txt[i]->hide();
        m_lbl[i]->hide();
    }
    m_lnr->hide();
    m_hint->hide();
    m_bild->hide();
    m_bildg->show();
}

void StudentWindow::shrinkPicture()
{
    m_bildg->hide();
    for (int i = BirthDate; i <= Telephone; ++i) {
        m_txt[i]->show();
        m_lbl[i]->show();
    }
    m_lnr->show();
    m_bild->show();
    // The hint comes back only when there is a picture to click.
    m_hint->setVisible(m_hasPicture);
}
