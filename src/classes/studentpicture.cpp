#include "studentpicture.h"

#include <algorithm>

#include <QBuffer>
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
