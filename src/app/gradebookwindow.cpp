/*
 * Builds and runs the main grade book window: the year's grade lists, the students of the open
 * list, and up to three test columns, each with its "Neue Note" button, plus the menus that lead
 * to the dialogs and prints. Choosing a grade-list line loads its class and list into the shared
 * working state. Most menu actions first bind the open list through bindGradeList and act only if
 * that succeeds. An event filter turns right clicks into popups, double clicks and Enter into
 * opening a student or test, and resizes into a new column layout. MainViews passes view updates
 * on to this window and the student window.
 */
#include "gradebookwindow.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QThread>

#include "classes/classfile.h"
#include "classes/importwizarddialog.h"
#include "classes/picturedialog.h"
#include "classes/studentlistwidget.h"
#include "classes/studentwindow.h"
#include "final/finalgradedialog.h"
#include "grades/arithmetic.h"
#include "grades/dynamicparametersdialog.h"
#include "grades/gradelistdialog.h"
#include "grades/gradelistdisplay.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "grades/pointstabledialog.h"
#include "help/shortguidewindow.h"
#include "help/tipswindow.h"
#include "plans/syllabuswindow.h"
#include "plans/timetablewindow.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/sibling.h"
#include "print/gradelistprints.h"
#include "print/overallcsvdialog.h"
#include "print/overalllist.h"
#include "print/parentletters.h"
#include "print/printerchoicedialog.h"
#include "print/prognosisdialog.h"
#include "print/statisticsdialog.h"
#include "print/tendencydialog.h"
#include "print/testsheetsdialog.h"
#include "print/workprotocol.h"
#include "safety/backupdialog.h"
#include "safety/newschoolyear.h"
#include "safety/reconciledialog.h"
#include "setup/basicsettingsdialog.h"
#include "state/filecatalog.h"
#include "state/guards.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"

namespace {

// Design sizes are in twips; 15 twips make a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    // Integer division drops the remainder: 375 twips give 25 pixels and 7485 give 499.
    return twips / 15;
}

// The height of a label of the window, in pixels.
constexpr int labelHeight = px(375);
// The top of the "Neue Note" buttons, in pixels.
constexpr int buttonTop = px(360);
// A display line of the list of grade lists ends with the file name, which is never longer.
constexpr int fileNameLength = 15;
// The blanks between the class designation and the file name of a display line.
constexpr int linePadding = 50;

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Both the main Return key and the keypad Enter count as Enter.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Paints a line of the list of grade lists without its blanks and file name when they lie
// beyond the list's visible width anyway: laying that part out would cost more than the rest of
// the line.
class GradeListLineDelegate : public QStyledItemDelegate
{
public:
    // The delegate is parented to the list, which therefore deletes it; it keeps the list so it
    // can read the viewport's width.
    explicit GradeListLineDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    // Each line is drawn with one text layout: the panel (selection, hover) from the style, the
    // visible part of the text, and the focus frame. The general item drawing would lay the text
    // out twice, once to measure and once to draw it, for every visible line of a long list.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The copy is filled from the model, so its text, font, palette and state are those of
        // this item.
        QStyleOptionViewItem line = option;
        initStyleOption(&line, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &line, painter, widget);

        // The file name follows the title, the designation and 50 blanks, so it starts no earlier
        // than the width of 50 blanks from the line's left edge. With 4-pixel blanks and a left
        // edge at 0, that is 200 pixels.
        const int tailStart =
            line.rect.left() + line.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * linePadding;
        // If even that earliest start lies past the viewport, the blanks and the file name cannot
        // be seen and are dropped; otherwise the full text is drawn.
        const QString text = tailStart >= m_list->viewport()->width() ? visiblePart(line.text)
                                                                       : line.text;
        // The text keeps the style's focus-frame margin plus one pixel on each side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = line.rect.adjusted(margin, 0, -margin, 0);
        // Disabled items use the disabled colours; enabled ones use the normal or the inactive
        // group, depending on whether the window is active.
        const QPalette::ColorGroup group = !(line.state & QStyle::State_Enabled)
            ? QPalette::Disabled
            : (line.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive);
        painter->save();
        painter->setFont(line.font);
        // A selected line takes the highlighted-text colour, so it can be read against the
        // selection panel drawn above.
        painter->setPen(line.palette.color(group, line.state & QStyle::State_Selected
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        painter->drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine),
                          text);
        painter->restore();

        // The focus frame is drawn last, on top of the text.
        if (line.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Assigning the base part copies the line's rectangle, state and palette into the
            // focus option before its own fields are set.
            focus.QStyleOption::operator=(line);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &line, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = line.palette.color(
                group, line.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }

private:
    QListWidget *m_list;

    // The line up to the blanks before its file name.
    static QString visiblePart(const QString &text)
    {
        // Cuts at the last blank, then steps back over the blanks before it. "Mathe 7a" with 50
        // blanks and "n7a.n24" gives "Mathe 7a", and a line without any blank stays whole.
        const qsizetype lastBlank = text.lastIndexOf(QLatin1Char(' '));
        if (lastBlank < 0)
            return text;
        qsizetype end = lastBlank;
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        return text.left(end);
    }
};

// One menu entry as plain literals: the object name that entry() later finds it by, and its
// caption.
struct MenuEntry
{
    const char *name;
    const char *caption; // "-" for a separator
};

} // namespace

GradeBookWindow::GradeBookWindow(WorkingState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state)
{
    setObjectName(QStringLiteral("ynot"));
    // Every text of the window is plain Latin script: it is drawn from the font's own glyphs
    // (kerning kept), without the complex-script shaping that makes up most of drawing a text.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    // Size and place come from design twips: 11490 × 7485 twips give 766 × 499 pixels.
    resize(px(11490), px(7485));
    move(px(285), px(870));
    // The order matters: wireGradeLists connects the lists made by buildControls and looks up and
    // enables entries that buildMenus created and partly disabled. The sibling check below shows
    // entries that buildMenus hid.
    buildControls();
    buildMenus();
    wireGradeLists();
    // With the sibling present, the picture entry and its separator, hidden in buildMenus, are
    // shown.
    if (m_state.siblingPresent) {
        entry(QStringLiteral("bildzu"))->setVisible(true);
        entry(QStringLiteral("bildzus"))->setVisible(true);
    }
    // The window starts with no grade list shown: the lists are empty, the columns hidden and the
    // dependent entries updated.
    resetGradeColumns();
}

