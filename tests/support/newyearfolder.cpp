/*
 * Lays out a program folder for new-school-year tests in a temporary directory and reads it back.
 * Settings and grade lists go through the program's own save functions, with a prompter that
 * answers every question with its preselected answer. Class files are written line by line and
 * other files as raw bytes, each into the root unless another folder is given. writeExample builds
 * a mixed folder with a "stick" source, and addGrades then replaces its three grade lists with
 * graded ones. open loads the folder as a working state, and snapshot captures a folder's files
 * for before-and-after comparisons.
 */
#include "newyearfolder.h"

#include <QDir>
#include <QDirIterator>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "grades/gradelistmanagement.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "programfolder.h"
#include "testfiles.h"

namespace {

class SilentPrompter : public Prompter
{
public:
    // Every question gets its preselected answer, and beep and processEvents do nothing, so saves
    // run with no window and no event loop.
    Answer ask(Icon, Buttons, const QString &, const QString &, Answer preselected) override
    {
        return preselected;
    }
    void beep() override {}
    void processEvents() override {}
};

} // namespace

NewYearFolder::NewYearFolder(const QString &schoolYear) : m_year(schoolYear) {}

QString NewYearFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString NewYearFolder::file(const QString &name) const
{
    return m_dir.filePath(name);
}

QString NewYearFolder::makeFolder(const QString &name) const
{
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name) + QLatin1Char('/');
}

void NewYearFolder::writeSettings(qint16 highestLevel, const std::array<QString, 3> &sources)
{
    SilentPrompter prompter;
    WorkingState state(prompter);
    state.programFolder = path();
    state.settings.schoolYear = m_year;
    state.settings.highestGradeLevel = highestLevel;
    for (int i = 0; i < 3; ++i) {
        state.settings.reconcileSources[i].path = sources[i];
        // A slot with an empty path gets an empty name, and the others get "Quelle" with their
        // slot number: {a, "", c} gives "Quelle 1", "", "Quelle 3".
        state.settings.reconcileSources[i].name =
            sources[i].isEmpty() ? QString() : QStringLiteral("Quelle %1").arg(i + 1);
    }
    saveSettings(state);
}

void NewYearFolder::writeClass(const QString &fileName, const QList<YearStudent> &students,
                               const QString &header, const QString &folder)
{
    // The file begins with the count between spaces (" 3 " for three students), then the header
    // line, then ten lines per student, so three students make 32 lines.
    QStringList lines = {QStringLiteral(" %1 ").arg(students.size()), header};
    for (const YearStudent &s : students) {
        lines << s.name << s.number << QStringLiteral("01.02.2000") << QStringLiteral("D")
              << QStringLiteral("ev ") << QStringLiteral("MUM") << QStringLiteral("BK ")
              << s.repeater << QStringLiteral("0711 12345") << QStringLiteral("0");
    }
    TestFiles::writeLines(Paths::join(folder.isEmpty() ? path() : folder, fileName), lines);
}

void NewYearFolder::writeGradeList(const QString &fileName, const QString &folder)
{
    SilentPrompter prompter;
    WorkingState state(prompter);
    state.programFolder = folder.isEmpty() ? path() : folder;
    // A simple list titled Mathematik with no grades set here, saved under `fileName` in the root
    // or in `folder`.
    state.gradeList = ProgramFolder::simpleList(QStringLiteral("Mathematik"));
    state.gradeListFile = fileName;
    saveGradeList(state);
}

void NewYearFolder::writeFile(const QString &name, const QByteArray &bytes, const QString &folder)
{
    TestFiles::writeBytes(Paths::join(folder.isEmpty() ? path() : folder, name), bytes);
}

std::unique_ptr<WorkingState> NewYearFolder::open(Prompter &prompter, FileIo &files) const
{
    // Start values come first so that loadSettings overwrites them with the folder's settings;
    // dialogResult is set to 0 before the catalog is refreshed and the classes of the year are
    // listed.
    auto state = std::make_unique<WorkingState>(prompter, files);
    state->setStartValues();
    state->programFolder = path();
    loadSettings(*state);
    state->dialogResult = 0;
    refreshCatalog(*state);
    listClassesOfYear(*state);
    return state;
}

std::map<QString, QByteArray> NewYearFolder::snapshot(const QString &folder) const
{
    const QString root = folder.isEmpty() ? m_dir.path() : folder;
    std::map<QString, QByteArray> files;
    // Hidden files and every subfolder (the stick source, any safety folder) are included. Keys
    // are paths relative to `root`, and std::map keeps them sorted, so two snapshots compare entry
    // by entry.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files[QDir(root).relativeFilePath(file)] = TestFiles::readBytes(file);
    }
    return files;
}

QString NewYearFolder::safetyFolder() const
{
    // Returns the first folder in the root whose name begins with "Vor dem neuen Schuljahr", with
    // a trailing slash, or an empty string when there is none.
    const QStringList found = QDir(m_dir.path()).entryList({QStringLiteral("Vor dem neuen Schuljahr*")},
                                                         QDir::Dirs);
    return found.isEmpty() ? QString() : m_dir.filePath(found.first()) + QLatin1Char('/');
}

