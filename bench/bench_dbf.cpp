// dBASE files on the build disk: reading 20,000 records of 10 fields against reading the file
// raw and decoding it whole (limit 3); importing 1,200 records into 30 classes against 1,200
// atomic replacements of a 4 KB file (limit 2). Prints both ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "classes/classimport.h"
#include "classes/dbffile.h"
#include "platform/fileio.h"
#include "platform/prompter.h"
#include "platform/textcodec.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "recordingreporter.h"

namespace {

// Takes the closing message of an import; any other message is a fault of the benchmark's data.
class ImportPrompter : public Prompter
{
public:
    // Only the import's closing message is answered with Ok; every other text is printed and ends
    // the process.
    Answer ask(Icon, Buttons, const QString &, const QString &text, Answer) override
    {
        if (text.startsWith(QStringLiteral("Import beendet.")))
            return Answer::Ok;
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::abort();
    }
    void beep() override {}
    void processEvents() override {}
};

// Each layout entry must read name:type:length with three parts. For example, "KLASSE:C:14" gives
// the name KLASSE, type 'C' and length 14.
QByteArray dbfFile(int records, const QStringList &fieldLayout,
                   const std::function<QStringList(int)> &values)
{
    QList<DbfField> fields;
    for (const QString &layout : fieldLayout) {
        const QStringList parts = layout.split(QLatin1Char(':'));
        DbfField field;
        field.name = parts[0];
        // The field type is the first byte of the Latin-1 form of the middle part.
        field.type = parts[1].toLatin1().at(0);
        field.length = parts[2].toInt();
        fields << field;
    }
    QByteArray bytes;
    // The header is written first, and then one record per index is appended with the values that
    // values(i) returns, in the order of the layout.
    createDbfFile(fields, bytes);
    for (int i = 0; i < records; ++i)
        appendDbfRecord(bytes, dbfRecordData(fields, values(i)));
    return bytes;
}

struct Bench
{
    // The folder lies beside the executable rather than in the system's temporary folder, so the
    // files are on the build disk.
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + QStringLiteral("/bench_dbf-XXXXXX")};
    QString bigFile;
    QString importFile;
    QString smallFile;
    QString programFolder;

    Bench()
    {
        bigFile = dir.filePath(QStringLiteral("big.dbf"));
        importFile = dir.filePath(QStringLiteral("in/SKTRANS.DBF"));
        smallFile = dir.filePath(QStringLiteral("small.txt"));
        programFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        // The folders are made before the files are written, since the import file lives in the
        // "in" subfolder.
        QDir(dir.path()).mkpath(QStringLiteral("in"));
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        write(bigFile, dbfFile(20000,
            {QStringLiteral("ZUNAME_S:C:20"), QStringLiteral("VORNAME_S:C:20"),
             QStringLiteral("GESCHLECHT:C:1"), QStringLiteral("GEBURTSTAG:D:8"),
             QStringLiteral("STAATSANGE:C:10"), QStringLiteral("RELUNTER:C:3"),
             QStringLiteral("KLASSE:C:14"), QStringLiteral("STRASSE:C:30"),
             QStringLiteral("ORT:C:25"), QStringLiteral("TELEFON:C:15")},
            [](int i) {
                return QStringList{QStringLiteral("M\x81ller%1").arg(i), QStringLiteral("J\x81rgen"),
                                   QStringLiteral("m"), QStringLiteral("19950312"),
                                   QStringLiteral("D"), QStringLiteral("ev"),
                                   QStringLiteral("%1a").arg(5 + i % 5),
                                   QStringLiteral("Hauptstra\xe1" "e %1").arg(i),
                                   QStringLiteral("Musterstadt"), QStringLiteral("0711-%1").arg(i)};
            }));
        write(importFile, dbfFile(1200,
            {QStringLiteral("ZUNAME_S:C:20"), QStringLiteral("VORNAME_S:C:20"),
             QStringLiteral("GESCHLECHT:C:1"), QStringLiteral("GEBURTSTAG:D:8"),
             QStringLiteral("STAATSANGE:C:10"), QStringLiteral("RELUNTER:C:3"),
             QStringLiteral("KLASSE:C:14")},
            [](int i) {
                // The 1,200 records cycle through 30 classes, 40 each. The grade is 5 + klass / 6
                // and the letter is 'a' + klass % 6, so i = 7 gives "6b" and i = 29 gives "9f".
                const int klass = i % 30;
                return QStringList{QStringLiteral("Sch\x81ler%1").arg(i), QStringLiteral("Vorname"),
                                   i % 2 ? QStringLiteral("m") : QStringLiteral("w"),
                                   QStringLiteral("19950312"), QStringLiteral("D"),
                                   QStringLiteral("ev"),
                                   QStringLiteral("%1%2").arg(5 + klass / 6).arg(QChar(u'a' + klass % 6))};
            }));
        write(smallFile, QByteArray(4096, 'x'));
    }

