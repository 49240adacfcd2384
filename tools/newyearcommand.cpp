/*
 * Prints the plan for starting a new school year in a program folder as tab-separated lines.
 * runNewYear checks that the answer is keep or delete, opens the folder and asks planNewSchoolYear
 * for the plan. It then prints the years, the safety folder, copies, classes, pictures, deletions,
 * kept files and skipped sources in that order. The answer only chooses which deletions are asked
 * for. A refusal from the planner is printed on one line and ends with exitProblem.
 */
#include <QFileInfo>

#include "safety/newschoolyear.h"
#include "state/workingstate.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

QString where(int source)
{
    // Source 0 is printed as "."; any other source is printed as its number.
    return source == 0 ? QStringLiteral(".") : QString::number(source);
}

QString line(const QStringList &items)
{
    return items.join(QLatin1Char('\t'));
}

void printFiles(const QString &kind, const QList<NewYearFile> &files)
{
    for (const NewYearFile &file : files)
        printLine(line({kind, where(file.where), file.name}));
}

void printClass(const NewYearClass &cls)
{
    // Leaving and group classes print a single skip line and return; only carried classes go on to
    // the carry and number lines.
    switch (cls.kind) {
    case NewYearClass::Kind::Leaving:
        printLine(line({QStringLiteral("skip"), cls.oldDesignation, QStringLiteral("leaving")}));
        return;
    case NewYearClass::Kind::Group:
        printLine(line({QStringLiteral("skip"), cls.oldDesignation, QStringLiteral("group")}));
        return;
    case NewYearClass::Kind::Carried:
        break;
    }
    printLine(line({QStringLiteral("carry"), cls.oldDesignation, cls.newDesignation,
                    QString::number(cls.roster.count),
                    cls.replacesFile ? QStringLiteral("replace") : QStringLiteral("create")}));
    // Roster positions are 1-based and oldNumbers is 0-based, so position s takes entry s-1;
    // value() gives an empty text when the list is shorter.
    for (int s = 1; s <= cls.roster.count; ++s) {
        const StudentRecord &record = cls.roster.students[s];
        // Each number line pairs the old number with the trimmed new student number and the name
        // field without its first character.
        printLine(line({QStringLiteral("number"), cls.newDesignation, cls.oldNumbers.value(s - 1),
                        record.studentNumber.trimmed(), record.nameField.mid(1)}));
    }
}

} // namespace

int runNewYear(const QStringList &arguments)
{
    const QString answer = arguments[1];
    if (answer != QLatin1String("keep") && answer != QLatin1String("delete")) {
        printError(QStringLiteral("Die Antwort muss keep oder delete sein."));
        return exitUsage;
    }
    RecordingPrompter prompter(true);
    auto state = openProgramFolder(prompter, arguments[0]);
    if (!state)
        return exitProblem;
    const NewYearPlan plan = planNewSchoolYear(*state);
    if (!plan.refusal.isEmpty()) {
        // Line breaks in the refusal become spaces, so it stays on one line.
        printError(QString(plan.refusal).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return exitProblem;
    }
    printLine(line({QStringLiteral("year"), plan.oldYear, plan.newYear}));
    printLine(line({QStringLiteral("safety"), QFileInfo(plan.safetyFolder).fileName()}));
    printFiles(QStringLiteral("copy"), plan.safetyCopy);
    for (const NewYearClass &cls : plan.classes)
        printClass(cls);
    for (const NewYearPicture &picture : plan.pictures) {
        printLine(line({QStringLiteral("picture"), picture.oldName,
                        picture.newName.isEmpty() ? QStringLiteral("-") : picture.newName}));
    }
    // deletions() gets true only for the delete answer, so keep and delete can list different
    // files here.
    printFiles(QStringLiteral("delete"), plan.deletions(answer == QLatin1String("delete")));
    printFiles(QStringLiteral("keep"), plan.notOwnFiles);
    for (const SkippedSource &source : plan.skippedSources) {
        printLine(line({QStringLiteral("source"), QString::number(source.number), source.path,
                        source.reason == SkippedSource::Reason::Unreadable
                            ? QStringLiteral("unreadable")
                            : QStringLiteral("program-folder")}));
    }
    // Once a plan is printed, the run ends with exitOk.
    return exitOk;
}
