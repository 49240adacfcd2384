/*
 * Tests the short guide window, the tips window and the help texts they show. Every guide page
 * must start with its heading line and fit its label at the label's font, and the feedback text
 * must name no contact details. WorkingState::dialogResult is shared with the windows: it is reset
 * when the guide opens, tracks the current page while paging, and selects the starting tip when a
 * tips window is built, where 0 opens the chooser. Screenshots are saved only when an environment
 * variable names a folder.
 */
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "state/workingstate.h"
#include "gradebook.h"
#include "help/helptexts.h"
#include "help/shortguidewindow.h"
#include "help/tipswindow.h"
#include "scriptedprompter.h"

namespace {

// When the variable is unset or empty, nothing is written, so the tests also run without a
// screenshot folder.
void saveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// True when `text` fits the label at its font, wrapped at its width.
bool fitsLabel(const QLabel *label, const QString &text)
{
    // The label's margin is taken off each side of the contents rectangle. Example: a 300x200
    // contents rect with margin 5 leaves 290x190 for the text.
    const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // The 100000 height leaves the wrapping limited only by the width, so the measured height is
    // the text's full wrapped height and can be compared with the real area.
    const QRect needed = QFontMetrics(label->font()).boundingRect(QRect(0, 0, area.width(), 100000),
                                                                  Qt::TextWordWrap | Qt::AlignLeft, text);
    // The width is checked as well, because a single word longer than the line cannot wrap and
    // would spill past the right edge.
    return needed.height() <= area.height() && needed.width() <= area.width();
}

// Each entry belongs to one guide page, 23 in all for pages 0 to 22. An empty entry means that
// page's first line is not checked.
const QStringList guideHeadings = {
    QStringLiteral("HIER SIND SIE RICHTIG!"), QStringLiteral("KURZANLEITUNG ZUM VARNOLITH"),
    QStringLiteral("SCHÜLERTEIL:"), {}, {}, {}, {}, QStringLiteral("BILDEN VON SCHÜLERGRUPPEN:"), {},
    QStringLiteral("ÄNDERN VON SCHÜLERDATEN:"), QStringLiteral("NOTENTEIL:"),
    QStringLiteral("KEINE NOTENGRUPPEN"), QStringLiteral("2 UNABH. NOTENGRUPPEN, GRUPPE 3 ALS NOTE VON 1"), {},
    QStringLiteral("2 (ODER 3) UNABHÄNGIGE NOTENGRUPPEN"), QStringLiteral("EINGEBEN VON SCHÜLERLEISTUNGEN:"), {}, {},
    QStringLiteral("ÄNDERN VON SCHÜLERLEISTUNGEN:"), QStringLiteral("DRUCKEN VON SCHÜLERLEISTUNGEN:"),
    QStringLiteral("NEUES SCHULJAHR:"), QStringLiteral("SCHLUSS:"), QStringLiteral("UND NOCH ETWAS:"),
};

// Holds tip titles 1 to 11 at index tip - 1. The chooser offers only the first nine.
const QStringList tipTitles = {
    QStringLiteral("... ein Schüler die Klasse wechselt."),
    QStringLiteral("... ein Schüler neu in die Klasse kommt."),
    QStringLiteral("... Schüler aus verschiedenen Klassen eine Gruppe bilden."),
    QStringLiteral("... eine neue Notenliste (=Fach) angelegt werden soll."),
    QStringLiteral("... eine neue Arbeit (=Note) eingegeben werden soll."),
    QStringLiteral("... eine Note geändert werden muss."),
    QStringLiteral("... Notenlisten ausgedruckt werden sollen."),
    QStringLiteral("... die Eltern benachrichtigt werden sollen."),
    QStringLiteral("... ein neues Schuljahr beginnt."),
    QStringLiteral("... Zeugnisnoten gefunden werden müssen."),
    QStringLiteral("... Strichlisten für Hausaufgaben geführt werden sollen."),
};

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void everyGuidePageStartsWithItsHeadingAndFits()
    {
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        ShortGuideWindow window(state);
        window.show();
        auto *label = window.findChild<QLabel *>(QStringLiteral("lbl"));
        // The fit checks below measure text at this 12 point font, so a change of font size
        // invalidates them.
        QCOMPARE(label->font().pointSize(), 12);
        for (int page = 0; page < HelpTexts::guidePages; ++page) {
            const QString text = HelpTexts::guidePage(page);
            // A page of 100 characters or fewer counts as missing, which catches empty or
            // truncated pages.
            QVERIFY2(text.size() > 100, qPrintable(QString::number(page)));
            if (!guideHeadings[page].isEmpty())
                QVERIFY2(text.startsWith(guideHeadings[page] + QLatin1Char('\n')), qPrintable(QString::number(page)));
            QVERIFY2(fitsLabel(label, text), qPrintable(QStringLiteral("page %1 does not fit").arg(page)));
        }
        // Page 11 carries a second heading inside its body, next to the one at its start.
        QVERIFY(HelpTexts::guidePage(11).contains(QStringLiteral("\n1 HAUPTGRUPPE, GRUPPE 2 (UND 3) ALS NOTE VON 1\n")));
        QVERIFY(HelpTexts::guidePage(22).contains(QStringLiteral("BENUTZUNG AUF EIGENES RISIKO!")));
        QVERIFY(HelpTexts::guidePage(22).contains(QStringLiteral("VERGESSEN SIE NICHT:")));
        QVERIFY(HelpTexts::guidePage(19).contains(QStringLiteral("Empfehlung:")));
        QVERIFY(HelpTexts::guidePage(8).contains(QStringLiteral("WICHTIG:")));
        // Indexes outside 0 to 22 return an empty string instead of failing.
        QVERIFY(HelpTexts::guidePage(-1).isEmpty());
        QVERIFY(HelpTexts::guidePage(23).isEmpty());
    }

