#include "InChild.h"
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"

#include "core/document/VolvelleDocument.h"
#include "core/import/DelimitedText.h"
#include "core/import/ImportApplier.h"
#include "core/import/ImportReading.h"
#include "ui/import/ImportWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Timing::add;

constexpr int lines = 32767;
constexpr int fields = 20;

// The largest import a document takes, written as a spreadsheet writes it:
// a mark, CR LF, quotes where a field holds a comma, a quote or a line break.
QByteArray largestCsv()
{
    QByteArray csv("\xEF\xBB\xBF");
    csv.reserve(16 * 1024 * 1024);
    for (int line = 0; line < lines; ++line) {
        for (int field = 0; field < fields; ++field) {
            if (field > 0)
                csv += ',';
            switch (field % 5) {
            case 1:
                csv += "\"Item " + QByteArray::number(line) + ", part " + QByteArray::number(field) + '"';
                break;
            case 3:
                csv += field == 13 && line % 7 == 0 ? QByteArray() : QByteArray::number(line * 0.25 + field);
                break;
            case 4:
                csv += line % 50 == 0 ? "\"say \"\"two\"\"\r\nlines\"" : "plain";
                break;
            default:
                csv += QByteArray::number(line * fields + field);
            }
        }
        csv += "\r\n";
    }
    return csv;
}

// Decoding, splitting and applying, as Import Data does once the user confirms.
bool importInto(VolvelleDocument &document, const QByteArray &csv)
{
    // The document keeps what it holds; the text and the split are gone afterwards.
    DataSet data;
    LeftOut leftOut;
    ReadImport(DecodeDataFile(csv), {Separator::Comma, true, false}, data, leftOut);
    int curbox = 0;
    applyImport(document, planImport(document, data, curbox), curbox);
    return document.rows() == lines && document.columns() == fields;
}

void importLargest(benchmark::State &state)
{
    const QByteArray csv = largestCsv();
    bool ok = true;
    Timing::measure(state, [&] {
        VolvelleDocument document;
        document.resetToNew();
        ok = importInto(document, csv) && ok;
    });
    if (!ok)
        state.SkipWithError("the CSV did not import as 32767 x 20");
}

long residentKilobytes()
{
    long size = 0;
    long resident = -1;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident < 0 ? -1 : resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The most memory the import takes above what the process held before it,
// in megabytes; measured in a child so that nothing else this program did
// counts. The kernel's own high-water mark is not kept up to date while
// memory only grows, so a second thread samples the resident size instead.
double importPeakMegabytes(const QByteArray &csv)
{
    const long rise = RunInChild([&csv]() -> long {
        // Memory the parent freed but kept would take the import without a rise.
        ::malloc_trim(0);
        VolvelleDocument document;
        document.resetToNew();
        const long before = residentKilobytes();
        std::atomic<long> most{before};
        std::atomic<bool> done{false};
        std::thread sampler([&] {
            while (!done) {
                most = std::max(most.load(), residentKilobytes());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        const bool imported = importInto(document, csv);
        most = std::max(most.load(), residentKilobytes());
        done = true;
        sampler.join();
        return imported && before >= 0 ? most - before : -1;
    });
    return rise < 0 ? -1.0 : double(rise) / 1024.0;
}

void importPeakMemory(benchmark::State &state)
{
    const QByteArray csv = largestCsv();
    double peak = -1;
    for (auto _ : state) {
        peak = importPeakMegabytes(csv);
        if (peak < 0)
            state.SkipWithError("the child did not report its memory");
    }
    state.counters["peak_mb"] = peak;
}

// What the import command does before the person sees the dialog.
void showAsOpened(ImportWindow &dialog, const QString &text)
{
    dialog.setText(text);
    dialog.GuessSeparator();
    dialog.GuessHeaderLine();
    dialog.show();
}

// From creating the import dialog to its first picture with the file's first lines.
void dialogFirstLines(benchmark::State &state)
{
    const QString text = DecodeDataFile(largestCsv());
    bool shown = true;
    Timing::measure(state, [&] {
        ImportWindow dialog;
        showAsOpened(dialog, text);
        const QPixmap picture = dialog.grab();
        const auto *area = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TheText"));
        shown = shown && !picture.isNull() && area && area->blockCount() == ImportWindow::MaxShownLines;
        dialog.hide();
    });
    if (!shown)
        state.SkipWithError("the dialog did not show the file's first lines");
}

// From creating the dialog to its summary of the whole file, which it works
// out once it is shown.
void dialogSummary(benchmark::State &state)
{
    const QString text = DecodeDataFile(largestCsv());
    bool said = true;
    Timing::measure(state, [&] {
        ImportWindow dialog;
        showAsOpened(dialog, text);
        const auto *summary = dialog.findChild<QLabel *>(QStringLiteral("Summary"));
        QElapsedTimer waited;
        waited.start();
        while (summary && summary->text().isEmpty() && waited.elapsed() < 10000)
            QCoreApplication::processEvents();
        said = said && summary && summary->text().contains(QStringLiteral("32,767 rows of 20 columns"));
        dialog.hide();
    });
    if (!said)
        state.SkipWithError("the dialog did not sum up the whole file");
}

} // namespace

void registerImportBenchmarks(ResultTable &table)
{
    add("csv32767/import", importLargest);
    table.addRow({"csv 32767x20", "import: decode, split and apply", "csv32767/import"});
    add("csv32767/peak_memory", importPeakMemory);
    table.addRow({"csv 32767x20", "import's peak memory above the process", "csv32767/peak_memory"});
    add("csv32767/dialog_first_lines", dialogFirstLines);
    table.addRow({"csv 32767x20", "import dialog shows its first lines", "csv32767/dialog_first_lines"});
    add("csv32767/dialog_summary", dialogSummary);
    table.addRow({"csv 32767x20", "import dialog sums up the whole file", "csv32767/dialog_summary"});
}
