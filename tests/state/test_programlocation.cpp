/*
 * Tests where the program keeps its data folder and how its command line is read. Machine builds a
 * fake machine in a temporary folder and fills a ProgramLocation::Request for it. That lets
 * ProgramLocation::prepare be checked against writable, read-only, installed and explicit folders,
 * with ScriptedPrompter scripting the questions and errors. Other tests copy and start the built
 * executable with a chosen HOME and environment, wait through runProgramUntil for a side effect,
 * and probe with SingleInstance which folder the running program holds. The last tests parse
 * arguments with CommandLine::parse and run both executables without a display to check exit codes
 * and printed text.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "app/commandline.h"
#include "platform/singleinstance.h"
#include "state/programlocation.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

using ProgramLocation::Request;

// A fake machine in a temporary folder: "programm" holds the executable, "home" is the home
// folder; the real home folder is never touched.
struct Machine
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    // Fills a Request for the fake executable folder programm and home folder home; writable and
    // explicitFolder are the inputs the tests vary.
    Request request(bool writable, const QString &explicitFolder = {}) const
    {
        Request r;
        r.executableFolder = path(QStringLiteral("programm"));
        r.executableFolderWritable = writable;
        r.explicitFolder = explicitFolder;
        r.homeFolder = path(QStringLiteral("home"));
        return r;
    }

    // Creates both folders up front, so prepare sees an existing executable folder and home
    // folder.
    Machine()
    {
        QDir().mkpath(path(QStringLiteral("programm")));
        QDir().mkpath(path(QStringLiteral("home")));
    }
};

// Starts the real program with `arguments` and the environment changes `environment`; waits
// until `until` holds (the program keeps its first message box open offscreen), then ends it.
bool runProgramUntil(const QString &program, const QStringList &arguments,
                     const QList<std::pair<QString, QString>> &environment, const std::function<bool()> &until)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable that names a data folder is dropped from the inherited environment, so only the
    // test's own entries choose the folder. The offscreen platform lets the program run without a
    // display.
    env.remove(QString::fromLatin1(ProgramLocation::environmentVariable));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Test entries are inserted last, so they override inherited values.
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    QElapsedTimer timer;
    timer.start();
    bool reached = false;
    // Polls the condition for up to 20 seconds in 50 ms waits on the process, and stops early if
    // the program exits.
    while (!(reached = until()) && timer.elapsed() < 20000 && process.state() == QProcess::Running)
        process.waitForFinished(50);
    // Checks once more after the loop, so a side effect left by a program that has just exited
    // still counts.
    reached = reached || until();
    // The started program is always killed here, since it keeps its message box open and would not
    // end by itself.
    process.kill();
    process.waitForFinished();
    return reached;
}

} // namespace

class TestProgramLocation : public QObject
{
    Q_OBJECT

private slots:
    // A writable executable folder that is not an installed layout becomes the data folder itself.
    // It is returned with a trailing slash, with no message and no folder created under home.
    void writableExecutableFolderHoldsTheData()
    {
        Machine m;
        ScriptedPrompter prompter;
        QCOMPARE(ProgramLocation::prepare(prompter, m.request(true)), m.path(QStringLiteral("programm/")));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(m.path(QStringLiteral("home/Varnolith"))));
    }

    // A read-only executable folder, or one in an installed layout even when it could be written
    // (an administrator running the installed program), sends the data to ~/Varnolith.
    void otherwiseTheHomeFolderHoldsThem_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("installed");
        QTest::newRow("read-only executable folder") << false << false;
        QTest::newRow("installed layout") << true << true;
    }

    void otherwiseTheHomeFolderHoldsThem()
    {
        QFETCH(bool, writable);
        QFETCH(bool, installed);
        Machine m;
        ScriptedPrompter prompter;
        Request request = m.request(writable);
        request.installedLayout = installed;
        const QString data = m.path(QStringLiteral("home/Varnolith"));
        // The first start announces the newly made folder under home in an information box, naming
        // it with native separators.
        prompter.expect(Prompter::Answer::Ok, QDir::toNativeSeparators(data));
        QCOMPARE(ProgramLocation::prepare(prompter, request), data + QLatin1Char('/'));
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Information);
        // The folder is created, and nothing is written into the executable folder.
        QVERIFY(QFileInfo(data).isDir());
        QVERIFY(QDir(m.path(QStringLiteral("programm"))).isEmpty());

        // The second start finds the folder and says nothing.
        ScriptedPrompter again;
        QCOMPARE(ProgramLocation::prepare(again, request), data + QLatin1Char('/'));
        QVERIFY(again.shown.isEmpty());
    }

    // An explicit folder is used as given, with or without a trailing slash and whether or not the
    // executable folder is writable. Both calls return it ending in a slash.
    void explicitFolderWins()
    {
        Machine m;
        QDir().mkpath(m.path(QStringLiteral("daten")));
        ScriptedPrompter prompter;
        QCOMPARE(ProgramLocation::prepare(prompter, m.request(true, m.path(QStringLiteral("daten")))),
                 m.path(QStringLiteral("daten/")));
        QCOMPARE(ProgramLocation::prepare(prompter, m.request(false, m.path(QStringLiteral("daten/")))),
                 m.path(QStringLiteral("daten/")));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(m.path(QStringLiteral("home/Varnolith"))));
    }

    void missingExplicitFolderIsCreatedAfterAQuestion_data()
    {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::newRow("yes") << Prompter::Answer::Yes;
        QTest::newRow("no") << Prompter::Answer::No;
    }

    // A missing explicit folder two levels deep triggers a question. Yes creates it and returns it
    // with a trailing slash; No creates nothing and returns an empty string. In neither case is
    // the home data folder made.
    void missingExplicitFolderIsCreatedAfterAQuestion()
    {
        QFETCH(Prompter::Answer, answer);
        Machine m;
        const QString folder = m.path(QStringLiteral("neu/daten"));
        ScriptedPrompter prompter;
        prompter.expect(answer, QStringLiteral("existiert nicht.\nSoll er angelegt werden?"));
        const QString chosen = ProgramLocation::prepare(prompter, m.request(true, folder));
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(chosen, answer == Prompter::Answer::Yes ? folder + QLatin1Char('/') : QString());
        QCOMPARE(QFileInfo(folder).isDir(), answer == Prompter::Answer::Yes);
        QVERIFY(!QFileInfo::exists(m.path(QStringLiteral("home/Varnolith"))));
    }

    // A folder that cannot be used is named with the reason, and nothing is written anywhere.
    void unusableFolderIsRefused_data()
    {
        QTest::addColumn<QString>("explicitFolder"); // relative to the machine; empty: the home rule
        QTest::addColumn<QString>("file");           // a file put in the way
        QTest::addColumn<QString>("reason");
        QTest::newRow("explicit folder is a file") << "daten" << "daten" << "Dort liegt eine Datei, kein Ordner.";
        QTest::newRow("explicit folder inside a file") << "daten/neu" << "daten" << "Er kann nicht angelegt werden";
        QTest::newRow("home data folder is a file") << "" << "home/Varnolith" << "Dort liegt eine Datei, kein Ordner.";
    }

    // Puts a one-byte file in the way, then checks that prepare returns empty and that the last
    // message is an error naming the folder and the reason. The file and the executable folder
    // must be left untouched.
    void unusableFolderIsRefused()
    {
        QFETCH(QString, explicitFolder);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        Machine m;
        TestFiles::writeBytes(m.path(file), "x");
        ScriptedPrompter prompter;
        // A nested explicit folder does not exist yet, so the creation question comes first and is
        // answered Yes; the error follows when creating it fails.
        if (explicitFolder.contains(QLatin1Char('/')))
            prompter.expect(Prompter::Answer::Yes, QStringLiteral("Soll er angelegt werden?"));
        // With no explicit folder the home rule applies. The executable folder is passed as
        // read-only, so that rule picks the data folder under home, which here is the file itself.
        const QString folder = explicitFolder.isEmpty() ? m.path(file) : m.path(explicitFolder);
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Der Programmordner ") + QDir::toNativeSeparators(folder));
        const QString chosen =
            ProgramLocation::prepare(prompter, m.request(false, explicitFolder.isEmpty() ? QString() : folder));
        QVERIFY(chosen.isEmpty());
        QVERIFY(prompter.done());
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Error);
        QVERIFY2(prompter.shown.last().text.contains(reason), qPrintable(prompter.shown.last().text));
        QCOMPARE(TestFiles::readBytes(m.path(file)), QByteArray("x"));
        QVERIFY(QDir(m.path(QStringLiteral("programm"))).isEmpty());
    }

    void readOnlyExplicitFolderIsRefused()
    {
        // Skipped when running as root, because the permission change below would not stop root
        // from writing.
        if (geteuid() == 0)
            QSKIP("the administrator may write into every folder");
        Machine m;
        const QString folder = m.path(QStringLiteral("nurlesen"));
        QDir().mkpath(folder);
        // Owner read and execute without write makes the folder unwritable for this user, and
        // prepare must refuse it with the "Keine Schreibrechte" error.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        ScriptedPrompter prompter;
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Schreibrechte"));
        QVERIFY(ProgramLocation::prepare(prompter, m.request(true, folder)).isEmpty());
        QVERIFY(prompter.done());
        // Write permission is restored so the temporary folder can be removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void installedLayoutIsRecognised()
    {
        // isInstalledLayout holds for usr/bin only once a desktop file exists in
        // share/applications under usr, and never for usr itself. requestFor carries the result
        // into installedLayout and reports the freshly made bin as writable.
        Machine m;
        const QString bin = m.path(QStringLiteral("usr/bin"));
        QDir().mkpath(bin);
        QVERIFY(!ProgramLocation::isInstalledLayout(bin));
        QDir().mkpath(m.path(QStringLiteral("usr/share/applications")));
        TestFiles::writeBytes(m.path(QStringLiteral("usr/share/applications/de.varnolith.Varnolith.desktop")), "");
        QVERIFY(ProgramLocation::isInstalledLayout(bin));
        QVERIFY(!ProgramLocation::isInstalledLayout(m.path(QStringLiteral("usr"))));
        const Request request = ProgramLocation::requestFor(bin, {}, m.path(QStringLiteral("home")));
        QVERIFY(request.installedLayout);
        QVERIFY(request.executableFolderWritable);
    }

    // The real program: installed, it keeps its data in $HOME/Varnolith; a folder named on the
    // command line or in the environment takes their place, and the single instance guards it.
    void programUsesTheChosenFolder()
    {
        Machine m;
        const QString bin = m.path(QStringLiteral("usr/bin"));
        QDir().mkpath(bin);
        QDir().mkpath(m.path(QStringLiteral("usr/share/applications")));
        TestFiles::writeBytes(m.path(QStringLiteral("usr/share/applications/de.varnolith.Varnolith.desktop")), "");
        const QString program = bin + QStringLiteral("/varnolith");
        // The built executable is copied into the fake usr/bin, so it finds itself in an installed
        // layout.
        QVERIFY(QFile::copy(QStringLiteral(VARNOLITH_BINARY_DIR "/varnolith"), program));
        const QString home = m.path(QStringLiteral("home"));

        // With no folder named, the program must create the data folder under the fake HOME, while
        // bin keeps only the copied executable.
        QVERIFY(runProgramUntil(program, {}, {{QStringLiteral("HOME"), home}},
                                [&] { return QFileInfo(home + QStringLiteral("/Varnolith")).isDir(); }));
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("varnolith")});

        const QString byOption = m.path(QStringLiteral("option"));
        const QString byEnvironment = m.path(QStringLiteral("umgebung"));
        QDir().mkpath(byOption);
        QDir().mkpath(byEnvironment);
        // A SingleInstance probe that cannot acquire the folder shows that the running program
        // holds it.
        const auto holds = [](const QString &folder) {
            SingleInstance probe(folder + QLatin1Char('/'));
            return !probe.acquire();
        };
        // Both the option and the variable are set here, and the option must win; the next run
        // sets only the variable.
        QVERIFY(runProgramUntil(program, {QStringLiteral("--programmordner"), byOption},
                                {{QStringLiteral("HOME"), home},
                                 {QString::fromLatin1(ProgramLocation::environmentVariable), byEnvironment}},
                                [&] { return holds(byOption); }));
        QVERIFY(runProgramUntil(program, {}, {{QStringLiteral("HOME"), home},
                                              {QString::fromLatin1(ProgramLocation::environmentVariable), byEnvironment}},
                                [&] { return holds(byEnvironment); }));
        // After the program has been killed, nothing is left in the option folder.
        QVERIFY(QDir(byOption).isEmpty());
    }

    void commandLine_data()
    {
        // Rows cover the folder option as a separate argument and with =, the version and help
        // options, and four failures. The failures are an unknown option, a missing folder, an
        // empty folder and a stray argument, each expected to name its cause in the error text.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(A::run) << "" << "";
        QTest::newRow("folder") << QStringList{"--programmordner", "/x"} << int(A::run) << "/x" << "";
        QTest::newRow("folder with =") << QStringList{"--programmordner=/x y"} << int(A::run) << "/x y" << "";
        QTest::newRow("version") << QStringList{"--version"} << int(A::showVersion) << "" << "";
        QTest::newRow("help") << QStringList{"--help"} << int(A::showHelp) << "" << "";
        QTest::newRow("-h") << QStringList{"-h"} << int(A::showHelp) << "" << "";
        QTest::newRow("unknown option") << QStringList{"--bunt"} << int(A::wrongArguments) << ""
                                        << "Unbekannte Option: --bunt";
        QTest::newRow("folder missing") << QStringList{"--programmordner"} << int(A::wrongArguments) << ""
                                        << "fehlt der Ordner";
        QTest::newRow("empty folder") << QStringList{"--programmordner="} << int(A::wrongArguments) << ""
                                      << "fehlt der Ordner";
        QTest::newRow("stray argument") << QStringList{"datei.n07"} << int(A::wrongArguments) << ""
                                        << "Unerwartetes Argument: datei.n07";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        // The program name is put in front because parse takes the whole argument list, first
        // entry included. The action is compared as an int, matching how the rows store it.
        const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("varnolith")} + arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.programFolder, folder);
        QVERIFY2(error.isEmpty() ? line.error.isEmpty() : line.error.contains(error), qPrintable(line.error));
    }

    // Both executables answer --version and --help without a display, list their exit codes,
    // and end with 2 on an unknown option.
    void executablesAnswerTheirOptions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        // Version output is a single line: the executable name, a space, the build's version and a
        // newline.
        const QString version = QStringLiteral(VARNOLITH_VERSION);
        QTest::newRow("varnolith --version") << "varnolith" << QStringList{"--version"} << 0
                                             << "Varnolith " + version + "\n" << "";
        QTest::newRow("varnolith --help") << "varnolith" << QStringList{"--help"} << 0 << "Rückgabewerte:" << "";
        QTest::newRow("varnolith --bunt") << "varnolith" << QStringList{"--bunt"} << 2 << ""
                                          << "Unbekannte Option: --bunt";
        QTest::newRow("varnolith-tool --version") << "varnolith-tool" << QStringList{"--version"} << 0
                                                  << "varnolith-tool " + version + "\n" << "";
        QTest::newRow("varnolith-tool --help") << "varnolith-tool" << QStringList{"--help"} << 0
                                               << "  csv FOLDER FILE OUT.csv" << "";
        // An unknown option ends with 2 even when it is followed by the check command and a
        // folder.
        QTest::newRow("varnolith-tool --bunt") << "varnolith-tool" << QStringList{"--bunt", "check", "."} << 2
                                               << "" << "Unbekannte Option: --bunt";
    }

    void executablesAnswerTheirOptions()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing DISPLAY and WAYLAND_DISPLAY, and QT_QPA_PLATFORM for all but the --bunt rows,
        // shows that these options need no window system.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (!arguments.contains(QStringLiteral("--bunt")))
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VARNOLITH_BINARY_DIR "/") + program, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(output.isEmpty() ? out.isEmpty() : out.contains(output), qPrintable(out));
        // For an empty errors column, standard error is not checked at all.
        QVERIFY2(errors.isEmpty() ? true : err.contains(errors), qPrintable(err));
        // The tool's help must list each of its four commands, indented by two spaces and followed
        // by a space, and must contain the return-value section.
        if (arguments == QStringList{QStringLiteral("--help")} && program == QLatin1String("varnolith-tool")) {
            for (const char *name : {"averages", "check", "print", "csv"})
                QVERIFY(out.contains(QStringLiteral("  ") + QLatin1String(name) + QLatin1Char(' ')));
            QVERIFY(out.contains(QStringLiteral("Rückgabewerte")));
        }
    }
};

// Generates main() for the test slots; the moc include supplies the Q_OBJECT code for this
// .cpp-declared class.
QTEST_MAIN(TestProgramLocation)
#include "test_programlocation.moc"