void GradeBookWindow::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto makeLabel = [central](int index, const QString &text) {
        auto *label = new QLabel(text, central);
        // Labels are named "lbl(i)" after their index and aligned to the top left.
        label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    m_lbl[0] = makeLabel(0, QStringLiteral("Notenliste"));
    m_lbl[0]->setGeometry(px(240), px(120), px(1455), px(255));
    m_lst = new QListWidget(central);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->setSortingEnabled(true);
    m_lst->setGeometry(px(240), px(360), px(1935), px(6690));
    m_lbl[1] = makeLabel(1, QStringLiteral("Schüler"));
    m_lbl[1]->setGeometry(px(2160), px(120), px(1455), px(375));
    m_lst2 = new StudentListWidget(central);
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setGeometry(px(2160), px(360), px(2655), px(6690));
    // Labels 2 to 4 head the three grade columns; only their size is set here, and
    // layoutGradeColumns places them with the buttons and lists.
    for (int k = 0; k < 3; ++k) {
        m_lbl[k + 2] = makeLabel(k + 2, QStringLiteral("Noten"));
        m_lbl[k + 2]->resize(px(1455), labelHeight);
        m_neuno[k] = new QPushButton(QStringLiteral("Neue Note"), central);
        m_neuno[k]->setObjectName(QStringLiteral("neuno(%1)").arg(k));
        m_lst3[k] = new QListWidget(central);
        m_lst3[k]->setObjectName(QStringLiteral("lst3(%1)").arg(k));
        // Key presses reach the list itself and mouse events reach its viewport, so both are
        // filtered.
        m_lst3[k]->installEventFilter(this);
        m_lst3[k]->viewport()->installEventFilter(this);
    }
    // The file name at the end of a line stays out of sight; right clicks open popups only.
    m_lst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lst->setTextElideMode(Qt::ElideNone);
    m_lst->setItemDelegate(new GradeListLineDelegate(m_lst));
    // Every line has the same height: the lists need not measure each line.
    for (QListWidget *list : {m_lst, m_lst2, m_lst3[0], m_lst3[1], m_lst3[2]})
        list->setUniformItemSizes(true);
    // These two lists never get context menu events; their viewport filter opens the popups on a
    // right click instead.
    for (QListWidget *list : {m_lst, m_lst2}) {
        list->setContextMenuPolicy(Qt::PreventContextMenu);
        list->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
        list->viewport()->installEventFilter(this);
    }
    // The student list itself is filtered for Enter, which opens the student's grades.
    m_lst2->installEventFilter(this);
    // The central widget is filtered for its resizes, which lay out the columns again.
    central->installEventFilter(this);
}

QAction *GradeBookWindow::addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    // Each action gets its object name, so entry() can find it with findChild.
    action->setObjectName(name);
    return action;
}

void GradeBookWindow::addSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
}

