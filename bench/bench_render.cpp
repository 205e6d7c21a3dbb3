#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/geometry/TwoDConverter.h"
#include "core/render/LayerRenderer.h"

#include <QPainter>
#include <QPolygon>
#include <string>
#include <vector>

namespace {

using MakeDocument = void (*)(VolvelleDocument &);

// The box being dragged on the canvas, and selected while exporting.
constexpr int selectedBox = 0;
constexpr int canvasSize = 516; // the new window's 526-pixel canvas less 10
constexpr int exportSize = 2048;
constexpr int printSize = 4096;
constexpr float exportTextScale = 2048.0f / 800.0f;
constexpr float printTextScale = 4096.0f / 540.0f; // a 540-point printable width

struct ReadyPolygon
{
    QPolygon points;
    bool hasfill;
    QColor fill;
    bool hasstroke;
    QColor stroke;
};

// The front layer's polygons in pixels, as the renderer itself builds them.
std::vector<ReadyPolygon> readyPolygons(LayerRenderer &renderer, int size, bool includeCopies)
{
    renderer.CreateFrontPage(size, includeCopies, selectedBox);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    std::vector<ReadyPolygon> polygons;
    const PolyLineList &list = renderer.currentList();
    for (int i = 0; i < list.nlines; ++i) {
        const PolyLine &line = *list.lines[size_t(i)];
        ReadyPolygon polygon{QPolygon(line.npoints), line.hasfill, line.fill, line.hasstroke, line.stroke};
        for (int k = 0; k < line.npoints; ++k) {
            int px = 0;
            int py = 0;
            converter.ConvertForOutput(line.xpoints[size_t(k)], line.ypoints[size_t(k)], px, py);
            polygon.points[k] = QPoint(px, py);
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

// The least the raster engine must do for a picture of this size.
void whitePicture(int size)
{
    QImage page(size, size, QImage::Format_RGB32);
    page.fill(Qt::white);
    benchmark::DoNotOptimize(page.constBits());
}

// The least the painter must do for the front layer: a white picture, the
// disc's outline and pivot, and every polygon from ready points, changing pen
// and brush only when the colour changes.
void drawReadyPolygons(const std::vector<ReadyPolygon> &polygons, int size)
{
    QImage page(size, size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRect(0, 0, size - 1, size - 1));
    painter.drawEllipse(QRect(size / 2 - 2, size / 2 - 2, 4, 4));
    bool penIsOff = false;
    bool brushIsSet = false;
    QColor brushColour;
    QColor penColour = Qt::black;
    for (const ReadyPolygon &polygon : polygons) {
        if (polygon.hasfill) {
            if (!penIsOff) {
                painter.setPen(Qt::NoPen);
                penIsOff = true;
            }
            if (!brushIsSet || polygon.fill != brushColour) {
                brushColour = polygon.fill;
                painter.setBrush(brushColour);
                brushIsSet = true;
            }
            painter.drawPolygon(polygon.points);
        }
        if (polygon.hasstroke) {
            if (penIsOff || polygon.stroke != penColour) {
                penColour = polygon.stroke;
                painter.setPen(penColour);
                penIsOff = false;
            }
            painter.drawPolyline(polygon.points);
        }
    }
    painter.end();
    benchmark::DoNotOptimize(page.constBits());
}

// The front layer, then its two floors, in every iteration.
void frontPage(benchmark::State &state, MakeDocument make, int size, bool includeCopies)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
    const std::vector<ReadyPolygon> polygons = readyPolygons(renderer, size, includeCopies);
    Timing::Phase render(Timing::operation);
    Timing::Phase fill(Timing::fillFloor);
    Timing::Phase ready(Timing::polygonFloor);
    for (auto _ : state) {
        render.time([&] {
            const QImage page = renderer.CreateFrontPage(size, includeCopies, selectedBox);
            benchmark::DoNotOptimize(page.constBits());
        });
        fill.time([size] { whitePicture(size); });
        ready.time([&] { drawReadyPolygons(polygons, size); });
    }
    render.report(state);
    fill.report(state);
    ready.report(state);
}

// The text layer, then a white picture of its size, in every iteration.
void textPage(benchmark::State &state, MakeDocument make, int size, float textScale)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
    Timing::Phase render(Timing::operation);
    Timing::Phase fill(Timing::fillFloor);
    for (auto _ : state) {
        render.time([&] {
            const QImage page = renderer.CreateTextPage(size, textScale, -1);
            benchmark::DoNotOptimize(page.constBits());
        });
        fill.time([size] { whitePicture(size); });
    }
    render.report(state);
    fill.report(state);
}

template <typename Function> void add(const std::string &name, Function function)
{
    Timing::configure(benchmark::RegisterBenchmark(name.c_str(), function));
}

struct Yardstick
{
    const char *key;
    const char *label;
    MakeDocument make;
};

void addDocument(ResultTable &table, const Yardstick &yardstick)
{
    const std::string prefix = std::string(yardstick.key) + "/";
    const MakeDocument make = yardstick.make;

    struct Front
    {
        const char *name;
        const char *operation;
        int size;
        bool copies;
    };
    for (const Front &front : {Front{"canvas_516", "canvas repaint 516, with copies", canvasSize, true},
                               Front{"front_2048", "front layer 2048", exportSize, false}}) {
        const std::string name = prefix + front.name;
        add(name, [make, front](benchmark::State &state) { frontPage(state, make, front.size, front.copies); });
        table.addRow({yardstick.label, front.operation, name});
    }

    struct Text
    {
        const char *name;
        const char *operation;
        int size;
        float scale;
    };
    for (const Text &text : {Text{"text_2048", "text layer 2048, scale 2048/800", exportSize, exportTextScale},
                             Text{"print_4096", "print picture 4096, scale 4096/540", printSize, printTextScale}}) {
        const std::string name = prefix + text.name;
        add(name, [make, text](benchmark::State &state) { textPage(state, make, text.size, text.scale); });
        table.addRow({yardstick.label, text.operation, name});
    }
}

} // namespace

void registerRenderBenchmarks(ResultTable &table)
{
    for (const Yardstick &yardstick : {Yardstick{"calendar", "calendar 365x6", Yardsticks::makeCalendar},
                                       Yardstick{"import", "import 100x20", Yardsticks::makeImported}})
        addDocument(table, yardstick);
}
