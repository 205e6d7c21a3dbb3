#include "InChild.h"
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/geometry/TwoDConverter.h"
#include "core/import/DataSet.h"
#include "core/import/ImportApplier.h"
#include "core/render/LayerRenderer.h"

#include <QTemporaryDir>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Timing::add;

constexpr int canvasSize = 516;
constexpr int mostRows = 32767;

// The largest table a file holds, every cell empty, its boxes placed as an
// import of that many columns places them.
DocumentContents emptyTable(int columns)
{
    VolvelleDocument document;
    DataSet data;
    data.nrows = 1;
    data.ncolumns = columns;
    data.data = QStringList(columns, QStringLiteral("x"));
    int curbox = -1;
    applyImport(document, planImport(document, data, curbox), curbox);
    DocumentContents contents = document.contents();
    contents.rows.assign(size_t(mostRows), QStringList(columns, QString()));
    return contents;
}

bool saveTable(int columns, const QString &path)
{
    return VolvelleFile::save(emptyTable(columns), path).status == VolvelleFile::SaveStatus::Saved;
}

// Opening as the application does: read the file, then show it in a window's document.
bool openInto(VolvelleDocument &document, const QString &path)
{
    const VolvelleFile::OpenResult opened = VolvelleFile::open(path, document.contents());
    if (opened.status != VolvelleFile::OpenStatus::Opened)
        return false;
    document.replaceContents(opened.contents, opened.backimage);
    return true;
}

// A click at the middle of a box's outline: hit testing, then the canvas
// repaint that shows the box selected.
bool clickBox(VolvelleDocument &document, LayerRenderer &renderer, int column)
{
    const Box &box = document.box(column);
    const float x = box.boxx + box.boxdx / 2;
    const float y = box.boxy + box.boxdy / 2;
    QString kind;
    int line = -1;
    int part = -1;
    if (!renderer.currentList().atXY(x, y, 0.005f, kind, line, part) || line < 0)
        return false;
    const QImage page = renderer.CreateFrontPage(canvasSize, true, column);
    benchmark::DoNotOptimize(page.constBits());
    return !page.isNull();
}

void open(benchmark::State &state, int columns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.vol"));
    if (!saveTable(columns, path)) {
        state.SkipWithError("the document did not save");
        return;
    }
    Timing::measure(state, [&] {
        VolvelleDocument document;
        if (!openInto(document, path))
            state.SkipWithError("the document did not open");
    });
}

void firstPaint(benchmark::State &state, int columns)
{
    VolvelleDocument document;
    document.replaceContents(emptyTable(columns), QImage());
    Timing::measure(state, [&] {
        LayerRenderer renderer(document);
        const QImage page = renderer.CreateFrontPage(canvasSize, true, -1);
        benchmark::DoNotOptimize(page.constBits());
    });
}

void click(benchmark::State &state, int columns)
{
    VolvelleDocument document;
    document.replaceContents(emptyTable(columns), QImage());
    LayerRenderer renderer(document);
    renderer.CreateFrontPage(canvasSize, true, -1);
    // Clicks on two boxes in turn, so that each one changes the selection.
    int next = 0;
    Timing::measure(state, [&] {
        if (!clickBox(document, renderer, next))
            state.SkipWithError("the click found no box");
        next = next == 0 ? 1 : 0;
    });
}

// The most memory a fresh process takes to open the file, paint the canvas
// and select a box, in megabytes; measured in a child of its own so that
// nothing else this program did counts.
double peakMegabytes(int columns, const QString &path)
{
    const long peak = RunInChild([columns, &path]() -> long {
        VolvelleDocument document;
        LayerRenderer renderer(document);
        if (!openInto(document, path) || renderer.CreateFrontPage(canvasSize, true, -1).isNull()
            || !clickBox(document, renderer, columns / 2))
            return -1;
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    });
    return peak < 0 ? -1.0 : double(peak) / 1024.0;
}

void peakMemory(benchmark::State &state, int columns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.vol"));
    if (!saveTable(columns, path)) {
        state.SkipWithError("the document did not save");
        return;
    }
    double peak = -1;
    for (auto _ : state) {
        peak = peakMegabytes(columns, path);
        if (peak < 0)
            state.SkipWithError("the child did not report its memory");
    }
    state.counters["peak_mb"] = peak;
}


} // namespace

void registerLargeDocumentBenchmarks(ResultTable &table)
{
    for (const int columns : {20, 100}) {
        const std::string label = "empty 32767x" + std::to_string(columns);
        const std::string prefix = "empty" + std::to_string(columns) + "/";
        add(prefix + "open", [columns](benchmark::State &state) { open(state, columns); });
        table.addRow({label, "open (read and show)", prefix + "open"});
        add(prefix + "first_paint", [columns](benchmark::State &state) { firstPaint(state, columns); });
        table.addRow({label, "first canvas paint 516, with copies", prefix + "first_paint"});
        add(prefix + "click", [columns](benchmark::State &state) { click(state, columns); });
        table.addRow({label, "click selecting a box (hit test and repaint)", prefix + "click"});
        add(prefix + "peak_memory", [columns](benchmark::State &state) { peakMemory(state, columns); });
        table.addRow({label, "open, paint and click in a fresh process", prefix + "peak_memory"});
    }
}