void GradeBookWindow::buildMenus()
{
    // A caption of "-" makes a named separator; any other caption makes an entry with that object
    // name.
    auto fill = [this](QMenu *menu, std::initializer_list<MenuEntry> entries) {
        for (const MenuEntry &e : entries) {
            const QString caption = QString::fromUtf8(e.caption);
            if (caption == QLatin1String("-"))
                addSeparator(menu, QString::fromLatin1(e.name));
            else
                addEntry(menu, QString::fromLatin1(e.name), caption);
        }
    };
    auto topMenu = [this](const char *name, const char *caption) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(caption));
        // Top menus get object names too, so menu() can find them; "nl" doubles as the popup over
        // the list of grade lists.
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    fill(topMenu("yndat", "&Datei"),
         {{"mimport", "&Import von Klassen"}, {"endnote1", "&Export der Zeugnisnoten"},
          {"sep1", "-"}, {"ysich", "&Sicherung"}, {"yruck", "&Rücklesen"}, {"x3", "-"},
          {"yabgl", "Daten&abgleich"}, {"x4", "-"}, {"yende", "&Beenden"}});
    fill(topMenu("ndru", "D&rucken/Auswerten"),
         {{"yadat", "&Arbeiten bedrucken..."}, {"yeti", "&Etiketten drucken..."},
          {"yaproto", "Arbeitsproto&koll"}, {"x7", "-"},
          {"yeltern", "&Mitteilungen an die Eltern"}, {"yprogn", "&Prognose..."},
          {"ynterm", "&Nachtermine.."}, {"yspie", "Noten&spiegel der Arbeiten"},
          {"ystati", "D&iagramme..."}, {"mtendenz", "Notentendenz"},
          {"ydschn", "&Durchschnitte der Schüler"},
          {"yglist", "&Gesamtliste der Schülerleistungen"},
          {"yglcsv", "Gesamtliste als Tabelle (&CSV)..."},
          {"ykglist", "Kurze Gesamt&liste"}, {"endnote2", "&Zeugnisnoten"}, {"x8", "-"},
          {"yptab", "Punkte&tabelle"}, {"se", "-"}, {"yndrw", "D&ruckerwahl"}});
    // These two are plain actions on the menu bar, not menus; the ">" is part of their captions.
    QAction *students = menuBar()->addAction(QStringLiteral(">&Schüler"));
    students->setObjectName(QStringLiteral("nsch"));
    QAction *plans = menuBar()->addAction(QStringLiteral(">Stoff&pläne"));
    plans->setObjectName(QStringLiteral("spln"));
    fill(topMenu("nl", "Noten&listen"),
         {{"ynneu", "N&eue Notenliste"}, {"ynand", "&Notenliste bearbeiten"},
          {"ynlosch", "Notenliste &löschen"}, {"x1", "-"},
          {"yndyn", "&Dynamische Punkteliste"}, {"ydein", "Dyn. &Punkte eingeben"},
          {"ydzeig", "Dyn. Eingabefeld immer &zeigen"}});
    fill(topMenu("nverw", "&Verwaltung"),
         {{"ygrund", "&Grundeinstellungen"}, {"x5", "-"}, {"ynjahr", "&Neues Schuljahr"},
          {"x6", "-"}, {"stpl", "&Stundenplan"}, {"bildzus", "-"},
          {"bildzu", "&Bilder zuordnen"}});
    // This menu is not on the menu bar; it is only reached, by its object name "schl", as the
    // popup over the student list.
    QMenu *hidden = new QMenu(QStringLiteral("yschl"), this);
    hidden->setObjectName(QStringLiteral("schl"));
    fill(hidden, {{"yschldat", "&Schülerdaten anzeigen"}, {"yschlnot", "&Noten anzeigen"}});
    fill(topMenu("yhilfm", "&?"),
         {{"minfo", "&Info"}, {"sp1", "-"}, {"yhilf", "&Kurzanleitung"}, {"sp", "-"},
          {"tip0", "Was &tun wenn ..."},
          {"tip1", "... ein Schüler die Klasse &wechselt."},
          {"tip2", "... ein Schüler &neu in die Klasse kommt."},
          {"tip3", "... Schüler aus &verschiedenen Klassen eine Gruppe bilden."},
          {"tip4", "... eine neue Notenliste (=&Fach) angelegt werden soll."},
          {"tip5", "... eine neue &Arbeit (=Note) eingegeben werden soll."},
          {"tip6", "... eine Note &geändert werden muss."},
          {"tip7", "... Noten&listen ausgedruckt werden sollen."},
          {"tip8", "... die &Eltern benachrichtigt werden sollen."},
          {"tip10", "... &Zeugnisnoten gefunden werden müssen"},
          {"tip11", "... &Strichlisten für Hausaufgaben geführt werden sollen"},
          {"tip9", "... ein neues Schul&jahr beginnt."}});

    // Hidden at first: the short list is shown only for lists with groups
    // (updateGradeListEntries), and the picture entries only with the sibling (constructor).
    entry(QStringLiteral("ykglist"))->setVisible(false);
    entry(QStringLiteral("bildzu"))->setVisible(false);
    entry(QStringLiteral("bildzus"))->setVisible(false);
    // updateGradeListEntries enables this entry once the open list has a dynamic test.
    entry(QStringLiteral("ydein"))->setEnabled(false);
    QAction *dynShow = entry(QStringLiteral("ydzeig"));
    dynShow->setCheckable(true);
    // The check mark starts from the setting and is written back on each toggle below.
    dynShow->setChecked(m_state.settings.showDynInput);

    // Entries whose windows do not exist yet stay visible but disabled.
    const QStringList wired = {QStringLiteral("yende"), QStringLiteral("ygrund"),
                               QStringLiteral("minfo"), QStringLiteral("ydzeig"),
                               QStringLiteral("nsch"), QStringLiteral("endnote1"),
                               QStringLiteral("endnote2"), QStringLiteral("yndrw"),
                               QStringLiteral("yspie"), QStringLiteral("ydschn"),
                               QStringLiteral("yglist"), QStringLiteral("ykglist"),
                               QStringLiteral("ysich"), QStringLiteral("yruck"),
                               QStringLiteral("yadat"), QStringLiteral("yeti"),
                               QStringLiteral("yptab"), QStringLiteral("mimport"),
                               QStringLiteral("spln"), QStringLiteral("stpl"),
                               QStringLiteral("yhilf"),
                               QStringLiteral("yabgl"),
                               QStringLiteral("ynjahr"), QStringLiteral("bildzu"),
                               QStringLiteral("yaproto"), QStringLiteral("ystati"),
                               QStringLiteral("yeltern"), QStringLiteral("yprogn"),
                               QStringLiteral("ynterm"), QStringLiteral("mtendenz")};
    // Each named plain action that is not listed, not "ydein" and not a tip gets disabled here,
    // "yglcsv" among them; the loop sees all actions because every menu is already filled.
    // wireGradeLists enables the grade-list entries again as it connects them.
    for (QAction *action : findChildren<QAction *>()) {
        if (!action->isSeparator() && !action->menu() && !action->objectName().isEmpty()
            && !wired.contains(action->objectName()) && action->objectName() != QLatin1String("ydein")
            && !action->objectName().startsWith(QLatin1String("tip")))
            action->setEnabled(false);
    }

    connect(entry(QStringLiteral("yende")), &QAction::triggered, this, &GradeBookWindow::quitProgram);
    connect(entry(QStringLiteral("minfo")), &QAction::triggered, this, &GradeBookWindow::showInfo);
    connect(entry(QStringLiteral("ygrund")), &QAction::triggered, this,
            &GradeBookWindow::showBasicSettings);
    for (const char *name : {"endnote1", "endnote2"})
        connect(entry(QString::fromLatin1(name)), &QAction::triggered, this,
                [this]() {
                    // Both report-card entries do the same thing: bind the open list and, only if
                    // that succeeds, call requireOpenGradeList.
                    if (bindGradeList())
                        requireOpenGradeList(m_state, this);
                });
    connect(entry(QStringLiteral("mimport")), &QAction::triggered, this, [this] {
        // Import is refused while a student transaction is open. After the wizard, the open list
        // is matched against the roster, which may have changed.
        if (refuseDuringStudentTransaction(m_state))
            return;
        ImportWizardDialog wizard(m_state, this);
        wizard.exec();
        showRosterChange();
    });
    connect(entry(QStringLiteral("bildzu")), &QAction::triggered, this,
            &GradeBookWindow::assignPictures);
    connect(entry(QStringLiteral("ynjahr")), &QAction::triggered, this,
            [this] { startNewSchoolYear(m_state); });
    connect(entry(QStringLiteral("ysich")), &QAction::triggered, this,
            [this] { startBackup(m_state, this); });
    connect(entry(QStringLiteral("yruck")), &QAction::triggered, this,
            [this] { startRestore(m_state, this); });
    connect(entry(QStringLiteral("yabgl")), &QAction::triggered, this,
            [this] { startReconciliation(m_state, this); });
    connect(students, &QAction::triggered, this, &GradeBookWindow::showStudentWindow);
    connect(plans, &QAction::triggered, this, &GradeBookWindow::showSyllabusWindow);
    connect(entry(QStringLiteral("stpl")), &QAction::triggered, this, &GradeBookWindow::showTimetable);
    connect(entry(QStringLiteral("yhilf")), &QAction::triggered, this, &GradeBookWindow::showShortGuide);
    for (int tip = 0; tip <= 11; ++tip)
        connect(entry(QStringLiteral("tip%1").arg(tip)), &QAction::triggered, this,
                [this, tip] { showTip(tip); });
    connect(entry(QStringLiteral("yndrw")), &QAction::triggered, this, [this] {
        PrinterChoiceDialog dialog(*m_state.printer, this);
        dialog.exec();
    });
    // Test sheets and labels share one handler and differ only in the mode. Each column's selected
    // row, or -1, is passed; when the choice reports several tests, every column's selection is
    // cleared.
    for (const auto &[name, mode] : {std::pair{"yadat", TestSheetsDialog::Mode::sheets},
                                     std::pair{"yeti", TestSheetsDialog::Mode::labels}}) {
        connect(entry(QString::fromLatin1(name)), &QAction::triggered, this, [this, mode] {
            if (!bindGradeList())
                return;
            std::array<int, 3> rows = {-1, -1, -1};
            for (int k = 0; k < 3; ++k) {
                const QList<QListWidgetItem *> selected = m_lst3[k]->selectedItems();
                if (!selected.isEmpty())
                    rows[k] = m_lst3[k]->row(selected.first());
            }
            if (openTestSheets(m_state, mode, rows, this) == PrintTestChoice::several) {
                for (QListWidget *list : m_lst3)
                    list->clearSelection();
            }
        });
    }
    connect(entry(QStringLiteral("yaproto")), &QAction::triggered, this, [this] {
        if (!bindGradeList())
            return;
        std::array<int, 3> rows = {-1, -1, -1};
        for (int k = 0; k < 3; ++k) {
            const QList<QListWidgetItem *> selected = m_lst3[k]->selectedItems();
            if (!selected.isEmpty())
                rows[k] = m_lst3[k]->row(selected.first());
        }
        bool several = false;
        // The protocol and the letters print only when a single test is chosen; when several were
        // selected, the selections are cleared instead.
        if (selectProtocolTest(m_state, rows, &several)) {
            printProtocolAndLetters(m_state);
        } else if (several) {
            for (QListWidget *list : m_lst3)
                list->clearSelection();
        }
    });
    connect(entry(QStringLiteral("ystati")), &QAction::triggered, this, [this] {
        if (!bindGradeList())
            return;
        int focused = -1;
        int row = -1;
        // Only a grade column that has the focus and is visible counts; its selected row, or -1,
        // goes with it.
        for (int k = 0; k < 3; ++k) {
            if (focusWidget() == m_lst3[k] && m_lst3[k]->isVisible()) {
                focused = k;
                const QList<QListWidgetItem *> selected = m_lst3[k]->selectedItems();
                row = selected.isEmpty() ? -1 : m_lst3[k]->row(selected.first());
            }
        }
        if (selectDiagramTest(m_state, focused, row))
            showTestStatistics(m_state, this);
    });
    connect(entry(QStringLiteral("yeltern")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            printParentLetters(m_state);
    });
    connect(entry(QStringLiteral("yprogn")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            showPrognosis(m_state, this);
    });
    connect(entry(QStringLiteral("ynterm")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            showMissedTests(m_state, this);
    });
    connect(entry(QStringLiteral("mtendenz")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            showTendency(m_state, this);
    });
    connect(entry(QStringLiteral("yspie")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            printGradeSpreadList(m_state);
    });
    connect(entry(QStringLiteral("ydschn")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            printStudentAverages(m_state);
    });
    connect(entry(QStringLiteral("yglist")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            printOverallList(m_state, false);
    });
    connect(entry(QStringLiteral("ykglist")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            printOverallSummary(m_state);
    });
    connect(entry(QStringLiteral("yptab")), &QAction::triggered, this, &GradeBookWindow::showPointsTable);
    // The loop above disabled this entry because it is not in the wired list, so it is enabled
    // again here.
    entry(QStringLiteral("yglcsv"))->setEnabled(true);
    connect(entry(QStringLiteral("yglcsv")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            saveOverallListCsv(m_state, this);
    });
    connect(dynShow, &QAction::triggered, this, [this](bool checked) {
        m_state.settings.showDynInput = checked;
        // The toggle is saved at once. dialogResult is set to 0 first, because saveSettings leaves
        // its outcome there.
        m_state.dialogResult = 0;
        saveSettings(m_state);
    });
}

