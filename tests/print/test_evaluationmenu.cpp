/*
 * Drives the evaluation entries of the grade book window's menu through their actions, using three
 * students, mainWithParts grouping and one test in each of groups 1 and 2. Each test builds a
 * MenuFixture and queues the prompter's expected texts and answers before triggering an entry.
 * Afterwards it checks that the script was used up, the printer's document counts and printed
 * text, or the object name and caption of the modal window that opened. closeNextModal has to be
 * armed before the trigger, because the modal window blocks until it is closed. The last test uses
 * a bare window on which no grade list is shown.
 */
#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "grades/arithmetic.h"
#include "modal.h"
#include "printfixture.h"

namespace {

// Clicks the button `name` of the next modal window and keeps its object name and caption.
void closeNextModal(const QString &button, QString *name, QString *caption)
{
    // The callback receives the dialog once it is open. If the dialog has no button with the given
    // object name, it closes the dialog instead, so the trigger still returns.
    whenModalOpens([=](QWidget *dialog) {
        *name = dialog->objectName();
        *caption = dialog->windowTitle();
        if (auto *b = dialog->findChild<QPushButton *>(button))
            b->click();
        else
            dialog->close();
    });
}

struct MenuFixture
{
    PrintFixture f{3, GroupMode::mainWithParts, 2};
    // Members are built in declaration order, so f and its state exist before the window takes a
    // reference to them.
    GradeBookWindow window{*f.state};

    MenuFixture()
    {
        f.addTest(1, {200, 300, 500}, QStringLiteral("100%"), QStringLiteral("KA 1"));
        f.addTest(2, {150, 250, 350});
        computeAllStudentAverages(*f.state);
        window.show();
        // The grade list must be shown here: withoutAGradeListNothingOpens shows the same entries
        // being refused when no list is active.
        window.showGradeList();
    }

    // Zero-based lookup by object name, so tests(0) lists group 1's tests. For example, selecting
    // tests(1) row 0 makes currentGroup 2 and currentTest 1.
    QListWidget *tests(int k) { return window.findChild<QListWidget *>(QStringLiteral("lst3(%1)").arg(k)); }
};

} // namespace

// The evaluations of the print menu.
class TestEvaluationMenu : public QObject
{
    Q_OBJECT

private slots:
    void protocolOfTheSelectedTestOffersTheLetters()
    {
        MenuFixture m;
        QVERIFY(m.window.entry(QStringLiteral("yaproto"))->isEnabled());
        m.tests(0)->setCurrentRow(0);
        // The expectations are consumed in order: Ok confirms the protocol and Cancel declines the
        // letters question that follows, so exactly one document ends.
        m.f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Arbeitsprotokoll von KA 1 drucken?"));
        m.f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Mitteilungen an die Eltern"));
        m.window.entry(QStringLiteral("yaproto"))->trigger();
        QVERIFY(m.f.prompter.done());
        QCOMPARE(m.f.printer.documentsEnded, 1);
        QVERIFY(m.f.printer.findText(QStringLiteral("Arbeitsprotokoll, "), true));

        // Selections in two lists are refused and cleared.
        m.tests(1)->setCurrentRow(0);
        // Row 0 of tests(0) is still selected, so a second selection gives two active lists. Both
        // lists are cleared and no second document is printed.
        m.f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es sind mehrere Arbeiten aktiv! Wählen Sie neu."));
        m.window.entry(QStringLiteral("yaproto"))->trigger();
        QVERIFY(m.tests(0)->selectedItems().isEmpty());
        QVERIFY(m.tests(1)->selectedItems().isEmpty());
        QCOMPARE(m.f.printer.documentsEnded, 1);
    }

    void diagramsOfTheFocusedList()
    {
        MenuFixture m;
        // Nothing is focused or selected yet, so the statistics entry only reports this message.
        m.f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Arbeit ausgewählt."));
        m.window.entry(QStringLiteral("ystati"))->trigger();
        m.tests(1)->setCurrentRow(0);
        m.tests(1)->setFocus();
        QString name;
        QString caption;
        closeNextModal(QStringLiteral("esc"), &name, &caption);
        m.window.entry(QStringLiteral("ystati"))->trigger();
        QCOMPARE(name, QStringLiteral("ystatist"));
        // The focused list 1, row 0, becomes group 2, test 1.
        QCOMPARE(m.f.state->currentGroup, 2);
        QCOMPARE(m.f.state->currentTest, 1);
        QVERIFY(m.f.prompter.done());
    }

    void entriesOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        // The prognosis and missed-tests entries open the same window, which differs only by its
        // caption.
        QTest::newRow("yprogn") << "yprogn" << "esc" << "yprona" << "Prognose in Mathematik 7b";
        QTest::newRow("ynterm") << "ynterm" << "esc" << "yprona" << "Nachtermine in Mathematik 7b";
        QTest::newRow("mtendenz") << "mtendenz" << "fertig" << "ytendenz" << "Notentendenz";
    }

    void entriesOpenTheirWindows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        MenuFixture m;
        QString name;
        QString shown;
        closeNextModal(button, &name, &shown);
        QVERIFY(m.window.entry(entry)->isEnabled());
        m.window.entry(entry)->trigger();
        QCOMPARE(name, window);
        QCOMPARE(shown, caption);
        // Opening and closing these windows prints nothing.
        QCOMPARE(m.f.printer.documentsBegun, 0);
    }

    void lettersFromTheMenu()
    {
        MenuFixture m;
        m.f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Mitteilungen an die Eltern"));
        m.window.entry(QStringLiteral("yeltern"))->trigger();
        QCOMPARE(m.f.printer.documentsEnded, 1);
        QVERIFY(m.f.printer.findText(QStringLiteral("Sehr geehrte Eltern,")));
    }

    void withoutAGradeListNothingOpens()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        RecordingPrintDevice printer;
        state.printer = &printer;
        GradeBookWindow window(state);
        // All five entries give the same refusal, and each one needs its own queued answer.
        for (const char *name : {"yaproto", "yeltern", "yprogn", "ynterm", "mtendenz"}) {
            prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
            window.entry(QString::fromLatin1(name))->trigger();
        }
        // The statistics entry reports that no test is chosen rather than that no list is active.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Arbeit ausgewählt."));
        window.entry(QStringLiteral("ystati"))->trigger();
        QVERIFY(prompter.done());
        QCOMPARE(printer.documentsBegun, 0);
    }
};

QTEST_MAIN(TestEvaluationMenu)
#include "test_evaluationmenu.moc"
