#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct WorkingState;

// The overall list as a file that spreadsheet programs in Germany open with a double-click:
// UTF-8 with a byte-order mark, ";" between fields, decimal comma, CR LF after every row, a
// field quoted (quotes doubled) when it holds ";", a quote or a line break.
namespace OverallCsv {

// The file's bytes for `table`. A text that a spreadsheet would take for a formula (beginning
// with "=", "+", "-" or "@" and not a number) gets a leading apostrophe.
QByteArray encode(const QList<QStringList> &table);

// The file name offered in the save dialog: in "Ausdrucke" of the program folder, named like
// the PDF print-outs after the list, class, subject, date and time.
QString suggestedPath(const WorkingState &state, const QDateTime &now = QDateTime::currentDateTime());

// Writes the overall list of the open grade list to `path`, replacing the file atomically under
// the file error prompt. False when the user cancelled at the prompt: the previous file is then
// unchanged.
bool write(WorkingState &state, const QString &path);

} // namespace OverallCsv
