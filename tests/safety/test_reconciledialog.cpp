/*
 * Tests the reconcile dialog as the user sees it: the source check boxes, and the question frame
 * that a merge opens for a differing entry. It also covers opening the dialog from the main menu,
 * refusing a source without a name, and the sub-dialog that renames a source and browses for its
 * path. Each test builds a Fixture whose class 9a list m9a.n07 differs only in one text cell
 * between the program folder and source 1. Clicks on Ok, and on buttons that open modal dialogs,
 * block until that work ends, so the answers are scheduled beforehand on timers that fire during
 * it.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/gradebookwindow.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/workingstate.h"
#include "modal.h"
#include "reconcilefolders.h"
#include "recordingviews.h"
#include "safety/reconciledialog.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// Records each requested wait instead of sleeping, so the dialog's pauses cost no time and can be
// inspected.
class CountingPause : public Pause
{
public:
    void wait(int milliseconds) override { waited << milliseconds; }
    QList<int> waited;
};

// Runs `work` on the dialog once its question frame shows, retried until it does.
void whenQuestionShows(QDialog *dialog, std::function<void(QGroupBox *)> work, int attempts = 400)
{
    // Polls every 5 ms, up to 400 times, so for about two seconds; if the frame never shows, work
    // never runs and the caller's later checks fail. Each timer is parented to the dialog, so a
    // pending poll is dropped if the dialog is destroyed.
    QTimer::singleShot(5, dialog, [dialog, work, attempts] {
        auto *frage = dialog->findChild<QGroupBox *>(QStringLiteral("Frage"));
        if (frage && frage->isVisible())
            work(frage);
        else if (attempts > 0)
            whenQuestionShows(dialog, work, attempts - 1);
    });
}

QString label(QWidget *parent, const QString &name)
{
    auto *found = parent->findChild<QLabel *>(name);
    return found ? found->text() : QStringLiteral("<none>");
}

void saveShot(QWidget *widget, const QString &name)
{
    // Screenshots are saved only when VARNOLITH_SHOTS names a folder; otherwise nothing is
    // written.
    const QString folder = qEnvironmentVariable("VARNOLITH_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Class 9a with a grade list whose remark of the first student differs at source 1; sources 1
// and 2 are named, source 3 is not.
struct Fixture
{
    // Members are built in declaration order, so prompter already exists when folders receives it.
    Fixture() : folders(prompter)
    {
        WorkingState &s = folders.state();
        s.views = &views;
        // A name of blanks only leaves source 3 unnamed, which aSourceWithoutANameCannotBeChosen
        // relies on.
        s.settings.reconcileSources[2].name = QStringLiteral("  ");
        folders.writeClass(QStringLiteral("9a"), 2);
        GradeList here = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList there = here;
        here.cell(1, 0, 0).text = QStringLiteral("hier");
        there.cell(1, 0, 0).text = QStringLiteral("dort");
        folders.writeList(folders.here(), QStringLiteral("m9a.n07"), QStringLiteral("9a"), here);
        folders.writeList(folders.source(0), QStringLiteral("m9a.n07"), QStringLiteral("9a"), there);
        // The catalog is rebuilt after the files are written, so the state sees the new lists.
        refreshCatalog(s);
    }

    ScriptedPrompter prompter;
    RecordingViews views;
    ReconcileFolders folders;
    CountingPause pause;
};

} // namespace

class TestReconcileDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in the temporary folder, so any path resolved relative to the current
    // folder lands there.
    void init() { QDir::setCurrent(QDir::tempPath()); }

    void startMergesWithTheChosenSources()
    {
        Fixture f;
        WorkingState &s = f.folders.state();
        ReconcileDialog dialog(s);
        dialog.setPause(&f.pause);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Notenabgleich"));
        auto *chk0 = dialog.findChild<QCheckBox *>(QStringLiteral("chk(0)"));
        auto *chk1 = dialog.findChild<QCheckBox *>(QStringLiteral("chk(1)"));
        QCOMPARE(chk0->text(), QStringLiteral("Schule"));
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("op(0)"))->isChecked());
        QCOMPARE(label(&dialog, QStringLiteral("lx")),
                 QStringLiteral("Beim Abgleich werden die Schülernamen dieses Computers zugrunde gelegt."));
        // Clicks near the left edge at half height, where the box indicator sits, rather than on
        // the text.
        QTest::mouseClick(chk0, Qt::LeftButton, {}, QPoint(6, chk0->height() / 2));
        QTest::mouseClick(chk1, Qt::LeftButton, {}, QPoint(6, chk1->height() / 2));
        QVERIFY(chk0->isChecked() && chk1->isChecked());
        saveShot(&dialog, QStringLiteral("yabgl"));

        // Source 2 holds no grade lists: it is filled after the message.
        f.prompter.expect(Prompter::Answer::Ok,
                          QStringLiteral("Im angegebenen Pfad wurden keine Notendaten gefunden!\n"
                                         "Falls möglich, werden Noten- und Schülerdaten dorthin kopiert."));
        QStringList asked;
        bool escIgnored = false;
        // Scheduled before the click on Ok, whose handling runs the merge and returns only when it
        // ends. The frame holds the entry's label and both versions, and Escape and close() are
        // tried while it shows; the dialog must stay visible.
        whenQuestionShows(&dialog, [&](QGroupBox *frage) {
            saveShot(&dialog, QStringLiteral("frage"));
            asked << label(frage, QStringLiteral("lbf(0)")) << label(frage, QStringLiteral("lbf(1)"))
                  << label(frage, QStringLiteral("lbf(2)"));
            QVERIFY(!frage->findChild<QPushButton *>(QStringLiteral("fok(2)"))->isVisible());
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
            escIgnored = dialog.isVisible();
            // Answering with fok(1) leads to the merged list holding "dort", as checked below.
            QTest::mouseClick(frage->findChild<QPushButton *>(QStringLiteral("fok(1)")), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);

        QVERIFY2(f.prompter.done(), qPrintable(f.prompter.texts().join(QLatin1Char('|'))));
        QVERIFY(escIgnored);
        QCOMPARE(asked, QStringList({QStringLiteral("Memo: Schüler1, Anna"), QStringLiteral("hier"),
                                     QStringLiteral("dort")}));
        QVERIFY(!dialog.isVisible());
        // After the merge, the program folder and both chosen sources hold byte-identical copies
        // of m9a.n07.
        const QByteArray merged = TestFiles::readBytes(f.folders.herePath(QStringLiteral("m9a.n07")));
        QVERIFY(merged.contains("\r\ndort\r\n"));
        QCOMPARE(TestFiles::readBytes(f.folders.sourcePath(0, QStringLiteral("m9a.n07"))), merged);
        QCOMPARE(TestFiles::readBytes(f.folders.sourcePath(1, QStringLiteral("m9a.n07"))), merged);
        // The run marks both chosen sources active and leaves the transfer path at "a:/" with no
        // grade list open. It also refreshes the grade-list view and saves the source names in
        // initn2.quc.
        QCOMPARE(s.settings.reconcileSources[0].active, qint16(1));
        QCOMPARE(s.settings.reconcileSources[1].active, qint16(1));
        QCOMPARE(s.transferPath, QStringLiteral("a:/"));
        QVERIFY(s.gradeListFile.isEmpty());
        QVERIFY(f.views.calls.contains(QStringLiteral("listGradeListsOfYear")));
        QVERIFY(TestFiles::readLines(f.folders.herePath(QStringLiteral("initn2.quc"))).join(QLatin1Char('|'))
                    .contains(QStringLiteral("Schule")));
    }

    void bothTestsAreOfferedForDifferentNames()
    {
        Fixture f;
        WorkingState &s = f.folders.state();
        // Replaces the fixture's lists with ones whose single test is named A here and B at source
        // 1, so the question concerns the working data instead of a remark.
        GradeList here = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("A")});
        GradeList there = ReconcileFolders::list(QStringLiteral("Mathematik"), {QStringLiteral("B")});
        f.folders.writeList(f.folders.here(), QStringLiteral("m9a.n07"), QStringLiteral("9a"), here);
        f.folders.writeList(f.folders.source(0), QStringLiteral("m9a.n07"), QStringLiteral("9a"), there);
        // Source 1 is made active in the settings instead of by clicking its check box.
        s.settings.reconcileSources[0].active = 1;
        ReconcileDialog dialog(s);
        dialog.setPause(&f.pause);
        dialog.show();
        whenQuestionShows(&dialog, [&](QGroupBox *frage) {
            QCOMPARE(label(frage, QStringLiteral("lbf(0)")), QStringLiteral("Arbeitsdaten unterschiedlich."));
            auto *both = frage->findChild<QPushButton *>(QStringLiteral("fok(2)"));
            QVERIFY(both->isVisible());
            QCOMPARE(both->text(), QStringLiteral("Beide behalten"));
            QTest::mouseClick(both, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        const GradeList merged = f.folders.readList(f.folders.source(0), QStringLiteral("m9a.n07"),
                                                    QStringLiteral("9a"));
        // Keeping both leaves two tests in group 1: A at index 1 and B at index 2.
        QCOMPARE(merged.groups[1].testCount, qint16(2));
        QCOMPARE(merged.groups[1].tests[1].name, QStringLiteral("A"));
        QCOMPARE(merged.groups[1].tests[2].name, QStringLiteral("B"));
    }

    void mainMenuOpensTheDialog()
    {
        Fixture f;
        GradeBookWindow window(f.folders.state());
        QAction *entry = window.entry(QStringLiteral("yabgl"));
        QVERIFY(entry->isEnabled());
        QString opened;
        // The dialog opened by the entry is closed with its esc button, and no prompt may appear
        // on the way.
        whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
        });
        entry->trigger();
        QCOMPARE(opened, QStringLiteral("yabgl"));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void aSourceWithoutANameCannotBeChosen()
    {
        Fixture f;
        ReconcileDialog dialog(f.folders.state());
        dialog.show();
        auto *chk2 = dialog.findChild<QCheckBox *>(QStringLiteral("chk(2)"));
        // The click on unnamed source 3 leaves its box unchecked, while source 2 still accepts
        // one.
        QTest::mouseClick(chk2, Qt::LeftButton, {}, QPoint(6, chk2->height() / 2));
        QVERIFY(!chk2->isChecked());
        auto *chk1 = dialog.findChild<QCheckBox *>(QStringLiteral("chk(1)"));
        QTest::mouseClick(chk1, Qt::LeftButton, {}, QPoint(6, chk1->height() / 2));
        QVERIFY(chk1->isChecked());
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    void sourceDialogRenamesAndBrowses()
    {
        Fixture f;
        WorkingState &s = f.folders.state();
        // A distinct transfer path lets the test show that browsing and cancelling leave it
        // unchanged.
        s.transferPath = QStringLiteral("x:/");
        ReconcileDialog dialog(s);
        dialog.show();
        QString browseCaption;
        bool standardPathLocked = false;
        whenModalOpens([&](QWidget *source) {
            QCOMPARE(source->objectName(), QStringLiteral("yabdaten"));
            QCOMPARE(source->windowTitle(), QStringLiteral("Abgleichsdaten"));
            QCOMPARE(label(source, QStringLiteral("lbpfad")), f.folders.source(0));
            saveShot(source, QStringLiteral("yabdaten"));
            auto *txt = source->findChild<QLineEdit *>(QStringLiteral("txt"));
            txt->selectAll();
            // The typed name carries blanks on both sides; it is stored as "Heim" without them.
            QTest::keyClicks(txt, QStringLiteral("  Heim  "));
            whenModalOpens([&](QWidget *path) {
                browseCaption = path->windowTitle();
                auto *op = path->findChild<QCheckBox *>(QStringLiteral("op"));
                standardPathLocked = op && !op->isEnabled();
                QTest::mouseClick(path->findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
                // Ok of the source dialog is clicked from a later timer, so the press arrives
                // after the path dialog's modal loop has returned rather than while it still runs.
                QTimer::singleShot(0, source, [source] {
                    QTest::mouseClick(source->findChild<QPushButton *>(QStringLiteral("ok")),
                                      Qt::LeftButton);
                });
            });
            QTest::mouseClick(source->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        // This click opens the source dialog and returns only after the callbacks above have
        // closed it.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("daten(0)")), Qt::LeftButton);
        QCOMPARE(browseCaption, QStringLiteral("Gerätepfad"));
        QVERIFY(standardPathLocked);
        QCOMPARE(s.transferPath, QStringLiteral("x:/"));
        QCOMPARE(s.settings.reconcileSources[0].name, QStringLiteral("Heim"));
        QCOMPARE(s.settings.reconcileSources[0].path, f.folders.source(0));
        QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("chk(0)"))->text(), QStringLiteral("Heim"));
        // The new name reaches both the check box text and initn2.quc.
        QVERIFY(TestFiles::readLines(f.folders.herePath(QStringLiteral("initn2.quc"))).contains(QStringLiteral("Heim")));
    }
};

QTEST_MAIN(TestReconcileDialog)
#include "test_reconciledialog.moc"
