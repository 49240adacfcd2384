/*
 * Makes an encrypted backup from the command line. It parses the GROUPS argument, reads a password
 * line, lets passwordRefusal reject it, opens the program folder and backs up into the given
 * target with a view that shows nothing. Each early return after the password has been read wipes
 * its bytes first.
 */
#include <sodium.h>

#include "safety/encryptedbackup.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// The groups named in GROUPS ("grund,klassen,noten,stoff"); false for an unknown name or none.
bool parseGroups(const QString &text, BackupChoice &choice)
{
    static const QStringList names = {QStringLiteral("grund"), QStringLiteral("klassen"),
                                      QStringLiteral("noten"), QStringLiteral("stoff")};
    // The choice is reset first, so only named groups end up set. Empty text splits into one empty
    // name and is refused, and a repeated name just sets its group again.
    choice = {};
    for (const QString &name : text.split(QLatin1Char(','))) {
        const qsizetype group = names.indexOf(name.trimmed());
        if (group < 0)
            return false;
        choice[std::size_t(group)] = true;
    }
    return true;
}

// The copying of a run without a window: nothing to show.
class SilentBackupView : public BackupView
{
public:
    void showPhase(const QString &) override {}
    void closeDialog() override {}
};

} // namespace

int runBackup(const QStringList &arguments)
{
    BackupChoice choice{};
    // The argument order is FOLDER, target, GROUPS.
    if (!parseGroups(arguments[2], choice)) {
        printError(QStringLiteral("GROUPS ist eine Liste aus grund, klassen, noten und stoff, "
                                  "durch Kommas getrennt."));
        return exitUsage;
    }
    // The password is read only once, so the same text is passed below in place of a second entry.
    QByteArray password = readPasswordLine();
    const QString typed = QString::fromUtf8(password);
    if (const QString refusal = passwordRefusal(typed, typed); !refusal.isEmpty()) {
        // The password bytes are wiped before every early return.
        sodium_memzero(password.data(), size_t(password.size()));
        printError(refusal);
        return exitProblem;
    }
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state) {
        sodium_memzero(password.data(), size_t(password.size()));
        return exitProblem;
    }
    // The backup is written under the target path given as the second argument.
    state->transferPath = arguments[1];
    SilentBackupView view;
    return backupEncrypted(*state, choice, password, view) ? exitOk : exitProblem;
}
