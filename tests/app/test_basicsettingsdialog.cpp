/*
 * Drives the basic settings dialog through its named controls and checks the settings and the file
 * that saving leaves behind. Each test builds its own state with a scripted prompter. Tests that
 * save point the program folder at a temporary directory, so initn2.quc and any grade list file
 * can be inspected there.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/basicsettingsdialog.h"
#include "app/workingstate.h"
#include "scriptedprompter.h"
#include "testfiles.h"

class TestBasicSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    // The year box holds two keys: a third key starts a new year instead of appending. The label
    // beside it shows the following year after a slash.
    void schoolYearTakesTwoKeys()
    {
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.settings.schoolYear = QStringLiteral("05");
        BasicSettingsDialog dialog(state);
        dialog.show();
        auto *year = dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)"));
        auto *following = dialog.findChild<QLabel *>(QStringLiteral("lbl(0)"));
        // For the stored "05", the following year is "06".
        QCOMPARE(following->text(), QStringLiteral("/06"));
        year->setFocus();
        QTest::keyClick(year, Qt::Key_0);
        QCOMPARE(year->text(), QStringLiteral("0"));
        QTest::keyClick(year, Qt::Key_6);
        QCOMPARE(year->text(), QStringLiteral("06"));
        QCOMPARE(following->text(), QStringLiteral("/07"));
        QTest::keyClick(year, Qt::Key_9);
        // After "06", the key 9 replaces the box's text instead of making it three digits.
        QCOMPARE(year->text(), QStringLiteral("9"));
    }

    // Checks how the boxes are turned into settings: the year "x" becomes "00", the school name
    // loses its blanks, "6.6" becomes 7, "zehn" becomes 0, and "Inf" becomes elective one's last
    // code.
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
        const QStringList lines = TestFiles::readLines(dir.filePath(QStringLiteral("initn2.quc")));
        // The dialog writes the full settings file of 56 lines. Line index 2 is the first school
        // data line, after the year and the transfer path.
        QCOMPARE(lines.size(), 56);
        QCOMPARE(lines[2], QStringLiteral("Gymnasium Süd"));
        // None of these inputs leads to a message.
        QVERIFY(prompter.shown.isEmpty());
    }

    // Confirming the dialog closes an open grade list: its title, file name, test and group mode
    // go back to empty values.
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
        // The closed grade list is not written out on the way.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("m9a.n07"))));
    }

    // Cancelling keeps the edited school name out of the settings and writes no settings file.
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

QTEST_MAIN(TestBasicSettingsDialog)
#include "test_basicsettingsdialog.moc"
