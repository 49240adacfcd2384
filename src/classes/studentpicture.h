#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class FileIo;
struct WorkingState;

// The picture file of a student in the program folder: "q", the number padded with zeros to
// seven digits, ".jpg" (" 17" gives "q0000017.jpg"). Empty for a student without a number or a
// number that is not one to seven digits, which has no picture: nothing else becomes a file name.
QString pictureFileName(const QString &studentNumber);

// The student's picture, read with Qt's JPEG support; a null image when there is no file or it
// cannot be read. Never prompts.
QImage loadStudentPicture(WorkingState &state, const QString &studentNumber);

// The photographs in `folder` that a class can be given: the files ending in ".jpg" or ".jpeg"
// (letter case ignored), hidden files left out, sorted by name.
QStringList pictureFilesIn(FileIo &files, const QString &folder);

// Copies the k-th of `files` (names in `folder`) to the picture file of student k of the roster,
// replacing his picture; files beyond the roster are ignored, and a student without a number or
// whose copy fails is skipped. Returns how many students got a picture.
int assignClassPictures(WorkingState &state, const QString &folder, const QStringList &files);

// Deletes the picture file of every student of the roster; a missing one is no error.
void deleteClassPictures(WorkingState &state);

// Copies the file `path` to the picture file of student `student` (1..count), replacing his
// picture. False when the student has no number or the copy failed.
bool assignPicture(WorkingState &state, const QString &path, int student);
