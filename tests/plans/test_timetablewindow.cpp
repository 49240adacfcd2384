/*
 * Drives the timetable, syllabus and help windows through a GradeBook fixture, opening each by
 * triggering a named entry on its main window and finding widgets by object name. The timetable
 * tests type into the 45 line edits txt(0) to txt(44), save with the "sp" button, and then check
 * plan.quc either byte by byte or by parsing it back. Order matters: text must be typed before the
 * click that writes it. Several tests end by checking that the prompter showed no message, and the
 * syllabus test queues the exact answers its save questions need.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gradebook.h"
#include "modal.h"
#include "plans/syllabuswindow.h"
#include "plans/timetable.h"
#include "plans/timetablewindow.h"
#include "platform/storabletextwidget.h"
#include "testfiles.h"

using Answer = Prompter::Answer;

namespace {

// Writes a PNG of the widget into the folder named by the screenshot environment variable. If the
// variable is unset or empty, nothing is written; with name "stplan" the file is stplan.png inside
// that folder.
void saveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// ASCII characters are sent as real key clicks of their Latin-1 code. Anything from 0x80 up cannot
// be a key code, so it goes as a Key_unknown event that carries the character as text. For
// example, "Mathe 5ä" gives seven key clicks and one text-only event.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Finds period box i by its object name txt(i), or returns null if there is no such child; the
// window test uses the null case to show that box 45 does not exist.
QLineEdit *box(QWidget *window, int i)
{
    return window->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(i));
}

} // namespace

class TestTimetableWindow : public QObject
{
    Q_OBJECT

private slots:
    void menuEntriesOfPlansAndHelpAreEnabled()
    {
        GradeBook book;
        book.open();
        // The entry's name is the failure message, so a failing run reports which entry is
        // disabled.
        for (const char *name : {"spln", "stpl", "yhilf", "tip0", "tip1", "tip9", "tip10", "tip11"})
            QVERIFY2(book.window->entry(QString::fromLatin1(name))->isEnabled(), name);
    }

    void typingSavingAndHidingKeepsTheTexts()
    {
        GradeBook book;
        book.open();
        book.window->entry(QStringLiteral("stpl"))->trigger();
        TimetableWindow *window = book.window->timetableWindow();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("stplan"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Stundenplan"));
        QVERIFY(window->isVisible());
        // Before anything is typed, all 45 boxes are empty, and there is no 46th box.
        for (int i = 0; i < 45; ++i)
            QVERIFY(box(window, i)->text().isEmpty());
        QVERIFY(!box(window, 45));
        // Row 7 lies further below row 6 than row 6 below row 5.
        const int gap56 = box(window, 5)->y() - box(window, 4)->y();
        const int gap67 = box(window, 6)->y() - box(window, 5)->y();
        QVERIFY(gap67 > gap56);
        // Box 9 lies to the right of box 0.
        QVERIFY(box(window, 9)->x() > box(window, 0)->x());

        // The window must be active before focus and key events reach its boxes;
        // qWaitForWindowActive fails the test if it never becomes active.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        box(window, 0)->setFocus();
        typeText(box(window, 0), QStringLiteral("Mathe 5ä"));
        // Tab moves focus from box 0 to box 1.
        QTest::keyClick(box(window, 0), Qt::Key_Tab);
        QVERIFY(box(window, 1)->hasFocus());
        // A pasted CR LF turns into a single space, so "D\r\n6b" lands as "D 6b" and the period
        // stays on one line of plan.quc.
        QApplication::clipboard()->setText(QStringLiteral("D\r\n6b"));
        QTest::keySequence(box(window, 1), QKeySequence::Paste);
        QCOMPARE(box(window, 1)->text(), QStringLiteral("D 6b"));
        saveShot(window, QStringLiteral("stplan"));
        window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        // After the save, plan.quc holds one CR LF-terminated line per box, 45 in all, starting
        // with box 0. The typed ä is written as the single byte \x84.
        const QByteArray bytes = TestFiles::readBytes(book.folder.file(QStringLiteral("plan.quc")));
        QVERIFY(bytes.startsWith("Mathe 5\x84\r\nD 6b\r\n\r\n"));
        QCOMPARE(bytes.count("\r\n"), 45);
        // Saving leaves the window open.
        QVERIFY(window->isVisible());

        // This text is typed after the save, so it exists only in the widget.
        typeText(box(window, 44), QStringLiteral("ungespeichert"));
        // esc hides the window without saving and without asking.
        window->findChild<QPushButton *>(QStringLiteral("esc"))->click();
        QVERIFY(!window->isVisible());
        // Changing plan.quc behind the hidden window shows that reopening reuses the same window
        // and keeps its texts instead of rereading the file, so the unsaved text in box 44
        // survives.
        TestFiles::writeBytes(book.folder.file(QStringLiteral("plan.quc")), "anders\r\n");
        book.window->entry(QStringLiteral("stpl"))->trigger();
        QCOMPARE(book.window->timetableWindow(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(box(window, 0)->text(), QStringLiteral("Mathe 5ä"));
        QCOMPARE(box(window, 44)->text(), QStringLiteral("ungespeichert"));
        // No message box appeared at any point, not even when esc dropped unsaved text.
        QCOMPARE(book.prompter.shown.size(), 0);
    }

    // "€" came back from the timetable as "Ç" and "Łódź" as "?ód?": a character that the file's
    // DOS letters would change, or that the code page lacks, is replaced while typed, so the
    // file reads back as the box shows.
    void periodsKeepOnlyWhatTheFileReadsBack()
    {
        GradeBook book;
        book.open();
        book.window->entry(QStringLiteral("stpl"))->trigger();
        TimetableWindow *window = book.window->timetableWindow();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        box(window, 0)->setFocus();
        typeText(box(window, 0), QStringLiteral("Kasse 5 €"));
        box(window, 1)->setFocus();
        typeText(box(window, 1), QStringLiteral("Łódź Šárka"));
        QApplication::clipboard()->setText(QStringLiteral("„Mü“ Ayşe"));
        box(window, 2)->setFocus();
        QTest::keySequence(box(window, 2), QKeySequence::Paste);
        // Expected display after replacement: € becomes EUR; Ł, ź, Š and á lose their marks while
        // ó stays; „ becomes a plain quote while ü and “ stay; ş becomes s.
        const QStringList shown{QStringLiteral("Kasse 5 EUR"), QStringLiteral("Lódz Sarka"),
                                QStringLiteral("\"Mü“ Ayse")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(box(window, i)->text(), shown[i]);
        // Each box's storableNote still contains the characters as they were typed, such as €, Ł
        // and á.
        QVERIFY(storableNote(box(window, 0)).contains(QStringLiteral("€")));
        QVERIFY(storableNote(box(window, 1)).contains(QStringLiteral("Ł")));
        QVERIFY(storableNote(box(window, 1)).contains(QStringLiteral("á")));
        window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        // Parsing the saved file back yields exactly the texts the boxes show.
        Timetable timetable;
        parseTimetableFile(TestFiles::readBytes(book.folder.file(QStringLiteral("plan.quc"))), timetable);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(timetable.texts[std::size_t(i)], shown[i]);
        QCOMPARE(book.prompter.shown.size(), 0);
    }

    void shortFileFillsTheFirstPeriods()
    {
        GradeBook book;
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("S%1").arg(i);
        // A plan.quc of only 20 lines, S1 to S20, is written before open.
        TestFiles::writeLines(book.folder.file(QStringLiteral("plan.quc")), lines);
        book.open();
        book.window->entry(QStringLiteral("stpl"))->trigger();
        TimetableWindow *window = book.window->timetableWindow();
        // The lines fill boxes 0 to 19 in order; box 20 and later stay empty, and nothing is
        // prompted.
        QCOMPARE(box(window, 19)->text(), QStringLiteral("S20"));
        QVERIFY(box(window, 20)->text().isEmpty());
        QCOMPARE(book.prompter.shown.size(), 0);
    }

    void syllabusWindowOpensMaximisedAndQuitAsks()
    {
        GradeBook book;
        // A syllabus file whose first line is Mathematik 7, followed by 90 empty CR LF lines.
        TestFiles::writeBytes(book.folder.file(QStringLiteral("mathe7.qup")), "Mathematik 7\r\n" + QByteArray("\r\n").repeated(90));
        book.open();
        book.window->entry(QStringLiteral("spln"))->trigger();
        SyllabusWindow *syllabus = book.window->syllabusWindow();
        QVERIFY(syllabus);
        QVERIFY(syllabus->isVisible());
        // The window opens maximised and non-modal, so the main window's entries stay usable while
        // it is shown.
        QVERIFY(syllabus->windowState() & Qt::WindowMaximized);
        QVERIFY(!syllabus->isModal());
        auto *plans = syllabus->findChild<QListWidget *>(QStringLiteral("lst"));
        QCOMPARE(plans->count(), 1);
        // Clicks the centre of the only list item, then overwrites field txt(3); that edit must
        // mark the syllabus as changed.
        QTest::mouseClick(plans->viewport(), Qt::LeftButton, {}, plans->visualItemRect(plans->item(0)).center());
        auto *name = syllabus->findChild<QLineEdit *>(QStringLiteral("txt(3)"));
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Mathe 7"));
        QVERIFY(syllabus->changed());

        // Quitting with yende while changes are pending asks whether to save; Cancel aborts the
        // quit, so quits stays 0.
        book.prompter.expect(Answer::Cancel, QStringLiteral("Sollen die Änderungen im Stoffplan Mathe 7 gespeichert werden?"));
        book.window->entry(QStringLiteral("yende"))->trigger();
        QCOMPARE(book.views.quits, 0);
        book.prompter.expect(Answer::Cancel, QStringLiteral("gespeichert werden?"));
        // Closing the main window asks the same question; Cancel keeps it open and close() returns
        // false.
        QVERIFY(!book.window->close());
        QCOMPARE(book.views.quits, 0);
        book.prompter.expect(Answer::Yes, QStringLiteral("gespeichert werden?"));
        // The syllabus window's own stende entry asks again; answering Yes saves and quits exactly
        // once.
        syllabus->entry(QStringLiteral("stende"))->trigger();
        QCOMPARE(book.views.quits, 1);
        QVERIFY(book.prompter.done());
        // The saved file now starts with the new name.
        QVERIFY(TestFiles::readBytes(book.folder.file(QStringLiteral("mathe7.qup"))).startsWith("Mathe 7\r\n"));
    }

    void helpEntriesOpenTheirWindows()
    {
        GradeBook book;
        book.open();
        // dialogResult is set to 0 first, so the later checks show that the help windows leave it
        // untouched.
        book.state.dialogResult = 0;
        QString shown;
        // The callback records the modal's object name and the text of its first label, then
        // dismisses it with esc.
        whenModalOpens([&shown](QWidget *modal) {
            shown = modal->objectName() + QLatin1Char(' ') + modal->findChild<QLabel *>(QStringLiteral("lbl(0)"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("esc"))->click();
        });
        book.window->entry(QStringLiteral("tip10"))->trigger();
        QCOMPARE(shown, QStringLiteral("tipp ... Zeugnisnoten gefunden werden müssen."));
        QCOMPARE(book.state.dialogResult, 0);
        whenModalOpens([&shown](QWidget *modal) {
            shown = modal->objectName();
            // The help window is paged forward once with vor before it is closed.
            modal->findChild<QPushButton *>(QStringLiteral("vor"))->click();
            modal->findChild<QPushButton *>(QStringLiteral("esc"))->click();
        });
        book.window->entry(QStringLiteral("yhilf"))->trigger();
        QCOMPARE(shown, QStringLiteral("yhilfe"));
        QCOMPARE(book.state.dialogResult, 0);
    }
};

// QTEST_MAIN creates the QApplication that the windows, clipboard and focus checks need.
QTEST_MAIN(TestTimetableWindow)
#include "test_timetablewindow.moc"
