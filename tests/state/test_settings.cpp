/*
 * Qt Test cases for reading and writing the settings file initn2.quc and the sibling file
 * konfig.quc through loadSettings, saveSettings and loadSiblingConfig. Most tests write the file
 * into one temporary folder and take a fresh WorkingState from freshState, with that folder as
 * program folder. They then run the call and check the settings fields, transferPath, dialogResult
 * and the dialogs the ScriptedPrompter recorded in shown. freshState replaces the prompter, so a
 * test queues its answers with expect only after its last freshState call before the call that
 * asks.
 */
#include <QTemporaryDir>
#include <QTest>

#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

// The 20 required items of "initn2.quc".
QStringList requiredItems()
{
    // The 20 lines in file order: school year, transfer path, four lines of school data, password
    // line, six integers from index 7 (index 7 is the student sort order), then four elective-one
    // codes from index 13 and three elective-two codes from index 17. Numbers carry a leading
    // blank and codes keep their blanks, so " F " at index 16 is electiveOneCodes[3].
    return {QStringLiteral("07"),  QStringLiteral("c:\\daten\\"), QStringLiteral("Realschule Nord"),
            QStringLiteral("Hauptstr. 1"), QStringLiteral("Zusatz"), QStringLiteral("12345 Musterstadt"),
            QStringLiteral("geheim"), QStringLiteral(" 2"), QStringLiteral(" 5"), QStringLiteral(" 10"),
            QStringLiteral(" 8"), QStringLiteral(" 7"), QStringLiteral(" 10"), QStringLiteral("   "),
            QStringLiteral("MUM"), QStringLiteral("NuT"), QStringLiteral(" F "), QStringLiteral("   "),
            QStringLiteral("BK "), QStringLiteral("Mus")};
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves as program folder for every test in the run, so files one test
    // writes are still there for the tests after it.
    QTemporaryDir m_dir;
    // Records each dialog in shown and answers from the queue filled by expect.
    ScriptedPrompter m_prompter;

    // Gives a state with start values on m_dir; the prompter is replaced first, so shown and any
    // answers queued earlier in the test are gone.
    std::unique_ptr<WorkingState> freshState()
    {
        m_prompter = ScriptedPrompter();
        auto state = std::make_unique<WorkingState>(m_prompter);
        // The folder is given with a trailing separator, the same form the tests use for
        // transferPath.
        state->programFolder = m_dir.path() + QLatin1Char('/');
        // Start values come before any load, and items a file does not hold keep them, as the
        // first test shows for the label layout, a nationality code and the print top margin.
        state->setStartValues();
        return state;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // The 20 required items are enough: the load shows no dialog and leaves dialogResult at 0.
    // Item 5 lands in schoolData[3], item 7 " 2" becomes sort order 2, and item 1 sets
    // transferPath.
    void requiredItemsAloneLoadSilently()
    {
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), requiredItems());
        auto state = freshState();
        loadSettings(*state);
        QCOMPARE(state->dialogResult, qint16(0));
        QVERIFY(m_prompter.shown.isEmpty());
        const Settings &s = state->settings;
        QCOMPARE(s.schoolYear, QStringLiteral("07"));
        QCOMPARE(state->transferPath, QStringLiteral("c:\\daten\\"));
        QCOMPARE(s.schoolData[3], QStringLiteral("12345 Musterstadt"));
        QCOMPARE(s.passwordLine, QStringLiteral("geheim"));
        QCOMPARE(s.studentSortOrder, qint16(2));
        QCOMPARE(s.electiveOneCodes[3], QStringLiteral(" F "));
        // Not in the file, so this and the checks after it see start values.
        const std::array<double, 6> layout = {2, 4, 78, 31.5, 0, 0};
        QCOMPARE(s.labelLayout, layout);
        QCOMPARE(s.nationalityCodes[1], QStringLiteral(" D "));
        QCOMPARE(s.printTopMm, 9.0);
        QCOMPARE(s.finalGradeLineSpacing, QStringLiteral("5.08"));
    }

    // With the last required item missing, the load shows one Retry/Cancel error titled "Fehler
    // aufgetreten", and Cancel sets dialogResult to cancelled. Items read before the gap stay:
    // item 0 as schoolYear and item 18 as electiveTwoCodes[1].
    void shortFilePromptsAndKeepsWhatWasRead()
    {
        QStringList items = requiredItems();
        items.removeLast();
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), items);
        auto state = freshState();
        // The label sheet as a restore of the settings meets it: not read, so not touched.
        const std::array<double, 6> labels = {3, 7, 70, 37, 1.5, -0.5};
        // These values differ from the start layout, so any reset or read of the label items
        // during the failed load would show in the check below.
        state->settings.labelLayout = labels;
        m_prompter.expect(Prompter::Answer::Cancel);
        loadSettings(*state);
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QCOMPARE(state->settings.labelLayout, labels);
        QCOMPARE(m_prompter.shown.size(), 1);
        QCOMPARE(m_prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(m_prompter.shown[0].buttons, Prompter::Buttons::RetryCancel);
        QCOMPARE(state->settings.electiveTwoCodes[1], QStringLiteral("BK "));
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
    }

    // Retry makes loadSettings read the file again; it is still one item short, so a second error
    // is shown and its Cancel ends the load. Exactly two dialogs show that one Retry led to one
    // more read.
    void retryReadsTheMendedFile()
    {
        QStringList items = requiredItems();
        items.removeLast();
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), items);
        auto state = freshState();
        m_prompter.expect(Prompter::Answer::Retry);
        m_prompter.expect(Prompter::Answer::Cancel);
        loadSettings(*state);
        QCOMPARE(m_prompter.shown.size(), 2);
    }

    // A dialogResult of 1 on entry ends the load as cancelled without any dialog.
    void noPromptWhenDialogResultIsOne()
    {
        auto state = freshState();
        state->dialogResult = 1;
        loadSettings(*state); // the file does not exist
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // Item 8 must be an integer, so text there raises an error and Cancel ends the load; expect is
    // given the bad value along with the answer. Item 7 was read before it, so the sort order is
    // still 2.
    void nonNumericIntegerPrompts()
    {
        QStringList items = requiredItems();
        items[8] = QStringLiteral("fünf");
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), items);
        auto state = freshState();
        m_prompter.expect(Prompter::Answer::Cancel, QStringLiteral("fünf"));
        loadSettings(*state);
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QCOMPARE(state->settings.studentSortOrder, qint16(2));
    }

    // Each row is a school year that cannot serve as part of a file name: a parent folder step, a
    // backslash, a drive colon, eight characters, or nothing.
    void schoolYearThatCannotNameAFileIsRefused_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("folder") << QStringLiteral("../x");
        QTest::newRow("separator") << QStringLiteral("0\\7");
        QTest::newRow("drive") << QStringLiteral("c:");
        QTest::newRow("too long") << QStringLiteral("20072008");
        QTest::newRow("empty") << QString();
    }
    // The bad year replaces item 0. After the dialog about the year is cancelled, schoolYear still
    // holds its start value, so a refused year is never stored.
    void schoolYearThatCannotNameAFileIsRefused()
    {
        QFETCH(QString, year);
        QStringList items = requiredItems();
        items[0] = year;
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), items);
        auto state = freshState();
        const QString before = state->settings.schoolYear;
        m_prompter.expect(Prompter::Answer::Cancel, QStringLiteral("Ungültiges Schuljahr"));
        loadSettings(*state);
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QCOMPARE(state->settings.schoolYear, before);
    }

    // Save writes all 56 items with no dialog, and the file loads back to the same values.
    // Non-negative numbers get a leading blank (" 0" for sort order 0 at index 7) and negative
    // ones a minus in its place (-1.5 at index 24). Indices 20 to 25 hold the six label layout
    // values in order, so 37.125 lands at 23.
    void saveWritesAllItemsAndLoadsBack()
    {
        auto state = freshState();
        Settings &s = state->settings;
        s.schoolYear = QStringLiteral("99");
        s.standardTransferPath = QStringLiteral("/media/stick, alt/");
        s.schoolData = {QStringLiteral("Schule am Berg"), QStringLiteral("Weg 2"), QStringLiteral("x"),
                        QStringLiteral("99999 Dorf")};
        s.passwordLine = QStringLiteral(" pw ");
        s.studentSortOrder = 0;
        s.labelLayout = {3, 8, 70, 37.125, -1.5, 2};
        s.showDynInput = true;
        s.religionCodes[9] = QStringLiteral("Isl");
        s.printTopMm = 12.5;
        s.printLeftOffsetMm = 0;
        s.reconcileSources[1] = {QStringLiteral("Zuhause, PC"), QStringLiteral("/mnt/z/"), 1};
        s.finalGradeLineSpacing = QStringLiteral("6.1");
        saveSettings(*state);
        QCOMPARE(state->dialogResult, qint16(0));
        const QStringList lines = TestFiles::readLines(file(QStringLiteral("initn2.quc")));
        QCOMPARE(lines.size(), 56);
        QCOMPARE(lines[7], QStringLiteral(" 0"));
        QCOMPARE(lines[20], QStringLiteral(" 3"));
        QCOMPARE(lines[23], QStringLiteral(" 37.125"));
        QCOMPARE(lines[24], QStringLiteral("-1.5"));
        QCOMPARE(lines[36], QStringLiteral("-1"));
        // The last item is the final-grade line spacing, written without quotes and ended by CRLF.
        QVERIFY(TestFiles::readBytes(file(QStringLiteral("initn2.quc"))).endsWith("6.1\r\n"));

        // The values as saved, for comparison with the reloaded state.
        const Settings saved = s;
        // A second state reads the file back; freshState also resets the prompter, so the final
        // dialog check covers only this load.
        auto loaded = freshState();
        loadSettings(*loaded);
        const Settings &l = loaded->settings;
        QCOMPARE(l.schoolYear, saved.schoolYear);
        QCOMPARE(l.standardTransferPath, saved.standardTransferPath);
        // Loading also sets transferPath from the stored standard transfer path.
        QCOMPARE(loaded->transferPath, saved.standardTransferPath);
        QCOMPARE(l.schoolData, saved.schoolData);
        QCOMPARE(l.passwordLine, saved.passwordLine);
        QCOMPARE(l.studentSortOrder, saved.studentSortOrder);
        QCOMPARE(l.electiveOneCodes, saved.electiveOneCodes);
        QCOMPARE(l.electiveTwoCodes, saved.electiveTwoCodes);
        QCOMPARE(l.labelLayout, saved.labelLayout);
        QCOMPARE(l.showDynInput, true);
        QCOMPARE(l.printTopMm, 12.5);
        QCOMPARE(l.printLeftOffsetMm, 0.0);
        QCOMPARE(l.reconcileSources[1].name, QStringLiteral("Zuhause, PC"));
        QCOMPARE(l.reconcileSources[1].path, QStringLiteral("/mnt/z/"));
        QCOMPARE(l.reconcileSources[1].active, qint16(1));
        QCOMPARE(l.finalGradeLineSpacing, QStringLiteral("6.1"));
        // Codes stored as fields lose their blanks.
        QCOMPARE(l.nationalityCodes[1], QStringLiteral("D"));
        QCOMPARE(l.religionCodes[9], QStringLiteral("Isl"));
        // Never set above: a start value that made the same round trip without losing anything.
        QCOMPARE(l.religionCodes[3], QStringLiteral("ak"));
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // With dataOnTransferPath set, save writes initn2.quc into the transfer folder and load reads
    // it from there, while the copy in the program folder stays byte for byte as before.
    void transferPathLeavesProgramFolderAlone()
    {
        // A second folder, removed when the test ends.
        QTemporaryDir transfer;
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), requiredItems());
        const QByteArray before = TestFiles::readBytes(file(QStringLiteral("initn2.quc")));
        auto state = freshState();
        state->transferPath = transfer.path() + QLatin1Char('/');
        state->dataOnTransferPath = true;
        state->settings.schoolYear = QStringLiteral("11");
        saveSettings(*state);
        QCOMPARE(TestFiles::readLines(transfer.filePath(QStringLiteral("initn2.quc")))[0],
                 QStringLiteral("11"));
        loadSettings(*state);
        QCOMPARE(state->settings.schoolYear, QStringLiteral("11"));
        QCOMPARE(TestFiles::readBytes(file(QStringLiteral("initn2.quc"))), before);
    }

    // The program folder "a:/" cannot be written, so save shows an error; after Cancel,
    // dialogResult is cancelled and the earlier file in m_dir is unchanged. The last check asserts
    // that nothing named "a:" was created relative to the working directory.
    void cancelledSaveKeepsThePreviousFile()
    {
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), requiredItems());
        const QByteArray before = TestFiles::readBytes(file(QStringLiteral("initn2.quc")));
        auto state = freshState();
        state->programFolder = QStringLiteral("a:/");
        m_prompter.expect(Prompter::Answer::Cancel);
        saveSettings(*state);
        QCOMPARE(state->dialogResult, WorkingState::cancelled);
        QCOMPARE(TestFiles::readBytes(file(QStringLiteral("initn2.quc"))), before);
        QVERIFY(!QFileInfo::exists(QStringLiteral("a:")));
    }

    // The sibling file holds 96 items in its own order; the N, R and x labels carry 1-based item
    // numbers so a misplaced read shows its source. It loads without a dialog: 0-based item 9
    // gives sort order 0, item 16 gives print top 11.5, items 25 to 34 become
    // nationalityCodes[0..9] and items 35 to 41 religionCodes[3..9].
    void siblingConfigOf96ItemsLoadsSilently()
    {
        QStringList items;
        items << QStringLiteral("08") << QStringLiteral("e:\\") << QStringLiteral("Quendal-Schule")
              << QStringLiteral("Str") << QStringLiteral("z") << QStringLiteral("Ort")
              << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("c")
              << QStringLiteral(" 0") << QStringLiteral(" 6") << QStringLiteral(" 9")
              << QStringLiteral(" 7") << QStringLiteral(" 6") << QStringLiteral(" 9")
              << QStringLiteral("skip") << QStringLiteral(" 11.5") << QStringLiteral(" 4")
              << QStringLiteral("   ") << QStringLiteral("E1a") << QStringLiteral("E1b")
              << QStringLiteral("E1c") << QStringLiteral("   ") << QStringLiteral("E2a")
              << QStringLiteral("E2b");
        for (int i = 26; i <= 35; ++i)
            items << QStringLiteral("N%1").arg(i);
        for (int i = 36; i <= 42; ++i)
            items << QStringLiteral("R%1").arg(i);
        for (int i = 43; i <= 96; ++i)
            items << QStringLiteral("x%1").arg(i);
        QCOMPARE(items.size(), 96);
        TestFiles::writeLines(file(QStringLiteral("konfig.quc")), items);
        auto state = freshState();
        loadSiblingConfig(*state);
        QVERIFY(m_prompter.shown.isEmpty());
        QCOMPARE(state->dialogResult, qint16(0));
        const Settings &s = state->settings;
        QCOMPARE(s.schoolYear, QStringLiteral("08"));
        QCOMPARE(state->transferPath, QStringLiteral("e:\\"));
        QCOMPARE(s.studentSortOrder, qint16(0));
        QCOMPARE(s.electiveTwoFromLevel, qint16(9));
        QCOMPARE(s.printTopMm, 11.5);
        QCOMPARE(s.electiveOneCodes[2], QStringLiteral("E1b"));
        QCOMPARE(s.nationalityCodes[9], QStringLiteral("N35"));
        QCOMPARE(s.religionCodes[9], QStringLiteral("R42"));
        QVERIFY(std::all_of(state->pathChoices.begin(), state->pathChoices.end(),
                            [](const QString &c) { return c.isEmpty(); }));

        // Seventeen more items, 97 to 113; after reloading, items 108 to 113 fill pathChoices[0]
        // to [5], while with only 96 items every path choice stayed empty.
        for (int i = 97; i <= 113; ++i)
            items << QStringLiteral("p%1").arg(i);
        TestFiles::writeLines(file(QStringLiteral("konfig.quc")), items);
        loadSiblingConfig(*state);
        QCOMPARE(state->pathChoices[0], QStringLiteral("p108"));
        QCOMPARE(state->pathChoices[5], QStringLiteral("p113"));
    }

    // A reconciliation source name with blanks at one end was written plain and came back
    // without them (blanks before NUL bytes were lost the same way). Every field setting now
    // reads back exactly as it was saved; a plain value keeps its unquoted line.
    void fieldSettingLosesBlanksOnSave_data()
    {
        // Quoting is expected for blanks or tabs at an end, a comma, or a quote at both ends; a
        // quote only inside, or controls at the ends with no blank, stays plain.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("plain") << QStringLiteral("Stick") << false;
        QTest::newRow("blanks first") << QStringLiteral("  Stick") << true;
        QTest::newRow("blanks last") << QStringLiteral("Trailing  ") << true;
        QTest::newRow("blanks before NUL") << QString(25, u' ') + QString(3, QChar(0)) << true;
        QTest::newRow("quote first and last") << QStringLiteral("\"Stick\"") << true;
        QTest::newRow("quote inside") << QStringLiteral("USB \"alt\"") << false;
        QTest::newRow("comma") << QStringLiteral("Zuhause, PC") << true;
        QTest::newRow("tabs at both ends") << QStringLiteral("\tPC\t") << true;
        QTest::newRow("controls at both ends")
            << QStringLiteral("%1\x01PC\x1F%1").arg(QChar(0)) << false;
        QTest::newRow("blank and control at each end")
            << QStringLiteral(" \x01PC\x7F ") << true;
    }
    // Every text field setting gets the same value: the standard transfer path, each reconcile
    // source's name and path, and the line spacing. Index 46 is the first source's name, and the
    // reload must give back each value exactly with no dialog.
    void fieldSettingLosesBlanksOnSave()
    {
        QFETCH(QString, value);
        QFETCH(bool, quoted);
        auto state = freshState();
        Settings &s = state->settings;
        s.standardTransferPath = value;
        for (ReconcileSource &source : s.reconcileSources)
            source = {value, value, 1};
        s.finalGradeLineSpacing = value;
        saveSettings(*state);
        QCOMPARE(state->dialogResult, qint16(0));
        const QStringList lines = TestFiles::readLines(file(QStringLiteral("initn2.quc")));
        QCOMPARE(lines.size(), 56);
        const QString doubled = QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\""));
        // For the row "quote first and last", doubled is ""Stick"" and the line must read
        // """Stick"""; rows not quoted compare with the value itself, so their inner quotes stay
        // single.
        QCOMPARE(lines[46], quoted ? QLatin1Char('"') + doubled + QLatin1Char('"') : value);

        auto loaded = freshState();
        loadSettings(*loaded);
        QCOMPARE(loaded->dialogResult, qint16(0));
        const Settings &l = loaded->settings;
        QCOMPARE(l.standardTransferPath, value);
        // The reload also copies it into transferPath.
        QCOMPARE(loaded->transferPath, value);
        for (const ReconcileSource &source : l.reconcileSources) {
            QCOMPARE(source.name, value);
            QCOMPARE(source.path, value);
            QCOMPARE(source.active, qint16(1));
        }
        QCOMPARE(l.finalGradeLineSpacing, value);
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // The names as a file holds them quoted load with their blanks and keep them through a save.
    void quotedSourceNamesKeepTheirBlanks()
    {
        // The file stops after item 52: the 20 required items, 26 zeros for items 21 to 46, then
        // two sources as name, path and active flag. The load still shows no dialog, and the
        // quotes are stripped from the names.
        QStringList items = requiredItems();
        for (int i = 21; i <= 46; ++i)
            items << QStringLiteral(" 0");
        items << QStringLiteral("\"  Stick\"") << QStringLiteral("/media/a/") << QStringLiteral(" 1")
              << QStringLiteral("\"Trailing  \"") << QStringLiteral("/media/b/") << QStringLiteral(" 0");
        TestFiles::writeLines(file(QStringLiteral("initn2.quc")), items);
        auto state = freshState();
        loadSettings(*state);
        QCOMPARE(state->settings.reconcileSources[0].name, QStringLiteral("  Stick"));
        QCOMPARE(state->settings.reconcileSources[1].name, QStringLiteral("Trailing  "));
        // Saving and loading again must keep the blanks, so the writer has to quote these names
        // too.
        saveSettings(*state);
        auto loaded = freshState();
        loadSettings(*loaded);
        QCOMPARE(loaded->settings.reconcileSources[0].name, QStringLiteral("  Stick"));
        QCOMPARE(loaded->settings.reconcileSources[1].name, QStringLiteral("Trailing  "));
        QCOMPARE(loaded->settings.reconcileSources[1].path, QStringLiteral("/media/b/"));
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // Two-digit years that wrap: 99 is followed by 00.
    void followingYear_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("following");
        QTest::newRow("05") << QStringLiteral("05") << QStringLiteral("06");
        QTest::newRow("99") << QStringLiteral("99") << QStringLiteral("00");
        QTest::newRow("00") << QStringLiteral("00") << QStringLiteral("01");
    }
    void followingYear()
    {
        QFETCH(QString, year);
        QFETCH(QString, following);
        QCOMPARE(Settings::followingYear(year), following);
    }
};

// QTEST_GUILESS_MAIN runs the slots in declaration order without a GUI application; the moc
// include is needed because Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
