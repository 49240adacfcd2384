/*
 * Turns the program's arguments into an action, an optional program folder and an error text, and
 * supplies the version and help texts. parse checks in a fixed order: options it cannot read, then
 * stray positional arguments, then help before version, then an empty folder value. Each error
 * found before the last check returns at once. The texts are German, as the user reads them.
 */
#include "commandline.h"

#include <QCommandLineParser>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // In this mode "-programmordner" and "-help" are read as long options instead of being split
    // into single letters, while "-h" still matches its one-letter name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption folder(QStringLiteral("programmordner"), QString(), QStringLiteral("ORDNER"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({folder, version, help});

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::wrongArguments;
        const QStringList unknown = parser.unknownOptionNames();
        // parse fails on an unknown option or on an option whose value is missing. When no name is
        // unknown, the folder option is the only one that takes a value, so the folder message is
        // the one that applies. An unknown name gets one dash back if it is one letter and two
        // otherwise: "x" shows as "-x" and "foo" as "--foo".
        result.error = unknown.isEmpty() ? QStringLiteral("Beim Namen eines Programmordners fehlt der Ordner.")
                                         : QStringLiteral("Unbekannte Option: ")
                                               + (unknown.first().size() > 1 ? QStringLiteral("--") : QStringLiteral("-"))
                                               + unknown.first();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = Action::wrongArguments;
        result.error = QStringLiteral("Unerwartetes Argument: ") + parser.positionalArguments().first();
        return result;
    }
    // Help wins when both help and version are given.
    if (parser.isSet(help))
        result.action = Action::showHelp;
    else if (parser.isSet(version))
        result.action = Action::showVersion;
    result.programFolder = parser.value(folder);
    // "--programmordner=" parses but yields an empty value, which gets the same error as a missing
    // value and overrides help or version.
    if (parser.isSet(folder) && result.programFolder.isEmpty()) {
        result.action = Action::wrongArguments;
        result.error = QStringLiteral("Beim Namen eines Programmordners fehlt der Ordner.");
    }
    return result;
}

QString CommandLine::versionText()
{
    // VARNOLITH_VERSION is pasted next to the other literal at compile time, so the build has to
    // define it as a quoted string.
    return QStringLiteral("Varnolith " VARNOLITH_VERSION);
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Aufruf: varnolith [--programmordner ORDNER]\n"
        "Varnolith " VARNOLITH_VERSION ", das Notenbuch für Lehrerinnen und Lehrer.\n"
        "\n"
        "Optionen:\n"
        "  --programmordner ORDNER  alle Daten in ORDNER halten (ein fehlender Ordner wird\n"
        "                           nach einer Rückfrage angelegt); ebenso die\n"
        "                           Umgebungsvariable VARNOLITH_PROGRAM_FOLDER\n"
        "  --version                die Version zeigen\n"
        "  -h, --help               diese Hilfe zeigen\n"
        "\n"
        "Ohne Angabe liegen die Daten im Ordner des Programms, wenn er beschreibbar ist,\n"
        "sonst im Ordner Varnolith des persönlichen Ordners (~/Varnolith).\n"
        "\n"
        "Rückgabewerte:\n"
        "  0  das Programm wurde beendet\n"
        "  1  der Programmordner kann nicht benutzt werden, oder das Programm läuft schon\n"
        "  2  falsche Optionen oder Argumente\n");
}
