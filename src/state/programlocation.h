#pragma once

#include <QString>

class Prompter;

// Where the program keeps its data files. A program started from a folder the user may write to
// (a portable install, a USB stick) keeps them beside the executable; an installed program,
// whose executable lies in a system folder, keeps them in "Varnolith" in the home folder. A
// folder named on the command line or in VARNOLITH_PROGRAM_FOLDER overrides both.
namespace ProgramLocation {

// The environment variable that names the program folder.
inline constexpr char environmentVariable[] = "VARNOLITH_PROGRAM_FOLDER";
// The name of the data folder in the home folder.
inline constexpr char homeFolderName[] = "Varnolith";

struct Request
{
    QString executableFolder;
    // True when the user may create files in the executable's folder.
    bool executableFolderWritable = false;
    // True when the executable lies in an installed layout (a "bin" folder beside the
    // desktop files in "share"): data never go beside it, whoever runs it.
    bool installedLayout = false;
    QString explicitFolder; // from the command line or the environment; empty when none
    QString homeFolder;
};

// The facts about the running executable and the home folder; `explicitFolder` as given.
Request requestFor(const QString &executableFolder, const QString &explicitFolder,
                   const QString &homeFolder);

// True when `executableFolder` sits in an installed layout (see Request).
bool isInstalledLayout(const QString &executableFolder);

// Chooses the program folder and makes sure it exists and can be written: creates an explicit
// folder after a question, the home data folder with a message that names it. Returns the
// folder, ending with a separator; empty when the program must end, after a message that names
// the folder and the reason. Nothing is written outside the folder it returns.
QString prepare(Prompter &prompter, const Request &request);

} // namespace ProgramLocation
