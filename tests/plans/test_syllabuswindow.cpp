/*
 * Drives the syllabus plan window and the new-plan dialog with real mouse clicks, key events and
 * clipboard pastes, then checks the boxes, lists, actions, plan files on disk, printed output and
 * prompts. SyllabusFixture builds a temporary program folder with three plans and init.qup, joins
 * a WorkingState to a ScriptedPrompter, a RecordingPrintDevice and a FaultyFileIo, and shows the
 * window active before a test types into it. Answers must be queued on the prompter before the
 * step that prompts, and a modal dialog is handled by a callback given to whenModalOpens before
 * the action that opens it. main runs both test classes under one QApplication and combines their
 * results.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "state/workingstate.h"
#include "faultyfileio.h"
#include "modal.h"
#include "plans/newplandialog.h"
#include "plans/syllabushelpwindow.h"
#include "plans/syllabusplan.h"
#include "plans/syllabuswindow.h"
#include "platform/storabletextwidget.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"
#include "testfiles.h"

using Answer = Prompter::Answer;

namespace {

QByteArray planBytes(const QByteArray &name, int filled)
{
    // Block k of a filled plan gets the title of the name's first letter plus k, description
    // "D<k>" and remark "R<k>": "Mathematik 7" with 12 filled gives "M1", "D1", "R1" up to block
    // 12, and blocks 13 to 30 empty. There are 91 line ends in all.
    QByteArray bytes = name + "\r\n";
    for (int k = 1; k <= 30; ++k) {
        if (k <= filled)
            bytes += name.left(1) + QByteArray::number(k) + "\r\nD" + QByteArray::number(k) + "\r\nR" + QByteArray::number(k) + "\r\n";
        else
            bytes += "\r\n\r\n\r\n";
    }
    return bytes;
}

// Types `text` into `widget` key by key, also characters beyond ASCII.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // keyClick takes an ASCII character; other characters go as a key event that carries only
        // their text, the way an input method delivers them.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void saveShot(QWidget *widget, const QString &name)
{
    // Screenshots are saved only when the variable names a folder; otherwise nothing is written.
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A program folder with three plans (and "init.qup"), the working state on it and the window.
struct SyllabusFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    RecordingPrintDevice printer;
    FaultyFileIo files;
    WorkingState state{prompter, files};
    std::unique_ptr<SyllabusWindow> window;

    SyllabusFixture()
    {
        // The folder is given with a trailing separator.
        state.programFolder = dir.path() + QLatin1Char('/');
        state.printer = &printer;
        TestFiles::writeBytes(file(QStringLiteral("bio5.qup")), planBytes("Biologie 5", 3));
        TestFiles::writeBytes(file(QStringLiteral("mathe7.qup")), planBytes("Mathematik 7", 12));
        TestFiles::writeBytes(file(QStringLiteral("physik9.qup")), planBytes("Physik 9", 30));
        // init.qup is on disk but must not appear in the window's plan list, which expects three
        // rows.
        TestFiles::writeBytes(file(QStringLiteral("init.qup")), planBytes("Vorlage", 0));
        window = std::make_unique<SyllabusWindow>(state);
        window->resize(1000, 700);
        window->show();
        // Focus changes and key events reach the widgets reliably only once the window is active.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString file(const QString &name) const { return dir.filePath(name); }
    QListWidget *list(const QString &name) const { return window->findChild<QListWidget *>(name); }
    QLineEdit *line(const QString &name) const { return window->findChild<QLineEdit *>(name); }
    // The boxes are found by object name: txt(0) title, txt(1) description, txt(2) remark, txt(3)
    // plan name.
    QLineEdit *title() const { return line(QStringLiteral("txt(0)")); }
    QLineEdit *description() const { return line(QStringLiteral("txt(1)")); }
    QPlainTextEdit *remark() const { return window->findChild<QPlainTextEdit *>(QStringLiteral("txt(2)")); }
    QLineEdit *name() const { return line(QStringLiteral("txt(3)")); }
    QAction *action(const char *name) const { return window->entry(QString::fromLatin1(name)); }

    void clickRow(QListWidget *target, int row) const
    {
        // Clicking the centre of the item's rectangle selects it the way a user would, so the
        // window's own selection handling runs.
        const QRect rect = target->visualItemRect(target->item(row));
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void choosePlan(int row) const { clickRow(list(QStringLiteral("lst")), row); }
    // Takes a block number from 1, so block k is row k − 1.
    void chooseEntry(int k) const { clickRow(list(QStringLiteral("lst1")), k - 1); }
    QStringList fileLines(const QString &name) const
    {
        return TextCodecLines(TestFiles::readBytes(file(name)));
    }
    // The lines of a plan file, ended by CR LF.
    static QStringList TextCodecLines(const QByteArray &bytes)
    {
        // Latin-1 maps each byte to one character, so the split keeps one entry per file line:
        // entry 0 is the name and the title of block k sits at 3k − 2, for example entry 7 for
        // block 3.
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

} // namespace

class TestSyllabusWindow : public QObject
{
    Q_OBJECT

private slots:
    // Right after opening, the list shows the plan names with the file name stored in each item,
    // no plan is current (-1), every box and block action is off, and only printing all plans and
    // choosing the printer are on.
    void opensWithThePlanListAndNothingChosen()
    {
        SyllabusFixture f;
        QCOMPARE(f.window->objectName(), QStringLiteral("stoffpln"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Stoffpläne"));
        QListWidget *lst = f.list(QStringLiteral("lst"));
        QCOMPARE(lst->count(), 3);
        QCOMPARE(lst->item(0)->text(), QStringLiteral("Biologie 5"));
        QCOMPARE(lst->item(1)->data(Qt::UserRole).toString(), QStringLiteral("mathe7.qup"));
        QCOMPARE(f.window->currentPlan(), -1);
        for (QWidget *box : {static_cast<QWidget *>(f.title()), static_cast<QWidget *>(f.description()),
                             static_cast<QWidget *>(f.remark()), static_cast<QWidget *>(f.name())})
            QVERIFY(!box->isEnabled());
        for (const char *name : {"stcut", "stpaste", "stleer", "stloesch", "stdr1"})
            QVERIFY2(!f.action(name)->isEnabled(), name);
        QVERIFY(f.action("stdr2")->isEnabled());
        QVERIFY(f.action("stdrw")->isEnabled());
    }

    // Choosing a plan fills the block list but keeps the boxes off until a block is chosen. A
    // double click focuses the title with its text selected, and Tab moves from title to
    // description to remark.
    void typingTabbingThroughBlocksAndSaving()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        QCOMPARE(f.window->currentPlan(), 1);
        QListWidget *entries = f.list(QStringLiteral("lst1"));
        QCOMPARE(entries->count(), 30);
        QCOMPARE(entries->item(0)->text(), QStringLiteral("01 M1"));
        QCOMPARE(entries->item(29)->text(), QStringLiteral("30 "));
        QCOMPARE(f.name()->text(), QStringLiteral("Mathematik 7"));
        QVERIFY(!f.title()->isEnabled());

        const QPoint first = entries->visualItemRect(entries->item(0)).center();
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, first);
        QTRY_VERIFY(f.title()->hasFocus());
        QCOMPARE(f.title()->text(), QStringLiteral("M1"));
        QTRY_COMPARE(f.title()->selectedText(), QStringLiteral("M1"));
        typeText(f.title(), QStringLiteral("Brüche"));
        QTest::keyClick(f.title(), Qt::Key_Tab);
        QTRY_VERIFY(f.description()->hasFocus());
        typeText(f.description(), QStringLiteral("Kürzen"));
        QTest::keyClick(f.description(), Qt::Key_Tab);
        QTRY_VERIFY(f.remark()->hasFocus());
        typeText(f.remark(), QStringLiteral("Physik"));
        // Return in the remark box adds a line instead of moving on.
        QTest::keyClick(f.remark(), Qt::Key_Return);
        typeText(f.remark(), QStringLiteral("Folien"));
        QTest::keyClick(f.remark(), Qt::Key_Tab);
        // Tab from the remark stores block 1 and moves to block 2, whose title gets focus with its
        // text selected, so typing replaces "M2".
        QTRY_COMPARE(f.window->currentEntry(), 2);
        QTRY_VERIFY(f.title()->hasFocus());
        QCOMPARE(entries->item(0)->text(), QStringLiteral("01 Brüche"));
        QCOMPARE(f.title()->text(), QStringLiteral("M2"));
        typeText(f.title(), QStringLiteral("Dezimalzahlen"));
        QVERIFY(f.window->changed());
        saveShot(f.window.get(), QStringLiteral("stoffpln"));

        f.window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        QVERIFY(!f.window->changed());
        const QByteArray bytes = TestFiles::readBytes(f.file(QStringLiteral("mathe7.qup")));
        // Block 1 is stored as typed, its remark break written as 0xA1 LF, and block 2 keeps its
        // description "D2".
        QVERIFY(bytes.startsWith("Mathematik 7\r\nBr\xfc" "che\r\nK\xfcrzen\r\nPhysik\xa1\nFolien\r\nDezimalzahlen\r\nD2\r\n"));
        // The saved file still ends 91 lines.
        QCOMPARE(bytes.count("\r\n"), 91);
        QCOMPARE(f.prompter.shown.size(), 0);
    }

    // The break mark is refused with one beep per key in both boxes. A paste is filtered instead:
    // the title turns LF and the mark into blanks, the remark keeps the LF and only blanks the
    // mark.
    void refusedCharactersInTheBoxes()
    {
        SyllabusFixture f;
        f.choosePlan(0);
        f.chooseEntry(1);
        f.remark()->setFocus();
        f.remark()->clear();
        typeText(f.remark(), QStringLiteral("a¡b"));
        QCOMPARE(f.remark()->toPlainText(), QStringLiteral("ab"));
        QCOMPARE(f.prompter.beeps, 1);
        f.title()->setFocus();
        f.title()->clear();
        typeText(f.title(), QStringLiteral("x¡y"));
        QCOMPARE(f.title()->text(), QStringLiteral("xy"));
        QCOMPARE(f.prompter.beeps, 2);
        QApplication::clipboard()->setText(QStringLiteral("eins\nzwei¡drei"));
        f.title()->clear();
        QTest::keySequence(f.title(), QKeySequence::Paste);
        QCOMPARE(f.title()->text(), QStringLiteral("eins zwei drei"));
        f.remark()->setFocus();
        f.remark()->clear();
        QTest::keySequence(f.remark(), QKeySequence::Paste);
        QCOMPARE(f.remark()->toPlainText(), QStringLiteral("eins\nzwei drei"));
    }

    // A letter the plan file lacks was refused with a beep; it is replaced by its nearest letters
    // in every box, typed or pasted, and named beside the box.
    void lettersThePlanFileLacksAreReplaced()
    {
        // Typed or pasted, a letter outside the code page becomes its nearest letters without a
        // beep, and the note beside the box names the replaced letter. The minus sign becomes a
        // hyphen, and the pasted break mark a blank, hence two blanks after "€".
        SyllabusFixture f;
        f.choosePlan(0);
        f.chooseEntry(1);
        f.title()->setFocus();
        f.title()->clear();
        typeText(f.title(), QStringLiteral("xŁy"));
        QCOMPARE(f.title()->text(), QStringLiteral("xLy"));
        QVERIFY(storableNote(f.title()).contains(QStringLiteral("Ł")));
        f.description()->setFocus();
        f.description()->clear();
        typeText(f.description(), QStringLiteral("Gauß − Euler"));
        QCOMPARE(f.description()->text(), QStringLiteral("Gauß - Euler"));
        f.remark()->setFocus();
        f.remark()->clear();
        typeText(f.remark(), QStringLiteral("Ayşe"));
        QTest::keyClick(f.remark(), Qt::Key_Return);
        QApplication::clipboard()->setText(QStringLiteral("Łódź € ¡"));
        QTest::keySequence(f.remark(), QKeySequence::Paste);
        QCOMPARE(f.remark()->toPlainText(), QStringLiteral("Ayse\nLódz €  "));
        QVERIFY(storableNote(f.remark()).contains(QStringLiteral("ş")));
        QVERIFY(storableNote(f.remark()).contains(QStringLiteral("ź")));
        QCOMPARE(f.prompter.beeps, 0);
        f.window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        SyllabusPlan plan;
        parsePlanFile(TestFiles::readBytes(f.file(QStringLiteral("bio5.qup"))), plan);
        QCOMPARE(plan.entry(1).title, QStringLiteral("xLy"));
        QCOMPARE(plan.entry(1).description, QStringLiteral("Gauß - Euler"));
        // The line break typed in the remark box reads back from the file as CR LF.
        QCOMPARE(plan.entry(1).remark, QStringLiteral("Ayse\r\nLódz €  "));
    }

    // A plan file may hold a line break in a description; showing and storing the block
    // keeps it.
    void lineBreaksOfAFileSurviveTheBoxes()
    {
        SyllabusFixture f;
        // Block 1 holds break marks in description and remark; the 87 further line ends bring the
        // file to 91.
        QByteArray bytes = "Mit Umbruch\r\nT\r\neins\xa1\nzwei\r\na\xa1\nb\xa1\nc\r\n";
        bytes += QByteArray("\r\n").repeated(87);
        TestFiles::writeBytes(f.file(QStringLiteral("bio5.qup")), bytes);
        f.choosePlan(0);
        f.chooseEntry(1);
        // The three file lines of the remark show as three lines in the box.
        QCOMPARE(f.remark()->toPlainText(), QStringLiteral("a\nb\nc"));
        f.chooseEntry(2);
        typeText(f.title(), QStringLiteral("x"));
        f.window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        // Saving after an edit in block 2 writes block 1 back byte for byte. The first line comes
        // out as "Biologie 5", the name listed when the window opened, not the "Mit Umbruch" of
        // the rewritten file.
        QVERIFY(TestFiles::readBytes(f.file(QStringLiteral("bio5.qup"))).startsWith(
            "Biologie 5\r\nT\r\neins\xa1\nzwei\r\na\xa1\nb\xa1\nc\r\nx\r\n"));
    }

    void choosingAnotherPlanAsksToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("stored");
        // Yes saves and moves to plan 2, No drops the edit and moves, Cancel stays on plan 1 with
        // the edit still in memory.
        QTest::newRow("yes saves") << int(Answer::Yes) << 2 << "Neu";
        QTest::newRow("no drops the changes") << int(Answer::No) << 2 << "M1";
        QTest::newRow("cancel keeps the plan") << int(Answer::Cancel) << 1 << "M1";
    }

    void choosingAnotherPlanAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(int, current);
        QFETCH(QString, stored);
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(1);
        f.title()->setFocus();
        // Selecting all makes the typed "Neu" replace "M1".
        f.title()->selectAll();
        typeText(f.title(), QStringLiteral("Neu"));
        f.prompter.expect(Answer(answer), QStringLiteral("Sollen die Änderungen im Stoffplan Mathematik 7 gespeichert werden?"));
        f.choosePlan(2);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(f.window->currentPlan(), current);
        QCOMPARE(f.list(QStringLiteral("lst"))->currentRow(), current);
        // Entry 1 is block 1's title, which shows whether the edit reached the disk.
        QCOMPARE(f.fileLines(QStringLiteral("mathe7.qup"))[1], stored);
        if (current == 1) {
            QVERIFY(f.window->changed());
            QCOMPARE(f.window->plan().entry(1).title, QStringLiteral("Neu"));
        }
    }

    void saveGivenUpAtThePromptKeepsThePlan()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(3);
        typeText(f.title(), QStringLiteral("x"));
        // The write fails for good, so after Yes the file prompt comes up and Cancel gives up the
        // save.
        f.files.failAt(FaultyFileIo::Step::Write, QStringLiteral("mathe7.qup"));
        f.prompter.expect(Answer::Yes, QStringLiteral("gespeichert werden?"));
        f.prompter.expect(Answer::Cancel);
        f.choosePlan(0);
        QVERIFY(f.prompter.done());
        // A save given up stops the switch: plan 1 stays current and changed, and the file keeps
        // "M3" as block 3's title at entry 7.
        QCOMPARE(f.window->currentPlan(), 1);
        QCOMPARE(f.list(QStringLiteral("lst"))->currentRow(), 1);
        QVERIFY(f.window->changed());
        QCOMPARE(f.fileLines(QStringLiteral("mathe7.qup"))[7], QStringLiteral("M3"));
    }

    // Ctrl+X typed in a box cuts its text; the block operations act only outside the boxes,
    // and each first stores the boxes into the block they were filled from.
    void cutTypedInTheTitleBoxDoesNotWriteIntoTheBlockThatMovedUp()
    {
        // Ctrl+X inside the title box only cuts the box text; block 3 is untouched and the
        // window's block clipboard stays empty.
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(2);
        f.title()->setFocus();
        f.title()->selectAll();
        QTest::keyClick(f.title(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.title()->text(), QString());
        QCOMPARE(f.window->plan().entry(3).title, QStringLiteral("M3"));
        QCOMPARE(f.window->clipboard().title, QString());

        typeText(f.title(), QStringLiteral("Zwei"));
        // The cut action first stores the typed "Zwei" into block 2 and then cuts that block, so
        // M3 moves up into block 2 and the boxes are emptied and turned off.
        f.action("stcut")->trigger();
        QCOMPARE(f.window->clipboard().title, QStringLiteral("Zwei"));
        QCOMPARE(f.window->plan().entry(2).title, QStringLiteral("M3"));
        QVERIFY(!f.title()->isEnabled());
        QCOMPARE(f.title()->text(), QString());
        // Typing is impossible now; leaving the empty boxes stores nothing anywhere.
        f.list(QStringLiteral("lst1"))->setFocus();
        QCOMPARE(f.window->plan().entry(2).title, QStringLiteral("M3"));
        QCOMPARE(f.list(QStringLiteral("lst1"))->item(1)->text(), QStringLiteral("02 M3"));
    }

    void blockShortcutsOutsideTheBoxes()
    {
        // With the block list focused, Ctrl+X cuts, Ctrl+V pastes and Ctrl+L inserts an empty
        // block.
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(5);
        QListWidget *entries = f.list(QStringLiteral("lst1"));
        entries->setFocus();
        QTest::keyClick(entries, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.window->clipboard().title, QStringLiteral("M5"));
        // Cutting block 5 moves M6 up into row 4.
        QCOMPARE(entries->item(4)->text(), QStringLiteral("05 M6"));
        QVERIFY(f.action("stpaste")->isEnabled());
        f.chooseEntry(10);
        entries->setFocus();
        QTest::keyClick(entries, Qt::Key_V, Qt::ControlModifier);
        // After the cut, block 10 held M11; pasting there puts M5 at 10 and moves M11 down to 11,
        // while M10 sits at 9.
        QCOMPARE(entries->item(9)->text(), QStringLiteral("10 M5"));
        QCOMPARE(entries->item(8)->text(), QStringLiteral("09 M10"));
        QCOMPARE(entries->item(10)->text(), QStringLiteral("11 M11"));
        QVERIFY(!f.window->clipboard().hasText());
        QVERIFY(!f.action("stpaste")->isEnabled());
        // Inserting an empty block at 10 pushes M5 down to 11.
        QTest::keyClick(entries, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(entries->item(9)->text(), QStringLiteral("10 "));
        QCOMPARE(entries->item(10)->text(), QStringLiteral("11 M5"));
        QVERIFY(f.window->changed());
    }

    void cutOverAnUnpastedBlockAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the clipboard") << int(Answer::No);
        QTest::newRow("yes cuts") << int(Answer::Yes);
    }

    void cutOverAnUnpastedBlockAsks()
    {
        // A second cut while the clipboard holds an unpasted block asks Yes or No. No keeps "M1";
        // Yes cuts again, and block 1 now holds M2, which moved up after the first cut.
        QFETCH(int, answer);
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(1);
        f.action("stcut")->trigger();
        f.prompter.expect(Answer(answer), QStringLiteral("Der ausgeschnittene Block wurde noch nicht eingefügt und geht verloren. Trotzdem ausschneiden?"));
        f.action("stcut")->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].buttons, Prompter::Buttons::YesNo);
        QCOMPARE(f.window->clipboard().title, answer == int(Answer::Yes) ? QStringLiteral("M2") : QStringLiteral("M1"));
    }

    void pasteAndInsertAreRefusedWhileTheLastBlockHoldsText()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(30);
        // Only a description in block 30 is enough to block insertion.
        typeText(f.description(), QStringLiteral("nur Text"));
        // Choosing block 1 stores the boxes into block 30 first, which turns the insert action
        // off.
        f.chooseEntry(1);
        QVERIFY(!f.action("stleer")->isEnabled());
        f.prompter.expect(Answer::Ok, QStringLiteral("Einfügen nicht möglich."));
        // The action is forced on to reach the refusal in the handler itself: a warning is shown
        // and the plan stays as it was.
        f.window->findChild<QAction *>(QStringLiteral("stleer"))->setEnabled(true);
        f.action("stleer")->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(f.window->plan().entry(1).title, QStringLiteral("M1"));
        QCOMPARE(f.window->plan().entry(30).description, QStringLiteral("nur Text"));
    }

    void newPlanIsCreatedAndWrittenAtOnce()
    {
        SyllabusFixture f;
        f.choosePlan(0);
        f.chooseEntry(1);
        typeText(f.title(), QStringLiteral("x"));
        // The changed plan is asked about first; No drops the change, as block 1 of bio5 still
        // reading "B1" shows.
        f.prompter.expect(Answer::No, QStringLiteral("Biologie 5"));
        // The dialog blocks the trigger call, so the callback must be registered before the action
        // fires.
        whenModalOpens([&f](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("stoff1"));
            typeText(modal->findChild<QLineEdit *>(QStringLiteral("txt(0)")), QStringLiteral("Mathematik 8"));
            typeText(modal->findChild<QLineEdit *>(QStringLiteral("txt(1)")), QStringLiteral("mathe8"));
            saveShot(modal, QStringLiteral("stoff1"));
            modal->findChild<QPushButton *>(QStringLiteral("ok"))->click();
        });
        f.action("stneu")->trigger();
        QVERIFY(f.prompter.done());
        QListWidget *lst = f.list(QStringLiteral("lst"));
        QCOMPARE(lst->count(), 4);
        QCOMPARE(lst->item(3)->text(), QStringLiteral("Mathematik 8"));
        QCOMPARE(f.window->currentPlan(), 3);
        QCOMPARE(lst->currentRow(), 3);
        QVERIFY(!f.window->changed());
        // The new plan is written at once with empty blocks, added as row 3, made current and not
        // marked changed.
        QCOMPARE(TestFiles::readBytes(f.file(QStringLiteral("mathe8.qup"))),
                 QByteArray("Mathematik 8") + QByteArray("\r\n").repeated(91));
        QCOMPARE(f.fileLines(QStringLiteral("bio5.qup"))[1], QStringLiteral("B1"));
    }

    void cancelAtTheSaveQuestionStopsANewPlan()
    {
        SyllabusFixture f;
        f.choosePlan(0);
        f.chooseEntry(1);
        typeText(f.title(), QStringLiteral("x"));
        f.prompter.expect(Answer::Cancel, QStringLiteral("Biologie 5"));
        f.action("stneu")->trigger();
        QVERIFY(f.prompter.done());
        // Cancel at the save question stops before the dialog opens, and plan 0 stays current with
        // its edit.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.window->currentPlan(), 0);
        QVERIFY(f.window->changed());
    }

    void deletingAPlanLeavesNoPlanCurrent()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(1);
        typeText(f.title(), QStringLiteral("geändert"));
        // Confirming the delete removes the file, the list row and the current plan, and drops the
        // unsaved edit with it.
        f.prompter.expect(Answer::Yes, QStringLiteral("Wollen Sie wirklich den Stoffplan Mathematik 7 löschen?\n(Der Plan wird dabei auch auf der Festplatte gelöscht.)"));
        f.action("stloesch")->trigger();
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].buttons, Prompter::Buttons::YesNo);
        QVERIFY(!QFile::exists(f.file(QStringLiteral("mathe7.qup"))));
        QCOMPARE(f.list(QStringLiteral("lst"))->count(), 2);
        QCOMPARE(f.window->currentPlan(), -1);
        QVERIFY(!f.window->changed());
        QVERIFY(!f.title()->isEnabled());
        QVERIFY(!f.window->findChild<QPushButton *>(QStringLiteral("sp"))->isEnabled());
        // The save button is off now, so clicking it writes no file; the other plans keep their
        // first titles.
        f.window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        QCOMPARE(f.fileLines(QStringLiteral("bio5.qup"))[1], QStringLiteral("B1"));
        QCOMPARE(f.fileLines(QStringLiteral("physik9.qup"))[1], QStringLiteral("P1"));
        // Closing asks nothing: the changes went with the plan.
        QVERIFY(f.window->close());
    }

    void closingWithChangesAsks()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(1);
        typeText(f.title(), QStringLiteral("x"));
        f.prompter.expect(Answer::Cancel, QStringLiteral("gespeichert werden?"));
        // The close button asks too; Cancel keeps the window open.
        f.window->findChild<QPushButton *>(QStringLiteral("esc"))->click();
        QVERIFY(f.window->isVisible());
        f.prompter.expect(Answer::Yes, QStringLiteral("gespeichert werden?"));
        QVERIFY(f.window->close());
        QVERIFY(f.prompter.done());
        // After a single-click choice the typed "x" goes after the title, so block 1 becomes
        // "M1x", and Yes on closing saves it.
        QCOMPARE(f.fileLines(QStringLiteral("mathe7.qup"))[1], QStringLiteral("M1x"));
    }

    void quitAsksFirst()
    {
        SyllabusFixture f;
        QSignalSpy quits(f.window.get(), &SyllabusWindow::quitRequested);
        f.choosePlan(1);
        f.chooseEntry(1);
        typeText(f.title(), QStringLiteral("x"));
        f.prompter.expect(Answer::Cancel, QStringLiteral("gespeichert werden?"));
        // quitRequested is emitted only when the save question is not cancelled; No lets it
        // through.
        f.action("stende")->trigger();
        QCOMPARE(quits.count(), 0);
        f.prompter.expect(Answer::No, QStringLiteral("gespeichert werden?"));
        f.action("stende")->trigger();
        QCOMPARE(quits.count(), 1);
        QVERIFY(f.prompter.done());
    }

    void printAllPlansPrintsTheCurrentPlanAsShown()
    {
        SyllabusFixture f;
        f.choosePlan(1);
        f.chooseEntry(2);
        f.title()->selectAll();
        typeText(f.title(), QStringLiteral("Ungespeichert"));
        // Printing all plans gives three documents and uses the unsaved title of the current plan,
        // leaving the plan, its file name and the changed flag as they were.
        f.action("stdr2")->trigger();
        QCOMPARE(f.printer.documentNames.size(), 3);
        QVERIFY(f.printer.findText(QStringLiteral("Stoffplan Biologie 5")));
        QVERIFY(f.printer.findText(QStringLiteral("Stoffplan Physik 9")));
        QVERIFY(f.printer.findText(QStringLiteral("Ungespeichert")));
        QVERIFY(!f.printer.findText(QStringLiteral("M2")));
        QCOMPARE(f.window->plan().entry(2).title, QStringLiteral("Ungespeichert"));
        QCOMPARE(f.window->plan().fileName, QStringLiteral("mathe7.qup"));
        QVERIFY(f.window->changed());
        QVERIFY(!f.window->findChild<QLabel *>(QStringLiteral("plbl"))->isVisible());
        // The edit is still saved afterwards, at entry 4 (block 2's title), and the other plans'
        // files are not rewritten.
        f.window->findChild<QPushButton *>(QStringLiteral("sp"))->click();
        QCOMPARE(f.fileLines(QStringLiteral("mathe7.qup"))[4], QStringLiteral("Ungespeichert"));
        QCOMPARE(f.fileLines(QStringLiteral("physik9.qup"))[4], QStringLiteral("P2"));
    }

    void printMenu()
    {
        SyllabusFixture f;
        f.choosePlan(0);
        // Each of these actions prints one document: the current plan, the timetable sheet (with
        // "MO") and the schedule sheet (with "ZEITPLAN").
        f.action("stdr1")->trigger();
        f.action("stdr3")->trigger();
        f.action("stdr4")->trigger();
        QCOMPARE(f.printer.documentsEnded, 3);
        QVERIFY(f.printer.findText(QStringLiteral("Stoffplan Biologie 5")));
        QVERIFY(f.printer.findText(QStringLiteral("MO")));
        QVERIFY(f.printer.findText(QStringLiteral("ZEITPLAN")));
        QString chooser;
        whenModalOpens([&chooser](QWidget *modal) {
            chooser = modal->objectName();
            modal->close();
        });
        // Choosing a printer opens the "ydrucker" dialog without any prompt.
        f.action("stdrw")->trigger();
        QCOMPARE(chooser, QStringLiteral("ydrucker"));
        QCOMPARE(f.prompter.shown.size(), 0);
    }

    void layoutFollowsTheUnitGrid()
    {
        SyllabusFixture f;
        QWidget *area = f.window->centralWidget();
        const QRect plans = f.list(QStringLiteral("lst"))->geometry();
        // The central widget is a 200 by 150 unit grid within one pixel: a 1000 px wide area would
        // put the plan list at x 25 and make it 175 px wide.
        QVERIFY(qAbs(plans.x() - 5 * area->width() / 200.0) <= 1);
        QVERIFY(qAbs(plans.width() - 35 * area->width() / 200.0) <= 1);
        QVERIFY(qAbs(plans.height() - 125 * area->height() / 150.0) <= 1);
        const QRect esc = f.window->findChild<QPushButton *>(QStringLiteral("esc"))->geometry();
        QVERIFY(qAbs(esc.x() - 160 * area->width() / 200.0) <= 1);
        QVERIFY(qAbs(esc.y() - 125 * area->height() / 150.0) <= 1);
    }

    void helpPages()
    {
        // The help has three pages numbered from 1: previous is off on the first, next on the
        // last, and going back from the last gives page 2.
        SyllabusHelpWindow help;
        auto *label = help.findChild<QLabel *>(QStringLiteral("lbl"));
        auto *previous = help.findChild<QPushButton *>(QStringLiteral("zur"));
        auto *next = help.findChild<QPushButton *>(QStringLiteral("vor"));
        QCOMPARE(help.windowTitle(), QStringLiteral("Hinweise zu den Stoffplänen"));
        QVERIFY(label->text().startsWith(QStringLiteral("Einige Hinweise zu den Stoffplänen:")));
        QVERIFY(!previous->isEnabled());
        next->click();
        QVERIFY(label->text().startsWith(QStringLiteral("Einen neuen Plan können Sie anlegen, wenn Sie auf BEARBEITEN usw. klicken.")));
        next->click();
        QVERIFY(label->text().startsWith(QStringLiteral("In den Stoffplänen können die Blöcke verschoben werden:")));
        QVERIFY(!next->isEnabled());
        previous->click();
        QCOMPARE(help.page(), 2);
        QVERIFY(next->isEnabled());
        help.show();
        saveShot(&help, QStringLiteral("stoffhlp"));
    }
};

// The dialog "Neuer Stoffplan" on its own.
class TestNewPlanDialog : public QObject
{
    Q_OBJECT

private slots:
    void fileNameBoxTakesOnlyLowerCaseLettersAndDigits()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        state.programFolder = dir.path() + QLatin1Char('/');
        NewPlanDialog dialog(state, {});
        dialog.show();
        auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("txt(1)"));
        file->setFocus();
        // Only lower-case letters and digits are taken, each refused key beeping: "A" and "." are
        // refused, leaving "mthe7" and 2 beeps.
        typeText(file, QStringLiteral("mA.the7"));
        QCOMPARE(file->text(), QStringLiteral("mthe7"));
        QCOMPARE(prompter.beeps, 2);
        QTest::keyClick(file, Qt::Key_Backspace);
        QTest::keyClick(file, Qt::Key_Backspace);
        // Two backspaces leave "mth"; "ath7x" brings it to the limit of 8 characters, so the "9"
        // is refused with a third beep.
        typeText(file, QStringLiteral("ath7x"));
        QCOMPARE(file->text(), QStringLiteral("mthath7x"));
        typeText(file, QStringLiteral("9"));
        QCOMPARE(file->text(), QStringLiteral("mthath7x"));
        QCOMPARE(prompter.beeps, 3);
        file->clear();
        QApplication::clipboard()->setText(QStringLiteral("Bio 5.neu/abcdef"));
        // A paste is filtered the same way and cut at 8, so "Bio 5.neu/abcdef" becomes "io5neuab".
        QTest::keySequence(file, QKeySequence::Paste);
        QCOMPARE(file->text(), QStringLiteral("io5neuab"));
        QCOMPARE(dialog.findChildren<QLabel *>().last()->text(), QStringLiteral(".qup"));
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each refusal shows a warning, keeps the dialog open and focuses the box at fault;
        // "alt.qup" on disk makes "alt" taken though it is not listed.
        QTest::newRow("no name") << "" << "neu" << "Bezeichnung fehlt." << "txt(0)";
        QTest::newRow("no file name") << "Neu" << "" << "Dateibezeichnung fehlt." << "txt(1)";
        QTest::newRow("stoff") << "Neu" << "stoff" << "Dateibezeichnung gibt es schon." << "txt(1)";
        QTest::newRow("listed") << "Neu" << "bio5" << "Dateibezeichnung gibt es schon." << "txt(1)";
        QTest::newRow("unlisted file on disk") << "Neu" << "alt" << "Dateibezeichnung gibt es schon." << "txt(1)";
        QTest::newRow("fine") << "Neu" << "neu" << "" << "";
    }

    void confirmation()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QTemporaryDir dir;
        TestFiles::writeBytes(dir.filePath(QStringLiteral("alt.qup")), "");
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        state.programFolder = dir.path() + QLatin1Char('/');
        NewPlanDialog dialog(state, {QStringLiteral("bio5.qup")});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        typeText(dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)")), name);
        typeText(dialog.findChild<QLineEdit *>(QStringLiteral("txt(1)")), file);
        if (!message.isEmpty())
            prompter.expect(Answer::Ok, message);
        dialog.findChild<QPushButton *>(QStringLiteral("ok"))->click();
        QVERIFY(prompter.done());
        if (message.isEmpty()) {
            // Accepting sets dialogResult to 0 and the dialog adds the extension to the file name;
            // the close button sets it to cancelled.
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.fileName(), QStringLiteral("neu.qup"));
            QCOMPARE(state.dialogResult, 0);
        } else {
            QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
            QVERIFY(dialog.isVisible());
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            dialog.findChild<QPushButton *>(QStringLiteral("esc"))->click();
            QCOMPARE(state.dialogResult, WorkingState::cancelled);
        }
    }
};

int main(int argc, char *argv[])
{
    // Both classes need one QApplication for their widgets, and a hand-written main runs them in
    // turn.
    QApplication app(argc, argv);
    int status = 0;
    {
        TestSyllabusWindow test;
        // Each test object is destroyed in its own block before the next runs; OR-ing makes the
        // status nonzero if either class fails.
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestNewPlanDialog test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "test_syllabuswindow.moc"