QList<YearStudent> NewYearFolder::students(const QString &prefix, int count, int first)
{
    QList<YearStudent> list;
    for (int i = 0; i < count; ++i) {
        // Even positions get f and odd ones m, followed by the prefix and a letter that wraps
        // after Z: students("C", 3, 11) gives "fCA, Vorname" " 11", "mCB, Vorname" " 12" and "fCC,
        // Vorname" " 13".
        list << YearStudent{QStringLiteral("%1%2%3, Vorname")
                                .arg(i % 2 ? QLatin1Char('m') : QLatin1Char('f'))
                                .arg(prefix)
                                .arg(QChar(QLatin1Char('A' + i % 26))) ,
                            QStringLiteral(" %1").arg(first + i)};
    }
    return list;
}

void NewYearFolder::writeExample()
{
    const QString source = makeFolder(QStringLiteral("stick"));
    // Source 1 is the stick folder, source 2 the program folder itself, and source 3 a "fehlt"
    // folder that nothing here creates.
    writeSettings(10, {source, path(), path() + QStringLiteral("fehlt/")});
    writeClass(QStringLiteral("5a07.quk"),
                      {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3"), QStringLiteral("1")},
                       {QStringLiteral("mBauer, Bernd"), QStringLiteral(" 7")},
                       {QStringLiteral("mOhne, Nummer"), QString()}});
    writeClass(QStringLiteral("09c07.quk"), NewYearFolder::students(QStringLiteral("C"), 3, 11));
    writeClass(QStringLiteral("10a07.quk"), {{QStringLiteral("mDorn, Dieter"), QStringLiteral(" 20")}});
    writeClass(QStringLiteral("sport07.quk"), {{QStringLiteral("f5a Adler, Anna"), QStringLiteral(" 3")}});
    // Classes of year 08 sit beside those of 07: 5a has a student without a number, sport07 a name
    // with a class before it, and x-y07.quk is raw bytes with a count of 0.
    writeClass(QStringLiteral("10C08.quk"), {{QStringLiteral("mVorher, Veit"), QStringLiteral(" 5")}});
    writeClass(QStringLiteral("5b08.quk"), {{QStringLiteral("mNeu, Nils"), QStringLiteral(" 30")}});
    writeGradeList(QStringLiteral("m5a.n07"));
    writeGradeList(QStringLiteral("e09c.n07"));
    writeFile(QStringLiteral("notes.n07"), "kein Notenbuch");
    writeFile(QStringLiteral("x-y07.quk"), " 0 \r\nKopf\r\n");
    writeFile(QStringLiteral("q0000003.jpg"), "Anna");
    writeFile(QStringLiteral("q0000012.jpg"), "C12");
    writeFile(QStringLiteral("q0000020.jpg"), "Dieter");
    // The stick gets its own 5a07.quk with one student and header "Kopf", its own m5a.n07 and six
    // files whose content is "fremd".
    writeClass(QStringLiteral("5a07.quk"), {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3")}},
                      QStringLiteral("Kopf"), source);
    writeGradeList(QStringLiteral("m5a.n07"), source);
    for (const char *name : {"initn2.quc", "plan.quc", "lehr.quc", "sen.dbf", "q07.dbf", "z07.quk"})
        writeFile(QString::fromLatin1(name), "fremd", source);
}

void NewYearFolder::addGrades()
{
    // Each list's class is loaded from the list's own folder so that the roster count sets how
    // many rows get grades; this relies on the classes writeExample has written.
    const QString stick = path() + QStringLiteral("stick/");
    const QList<std::pair<QString, QString>> lists = {{path(), QStringLiteral("m5a.n07")},
                                                      {path(), QStringLiteral("e09c.n07")},
                                                      {stick, QStringLiteral("m5a.n07")}};
    // `seed` keeps counting across all three lists and both tests; each value is 100 + (seed × 37
    // mod 500), 137 for seed 1 and 174 for seed 2, always between 100 and 599.
    int seed = 0;
    for (const auto &[folder, name] : lists) {
        SilentPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = folder;
        state.settings.schoolYear = m_year;
        state.activeClass = gradeListClass(name);
        loadClass(state);
        GradeList list = ProgramFolder::simpleList(name.startsWith(QLatin1Char('m'))
                                                       ? QStringLiteral("Mathematik")
                                                       : QStringLiteral("Englisch"));
        list.groups[1].testCount = 2;
        for (int t = 1; t <= 2; ++t) {
            Test &test = list.groups[1].tests[t];
            test.name = QStringLiteral("Arbeit %1").arg(t);
            test.date = QStringLiteral("01.10.07");
            test.weight = QStringLiteral("100%");
            for (int s = 1; s <= state.roster.count; ++s)
                list.cell(s, 1, t).value = qint16(100 + (++seed * 37) % 500);
        }
        state.gradeList = list;
        state.gradeListFile = name;
        // Overwrites the list that writeExample saved under the same name.
        saveGradeList(state);
    }
}
