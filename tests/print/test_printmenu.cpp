/*
 * Checks the print entries of the grade book window's menu. Each entry asks its question, prints
 * the expected number of documents and names the subject. With no grade list loaded, every entry
 * only warns and beeps.
 */
#include <QAction>
#include <QTest>

#include "app/gradebookwindow.h"
#include "grades/arithmetic.h"
#include "printfixture.h"

// The print menu of the main window starts the grade-list print-outs.
class TestPrintMenu : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a menu entry, the question it must ask and how many documents the printer
    // must end; only the full list with all single grades ends two.
    void menuEntriesPrint_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("documents");
        QTest::newRow("yspie") << "yspie" << "Notenspiegel sämtlicher Einzelnoten drucken?" << 1;
        QTest::newRow("ydschn") << "ydschn" << "Durchschnitte der Schüler drucken?" << 1;
        QTest::newRow("yglist") << "yglist" << "Gesamtliste sämtlicher Einzelnoten drucken?" << 2;
        QTest::newRow("ykglist") << "ykglist" << "Gesamtliste (ohne alle Einzelnoten) drucken?" << 1;
    }

    void menuEntriesPrint()
    {
        QFETCH(QString, entry);
        QFETCH(QString, question);
        QFETCH(int, documents);
        // Three students, matching the three grades given to each of the two tests below.
        PrintFixture f(3, GroupMode::mainWithParts, 2);
        f.addTest(1, {200, 300, 400});
        f.addTest(2, {150, 250, 350});
        // Averages are worked out before the window is built, so the averages print-out has values
        // to print.
        computeAllStudentAverages(*f.state);
        GradeBookWindow window(*f.state);
        window.show();
        f.prompter.expect(Prompter::Answer::Ok, question);
        // Both full lists also ask for the paper orientation; answering in advance lets the
        // trigger run to its end without a dialog waiting.
        if (entry == QLatin1String("yglist") || entry == QLatin1String("ykglist"))
            f.chooseOrientation(false);
        QAction *action = window.entry(entry);
        if (entry == QLatin1String("ykglist"))
            action->setVisible(true); // as after loading a grade list with grade groups
        QVERIFY(action->isEnabled());
        action->trigger();
        // done() holds only if every expected prompt was shown, so a missing question fails here.
        QVERIFY(f.prompter.done());
        QCOMPARE(f.printer.documentsEnded, documents);
        QVERIFY(f.printer.printedLines().join(QLatin1Char('\n')).contains(QLatin1String("Mathematik")));
    }

    void withoutAGradeListNothingIsPrinted()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        RecordingPrintDevice printer;
        state.printer = &printer;
        GradeBookWindow window(state);
        // Shown as in menuEntriesPrint, so all four entries can be triggered.
        window.entry(QStringLiteral("ykglist"))->setVisible(true);
        for (const char *name : {"yspie", "ydschn", "yglist", "ykglist"}) {
            prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es ist keine Notenliste aktiv!"));
            window.entry(QString::fromLatin1(name))->trigger();
        }
        QVERIFY(prompter.done());
        // One beep per entry, and no document is even begun.
        QCOMPARE(prompter.beeps, 4);
        QCOMPARE(printer.documentsBegun, 0);
    }
};

QTEST_MAIN(TestPrintMenu)
#include "test_printmenu.moc"
