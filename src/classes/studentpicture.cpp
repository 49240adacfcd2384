/*
 * Maps a student's number to a picture file in the program folder, then reads, copies, keeps and
 * deletes those files through the working state's FileIo. Each operation starts from
 * pictureFileName. The file actually present is then looked up with state.files.list, so an
 * existing file spelt with other letter case is the one read or replaced. pictureSourceRefusal
 * decides whether a folder may be a source at all. assignClassPictures and assignPicture copy into
 * the student files, passing each picture they replace to a FileKeeper first, whose folder is
 * named after the run's moment.
 */
#include "studentpicture.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "safety/keptfiles.h"
#include "state/workingstate.h"

QString pictureFileName(const QString &studentNumber)
{
    const QString digits = studentNumber.trimmed();
    // Only the ASCII digits 0 to 9 count, and an empty or all-blank number is refused here.
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // More than seven digits, or only zeros, give no name: "12345678" and "000" both return empty,
    // while "1234567" gives "q1234567.jpg".
    if (!allDigits || digits.size() > 7 || digits.count(QLatin1Char('0')) == digits.size())
        return {};
    return QLatin1Char('q') + digits.rightJustified(7, QLatin1Char('0')) + QStringLiteral(".jpg");
}

QImage loadStudentPicture(WorkingState &state, const QString &studentNumber)
{
    const QString name = pictureFileName(studentNumber);
    if (name.isEmpty())
        return {};
    // The name is compared without regard to case, as on the systems the pictures come from.
    const QStringList found = state.files.list(state.programFolder, {name});
    if (found.isEmpty())
        return {};
    // The whole file is read into memory and decoded from a buffer, so reading goes through FileIo
    // rather than a file path given to Qt.
    QByteArray bytes;
    QString error;
    if (!state.files.readAll(Paths::join(state.programFolder, found.first()), bytes, error))
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so a photograph taken upright shows upright.
    reader.setAutoTransform(true);
    return reader.read();
}

namespace {

// The picture file of `name` in the program folder: one that is there already under another
// letter case is the one replaced.
QString picturePath(WorkingState &state, const QString &name)
{
    const QStringList found = state.files.list(state.programFolder, {name});
    // With no file yet, the new one gets the lower-case name that pictureFileName builds.
    return Paths::join(state.programFolder, found.isEmpty() ? name : found.first());
}

} // namespace

QStringList pictureFilesIn(FileIo &files, const QString &folder)
{
    QStringList pictures;
    for (const QString &name : files.list(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")})) {
        // A hidden file (a thumbnail cache, a copy's leftovers) is no photograph of the class.
        if (!name.startsWith(QLatin1Char('.')) && !QFileInfo(QDir(folder).filePath(name)).isHidden())
            pictures << name;
    }
    return pictures;
}

QString pictureKeptFolderName(const QDateTime &when)
{
    // The time uses hyphens instead of colons, which Windows does not allow in file names.
    return QStringLiteral("Vor dem Zuordnen der Bilder ") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

namespace {

// The path of an existing file or folder with links, "." and ".." resolved; else `path` cleaned.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is then
    // compared instead.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    // On Windows, paths differing only in letter case are one file.
    return realPath(a).compare(realPath(b), Qt::CaseInsensitive) == 0;
#else
    return realPath(a) == realPath(b);
#endif
}

bool isProgramPictureName(const QString &name)
{
    // Built once and matched without regard to case, so "Q0000017.JPG" counts as the program's own
    // picture as well.
    static const QRegularExpression pattern(QStringLiteral("^q[0-9]{7}\\.jpg$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Keeps the student's picture at `target`, when there is one, before it is replaced.
bool keepPicture(WorkingState &state, FileKeeper &keeper, const QString &target)
{
    // No old picture means nothing to keep, which counts as success.
    if (!state.files.exists(target))
        return true;
    QString error;
    return keeper.keep(QFileInfo(target).fileName(), target, error);
}

} // namespace

QString pictureSourceRefusal(WorkingState &state, const QString &folder)
{
    const QString advice = QStringLiteral("Wählen Sie den Ordner, in dem die Fotos der Klasse liegen.");
    if (samePath(folder, state.programFolder))
        return QStringLiteral("Im Programmordner liegen die Schülerbilder des Programms selbst, "
                              "keine Fotos der Klasse.\n")
            + advice;
    const QStringList pictures = pictureFilesIn(state.files, folder);
    // The first such file found is named in the message.
    const auto own = std::find_if(pictures.cbegin(), pictures.cend(), isProgramPictureName);
    if (own != pictures.cend())
        return QStringLiteral("In diesem Ordner liegen Schülerbilder des Programms (%1), keine "
                              "Fotos der Klasse.\n")
                   .arg(*own)
            + advice;
    return {};
}

int assignClassPictures(WorkingState &state, const QString &folder, const QStringList &files,
                        const QDateTime &now)
{
    const ClassRoster &roster = state.roster;
    QSet<QString> sources;
    // Sources are held as real paths so that a target reached through a link compares equal to its
    // source.
    for (const QString &file : files)
        sources.insert(realPath(Paths::join(folder, file)));
    // One keeper per run: every picture this run replaces goes into the same folder.
    FileKeeper keeper = FileKeeper::forRun(state, pictureKeptFolderName(now));
    int assigned = 0;
    // Students count from 1 and files from 0; the loop ends at the shorter of the two, so 25
    // students and 20 files give students 1 to 20.
    for (int k = 1; k <= roster.count && k <= files.size(); ++k) {
        const QString name = pictureFileName(roster.students[k].studentNumber);
        if (name.isEmpty())
            continue;
        const QString target = picturePath(state, name);
        // When the old picture cannot be kept, it is left in place and this student is skipped.
        if (sources.contains(realPath(target)) || !keepPicture(state, keeper, target))
            continue;
        QString error;
        if (state.files.copy(Paths::join(folder, files[k - 1]), target, error))
            ++assigned;
    }
    return assigned;
}

void deleteClassPictures(WorkingState &state)
{
    const ClassRoster &roster = state.roster;
    for (int s = 1; s <= roster.count; ++s) {
        const QString name = pictureFileName(roster.students[s].studentNumber);
        if (name.isEmpty())
            continue;
        // Removes every file whose name matches regardless of case, not only the first.
        for (const QString &found : state.files.list(state.programFolder, {name}))
            state.files.remove(Paths::join(state.programFolder, found));
    }
}

bool assignPicture(WorkingState &state, const QString &path, int student, FileKeeper *keeper)
{
    const ClassRoster &roster = state.roster;
    if (student < 1 || student > roster.count)
        return false;
    const QString name = pictureFileName(roster.students[student].studentNumber);
    if (name.isEmpty())
        return false;
    const QString target = picturePath(state, name);
    // The file is already the student's picture: nothing to copy.
    if (samePath(path, target))
        return true;
    FileKeeper own = FileKeeper::forRun(state, pictureKeptFolderName(QDateTime::currentDateTime()));
    QString error;
    // The copy is only attempted after the old picture was kept.
    return keepPicture(state, keeper ? *keeper : own, target) && state.files.copy(path, target, error);
}