QAction *GradeBookWindow::entry(const QString &name) const
{
    // Searches every child by object name and returns null when nothing matches; menu() works the
    // same way for menus.
    return findChild<QAction *>(name);
}

QMenu *GradeBookWindow::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

void GradeBookWindow::showYearCaption()
{
    // The title shows the school year and the year after it. The catalog is scanned again because
    // its grade-list pattern depends on the year.
    setWindowTitle(QStringLiteral("Varnolith  Schuljahr ") + m_state.settings.schoolYear
                   + QLatin1Char('/') + Settings::followingYear(m_state.settings.schoolYear));
    refreshCatalog(m_state);
}

void GradeBookWindow::listGradeListsOfYear()
{
    m_lst->clear();
    QStringList lines;
    for (const QString &name : m_state.catalog.gradeListFiles) {
        QString title;
        // Files whose title cannot be read are left out of the list.
        if (!readGradeListTitle(m_state, name, title))
            continue;
        // The designation is the part between the first character and the first dot: "n7a.n24"
        // gives "7a".
        const QString designation = name.mid(1, name.indexOf(QLatin1Char('.')) - 1);
        // Each line is the title, a blank, the designation, 50 blanks and the file name.
        // openGradeList and selectOpenGradeList read the name back as the last 15 characters,
        // trimmed.
        lines << title + QLatin1Char(' ') + designation + QString(linePadding, QLatin1Char(' '))
                + name;
    }
    // The sorted list takes the lines in its own order at once instead of one by one.
    std::sort(lines.begin(), lines.end());
    // Sorting is switched off while the already sorted lines go in as one block, then on again for
    // later changes.
    m_lst->setSortingEnabled(false);
    m_lst->addItems(lines);
    m_lst->setSortingEnabled(true);
}

