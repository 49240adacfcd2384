#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "state/workingstate.h"
#include "faultyfileio.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "grades/testdialog.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "testfiles.h"

// An open grade list of class 9a in a folder of its own: girls ("f") first, then boys, and the
// file written from what the test builds in memory. The files go through `files`, which fails
// no step until a test asks it to.
struct GradeFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FaultyFileIo files;
    WorkingState state{prompter, files};

    explicit GradeFixture(int girls = 3, int boys = 2)
    {
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        state.settings.studentSortOrder = 1;
        state.activeClass = QStringLiteral("9a");
        state.gradeListFile = QStringLiteral("m9a.n07");
        state.gradeList.title = QStringLiteral("Mathe");
        state.gradeList.groups[1].name = QStringLiteral("Schriftlich");
        state.gradeList.groups[1].weight = QStringLiteral("100%");
        ClassRoster &roster = state.roster;
        roster.count = girls + boys;
        for (int s = 1; s <= roster.count; ++s) {
            const QChar sex = s <= girls ? QLatin1Char('f') : QLatin1Char('m');
            roster.students[s].nameField = QStringLiteral("%1Name%2, Vor%2").arg(sex).arg(s, 2, 10, QLatin1Char('0'));
            roster.students[s].studentNumber = QStringLiteral(" %1").arg(100 + s);
        }
    }

    // Appends a test to group `g` with the students' cells in `values` (the rest -1).
    int addTest(int g, const QString &name, const QString &scoring, const QList<int> &values = {})
    {
        GradeGroup &group = state.gradeList.groups[g];
        const int t = ++group.testCount;
        group.tests[t] = Test{name, QStringLiteral("1.10."), QStringLiteral("100%"), scoring};
        for (int s = 1; s <= state.roster.count; ++s)
            state.gradeList.cell(s, g, t).value = qint16(s <= values.size() ? values[s - 1] : -1);
        return t;
    }

    // Writes the grade list as it is in memory.
    void write()
    {
        computeAllStudentAverages(state);
        computeClassAverages(state);
        QVERIFY(saveGradeList(state));
    }

    // The grade list as its file holds it now.
    GradeList stored()
    {
        ScriptedPrompter quiet;
        WorkingState other(quiet);
        other.programFolder = state.programFolder;
        other.settings = state.settings;
        other.roster = state.roster;
        other.gradeListFile = state.gradeListFile;
        [&]() { QVERIFY(loadGradeList(other)); }();
        return other.gradeList;
    }

    qint16 value(int row, int g, int t) const { return state.gradeList.cell(row, g, t).value; }

    struct CellChange
    {
        int row;
        int group;
        int test;
        qint16 value;
    };

    // The file as a save writes it when the given cells were changed in the list as it is
    // stored now; the averages follow the changes.
    QByteArray fileWith(const QList<CellChange> &changes)
    {
        ScriptedPrompter quiet;
        WorkingState expect(quiet);
        expect.programFolder = state.programFolder + QStringLiteral("expected/");
        QDir().mkpath(expect.programFolder);
        QFile::remove(expect.programFolder + state.gradeListFile);
        QFile::copy(state.programFolder + state.gradeListFile, expect.programFolder + state.gradeListFile);
        expect.settings = state.settings;
        expect.roster = state.roster;
        expect.gradeListFile = state.gradeListFile;
        if (!loadGradeList(expect))
            return {};
        for (const CellChange &change : changes) {
            expect.gradeList.cell(change.row, change.group, change.test).value = change.value;
            computeTestAverage(expect.gradeList, expect.roster.count, change.group, change.test);
        }
        computeAllStudentAverages(expect);
        if (!saveGradeList(expect))
            return {};
        return TestFiles::readBytes(expect.programFolder + expect.gradeListFile);
    }

    QByteArray file() const { return TestFiles::readBytes(state.programFolder + state.gradeListFile); }
};

// Ends a modal dialog that a failed check left open, so that the test reports the failure
// instead of waiting for the dialog.
inline void endIfStillOpen(QWidget *dialog)
{
    if (auto *open = qobject_cast<QDialog *>(dialog); open && open->isVisible())
        open->done(QDialog::Rejected);
}

