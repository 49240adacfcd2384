/*
 * Prints syllabus plans and the timetable of a program folder as tab-separated lines. A FILE of
 * "-" lists every plan with its name. A .qup name prints one plan's name and entries, and plan.quc
 * prints every period of the timetable. All texts pass through escaped, so each record stays on
 * one line. Names with folder parts are refused before any file is read.
 */
#include <QDir>

#include "plans/syllabusplan.h"
#include "plans/timetable.h"
#include "platform/fileio.h"
#include "toolcommands.h"
#include "toolsupport.h"

namespace {

using namespace ToolSupport;

// A text on one output line: line breaks (CR LF, a lone CR or LF) as \n, tabs as \t,
// backslashes doubled.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR followed by LF counts as one break: the LF is skipped, so CR LF gives a single \n,
        // the same as a lone CR or LF.
        if (c == u'\r') {
            out += QStringLiteral("\\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c == u'\\') {
            // Doubling backslashes keeps a text that really contains backslash-n apart from an
            // escaped line break.
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out;
}

int showPlanList(const QString &folder)
{
    for (const PlanListing &plan : listPlans(FileIo::standard(), folder))
        printLine(plan.fileName + QLatin1Char('\t') + escaped(plan.name));
    return exitOk;
}

int showPlan(const QString &folder, const QString &file)
{
    CancellingPrompter prompter(true);
    SyllabusPlan plan;
    int lines = 0;
    // lines receives how many lines of the file were read; it decides below how much of a partly
    // read plan is printed.
    const PlanLoad result = loadPlan(prompter, FileIo::standard(), QDir(folder).filePath(file), plan, &lines);
    if (result == PlanLoad::Failed)
        return exitProblem;
    // The name line, numbered 00, needs at least one line read.
    if (lines >= 1)
        printLine(QStringLiteral("00\t") + escaped(plan.name));
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        // Entry k is printed only when at least 2 + 3(k-1) lines were read; with 5 lines, entries
        // 1 and 2 print, and entry 3, which needs 8, stops the loop.
        if (lines < 2 + 3 * (k - 1))
            break;
        const SyllabusEntry &e = plan.entry(k);
        // The entry number is padded to two digits with zeros, as 01, 02 and so on.
        printLine(QStringLiteral("%1\t").arg(k, 2, 10, QLatin1Char('0')) + escaped(e.title)
                  + QLatin1Char('\t') + escaped(e.description) + QLatin1Char('\t') + escaped(e.remark));
    }
    // Anything but a complete load is exitProblem, even after the readable part was printed.
    return result == PlanLoad::Complete ? exitOk : exitProblem;
}

int showTimetable(const QString &folder)
{
    CancellingPrompter prompter(true);
    Timetable timetable;
    int lines = 0;
    const TimetableLoad result = loadTimetable(prompter, FileIo::standard(), folder, timetable, &lines);
    if (result == TimetableLoad::Unreadable)
        return exitProblem;
    // i / periods picks the day and i % periods + 1 the period; with six periods a day, i = 7 is
    // the second day, period 2.
    for (int i = 0; i < Timetable::count; ++i)
        printLine(Timetable::dayName(i / Timetable::periods) + QLatin1Char('\t')
                  + QString::number(i % Timetable::periods + 1) + QLatin1Char('\t')
                  + escaped(timetable.texts[std::size_t(i)]));
    // A short file is a timetable whose last periods are empty, as the window shows it; the
    // tool only notes it.
    if (result == TimetableLoad::Read && lines < Timetable::count)
        printError(QStringLiteral("Der Stundenplan plan.quc ist unvollständig; die übrigen Stunden sind leer."));
    // Only an unreadable timetable fails; a short one still ends with exitOk after the note.
    return exitOk;
}

bool isPlainFileName(const QString &name)
{
    // Empty names, "." and "..", and anything containing '/', '\' or ':' are refused, so the name
    // cannot reach outside the given folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1Char(':'));
}

} // namespace

int runPlan(const QStringList &arguments)
{
    const QString &folder = arguments[0];
    const QString &file = arguments[1];
    // "-" lists the plans instead of naming a file.
    if (file == QLatin1String("-"))
        return showPlanList(folder);
    if (!isPlainFileName(file)) {
        printError(QStringLiteral("Keine Dateibezeichnung: ") + file);
        return exitUsage;
    }
    // The .qup ending and plan.quc are both matched ignoring case.
    if (file.endsWith(QLatin1String(".qup"), Qt::CaseInsensitive))
        return showPlan(folder, file);
    if (file.compare(QLatin1String("plan.quc"), Qt::CaseInsensitive) == 0)
        return showTimetable(folder);
    printError(QStringLiteral("Weder ein Stoffplan (.qup) noch der Stundenplan (plan.quc): ") + file);
    return exitUsage;
}
