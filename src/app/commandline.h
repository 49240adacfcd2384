#pragma once

#include <QString>
#include <QStringList>

// The command line of the program: "--programmordner DIR", "--version" and "--help".
struct CommandLine
{
    enum class Action { run, showVersion, showHelp, wrongArguments };

    // Exit codes of the program, as the help text lists them.
    static constexpr int exitDone = 0;
    static constexpr int exitRefused = 1;
    static constexpr int exitWrongArguments = 2;

    Action action = Action::run;
    QString programFolder; // from --programmordner; empty when not given
    QString error;         // what is wrong with the arguments (wrongArguments)

    // Reads `arguments` (the program's name first).
    static CommandLine parse(const QStringList &arguments);

    static QString versionText();
    static QString helpText();
};
