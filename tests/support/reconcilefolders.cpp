/*
 * Builds a program folder "hier" and three transfer folders "quelle1" to "quelle3" in a temporary
 * directory. It keeps a WorkingState on the program folder whose reconciliation sources point at
 * the transfer folders. Class files are written as lines, while grade lists are written and read
 * through throw-away states with a CancellingPrompter, so the kept state and its prompter see none
 * of that work. After files are written, the kept state's class list or catalog is refreshed so it
 * knows them.
 */
#include "reconcilefolders.h"

#include <QDir>
#include <QDirIterator>

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "testfiles.h"

ReconcileFolders::ReconcileFolders(Prompter &prompter)
    : ReconcileFolders(prompter, FileIo::standard())
{
}

ReconcileFolders::ReconcileFolders(Prompter &prompter, FileIo &files)
{
    QDir root(m_dir.path());
    // The folders must exist before the settings and any lists are written into them.
    for (const char *name : {"hier", "quelle1", "quelle2", "quelle3"})
        root.mkdir(QString::fromLatin1(name));
    m_state = std::make_unique<WorkingState>(prompter, files);
    WorkingState &s = *m_state;
    s.programFolder = here();
    s.settings.schoolYear = QStringLiteral("07");
    s.transferPath = QStringLiteral("a:/");
    const QStringList names = {QStringLiteral("Schule"), QStringLiteral("Stick"),
                               QStringLiteral("Laptop")};
    // Source i is named Schule, Stick or Laptop and points at source(i).
    for (int i = 0; i < 3; ++i)
        s.settings.reconcileSources[i] = {names[i], source(i), 0};
    CancellingPrompter silent;
    // A separate state with its own prompter saves the settings, so no question reaches the
    // caller's prompter.
    WorkingState writer(silent);
    writer.programFolder = here();
    writer.settings = s.settings;
    saveSettings(writer);
}

QString ReconcileFolders::here() const
{
    return m_dir.path() + QStringLiteral("/hier/");
}

QString ReconcileFolders::source(int i) const
{
    // i counts from 0: source(0) is ".../quelle1/".
    return m_dir.path() + QStringLiteral("/quelle%1/").arg(i + 1);
}

void ReconcileFolders::writeClass(const QString &designation, int students)
{
    QStringList lines = {QStringLiteral(" %1 ").arg(students), QStringLiteral("Klassenlehrer")};
    for (int i = 1; i <= students; ++i) {
        lines << QStringLiteral("mSchüler%1, Anna").arg(i) << QStringLiteral(" %1").arg(i)
              << QString() << QString() << QString() << QString() << QString()
              << QStringLiteral("0") << QString() << QStringLiteral("0");
    }
    TestFiles::writeLines(herePath(designation + QStringLiteral("07.quk")), lines);
    // Lets the kept state see the new class.
    reloadClassList(*m_state);
}

void ReconcileFolders::writeList(const QString &folder, const QString &file,
                                 const QString &designation, const GradeList &list,
                                 const QList<int> &leaveOut, const QList<int> &extraNumbers)
{
    CancellingPrompter silent;
    WorkingState writer(silent);
    writer.programFolder = here();
    writer.settings.schoolYear = QStringLiteral("07");
    reloadClassList(writer);
    writer.activeClass = designation;
    loadClass(writer);
    GradeList rows = list;
    ClassRoster roster;
    roster.classHeader = writer.roster.classHeader;
    int count = 0;
    for (int s = 1; s <= writer.roster.count; ++s) {
        // Student numbers are stored with a leading space, so they are trimmed before being
        // compared with `leaveOut`.
        if (leaveOut.contains(int(writer.roster.students[s].studentNumber.trimmed().toInt())))
            continue;
        ++count;
        roster.students[count] = writer.roster.students[s];
        // Kept students move up to close the gaps, each taking the list row of its old roster
        // position. With three students and leaveOut {2}, student 3 gets list row 3 as new row 2.
        rows.rows[count] = list.rows[s];
    }
    for (int number : extraNumbers) {
        ++count;
        roster.students[count].studentNumber = QStringLiteral(" %1").arg(number);
        // An extra student takes the list's row at its new position. Continuing the example, extra
        // number 7 becomes row 3 and gets list row 3; rows beyond `count` keep the list's own
        // contents.
        rows.rows[count] = list.rows[qMin(count, GradeList::maxRows)];
    }
    roster.count = count;
    writer.roster = roster;
    writer.gradeList = rows;
    writer.transferPath = folder;
    // Points the save at `folder` through the transfer path instead of the program folder.
    writer.dataOnTransferPath = true;
    writer.gradeListFile = file;
    saveGradeList(writer);
}

