#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "classes/classfile.h"
#include "state/settings.h"
#include "state/settingsfile.h"
#include "state/workingstate.h"
#include "faultrun.h"
#include "grades/gradelistfile.h"
#include "print/labellayoutdialog.h"
#include "print/namelist.h"
#include "print/overallcsv.h"
#include "testfiles.h"

namespace {

void putWorkedExample(const QString &folder)
{
    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("gradelist-worked")), folder);
}

// The worked example loaded: settings, class 9a and its grade list m9a.n07.
bool openWorkedExample(WorkingState &state, FaultPrompter &)
{
    loadSettings(state);
    state.activeClass = QStringLiteral("9a");
    state.gradeListFile = QStringLiteral("m9a.n07");
    return state.dialogResult == 0 && loadClass(state) && loadGradeList(state);
}

bool saveLayout(WorkingState &state, FaultPrompter &)
{
    NameListLayout layout;
    layout.texts = {QStringLiteral("12"), QStringLiteral("7,5"), QStringLiteral("30"), QStringLiteral("15"),
                    QStringLiteral("90")};
    layout.numbered = true;
    return saveNameListLayout(state, layout);
}

QString csvPath(const WorkingState &state)
{
    return state.programFile(QStringLiteral("Ausdrucke/Gesamtliste 9a.csv"));
}

QList<WritePath> writePaths()
{
    return {
        {QStringLiteral("var.quc new"), putWorkedExample, openWorkedExample, saveLayout},
        {QStringLiteral("var.quc replaced"),
         [](const QString &folder) {
             putWorkedExample(folder);
             TestFiles::writeLines(folder + QStringLiteral("/var.quc"),
                                   {QStringLiteral("15"), QStringLiteral("6,3"), QStringLiteral("33"),
                                    QStringLiteral("10"), QStringLiteral("80"), QStringLiteral(" 0 ")});
         },
         openWorkedExample, saveLayout},
        {QStringLiteral("overall list CSV new"),
         [](const QString &folder) {
             putWorkedExample(folder);
             QDir(folder).mkdir(QStringLiteral("Ausdrucke"));
         },
         openWorkedExample,
         [](WorkingState &state, FaultPrompter &) { return OverallCsv::write(state, csvPath(state)); }},
        {QStringLiteral("overall list CSV replaced"),
         [](const QString &folder) {
             putWorkedExample(folder);
             QDir(folder).mkdir(QStringLiteral("Ausdrucke"));
             TestFiles::writeBytes(folder + QStringLiteral("/Ausdrucke/Gesamtliste 9a.csv"), "alt;1\r\n");
         },
         openWorkedExample,
         [](WorkingState &state, FaultPrompter &) { return OverallCsv::write(state, csvPath(state)); }},
        // The label layout has no file of its own: the dialog stores it in the settings.
        {QStringLiteral("label layout in initn2.quc"), putWorkedExample, openWorkedExample,
         [](WorkingState &state, FaultPrompter &) {
             LabelLayoutDialog dialog(state);
             dialog.show();
             const QStringList values = {QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("80"),
                                         QStringLiteral("30,5"), QStringLiteral("2"), QStringLiteral("4")};
             for (int i = 0; i < values.size(); ++i)
                 dialog.findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(i))->setText(values[i]);
             QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
             return dialog.result() == QDialog::Accepted && state.dialogResult == 0;
         }},
    };
}

} // namespace

// Every file step of writing the name-list layout "var.quc", the overall list as a table and the
// label layout fails in turn, once or for good, and the user answers Retry or Cancel: the file is its
// previous or its new version, nothing else is left in the folder, and a write given up is never
// reported as done.
class TestPrintFaults : public WritePathFaultsTest
{
    Q_OBJECT

public:
    TestPrintFaults() : WritePathFaultsTest(writePaths) {}
};

QTEST_MAIN(TestPrintFaults)
#include "test_printfaults.moc"
