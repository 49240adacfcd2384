#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "faultrun.h"
#include "gradefixture.h"
#include "grades/dynamicentrydialog.h"
#include "grades/dynamicparametersdialog.h"
#include "grades/dynamicpoints.h"
#include "platform/cancellingprompter.h"
#include "platform/fileio.h"
#include "recordingprintdevice.h"

namespace {

// Class 9a of three girls and two boys with grade list m9a.n07: test 1 of group 1 a written test,
// test 2 ("Mitarbeit", tenths) the dynamic point list after 4 counted lessons.
void fillDynamicList(WorkingState &state)
{
    state.settings.studentSortOrder = 1;
    state.activeClass = QStringLiteral("9a");
    state.gradeListFile = QStringLiteral("m9a.n07");
    GradeList &list = state.gradeList;
    list.title = QStringLiteral("Mathe");
    list.groups[1].name = QStringLiteral("Schriftlich");
    list.groups[1].weight = QStringLiteral("100%");
    list.groups[1].testCount = 2;
    list.groups[1].tests[1] = Test{QStringLiteral("KA 1"), QStringLiteral("1.10."), QStringLiteral("100%"), QStringLiteral("0")};
    list.groups[1].tests[2] = Test{QStringLiteral("Mitarbeit"), QStringLiteral("1.10."), QStringLiteral("100%"), QStringLiteral(" 2")};
    ClassRoster &roster = state.roster;
    roster.count = 5;
    const QList<int> written = {200, 300, -1, 250, 400};
    const QList<int> points = {4, 2, 3, 0, 1};
    startDynamicPointList(list, 2);
    list.dynAchievable = 4;
    for (int s = 1; s <= roster.count; ++s) {
        roster.students[s].nameField = QStringLiteral("%1Name%2, Vor%2").arg(s <= 3 ? QLatin1Char('f') : QLatin1Char('m')).arg(s);
        roster.students[s].studentNumber = QStringLiteral(" %1").arg(100 + s);
        list.cell(s, 1, 1).value = qint16(written[s - 1]);
        list.cell(s, 1, 2).value = qint16(points[s - 1]);
    }
    computeAllStudentAverages(state);
    computeClassAverages(state);
}

void putDynamicList(const QString &folder)
{
    CancellingPrompter quiet;
    WorkingState state(quiet, FileIo::standard());
    state.programFolder = folder + QLatin1Char('/');
    state.settings.schoolYear = QStringLiteral("07");
    fillDynamicList(state);
    saveGradeList(state);
}

struct DynamicContext
{
    RecordingPrintDevice printer;
};

QList<WritePath> writePaths()
{
    auto context = std::make_shared<DynamicContext>();
    const auto setUp = [context](WorkingState &state, FaultPrompter &) {
        fillDynamicList(state);
        state.printer = &context->printer;
        state.currentGroup = 1;
        state.currentTest = 2;
        return true;
    };
    // Done, as the user sees it, unless a file error prompt was given up: the dialogs close in
    // either case, and only the prompt tells.
    const auto notGivenUp = [](const FaultPrompter &prompter) { return prompter.gaveUp == 0; };
    return {
        {QStringLiteral("lesson counted"), putDynamicList, setUp,
         [notGivenUp](WorkingState &state, FaultPrompter &prompter) {
             DynEntryDialog dialog(state);
             showActive(&dialog);
             QTest::mouseClick(control<QLabel>(&dialog, QStringLiteral("lb(0)")), Qt::LeftButton);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
             QTest::mouseClick(control<QAbstractButton>(&dialog, QStringLiteral("ok")), Qt::LeftButton);
             return dialog.result() == QDialog::Accepted && notGivenUp(prompter);
         }},
        {QStringLiteral("parameters taken"), putDynamicList, setUp,
         [notGivenUp](WorkingState &state, FaultPrompter &prompter) {
             DynParametersDialog dialog(state);
             showActive(&dialog);
             control<QLineEdit>(&dialog, QStringLiteral("txt(4)"))->setText(QStringLiteral("2"));
             control<QLineEdit>(&dialog, QStringLiteral("txt(5)"))->setText(QStringLiteral("30"));
             QTest::mouseClick(control<QAbstractButton>(&dialog, QStringLiteral("ok")), Qt::LeftButton);
             return dialog.result() == QDialog::Accepted && notGivenUp(prompter);
         }},
        {QStringLiteral("converted into grades"), putDynamicList, setUp,
         [notGivenUp](WorkingState &state, FaultPrompter &prompter) {
             prompter.questions.append({QStringLiteral("in Noten umgerechnet werden?"), Prompter::Answer::Yes});
             DynParametersDialog dialog(state);
             showActive(&dialog);
             control<QCheckBox>(&dialog, QStringLiteral("chk"))->setChecked(true);
             QTest::mouseClick(control<QAbstractButton>(&dialog, QStringLiteral("ok")), Qt::LeftButton);
             return dialog.result() == QDialog::Accepted && state.gradeList.dynTest == 0 && notGivenUp(prompter);
         }},
    };
}

} // namespace

// Every file step of saving the dynamic point list fails in turn, once or for good, and the user
// answers Retry or Cancel: the grade list is its previous or its new version, nothing else is
// left in the folder, and a save that was given up is shown at its prompt.
class TestDynamicFaults : public WritePathFaultsTest
{
    Q_OBJECT

public:
    TestDynamicFaults() : WritePathFaultsTest(writePaths) {}
};

QTEST_MAIN(TestDynamicFaults)
#include "test_dynamicfaults.moc"
