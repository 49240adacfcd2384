#pragma once

#include <QList>
#include <QString>

struct GradeList;

// Changing the maximum or the kind of grades of a points or errors test ("Manipulieren"), or
// finding the maximum that gives a wished class average. A trial writes the test's scoring and
// its class average into the grade list; the caller keeps the scoring it started from to put
// it back.

struct MaximumTrialRequest
{
    bool tenths = false;    // "&Zehntelnoten" rather than "&Viertelnoten"
    QString averageText;    // the wished average ("3,0"; a comma counts as the point), or empty
    QString maximumText;    // the new maximum (a comma counts as the point), or empty
};

struct MaximumTrial
{
    double maximum = 0;
    qint16 average = 0;
};

struct MaximumTrialResult
{
    QString refusal;          // "Wert für Punkte falsch!" when the new maximum lies outside 1..99
    QList<MaximumTrial> steps; // every maximum tried by the search, in order
    double maximum = 0;       // the maximum proposed
    qint16 average = 0;       // the class average with it
    QString scoring;          // the test's scoring with it
    QString text;             // "Bei einem Maximum von  30 Punkten wird der Durchschnitt 3,0"

    bool refused() const { return !refusal.isEmpty(); }
};

// A trial on test (`group`, `test`), a points or errors test: the mode keeps its sign and takes
// the chosen kind of grades; a new maximum replaces the present one; then, without a wished
// average, the class average is computed; with one (Int(100 × value), held within 1,0..6,0) the
// maximum is searched in steps of 0.5, for points from 99 down to 0.5, for errors from 0.5 up to
// 99, and the first maximum whose class average is at or below the wish is taken. Without such
// a maximum the last one tried stays, unless no student has a result at all (average 0): then
// the maximum stays as it was.
MaximumTrialResult searchMaximum(GradeList &list, int studentCount, int group, int test,
                                 const MaximumTrialRequest &request);