GradeList ReconcileFolders::readList(const QString &folder, const QString &file,
                                     const QString &designation)
{
    CancellingPrompter silent;
    WorkingState reader(silent);
    reader.programFolder = here();
    reader.settings.schoolYear = QStringLiteral("07");
    reloadClassList(reader);
    reader.activeClass = designation;
    loadClass(reader);
    reader.transferPath = folder;
    reader.dataOnTransferPath = true;
    // Reads from `folder` the same way writeList saves to it.
    reader.gradeListFile = file;
    loadGradeList(reader);
    return reader.gradeList;
}

QMap<QString, QByteArray> ReconcileFolders::snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Recurses and includes hidden files; QMap keeps the entries sorted by relative path.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::readBytes(path));
    }
    return files;
}

QStringList ReconcileFolders::keptFolders() const
{
    // Returns only folders, sorted by name.
    return QDir(here()).entryList({QStringLiteral("Vor dem Abgleich*")}, QDir::Dirs, QDir::Name);
}

GradeList ReconcileFolders::list(const QString &title, const QStringList &tests)
{
    GradeList list;
    list.title = title;
    list.groupCount = 1;
    list.groups[1].weight = QStringLiteral("100%");
    list.groups[1].testCount = qint16(tests.size());
    for (int t = 1; t <= tests.size(); ++t) {
        Test &test = list.groups[1].tests[t];
        test.name = tests[t - 1];
        test.date = QStringLiteral("01.10.07");
        test.weight = QStringLiteral("100%");
        test.scoring = QStringLiteral("0");
        // Every row up to maxRows starts each test with -1, meaning no result.
        for (int s = 1; s <= GradeList::maxRows; ++s)
            list.cell(s, 1, t).value = -1;
    }
    return list;
}

void ReconcileFolders::writeThreeSourceExample()
{
    writeClass(QStringLiteral("9a"), 3);
    writeClass(QStringLiteral("9b"), 2);
    const QString a = QStringLiteral("9a");
    const QString b = QStringLiteral("9b");
    // Results of test A and test B for students 1, 2 and 3; -1 is no result.
    auto mathematics = [](std::array<qint16, 3> first, std::array<qint16, 3> second) {
        GradeList m = list(QStringLiteral("Mathematik"), {QStringLiteral("A"), QStringLiteral("B")});
        for (int s = 1; s <= 3; ++s) {
            m.cell(s, 1, 1).value = first[s - 1];
            m.cell(s, 1, 2).value = second[s - 1];
        }
        return m;
    };
    auto single = [](const QString &title, int student, qint16 value) {
        GradeList one = list(title, {QStringLiteral("A")});
        one.cell(student, 1, 1).value = value;
        return one;
    };
    // These are three different copies of "m9a.n07": here, in transfer folder 1 and in transfer
    // folder 2.
    writeList(here(), QStringLiteral("m9a.n07"), a, mathematics({200, -1, 400}, {300, -1, -1}));
    writeList(source(0), QStringLiteral("m9a.n07"), a, mathematics({300, 250, -1}, {-1, 200, -1}));
    writeList(source(1), QStringLiteral("m9a.n07"), a, mathematics({-1, -1, 350}, {-1, -1, 100}));
    for (const QString &folder : {here(), source(1)})
        writeList(folder, QStringLiteral("e9a.n07"), a, single(QStringLiteral("Englisch"), 1, 100));
    for (const QString &folder : {here(), source(0)})
        writeList(folder, QStringLiteral("b9a.n07"), a, single(QStringLiteral("Biologie"), 2, 500));
    writeList(source(0), QStringLiteral("d9b.n07"), b, single(QStringLiteral("Deutsch"), 1, 150));
    // Transfer folder 2 gets its own "9b07.quk" in the class-file layout. It has one student, an
    // older header, and the same eight lines after the number that writeClass writes.
    QStringList older = {QStringLiteral(" 1 "), QStringLiteral("Klassenlehrer alt"),
                         QStringLiteral("mSchüler1, Anna"), QStringLiteral(" 1")};
    for (int i = 0; i < 8; ++i)
        older << (i == 5 || i == 7 ? QStringLiteral("0") : QString());
    TestFiles::writeLines(sourcePath(1, QStringLiteral("9b07.quk")), older);
    // Updates the kept state's catalog so it knows the lists just written.
    refreshCatalog(*m_state);
}
