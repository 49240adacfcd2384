/*
 * Tests for storing the timetable in plan.quc: 45 CRLF-terminated lines, one per period, read with
 * loadTimetable and written with saveTimetable. Each test works in a fresh QTemporaryDir and
 * passes a ScriptedPrompter, so any dialogs the calls raise can be counted and answered. The tests
 * check that German letters round-trip through single-byte codes, that short files load partly,
 * and that failures change neither the old file nor the cleared periods. FaultyFileIo stands in
 * for FileIo::standard() when a read or write of a named file must fail.
 */
#include <QTemporaryDir>
#include <QTest>

#include "faultyfileio.h"
#include "plans/timetable.h"
#include "scriptedprompter.h"
#include "testfiles.h"

using Answer = Prompter::Answer;

class TestTimetable : public QObject
{
    Q_OBJECT

private slots:
    void missingFileGivesEmptyPeriodsAndSaveWrites45EmptyLines()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Timetable timetable;
        // A text is set before loading so that the empty checks below prove a Missing load clears
        // every period rather than leaving old values.
        timetable.texts[3] = QStringLiteral("alt");
        QCOMPARE(loadTimetable(prompter, FileIo::standard(), dir.path(), timetable), TimetableLoad::Missing);
        for (const QString &text : timetable.texts)
            QVERIFY(text.isEmpty());
        QVERIFY(saveTimetable(prompter, FileIo::standard(), dir.path(), timetable));
        // Even an all-empty timetable writes every one of the 45 periods, each as a bare CRLF,
        // giving 90 bytes.
        QCOMPARE(TestFiles::readBytes(dir.filePath(QStringLiteral("plan.quc"))), QByteArray("\r\n").repeated(45));
        QCOMPARE(prompter.shown.size(), 0);
    }

    void germanLettersAreStoredInTheDosCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("ä") << "Mathe 5ä" << QByteArray("Mathe 5\x84");
        QTest::newRow("all eleven") << "ÇüéäçèÄöÖÜß" << QByteArray("\x80\x81\x82\x84\x87\x8a\x8e\x94\x99\x9a\xe1");
        QTest::newRow("others stay") << "àÀ%x" << QByteArray("\xe0\xc0%x");
        // Both CRLF and a lone LF collapse to one blank, so a period text can never add extra
        // lines to the 45-line file.
        QTest::newRow("pasted line break becomes a blank") << "5a\r\nD\nE" << QByteArray("5a D E");
    }

    void germanLettersAreStoredInTheDosCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        Timetable timetable;
        timetable.texts[0] = text;
        // A text in the last slot checks that index 44 lands on the final line, behind the 44
        // earlier CRLFs.
        timetable.texts[44] = QStringLiteral("Freitag");
        QVERIFY(saveTimetable(prompter, FileIo::standard(), dir.path(), timetable));
        const QByteArray bytes = TestFiles::readBytes(dir.filePath(QStringLiteral("plan.quc")));
        QCOMPARE(bytes.count("\r\n"), 45);
        QVERIFY(bytes.startsWith(stored + "\r\n"));
        QVERIFY(bytes.endsWith("\r\nFreitag\r\n"));
        Timetable back;
        int lines = 0;
        QCOMPARE(loadTimetable(prompter, FileIo::standard(), dir.path(), back, &lines), TimetableLoad::Read);
        QCOMPARE(lines, 45);
        // The loaded value is compared with cleanPeriodText(text), not text, because saving
        // already replaced the line breaks.
        QCOMPARE(back.texts[0], cleanPeriodText(text));
        QCOMPARE(back.texts[44], QStringLiteral("Freitag"));
    }

    void shortFileFillsTheFirstPeriodsSilently()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("S%1").arg(i);
        TestFiles::writeLines(dir.filePath(QStringLiteral("plan.quc")), lines);
        Timetable timetable;
        int read = 0;
        QCOMPARE(loadTimetable(prompter, FileIo::standard(), dir.path(), timetable, &read), TimetableLoad::Read);
        QCOMPARE(read, 20);
        // Periods are numbered day by day, nine per day, so index = day * 9 + period - 1; for
        // example 19 = 2 * 9 + 1 is Wednesday, period 2.
        QCOMPARE(timetable.texts[8], QStringLiteral("S9"));   // Monday, period 9
        QCOMPARE(timetable.texts[17], QStringLiteral("S18")); // Tuesday, period 9
        QCOMPARE(timetable.texts[19], QStringLiteral("S20")); // Wednesday, period 2
        // Slots past the 20 lines read stay empty, and no prompt reports the short file.
        QVERIFY(timetable.texts[20].isEmpty());
        QCOMPARE(prompter.shown.size(), 0);
    }

    void dayNames()
    {
        QCOMPARE(Timetable::dayName(0), QStringLiteral("MO"));
        QCOMPARE(Timetable::dayName(4), QStringLiteral("FR"));
    }

    void failedTimetableWriteIsPromptedAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        Timetable timetable;
        timetable.texts[0] = QStringLiteral("alt");
        QVERIFY(saveTimetable(prompter, files, dir.path(), timetable));
        // The first save goes through, so the file exists with known bytes before the failing
        // write is set up.
        const QByteArray old = TestFiles::readBytes(dir.filePath(QStringLiteral("plan.quc")));
        timetable.texts[0] = QStringLiteral("neu");
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("plan.quc"));
        // Cancel answers the error dialog the failed write raises; saveTimetable then returns
        // false instead of retrying.
        prompter.expect(Answer::Cancel);
        QVERIFY(!saveTimetable(prompter, files, dir.path(), timetable));
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        // The failed write leaves the earlier file byte for byte.
        QCOMPARE(TestFiles::readBytes(dir.filePath(QStringLiteral("plan.quc"))), old);
    }

    void unreadableTimetableIsReported()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        FaultyFileIo files;
        TestFiles::writeLines(dir.filePath(QStringLiteral("plan.quc")), {QStringLiteral("5a M")});
        // The file exists and holds a line, so Unreadable comes from the forced read failure and
        // not from a missing file.
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("plan.quc"));
        prompter.expect(Answer::Cancel);
        Timetable timetable;
        QCOMPARE(loadTimetable(prompter, files, dir.path(), timetable), TimetableLoad::Unreadable);
        QVERIFY(prompter.done());
        QVERIFY(timetable.texts[0].isEmpty());
    }
};

// The tests need no GUI, so the main runs without one; the moc include below builds the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestTimetable)
#include "test_timetable.moc"
