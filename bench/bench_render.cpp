#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "document/VolvelleDocument.h"
#include "geometry/TwoDConverter.h"
#include "render/LayerRenderer.h"

#include <QPainter>
#include <QPolygon>
#include <string>
#include <vector>

namespace {

using MakeDocument = void (*)(VolvelleDocument &);

struct Yardstick
{
    const char *key;
    const char *label;
    MakeDocument make;
};

// The box being dragged on the canvas, and selected while exporting.
constexpr int selectedBox = 0;
constexpr int canvasSize = 516; // the new window's 526-pixel canvas less 10
constexpr int exportSize = 2048;
constexpr int printSize = 4096;
constexpr float exportTextScale = 2048.0f / 800.0f;
constexpr float printTextScale = 4096.0f / 540.0f; // a 540-point printable width

void whiteFill(benchmark::State &state, int size)
{
    Timing::measure(state, [size] {
        QImage page(size, size, QImage::Format_RGB32);
        page.fill(Qt::white);
        benchmark::DoNotOptimize(page.constBits());
    });
}

void frontPage(benchmark::State &state, MakeDocument make, int size, bool includeCopies)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
    Timing::measure(state, [&] {
        const QImage page = renderer.CreateFrontPage(size, includeCopies, selectedBox);
        benchmark::DoNotOptimize(page.constBits());
    });
}

void textPage(benchmark::State &state, MakeDocument make, int size, float textScale)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
    Timing::measure(state, [&] {
        const QImage page = renderer.CreateTextPage(size, textScale, -1);
        benchmark::DoNotOptimize(page.constBits());
    });
}

struct ReadyPolygon
{
    QPolygon points;
    bool hasfill;
    QColor fill;
    bool hasstroke;
    QColor stroke;
};

// The front layer's polygons in pixels, as the renderer itself builds them.
std::vector<ReadyPolygon> readyPolygons(MakeDocument make, int size, bool includeCopies)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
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

// The least the painter must do for the front layer: a white picture, the
// disc's outline and pivot, and every polygon from ready points, changing pen
// and brush only when the colour changes.
void polygonFloor(benchmark::State &state, MakeDocument make, int size, bool includeCopies)
{
    const std::vector<ReadyPolygon> polygons = readyPolygons(make, size, includeCopies);
    Timing::measure(state, [&] {
        QImage page(size, size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setPen(Qt::black);
        painter.drawEllipse(QRect(0, 0, size - 1, size - 1));
        painter.drawEllipse(QRect(size / 2 - 2, size / 2 - 2, 4, 4));
        bool penIsOff = false;
        QColor brushColour;
        QColor penColour = Qt::black;
        for (const ReadyPolygon &polygon : polygons) {
            if (polygon.hasfill) {
                if (!penIsOff) {
                    painter.setPen(Qt::NoPen);
                    penIsOff = true;
                }
                if (polygon.fill != brushColour || painter.brush().style() == Qt::NoBrush) {
                    brushColour = polygon.fill;
                    painter.setBrush(brushColour);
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
    });
}

std::string fillFloorName(int size)
{
    return "floor/fill_" + std::to_string(size);
}

template <typename Function> void add(const std::string &name, Function function)
{
    Timing::configure(benchmark::RegisterBenchmark(name.c_str(), function));
}

void addDocument(ResultTable &table, std::vector<TableRow> &floors, const Yardstick &yardstick)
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
    for (const Front &front : {Front{"canvas", "canvas repaint 516, with copies", canvasSize, true},
                               Front{"front", "front layer 2048", exportSize, false}}) {
        const std::string name = prefix + front.name + "_" + std::to_string(front.size);
        const std::string floor = prefix + "polygons_" + front.name + "_" + std::to_string(front.size);
        add(floor, [make, front](benchmark::State &state) { polygonFloor(state, make, front.size, front.copies); });
        add(name, [make, front](benchmark::State &state) { frontPage(state, make, front.size, front.copies); });
        table.addRow({yardstick.label, front.operation, name, fillFloorName(front.size), floor});
        floors.push_back({"floors", std::string("polygons, ") + yardstick.key + " " + front.name + " "
                                        + std::to_string(front.size), floor, "", ""});
    }

    struct Text
    {
        const char *name;
        const char *operation;
        int size;
        float scale;
    };
    for (const Text &text : {Text{"text", "text layer 2048, scale 2048/800", exportSize, exportTextScale},
                             Text{"print", "print picture 4096, scale 4096/540", printSize, printTextScale}}) {
        const std::string name = prefix + text.name + "_" + std::to_string(text.size);
        add(name, [make, text](benchmark::State &state) { textPage(state, make, text.size, text.scale); });
        table.addRow({yardstick.label, text.operation, name, fillFloorName(text.size), ""});
    }
}

} // namespace

void registerRenderBenchmarks(ResultTable &table)
{
    std::vector<TableRow> floors;
    for (int size : {canvasSize, exportSize, printSize}) {
        add(fillFloorName(size), [size](benchmark::State &state) { whiteFill(state, size); });
        floors.push_back({"floors", "white picture " + std::to_string(size), fillFloorName(size), "", ""});
    }
    for (const Yardstick &yardstick : {Yardstick{"calendar", "calendar 365x6", Yardsticks::makeCalendar},
                                       Yardstick{"import", "import 100x20", Yardsticks::makeImported}})
        addDocument(table, floors, yardstick);
    // The floors go below the rows that are measured against them.
    for (const TableRow &floor : floors)
        table.addRow(floor);
}
