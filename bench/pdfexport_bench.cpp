// Exporting the program's two-page report to a PDF file, the way printing
// to a file does: fonts looked up, every sheet drawn, the file written.
#include "reportfixture.h"

#include "exportfilter.h"
#include "fontlocator.h"
#include "ufrxPDFExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class FixedFileDialogs : public IDialogService {
public:
    explicit FixedFileDialogs(QString path)
        : m_path(std::move(path))
    {
    }
    void showMessage(MessageKind, const QString&) override { }
    bool askYesNo(const QString&) override { return false; }
    std::optional<QString> inputQuery(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> getOpenFileName(const QString&) override { return {}; }
    std::optional<QString> getSaveFileName(const QString&, const QString&, const QString&, bool) override
    {
        return m_path;
    }

private:
    QString m_path;
};

// A catalogue series picture at `width` pixels.
QImage seriesPicture(int width)
{
    const QImage shipped(QStringLiteral(TENVIK_SERIES_PICTURE));
    return shipped.scaledToWidth(width, Qt::SmoothTransformation);
}

void exportRepeatedly(benchmark::State& state, bench::ReportPrint& print, int pictureWidth)
{
    print.fill();
    print.layout.frxReport()
        .find<report::PictureView>(QStringLiteral("BatteryImage"))
        ->setPicture(seriesPicture(pictureWidth));
    print.layout.frxReport().PrepareReport();
    const report::PreparedReport& prepared = print.layout.frxReport().prepared();

    // The file goes to memory where the machine has it: the disk's flush
    // of a complete file is the machine's time, not the export's.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir dir((QFileInfo(memory).isDir() ? memory : QDir::tempPath()) + QStringLiteral("/tenvik-bench-XXXXXX"));
    FixedFileDialogs dialogs(dir.filePath(QStringLiteral("informe.pdf")));
    for (auto _ : state) {
        TfrxPDFExport filter(dialogs);
        filter.Title = QStringLiteral("Informe TENVIK versión 7");
        filter.Version = QStringLiteral("7.1.0");
        filter.Author = QStringLiteral("Orvel Energía");
        filter.Creator = QStringLiteral("Orvel Energía");
        report::runExport(prepared, filter);
    }
}

} // namespace

// The report of 24 monthly periods, its chart and a series picture of
// state.range(0) pixels' width (the shipped catalogue's are 96).
static void BM_ExportTheReport(benchmark::State& state)
{
    bench::ReportPrint print;
    exportRepeatedly(state, print, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ExportTheReport)->Arg(96)->Arg(600)->Unit(benchmark::kMillisecond);

// The same report on a Pashto desktop, for a customer whose names hold
// letters Liberation Sans lacks: every figure's decimal separator "٫" and
// those letters come from another installed font (DejaVu Sans on a plain
// Debian machine), embedded beside the report's own.
static void BM_ExportTheReportNeedingAFallbackFont(benchmark::State& state)
{
    const QLocale desktop;
    QLocale::setDefault(QLocale(QLocale::Pashto, QLocale::Afghanistan));
    {
        bench::ReportPrint print;
        print.project.setBusinessName(QStringLiteral("Nguyễn Thị Hồng"));
        print.project.setUserName(QStringLiteral("Әлия Жұмабаева"));
        exportRepeatedly(state, print, 96);
    }
    QLocale::setDefault(desktop);
}
BENCHMARK(BM_ExportTheReportNeedingAFallbackFont)->Unit(benchmark::kMillisecond);

// The first look-up of the installed fonts that stand in for a character
// the report's fonts lack, a new character each time (the Latin letters
// with two accents of Vietnamese names, in italics): what an export of a
// report with such names adds once per character and run, on the
// machine's own fonts.
static void BM_FirstFallbackLookup(benchmark::State& state)
{
    char32_t next = 0x1EA0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pdf::fallbackFiles(next++, false, true));
}
BENCHMARK(BM_FirstFallbackLookup)->Iterations(80)->Unit(benchmark::kMicrosecond);