int GradeBookWindow::listedGradeLists() const
{
    return m_lst->count();
}

void GradeBookWindow::resetGradeColumns()
{
    // Clears the grade-list lines, the student list and the columns, then updates the entries that
    // depend on the open list.
    m_lst->clear();
    hideGradeColumns();
    updateGradeListEntries();
}

void GradeBookWindow::hideGradeColumns()
{
    m_lst2->clear();
    hideColumns();
}

void GradeBookWindow::hideColumns()
{
    for (int k = 0; k < 3; ++k) {
        m_lbl[k + 2]->hide();
        m_neuno[k]->hide();
        m_lst3[k]->hide();
    }
}

void GradeBookWindow::showGradeList()
{
    // The class averages are computed before the student and test lines are built from the state.
    computeClassAverages(m_state);
    GradeList &list = m_state.gradeList;
    m_lst2->clear();
    // Students are numbered from 1, so row s-1 holds student s, which selectedStudent and
    // boundStudent rely on.
    for (int s = 1; s <= m_state.roster.count; ++s)
        m_lst2->addItem(studentLine(m_state, s));
    hideColumns();
    // At most three groups are shown: column k holds group k+1, and test t sits in row t-1.
    for (int g = 1; g <= std::min<int>(list.groupCount, GradeList::maxGroups); ++g) {
        const int k = g - 1;
        m_lbl[k + 2]->setText(columnHeading(list, g));
        m_lst3[k]->clear();
        for (int t = 1; t <= list.groups[g].testCount; ++t) {
            const QString line = testLine(list, g, t);
            m_lst3[k]->addItem(line);
            m_lst3[k]->item(t - 1)->setToolTip(line);
        }
        m_lbl[k + 2]->show();
        m_neuno[k]->show();
        m_lst3[k]->show();
    }
    // A count below 1 is raised to 1 after the columns are filled, so no column shows, but the
    // layout and later code see one group.
    if (list.groupCount < 1)
        list.groupCount = 1;
    applyResizeRule();
    updateGradeListEntries();
}

void GradeBookWindow::hideSiblingManagedEntries()
{
    // Hides the basic settings and new school year entries together with their separators.
    for (const char *name : {"ygrund", "x5", "ynjahr", "x6"})
        entry(QString::fromLatin1(name))->setVisible(false);
}

void GradeBookWindow::closeEvent(QCloseEvent *event)
{
    // Closing is refused while the syllabus window will not be left; otherwise the whole program
    // quits.
    if (!mayQuit()) {
        event->ignore();
        return;
    }
    event->accept();
    quitProgram();
}

bool GradeBookWindow::mayQuit()
{
    // With no syllabus window, quitting is always allowed; otherwise that window decides.
    return !m_syllabus || m_syllabus->mayLeave();
}

void GradeBookWindow::quitProgram()
{
    if (!mayQuit())
        return;
    // quitRequested is emitted before the views close every window.
    emit quitRequested();
    m_state.views->quitProgram();
}

bool GradeBookWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the central widget lay out the columns again, and the event still goes on.
    if (watched == centralWidget()) {
        if (event->type() == QEvent::Resize)
            applyResizeRule();
        return false;
    }
    if (watched == m_lst->viewport())
        return popupEvent(event, menu(QStringLiteral("nl"))) || listClickEvent(event);
    if (watched == m_lst2->viewport())
        return popupEvent(event, menu(QStringLiteral("schl")))
            || doubleClickEvent(event, m_lst2, [this]() { openStudentGrades(); });
    if (watched == m_lst2)
        return enterAsDoubleClick(event, [this]() { openStudentGrades(); });
    for (int k = 0; k < 3; ++k) {
        // In each grade column, a double click or Enter opens the test selected in that column.
        if (watched == m_lst3[k]->viewport())
            return doubleClickEvent(event, m_lst3[k], [this, k]() { openTest(k); });
        if (watched == m_lst3[k])
            return enterAsDoubleClick(event, [this, k]() { openTest(k); });
    }
    return QMainWindow::eventFilter(watched, event);
}

bool GradeBookWindow::popupEvent(QEvent *event, QMenu *popup)
{
    // Every right-button press, release or double click is consumed so the list keeps its
    // selection; only the release opens the popup at the cursor.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::RightButton)
        return false;
    // The selection stays as it is; the popup opens when the button is released.
    if (type == QEvent::MouseButtonRelease)
        popup->popup(mouse->globalPosition().toPoint());
    return true;
}

bool GradeBookWindow::listClickEvent(QEvent *event)
{
    // Tracks whether a button is down over the list of grade lists, which holds off opening on a
    // selection change until itemClicked. The event is never consumed.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_mouseInList = true;
        m_skipNextClick = false;
        break;
    case QEvent::MouseButtonDblClick:
        // The list takes a double click like a press; the click that ends it opens nothing more.
        m_mouseInList = false;
        m_skipNextClick = true;
        break;
    case QEvent::MouseButtonRelease:
        m_mouseInList = false;
        break;
    default:
        break;
    }
    return false;
}

