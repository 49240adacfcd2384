#pragma once

#include <functional>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/workingstate.h"
#include "faultyfileio.h"
#include "grades/arithmetic.h"
#include "grades/gradelistfile.h"
#include "scriptedprompter.h"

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
};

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
