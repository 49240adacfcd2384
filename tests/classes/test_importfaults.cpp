/*
 * Runs each class import (DBF students, IMP class files, sibling class files copied in, and the
 * wizard import that first deletes all data) through failing file steps, and checks what each
 * import reports against the files it leaves. writePaths builds each case as a named path: a setup
 * that writes the program folder and its "in" subfolder, a preparation on the loaded state, and
 * the import step, whose result comes from checkReport or from the wizard run. checkReport adds a
 * claim to the prompter for every report line the files contradict. The test class hands
 * writePaths to WritePathFaultsTest and adds named regression runs.
 */
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "classes/classimport.h"
#include "classes/importwizarddialog.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "dbffixture.h"
#include "faultrun.h"
#include "modal.h"
#include "testfiles.h"

namespace {

// One SKTRANS row in field order: surname, first name, sex, a fixed date, two fixed fields, the
// class and an empty last field; only names, sex and class vary between the fixtures.
QStringList student(const QString &surname, const QString &first, const QString &sex,
                    const QString &klasse)
{
    return {surname, first, sex, QStringLiteral("19950312"), QStringLiteral("D"), QStringLiteral("ev"),
            klasse, QString()};
}

// A class file of the stored layout with the students "mName, First| 17".
void writeClass(const QString &path, const QString &header, const QStringList &students)
{
    QStringList lines{QStringLiteral(" %1 ").arg(students.size()), header};
    for (const QString &s : students) {
        // "mAlt, Otto| 5" gives the name line "mAlt, Otto" and the number line " 5" with its space
        // kept; without a '|', value(1) leaves the number line empty.
        const QStringList parts = s.split(QLatin1Char('|'));
        lines << parts[0] << parts.value(1) << QString() << QString() << QString() << QString()
              << QString() << QStringLiteral("0") << QString() << QStringLiteral("0");
    }
    TestFiles::writeLines(path, lines);
}

void writeImp(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    // Each string becomes one line in the encoding convertAnsiToDos yields, so names such as
    // "Müller" are stored converted; the setups pass five lines per student.
    for (const QString &line : lines)
        TextCodec::appendLine(bytes, TextCodec::convertAnsiToDos(line));
    TestFiles::writeBytes(path, bytes);
}

// The class file of `designation` in the program folder, found without regard to case.
QString classFileOf(const WorkingState &state, const QString &designation)
{
    const QDir folder(state.programFolder);
    // Designation plus school year, e.g. "7b" with school year "07" gives "7b07.quk", which a file
    // named 7B07.QUK matches as well.
    const QString wanted = designation + state.settings.schoolYear + QStringLiteral(".quk");
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    }
    // Empty when no file matches, which makes a Copied line a false claim.
    return {};
}

// Every line of the report that says a student was added or a class copied must be true of the
// files: the student with his number in his class file, the copy equal to its source.
bool checkReport(const WorkingState &state, FaultPrompter &prompter, const ImportReport &report,
                 const QString &sourceFolder = {})
{
    for (const ImportLine &line : report.lines) {
        const QString path = classFileOf(state, line.className);
        if (line.result == ImportResult::Added) {
            const QStringList lines = TestFiles::readLines(path);
            // indexOf finds the first line equal to the reported name field; a result below 2 is
            // either not found (-1) or the count or header line.
            const qsizetype at = lines.indexOf(line.nameField);
            // The line after the name must be the reported number once the spaces writeClass keeps
            // are trimmed, e.g. " 5" against "5".
            if (at < 2 || lines.value(at + 1).trimmed() != line.number)
                prompter.claims << QStringLiteral("%1 (%2) reported as added to %3, not in its file")
                                       .arg(line.nameField, line.number, line.className);
        } else if (line.result == ImportResult::Copied) {
            // The source is the same class in the given source folder under the fixed suffix
            // "07.quk", compared byte for byte with the class file in the program folder.
            const QString source = QDir(sourceFolder).filePath(line.className + QStringLiteral("07.quk"));
            if (path.isEmpty() || TestFiles::readBytes(path) != TestFiles::readBytes(source))
                prompter.claims << line.className + QStringLiteral(" reported as copied, not copied");
        }
    }
    // Claims go to the prompter and do not change the result: the step counts as done whenever the
    // report says so.
    return report.done;
}

