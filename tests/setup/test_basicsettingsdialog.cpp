/*
 * Drives the basic-settings dialog through its named child widgets and checks what reaches the
 * shared WorkingState and the settings file. Each test builds a ScriptedPrompter, a WorkingState
 * on it and a dialog over that state, and shows the dialog. It then types into or sets box texts
 * and clicks the ok or esc button. Saving tests point programFolder at a QTemporaryDir, with a
 * trailing slash, so initn2.quc lands there and can be read back with TestFiles::readLines. An
 * empty prompter.shown list asserts that a save raised no message.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "setup/basicsettingsdialog.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"
#include "testfiles.h"

class TestBasicSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // The label after box txt(0) shows the following year: a stored "05" gives "/06", and after
    // typing 0 and then 6 the box holds "06" and the label "/07". A third digit replaces the
    // two-digit text instead of being appended, so typing 9 leaves just "9".
    void schoolYearTakesTwoKeys()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.settings.schoolYear = QStringLiteral("05");
        BasicSettingsDialog dialog(state);
        dialog.show();
        auto *year = dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)"));
        auto *following = dialog.findChild<QLabel *>(QStringLiteral("lbl(0)"));
        QCOMPARE(following->text(), QStringLiteral("/06"));
        year->setFocus();
        QTest::keyClick(year, Qt::Key_0);
        QCOMPARE(year->text(), QStringLiteral("0"));
        QTest::keyClick(year, Qt::Key_6);
        QCOMPARE(year->text(), QStringLiteral("06"));
        QCOMPARE(following->text(), QStringLiteral("/07"));
        QTest::keyClick(year, Qt::Key_9);
        QCOMPARE(year->text(), QStringLiteral("9"));
        // Backspace is a character like any other key that types one.
        QTest::keyClick(year, Qt::Key_Backspace);
        QCOMPARE(year->text(), QStringLiteral("9\b"));
        // Keys that type no character in a text box are the box's own: Delete edits as usual
        year->setText(QStringLiteral("06"));
        year->setCursorPosition(0);
        // (as the window system sends it, with the control character it types elsewhere)
        QTest::sendKeyEvent(QTest::Click, year, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        QCOMPARE(year->text(), QStringLiteral("6"));
        // Home only moves the cursor, so the text stays "6" after the Delete above removed the
        // leading 0.
        QTest::keyClick(year, Qt::Key_Home);
        QCOMPARE(year->text(), QStringLiteral("6"));
    }

    // Sets several boxes to awkward values and checks how saving converts them. "x" in the year
    // box stores "00", and the school name in txt(1) loses its outer blanks. "6.6" in txt(4)
    // becomes grade 7, the non-numeric "zehn" in txt(5) becomes 0, and txt(12) lands in
    // electiveOneCodes[3].
    void savingStoresTheBoxes()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        BasicSettingsDialog dialog(state);
        dialog.show();
        auto box = [&](int i) { return dialog.findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(i)); };
        box(0)->setText(QStringLiteral("x"));
        box(1)->setText(QStringLiteral("  Gymnasium Süd  "));
        box(4)->setText(QStringLiteral("6.6"));
        box(5)->setText(QStringLiteral("zehn"));
        box(12)->setText(QStringLiteral("Inf"));
        dialog.findChild<QRadioButton *>(QStringLiteral("op(1)"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.settings.schoolYear, QStringLiteral("00"));
        QCOMPARE(state.settings.schoolData[0], QStringLiteral("Gymnasium Süd"));
        QCOMPARE(state.settings.lowestGradeLevel, qint16(7));
        QCOMPARE(state.settings.highestGradeLevel, qint16(0));
        QCOMPARE(state.settings.electiveOneCodes[3], QStringLiteral("Inf"));
        // The written file is read back: it must have exactly 56 lines, and the trimmed school
        // name must be its third line.
        const QStringList lines = TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc")));
        QCOMPARE(lines.size(), 56);
        QCOMPARE(lines[2], QStringLiteral("Gymnasium Süd"));
        QVERIFY(prompter.shown.isEmpty());
    }

    // The school year is stored as the numeric value of its box, rounded as a number is
    // formatted, in two digits.
    void schoolYearIsStoredInTwoDigits_data()
    {
        // Rows cover padding ("7" becomes "07"), a leading blank, non-numeric text falling to
        // "00", and rounding both ways with .5 going up. They also cover a four-digit year that
        // keeps only its last two digits ("2023" stores "23").
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two digits") << QStringLiteral("06") << QStringLiteral("06");
        QTest::newRow("one digit") << QStringLiteral("7") << QStringLiteral("07");
        QTest::newRow("leading blank") << QStringLiteral(" 8") << QStringLiteral("08");
        QTest::newRow("not a number") << QStringLiteral("x") << QStringLiteral("00");
        QTest::newRow("decimal rounds up") << QStringLiteral("6.7") << QStringLiteral("07");
        QTest::newRow("half rounds up") << QStringLiteral("6.5") << QStringLiteral("07");
        QTest::newRow("decimal rounds down") << QStringLiteral("6.4") << QStringLiteral("06");
        QTest::newRow("pasted four digits") << QStringLiteral("2023") << QStringLiteral("23");
    }

    // Each row sets the box text directly and saves with ok. Both the in-memory settings and the
    // first line of initn2.quc must then hold the same two digits.
    void schoolYearIsStoredInTwoDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        BasicSettingsDialog dialog(state);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)"))->setText(typed);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QCOMPARE(state.settings.schoolYear, stored);
        QCOMPARE(TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc")))[0], stored);
    }

    // Without windows the class list and the file catalog still follow a new school year.
    void savingANewYearListsItsClasses()
    {
        QTemporaryDir dir;
        // Three class files are written with the same content; only 6b06.quk and ag06.quk end in
        // the new year 06, and only those two are expected in the new class list.
        for (const char *name : {"5a05.quk", "6b06.quk", "ag06.quk"})
            TestFiles::writeLines(dir.filePath(QString::fromLatin1(name)),
                                  {QStringLiteral(" 0 "), QString()});
        // A grade-list file with the .n06 extension, which the catalog must pick up through the
        // pattern *.n06.
        TestFiles::writeLines(dir.filePath(QStringLiteral("m6b.n06")), {QStringLiteral("Mathe")});
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("05");
        // The old list holds only 5a, so the expected list can come only from the files, not from
        // the previous value.
        state.classList = {QStringLiteral("5a")};
        BasicSettingsDialog dialog(state);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)"))->setText(QStringLiteral("06"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QCOMPARE(state.classList, (QStringList{QStringLiteral("6b"), QStringLiteral("ag")}));
        QCOMPARE(state.catalog.gradeListPattern, QStringLiteral("*.n06"));
        QCOMPARE(state.catalog.gradeListFiles, QStringList{QStringLiteral("m6b.n06")});
    }

    // A grade list open in memory has a title, dynTest 3, independent groups and a file name.
    // Saving resets it: title and file name are cleared, dynTest goes to 0 and groupMode to
    // noGroups.
    void savingClosesTheOpenGradeList()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.gradeList.title = QStringLiteral("Mathematik");
        state.gradeList.dynTest = 3;
        state.gradeList.groupMode = GroupMode::independentGroups;
        state.gradeListFile = QStringLiteral("m9a.n07");
        state.activeClass = QStringLiteral("9a");
        BasicSettingsDialog dialog(state);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(state.gradeList.title.isEmpty());
        QVERIFY(state.gradeListFile.isEmpty());
        QCOMPARE(state.gradeList.dynTest, qint16(0));
        QCOMPARE(state.gradeList.groupMode, GroupMode::noGroups);
        // The open grade-list file was never written into the folder, and saving must not create
        // it either.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("m9a.n07"))));
    }

    // Typing a new school name and pressing esc leaves schoolData[0] at "Testschule", the value
    // the fresh state had, and writes no settings file.
    void cancelChangesNothing()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        BasicSettingsDialog dialog(state);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("txt(1)"))->setText(QStringLiteral("Neu"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("esc")), Qt::LeftButton);
        QCOMPARE(state.settings.schoolData[0], QStringLiteral("Testschule"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("initn2.quc"))));
    }
};

// Generates main() to run every private slot as a test; the moc include supplies the Q_OBJECT code
// for a class declared in a .cpp file.
QTEST_MAIN(TestBasicSettingsDialog)
#include "test_basicsettingsdialog.moc"
