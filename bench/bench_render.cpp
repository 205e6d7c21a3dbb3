#include "document/VolvelleDocument.h"
#include "render/LayerRenderer.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A calendar wheel: 365 rows of six columns, each column's box a short
// radial strip at its own distance from the centre and its own side of the
// disc, narrow enough that neighbouring days do not overlap.
void makeCalendar(VolvelleDocument &document)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char *const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    constexpr int columns = 6;

    DocumentContents contents;
    contents.headings = QStringList{"Date", "Weekday", "Day", "Week", "Sunrise", "Note"};
    for (int i = 0; i < columns; ++i) {
        const double angle = i * M_PI / 3.0;
        const double radius = 0.25 + 0.11 * i;
        Box box;
        box.boxx = float(radius * std::cos(angle));
        box.boxy = float(radius * std::sin(angle));
        box.boxdx = 0.1f;
        box.boxdy = 0.015f;
        box.boxorientation = float(angle);
        box.boxtextsize = 4.0f;
        contents.boxes.push_back(box);
    }
    int month = 0;
    int day = 1;
    for (int j = 0; j < 365; ++j) {
        contents.rows.push_back(QStringList{
            QStringLiteral("%1 %2").arg(QLatin1String(months[month])).arg(day),
            QLatin1String(weekdays[j % 7]), QString::number(j + 1), QStringLiteral("W%1").arg(j / 7 + 1),
            QStringLiteral("%1:%2").arg(6 + j % 3).arg(j % 60, 2, 10, QLatin1Char('0')),
            j % 30 == 0 ? QStringLiteral("Full moon") : QString()});
        if (++day > monthDays[month]) {
            day = 1;
            ++month;
        }
    }
    document.replaceContents(contents, QImage());
}

void frontPage(benchmark::State &state, int size, bool includeCopies)
{
    VolvelleDocument document;
    makeCalendar(document);
    LayerRenderer renderer(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.CreateFrontPage(size, includeCopies, 0));
}

void textPage(benchmark::State &state, int size, float textScale)
{
    VolvelleDocument document;
    makeCalendar(document);
    LayerRenderer renderer(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.CreateTextPage(size, textScale, -1));
}

// One canvas repaint while a box is dragged (a 526-pixel canvas less 10).
void BM_FrontPageCanvas(benchmark::State &state) { frontPage(state, 516, true); }
// The front layer exported at the largest size.
void BM_FrontPageExport2048(benchmark::State &state) { frontPage(state, 2048, false); }
// The text layer exported at the largest size, scaled against an 800-pixel disc.
void BM_TextPageExport2048(benchmark::State &state) { textPage(state, 2048, 2048.0f / 800.0f); }
// A print-sized text layer: a 540-point printable width at the finest quality, capped.
void BM_TextPagePrint4096(benchmark::State &state) { textPage(state, 4096, 4096.0f / 540.0f); }

} // namespace

BENCHMARK(BM_FrontPageCanvas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontPageExport2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPageExport2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPagePrint4096)->Unit(benchmark::kMillisecond);
