#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

#include "final/finalgrades.h"
#include "platform/cancellingprompter.h"
#include "state/workingstate.h"
#include "recordingprintdevice.h"

// The largest class the program holds, in a program folder of its own: 40 students whose names
// ("Surname, First name") are 60 characters long, all saved in class 7b, and the open grade list
// "Mathematik" (m7b.n07) in three groups with a grades, a points and an errors test and a result
// for every student. Messages are answered with their cancelling answer.
struct LongestClass
{
    static constexpr int nameLength = 60;

    LongestClass();

    // The name of student `s` (1..40) as shown, without the sex letter.
    static QString name(int s);

    CancellingPrompter prompter;
    RecordingPrintDevice printer;
    QTemporaryDir folder;
    QTemporaryDir transfer;
    WorkingState state{prompter};
    FinalGradeSheet sheet;
};

// A window of the program built over the longest class, not yet shown. `modal` is false for the
// modeless main windows (the grade book, the student window, the syllabus and timetable windows).
struct WindowMaker
{
    QString name;
    bool modal = true;
    std::function<std::unique_ptr<QWidget>(LongestClass &)> make;
};

// Every window and dialog of the program that can be built on its own.
QList<WindowMaker> everyWindow();