    // The line after the request for feedback names no made-up contact: it sends the teacher to
    // where the program came from, on page 21 of the short guide and in the Info box alike.
    void feedbackNamesTheSourceOfTheProgram_data()
    {
        // The test runs once per row, and the row decides where the text is taken from.
        QTest::addColumn<QString>("where");
        QTest::newRow("Kurzanleitung, Seite 21") << QStringLiteral("guide");
        QTest::newRow("Info") << QStringLiteral("info");
    }

    void feedbackNamesTheSourceOfTheProgram()
    {
        QFETCH(QString, where);
        QString text;
        if (where == QLatin1String("guide")) {
            text = HelpTexts::guidePage(21);
        } else {
            GradeBook book;
            book.open();
            // The Info menu entry shows its text through the prompter. Ok answers it, and the last
            // shown prompt supplies the text.
            book.prompter.expect(Prompter::Answer::Ok);
            book.window->entry(QStringLiteral("minfo"))->trigger();
            QVERIFY(book.prompter.done());
            text = book.prompter.shown.last().text;
        }
        const QString marker = QStringLiteral("Bei Fehlern bitte Rückmeldung an:\n");
        QVERIFY2(text.contains(marker), qPrintable(text));
        // Takes the line that follows the marker: mid skips past the marker, and section 0 ends at
        // the next newline.
        const QString line = text.mid(text.indexOf(marker) + marker.size()).section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(line, QStringLiteral("die Stelle, von der Sie dieses Programm erhalten haben."));
        // The whole text is searched case-insensitively for fragments of mail, web or phone
        // contacts, not only the line after the marker.
        for (const char *part : {"@", "www", "http", ".de", ".com", "GmbH", "Telefon"})
            QVERIFY2(!text.contains(QLatin1String(part), Qt::CaseInsensitive), part);
    }

    // Page 4 names what the student window really requires of a new student and the caption of
    // its button.
    void newStudentPageMatchesTheStudentWindow()
    {
        const QString page = HelpTexts::guidePage(4);
        QVERIFY(page.contains(QStringLiteral("Angabe zum Geschlecht")));
        QVERIFY(page.contains(QStringLiteral("Nachname")));
        QVERIFY(page.contains(QStringLiteral("\"Änderungen speichern\"")));
        QVERIFY(!page.contains(QStringLiteral("Vorname und Nachname Pflicht")));
    }

