/*
 * Runs the report-card export paths under injected file faults. writePaths lists each path as a
 * name, a function that seeds the target folder, a set-up and the action, and TestExportFaults
 * hands that function to WritePathFaultsTest. The set-ups and actions of one list share a single
 * ExportClass through a shared pointer, so the sheet and name test that a set-up fills are the
 * ones its action exports. The dialog path splits its work: its set-up opens SkExportDialog and
 * keeps it in ExportClass, and its action clicks through it and destroys it. The regressions slot
 * reruns single named steps.
 */
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "classes/dbffile.h"
#include "state/workingstate.h"
#include "faultrun.h"
#include "final/fivepluswindialog.h"
#include "final/reportexport.h"
#include "final/skexportdialog.h"
#include "modal.h"
#include "testfiles.h"

namespace {

// Class 7b of three students with whole report-card grades, its grade list "Mathematik".
struct ExportClass
{
    FinalGradeSheet sheet;
    NameTest test;
    std::unique_ptr<SkExportDialog> dialog;

    // Fills roster slots 1 to 3 and sheet rows 0 to 2 so that row i holds student i + 1. Each name
    // field begins with a sex letter, w or m. grades.value(i) yields an empty grade for a missing
    // entry. The sheet is reset first because setUp fills the same ExportClass each time it runs.
    void fill(WorkingState &state, const QStringList &grades)
    {
        state.activeClass = QStringLiteral("7b");
        state.gradeList.title = QStringLiteral("Mathematik");
        const QStringList names = {QStringLiteral("wMüller, Anna"), QStringLiteral("mHuber, Tom"),
                                   QStringLiteral("mKoch, Ben")};
        sheet = FinalGradeSheet();
        state.roster.count = int(names.size());
        for (int i = 0; i < names.size(); ++i) {
            state.roster.students[i + 1].nameField = names[i];
            sheet.rows[i].rowStudent = i + 1;
            sheet.rows[i].finalGradeText = grades.value(i);
        }
        // Built last, from the finished roster.
        test.build(state.roster, {}, false);
    }
};

QString fivePlusWinFile()
{
    // The name is made from the class, the default half-year of class 7b in whole-grade mode, and
    // the subject code M. The replace path seeds exactly this name, so the save meets an existing
    // file.
    return fivePlusWinFileName(QStringLiteral("7b"), QStringLiteral("0708"),
                               defaultHalfYear(QStringLiteral("7b"), FinalGradeMode::whole),
                               QStringLiteral("M"));
}

// "Speichern" of the 5PlusWin dialog; done when it says "Speichern fertig.".
bool saveThroughDialog(WorkingState &state, FaultPrompter &prompter, const FinalGradeSheet &sheet)
{
    // The dialog lives on the stack and is destroyed when the function returns. The outcome is
    // read from the prompter, not from the dialog: a save that does not finish shows no completion
    // message.
    FivePlusWinDialog dialog(state, sheet);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    return prompter.messages.contains(QStringLiteral("Speichern fertig."));
}

// An export file holding two records of class RS07A.
QByteArray earlierExport()
{
    QByteArray file;
    // Both records belong to class RS07A and subject Deutsch, so after an append they stay apart
    // from the RS07B records this test adds.
    buildSkExportFile(nullptr,
                      {skExportValues({{}, QStringLiteral("RS07A"), QStringLiteral("Deutsch"), QStringLiteral("Infonoten")},
                                      SkName{QStringLiteral("Ott"), QStringLiteral("Max")}, QStringLiteral("2")),
                       skExportValues({{}, QStringLiteral("RS07A"), QStringLiteral("Deutsch"), QStringLiteral("Infonoten")},
                                      SkName{QStringLiteral("Berg"), QStringLiteral("Ida")}, QStringLiteral("1-2"))},
                      file);
    return file;
}

void putEarlierExport(const QString &folder, const QString &sub = QStringLiteral("SK-Export/SKNV-Noten"))
{
    // mkpath makes every missing folder of sub. One path passes a lower-case sub so that the
    // append meets existing folders whose names differ in case.
    QDir(folder).mkpath(sub);
    TestFiles::writeBytes(folder + QLatin1Char('/') + sub + QStringLiteral("/ZEUG_EXP.DBF"), earlierExport());
}

// An SK class file of class RS07B as SK-Zeugnis writes it (100-byte records), with the second
// student spelt otherwise than in the grade book.
QByteArray skClassFile()
{
    // Only the header bytes set below are non-zero. Each record that follows holds the class at
    // offset 1, the surname at offset 52 and the first name at offset 72, padded with spaces.
    QByteArray file(66, '\0');
    file[0] = 3;
    file[4] = 3;
    file[8] = 66;
    file[10] = 100;
    file[64] = 13;
    for (const auto &[surname, firstName] : {std::pair{"M\x81ller", "Anna"}, std::pair{"Huber", "Thomas"},
                                             std::pair{"Koch", "Ben"}}) {
        QByteArray record(100, ' ');
        record.replace(1, 5, "RS07B");
        record.replace(52, qsizetype(qstrlen(surname)), surname);
        record.replace(72, qsizetype(qstrlen(firstName)), firstName);
        file += record;
    }
    return file;
}

// The SK export dialog on the folder as a stick, its class file clicked.
bool openSkExportDialog(WorkingState &state, ExportClass &exportClass)
{
    // The volume can only be added on the fault-injecting file layer; with any other layer the
    // set-up fails.
    auto *files = dynamic_cast<FaultyFileIo *>(&state.files);
    if (!files)
        return false;
    files->addVolume(state.transferPath, QStringLiteral("STICK"), true);
    // Kept in ExportClass rather than on the stack, because the action of the same path later
    // clicks Weiter on this very dialog.
    exportClass.dialog = std::make_unique<SkExportDialog>(state, exportClass.sheet, false);
    SkExportDialog &dialog = *exportClass.dialog;
    dialog.show();
    auto *drives = dialog.findChild<QComboBox *>(QStringLiteral("drv"));
    // findData looks the drive up by the path stored as its item data; -1 means the volume was not
    // offered.
    const int stick = drives->findData(state.transferPath);
    if (stick < 0)
        return false;
    drives->setCurrentIndex(stick);
    // In Qt, setCurrentIndex does not emit activated, which only user choices raise. The signal is
    // emitted by hand so the dialog reacts as if the stick had been chosen.
    emit drives->activated(stick);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("fle"));
    // Clicks the centre of the first entry, RS07B.DBF being the only file seeded in SKKlassen. The
    // set-up succeeds only if the text box then holds the class read from the file's records.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    return dialog.findChild<QLineEdit *>(QStringLiteral("txt"))->text() == QLatin1String("RS07B");
}

