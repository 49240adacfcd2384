#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

class FileIo;
class FileKeeper;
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

// The folder of the program folder that keeps the pictures replaced by one run of assigning
// pictures: "Vor dem Zuordnen der Bilder " and the moment to the second.
QString pictureKeptFolderName(const QDateTime &when);

// Why `folder` cannot be the source of a class's pictures, or an empty text when it can: the
// program folder itself (however it is spelt), and any folder holding a picture named as the
// program names its own ("q0000017.jpg"), hold the students' pictures, not photographs of a
// class; copying them in order would give every student another's picture.
QString pictureSourceRefusal(WorkingState &state, const QString &folder);

// Copies the k-th of `files` (names in `folder`) to the picture file of student k of the roster,
// replacing his picture; files beyond the roster are ignored, and a student without a number or
// whose copy fails is skipped. A picture that is replaced is kept first in the folder of
// `pictureKeptFolderName`; when it cannot be kept it stays. A picture file that is itself one
// of the run's sources (through a link) is never written. Returns how many students got a
// picture.
int assignClassPictures(WorkingState &state, const QString &folder, const QStringList &files,
                        const QDateTime &now = QDateTime::currentDateTime());

// Deletes the picture file of every student of the roster; a missing one is no error.
void deleteClassPictures(WorkingState &state);

// Copies the file `path` to the picture file of student `student` (1..count), replacing his
// picture, which is kept first by `keeper` (by a keeper of its own when none is given). False
// when the student has no number, the old picture cannot be kept or the copy failed.
bool assignPicture(WorkingState &state, const QString &path, int student, FileKeeper *keeper = nullptr);
