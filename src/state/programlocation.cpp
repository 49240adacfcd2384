/*
 * Chooses the folder for the program's data files and makes it ready. requestFor gathers the facts
 * about the executable's folder. prepare then takes, in this order, an explicit folder, the
 * writable executable folder outside an installed layout, or the home data folder. Every choice
 * but the executable folder goes through makeReady, which refuses a file in the way, creates a
 * missing folder and checks write access. Each refusal is reported through refuse, so the caller
 * only sees an empty result.
 */
#include "programlocation.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>

#include "platform/paths.h"
#include "platform/prompter.h"

namespace ProgramLocation {

namespace {

// Decides how a missing folder is created: an explicit one after a question, the home one at once
// and then announced.
enum class Origin { explicitFolder, home };

QString shown(const QString &folder)
{
    // Folders appear in messages cleaned and with the platform's separators, so "C:/a/../b" shows
    // as "C:\b" on Windows.
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

void refuse(Prompter &prompter, const QString &folder, const QString &reason)
{
    prompter.message(QStringLiteral("Der Programmordner ") + shown(folder)
                         + QStringLiteral(" kann nicht benutzt werden:\n") + reason,
                     Prompter::Icon::Error);
}

// Creates `folder` with its missing parents; false with the system's reason.
bool create(const QString &folder, QString &reason)
{
    std::error_code error;
    // The error_code overload reports a failure in `error` instead of throwing.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    // A call without an error that still leaves no folder counts as a failure and gets its own
    // reason.
    if (!error && QFileInfo(folder).isDir())
        return true;
    reason = error ? QString::fromLocal8Bit(error.message()) : QStringLiteral("Der Ordner wurde nicht angelegt.");
    return false;
}

// Makes `folder` ready: refuses a file, creates a missing folder (an explicit one after the
// user agreed, the home data folder with a message), refuses a folder that cannot be written.
bool makeReady(Prompter &prompter, const QString &folder, Origin origin)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        refuse(prompter, folder, QStringLiteral("Dort liegt eine Datei, kein Ordner."));
        return false;
    }
    if (!info.exists()) {
        // Only an explicit folder asks first. Any answer but Yes ends here without a further
        // message; Yes is the preselected answer.
        if (origin == Origin::explicitFolder
            && prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNo, Prompter::programTitle(),
                            QStringLiteral("Der Programmordner ") + shown(folder)
                                + QStringLiteral(" existiert nicht.\nSoll er angelegt werden?"),
                            Prompter::Answer::Yes)
                   != Prompter::Answer::Yes)
            return false;
        QString reason;
        if (!create(folder, reason)) {
            refuse(prompter, folder, QStringLiteral("Er kann nicht angelegt werden: ") + reason);
            return false;
        }
        if (origin == Origin::home)
            prompter.message(QStringLiteral("Varnolith legt seine Daten im Ordner ") + shown(folder)
                                 + QStringLiteral(" ab.\nDer Ordner wurde eben angelegt."),
                             Prompter::Icon::Information);
    }
    // Applies to existing and newly created folders alike.
    if (!QFileInfo(folder).isWritable()) {
        refuse(prompter, folder, QStringLiteral("Keine Schreibrechte in diesem Ordner."));
        return false;
    }
    return true;
}

} // namespace

bool isInstalledLayout(const QString &executableFolder)
{
    const QDir folder(executableFolder);
    // The executable's folder must be named "bin", and the desktop file must exist in
    // ../share/applications beside it; a "bin" folder without that file does not count.
    return folder.dirName() == QLatin1String("bin")
           && QFileInfo::exists(folder.filePath(QStringLiteral("../share/applications/de.varnolith.Varnolith.desktop")));
}

Request requestFor(const QString &executableFolder, const QString &explicitFolder, const QString &homeFolder)
{
    Request request;
    request.executableFolder = executableFolder;
    // Write access is measured when the request is built, and prepare relies on it without
    // checking again.
    request.executableFolderWritable = QFileInfo(executableFolder).isWritable();
    request.installedLayout = isInstalledLayout(executableFolder);
    request.explicitFolder = explicitFolder;
    request.homeFolder = homeFolder;
    return request;
}

QString prepare(Prompter &prompter, const Request &request)
{
    QString folder;
    Origin origin = Origin::explicitFolder;
    if (!request.explicitFolder.isEmpty()) {
        // A relative explicit folder is resolved against the current working directory.
        folder = QDir(request.explicitFolder).absolutePath();
    } else if (request.executableFolderWritable && !request.installedLayout) {
        // The executable's folder is returned as given, without makeReady, so no question or
        // message appears.
        return Paths::withSeparator(request.executableFolder);
    } else {
        folder = QDir(request.homeFolder).filePath(QString::fromLatin1(homeFolderName));
        origin = Origin::home;
    }
    // An empty result tells the caller to end; makeReady has already shown the reason.
    if (!makeReady(prompter, folder, origin))
        return {};
    return Paths::withSeparator(QDir::cleanPath(folder));
}

} // namespace ProgramLocation