QString in(const WorkingState &state)
{
    // No separator is added, so programFolder must already end in one; the setups create this
    // folder as "<folder>/in".
    return state.programFolder + QStringLiteral("in");
}

void click(QWidget *window, const QString &name)
{
    QTest::mouseClick(window->findChild<QPushButton *>(name), Qt::LeftButton);
}

// The import wizard up to its summary page, with "Vor dem Import alle Schüler und Noten löschen"
// ticked.
std::shared_ptr<ImportWizardDialog> wizardBeforeDeleting(WorkingState &state)
{
    auto wizard = std::make_shared<ImportWizardDialog>(state);
    // A fixed clock makes the name of the folder for files kept before the import predictable, as
    // in the regression step "MakeFolder Vor dem Import 2007-09-03 08-00-00".
    wizard->setClock([] { return QDateTime(QDate(2007, 9, 3), QTime(8, 0)); });
    wizard->show();
    click(wizard.get(), QStringLiteral("weiter"));
    QTest::mouseClick(wizard->findChild<QCheckBox *>(QStringLiteral("chk")), Qt::LeftButton, {}, QPoint(5, 5));
    // Three more pages lead to the summary page, which the preparation of the deleting path checks
    // as page 4.
    for (int i = 0; i < 3; ++i)
        click(wizard.get(), QStringLiteral("weiter"));
    return wizard;
}

// "Weiter" on the summary page: the deletion confirmed, then every IMP file of the import folder
// imported. Done when the data were reported deleted and no file error prompt was given up.
bool importAfterDeletingAll(ImportWizardDialog &wizard, FaultPrompter &prompter)
{
    // Queued before the click, since the confirmation is asked during it; Ok lets the deletion go
    // ahead.
    prompter.questions.append({QStringLiteral("Wollen Sie fortfahren?"), Prompter::Answer::Ok});
    // The handler captures copies of these shared pointers, so the flags stay valid however long
    // whenModalOpens keeps it.
    auto imported = std::make_shared<bool>(false);
    auto waiting = std::make_shared<bool>(true);
    whenModalOpens([imported, waiting](QWidget *modal) {
        // Only a "yimp" dialog opened while the click runs is handled; clearing waiting afterwards
        // leaves any later one alone.
        if (!*waiting || modal->objectName() != QLatin1String("yimp"))
            return;
        click(modal, QStringLiteral("cmdalle"));
        click(modal, QStringLiteral("ok"));
        *imported = true;
    });
    click(&wizard, QStringLiteral("weiter"));
    *waiting = false;
    return *imported && prompter.messages.contains(QStringLiteral("Daten sind gelöscht.")) && prompter.gaveUp == 0;
}

