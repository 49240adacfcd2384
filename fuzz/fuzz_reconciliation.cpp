// The reconciliation's reading of a transfer folder. The input is split at the byte 0x1C into
// the files of a small program folder and transfer folder (see kParts); the first byte chooses
// the operation (bits 0-1), whether the transfer folder's grade list is named in capitals
// (bit 2), whether the sibling program is present (bit 3; its files are copied too), and the
// answers of the merge questions (bits 4-7). Whatever the files hold, the plan
// is made without a crash, every step names a file that is there, and the run carries it out
// without a crash; after a run that was not abandoned, every copy step and every merge the
// report does not name as left undone left both files byte for byte equal, every pair the
// report names as skipped or refused left both files as they were, and every file that was
// replaced was kept first ("Dieser PC" / "Abgleichpfad 1" of the folder of kept files).
#include "fuzztarget.h"

#include <QDateTime>
#include <QHash>

#include "platform/cancellingprompter.h"
#include "platform/memoryfileio.h"
#include "platform/paths.h"
#include "safety/reconciliation.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"

namespace {

const QString kHere = QStringLiteral("/mem/p/");
const QString kThere = QStringLiteral("/mem/t/");
constexpr char kSeparator = '\x1c';

struct Part
{
    const QString &folder;
    const char *name;
};
const Part kParts[] = {
    {kHere, "9a07.quk"}, {kHere, "m9a.n07"}, {kThere, "m9a.n07"}, {kThere, "d9a.n07"},
    {kHere, "plan.quc"}, {kThere, "9a07.quk"}, {kHere, "lehr.quc"}, {kHere, "q07.dbf"},
    {kThere, "LEHR.QUC"},
};

class BitChooser : public EntryChooser
{
public:
    explicit BitChooser(unsigned bits) : m_bits(bits) {}
    int askWhichEntry(const QString &, const QString &, const QString &, bool offerBoth) override
    {
        const int answer = int(m_bits >> (m_asked++ % 4)) & 1 ? source : here;
        return offerBoth && m_asked % 5 == 0 ? both : answer;
    }

private:
    unsigned m_bits;
    int m_asked = 0;
};

class QuietView : public ReconcileView
{
public:
    void showInfo(const QString &) override {}
};

class NoPause : public Pause
{
public:
    void wait(int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned flags = data[0];
    const QList<QByteArray> parts = fuzzBytes(data + 1, size - 1).split(kSeparator);
    MemoryFileIo files;
    QString error;
    files.makeFolder(QStringLiteral("/mem/p"), error);
    files.makeFolder(QStringLiteral("/mem/t"), error);
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(kParts)); ++i) {
        QString name = QString::fromLatin1(kParts[i].name);
        if (i == 2 && (flags & 4))
            name = name.toUpper();
        files.setFile(kParts[i].folder + name, parts[i]);
    }

    CancellingPrompter prompter;
    WorkingState state(prompter, files);
    state.programFolder = kHere;
    state.settings.schoolYear = QStringLiteral("07");
    state.classList = {QStringLiteral("9a")};
    state.transferPath = kThere;
    state.siblingPresent = (flags & 8) != 0;
    refreshCatalog(state);
    const auto operation = static_cast<ReconcileOperation>(flags % 4);
    const ReconcilePlan plan = planReconciliation(state, kThere, operation);
    FUZZ_CHECK(plan.reachable);
    for (const ReconcileStep &step : plan.steps) {
        FUZZ_CHECK(!step.file.isEmpty() && !step.sourceFile.isEmpty());
        switch (step.action) {
        case ReconcileStep::Action::toSource:
        case ReconcileStep::Action::same:
        case ReconcileStep::Action::merge:
            FUZZ_CHECK(files.exists(Paths::join(kHere, step.file)));
            break;
        case ReconcileStep::Action::toHere:
            FUZZ_CHECK(files.exists(Paths::join(kThere, step.sourceFile)));
            break;
        default:
            break;
        }
    }

    BitChooser chooser(flags >> 4);
    QuietView view;
    NoPause pause;
    ReconcileKeeper keeper(state, QDateTime({2007, 10, 1}, {8, 15, 30}));
    ReconcileReport report;
    QHash<QString, QByteArray> before;
    for (const QString &folder : {kHere, kThere}) {
        for (const QString &name : files.list(folder, {QStringLiteral("*")}))
            before.insert(folder + name, files.file(folder + name));
    }
    if (!runReconciliation(state, plan, 0, chooser, view, pause, keeper, report))
        return 0;

    auto named = [](const QStringList &lines, const QString &file) {
        for (const QString &line : lines) {
            if (line == file || line.startsWith(file + QLatin1Char(':')))
                return true;
        }
        return false;
    };
    auto unchanged = [&](const QString &path) {
        return before.contains(path) ? files.exists(path) && files.file(path) == before.value(path)
                                     : !files.exists(path);
    };
    for (const ReconcileStep &step : plan.steps) {
        const QString here = Paths::join(kHere, step.file);
        const QString there = Paths::join(kThere, step.sourceFile);
        const bool undone = named(report.skipped, step.file) || named(report.refused, step.file)
            || named(report.failed, step.file) || named(report.ignored, step.file);
        switch (step.action) {
        case ReconcileStep::Action::toSource:
        case ReconcileStep::Action::toHere:
        case ReconcileStep::Action::merge:
            if (!undone) {
                FUZZ_CHECK(files.exists(here) && files.exists(there));
                FUZZ_CHECK(files.file(here) == files.file(there));
            }
            break;
        case ReconcileStep::Action::refused:
        case ReconcileStep::Action::skip:
        case ReconcileStep::Action::same:
            FUZZ_CHECK(unchanged(here) && unchanged(there));
            break;
        case ReconcileStep::Action::unknown:
            break;
        }
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (unchanged(it.key()))
            continue;
        FUZZ_CHECK(!keeper.folder().isEmpty());
        const bool hereSide = it.key().startsWith(kHere);
        const QString kept = Paths::join(keeper.folder(), hereSide ? QStringLiteral("Dieser PC")
                                                                   : QStringLiteral("Abgleichpfad 1"))
            + QLatin1Char('/') + it.key().mid((hereSide ? kHere : kThere).size());
        FUZZ_CHECK(files.exists(kept) && files.file(kept) == it.value());
    }
    return 0;
}
