#pragma once

#include <QString>
#include <QStringList>

// The points and errors table ("Punkte- und Fehlertabelle"): for a maximum, the grade or the
// percentage that every number of points or errors in half-point steps gives, in four columns.

enum class PointsTableKind { points, errors, percentList };
enum class PointsTableResult { quarters, tenths, percent };

struct PointsTableRequest
{
    PointsTableKind kind = PointsTableKind::points;
    QString maximumText;                 // as typed, with a decimal comma ("12,7")
    PointsTableResult result = PointsTableResult::quarters; // the x%-list always gives tenths
    QString percentText = QStringLiteral("50"); // "Prozent für Note 4,4" of the x%-list
};

// The lines of the table (heading, column heading, rows), or the refusal: its message, whether
// a beep goes before it, the field it concerns ("txt" or "pztxt") and whether that field is
// emptied.
struct PointsTable
{
    QStringList lines;
    QString refusal;
    bool beep = false;
    QString field;
    bool clearField = false;

    bool refused() const { return !refusal.isEmpty(); }
};

// The maximum of a typed text: its whole part, plus 0.5 when the first digit after the comma
// is 5 or more ("12,3" gives 12, "12,7" gives 12.5); a point counts as the comma. A text
// beginning with "-" gives -1.
double pointsTableMaximum(const QString &typed);

PointsTable pointsTable(const PointsTableRequest &request);