// Opens test `test` of group `group` (a grades test) in the test dialog as the teacher does,
// types 3,00 for the student of the first box and saves.
inline void saveAnotherTest(GradeFixture &f, int group, int test)
{
    whenModalOpens([](QWidget *dialog) {
        [&] {
            QCOMPARE(dialog->objectName(), QStringLiteral("yaa"));
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::mouseClick(dialog->findChild<QLabel *>(QStringLiteral("lb(0)")), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("ok")), Qt::LeftButton);
        }();
        endIfStillOpen(dialog);
    });
    openExistingTest(f.state, group, test, nullptr);
    QVERIFY(!f.state.gradesChanged);
}

// Finds a control of a dialog by its given name.
template <typename T = QWidget>
T *control(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Shows the dialog as the active window, so that focus moves as it does for the user.
inline void showActive(QWidget *dialog)
{
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

// A grade dialog whose save does not reach the file must keep its changes: `save` runs while
// every `step` on the grade list fails and the file error prompt is answered Cancel; the dialog
// stays open with its changes marked and the file as it was (`afterFailure` may look further).
// Leaving with `leave` then asks before the changes are dropped (No keeps the dialog open), and
// once the file can be written `save` stores them and closes the dialog.
inline void checkFailedSaveKeepsTheChanges(GradeFixture &f, QWidget &dialog, FaultyFileIo::Step step,
                                           const std::function<void()> &save,
                                           const std::function<void()> &leave,
                                           const std::function<void()> &afterFailure = {})
{
    const QString file = f.state.programFolder + f.state.gradeListFile;
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    f.files.failAt(step, f.state.gradeListFile);
    f.prompter.expect(Prompter::Answer::Cancel, f.state.gradeListFile);
    save();
    QVERIFY(dialog.isVisible());
    QVERIFY(f.state.gradesChanged);
    QCOMPARE(f.prompter.shown.last().title, QStringLiteral("Fehler aufgetreten"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), before);
    stored.close();
    if (afterFailure)
        afterFailure();
    f.prompter.expect(Prompter::Answer::No,
                      QStringLiteral("Wollen Sie ohne zu Speichern diesen Programmteil verlassen?"));
    leave();
    QVERIFY(dialog.isVisible());
    f.files.clearFaults();
    save();
    QVERIFY(dialog.isHidden());
    QVERIFY(!f.state.gradesChanged);
    QVERIFY(f.prompter.done());
}

// The ways of leaving a grade dialog without saving: the button "&Abbrechen", the Esc key where
// the focus is, and the close box of the window.
inline QStringList leavingWays()
{
    return {QStringLiteral("Abbrechen"), QStringLiteral("Esc"), QStringLiteral("close box")};
}

// The rows of a table over every way of leaving, each with the answers "Ja" and "Nein" to the
// question before the changes are dropped: columns "way" and "answer", then the values of the
// table's further columns, the same in every row.
template <typename... Further>
void addLeavingRows(const char *prefix, const Further &...further)
{
    for (const QString &way : leavingWays()) {
        for (const auto answer : {Prompter::Answer::Yes, Prompter::Answer::No}) {
            QTestData &row = QTest::addRow("%s%s, %s", prefix, qPrintable(way),
                                           answer == Prompter::Answer::Yes ? "Ja" : "Nein");
            row << way << answer;
            ((row << further), ...);
        }
    }
}

inline void addLeavingColumns()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<Prompter::Answer>("answer");
}

inline void leaveBy(QWidget *dialog, const QString &way)
{
    if (way == QLatin1String("Abbrechen")) {
        QAbstractButton *esc = dialog->findChild<QAbstractButton *>(QStringLiteral("esc"));
        QVERIFY(esc);
        QTest::mouseClick(esc, Qt::LeftButton);
    } else if (way == QLatin1String("Esc")) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    } else {
        // As the window system's close box does: a close request to the window.
        QVERIFY(dialog->windowHandle());
        dialog->windowHandle()->close();
    }
}

