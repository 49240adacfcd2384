// The SK-Zeugnis export on the build disk: appending the 40 records of a class to an export
// file of 60,000 records (read whole, built in memory, replaced atomically) against copying that
// file with the program's atomic copy (limit 1.5). Prints the ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "classes/dbffile.h"
#include "final/finalgrades.h"
#include "final/reportexport.h"
#include "platform/fileio.h"
#include "platform/prompter.h"
#include "state/workingstate.h"
#include "recordingreporter.h"

namespace {

// Any message is a fault of the benchmark's data.
class SilentPrompter : public Prompter
{
public:
    Answer ask(Icon, Buttons, const QString &, const QString &text, Answer) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::abort();
    }
    void beep() override {}
    void processEvents() override {}
};

struct Bench
{
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + QStringLiteral("/bench_export-XXXXXX")};
    QString medium;
    QString exportFile;
    QString copyTarget;
    QByteArray original;

    Bench()
    {
        medium = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("SK-Export/SKNV-Noten"));
        exportFile = dir.filePath(QStringLiteral("SK-Export/SKNV-Noten/ZEUG_EXP.DBF"));
        copyTarget = dir.filePath(QStringLiteral("copy.dbf"));
        const QList<DbfField> fields = skExportFields();
        createDbfFile(fields, original);
        const SkExportRequest request{medium, QStringLiteral("RS07B"), QStringLiteral("Mathematik"),
                                      QStringLiteral("Ganze Noten")};
        for (int i = 0; i < 60000; ++i) {
            appendDbfRecord(original, dbfRecordData(fields, skExportValues(
                request, {QStringLiteral("M\u00fcller%1").arg(i), QStringLiteral("Anna")}, QStringLiteral("2-3"))));
        }
        restore();
    }

    void restore() const
    {
        QString error;
        auto replacement = FileIo::standard().beginReplace(exportFile, error);
        if (!replacement || !replacement->write(original, error) || !replacement->commit(error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(exportFile), qPrintable(error));
            std::abort();
        }
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_AppendClassToExport(benchmark::State &run)
{
    SilentPrompter prompter;
    WorkingState state(prompter);
    FinalGradeSheet sheet;
    state.roster.count = 40;
    for (int s = 1; s <= 40; ++s) {
        state.roster.students[s].nameField = QStringLiteral("mSch\u00fcler%1, Kim").arg(s);
        sheet.rows[s - 1].rowStudent = s;
        sheet.rows[s - 1].finalGradeText = QStringLiteral("2-3");
    }
    NameTest test;
    test.build(state.roster, {}, false);
    const SkExportRequest request{bench().medium, QStringLiteral("RS07B"), QStringLiteral("Mathematik"),
                                  QStringLiteral("Ganze Noten")};
    // Each append starts from the file of 60,000 records: appended to one another, the records
    // of a long run would pass the 65,535 a dBASE file can count, and the export would rightly
    // refuse the file.
    for (auto _ : run) {
        run.PauseTiming();
        bench().restore();
        run.ResumeTiming();
        const SkExportResult result = exportSkGrades(state, sheet, test, request, true);
        if (!result.done || result.inFile != 60040)
            std::abort();
    }
    bench().restore();
}
BENCHMARK(BM_AppendClassToExport)->Unit(benchmark::kMillisecond);

// The baseline: the file copied with the program's atomic copy.
void BM_CopyExportFile(benchmark::State &run)
{
    for (auto _ : run) {
        QString error;
        benchmark::DoNotOptimize(FileIo::standard().copy(bench().exportFile, bench().copyTarget, error));
    }
}
BENCHMARK(BM_CopyExportFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto append = reporter.times.find("BM_AppendClassToExport");
    const auto copy = reporter.times.find("BM_CopyExportFile");
    if (append == reporter.times.end() || copy == reporter.times.end() || copy->second <= 0)
        return 0;
    const double ratio = append->second / copy->second;
    std::printf("append 40 records to 60,000 / atomic copy of the file = %.2f (limit 1.5)\n", ratio);
    return ratio <= 1.5 ? 0 : 1;
}
