/*
 * Stands in for the main windows in tests. Each overridden request appends its own method name to
 * calls and does nothing else, so a test compares calls with the sequence of requests it expects.
 */
#pragma once

#include <QStringList>

#include "state/views.h"

// Views that record what the rules asked of the main windows, in order.
class RecordingViews : public Views
{
public:
    void showYearCaption() override { calls << QStringLiteral("showYearCaption"); }
    void listGradeListsOfYear() override { calls << QStringLiteral("listGradeListsOfYear"); }
    void resetGradeColumns() override { calls << QStringLiteral("resetGradeColumns"); }
    void refreshClassList() override { calls << QStringLiteral("refreshClassList"); }
    void clearStudentFields() override { calls << QStringLiteral("clearStudentFields"); }
    void showStudentWindow() override { calls << QStringLiteral("showStudentWindow"); }
    void quitProgram() override { calls << QStringLiteral("quitProgram"); }

    // Nothing is merged or cleared, so a request made twice appears twice.
    QStringList calls;
};
