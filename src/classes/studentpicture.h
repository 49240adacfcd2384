#pragma once

#include <QImage>
#include <QString>

struct WorkingState;

// The picture file of a student in the program folder: "q", the number padded with zeros to
// seven digits, ".jpg" (" 17" gives "q0000017.jpg"). Empty for a student without a number or a
// number that is not one to seven digits, which has no picture: nothing else becomes a file name.
QString pictureFileName(const QString &studentNumber);

// The student's picture, read with Qt's JPEG support; a null image when there is no file or it
// cannot be read. Never prompts.
QImage loadStudentPicture(WorkingState &state, const QString &studentNumber);
