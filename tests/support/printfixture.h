#pragma once

#include <QList>
#include <QString>

#include <memory>

#include "state/workingstate.h"
#include "recordingprintdevice.h"
#include "scriptedprompter.h"

// An open grade list in memory for the print-outs: subject Mathematik, class 7b (file m7b.n07,
// school year 07), students "Name01, Vorname" ... with student k's name field "mSchueler<k>,
// Kim" unless set otherwise, printing on a recording device.
struct PrintFixture
{
    explicit PrintFixture(int students, GroupMode mode = GroupMode::noGroups, int groups = 1);

    // Appends a grades test to group `g` with the given results of students 1, 2, ...
    // (missing ones get no result); returns its number.
    int addTest(int g, const QList<int> &results, const QString &weight = QStringLiteral("100%"),
                const QString &name = QString());
    // Appends tests until group `g` has `count` of them, each with the grade 200 for everyone.
    void fillTests(int g, int count);
    void setOverall(int student, int value) { list().cell(student, 0, 0).value = qint16(value); }
    // Scripts the confirmation (and the orientation question when `landscape` is given).
    void confirm(Prompter::Answer answer = Prompter::Answer::Ok);
    void chooseOrientation(bool landscape);

    GradeList &list() { return state->gradeList; }

    ScriptedPrompter prompter;
    RecordingPrintDevice printer;
    std::unique_ptr<WorkingState> state;
};
