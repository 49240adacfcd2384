/*
 * Builds the largest-class fixture and a maker for every window over it. The constructor fills the
 * working state in memory (40 students with 60-character names, three groups, four tests with a
 * result in every row) and computes averages. It then saves settings, class and grade list into
 * its temporary program folder and proposes final grades into `sheet`. everyWindow pairs each
 * window's name and modal flag with a lambda that builds the window, unshown, over a given
 * fixture; the caller owns the widget. One maker changes the fixture's state before building, and
 * that change stays.
 */
#include "longestclass.h"

#include "app/gradebookwindow.h"
#include "classes/classdialog.h"
#include "classes/classfile.h"
#include "classes/classimportdialog.h"
#include "classes/classmanagement.h"
#include "classes/dbfimportdialog.h"
#include "classes/importwizarddialog.h"
#include "classes/picturedialog.h"
#include "classes/singlepicturedialog.h"
#include "classes/splitcopydialog.h"
#include "classes/studentwindow.h"
#include "final/finalgradedialog.h"
#include "final/finalgradeprintdialog.h"
#include "final/fivepluswindialog.h"
#include "final/fivepluswinnamedialog.h"
#include "final/nametestdialog.h"
#include "final/reportexport.h"
#include "final/reportprogramdialog.h"
#include "final/skexportdialog.h"
#include "final/sksettingsdialog.h"
#include "final/sktipdialog.h"
#include "grades/arithmetic.h"
#include "grades/dynamicentrydialog.h"
#include "grades/dynamicparametersdialog.h"
#include "grades/gradelistdialog.h"
#include "grades/gradelistfile.h"
#include "grades/manipulationdialog.h"
#include "grades/newdynamictestdialog.h"
#include "grades/pointstabledialog.h"
#include "grades/singlegradesdialog.h"
#include "grades/testdialog.h"
#include "help/shortguidewindow.h"
#include "help/tipswindow.h"
#include "plans/newplandialog.h"
#include "plans/syllabushelpwindow.h"
#include "plans/syllabuswindow.h"
#include "plans/timetablewindow.h"
#include "print/labellayoutdialog.h"
#include "print/namelistdialog.h"
#include "print/printeradjustdialog.h"
#include "print/printerchoicedialog.h"
#include "print/prognosisdialog.h"
#include "print/statisticsdialog.h"
#include "print/tendencydialog.h"
#include "print/testsheetsdialog.h"
#include "safety/backupdialog.h"
#include "safety/reconciledialog.h"
#include "safety/reconcilesourcedialog.h"
#include "setup/basicsettingsdialog.h"
#include "setup/pathchoicedialog.h"
#include "setup/pathdialog.h"
#include "state/settings.h"
#include "state/settingsfile.h"

namespace {

// Appends a test to group `g`: the incremented testCount is the new test's index, and its second
// field is "1.<index+9>.", so the first test gets "1.10." and the second "1.11.". Every row up to
// maxRows gets base + 10 × (s mod 5); with base 150, rows 1 to 5 hold 160, 170, 180, 190 and 150,
// and the pattern repeats.
void addTest(GradeList &list, int g, const QString &name, const QString &scoring, int base)
{
    GradeGroup &group = list.groups[g];
    const int t = ++group.testCount;
    group.tests[t] = Test{name, QStringLiteral("1.%1.").arg(t + 9), QStringLiteral("100%"), scoring};
    for (int s = 1; s <= GradeList::maxRows; ++s)
        list.cell(s, g, t).value = qint16(base + 10 * (s % 5));
}

} // namespace

QString LongestClass::name(int s)
{
    // The number goes in before the cut, padded to two digits, so names differ only there. The
    // full text is 69 characters, and left(60) ends it in "Friederike Sop"; for s = 7 the name
    // reads "Müller-Lüdenscheidt-Hohenzollern 07, Karoline-Friederike Sop".
    const QString name = QStringLiteral("Müller-Lüdenscheidt-Hohenzollern %1, Karoline-Friederike Sophie Marie")
                             .arg(s, 2, 10, QLatin1Char('0'));
    return name.left(nameLength);
}