bool GradeBookWindow::doubleClickEvent(QEvent *event, QListWidget *list,
                                       const std::function<void()> &action)
{
    // Only left double clicks are taken, and they are consumed so the list does not handle them
    // itself.
    if (event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The entry under the mouse becomes the selected one before the action sees the selection.
    if (QListWidgetItem *item = list->itemAt(mouse->position().toPoint()))
        list->setCurrentItem(item);
    action();
    return true;
}

bool GradeBookWindow::enterAsDoubleClick(QEvent *event, const std::function<void()> &action)
{
    // Enter acts like a double click on the list and is consumed.
    if (!isEnterKey(event))
        return false;
    action();
    return true;
}

void GradeBookWindow::applyResizeRule()
{
    // Nothing is laid out while the window is minimized, or while resizeGuard shows that a layout
    // is already running.
    if (isMinimized() || m_state.resizeGuard)
        return;
    m_state.resizeGuard = true;
    layoutGradeColumns();
    m_state.resizeGuard = false;
}

void GradeBookWindow::layoutGradeColumns()
{
    // The inner area counts 100 x 100 units; the grade columns share its right half.
    const QWidget *area = centralWidget();
    // With a 760 × 480 pixel area and two groups, the units are 7.6 and 4.8 and w is 25. Each
    // column is qRound(23 × 7.6) = 175 pixels wide, at 380 and 570 pixels, with lists 408 pixels
    // tall.
    const double unitX = area->width() / 100.0;
    const double unitY = area->height() / 100.0;
    const int groups = m_state.gradeList.groupCount;
    const int n = groups <= 0 ? 1 : groups;
    const double w = 50.0 / n;
    const int width = qRound((w - 2) * unitX);
    // All three columns are placed, hidden ones too. The button sits at buttonTop, the list starts
    // 5 units below it, and the label at the top.
    for (int k = 0; k < 3; ++k) {
        const int left = qRound((50 + k * w) * unitX);
        m_neuno[k]->setGeometry(left, buttonTop, width, qRound(5 * unitY));
        m_lst3[k]->setGeometry(left, buttonTop + qRound(5 * unitY), width, qRound(85 * unitY));
        m_lbl[k + 2]->setGeometry(left, 0, width, labelHeight);
    }
}

void GradeBookWindow::wireGradeLists()
{
    // Keyboard selection opens the list at once; with the mouse down, opening waits for
    // itemClicked on the release.
    connect(m_lst, &QListWidget::itemSelectionChanged, this, [this]() {
        // A click opens the list when the button is released; keys open it at once.
        const QList<QListWidgetItem *> selected = m_lst->selectedItems();
        if (!selected.isEmpty() && !m_mouseInList)
            openGradeList(m_lst->row(selected.first()));
    });
    connect(m_lst, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The click that follows a double click is skipped once, so a double click opens the list
        // only once.
        if (m_skipNextClick) {
            m_skipNextClick = false;
            return;
        }
        openGradeList(m_lst->row(item));
    });
    for (int k = 0; k < 3; ++k)
        connect(m_neuno[k], &QPushButton::clicked, this, [this, k]() { newTest(k); });
    // Enables the entry, which the loop in buildMenus disabled, and connects it to its handler.
    const auto wire = [this](const char *name, void (GradeBookWindow::*action)()) {
        QAction *e = entry(QString::fromLatin1(name));
        e->setEnabled(true);
        connect(e, &QAction::triggered, this, action);
    };
    wire("ynneu", &GradeBookWindow::newGradeList);
    wire("ynand", &GradeBookWindow::changeGradeList);
    wire("ynlosch", &GradeBookWindow::deleteGradeList);
    wire("yschlnot", &GradeBookWindow::showStudentGradesFromPopup);
    wire("yschldat", &GradeBookWindow::showStudentDataFromPopup);
    wire("yndyn", &GradeBookWindow::makeDynamicList);
    // This entry's enabled state follows updateGradeListEntries; it only binds the list and asks
    // for dynamic input.
    connect(entry(QStringLiteral("ydein")), &QAction::triggered, this, [this] {
        if (bindGradeList())
            emit dynamicInputRequested();
    });
    updateGradeListEntries();
}

void GradeBookWindow::openGradeList(int row)
{
    const QListWidgetItem *item = m_lst->item(row);
    if (!item)
        return;
    // The file name is the line's last 15 characters, trimmed, such as "n7a.n24"; names under 5
    // characters are ignored.
    const QString name = item->text().right(fileNameLength).trimmed();
    if (name.size() < 5)
        return;
    // The class is looked up before anything changes: a refused click leaves the open grade
    // list, its file name and its class as they were.
    const QString previousClass = m_state.activeClass;
    // The class comes from the file name without its last 4 characters and its first one, in lower
    // case: "N7A.n24" gives "7a". findClass reads activeClass, so it is set first and put back if
    // the lookup fails.
    m_state.activeClass = name.left(name.size() - 4).mid(1).toLower();
    if (findClass(m_state) < 0) {
        m_state.activeClass = previousClass;
        m_state.dialogResult = 0;
        m_state.prompter.refuse(QStringLiteral("Zugehörige Klasse nicht gefunden!"));
        selectOpenGradeList();
        return;
    }
    // The file name goes into the state before loading, because the loaders are given only the
    // state.
    m_state.gradeListFile = name;
    if (!loadClass(m_state) || !loadGradeList(m_state)) {
        // A class or grade list read only in part is neither shown nor ever written back.
        closeGradeList(m_state);
        hideGradeColumns();
        selectOpenGradeList();
        updateGradeListEntries();
        return;
    }
    showGradeList();
    updateGradeListEntries();
    // A list with a dynamic test asks for dynamic input at once when the setting says so.
    if (m_state.gradeList.dynTest > 0 && m_state.settings.showDynInput)
        emit dynamicInputRequested();
}

bool GradeBookWindow::bindGradeList()
{
    bool changed = false;
    // changed says whether binding altered the open list. If the list was closed, the view is
    // emptied; otherwise the list is shown again.
    const bool bound = bindOpenGradeList(m_state, &changed);
    if (changed) {
        if (m_state.gradeListFile.isEmpty()) {
            hideGradeColumns();
            selectOpenGradeList();
            updateGradeListEntries();
        } else {
            showGradeList();
        }
    }
    return bound;
}

int GradeBookWindow::boundStudent(int row)
{
    // Rows count from 1, and 0 means no student.
    if (row < 1)
        return 0;
    // The line chosen belongs to the student whose number the list's row holds; the list may
    // put him elsewhere once it is bound to its class as it is now.
    const GradeListBinding &rows = m_state.gradeListRows;
    // The student number is read before binding, because binding may rebuild the rows. If no
    // number is known, the row is kept when it still lies within the roster.
    const bool known = rows.bound() && row <= rows.count;
    const QString number = known ? rows.numbers[row] : QString();
    if (!bindGradeList())
        return 0;
    if (!known)
        return row <= m_state.roster.count ? row : 0;
    for (int s = 1; s <= m_state.roster.count; ++s) {
        // Student numbers are compared by their numeric value, not as text.
        if (Numbers::numericValue(m_state.roster.students[s].studentNumber)
            == Numbers::numericValue(number)) {
            // The student found becomes the current line, so later actions see him.
            m_lst2->setCurrentRow(s - 1);
            return s;
        }
    }
    m_state.prompter.message(QStringLiteral("Der Schüler ist nicht mehr in der Klasse ")
                                 + m_state.activeClass + QLatin1Char('.'),
                             Prompter::Icon::Information);
    return 0;
}

