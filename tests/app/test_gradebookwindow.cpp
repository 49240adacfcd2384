/*
 * Checks the main grade book window through the GradeBook fixture, which writes classes and grade
 * lists into a program folder, opens the window and loads lists by name. Most tests compare the
 * item texts of "lst" (grade lists), "lst2" (students) and "lst3(k)" (tests of group k+1), the
 * headings "lbl(k+2)" and the menu table. QSignalSpy counts the requests the window emits for
 * single grades, tests and dynamic input. Where a message box is due, the prompter's answer is
 * queued with expect() before the action, and done() afterwards confirms it was used.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "state/settings.h"
#include "state/settingsfile.h"
#include "gradebook.h"
#include "testfiles.h"


class TestGradeBookWindow : public QObject
{
    Q_OBJECT

private slots:
    // The lines begin with the overall grade; typing a name's first letters still selects the
    // first student whose name begins with them.
    void typingANameSelectsTheStudent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("student");
        // Students are numbered from 1 in the order Bauer, Zorn, Adler, Maier. So "z" finds Zorn
        // (2), "ma" finds Maier (4) and "AD" finds Adler (3) regardless of case, while "q" matches
        // nobody and 0, no selection, remains.
        QTest::newRow("one letter") << QStringLiteral("z") << 2;
        QTest::newRow("two letters") << QStringLiteral("ma") << 4;
        QTest::newRow("upper case") << QStringLiteral("AD") << 3;
        QTest::newRow("no match keeps the selection") << QStringLiteral("q") << 0;
    }

    void typingANameSelectsTheStudent()
    {
        QFETCH(QString, typed);
        QFETCH(int, student);
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"), {230, 480})}});
        book.open();
        book.openList(QStringLiteral("m5a.n07"));
        QListWidget *students = book.list(QStringLiteral("lst2"));
        // The second line carries the '!' flag, so matching has to skip the grade at the start of
        // each line rather than compare from the line's first character.
        QVERIFY(students->item(1)->text().startsWith(QLatin1Char('!')));
        students->setFocus();
        QTest::keyClicks(students, typed);
        QCOMPARE(book.window->selectedStudent(), student);
    }

    void menuBarFollowsTheMenuTable()
    {
        GradeBook book;
        book.open();
        QStringList shown;
        // Each top-level action becomes "objectName|text", or its menu's name and title when it
        // has one. Each menu entry follows, indented by two spaces, with separators shown as "-".
        // "nsch" and "spln" have no menu and stand alone. QCOMPARE on the string lists checks
        // order as well as content.
        for (QAction *top : book.window->menuBar()->actions()) {
            if (!top->menu()) {
                shown << top->objectName() + QLatin1Char('|') + top->text();
                continue;
            }
            shown << top->menu()->objectName() + QLatin1Char('|') + top->menu()->title();
            for (QAction *a : top->menu()->actions())
                shown << QStringLiteral("  ") + a->objectName() + QLatin1Char('|')
                        + (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        const QStringList expected = {
            QStringLiteral("yndat|&Datei"), QStringLiteral("  mimport|&Import von Klassen"),
            QStringLiteral("  endnote1|&Export der Zeugnisnoten"), QStringLiteral("  sep1|-"),
            QStringLiteral("  ysich|&Sicherung"), QStringLiteral("  yruck|&Rücklesen"),
            QStringLiteral("  x3|-"), QStringLiteral("  yabgl|Daten&abgleich"), QStringLiteral("  x4|-"),
            QStringLiteral("  yende|&Beenden"),
            QStringLiteral("ndru|D&rucken/Auswerten"), QStringLiteral("  yadat|&Arbeiten bedrucken..."),
            QStringLiteral("  yeti|&Etiketten drucken..."), QStringLiteral("  yaproto|Arbeitsproto&koll"),
            QStringLiteral("  x7|-"), QStringLiteral("  yeltern|&Mitteilungen an die Eltern"),
            QStringLiteral("  yprogn|&Prognose..."), QStringLiteral("  ynterm|&Nachtermine.."),
            QStringLiteral("  yspie|Noten&spiegel der Arbeiten"), QStringLiteral("  ystati|D&iagramme..."),
            QStringLiteral("  mtendenz|Notentendenz"), QStringLiteral("  ydschn|&Durchschnitte der Schüler"),
            QStringLiteral("  yglist|&Gesamtliste der Schülerleistungen"),
            QStringLiteral("  yglcsv|Gesamtliste als Tabelle (&CSV)..."),
            QStringLiteral("  ykglist|Kurze Gesamt&liste"), QStringLiteral("  endnote2|&Zeugnisnoten"),
            QStringLiteral("  x8|-"), QStringLiteral("  yptab|Punkte&tabelle"), QStringLiteral("  se|-"),
            QStringLiteral("  yndrw|D&ruckerwahl"),
            QStringLiteral("nsch|>&Schüler"), QStringLiteral("spln|>Stoff&pläne"),
            QStringLiteral("nl|Noten&listen"), QStringLiteral("  ynneu|N&eue Notenliste"),
            QStringLiteral("  ynand|&Notenliste bearbeiten"), QStringLiteral("  ynlosch|Notenliste &löschen"),
            QStringLiteral("  x1|-"), QStringLiteral("  yndyn|&Dynamische Punkteliste"),
            QStringLiteral("  ydein|Dyn. &Punkte eingeben"),
            QStringLiteral("  ydzeig|Dyn. Eingabefeld immer &zeigen"),
            QStringLiteral("nverw|&Verwaltung"), QStringLiteral("  ygrund|&Grundeinstellungen"),
            QStringLiteral("  x5|-"), QStringLiteral("  ynjahr|&Neues Schuljahr"), QStringLiteral("  x6|-"),
            QStringLiteral("  stpl|&Stundenplan"), QStringLiteral("  bildzus|-"),
            QStringLiteral("  bildzu|&Bilder zuordnen"),
            QStringLiteral("yhilfm|&?"), QStringLiteral("  minfo|&Info"), QStringLiteral("  sp1|-"),
            QStringLiteral("  yhilf|&Kurzanleitung"), QStringLiteral("  sp|-"),
            QStringLiteral("  tip0|Was &tun wenn ..."),
            QStringLiteral("  tip1|... ein Schüler die Klasse &wechselt."),
            QStringLiteral("  tip2|... ein Schüler &neu in die Klasse kommt."),
            QStringLiteral("  tip3|... Schüler aus &verschiedenen Klassen eine Gruppe bilden."),
            QStringLiteral("  tip4|... eine neue Notenliste (=&Fach) angelegt werden soll."),
            QStringLiteral("  tip5|... eine neue &Arbeit (=Note) eingegeben werden soll."),
            QStringLiteral("  tip6|... eine Note &geändert werden muss."),
            QStringLiteral("  tip7|... Noten&listen ausgedruckt werden sollen."),
            QStringLiteral("  tip8|... die &Eltern benachrichtigt werden sollen."),
            QStringLiteral("  tip10|... &Zeugnisnoten gefunden werden müssen"),
            QStringLiteral("  tip11|... &Strichlisten für Hausaufgaben geführt werden sollen"),
            QStringLiteral("  tip9|... ein neues Schul&jahr beginnt.")};
        QCOMPARE(shown, expected);

        // The "schl" menu is built alongside the others but kept out of the menu bar; it opens as
        // a popup over the student list instead.
        QMenu *popup = book.window->menu(QStringLiteral("schl"));
        QCOMPARE(popup->title(), QStringLiteral("yschl"));
        QStringList popupEntries;
        for (QAction *a : popup->actions())
            popupEntries << a->objectName() + QLatin1Char('|') + a->text();
        QCOMPARE(popupEntries, (QStringList{QStringLiteral("yschldat|&Schülerdaten anzeigen"),
                                            QStringLiteral("yschlnot|&Noten anzeigen")}));
        QVERIFY(!book.window->menuBar()->actions().contains(popup->menuAction()));

        // Hidden until a grade list in groups, or the sibling, asks for them.
        QVERIFY(!book.window->entry(QStringLiteral("ykglist"))->isVisible());
        QVERIFY(!book.window->entry(QStringLiteral("bildzu"))->isVisible());
        QVERIFY(!book.window->entry(QStringLiteral("ydein"))->isEnabled());
        // The grade list entries and "yschlnot" are enabled even with no list loaded; "yschlnot"
        // reports a missing student itself when triggered.
        for (const char *name : {"ynneu", "ynand", "ynlosch", "yschlnot"})
            QVERIFY2(book.window->entry(QString::fromLatin1(name))->isEnabled(), name);
    }

    void gradeListsAreSortedByTheirWholeLine()
    {
        GradeBook book;
        book.folder.writeClass(QStringLiteral("5a"), GradeBook::students);
        book.folder.writeClass(QStringLiteral("10b"), GradeBook::students, 20);
        book.folder.writeGradeList(QStringLiteral("m5a.n07"), QStringLiteral("5a"),
                                   ProgramFolder::simpleList(QStringLiteral("Mathematik")));
        book.folder.writeGradeList(QStringLiteral("m10b.n07"), QStringLiteral("10b"),
                                   ProgramFolder::simpleList(QStringLiteral("Mathematik")));
        book.folder.writeGradeList(QStringLiteral("d5a.n07"), QStringLiteral("5a"),
                                   ProgramFolder::simpleList(QStringLiteral("Deutsch")));
        book.folder.writeGradeList(QStringLiteral("d5a.n06"), QStringLiteral("5a"),
                                   ProgramFolder::simpleList(QStringLiteral("Alt")));
        book.open();
        // Each line is title, space, class, 50 spaces, file name, and lines sort as whole strings:
        // "Mathematik 10b" precedes "Mathematik 5a" because '1' sorts before '5'. Only the three
        // .n07 files appear, "d5a.n06" does not, and the title names the year 07/08.
        const QString gap(50, QLatin1Char(' '));
        QCOMPARE(book.items(QStringLiteral("lst")),
                 (QStringList{QStringLiteral("Deutsch 5a") + gap + QStringLiteral("d5a.n07"),
                              QStringLiteral("Mathematik 10b") + gap + QStringLiteral("m10b.n07"),
                              QStringLiteral("Mathematik 5a") + gap + QStringLiteral("m5a.n07")}));
        QCOMPARE(book.window->windowTitle(), QStringLiteral("Varnolith  Schuljahr 07/08"));
    }

    void titleIsTheFirstLineOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("title");
        // The title is the first line of the raw bytes. CR LF, LF or the file's end stops it, a
        // lone CR inside becomes a space and byte 0xE4 reads as 'ä'. An empty first line still
        // lists the file with an empty title, and 700 or 512 characters are kept whole.
        QTest::newRow("CR LF") << QByteArray("Mathematik\r\n 3 \r\n") << true << "Mathematik";
        QTest::newRow("LF") << QByteArray("Chemie\nrest\n") << true << "Chemie";
        QTest::newRow("no line end") << QByteArray("Physik") << true << "Physik";
        QTest::newRow("carriage return inside") << QByteArray("Bio\rlogie\r\n") << true
                                                << "Bio logie";
        QTest::newRow("code page") << QByteArray("Erdkunde \xe4\r\n") << true
                                   << QStringLiteral("Erdkunde ä");
        QTest::newRow("empty first line") << QByteArray("\r\nMathe\r\n") << true << "";
        QTest::newRow("long first line")
            << QByteArray(700, 'T') + "\r\nrest" << true << QString(700, QLatin1Char('T'));
        QTest::newRow("long, no line end") << QByteArray(512, 'L') << true
                                           << QString(512, QLatin1Char('L'));
        QTest::newRow("empty file") << QByteArray() << false << QString();
    }

    // An empty file is left out without a word.
    void titleIsTheFirstLineOfTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, listed);
        QFETCH(QString, title);
        GradeBook book;
        book.folder.writeClass(QStringLiteral("5a"), GradeBook::students);
        // The class file is written properly but the list file is replaced by raw bytes, so only
        // the reading of the title line is under test.
        TestFiles::writeBytes(book.folder.file(QStringLiteral("m5a.n07")), content);
        book.open();
        // With title "Chemie" the expected line is "Chemie 5a", 50 spaces, then "m5a.n07".
        const QStringList expected = {title + QStringLiteral(" 5a") + QString(50, QLatin1Char(' '))
                                      + QStringLiteral("m5a.n07")};
        QCOMPARE(book.items(QStringLiteral("lst")), listed ? expected : QStringList());
    }

    void clickOpensTheGradeListWithItsClass()
    {
        GradeBook book;
        GradeList list = ProgramFolder::threeGroupList(QStringLiteral("Englisch"));
        // The flag starts at 4,30: 429 is shown as 4,2 without it.
        list.cell(1, 0, 0).value = 429;
        list.cell(2, 0, 0).value = 430;
        list.cell(3, 0, 0).value = 600;
        list.cell(4, 0, 0).value = 0;
        list.dynTest = 0;
        book.addClassWithLists({{QStringLiteral("e5a.n07"), list}});
        book.open();
        book.openList(QStringLiteral("e5a.n07"));

        // Opening the list loads its class too: the file name and class are recorded in the state
        // and the roster holds four students.
        QCOMPARE(book.state.gradeListFile, QStringLiteral("e5a.n07"));
        QCOMPARE(book.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(book.state.roster.count, 4);
        // Each line is flag or space, the grade with one decimal and a comma, two spaces, then the
        // name; 0 prints as 0,0 without a flag.
        QCOMPARE(book.items(QStringLiteral("lst2")),
                 (QStringList{QStringLiteral("  4,2  Bauer, Anna"), QStringLiteral("! 4,3  Zorn, Eva"),
                              QStringLiteral("! 6,0  Adler, Bernd"), QStringLiteral("  0,0  Maier, Hans")}));
        QCOMPARE(book.items(QStringLiteral("lst3(0)")),
                 (QStringList{QStringLiteral("2,8  1. Schulaufgabe, 12.10.07 (100%)"),
                              QStringLiteral("3,6  2. Schulaufgabe, 30.11.07 (100%)")}));
        QCOMPARE(book.items(QStringLiteral("lst3(1)")),
                 (QStringList{QStringLiteral("4,8  Referat, 05.11.07 (100%)")}));
        QCOMPARE(book.items(QStringLiteral("lst3(2)")),
                 (QStringList{QStringLiteral("1,6  Vokabeltest, =*= (50%)")}));
        const QStringList headings = {QStringLiteral("Schriftlich (200%)"),
                                      QStringLiteral("Mündlich (100%)"), QStringLiteral("Tests (50%)")};
        // Heading k+2, button neuno(k) and column lst3(k) belong to group k+1, and with three
        // groups all three sets are shown.
        for (int k = 0; k < 3; ++k) {
            auto *heading = book.window->findChild<QLabel *>(QStringLiteral("lbl(%1)").arg(k + 2));
            QCOMPARE(heading->text(), headings[k]);
            QVERIFY(heading->isVisible());
            QVERIFY(book.control(QStringLiteral("neuno(%1)").arg(k))->isVisible());
            QVERIFY(book.control(QStringLiteral("lst3(%1)").arg(k))->isVisible());
        }
        // Three groups make the short total list entry visible, which the window with no list
        // loaded keeps hidden.
        QVERIFY(book.window->entry(QStringLiteral("ykglist"))->isVisible());
        QVERIFY(!book.window->entry(QStringLiteral("ydein"))->isEnabled());
        QVERIFY(book.prompter.done());
    }

    void keysOpenGradeListsButFocusAloneDoesNot()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("d5a.n07"), ProgramFolder::simpleList(QStringLiteral("Deutsch"))},
                                {QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"))}});
        book.open();
        QListWidget *lst = book.list(QStringLiteral("lst"));
        // Focus alone loads nothing; the lines sort Deutsch before Mathe, and after two Down
        // presses the list of the second row, m5a.n07, is loaded.
        lst->setFocus();
        QVERIFY(book.state.gradeListFile.isEmpty());
        QTest::keyClick(lst, Qt::Key_Down);
        QTest::keyClick(lst, Qt::Key_Down);
        QCOMPARE(book.state.gradeListFile, QStringLiteral("m5a.n07"));
        QCOMPARE(book.state.gradeList.title, QStringLiteral("Mathe"));
    }

    void headingsAndReferencesFollowTheGroupMode()
    {
        // Mode 1: group 1 holds the references to groups 2 and 3, which count as parts of it.
        GradeList list = ProgramFolder::simpleList(QStringLiteral("Physik"));
        list.groupMode = GroupMode::mainWithParts;
        list.groupCount = 3;
        const QStringList names = {QString(), QStringLiteral("Schulaufgaben"),
                                   QStringLiteral("Exen"), QStringLiteral("Mündlich")};
        for (int g = 1; g <= 3; ++g) {
            list.groups[g].name = names[g];
            list.groups[g].weight = QStringLiteral("%1%").arg(100 * g);
        }
        list.groups[1].testCount = 2;
        // The tests of group 1 stand for groups 2 and 3 through the weights "-2" and "-3".
        list.groups[1].tests[1] = Test{names[2], QStringLiteral("***"), QStringLiteral("-2"), QString()};
        list.groups[1].tests[2] = Test{names[3], QStringLiteral("***"), QStringLiteral("-3"), QString()};
        list.groups[2].testCount = 1;
        list.groups[2].tests[1] = Test{QStringLiteral("Ex 1"), QStringLiteral("1.10."),
                                       QStringLiteral("100%"), QStringLiteral("0")};
        list.cell(1, 2, 1).value = 250;
        list.cell(2, 2, 1).value = 300;

        GradeBook book;
        book.addClassWithLists({{QStringLiteral("p5a.n07"), list}});
        book.open();
        book.openList(QStringLiteral("p5a.n07"));
        // A reference line shows the referred group's grade and weight: group 2's 250 and 300 give
        // 2,7, matching their mean 275 cut to one decimal, at 200%, and empty group 3 shows 0,0 at
        // 300%.
        QCOMPARE(book.items(QStringLiteral("lst3(0)")),
                 (QStringList{QStringLiteral("2,7  Exen, *** (200%)"),
                              QStringLiteral("0,0  Mündlich, *** (300%)")}));
        // Group 1 keeps its plain heading, while the referred groups get "*** " before their
        // names.
        QCOMPARE(book.window->findChild<QLabel *>(QStringLiteral("lbl(2)"))->text(),
                 QStringLiteral("Schulaufgaben (100%)"));
        QCOMPARE(book.window->findChild<QLabel *>(QStringLiteral("lbl(3)"))->text(),
                 QStringLiteral("*** Exen (200%)"));
        QCOMPARE(book.window->findChild<QLabel *>(QStringLiteral("lbl(4)"))->text(),
                 QStringLiteral("*** Mündlich (300%)"));
    }

    void aClickOnAListWithoutItsClassLoadsNothing()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"), {300})}});
        book.folder.writeClass(QStringLiteral("6c"), GradeBook::students, 10);
        book.folder.writeGradeList(QStringLiteral("b6c.n07"), QStringLiteral("6c"),
                                   ProgramFolder::simpleList(QStringLiteral("Bio")));
        // Deleting 6c07.quk removes the class file that b6c.n07 belongs to, so opening that list
        // cannot find its class.
        QFile::remove(book.folder.file(QStringLiteral("6c07.quk")));
        book.open();
        book.openList(QStringLiteral("m5a.n07"));

        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zugehörige Klasse nicht gefunden!"));
        book.openList(QStringLiteral("b6c.n07"));
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(book.prompter.beeps, 1);
        // The open grade list stays open, under its own name and class, and stays selected.
        QCOMPARE(book.state.gradeListFile, QStringLiteral("m5a.n07"));
        QCOMPARE(book.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(book.state.gradeList.title, QStringLiteral("Mathe"));
        QCOMPARE(book.list(QStringLiteral("lst"))->currentRow(), book.rowOf(QStringLiteral("m5a.n07")));
        QCOMPARE(book.items(QStringLiteral("lst2")).size(), 4);
    }

    void dynamicPointListEnablesItsEntry_data()
    {
        QTest::addColumn<int>("dynTest");
        QTest::addColumn<bool>("alwaysShow");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("inputs");
        // dynTest 0 leaves "ydein" disabled. A dynamic test enables it, and opening the list emits
        // dynamicInputRequested once, but only when showDynInput is set.
        QTest::newRow("none") << 0 << true << false << 0;
        QTest::newRow("test 1, shown on request") << 1 << false << true << 0;
        QTest::newRow("test 1, shown at once") << 1 << true << true << 1;
    }
    void dynamicPointListEnablesItsEntry()
    {
        QFETCH(int, dynTest);
        QFETCH(bool, alwaysShow);
        GradeList list = ProgramFolder::simpleList(QStringLiteral("Mathe"));
        list.groups[1].testCount = 1;
        list.groups[1].tests[1] = Test{QStringLiteral("Mitarbeit"), QString(), QStringLiteral("100%"),
                                       QStringLiteral("1")};
        list.dynTest = qint16(dynTest);
        list.dynAchievable = 10;
        list.dynStep = 1;
        list.dynMaximum = 20;
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), list}});
        book.state.settings.showDynInput = alwaysShow;
        book.open();
        // The spy is attached after open() and before openList, so it counts only what loading the
        // list emits.
        QSignalSpy inputs(book.window.get(), &GradeBookWindow::dynamicInputRequested);
        book.openList(QStringLiteral("m5a.n07"));
        QTEST(book.window->entry(QStringLiteral("ydein"))->isEnabled(), "enabled");
        QTEST(int(inputs.count()), "inputs");
    }

    void gradeColumnsShareTheRightHalf_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("one group") << 1;
        QTest::newRow("two groups") << 2;
        QTest::newRow("three groups") << 3;
    }
    void gradeColumnsShareTheRightHalf()
    {
        QFETCH(int, groups);
        GradeList list = ProgramFolder::threeGroupList(QStringLiteral("Englisch"));
        list.groupCount = qint16(groups);
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("e5a.n07"), list}});
        book.open();
        book.openList(QStringLiteral("e5a.n07"));
        // Two window sizes check that the layout follows a resize and not just the first show.
        for (const QSize size : {QSize(766, 499), QSize(1200, 800)}) {
            book.window->resize(size);
            QTRY_COMPARE(book.window->size(), size);
            const QWidget *area = book.window->centralWidget();
            // Positions are in hundredths of the central widget, compared within one pixel. The
            // right half is split into `groups` shares of w percent, and column k starts at 50 +
            // k*w, is w - 2 wide and 85 high, 5 below its 5-high button. With two groups w is 25,
            // so the second column starts at 75 and is 23 wide.
            const double unitX = area->width() / 100.0;
            const double unitY = area->height() / 100.0;
            const double w = 50.0 / groups;
            for (int k = 0; k < groups; ++k) {
                const QWidget *column = book.control(QStringLiteral("lst3(%1)").arg(k));
                const QWidget *button = book.control(QStringLiteral("neuno(%1)").arg(k));
                const QWidget *heading = book.control(QStringLiteral("lbl(%1)").arg(k + 2));
                QVERIFY(column->isVisible());
                QVERIFY(qAbs(column->x() - (50 + k * w) * unitX) <= 1);
                QVERIFY(qAbs(column->width() - (w - 2) * unitX) <= 1);
                QVERIFY(qAbs(column->height() - 85 * unitY) <= 1);
                QVERIFY(qAbs(column->y() - (button->y() + 5 * unitY)) <= 1);
                QCOMPARE(button->x(), column->x());
                QCOMPARE(button->width(), column->width());
                QVERIFY(qAbs(button->height() - 5 * unitY) <= 1);
                QCOMPARE(heading->x(), column->x());
                // Side by side, inside the window.
                QVERIFY(column->geometry().bottom() < area->height());
                if (k > 0)
                    QVERIFY(column->x() > book.control(QStringLiteral("lst3(%1)").arg(k - 1))->geometry().right());
            }
            // Columns beyond the list's group count stay hidden.
            for (int k = groups; k < 3; ++k)
                QVERIFY(!book.control(QStringLiteral("lst3(%1)").arg(k))->isVisible());
        }
    }

    void resizeRuleKeepsOutWhileMinimisedOrRunning()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("e5a.n07"), ProgramFolder::threeGroupList(QStringLiteral("E"))}});
        book.open();
        book.openList(QStringLiteral("e5a.n07"));
        QWidget *column = book.control(QStringLiteral("lst3(0)"));
        const QRect laidOut = column->geometry();

        // While resizeGuard is set, a resize leaves the laid-out geometry alone, and the resize
        // does not clear the guard.
        book.state.resizeGuard = true;
        book.window->resize(1000, 700);
        QTRY_COMPARE(book.window->width(), 1000);
        QCOMPARE(column->geometry(), laidOut);
        QVERIFY(book.state.resizeGuard);
        book.state.resizeGuard = false;

        // Minimised, a resize again changes nothing and does not set the guard cleared above; the
        // check follows the resize without waiting.
        book.window->showMinimized();
        book.window->resize(1100, 760);
        QCOMPARE(column->geometry(), laidOut);
        QVERIFY(!book.state.resizeGuard);

        book.window->showNormal();
        book.window->resize(900, 600);
        QTRY_COMPARE(book.window->width(), 900);
        // Back in the normal state the rule applies again: with three groups a column is 50/3 - 2,
        // about 14.67, percent of the central width.
        QVERIFY(qAbs(column->width() - (50.0 / 3 - 2) * book.window->centralWidget()->width() / 100) <= 1);
        QVERIFY(!book.state.resizeGuard);
    }

    void studentListOpensTheSingleGrades_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    void studentListOpensTheSingleGrades()
    {
        QFETCH(bool, byEnter);
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"))}});
        book.open();
        book.openList(QStringLiteral("m5a.n07"));
        QSignalSpy opened(book.window.get(), &GradeBookWindow::singleGradesRequested);
        QListWidget *students = book.list(QStringLiteral("lst2"));
        // Both ways act on row 2, the third student, who becomes currentStudent 3.
        const auto act = [&]() {
            if (byEnter) {
                students->setFocus();
                QTest::keyClick(students, Qt::Key_Return);
            } else {
                const QPoint at = students->visualItemRect(students->item(2)).center();
                QTest::mouseDClick(students->viewport(), Qt::LeftButton, {}, at);
            }
        };
        students->setCurrentRow(2);
        act();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(book.state.roster.currentStudent, 3);

        // Not while a student is being admitted or changed in the student window.
        book.state.studentTransactionOpen = true;
        // currentStudent is reset to 0, so a 0 afterwards shows the refused request selected
        // nobody.
        book.state.roster.currentStudent = 0;
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        act();
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Error);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(book.state.roster.currentStudent, 0);
    }

    void gradeColumnsOpenTheTestDialog()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("e5a.n07"), ProgramFolder::threeGroupList(QStringLiteral("E"))}});
        book.open();
        book.openList(QStringLiteral("e5a.n07"));
        QSignalSpy tests(book.window.get(), &GradeBookWindow::testRequested);

        QListWidget *first = book.list(QStringLiteral("lst3(0)"));
        QTest::mouseDClick(first->viewport(), Qt::LeftButton, {},
                           first->visualItemRect(first->item(1)).center());
        QListWidget *third = book.list(QStringLiteral("lst3(2)"));
        third->setCurrentRow(0);
        third->setFocus();
        QTest::keyClick(third, Qt::Key_Enter);
        QTest::mouseClick(qobject_cast<QPushButton *>(book.control(QStringLiteral("neuno(1)"))),
                          Qt::LeftButton);
        QCOMPARE(tests.count(), 3);
        // Each request carries group and test, counted from 1. Row 1 of lst3(0) gives (1, 2), row
        // 0 of lst3(2) by Enter gives (3, 1) and button neuno(1) gives (2, 0). The double click
        // also leaves test 2 selected in group 1.
        QCOMPARE(tests.at(0), (QVariantList{1, 2}));
        QCOMPARE(tests.at(1), (QVariantList{3, 1}));
        QCOMPARE(tests.at(2), (QVariantList{2, 0}));
        QCOMPARE(book.window->selectedTest(1), 2);

        // With a student transaction open, the button is refused with a message and no further
        // request is emitted.
        book.state.studentTransactionOpen = true;
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        QTest::mouseClick(qobject_cast<QPushButton *>(book.control(QStringLiteral("neuno(0)"))),
                          Qt::LeftButton);
        QVERIFY(book.prompter.done());
        QCOMPARE(tests.count(), 3);
    }

    void rightButtonOpensThePopupsWithoutSelecting()
    {
        GradeBook book;
        book.addClassWithLists({{QStringLiteral("m5a.n07"), ProgramFolder::simpleList(QStringLiteral("Mathe"))},
                                 {QStringLiteral("d5a.n07"), ProgramFolder::simpleList(QStringLiteral("Deutsch"))}});
        book.open();
        book.openList(QStringLiteral("m5a.n07"));
        QListWidget *lst = book.list(QStringLiteral("lst"));
        // A right click on another list opens the "nl" menu but leaves both the current row and
        // the loaded list on m5a.n07.
        book.click(lst, book.rowOf(QStringLiteral("d5a.n07")), Qt::RightButton);
        QMenu *nl = book.window->menu(QStringLiteral("nl"));
        QTRY_VERIFY(nl->isVisible());
        nl->close();
        QCOMPARE(lst->currentRow(), book.rowOf(QStringLiteral("m5a.n07")));
        QCOMPARE(book.state.gradeListFile, QStringLiteral("m5a.n07"));

        // On the student list the right button opens "schl" and still selects no one.
        book.click(book.list(QStringLiteral("lst2")), 1, Qt::RightButton);
        QMenu *schl = book.window->menu(QStringLiteral("schl"));
        QTRY_VERIFY(schl->isVisible());
        schl->close();
        QCOMPARE(book.window->selectedStudent(), 0);

        // "&Noten anzeigen" needs a selected student, then acts as a double click.
        QSignalSpy opened(book.window.get(), &GradeBookWindow::singleGradesRequested);
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Kein Schüler gewählt!"));
        book.window->entry(QStringLiteral("yschlnot"))->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(opened.count(), 0);
        // Row 3 makes student 4 current, and the entry then emits one single grades request.
        book.list(QStringLiteral("lst2"))->setCurrentRow(3);
        book.window->entry(QStringLiteral("yschlnot"))->trigger();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(book.state.roster.currentStudent, 4);
    }

    void closingTheWindowEndsTheProgram()
    {
        GradeBook book;
        book.open();
        // Closing the window and the "yende" entry each count one quit.
        book.window->close();
        QCOMPARE(book.views.quits, 1);
        book.window->entry(QStringLiteral("yende"))->trigger();
        QCOMPARE(book.views.quits, 2);
    }

    void infoBoxNamesTheVersion()
    {
        GradeBook book;
        book.open();
        // The expected text is the version line followed by a blank line; the box must be titled
        // "Info" and carry the information icon.
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Varnolith Version 3.4\n\n"));
        book.window->entry(QStringLiteral("minfo"))->trigger();
        QVERIFY(book.prompter.done());
        QCOMPARE(book.prompter.shown.last().title, QStringLiteral("Info"));
        QCOMPARE(book.prompter.shown.last().icon, Prompter::Icon::Information);
    }

    void showDynInputIsSavedAtOnce()
    {
        GradeBook book;
        book.open();
        // One trigger turns the setting on and writes initn2.quc right away.
        book.window->entry(QStringLiteral("ydzeig"))->trigger();
        QVERIFY(book.state.settings.showDynInput);
        QVERIFY(QFile::exists(book.folder.file(QStringLiteral("initn2.quc"))));
        // What was stored is what the next start reads, and a second click stores it off.
        const auto stored = [&book]() {
            ScriptedPrompter quiet;
            WorkingState read(quiet);
            read.programFolder = book.state.programFolder;
            loadSettings(read);
            return read.settings.showDynInput;
        };
        QVERIFY(stored());
        // The second trigger unchecks the entry and stores the setting as off.
        book.window->entry(QStringLiteral("ydzeig"))->trigger();
        QVERIFY(!book.window->entry(QStringLiteral("ydzeig"))->isChecked());
        QVERIFY(!stored());
    }
};

QTEST_MAIN(TestGradeBookWindow)
#include "test_gradebookwindow.moc"