QList<WritePath> writePaths()
{
    // A pointer to a wizard pointer: both lambdas of the deleting path capture this outer pointer
    // by value, so the wizard built in the preparation is the one the import step drives.
    auto wizard = std::make_shared<std::shared_ptr<ImportWizardDialog>>();
    // Preparation of the DBF and sibling paths: it only reloads the class list and always reports
    // success.
    const auto listClasses = [](WorkingState &state, FaultPrompter &) {
        reloadClassList(state);
        return true;
    };
    return {
        {QStringLiteral("DBF import into a new and an existing class"),
         [](const QString &folder) {
             // Class 7b has a file with one student; the DBF rows put Adler and Cox into 7a, which
             // has no file, and Berg into 7b.
             writeClass(folder + QStringLiteral("/7b07.quk"), QStringLiteral("Alt"),
                        {QStringLiteral("mAlt, Otto| 5")});
             QDir(folder).mkdir(QStringLiteral("in"));
             TestFiles::writeBytes(folder + QStringLiteral("/in/SKTRANS.DBF"),
                                   DbfFixture::file(DbfFixture::sktransFields(),
                                                    {student(QStringLiteral("Adler"), QStringLiteral("Ute"), QStringLiteral("w"), QStringLiteral("7a")),
                                                     student(QStringLiteral("Berg"), QStringLiteral("Ben"), QStringLiteral("m"), QStringLiteral("7b")),
                                                     student(QStringLiteral("Cox"), QStringLiteral("Cy"), QStringLiteral("m"), QStringLiteral("7a"))}));
         },
         listClasses,
         [](WorkingState &state, FaultPrompter &prompter) {
             const ImportReport report = importDbfStudents(state, in(state) + QStringLiteral("/SKTRANS.DBF"),
                                                           presetAssignment(DbfPreset::Sktrans));
             return checkReport(state, prompter, report);
         },
         QStringLiteral("Import beendet.")},
        {QStringLiteral("IMP import of a new and an existing class"),
         [](const QString &folder) {
             // 6b has a file so that 6b.imp goes into an existing class while 5a.imp creates class
             // 5a; Zorn's last field is empty.
             writeClass(folder + QStringLiteral("/6b07.quk"), QStringLiteral("Alt"),
                        {QStringLiteral("mAlt, Otto| 5")});
             QDir(folder).mkdir(QStringLiteral("in"));
             writeImp(folder + QStringLiteral("/in/5a.imp"),
                      {QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("m"), QStringLiteral("5a"), QStringLiteral("rk"),
                       QStringLiteral("Adler"), QStringLiteral("Ute"), QStringLiteral("w"), QStringLiteral("5a"), QStringLiteral("ev")});
             writeImp(folder + QStringLiteral("/in/6b.imp"),
                      {QStringLiteral("Zorn"), QStringLiteral("Udo"), QStringLiteral("m"), QStringLiteral("6b"), QString()});
         },
         [](WorkingState &state, FaultPrompter &prompter) {
             reloadClassList(state);
             // Answers Yes to the question containing "existiert schon", asked for the class that
             // already has a file.
             prompter.questions.append({QStringLiteral("existiert schon"), Prompter::Answer::Yes});
             return true;
         },
         [](WorkingState &state, FaultPrompter &prompter) {
             const ImportReport report = importClassFiles(state, ClassFileKind::Imp, in(state),
                                                          {QStringLiteral("5a.imp"), QStringLiteral("6b.imp")});
             return checkReport(state, prompter, report);
         }},
        {QStringLiteral("sibling class files copied"),
         [](const QString &folder) {
             // 8a has a file whose content differs from in/8a07.quk, and 7a exists only in the
             // import folder, so one copy creates a class file and the other must replace one to
             // equal its source.
             writeClass(folder + QStringLiteral("/8a07.quk"), QStringLiteral("Alt"),
                        {QStringLiteral("mAlt, Otto| 5")});
             QDir(folder).mkdir(QStringLiteral("in"));
             writeClass(folder + QStringLiteral("/in/7a07.quk"), QStringLiteral("Quelle"),
                        {QStringLiteral("mNeu, Max| 250")});
             writeClass(folder + QStringLiteral("/in/8a07.quk"), QStringLiteral("Quelle"),
                        {QStringLiteral("wNeu, Ida| 251"), QStringLiteral("mNeu, Tim| 252")});
         },
         listClasses,
         [](WorkingState &state, FaultPrompter &prompter) {
             const ImportReport report = importClassFiles(state, ClassFileKind::Sibling, in(state),
                                                          {QStringLiteral("7a"), QStringLiteral("8a")});
             // The import folder is passed as source so that Copied lines are compared with the
             // files in it.
             return checkReport(state, prompter, report, in(state));
         }},
        {QStringLiteral("import after deleting all"),
         [](const QString &folder) {
             // Class 5a of two school years and the file m5a.n07 are in the program folder before
             // the deletion; xa.imp brings a new class.
             writeClass(folder + QStringLiteral("/5a07.quk"), QStringLiteral("Alt"), {QStringLiteral("mAlt, Otto| 5")});
             writeClass(folder + QStringLiteral("/5a06.quk"), QStringLiteral("Alt"), {QStringLiteral("mAlt, Otto| 3")});
             TestFiles::writeLines(folder + QStringLiteral("/m5a.n07"), {QStringLiteral("Mathe")});
             QDir(folder).mkdir(QStringLiteral("in"));
             writeImp(folder + QStringLiteral("/in/xa.imp"),
                      {QStringLiteral("Übel"), QStringLiteral("Ida"), QStringLiteral("w"), QStringLiteral("xa"), QStringLiteral("ev")});
         },
         [wizard](WorkingState &state, FaultPrompter &) {
             reloadClassList(state);
             // Points the transfer path at the import folder, with a trailing separator.
             state.transferPath = in(state) + QLatin1Char('/');
             *wizard = wizardBeforeDeleting(state);
             // The preparation succeeds only when the wizard reached its summary page.
             return (*wizard)->page() == 4;
         },
         [wizard](WorkingState &, FaultPrompter &prompter) {
             const bool done = importAfterDeletingAll(**wizard, prompter);
             // Drops the wizard after each run, so the next preparation builds a fresh one.
             wizard->reset();
             return done;
         }},
    };
}

} // namespace

