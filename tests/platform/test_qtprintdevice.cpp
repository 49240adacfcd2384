/*
 * Checks QtPrintDevice printing into PDF files, which land in an Ausdrucke folder under the base
 * path it is given; readPdfWords reads the files back to check page sizes and word positions.
 * Printing opens a document and endDocument closes it. beginRun and endRun group documents into
 * one file and at most one error report, while collectInto gathers documents into a chosen file
 * until finishCollection. Errors go to a ScriptedPrompter: expect queues answers and texts, and
 * shown records each message.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "pdfwords.h"
#include "platform/qtprintdevice.h"
#include "print/printframe.h"
#include "scriptedprompter.h"

class TestQtPrintDevice : public QObject
{
    Q_OBJECT

private:
    // The PDF target must be the last entry of the printer list; selecting it by index must
    // succeed and set the device name.
    static void choosePdf(QtPrintDevice &device)
    {
        const QStringList names = device.printerNames();
        QCOMPARE(names.last(), QStringLiteral("PDF-Datei"));
        QVERIFY(device.selectPrinter(int(names.size() - 1)));
        QCOMPARE(device.deviceName(), QStringLiteral("PDF-Datei"));
    }

private slots:
    void pdfFileHoldsTheTextsWhereTheyWerePlaced()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        // The base path ends in a slash; the PDFs land in its Ausdrucke subfolder.
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        choosePdf(device);
        device.setDocumentName(QStringLiteral("Gesamtliste 7b Deutsch/Englisch"));
        initPrinterPage(device);
        device.setFontName(QStringLiteral("Arial"));
        device.setFontSize(10);
        device.setCurrentX(30);
        device.setCurrentY(50);
        device.printOpen(QStringLiteral("Mathematik "));
        // currentX after printOpen is where the next word starts, and Klasse is checked against
        // it.
        const double afterWord = device.currentX();
        device.printOpen(QStringLiteral("Klasse"));
        device.setCurrentX(30);
        device.setCurrentY(100);
        device.print(QStringLiteral("Zeile1"));
        device.print(QStringLiteral("Zeile2"));
        const double lineHeight = device.textHeight();
        device.line(0, 120, 100, 120);
        QVERIFY(device.endDocument());

        const QStringList files = QDir(dir.filePath(QStringLiteral("Ausdrucke"))).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // Spaces and the slash in the document name become underscores, and more text follows the
        // name before .pdf.
        QVERIFY(files[0].startsWith(QStringLiteral("Gesamtliste_7b_Deutsch_Englisch_")));
        QVERIFY(files[0].endsWith(QStringLiteral(".pdf")));
        QCOMPARE(device.lastPdfFile(), dir.filePath(QStringLiteral("Ausdrucke/") + files[0]));

        QList<PdfPage> pages;
        const QList<PdfWord> words = readPdfWords(device.lastPdfFile(), &pages);
        QCOMPARE(pages.size(), 1);
        // A single page of 210 by 297.
        QVERIFY(qAbs(pages[0].width - 210) < 0.5 && qAbs(pages[0].height - 297) < 0.5);
        const PdfWord *subject = findWord(words, QStringLiteral("Mathematik"));
        QVERIFY(subject);
        // Mathematik, placed at x 30 and y 50, shows up at left 50 and top 50: in the PDF, left
        // lies 20 beyond device x, while top equals device y.
        QVERIFY2(qAbs(subject->left - 50) < 0.5, qPrintable(QString::number(subject->left)));
        QVERIFY2(qAbs(subject->top - 50) < 0.5, qPrintable(QString::number(subject->top)));
        const PdfWord *next = findWord(words, QStringLiteral("Klasse"));
        QVERIFY(next);
        QVERIFY(qAbs(next->left - (20 + afterWord)) < 0.5);
        const PdfWord *first = findWord(words, QStringLiteral("Zeile1"));
        const PdfWord *second = findWord(words, QStringLiteral("Zeile2"));
        QVERIFY(first && second);
        QVERIFY(qAbs(first->left - 50) < 0.5);
        QVERIFY2(qAbs(second->left - 20) < 0.5, "a line end goes back to x = 0");
        // Consecutive print lines are exactly one textHeight apart.
        QVERIFY(qAbs((second->top - first->top) - lineHeight) < 0.1);
        QVERIFY(prompter.shown.isEmpty());
    }

    void courierStandsForAFixedPitchFont()
    {
        ScriptedPrompter prompter;
        QtPrintDevice device(prompter, QDir::tempPath());
        initPrinterPage(device);
        // With no font set, the device uses a courier font in which i and M are equally wide;
        // after a proportional font is set, M is wider.
        QVERIFY(device.fontName().contains(QLatin1String("courier"), Qt::CaseInsensitive));
        QVERIFY(device.textWidth(QStringLiteral("iiiiii")) > 0);
        QVERIFY(qAbs(device.textWidth(QStringLiteral("iiiiii")) - device.textWidth(QStringLiteral("MMMMMM"))) < 0.01);
        device.setFontName(QStringLiteral("Arial"));
        QVERIFY(device.textWidth(QStringLiteral("iiiiii")) < device.textWidth(QStringLiteral("MMMMMM")));
    }

    void aFolderThatCannotBeWrittenIsReportedAndNothingIsLeft()
    {
        QTemporaryDir dir;
        // A plain file named Ausdrucke blocks creating the output folder.
        QFile blocker(dir.filePath(QStringLiteral("Ausdrucke")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Der Ausdruck wurde verworfen."));
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        choosePdf(device);
        device.print(QStringLiteral("Text"));
        // endDocument fails and shows one error titled Drucken that names the PDF file; no
        // document stays open and no last file is recorded.
        QVERIFY(!device.endDocument());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Drucken"));
        QVERIFY(prompter.shown[0].text.contains(QStringLiteral("PDF-Datei")));
        QVERIFY(device.lastPdfFile().isEmpty());
        QVERIFY(!device.documentOpen());
    }

    // A run of 29 test sheets into a folder that cannot be made showed 29 identical boxes.
    void aFailedRunIsReportedOnce_data()
    {
        QTest::addColumn<int>("documents");
        QTest::newRow("one sheet") << 1;
        QTest::newRow("29 sheets") << 29;
    }

    void aFailedRunIsReportedOnce()
    {
        QFETCH(int, documents);
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("Ausdrucke")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("kann nicht angelegt werden."));
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        choosePdf(device);
        device.beginRun(QStringLiteral("Arbeit 7b Mathematik SA 1"));
        for (int k = 1; k <= documents; ++k) {
            device.setDocumentName(QStringLiteral("Arbeit 7b Mathematik SA 1"));
            device.print(QStringLiteral("Schüler %1").arg(k));
            QVERIFY(!device.endDocument());
        }
        device.endRun();
        // Every document in the run fails, yet the run shows one message, and it says the
        // print-out was discarded.
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(prompter.shown[0].text.contains(QStringLiteral("Der Ausdruck wurde verworfen.")));
        QVERIFY(device.lastPdfFile().isEmpty());

        // The next run fails on its own and is reported again, once.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("kann nicht angelegt werden."));
        device.beginRun(QStringLiteral("Etiketten 7b Mathematik SA 1"));
        for (int k = 1; k <= 3; ++k) {
            device.print(QStringLiteral("Etikett"));
            device.endDocument();
        }
        device.endRun();
        // The second run adds exactly one more message.
        QCOMPARE(prompter.shown.size(), 2);
        // Outside a run every failed document is its own print-out and says so.
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("kann nicht angelegt werden."));
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("kann nicht angelegt werden."));
        for (int k = 1; k <= 2; ++k) {
            device.print(QStringLiteral("Liste"));
            QVERIFY(!device.endDocument());
        }
        // Outside a run, two failed documents give two messages, four in all.
        QCOMPARE(prompter.shown.size(), 4);
        QVERIFY(prompter.done());
    }

    void discardedDocumentLeavesNoFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        choosePdf(device);
        device.print(QStringLiteral("Text"));
        // Discarding the open document means no file is written.
        device.discardDocument();
        QVERIFY(QDir(dir.filePath(QStringLiteral("Ausdrucke"))).entryList(QDir::Files).isEmpty());
    }

    void collectionPutsEveryDocumentIntoOneFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        const QString out = dir.filePath(QStringLiteral("alle.pdf"));
        // collectInto selects the last printer entry itself, so choosePdf is not needed.
        device.collectInto(out);
        QCOMPARE(device.deviceName(), device.printerNames().value(device.printerNames().size() - 1));
        device.print(QStringLiteral("Eins"));
        QVERIFY(device.endDocument());
        // Orientation can change between documents, so the second page comes out landscape.
        device.setOrientation(PrintDevice::Orientation::Landscape);
        device.print(QStringLiteral("Zwei"));
        QVERIFY(device.endDocument());
        QVERIFY(device.finishCollection());
        QList<PdfPage> pages;
        const QList<PdfWord> words = readPdfWords(out, &pages);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[1].width > pages[1].height);
        QVERIFY(findWord(words, QStringLiteral("Eins"), 1));
        QVERIFY(findWord(words, QStringLiteral("Zwei"), 2));
        // Collected output goes only to the given file, and no Ausdrucke folder is created.
        QVERIFY(!QDir(dir.filePath(QStringLiteral("Ausdrucke"))).exists());
    }

    void runOfDocumentsBecomesOneFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QtPrintDevice device(prompter, dir.path() + QLatin1Char('/'));
        choosePdf(device);
        device.beginRun(QStringLiteral("Arbeit 7b Mathematik SA 1"));
        // Runs nest: the inner beginRun and endRun pair writes nothing, and only the outer endRun
        // writes the three documents as one three-page file.
        device.beginRun(QStringLiteral("innen"));
        for (const char *word : {"Anna", "Ben", "Clara"}) {
            device.setDocumentName(QStringLiteral("Arbeit 7b Mathematik SA 1"));
            device.print(QString::fromLatin1(word));
            QVERIFY(device.endDocument());
        }
        device.endRun();
        const QDir folder(dir.filePath(QStringLiteral("Ausdrucke")));
        QVERIFY(device.lastPdfFile().isEmpty()); // the inner bracket ends nothing
        device.endRun();
        const QStringList files = folder.entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].startsWith(QStringLiteral("Arbeit_7b_Mathematik_SA_1_")));
        QList<PdfPage> pages;
        const QList<PdfWord> words = readPdfWords(folder.filePath(files[0]), &pages);
        QCOMPARE(pages.size(), 3);
        QVERIFY(findWord(words, QStringLiteral("Clara"), 3));
        QCOMPARE(device.lastPdfFile(), folder.filePath(files[0]));

        // A run without output leaves no file; the next document is a file of its own again.
        device.beginRun(QStringLiteral("Leer"));
        device.endRun();
        // The empty run added no file.
        QCOMPARE(folder.entryList(QDir::Files).size(), 1);
        device.setDocumentName(QStringLiteral("Einzeln"));
        device.print(QStringLiteral("Text"));
        QVERIFY(device.endDocument());
        // After the run, a single document again gets its own file.
        QCOMPARE(folder.entryList(QDir::Files).size(), 2);
        QVERIFY(prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestQtPrintDevice)
#include "test_qtprintdevice.moc"
