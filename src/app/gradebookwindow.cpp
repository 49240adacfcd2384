#include "gradebookwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/basicsettingsdialog.h"
#include "app/filecatalog.h"
#include "app/settings.h"
#include "app/workingstate.h"
#include "classes/studentwindow.h"
#include "final/finalgradedialog.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/sibling.h"
#include "platform/textfile.h"
#include "print/gradelistprints.h"
#include "print/overalllist.h"
#include "print/printerchoicedialog.h"

namespace {

// Design sizes are in twips; 15 twips make a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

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
    resize(px(11490), px(7485));
    move(px(285), px(870));
    buildControls();
    buildMenus();
    if (m_state.siblingPresent) {
        entry(QStringLiteral("bildzu"))->setVisible(true);
        entry(QStringLiteral("bildzus"))->setVisible(true);
    }
    resetGradeColumns();
}

void GradeBookWindow::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto makeLabel = [central](int index, const QString &text) {
        auto *label = new QLabel(text, central);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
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
    m_lst2 = new QListWidget(central);
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setGeometry(px(2160), px(360), px(2655), px(6690));
    for (int k = 0; k < 3; ++k) {
        m_lbl[k + 2] = makeLabel(k + 2, QStringLiteral("Noten"));
        m_neuno[k] = new QPushButton(QStringLiteral("Neue Note"), central);
        m_neuno[k]->setObjectName(QStringLiteral("neuno(%1)").arg(k));
        m_lst3[k] = new QListWidget(central);
        m_lst3[k]->setObjectName(QStringLiteral("lst3(%1)").arg(k));
    }
}

QAction *GradeBookWindow::addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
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
          {"ykglist", "Kurze Gesamt&liste"}, {"endnote2", "&Zeugnisnoten"}, {"x8", "-"},
          {"yptab", "Punkte&tabelle"}, {"se", "-"}, {"yndrw", "D&ruckerwahl"}});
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

    entry(QStringLiteral("ykglist"))->setVisible(false);
    entry(QStringLiteral("bildzu"))->setVisible(false);
    entry(QStringLiteral("bildzus"))->setVisible(false);
    entry(QStringLiteral("ydein"))->setEnabled(false);
    QAction *dynShow = entry(QStringLiteral("ydzeig"));
    dynShow->setCheckable(true);
    dynShow->setChecked(m_state.settings.showDynInput);

    // Entries whose windows do not exist yet stay visible but disabled.
    const QStringList wired = {QStringLiteral("yende"), QStringLiteral("ygrund"),
                               QStringLiteral("minfo"), QStringLiteral("ydzeig"),
                               QStringLiteral("nsch"), QStringLiteral("endnote1"),
                               QStringLiteral("endnote2"), QStringLiteral("yndrw"),
                               QStringLiteral("yspie"), QStringLiteral("ydschn"),
                               QStringLiteral("yglist"), QStringLiteral("ykglist")};
    for (QAction *action : findChildren<QAction *>()) {
        if (!action->isSeparator() && !action->menu() && !action->objectName().isEmpty()
            && !wired.contains(action->objectName()) && action->objectName() != QLatin1String("ydein"))
            action->setEnabled(false);
    }

    connect(entry(QStringLiteral("yende")), &QAction::triggered, this, &GradeBookWindow::quitRequested);
    connect(entry(QStringLiteral("minfo")), &QAction::triggered, this, &GradeBookWindow::showInfo);
    connect(entry(QStringLiteral("ygrund")), &QAction::triggered, this,
            &GradeBookWindow::showBasicSettings);
    for (const char *name : {"endnote1", "endnote2"})
        connect(entry(QString::fromLatin1(name)), &QAction::triggered, this,
                [this]() { requireOpenGradeList(m_state, this); });
    connect(students, &QAction::triggered, this, &GradeBookWindow::showStudentWindow);
    connect(entry(QStringLiteral("yndrw")), &QAction::triggered, this, [this] {
        PrinterChoiceDialog dialog(*m_state.printer, this);
        dialog.exec();
    });
    connect(entry(QStringLiteral("yspie")), &QAction::triggered, this, [this] { printGradeSpreadList(m_state); });
    connect(entry(QStringLiteral("ydschn")), &QAction::triggered, this, [this] { printStudentAverages(m_state); });
    connect(entry(QStringLiteral("yglist")), &QAction::triggered, this, [this] { printOverallList(m_state, false); });
    connect(entry(QStringLiteral("ykglist")), &QAction::triggered, this, [this] { printOverallSummary(m_state); });
    connect(dynShow, &QAction::triggered, this, [this](bool checked) {
        m_state.settings.showDynInput = checked;
        m_state.dialogResult = 0;
        saveSettings(m_state);
    });
}

