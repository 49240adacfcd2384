/*
 * Prints a points table from three arguments: the kind (punkte, fehler or xliste), the maximum
 * text, and either the result form or, for xliste, the percentage. The texts are only sorted into
 * a PointsTableRequest here. pointsTable then either refuses with a message, which gives
 * exitProblem, or returns the lines that are printed.
 */
#include "grades/pointstable.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

bool readKind(const QString &text, PointsTableKind &kind)
{
    if (text == QLatin1String("punkte"))
        kind = PointsTableKind::points;
    else if (text == QLatin1String("fehler"))
        kind = PointsTableKind::errors;
    else if (text == QLatin1String("xliste"))
        kind = PointsTableKind::percentList;
    else
        return false;
    return true;
}

bool readResult(const QString &text, PointsTableRequest &request)
{
    // For xliste the third argument is taken as the percentage without any check; its value is
    // left to pointsTable.
    if (request.kind == PointsTableKind::percentList) {
        request.percentText = text;
        return true;
    }
    if (text == QLatin1String("viertel"))
        request.result = PointsTableResult::quarters;
    else if (text == QLatin1String("zehntel"))
        request.result = PointsTableResult::tenths;
    else if (text == QLatin1String("prozent") && request.kind == PointsTableKind::points)
        request.result = PointsTableResult::percent;
    else
        return false;
    return true;
}

} // namespace

int runPointsTable(const QStringList &arguments)
{
    PointsTableRequest request;
    if (!readKind(arguments[0], request.kind)) {
        printError(QStringLiteral("Unbekannte Art: ") + arguments[0] + QStringLiteral(" (punkte, fehler oder xliste)"));
        return exitUsage;
    }
    // The maximum is passed on as text; whether it is a usable number is left to pointsTable.
    request.maximumText = arguments[1];
    // readResult depends on request.kind, so the kind has to be read first.
    if (!readResult(arguments[2], request)) {
        printError(QStringLiteral("Unbekanntes Ergebnis: ") + arguments[2]
                   + QStringLiteral(" (viertel, zehntel, prozent nur bei punkte, bei xliste der Prozentsatz)"));
        return exitUsage;
    }
    const PointsTable table = pointsTable(request);
    // A refusal prints only its message, and no table lines.
    if (table.refused()) {
        printError(table.refusal);
        return exitProblem;
    }
    for (const QString &line : table.lines)
        printLine(line);
    return exitOk;
}
