/*
 * Checks what the printing code puts into real PDF output by reading the words and page sizes back
 * from the written file. Each test builds an OpenFixture, which copies the print-overall data
 * folder into a temporary directory, loads settings, class 7b and grade list m7b.n07 from it, and
 * points the working state at a QtPrintDevice that collects into out.pdf. A test scripts the
 * prompter's answers in the order the dialogs appear, runs a print routine, then calls finish() to
 * close the collection and read back each word with its page and position in millimetres.
 * Positions are compared with half a millimetre of slack.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "pdfwords.h"
#include "platform/qtprintdevice.h"
#include "print/gradelistprints.h"
#include "print/overalllist.h"
#include "print/printformat.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// The fixture: class 7b of school year 07 with twelve students and the grade list Mathematik
// (group 1 Schriftlich with three tests and the reference to group 2 Mündlich).
struct OpenFixture
{
    // The folder is copied and programFolder set, with its trailing slash, before anything is
    // loaded. ok is true only if both the class and the grade list loaded, and every test checks
    // it before printing.
    OpenFixture()
    {
        TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), dir.path());
        state.programFolder = dir.path() + QLatin1Char('/');
        loadSettings(state);
        state.activeClass = QStringLiteral("7b");
        state.gradeListFile = QStringLiteral("m7b.n07");
        // && stops early, so the grade list is not loaded when the class fails to load.
        ok = loadClass(state) && loadGradeList(state);
        // All pages of one test go into the single out.pdf until finish() closes it. state.printer
        // points at this member, so the fixture must outlive every print call.
        printer.collectInto(dir.filePath(QStringLiteral("out.pdf")));
        state.printer = &printer;
    }

    // Returns an empty list when the collection cannot be finished, so the later findWord checks
    // fail instead of reading a partial file; pages is filled by readPdfWords.
    QList<PdfWord> finish(QList<PdfPage> *pages)
    {
        if (!printer.finishCollection())
            return {};
        return readPdfWords(dir.filePath(QStringLiteral("out.pdf")), pages);
    }

    QTemporaryDir dir;
    // Declared before state and printer because both are built with it, and members are
    // initialised in declaration order.
    ScriptedPrompter prompter;
    WorkingState state{prompter};
    // An empty program folder is passed; this printer only writes where collectInto sends it.
    QtPrintDevice printer{prompter, QString()};
    bool ok = false;
};

// Looks the word up on one page and checks both coordinates against the expected millimetres. A
// QVERIFY2 failure returns from this helper only, but QTest still records the test as failed.
void expectAt(const QList<PdfWord> &words, const QString &text, int page, double left, double top)
{
    const PdfWord *word = findWord(words, text, page);
    QVERIFY2(word, qPrintable(text));
    QVERIFY2(qAbs(word->left - left) < 0.5 && qAbs(word->top - top) < 0.5,
             qPrintable(QStringLiteral("%1 at %2, %3 instead of %4, %5")
                            .arg(text).arg(word->left).arg(word->top).arg(left).arg(top)));
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT

private slots:
    void landscapeOverallListStandsWhereTheGridPutsIt()
    {
        OpenFixture f;
        QVERIFY(f.ok);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste sämtlicher Einzelnoten drucken?"));
        f.prompter.expect(Prompter::Answer::Yes, QStringLiteral("Listen im Querformat drucken?"));
        printOverallList(f.state, false);
        QList<PdfPage> pages;
        const QList<PdfWord> words = f.finish(&pages);
        QVERIFY(f.prompter.done());
        // The overall list needs two landscape pages, and the second repeats the title and holds
        // the "(Gruppe)" heading.
        QCOMPARE(pages.size(), 2);
        // 297 by 210 mm is A4 turned on its side, the result of the Yes to the landscape question.
        QVERIFY(qAbs(pages[0].width - 297) < 0.5 && qAbs(pages[0].height - 210) < 0.5);
        // x = 0 lies 5 mm right of the page's edge.
        expectAt(words, QStringLiteral("Mathematik"), 1, 5, 5);
        expectAt(words, QStringLiteral("07/08"), 1, 11, 11);
        expectAt(words, QStringLiteral("Bauer,"), 1, 11, 21);
        // Wagner is the twelfth student: rows lie 5 mm apart, so 21 for Bauer plus 11 × 5 gives
        // the expected 76.
        expectAt(words, QStringLiteral("Wagner,"), 1, 11, 5 * 12 + 16);
        // The averages row sits 6 mm under the last student's row, at 82.
        expectAt(words, QStringLiteral("Durchschnitte:"), 1, 10, 5 * 12 + 22);
        expectAt(words, QStringLiteral("Note"), 1, 256, 11);
        const GradeList &list = f.state.gradeList;
        // The expected text comes from the loaded list's own cell and averageText, so the check
        // holds whatever value the fixture file stores.
        const QString anna = averageText(list.cell(1, 0, 0).value);
        const PdfWord *average = nullptr;
        // Only a word on page 1 at Bauer's row height (top 21) counts, so the same average text
        // elsewhere is not mistaken for it.
        for (const PdfWord &word : words) {
            if (word.page == 1 && word.text == anna && qAbs(word.top - 21) < 0.5)
                average = &word;
        }
        QVERIFY(average);
        // The average stands 10 mm left of the Note heading at 256.
        QVERIFY(qAbs(average->left - 246) < 0.5);
        expectAt(words, QStringLiteral("Mathematik"), 2, 5, 5);
        QVERIFY(findWord(words, QStringLiteral("(Gruppe)"), 2));
    }

    void portraitOverallListAndAveragesList()
    {
        OpenFixture f;
        QVERIFY(f.ok);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste sämtlicher Einzelnoten drucken?"));
        f.prompter.expect(Prompter::Answer::No, QStringLiteral("Listen im Querformat drucken?"));
        printOverallList(f.state, false);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Durchschnitte der Schüler drucken?"));
        printStudentAverages(f.state);
        QList<PdfPage> pages;
        const QList<PdfWord> words = f.finish(&pages);
        QVERIFY(f.prompter.done());
        // The portrait overall list takes two pages; the averages list printed after it is page 3.
        QCOMPARE(pages.size(), 3);
        QVERIFY(qAbs(pages[0].width - 210) < 0.5 && qAbs(pages[0].height - 297) < 0.5);
        const PdfWord *name = findWord(words, QStringLiteral("Bauer,"), 1);
        QVERIFY(name);
        QVERIFY(qAbs(name->left - 20) < 0.5);
        // The average and grade cells follow the four test cells, each after "| ".
        const PdfWord *average = findWord(words, QStringLiteral("Schnitt"), 1);
        const PdfWord *noteHeading = findWord(words, QStringLiteral("Note"), 1);
        QVERIFY(average && noteHeading);
        // Worked: 20 + 30 + 4 × 12 + 1.5 = 99.5 mm for Schnitt, and the Note heading one 12 mm
        // cell further at 111.5.
        QVERIFY(qAbs(average->left - (20 + 30 + 12 * 4 + 1.5)) < 0.5);
        QVERIFY(qAbs(noteHeading->left - (20 + 30 + 12 * 5 + 1.5)) < 0.5);
        // Both headings must share one row.
        QVERIFY(qAbs(noteHeading->top - average->top) < 0.1);
        // The averages list lines up its columns by characters in the fixed-pitch font.
        const PdfWord *klasse = findWord(words, QStringLiteral("Klasse:"), 3);
        const PdfWord *gesamt = findWord(words, QStringLiteral("Gesamtschnitt"), 3);
        QVERIFY(klasse && gesamt);
        QVERIFY(qAbs(klasse->left - 20) < 0.5);
        // 12 × 0.6 points is 7.2 points, about 2.54 mm a character.
        const double pitch = 12 * 0.6 * 25.4 / 72; // Courier New 12: 0.6 em a character
        // 36 characters after the left edge: 20 + 36 × 2.54 ≈ 111.4 mm.
        QVERIFY2(qAbs(gesamt->left - (20 + 36 * pitch)) < 0.5, qPrintable(QString::number(gesamt->left)));
    }

    // A list of two groups with its summary became three PDF files, each opened in the viewer.
    void overallListIsOnePdfFile_data()
    {
        // Mode 1 is the only row without the summary question, so its run prints two pages instead
        // of three.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("summary");
        QTest::newRow("main with parts, landscape") << 1 << true << false;
        QTest::newRow("two with part, landscape") << 2 << true << true;
        QTest::newRow("two with part, portrait") << 2 << false << true;
        QTest::newRow("independent groups, landscape") << 3 << true << true;
        QTest::newRow("independent groups, portrait") << 3 << false << true;
    }

    void overallListIsOnePdfFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, landscape);
        QFETCH(bool, summary);
        OpenFixture f;
        QVERIFY(f.ok);
        // The mode is cast straight from the row's int to the GroupMode enum.
        f.state.gradeList.groupMode = GroupMode(mode);
        // This printer gets the real program folder and the last entry of its printer list, and
        // its output is expected in the folder's Ausdrucke subfolder.
        QtPrintDevice printer(f.prompter, f.state.programFolder);
        QVERIFY(printer.selectPrinter(int(printer.printerNames().size() - 1)));
        f.state.printer = &printer;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste sämtlicher Einzelnoten drucken?"));
        f.prompter.expect(landscape ? Prompter::Answer::Yes : Prompter::Answer::No,
                          QStringLiteral("Listen im Querformat drucken?"));
        if (summary)
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Gesamtliste (ohne alle Einzelnoten) drucken?"));
        printOverallList(f.state, false);
        QVERIFY(f.prompter.done());
        // Counts the dialogs actually shown: the summary question adds a third.
        QCOMPARE(f.prompter.shown.size(), summary ? 3 : 2);
        const QStringList files = QDir(f.dir.filePath(QStringLiteral("Ausdrucke"))).entryList(QDir::Files);
        // However many parts the run prints, they must land in exactly one file.
        QCOMPARE(files.size(), 1);
        QVERIFY2(files[0].startsWith(QStringLiteral("Gesamtliste_7b_Mathematik_")), qPrintable(files[0]));
        QCOMPARE(printer.lastPdfFile(), f.dir.filePath(QStringLiteral("Ausdrucke/") + files[0]));
        QList<PdfPage> pages;
        const QList<PdfWord> words = readPdfWords(printer.lastPdfFile(), &pages);
        // One page per part: two for the list, one more for the summary.
        QCOMPARE(pages.size(), summary ? 3 : 2);
        QCOMPARE(bool(findWord(words, QStringLiteral("Zusammenfassung"))), summary);
        QCOMPARE(pages[0].width > pages[0].height, landscape);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPrintPdf)
#include "test_printpdf.moc"
