// The syllabus plan file "*.qup": any content loads without a crash (a short file as far as it
// goes), the plan list shows the same name as the loaded plan, moving blocks keeps 30 of them,
// and a plan saves and loads again to the same plan. The writer stores every line break of a
// description or remark as CR LF (a lone line feed read from a file comes back as CR LF), so
// the first comparison takes the texts with their breaks made CR LF; from the first save on the
// file stays byte for byte the same.
#include "fuzztarget.h"

#include "plans/syllabusplan.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");
const QString kPath = QStringLiteral("/mem/mathe7.qup");

QString crLfBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

bool samePlan(const SyllabusPlan &a, const SyllabusPlan &b, bool breaksNormalised)
{
    if (a.name != b.name)
        return false;
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        const SyllabusEntry &x = a.entry(k);
        const SyllabusEntry &y = b.entry(k);
        if (x.title != y.title)
            return false;
        if (breaksNormalised
                ? crLfBreaks(x.description) != y.description || crLfBreaks(x.remark) != y.remark
                : x.description != y.description || x.remark != y.remark)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    files.setFile(kPath, fuzzBytes(data, size));
    CancellingPrompter prompter;
    SyllabusPlan plan;
    int lines = -1;
    const PlanLoad load = loadPlan(prompter, files, kPath, plan, &lines);
    FUZZ_CHECK(load != PlanLoad::Failed);
    FUZZ_CHECK(lines >= 0 && lines <= SyllabusPlan::fileLines);
    FUZZ_CHECK((load == PlanLoad::Complete) == (lines == SyllabusPlan::fileLines));
    for (QChar c : plan.name)
        FUZZ_CHECK(isPlanTitleCharacter(c));
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        for (QChar c : plan.entry(k).title)
            FUZZ_CHECK(isPlanTitleCharacter(c));
        FUZZ_CHECK(!entryLine(plan, k).contains(QLatin1Char('\n')));
    }

    const QList<PlanListing> listed = listPlans(files, kFolder);
    FUZZ_CHECK(listed.size() == 1 && listed.first().name == plan.name);

    FUZZ_CHECK(savePlan(prompter, files, kPath, plan, plan.name));
    const QByteArray written = files.file(kPath);
    SyllabusPlan second;
    FUZZ_CHECK(loadPlan(prompter, files, kPath, second, &lines) == PlanLoad::Complete);
    FUZZ_CHECK(samePlan(plan, second, true));
    FUZZ_CHECK(planFileBytes(second, second.name) == written);
    SyllabusPlan third;
    FUZZ_CHECK(parsePlanFile(written, third) == SyllabusPlan::fileLines);
    FUZZ_CHECK(samePlan(second, third, false));

    // Cutting a block and putting it back leaves the plan as it was.
    const int k = size > 0 ? data[0] % SyllabusPlan::entryCount + 1 : 1;
    SyllabusEntry clipboard;
    SyllabusPlan moved = third;
    cutEntry(moved, k, clipboard);
    FUZZ_CHECK(!moved.entry(SyllabusPlan::entryCount).hasText());
    FUZZ_CHECK(pasteEntry(moved, k, clipboard));
    FUZZ_CHECK(!clipboard.hasText());
    FUZZ_CHECK(samePlan(moved, third, false));
    return 0;
}
