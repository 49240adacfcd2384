#pragma once

#include <QString>

// The sibling school-administration program beside the grade book.
namespace Sibling {

// True when "quen2.exe" can be opened for reading in `programFolder`.
bool isPresent(const QString &programFolder);

// Brings the window titled "Quendal" to the front; when there is none, starts "quen2.exe" from
// `programFolder`. A failure is ignored.
void switchTo(const QString &programFolder);

} // namespace Sibling
