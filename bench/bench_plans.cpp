// Syllabus plans: listing a folder of 1,000 plan files against reading the first 256 bytes of
// each with QFile, and loading and saving one full plan against reading its bytes and replacing
// the file with them through the same atomic writer. Prints both ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "abortingprompter.h"
#include "recordingreporter.h"
#include "plans/syllabusplan.h"
#include "platform/fileio.h"

namespace {

constexpr int planFiles = 1000;

SyllabusPlan fullPlan()
{
    SyllabusPlan plan;
    for (int k = 1; k <= SyllabusPlan::entryCount; ++k) {
        plan.entry(k).title = QStringLiteral("Block %1: Brüche und Dezimalzahlen").arg(k);
        plan.entry(k).description = QStringLiteral("Kürzen, Erweitern, Vergleichen und Ordnen von Brüchen");
        plan.entry(k).remark = QStringLiteral("Physik: Messwerte\r\nFolien 3 bis 7, Arbeitsblatt");
    }
    return plan;
}

struct Bench
{
    QTemporaryDir listDir;
    QTemporaryDir planDir;
    AbortingPrompter prompter;
    QString planPath;

    Bench()
    {
        const QByteArray bytes = planFileBytes(fullPlan(), QStringLiteral("Mathematik 7"));
        for (int i = 0; i < planFiles; ++i) {
            QFile file(listDir.filePath(QStringLiteral("plan%1.qup").arg(i, 4, 10, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        planPath = planDir.filePath(QStringLiteral("mathe7.qup"));
        savePlan(prompter, FileIo::standard(), planPath, fullPlan(), QStringLiteral("Mathematik 7"));
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_ListPlans(benchmark::State &run)
{
    const QString folder = bench().listDir.path();
    for (auto _ : run)
        benchmark::DoNotOptimize(listPlans(FileIo::standard(), folder));
}
BENCHMARK(BM_ListPlans);

// The baseline: the same files found and their first 256 bytes read with QFile.
void BM_ReadFileHeads(benchmark::State &run)
{
    const QDir dir(bench().listDir.path());
    for (auto _ : run) {
        qsizetype total = 0;
        for (const QString &name : dir.entryList({QStringLiteral("*.qup")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                total += file.read(256).size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadFileHeads);

void BM_LoadAndSavePlan(benchmark::State &run)
{
    Bench &b = bench();
    for (auto _ : run) {
        SyllabusPlan plan;
        loadPlan(b.prompter, FileIo::standard(), b.planPath, plan);
        benchmark::DoNotOptimize(savePlan(b.prompter, FileIo::standard(), b.planPath, plan, plan.name));
    }
}
BENCHMARK(BM_LoadAndSavePlan);

// The baseline: the plan's bytes read whole and replaced through the same atomic writer.
void BM_RawReadAndAtomicWrite(benchmark::State &run)
{
    FileIo &files = FileIo::standard();
    const QString &path = bench().planPath;
    for (auto _ : run) {
        QByteArray bytes;
        QString error;
        bool done = files.readAll(path, bytes, error);
        auto replacement = files.beginReplace(path, error);
        done = done && replacement && replacement->write(bytes, error) && replacement->flush(error)
               && replacement->commit(error);
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_RawReadAndAtomicWrite);

// Keeps the time per iteration of every benchmark run.
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto &t = reporter.times;
    for (const char *name : {"BM_ListPlans", "BM_ReadFileHeads", "BM_LoadAndSavePlan", "BM_RawReadAndAtomicWrite"}) {
        if (!t.count(name))
            return 0; // a filtered run: no ratio
    }
    const double listing = t.at("BM_ListPlans") / t.at("BM_ReadFileHeads");
    const double loadSave = t.at("BM_LoadAndSavePlan") / t.at("BM_RawReadAndAtomicWrite");
    std::printf("listPlans / QFile heads = %.2f (limit 3)\n", listing);
    std::printf("load + save / raw read + atomic write = %.2f (limit 4)\n", loadSave);
    return listing <= 3.0 && loadSave <= 4.0 ? 0 : 1;
}
