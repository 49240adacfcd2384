// The timetable "plan.quc": any content loads without a crash into at most 45 period texts with
// no line break in them, and what loads saves and loads again to the same timetable. The writer
// turns a line break inside a text into a blank, so the first comparison takes the texts as a
// timetable box holds them (`cleanPeriodText`); from the first save on the file stays the same.
#include "fuzztarget.h"

#include "plans/timetable.h"
#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"

namespace {

const QString kFolder = QStringLiteral("/mem/");

bool sameTexts(const Timetable &a, const Timetable &b, bool cleaned)
{
    for (int i = 0; i < Timetable::count; ++i) {
        const QString &x = a.texts[std::size_t(i)];
        const QString &y = b.texts[std::size_t(i)];
        if (cleaned ? cleanPeriodText(x) != y : x != y)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MemoryFileIo files;
    files.setFile(timetablePath(kFolder), fuzzBytes(data, size));
    CancellingPrompter prompter;
    Timetable first;
    int lines = -1;
    FUZZ_CHECK(loadTimetable(prompter, files, kFolder, first, &lines) == TimetableLoad::Read);
    FUZZ_CHECK(lines >= 0 && lines <= Timetable::count);
    for (int i = lines; i < Timetable::count; ++i)
        FUZZ_CHECK(first.texts[std::size_t(i)].isEmpty());

    FUZZ_CHECK(saveTimetable(prompter, files, kFolder, first));
    const QByteArray written = files.file(timetablePath(kFolder));
    Timetable second;
    FUZZ_CHECK(loadTimetable(prompter, files, kFolder, second, &lines) == TimetableLoad::Read);
    FUZZ_CHECK(lines == Timetable::count);
    FUZZ_CHECK(sameTexts(first, second, true));
    for (const QString &text : second.texts)
        FUZZ_CHECK(!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')));

    FUZZ_CHECK(saveTimetable(prompter, files, kFolder, second));
    FUZZ_CHECK(files.file(timetablePath(kFolder)) == written);
    Timetable third;
    FUZZ_CHECK(parseTimetableFile(written, third) == Timetable::count);
    FUZZ_CHECK(sameTexts(second, third, false));
    return 0;
}