QAction *GradeBookWindow::entry(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *GradeBookWindow::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

void GradeBookWindow::showYearCaption()
{
    setWindowTitle(QStringLiteral("Varnolith  Schuljahr ") + m_state.settings.schoolYear
                   + QLatin1Char('/') + Settings::followingYear(m_state.settings.schoolYear));
    refreshCatalog(m_state);
}

void GradeBookWindow::listGradeListsOfYear()
{
    m_lst->clear();
    for (const QString &name : m_state.catalog.gradeListFiles) {
        TextFileReader reader(m_state.prompter, m_state.files,
                              Paths::join(m_state.programFolder, name), FileErrorMode::GiveUp);
        QString title;
        if (!reader.open() || !reader.readLine(title))
            continue;
        const QString designation = name.mid(1, name.indexOf(QLatin1Char('.')) - 1);
        m_lst->addItem(title + QLatin1Char(' ') + designation + QString(50, QLatin1Char(' '))
                       + name);
    }
}

void GradeBookWindow::resetGradeColumns()
{
    m_lst2->clear();
    for (int k = 0; k < 3; ++k) {
        m_lbl[k + 2]->hide();
        m_neuno[k]->hide();
        m_lst3[k]->hide();
    }
}

void GradeBookWindow::hideSiblingManagedEntries()
{
    for (const char *name : {"ygrund", "x5", "ynjahr", "x6"})
        entry(QString::fromLatin1(name))->setVisible(false);
}

void GradeBookWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit quitRequested();
}

void GradeBookWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized() || m_state.resizeGuard)
        return;
    m_state.resizeGuard = true;
    layoutGradeColumns();
    m_state.resizeGuard = false;
}

void GradeBookWindow::layoutGradeColumns()
{
    // The right half of the inner area, in a coordinate system of 100 x 100 units.
    const QWidget *area = centralWidget();
    const double unitX = area->width() / 100.0;
    const double unitY = area->height() / 100.0;
    const int n = m_groupColumns <= 0 ? 1 : m_groupColumns;
    const double w = 50.0 / n;
    for (int k = 0; k < 3; ++k) {
        const double left = 50 + k * w;
        const int buttonTop = m_neuno[k]->y() > 0 ? m_neuno[k]->y() : px(360);
        m_neuno[k]->setGeometry(qRound(left * unitX), buttonTop, qRound((w - 2) * unitX),
                                qRound(5 * unitY));
        m_lst3[k]->setGeometry(qRound(left * unitX), buttonTop + qRound(5 * unitY),
                               qRound((w - 2) * unitX), qRound(85 * unitY));
        m_lbl[k + 2]->move(qRound(left * unitX), 0);
    }
}

void GradeBookWindow::showInfo()
{
    m_state.prompter.message(QStringLiteral("Varnolith Version 3.4\n\n"
                                            "Varnolith-Entwicklung, notenbuch@varnolith.de"),
                             Prompter::Icon::Information, QStringLiteral("Info"));
}

void GradeBookWindow::showBasicSettings()
{
    BasicSettingsDialog dialog(m_state, this);
    dialog.exec();
}

void GradeBookWindow::showStudentWindow()
{
    if (m_state.siblingPresent) {
        Sibling::switchTo(m_state.programFolder);
        return;
    }
    if (m_studentWindow) {
        m_studentWindow->show();
        m_studentWindow->raise();
        m_studentWindow->activateWindow();
    }
}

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

void MainViews::refreshClassList()
{
    m_studentWindow.refreshClassList();
}

void MainViews::clearStudentFields()
{
    m_studentWindow.clearStudentFields();
}

void MainViews::selectActiveClass()
{
    m_studentWindow.selectActiveClass();
}

void MainViews::showStudentWindow()
{
    m_studentWindow.show();
}

void MainViews::setShortListVisible(bool visible)
{
    m_gradeBook.entry(QStringLiteral("ykglist"))->setVisible(visible);
}

void MainViews::quitProgram()
{
    QApplication::quit();
}
