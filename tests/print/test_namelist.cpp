/*
 * Tests the name-list layout: reading typed numbers, loading and saving the layout file var.quc in
 * the program folder, checking the five fields, and printing names with page breaks. The layout
 * holds five texts, for top, spacing, names per page, left and width, plus a numbered flag. The
 * file stores them one per CRLF line, followed by " 1 " or " 0 " for numbering. File tests use a
 * fresh ProgramFolder as the state's programFolder. Printing tests check the position, font and
 * document of each recorded text.
 */
#include <QTest>

#include "faultyfileio.h"
#include "print/namelist.h"
#include "printfixture.h"
#include "programfolder.h"
#include "testfiles.h"

class TestNameList : public QObject
{
    Q_OBJECT

private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Either a comma or a point is read as the decimal separator.
        QTest::newRow("comma") << "6,3" << 6.3;
        QTest::newRow("point") << "6.3" << 6.3;
        QTest::newRow("whole") << "15" << 15.0;
        // Reading stops at the second comma, so "1,5,7" gives 1.5.
        QTest::newRow("only the first comma") << "1,5,7" << 1.5;
        QTest::newRow("blanks") << " 10 " << 10.0;
        // Text that is not a number reads as 0.
        QTest::newRow("no number") << "abc" << 0.0;
    }

    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NameListLayout::value(text), value);
    }

    void layoutFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("numbered");
        // Five field lines, then " 1 " for numbered.
        QTest::newRow("complete") << QByteArray("12,5\r\n6.3\r\n30\r\n12\r\n70\r\n 1 \r\n")
                                  << QStringList{"12,5", "6.3", "30", "12", "70"} << true;
        QTest::newRow("numbers off") << QByteArray("15\r\n6,3\r\n33\r\n10\r\n80\r\n 0 \r\n")
                                     << QStringList{"15", "6,3", "33", "10", "80"} << false;
        QTest::newRow("short: the rest keeps its defaults")
            << QByteArray("20\r\n7\r\n") << QStringList{"20", "7", "33", "10", "80"} << false;
        // An empty file gives the full default layout, with numbering off.
        QTest::newRow("empty") << QByteArray() << QStringList{"15", "6,3", "33", "10", "80"} << false;
    }

    void layoutFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, texts);
        QFETCH(bool, numbered);
        ProgramFolder folder;
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        TestFiles::writeBytes(folder.file(QStringLiteral("var.quc")), content);
        const NameListLayout layout = loadNameListLayout(*f.state);
        // The texts container is turned into a QStringList so it can be compared with the expected
        // list.
        QCOMPARE(QStringList(layout.texts.begin(), layout.texts.end()), texts);
        QCOMPARE(layout.numbered, numbered);
    }

    // A carriage return inside a line was read as it is but saved as a blank, so the layout
    // changed on its way through the file.
    void carriageReturnInsideALineReadsAsItsSavedBlank()
    {
        ProgramFolder folder;
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        TestFiles::writeBytes(folder.file(QStringLiteral("var.quc")), "1\r2\r\n6,3\r\n");
        const NameListLayout layout = loadNameListLayout(*f.state);
        // The lone CR is read as a blank, the same as it is saved, so a save followed by a load
        // keeps the texts.
        QCOMPARE(layout.texts[0], QStringLiteral("1 2"));
        QVERIFY(saveNameListLayout(*f.state, layout));
        QCOMPARE(loadNameListLayout(*f.state).texts, layout.texts);
    }

    void missingFileGivesDefaultsWithoutAWord()
    {
        ProgramFolder folder;
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        const NameListLayout layout = loadNameListLayout(*f.state);
        // These values are the defaults used when var.quc does not exist; no prompt is shown.
        QCOMPARE(layout.top(), 15.0);
        QCOMPARE(layout.spacing(), 6.3);
        QCOMPARE(layout.namesPerPage(), 33.0);
        QCOMPARE(layout.left(), 10.0);
        QCOMPARE(layout.width(), 80.0);
        QVERIFY(!layout.numbered);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void savedFileBytes()
    {
        ProgramFolder folder;
        PrintFixture f(0);
        f.state->programFolder = folder.path();
        NameListLayout layout;
        layout.texts = {QStringLiteral("12,5"), QStringLiteral("6.3"), QStringLiteral("30"), QStringLiteral("Größe"),
                        QStringLiteral("70")};
        layout.numbered = true;
        QVERIFY(saveNameListLayout(*f.state, layout));
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("var.quc"))),
                 QByteArray("12,5\r\n6.3\r\n30\r\nGr\xf6\xdf" "e\r\n70\r\n 1 \r\n"));
        layout.numbered = false;
        QVERIFY(saveNameListLayout(*f.state, layout));
        // With numbering off, the last line becomes " 0 ".
        QVERIFY(TestFiles::readBytes(folder.file(QStringLiteral("var.quc"))).endsWith("70\r\n 0 \r\n"));
        const NameListLayout back = loadNameListLayout(*f.state);
        QCOMPARE(back.texts, layout.texts);
    }

    void failedWriteKeepsTheOldFile()
    {
        ProgramFolder folder;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        WorkingState state(prompter, files);
        state.programFolder = folder.path();
        TestFiles::writeBytes(folder.file(QStringLiteral("var.quc")), "old\r\n");
        // Writing var.quc is made to fail. The failure prompt is answered with Cancel, and the
        // save then returns false.
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("var.quc"));
        prompter.expect(Prompter::Answer::Cancel);
        QVERIFY(!saveNameListLayout(state, NameListLayout()));
        QVERIFY(prompter.done());
        // The failed save must leave the old file content untouched.
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("var.quc"))), QByteArray("old\r\n"));
    }

    void problems_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("field");
        // A valid layout gives an empty message and field -1.
        QTest::newRow("fine") << QStringList{"15", "6,3", "33", "10", "80"} << "" << -1;
        QTest::newRow("no names per page") << QStringList{"15", "6,3", "0", "10", "80"}
                                           << "Anzahl der Namen pro Seite muss mindestens 1 sein!" << 2;
        // Names per page must be at least 1, so both 0 and 0,5 are refused and point to field 2.
        QTest::newRow("below one name") << QStringList{"15", "6,3", "0,5", "10", "80"}
                                        << "Anzahl der Namen pro Seite muss mindestens 1 sein!" << 2;
        QTest::newRow("spacing 0") << QStringList{"15", "0", "33", "10", "80"} << "Zeilenabstand muss größer als 0 sein!" << 1;
        QTest::newRow("width negative") << QStringList{"15", "6", "33", "10", "-5"} << "Zeilenlänge muss größer als 0 sein!" << 4;
    }

    void problems()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, problem);
        QFETCH(int, field);
        NameListLayout layout;
        for (int i = 0; i < 5; ++i)
            layout.texts[i] = texts[i];
        int at = -1;
        QCOMPARE(nameListLayoutProblem(layout, &at), problem);
        // at receives the index of the offending field in texts.
        QCOMPARE(at, field);
    }

    void nextPageBeforeThe34thName()
    {
        PrintFixture f(35);
        // The page offsets from the settings are subtracted from the layout: left 10 − 3 = 7 mm
        // and top 15 − 9 = 6 mm.
        f.state->settings.printTopMm = 9;
        f.state->settings.printLeftOffsetMm = 3;
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Nächste Seite!"));
        NameListLayout layout; // 15, 6,3, 33, 10, 80
        printNameList(*f.state, layout);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(f.printer.documentsEnded, 2);
        // 33 names per page, so the first document holds names 1 to 33.
        QCOMPARE(f.printer.texts(1).size(), 33);
        const auto *first = f.printer.findText(QStringLiteral("Schueler01, Kim"));
        QVERIFY(first);
        QCOMPARE(first->x, 7.0);
        QCOMPARE(first->y, 6.0);
        QCOMPARE(first->font, QStringLiteral("Arial"));
        QCOMPARE(first->size, 12.0);
        const auto *thirtyThird = f.printer.findText(QStringLiteral("Schueler33, Kim"));
        // Name 33 sits 32 spacings below the first: 6 + 6.3 × 32 = 207.6 mm.
        QVERIFY(qAbs(thirtyThird->y - (6 + 6.3 * 32)) < 1e-9);
        const auto *next = f.printer.findText(QStringLiteral("Schueler34, Kim"));
        // Name 34 starts the second document, again at the top.
        QCOMPARE(next->document, 2);
        QCOMPARE(next->y, 6.0);
        // The message came between the two forms.
        const qsizetype ended = f.printer.log.indexOf(QStringLiteral("end"));
        QVERIFY(ended > 0);
        // The entries right after the first end set up the second document again: millimetres and
        // portrait.
        QCOMPARE(f.printer.log.mid(ended + 1, 2), (QStringList{"unit mm", "portrait"}));
    }

    void numbersAndCutting()
    {
        PrintFixture f(2);
        f.state->roster.students[2].nameField = QStringLiteral("wSehrlangername-Doppelname, Anna-Katharina");
        NameListLayout layout;
        // Top 20, spacing 10, 33 per page, left 13,5, width 40.
        layout.texts = {QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("33"), QStringLiteral("13,5"),
                        QStringLiteral("40")};
        layout.numbered = true;
        printNameList(*f.state, layout);
        const auto texts = f.printer.texts();
        QCOMPARE(texts[0].text, QStringLiteral("1 Schueler01, Kim"));
        QCOMPARE(texts[0].x, 10.5);
        // The second name lies one spacing (10 mm) below the first.
        QCOMPARE(texts[1].y, 21.0);
        QVERIFY(texts[1].text.startsWith(QLatin1String("2 Sehrlangername")));
        // At 6 × 25.4 / 72 ≈ 2.117 mm per character, 18 characters take 38.1 mm and fit the 40 mm
        // width, while 19 take 40.2 mm and do not. The name is cut to the longest prefix that
        // fits.
        QVERIFY(texts[1].text.size() * 6 * 25.4 / 72 <= 40);
        QVERIFY((texts[1].text.size() + 1) * 6 * 25.4 / 72 > 40);
    }

    void aNameBelowThePageCountsAsAFullForm()
    {
        PrintFixture f(4);
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Nächste Seite!"));
        NameListLayout layout;
        layout.texts[1] = QStringLiteral("100"); // the fourth name would lie at 306 mm
        printNameList(*f.state, layout);
        QVERIFY(f.prompter.done());
        // The fourth name does not fit on the form, so it goes alone on a second document.
        QCOMPARE(f.printer.texts(1).size(), 3);
        QCOMPARE(f.printer.texts(2).size(), 1);
    }

    void regressionNoNamesPerPageEndsNoDocumentPerName()
    {
        PrintFixture f(3);
        NameListLayout layout;
        // Zero names per page prints nothing and shows no prompt.
        layout.texts[2] = QStringLiteral("0");
        printNameList(*f.state, layout);
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(f.printer.documentsBegun, 0);
    }
};

QTEST_MAIN(TestNameList)
#include "test_namelist.moc"
