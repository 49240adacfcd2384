#include "studentpicture.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "app/workingstate.h"
#include "platform/fileio.h"
#include "platform/paths.h"

QString pictureFileName(const QString &studentNumber)
{
    const QString digits = studentNumber.trimmed();
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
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
    QByteArray bytes;
    QString error;
    if (!state.files.readAll(Paths::join(state.programFolder, found.first()), bytes, error))
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

namespace {

// The picture file of `name` in the program folder: one that is there already under another
// letter case is the one replaced.
QString picturePath(WorkingState &state, const QString &name)
{
    const QStringList found = state.files.list(state.programFolder, {name});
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

int assignClassPictures(WorkingState &state, const QString &folder, const QStringList &files)
{
    const ClassRoster &roster = state.roster;
    int assigned = 0;
    for (int k = 1; k <= roster.count && k <= files.size(); ++k) {
        const QString name = pictureFileName(roster.students[k].studentNumber);
        if (name.isEmpty())
            continue;
        QString error;
        if (state.files.copy(Paths::join(folder, files[k - 1]), picturePath(state, name), error))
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
        for (const QString &found : state.files.list(state.programFolder, {name}))
            state.files.remove(Paths::join(state.programFolder, found));
    }
}

bool assignPicture(WorkingState &state, const QString &path, int student)
{
    const ClassRoster &roster = state.roster;
    if (student < 1 || student > roster.count)
        return false;
    const QString name = pictureFileName(roster.students[student].studentNumber);
    QString error;
    return !name.isEmpty() && state.files.copy(path, picturePath(state, name), error);
}
