#include <QLineEdit>
#include <QTest>

#include <memory>

#include "state/workingstate.h"
#include "faultrun.h"
#include "plans/syllabusplan.h"
#include "plans/timetable.h"
#include "plans/timetablewindow.h"
#include "platform/textcodec.h"
#include "testfiles.h"

namespace {

void writePlan(const QString &path, const QString &name, int filled)
{
    QStringList lines{name};
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        if (k <= filled)
            lines << QStringLiteral("Block %1").arg(k) << QStringLiteral("Inhalt %1").arg(k) << QString();
        else
            lines << QString() << QString() << QString();
    }
    TestFiles::writeLines(path, lines);
}

// What the write paths share between setting up and writing.
struct PlanContext
{
    SyllabusPlan plan;
    std::unique_ptr<TimetableWindow> window;
};

QList<WritePath> writePaths()
{
    auto context = std::make_shared<PlanContext>();
    const auto timetableWindow = [context](WorkingState &state, FaultPrompter &) {
        context->window = std::make_unique<TimetableWindow>(state);
        return true;
    };
    // Types into three boxes and saves; done when the window says it saved.
    const auto saveTimetable = [context](WorkingState &, FaultPrompter &) {
        for (const int box : {0, 10, 44})
            context->window->findChild<QLineEdit *>(QStringLiteral("txt(%1)").arg(box))->setText(QStringLiteral("Mä %1").arg(box));
        const bool saved = context->window->save();
        context->window.reset();
        return saved;
    };
    return {
        {QStringLiteral("syllabus plan replaced"),
         [](const QString &folder) { writePlan(folder + QStringLiteral("/mathe7.qup"), QStringLiteral("Mathematik 7"), 12); },
         [context](WorkingState &state, FaultPrompter &prompter) {
             context->plan = SyllabusPlan();
             return loadPlan(prompter, state.files, state.programFile(QStringLiteral("mathe7.qup")), context->plan)
                 == PlanLoad::Complete;
         },
         [context](WorkingState &state, FaultPrompter &prompter) {
             context->plan.entry(3).title = QStringLiteral("Brüche");
             context->plan.entry(30).remark = QStringLiteral("zwei\nZeilen");
             return savePlan(prompter, state.files, state.programFile(QStringLiteral("mathe7.qup")), context->plan,
                             QStringLiteral("Mathematik 7"));
         }},
        {QStringLiteral("new syllabus plan"),
         [](const QString &folder) { writePlan(folder + QStringLiteral("/bio5.qup"), QStringLiteral("Biologie 5"), 3); },
         {},
         [](WorkingState &state, FaultPrompter &prompter) {
             SyllabusPlan plan;
             plan.fileName = QStringLiteral("neu7.qup");
             return savePlan(prompter, state.files, state.programFile(plan.fileName), plan, QStringLiteral("Neu 7"));
         }},
        {QStringLiteral("timetable new"), [](const QString &) {}, timetableWindow, saveTimetable},
        {QStringLiteral("timetable replaced"),
         [](const QString &folder) {
             QStringList lines;
             for (int i = 0; i < Timetable::count; ++i)
                 lines << QStringLiteral("Alt %1").arg(i);
             TestFiles::writeLines(folder + QStringLiteral("/plan.quc"), lines);
         },
         timetableWindow, saveTimetable},
    };
}

} // namespace

// Every file step of saving syllabus plans and the timetable fails in turn, once or for good,
// and the user answers Retry or Cancel: the file is its previous or its new version, nothing
// else is left in the folder, and a save given up is never reported as done.
class TestPlanFaults : public WritePathFaultsTest
{
    Q_OBJECT

public:
    TestPlanFaults() : WritePathFaultsTest(writePaths) {}
};

QTEST_MAIN(TestPlanFaults)
#include "test_planfaults.moc"
