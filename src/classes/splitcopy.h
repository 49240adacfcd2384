#pragma once

#include <QList>
#include <QString>

#include <array>

struct WorkingState;

// The criteria of "Aufteilen-Kopieren", in the order of the dialog's check boxes: marked in the
// student window, girls, boys, Protestant religion, Catholic religion, ethics, the three codes of
// elective 1 and the two codes of elective 2.
constexpr int splitCriterionCount = 11;

struct SplitRequest
{
    QString source;  // "Woher?": a real class
    QString target;  // "Wohin?": a class or a group
    std::array<bool, splitCriterionCount> criteria = {};
    // The class whose students the student window lists, and the positions (1..count) of the
    // students marked there; "markierte Schüler" fits only when that class is the source.
    QString shownClass;
    QList<int> markedStudents;
};

// Where the dialog puts the focus after a refusal.
enum class SplitFocus { None, Source, Target, FirstCriterion };

struct SplitResult
{
    bool done = false;       // the operation ran to its end
    SplitFocus focus = SplitFocus::None;
    int taken = 0;           // students the target took
};

// True when the code of a criterion's box is a code that can be chosen (boxes 6 to 10 whose
// code is blank cannot be ticked). Boxes 0 to 5 always can.
bool criterionAvailable(const WorkingState &state, int criterion);
// The caption of a criterion's box: the fixed text, or the code for boxes 6 to 10.
QString criterionCaption(const WorkingState &state, int criterion);

// "&Start": picks the source's students that fit one of the ticked criteria and copies them into
// a group (their class in front of the surname) or moves them into another real class.
// Refusals (no source, no target, no criterion, source equal to target) beep and tell so and
// change nothing. A student the target refuses (full, same number) stays where he is. The
// source loses students only after the target was saved; a load given up stops the operation
// with nothing written. The class that was active before is loaded again at the end.
SplitResult splitOrCopyStudents(WorkingState &state, const SplitRequest &request);