LongestClass::LongestClass()
{
    // The printer is the fixture's recording device, and both folders are kept with a trailing
    // slash.
    state.printer = &printer;
    state.programFolder = folder.path() + QLatin1Char('/');
    state.transferPath = transfer.path() + QLatin1Char('/');
    state.settings.schoolYear = QStringLiteral("07");
    state.settings.studentSortOrder = 1;
    state.activeClass = QStringLiteral("7b");
    ClassRoster &roster = state.roster;
    // Every row the grade list has gets a student: 1 to 20 get the sex letter f, the rest m, and
    // the numbers run from " 101" to " 140" with a leading space.
    roster.count = GradeList::maxRows;
    for (int s = 1; s <= roster.count; ++s) {
        roster.students[s].nameField = (s <= 20 ? QStringLiteral("f") : QStringLiteral("m")) + name(s);
        roster.students[s].studentNumber = QStringLiteral(" %1").arg(100 + s);
    }
    roster.currentStudent = 1;

    GradeList &list = state.gradeList;
    state.gradeListFile = QStringLiteral("m7b.n07");
    list.title = QStringLiteral("Mathematik");
    list.groupMode = GroupMode::independentGroups;
    list.groupCount = 3;
    const std::array<QString, 3> groups = {QStringLiteral("Schriftlich"), QStringLiteral("Mündlich"),
                                           QStringLiteral("Praktisch")};
    for (int g = 1; g <= 3; ++g) {
        list.groups[g].name = groups[g - 1];
        list.groups[g].weight = QStringLiteral("100%");
    }
    // Group 1 gets tests 1 and 2, groups 2 and 3 one test each. The scoring texts are passed as
    // they stand, and the bases make the results differ per test: Klassenarbeit 2 runs from 10 to
    // 50, Diktat from 2 to 42.
    addTest(list, 1, QStringLiteral("Klassenarbeit 1"), QStringLiteral("0"), 150);
    addTest(list, 1, QStringLiteral("Klassenarbeit 2"), QStringLiteral(" 1x 30"), 10);
    addTest(list, 2, QStringLiteral("Diktat"), QStringLiteral("-1x 12"), 2);
    addTest(list, 3, QStringLiteral("Referat"), QStringLiteral("0"), 200);
    // Group 1, test 1 is current here; the yaaPoints maker later moves it to test 2.
    state.currentGroup = 1;
    state.currentTest = 1;
    // Averages are filled in before anything is saved and before the final-grade proposal, both of
    // which read this state.
    computeAllStudentAverages(state);
    computeClassAverages(state);

    // The saves put settings, class and grade list on disk in the program folder. `sheet` holds
    // the proposals that the final-grade, five-plus-win, report and export makers pass on.
    saveSettings(state);
    saveClass(state);
    saveGradeList(state);
    proposeFinalGrades(sheet, state.roster, state.gradeList, state.settings.studentSortOrder);
}