void GradeBookWindow::showRosterChange()
{
    // The list is shown again only when rematchGradeList returns true.
    if (rematchGradeList(m_state))
        showGradeList();
}

void GradeBookWindow::updateGradeListEntries()
{
    // Dynamic input is offered only with a dynamic test, and the short list only for lists with
    // groups.
    entry(QStringLiteral("ydein"))->setEnabled(m_state.gradeList.dynTest != 0);
    entry(QStringLiteral("ykglist"))->setVisible(m_state.gradeList.groupMode != GroupMode::noGroups);
}

bool GradeBookWindow::gradeListSelected() const
{
    return !m_lst->selectedItems().isEmpty();
}

void GradeBookWindow::selectOpenGradeList()
{
    // Signals are blocked so that selecting the line again does not open the grade list again.
    const QSignalBlocker blocker(m_lst);
    m_lst->setCurrentRow(-1);
    m_lst->clearSelection();
    if (m_state.gradeListFile.isEmpty())
        return;
    for (int row = 0; row < m_lst->count(); ++row) {
        // The same 15-character rule as in openGradeList finds the line of the open file.
        if (m_lst->item(row)->text().right(fileNameLength).trimmed() == m_state.gradeListFile) {
            m_lst->setCurrentRow(row);
            return;
        }
    }
}

int GradeBookWindow::selectedStudent() const
{
    const QList<QListWidgetItem *> items = m_lst2->selectedItems();
    // Returns 1-based numbers, 0 when nothing is selected; selectedTest does the same for groups 1
    // to 3 and returns 0 for any other group.
    return items.isEmpty() ? 0 : m_lst2->row(items.first()) + 1;
}

void GradeBookWindow::clearStudentSelection()
{
    m_lst2->clearSelection();
}

int GradeBookWindow::selectedTest(int group) const
{
    if (group < 1 || group > 3)
        return 0;
    const QListWidget *column = m_lst3[group - 1];
    const QList<QListWidgetItem *> items = column->selectedItems();
    return items.isEmpty() ? 0 : column->row(items.first()) + 1;
}

void GradeBookWindow::openStudentGrades()
{
    // While a student transaction is open nothing is opened, and the refusal is shown.
    if (m_state.studentTransactionOpen) {
        refuseDuringStudentTransaction(m_state);
        return;
    }
    // boundStudent maps the line to the loaded roster and gives 0 when the student is gone or
    // binding failed.
    const int student = boundStudent(selectedStudent());
    if (student == 0)
        return;
    m_state.roster.currentStudent = student;
    emit singleGradesRequested();
}

void GradeBookWindow::showStudentGradesFromPopup()
{
    if (selectedStudent() == 0) {
        m_state.prompter.beep();
        m_state.prompter.message(QStringLiteral("Kein Schüler gewählt!"), Prompter::Icon::Warning);
        return;
    }
    openStudentGrades();
}

// Shows the student chosen in the student list in the student window (or in the sibling).
void GradeBookWindow::showStudentDataFromPopup()
{
    const int student = selectedStudent();
    if (student == 0) {
        m_state.prompter.beep();
        m_state.prompter.message(QStringLiteral("Kein Schüler gewählt!"), Prompter::Icon::Warning);
        return;
    }
    if (m_state.siblingPresent) {
        // With the sibling present, control goes to Sibling::switchTo with the program folder, and
        // nothing more is done here.
        Sibling::switchTo(m_state.programFolder);
        return;
    }
    // The student window shows the loaded roster: the list's own class, with this student in
    // the place the class file gives him now.
    const int bound = boundStudent(student);
    if (bound == 0)
        return;
    // qobject_cast gives null when no student window is set, and then nothing is shown.
    if (auto *students = qobject_cast<StudentWindow *>(m_studentWindow))
        students->showStudentData(bound);
}

void GradeBookWindow::openTest(int column)
{
    if (m_state.studentTransactionOpen) {
        refuseDuringStudentTransaction(m_state);
        return;
    }
    // The column is 0-based while groups count from 1; a test of 0 means none is selected and
    // nothing opens.
    const int test = selectedTest(column + 1);
    if (test > 0 && bindGradeList())
        emit testRequested(column + 1, test);
}

void GradeBookWindow::newTest(int column)
{
    if (m_state.studentTransactionOpen) {
        refuseDuringStudentTransaction(m_state);
        return;
    }
    if (bindGradeList())
        emit testRequested(column + 1, 0);
}

void GradeBookWindow::makeDynamicList()
{
    if (!bindGradeList())
        return;
    // The dynamic list is built from the test selected in the first column, or 0 when none is.
    openDynamicPointList(m_state, selectedTest(1), this);
    updateGradeListEntries();
}

// The points table belongs to no grade list: the open one is closed, so that nothing done
// meanwhile can be written into its file.
void GradeBookWindow::showPointsTable()
{
    closeGradeList(m_state);
    hideGradeColumns();
    selectOpenGradeList();
    updateGradeListEntries();
    PointsTableDialog dialog(m_state.prompter, *m_state.printer, this);
    dialog.exec();
}

void GradeBookWindow::newGradeList()
{
    // As for the points table, the open list is closed and the view emptied before the dialog.
    closeGradeList(m_state);
    hideGradeColumns();
    selectOpenGradeList();
    updateGradeListEntries();
    GradeListDialog dialog(m_state, this);
    if (dialog.exec() == QDialog::Accepted)
        rebuildGradeLists();
}