// "Weiter": the name test passed as it is, the answer to the append question Yes. Done when
// the dialog closed.
bool exportThroughDialog(ExportClass &exportClass, FaultPrompter &prompter)
{
    // Queued before the click, so the append question, matched by this text fragment, is answered
    // Yes.
    prompter.questions.append({QStringLiteral("angehängt werden?"), Prompter::Answer::Yes});
    // The flag is shared with the hook, so it stays valid after this function returns. Setting it
    // false after the click keeps the hook from pressing OK in any later name-test window.
    auto waiting = std::make_shared<bool>(true);
    whenModalOpens([waiting](QWidget *test) {
        if (*waiting && test->objectName() == QLatin1String("ysknamentest"))
            QTest::mouseClick(test->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    SkExportDialog &dialog = *exportClass.dialog;
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    *waiting = false;
    // Read before reset, which destroys the dialog.
    const bool closed = !dialog.isVisible();
    exportClass.dialog.reset();
    return closed;
}

QList<WritePath> writePaths()
{
    // One ExportClass per call of writePaths, shared by every lambda below. The constructor and
    // regressions each call writePaths, so each gets its own.
    auto exportClass = std::make_shared<ExportClass>();
    const auto setUp = [exportClass](WorkingState &state, FaultPrompter &) {
        // Anna gets 2-3, Tom 1, and Ben an empty grade.
        exportClass->fill(state, {QStringLiteral("2-3"), QStringLiteral("1"), QString()});
        return true;
    };
    // A copy of setUp that the dialog path's set-up captures and calls before opening the dialog.
    const auto setUpClass = setUp;
    // Makes the action of the direct export paths. It exports the sheet into the transfer folder
    // as class RS07B, subject Mathematik, and the action counts as done only when exportSkGrades
    // reports done.
    const auto exportTo = [exportClass](bool append) {
        return [exportClass, append](WorkingState &state, FaultPrompter &) {
            const SkExportRequest request{state.transferPath, QStringLiteral("RS07B"),
                                          QStringLiteral("Mathematik"), QStringLiteral("Ganze Noten")};
            return exportSkGrades(state, exportClass->sheet, exportClass->test, request, append).done;
        };
    };
    // Seeds nothing, so the path starts from an empty folder.
    const auto nothing = [](const QString &) {};
    return {
        {QStringLiteral("5PlusWin file new"), nothing, setUp,
         [exportClass](WorkingState &state, FaultPrompter &prompter) {
             return saveThroughDialog(state, prompter, exportClass->sheet);
         }},
        {QStringLiteral("5PlusWin file replaced"),
         [](const QString &folder) {
             // An existing file of that name with other content, which the save has to replace.
             TestFiles::writeLines(folder + QLatin1Char('/') + fivePlusWinFile(),
                                   {QStringLiteral("Alt"), QStringLiteral("Eva"), QStringLiteral("4")});
         },
         setUp,
         [exportClass](WorkingState &state, FaultPrompter &prompter) {
             return saveThroughDialog(state, prompter, exportClass->sheet);
         }},
        {QStringLiteral("ZEUG_EXP.DBF created with its folders"), nothing, setUp, exportTo(false)},
        {QStringLiteral("ZEUG_EXP.DBF appended"), [](const QString &folder) { putEarlierExport(folder); },
         setUp, exportTo(true)},
        {QStringLiteral("ZEUG_EXP.DBF appended in folders of other case"),
         [](const QString &folder) { putEarlierExport(folder, QStringLiteral("sk-export/sknv-noten")); },
         setUp, exportTo(true)},
        {QStringLiteral("ZEUG_EXP.DBF replaced"), [](const QString &folder) { putEarlierExport(folder); },
         setUp, exportTo(false)},
        {QStringLiteral("ZEUG_EXP.DBF appended through the export dialog"),
         [](const QString &folder) {
             // Seeds the earlier export and the SK class file that openSkExportDialog clicks.
             putEarlierExport(folder);
             QDir(folder).mkpath(QStringLiteral("SK-Export/SKKlassen"));
             TestFiles::writeBytes(folder + QStringLiteral("/SK-Export/SKKlassen/RS07B.DBF"), skClassFile());
         },
         [exportClass, setUpClass](WorkingState &state, FaultPrompter &prompter) {
             // The && skips opening the dialog when the class could not be filled.
             return setUpClass(state, prompter) && openSkExportDialog(state, *exportClass);
         },
         [exportClass](WorkingState &, FaultPrompter &prompter) { return exportThroughDialog(*exportClass, prompter); },
         QStringLiteral("Zeungisnoten wurden exportiert!")},
        {QStringLiteral("skz_daten.quc"),
         [](const QString &folder) {
             // Seeds a settings file with other content, which saving the settings has to replace.
             // This path has no set-up, given as {}.
             TestFiles::writeLines(folder + QStringLiteral("/skz_daten.quc"),
                                   {QStringLiteral("y"), QStringLiteral("y"), QStringLiteral("RS")});
         },
         {},
         [](WorkingState &state, FaultPrompter &) {
             // Two subjects under the prefix GHS. The path counts as done only when saveSkSettings
             // returns true.
             SkSettings settings;
             settings.prefix = QStringLiteral("GHS");
             settings.subjects = {QStringLiteral("Mathematik"), QStringLiteral("Deutsch")};
             return saveSkSettings(state, settings);
         }},
    };
}

} // namespace

// Every file step of the report-card exports fails in turn, once or for good, and the user
// answers Retry or Cancel: each file is its previous or its new version, nothing else is left in
// the folders, and what was not written is never reported as done.
class TestExportFaults : public WritePathFaultsTest
{
    Q_OBJECT

public:
    // Passes the function itself; each call of it yields paths with a fresh ExportClass.
    TestExportFaults() : WritePathFaultsTest(writePaths) {}

private slots:
    // The faults these runs found, each as the run that showed it.
    void regressions_data()
    {
        // Each row names a path exactly as writePaths names it, the step to fail, and the answer
        // given to the fault.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<FaultAnswer>("answer");
        // Both folder rows answer Retry on a path that starts from an empty folder. One row fails
        // making the outer folder SK-Export, the other making the inner folder SKNV-Noten.
        QTest::newRow("regressionExportFolderNotMadeAgainOnRetry")
            << QStringLiteral("ZEUG_EXP.DBF created with its folders") << QStringLiteral("MakeFolder SK-Export")
            << FaultAnswer::Retry;
        QTest::newRow("regressionExportSubfolderNotMadeAgainOnRetry")
            << QStringLiteral("ZEUG_EXP.DBF created with its folders") << QStringLiteral("MakeFolder SKNV-Noten")
            << FaultAnswer::Retry;
        // The failing read of the earlier export is run once with Retry and once with Cancel, and
        // so is the failing read of the SK class file below.
        QTest::newRow("regressionUnreadableExportFileOffersNoRetry")
            << QStringLiteral("ZEUG_EXP.DBF appended") << QStringLiteral("Read ZEUG_EXP.DBF") << FaultAnswer::Retry;
        QTest::newRow("regressionUnreadableExportFileNotNamed")
            << QStringLiteral("ZEUG_EXP.DBF appended") << QStringLiteral("Read ZEUG_EXP.DBF") << FaultAnswer::Cancel;
        const QString dialog = QStringLiteral("ZEUG_EXP.DBF appended through the export dialog");
        QTest::newRow("regressionUnreadableSkClassFileOffersNoRetry")
            << dialog << QStringLiteral("Read RS07B.DBF") << FaultAnswer::Retry;
        QTest::newRow("regressionUnreadableSkClassFileExportsUncheckedNames")
            << dialog << QStringLiteral("Read RS07B.DBF") << FaultAnswer::Cancel;
    }

    void regressions()
    {
        QFETCH(QString, path);
        QFETCH(QString, stepName);
        QFETCH(FaultAnswer, answer);
        // Builds a fresh set of paths for each row, so no ExportClass is shared between rows.
        runNamedStep(writePaths(), path, stepName, answer, kRetriesForGood);
    }
};

QTEST_MAIN(TestExportFaults)
#include "test_exportfaults.moc"