    // Writes through the same begin, write and commit path as the atomic replacements it is
    // compared with. Any failing step prints the error and aborts the run.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QString error;
        auto replacement = FileIo::standard().beginReplace(path, error);
        // The conditions short-circuit: the write runs only when a replacement was begun, and the
        // commit only when the write succeeded.
        if (!replacement || !replacement->write(bytes, error) || !replacement->commit(error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
            std::abort();
        }
    }
};

// Built lazily on the first call, so the files are made once and shared by all four benchmarks.
Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_ReadDbfRecords(benchmark::State &run)
{
    for (auto _ : run) {
        // The reader is created inside the loop, so opening the file and reading its header are
        // timed as well.
        DbfReader reader(FileIo::standard(), bench().bigFile);
        QString error;
        bool done = reader.open(error) == DbfStatus::Ok;
        QStringList values;
        // Records are numbered from 1 up to the readable count. The loop stops at the first failed
        // open or read, and done then stays false.
        for (qint64 n = 1; done && n <= reader.table().readableRecords(); ++n)
            done = reader.readRecord(n, values, error);
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_ReadDbfRecords)->Unit(benchmark::kMillisecond);

// The baseline of reading: the whole file read raw and decoded at once.
void BM_RawReadAndDecode(benchmark::State &run)
{
    for (auto _ : run) {
        QByteArray bytes;
        QString error;
        FileIo::standard().readAll(bench().bigFile, bytes, error);
        benchmark::DoNotOptimize(TextCodec::decode(bytes));
    }
}
BENCHMARK(BM_RawReadAndDecode)->Unit(benchmark::kMillisecond);

void BM_ImportDbfStudents(benchmark::State &run)
{
    ImportPrompter prompter;
    for (auto _ : run) {
        // The preparation is left out of the time: the .quk files are removed and the class list
        // reloaded, so each import starts from the same folder.
        run.PauseTiming();
        QDir program(bench().programFolder);
        for (const QString &name : program.entryList({QStringLiteral("*.quk")}, QDir::Files))
            program.remove(name);
        WorkingState state(prompter);
        state.programFolder = bench().programFolder;
        state.settings.schoolYear = QStringLiteral("07");
        // Reloaded after the removal, so the state's class list matches what is now in the folder.
        reloadClassList(state);
        run.ResumeTiming();
        const ImportReport report =
            importDbfStudents(state, bench().importFile, presetAssignment(DbfPreset::Sktrans));
        benchmark::DoNotOptimize(report.done);
    }
}
// With a fixed iteration count the library adds "/iterations:2" to the run's name, which is why
// main looks it up under that name.
BENCHMARK(BM_ImportDbfStudents)->Unit(benchmark::kMillisecond)->Iterations(2);

// The baseline of the import: as many atomic replacements of a small file as records.
void BM_AtomicReplacements(benchmark::State &run)
{
    const QByteArray bytes(4096, 'y');
    for (auto _ : run) {
        // Makes as many replacements as the import has records.
        for (int i = 0; i < 1200; ++i)
            Bench::write(bench().smallFile, bytes);
    }
}
BENCHMARK(BM_AtomicReplacements)->Unit(benchmark::kMillisecond)->Iterations(2);

// Returns −1 when either run is missing or the baseline is not positive, which main reads as "no
// ratio". Otherwise, 90 ms against 40 ms gives 2.25.
double ratio(const std::map<std::string, double> &t, const std::string &measured,
             const std::string &baseline)
{
    const auto a = t.find(measured);
    const auto b = t.find(baseline);
    if (a == t.end() || b == t.end() || b->second <= 0)
        return -1;
    return a->second / b->second;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Stays true when neither ratio was measured, so a filtered run exits with 0.
    bool within = true;
    const double reading = ratio(reporter.times, "BM_ReadDbfRecords", "BM_RawReadAndDecode");
    if (reading >= 0) {
        std::printf("read 20,000 records / raw read + decode = %.2f (limit 3)\n", reading);
        within = within && reading <= 3.0;
    }
    const double importing =
        ratio(reporter.times, "BM_ImportDbfStudents/iterations:2", "BM_AtomicReplacements/iterations:2");
    if (importing >= 0) {
        std::printf("import of 1,200 records / 1,200 atomic replacements = %.2f (limit 2)\n",
                    importing);
        within = within && importing <= 2.0;
    }
    return within ? 0 : 1;
}