// Each entry builds a new widget over the fixture it is given, and nothing is shown. When one
// fixture is passed to several makers, a change one maker makes to c.state (as yaaPoints does) is
// seen by every maker run after it on that fixture.
QList<WindowMaker> everyWindow()
{
    using W = std::unique_ptr<QWidget>;
    // dialog and window differ only in the modal flag they set; `make` is moved into the
    // WindowMaker.
    auto dialog = [](const char *name, std::function<W(LongestClass &)> make) {
        return WindowMaker{QString::fromLatin1(name), true, std::move(make)};
    };
    auto window = [](const char *name, std::function<W(LongestClass &)> make) {
        return WindowMaker{QString::fromLatin1(name), false, std::move(make)};
    };
    return {
        window("ynot", [](LongestClass &c) { return W(new GradeBookWindow(c.state)); }),
        window("zent", [](LongestClass &c) { return W(new StudentWindow(c.state)); }),
        window("syllabus", [](LongestClass &c) { return W(new SyllabusWindow(c.state)); }),
        window("timetable", [](LongestClass &c) { return W(new TimetableWindow(c.state)); }),
        dialog("syllabushelp", [](LongestClass &) { return W(new SyllabusHelpWindow); }),
        dialog("yeinst", [](LongestClass &c) { return W(new BasicSettingsDialog(c.state)); }),
        dialog("ypfad", [](LongestClass &c) { return W(new PathDialog(c.state)); }),
        dialog("ypfadwahl", [](LongestClass &c) { return W(new PathChoiceDialog(c.state)); }),
        dialog("classNew", [](LongestClass &c) { return W(new ClassDialog(c.state, ClassDialogMode::New)); }),
        dialog("classChange", [](LongestClass &c) { return W(new ClassDialog(c.state, ClassDialogMode::Change)); }),
        dialog("classImportSibling", [](LongestClass &c) { return W(new ClassImportDialog(c.state, ClassFileKind::Sibling)); }),
        dialog("classImportImp", [](LongestClass &c) { return W(new ClassImportDialog(c.state, ClassFileKind::Imp)); }),
        dialog("dbfSkTrans", [](LongestClass &c) { return W(new DbfImportDialog(c.state, DbfImportDialog::EntryMode::SkTrans)); }),
        dialog("dbfAny", [](LongestClass &c) { return W(new DbfImportDialog(c.state, DbfImportDialog::EntryMode::AnyDbf)); }),
        dialog("importWizard", [](LongestClass &c) { return W(new ImportWizardDialog(c.state)); }),
        dialog("bildhinzu", [](LongestClass &c) { return W(new PictureDialog(c.state)); }),
        dialog("singlePicture", [](LongestClass &c) { return W(new SinglePictureDialog(c.state, c.transfer.path())); }),
        dialog("splitCopy", [](LongestClass &c) { return W(new SplitCopyDialog(c.state, {1, 2, 40})); }),
        dialog("finalGrades", [](LongestClass &c) { return W(new FinalGradeDialog(c.state)); }),
        dialog("finalGradePrint", [](LongestClass &c) { return W(new FinalGradePrintDialog(c.state, c.sheet)); }),
        dialog("fivePlusWin", [](LongestClass &c) { return W(new FivePlusWinDialog(c.state, c.sheet)); }),
        dialog("fivePlusWinName", [](LongestClass &c) {
            // Passes a file path inside the transfer folder rather than the folder itself.
            return W(new FivePlusWinNameDialog(c.state, c.transfer.filePath(QStringLiteral("fehlt.M"))));
        }),
        dialog("nameTest", [](LongestClass &c) {
            return W(new NameTestDialog(c.state, c.transfer.path(), QStringLiteral("RS07B")));
        }),
        dialog("reportProgram", [](LongestClass &c) { return W(new ReportProgramDialog(c.state, c.sheet)); }),
        dialog("skExport", [](LongestClass &c) { return W(new SkExportDialog(c.state, c.sheet, false)); }),
        dialog("skExportGroup", [](LongestClass &c) { return W(new SkExportDialog(c.state, c.sheet, true)); }),
        dialog("skSettings", [](LongestClass &c) {
            // Gets default SkSettings and the transfer folder with a trailing slash, unlike the
            // slash-less path that singlePicture and nameTest receive.
            return W(new SkSettingsDialog(c.state, SkSettings{}, c.transfer.path() + QLatin1Char('/')));
        }),
        dialog("skTip", [](LongestClass &c) { return W(new SkTipDialog(c.state)); }),
        dialog("ydyna", [](LongestClass &c) { return W(new DynEntryDialog(c.state)); }),
        dialog("dynParameters", [](LongestClass &c) { return W(new DynParametersDialog(c.state)); }),
        dialog("gradeList", [](LongestClass &c) { return W(new GradeListDialog(c.state)); }),
        dialog("manipulation", [](LongestClass &c) { return W(new ManipulationDialog(c.state)); }),
        dialog("newDynamicTest", [](LongestClass &c) { return W(new NewDynamicTestDialog(c.state)); }),
        dialog("pointsTable", [](LongestClass &c) { return W(new PointsTableDialog(c.prompter, c.printer)); }),
        dialog("ynn", [](LongestClass &c) { return W(new SingleGradesDialog(c.state)); }),
        dialog("yaa", [](LongestClass &c) { return W(new TestDialog(c.state, false)); }),
        dialog("yaaNew", [](LongestClass &c) { return W(new TestDialog(c.state, true)); }),
        dialog("yaaPoints", [](LongestClass &c) {
            // Makes test 2 (Klassenarbeit 2, scoring " 1x 30") current before building, so this
            // TestDialog is built on the second test; the change stays in c.state after the maker
            // returns.
            c.state.currentTest = 2;
            return W(new TestDialog(c.state, false));
        }),
        dialog("yhilfe", [](LongestClass &c) { return W(new ShortGuideWindow(c.state)); }),
        dialog("tipp", [](LongestClass &c) { return W(new TipsWindow(c.state)); }),
        dialog("newPlan", [](LongestClass &c) { return W(new NewPlanDialog(c.state, {})); }),
        dialog("labelLayout", [](LongestClass &c) { return W(new LabelLayoutDialog(c.state)); }),
        dialog("nameList", [](LongestClass &c) { return W(new NameListDialog(c.state)); }),
        dialog("printerAdjust", [](LongestClass &c) { return W(new PrinterAdjustDialog(c.state)); }),
        dialog("printerChoice", [](LongestClass &c) { return W(new PrinterChoiceDialog(c.printer)); }),
        dialog("yprona", [](LongestClass &c) { return W(new PrognosisDialog(c.state, PrognosisDialog::Mode::prognosis)); }),
        dialog("missedTests", [](LongestClass &c) { return W(new PrognosisDialog(c.state, PrognosisDialog::Mode::missedTests)); }),
        dialog("statistics", [](LongestClass &c) { return W(new StatisticsDialog(c.state)); }),
        dialog("ytendenz", [](LongestClass &c) { return W(new TendencyDialog(c.state, 1)); }),
        dialog("testSheets", [](LongestClass &c) { return W(new TestSheetsDialog(c.state, TestSheetsDialog::Mode::sheets)); }),
        dialog("labels", [](LongestClass &c) { return W(new TestSheetsDialog(c.state, TestSheetsDialog::Mode::labels)); }),
        dialog("yrs", [](LongestClass &c) { return W(new BackupDialog(c.state)); }),
        dialog("yabgl", [](LongestClass &c) { return W(new ReconcileDialog(c.state)); }),
        dialog("yabdaten", [](LongestClass &c) { return W(new ReconcileSourceDialog(c.state, 0)); }),
    };
}