    void guideNavigation()
    {
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        // Setting 5 before construction shows that opening the guide resets dialogResult to page
        // 0.
        state.dialogResult = 5;
        ShortGuideWindow window(state);
        auto *label = window.findChild<QLabel *>(QStringLiteral("lbl"));
        auto *previous = window.findChild<QPushButton *>(QStringLiteral("zur"));
        auto *next = window.findChild<QPushButton *>(QStringLiteral("vor"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kurzanleitung"));
        QCOMPARE(state.dialogResult, 0);
        QVERIFY(label->text().startsWith(QStringLiteral("HIER SIND SIE RICHTIG!")));
        QVERIFY(!previous->isEnabled());
        next->click();
        next->click();
        QCOMPARE(state.dialogResult, 2);
        QVERIFY(previous->isEnabled());
        previous->click();
        QCOMPARE(state.dialogResult, 1);
        // Going back stops at page 1, so page 0 is shown only when the window opens.
        QVERIFY(!previous->isEnabled());
        QVERIFY(label->text().startsWith(QStringLiteral("KURZANLEITUNG ZUM VARNOLITH")));
        while (next->isEnabled())
            next->click();
        // The next button is disabled on page 22, so the loop ends on the last page.
        QCOMPARE(state.dialogResult, 22);
        QVERIFY(label->text().startsWith(QStringLiteral("UND NOCH ETWAS:")));
        previous->click();
        QCOMPARE(state.dialogResult, 21);
        QVERIFY(next->isEnabled());
        // Returns to the last page before the screenshot is taken.
        next->click();
        window.show();
        saveShot(&window, QStringLiteral("yhilfe"));
        window.findChild<QPushButton *>(QStringLiteral("esc"))->click();
        QVERIFY(!window.isVisible());
        // Closing with esc hides the window and resets dialogResult to 0.
        QCOMPARE(state.dialogResult, 0);
    }

    void everyTipHasItsTitleAndFits()
    {
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        // The tip is chosen through dialogResult before the window is built, so a new window is
        // made for each tip.
        for (int tip = 1; tip <= HelpTexts::tipCount; ++tip) {
            QCOMPARE(HelpTexts::tipTitle(tip), tipTitles[tip - 1]);
            // The cast matches the 16-bit type the loop counter is stored in.
            state.dialogResult = qint16(tip);
            TipsWindow window(state);
            window.show();
            auto *title = window.findChild<QLabel *>(QStringLiteral("lbl(0)"));
            auto *text = window.findChild<QLabel *>(QStringLiteral("lbl(1)"));
            QCOMPARE(title->text(), tipTitles[tip - 1]);
            QVERIFY(title->isVisible());
            QVERIFY(text->isVisible());
            // With a tip preselected, the chooser frame and the ok button are hidden and esc reads
            // "Fertig".
            QVERIFY(!window.findChild<QGroupBox *>(QStringLiteral("fr"))->isVisible());
            QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("ok"))->isVisible());
            QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("esc"))->text(), QStringLiteral("Fertig"));
            QVERIFY(text->text().size() > 80);
            QVERIFY2(fitsLabel(title, title->text()), qPrintable(QString::number(tip)));
            QVERIFY2(fitsLabel(text, text->text()), qPrintable(QStringLiteral("tip %1 does not fit").arg(tip)));
            if (tip == 5)
                saveShot(&window, QStringLiteral("tipp5"));
            // Rejecting the window resets dialogResult to 0 for every tip.
            window.reject();
            QCOMPARE(state.dialogResult, 0);
        }
        // Takes the font from a separately built window, so the check does not depend on the
        // loop's last window.
        QCOMPARE(QFont(window0Font()).pointSizeF(), 9.75);
    }

    void chooserLeadsToTheThirdTip()
    {
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        // A dialogResult of 0 opens the chooser instead of a tip.
        state.dialogResult = 0;
        TipsWindow window(state);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Was tun wenn..."));
        auto *frame = window.findChild<QGroupBox *>(QStringLiteral("fr"));
        QCOMPARE(frame->title(), QStringLiteral("Was tun wenn ..."));
        QVERIFY(frame->isVisible());
        for (int i = 0; i < 9; ++i) {
            auto *option = window.findChild<QRadioButton *>(QStringLiteral("op(%1)").arg(i));
            QCOMPARE(option->text(), tipTitles[i]);
            QCOMPARE(option->isChecked(), i == 0);
        }
        // There is no op(9), so tips 10 and 11 cannot be reached from the chooser.
        QVERIFY(!window.findChild<QRadioButton *>(QStringLiteral("op(9)")));
        auto *esc = window.findChild<QPushButton *>(QStringLiteral("esc"));
        auto *ok = window.findChild<QPushButton *>(QStringLiteral("ok"));
        QCOMPARE(esc->text(), QStringLiteral("Abbrechen"));
        QVERIFY(ok->isVisible());
        QVERIFY(ok->isDefault());
        QVERIFY(!window.findChild<QLabel *>(QStringLiteral("lbl(0)"))->isVisible());
        saveShot(&window, QStringLiteral("tipp"));
        // op(2) is the third option and leads to tip 3, because options count from 0 and tips from
        // 1.
        QTest::mouseClick(window.findChild<QRadioButton *>(QStringLiteral("op(2)")), Qt::LeftButton);
        ok->click();
        QCOMPARE(window.tip(), 3);
        // After ok the same window switches to showing the tip: the frame and ok are hidden and
        // esc becomes "Fertig".
        QVERIFY(!frame->isVisible());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl(0)"))->text(), tipTitles[2]);
        QCOMPARE(esc->text(), QStringLiteral("Fertig"));
        QVERIFY(!ok->isVisible());
        esc->click();
        QCOMPARE(state.dialogResult, 0);
    }

private:
    // Returns the font of the text label of a freshly built tips window.
    static QFont window0Font()
    {
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        TipsWindow window(state);
        return window.findChild<QLabel *>(QStringLiteral("lbl(1)"))->font();
    }
};

QTEST_MAIN(TestHelpWindows)
#include "test_helpwindows.moc"