// Every file step of the class imports fails in turn, once or for good, and the user answers
// Retry or Cancel: each class file is its previous or its new version, nothing else is left in
// the folder, and no class or student is reported as imported that is not in its file.
class TestImportFaults : public WritePathFaultsTest
{
    Q_OBJECT

public:
    // Hands over writePaths itself rather than a list of paths.
    TestImportFaults() : WritePathFaultsTest(writePaths) {}

private slots:
    // The faults these runs found, each as the run that showed it.
    void regressions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<FaultAnswer>("answer");
        const QString dbf = QStringLiteral("DBF import into a new and an existing class");
        const QString imp = QStringLiteral("IMP import of a new and an existing class");
        const QString sibling = QStringLiteral("sibling class files copied");
        QTest::newRow("regressionFailedSiblingCopyReportedAsDone")
            << sibling << QStringLiteral("Create 7a07.quk") << FaultAnswer::Cancel;
        QTest::newRow("regressionFailedSiblingCopyNotRetried")
            << sibling << QStringLiteral("Commit 8a07.quk") << FaultAnswer::Retry;
        QTest::newRow("regressionImpStudentsReportedAddedWithoutClassFile")
            << imp << QStringLiteral("Write 5a07.quk") << FaultAnswer::Cancel;
        QTest::newRow("regressionDbfImportNumbersStudentsWithoutUnreadClass")
            << dbf << QStringLiteral("Read 7b07.quk") << FaultAnswer::Cancel;
        QTest::newRow("regressionImpImportNumbersStudentsWithoutUnreadClass")
            << imp << QStringLiteral("Read 6b07.quk") << FaultAnswer::Cancel;
        const QString deleting = QStringLiteral("import after deleting all");
        QTest::newRow("regressionFileNotKeptBeforeImportReportedAsDeleted")
            << deleting << QStringLiteral("Create 5a07.quk") << FaultAnswer::Cancel;
        // The folder name carries the time set by the wizard's fixed clock.
        QTest::newRow("regressionFileNotKeptBeforeImportNotRetried")
            << deleting << QStringLiteral("MakeFolder Vor dem Import 2007-09-03 08-00-00") << FaultAnswer::Retry;
    }

    // Deleting reports no failure: a class file kept but still there after its deletion stays,
    // is named, and the data are not reported deleted.
    void regressionFileNotDeletedBeforeImportReportedAsDeleted()
    {
        const QList<WritePath> paths = writePaths();
        const WritePath *path = findWritePath(paths, QStringLiteral("import after deleting all"));
        QVERIFY(path);
        // Removing 5a07.quk fails, and the failure is answered with Cancel.
        FaultRun run = runWithFaults(
            *path,
            [](FaultyFileIo &files) { files.failAt(FaultyFileIo::Step::Remove, QStringLiteral("5a07.quk"), 1); },
            FaultAnswer::Cancel, kRetriesForGood);
        // Named as the failed file before faultRunProblem compares this run with a clean run of
        // the same path.
        run.failedFile = QStringLiteral("5a07.quk");
        QVERIFY(!run.reportedDone);
        // The first message gives the count and the name of the file left in place.
        QCOMPARE(run.messages.first(),
                 QStringLiteral("1 Dateien konnten nicht gelöscht werden und sind unverändert geblieben:\n5a07.quk"));
        // The file that could not be removed still has its bytes from before the run.
        QCOMPARE(run.after.at(QStringLiteral("5a07.quk")), run.before.at(QStringLiteral("5a07.quk")));
        const QString problem = faultRunProblem(*path, run, cleanRun(*path), false, FaultAnswer::Cancel);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void regressions()
    {
        QFETCH(QString, path);
        QFETCH(QString, stepName);
        QFETCH(FaultAnswer, answer);
        // Runs the named step of the named path with the fetched answer.
        runNamedStep(writePaths(), path, stepName, answer, kRetriesForGood);
    }
};

QTEST_MAIN(TestImportFaults)
#include "test_importfaults.moc"