void GradeBookWindow::changeGradeList()
{
    // A selected line and an open list are both required.
    if (!gradeListSelected() || m_state.gradeListFile.isEmpty()) {
        m_state.prompter.refuse(QStringLiteral("Keine Notenliste aktiv."));
        return;
    }
    if (!bindGradeList())
        return;
    // dialogResult is 1 only while this dialog runs, whereas newGradeList leaves it as it is; it
    // is reset to 0 either way.
    m_state.dialogResult = 1;
    GradeListDialog dialog(m_state, this);
    const bool saved = dialog.exec() == QDialog::Accepted;
    m_state.dialogResult = 0;
    if (saved)
        rebuildGradeLists();
}

void GradeBookWindow::deleteGradeList()
{
    // Without a selected line and an open list, nothing happens and nothing is shown.
    if (!gradeListSelected() || m_state.gradeListFile.isEmpty())
        return;
    if (!deleteOpenGradeList(m_state))
        return;
    rebuildGradeLists();
    m_state.views->clearStudentFields();
    updateGradeListEntries();
}

void GradeBookWindow::rebuildGradeLists()
{
    // The columns are reset, showYearCaption rescans the catalog, and the lines are rebuilt from
    // the new catalog, in that order.
    resetGradeColumns();
    showYearCaption();
    listGradeListsOfYear();
}

void GradeBookWindow::showInfo()
{
    m_state.prompter.message(QStringLiteral("Varnolith Version 3.4\n\n"
                                            "Bei Fehlern bitte Rückmeldung an:\n"
                                            "die Stelle, von der Sie dieses Programm erhalten haben."),
                             Prompter::Icon::Information, QStringLiteral("Info"));
}

void GradeBookWindow::assignPictures()
{
    if (m_state.activeClass.isEmpty()) {
        m_state.prompter.message(QStringLiteral("Klasse muss gewählt sein."),
                                 Prompter::Icon::Information);
        return;
    }
    if (auto *students = qobject_cast<StudentWindow *>(m_studentWindow)) {
        students->openPictureDialog();
        return;
    }
    PictureDialog dialog(m_state, this);
    dialog.exec();
}

void GradeBookWindow::showBasicSettings()
{
    BasicSettingsDialog dialog(m_state, this);
    dialog.exec();
}

SyllabusWindow *GradeBookWindow::syllabusWindow() const
{
    return m_syllabus.data();
}

void GradeBookWindow::showSyllabusWindow()
{
    // The window is made once and deletes itself when closed, after which a new one is made. Its
    // requests to quit, to show the students or to show the grade book come back to this window.
    if (!m_syllabus) {
        m_syllabus = new SyllabusWindow(m_state, this);
        m_syllabus->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_syllabus, &SyllabusWindow::quitRequested, this, &GradeBookWindow::quitProgram);
        connect(m_syllabus, &SyllabusWindow::studentWindowRequested, this,
                &GradeBookWindow::showStudentWindow);
        connect(m_syllabus, &SyllabusWindow::gradeBookRequested, this, [this] {
            show();
            raise();
            activateWindow();
        });
    }
    m_syllabus->showMaximized();
    m_syllabus->raise();
    m_syllabus->activateWindow();
}

void GradeBookWindow::showTimetable()
{
    // The timetable window is made once and kept for later calls.
    if (!m_timetable)
        m_timetable = new TimetableWindow(m_state, this);
    m_timetable->show();
    m_timetable->raise();
    m_timetable->activateWindow();
}

void GradeBookWindow::showShortGuide()
{
    ShortGuideWindow window(m_state, this);
    window.exec();
}

void GradeBookWindow::showTip(int tip)
{
    // The tip number reaches TipsWindow through dialogResult and is reset to 0 afterwards.
    m_state.dialogResult = qint16(tip);
    TipsWindow window(m_state, this);
    window.exec();
    m_state.dialogResult = 0;
}

void GradeBookWindow::showStudentWindow()
{
    if (m_state.siblingPresent) {
        Sibling::switchTo(m_state.programFolder);
        return;
    }
    // Nothing happens when no student window is set.
    if (m_studentWindow) {
        m_studentWindow->show();
        m_studentWindow->raise();
        m_studentWindow->activateWindow();
    }
}

// Holds references only, so both windows have to outlive the views.
MainViews::MainViews(GradeBookWindow &gradeBook, StudentWindow &studentWindow)
    : m_gradeBook(gradeBook), m_studentWindow(studentWindow)
{
}

void MainViews::showYearCaption()
{
    m_gradeBook.showYearCaption();
}

void MainViews::listGradeListsOfYear()
{
    m_gradeBook.listGradeListsOfYear();
}

void MainViews::resetGradeColumns()
{
    m_gradeBook.resetGradeColumns();
}

void MainViews::showGradeList()
{
    m_gradeBook.showGradeList();
}

void MainViews::clearStudentSelection()
{
    m_studentWindow.clearStudentSelection();
    m_gradeBook.clearStudentSelection();
}

void MainViews::refreshClassList()
{
    m_studentWindow.showClassList();
}

void MainViews::clearStudentFields()
{
    m_studentWindow.clearStudentFields();
}

void MainViews::selectActiveClass()
{
    m_studentWindow.selectActiveClass();
}

void MainViews::focusStudentTransaction()
{
    m_studentWindow.focusTransaction();
}

void MainViews::showStudentWindow()
{
    m_studentWindow.show();
}

void MainViews::setShortListVisible(bool visible)
{
    m_gradeBook.entry(QStringLiteral("ykglist"))->setVisible(visible);
}

// Closes every window without a question, then leaves every event loop, so `exec` returns in
// `main` and the process ends. A window that only hides on its close box (the student window)
// is hidden: no window may refuse, as any one could veto the application's own quit request.
void MainViews::quitProgram()
{
    // GradeBookWindow's closeEvent calls quitProgram, which comes back here, so the flag stops
    // this code from running a second time.
    if (m_quitting)
        return;
    m_quitting = true;
    // Guarded pointers turn null when closing one window deletes another, and such windows are
    // skipped.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        // A window whose close is refused is hidden instead.
        if (window && window->isVisible() && !window->close())
            window->hide();
    }
    // Without a running event loop (a test driving the windows directly) there is nothing to
    // leave, and leaving would make the next loop end at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}
