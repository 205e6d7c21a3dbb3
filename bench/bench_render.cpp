#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/BoxPolylines.h"
#include "core/document/VolvelleDocument.h"
#include "core/geometry/TwoDConverter.h"
#include "core/render/LayerRenderer.h"

#include <QPainter>
#include <QPolygon>
#include <string>
#include <vector>

namespace {

using Timing::add;
using Yardsticks::MakeDocument;
using Yardsticks::Yardstick;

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

ReadyPolygon readyPolygon(const PolyLine &line, const TwoDConverter &converter)
{
    ReadyPolygon polygon{QPolygon(line.npoints), line.hasfill, line.fill, line.hasstroke, line.stroke};
    for (int k = 0; k < line.npoints; ++k) {
        int px = 0;
        int py = 0;
        converter.ConvertForOutput(line.xpoints[size_t(k)], line.ypoints[size_t(k)], px, py);
        polygon.points[k] = QPoint(px, py);
    }
    return polygon;
}

// A cover's polygons in pixels: every box of that face the renderer builds,
// each followed by every one of its row copies when they are drawn.
std::vector<ReadyPolygon> readyPolygons(LayerRenderer &renderer, int rows, int size, bool includeCopies,
                                        Face face = Face::Front)
{
    renderer.CreateFrontPage(size, includeCopies, selectedBox, face);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    std::vector<ReadyPolygon> polygons;
    const PolyLineList &list = renderer.currentList();
    for (int i = 0; i < list.nlines; ++i) {
        const PolyLine &line = *list.lines[size_t(i)];
        if (!line.hasfill && !line.hasstroke)
            continue; // a window of the other face
        polygons.push_back(readyPolygon(line, converter));
        if (!includeCopies || rows < 2)
            continue;
        const RowCopies copies(line, rows, face);
        PolyLine copy;
        for (int j = 1; j < rows; ++j) {
            copies.makeCopy(j, copy);
            polygons.push_back(readyPolygon(copy, converter));
        }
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

// A cover (the front layer unless asked), then its two floors, in every
// iteration. While dragging, the selected box moves a hair before each
// picture, as the mouse moves it.
void frontPage(benchmark::State &state, MakeDocument make, int size, bool includeCopies, bool dragging,
               Face face = Face::Front)
{
    VolvelleDocument document;
    make(document);
    LayerRenderer renderer(document);
    const std::vector<ReadyPolygon> polygons = readyPolygons(renderer, document.rows(), size, includeCopies, face);
    Timing::Phase render(Timing::operation);
    Timing::Phase fill(Timing::fillFloor);
    Timing::Phase ready(Timing::polygonFloor);
    float step = 0.002f;
    for (auto _ : state) {
        if (dragging) {
            Box box = document.box(selectedBox);
            box.boxx += step;
            step = -step;
            document.setBox(selectedBox, box);
        }
        render.time([&] {
            // Otherwise the whole picture, as the first paint of a window draws it.
            if (dragging) {
                const QImage page = renderer.CreateFrontPage(size, includeCopies, selectedBox, face);
                benchmark::DoNotOptimize(page.constBits());
            } else {
                LayerRenderer fresh(document);
                const QImage page = fresh.CreateFrontPage(size, includeCopies, selectedBox, face);
                benchmark::DoNotOptimize(page.constBits());
            }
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
    Timing::Phase render(Timing::operation);
    Timing::Phase fill(Timing::fillFloor);
    for (auto _ : state) {
        render.time([&] {
            // A renderer of its own each time, as an export has: a kept
            // renderer would hand back the picture it drew last.
            LayerRenderer renderer(document);
            const QImage page = renderer.CreateTextPage(size, textScale, -1);
            benchmark::DoNotOptimize(page.constBits());
        });
        fill.time([size] { whitePicture(size); });
    }
    render.report(state);
    fill.report(state);
}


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
        bool dragging;
    };
    for (const Front &front : {Front{"canvas_516", "canvas repaint 516, with copies", canvasSize, true, false},
                               Front{"canvas_drag_516", "canvas repaint 516 during a drag", canvasSize, true, true},
                               Front{"front_2048", "front layer 2048", exportSize, false, false}}) {
        const std::string name = prefix + front.name;
        add(name, [make, front](benchmark::State &state) {
            frontPage(state, make, front.size, front.copies, front.dragging);
        });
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

// Each face of a double-sided wheel on the canvas, so the back's ratio to its
// floor can be read beside the front's.
void addFaces(ResultTable &table)
{
    const char *const label = "2-sided 365x3";
    const struct
    {
        const char *name;
        const char *operation;
        Face face;
    } faces[] = {{"calendar2/canvas_516", "canvas repaint 516, front face", Face::Front},
                 {"calendar2/canvas_back_516", "canvas repaint 516, back face", Face::Back}};
    for (const auto &shown : faces) {
        const Face face = shown.face;
        add(shown.name, [face](benchmark::State &state) {
            frontPage(state, Yardsticks::makeDoubleSidedCalendar, canvasSize, true, false, face);
        });
        table.addRow({label, shown.operation, shown.name});
    }
}

} // namespace

void registerRenderBenchmarks(ResultTable &table)
{
    for (const Yardstick &yardstick : Yardsticks::wheels())
        addDocument(table, yardstick);
    addFaces(table);
}
