#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/PageSetup.h"
#include "core/render/AssembledWheel.h"
#include "core/render/FitCheck.h"
#include "core/render/LayerRenderer.h"

#include <QPainter>

namespace {

constexpr int canvasSize = 526; // the new window's canvas
constexpr int wheelSize = 516;  // the disc on it
const QPoint wheelOrigin(5, 5);

// What the canvas does for a frame: a white canvas, then the wheel.
QImage whiteCanvas()
{
    QImage canvas(canvasSize, canvasSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// Frames of the assembled calendar wheel, one row on each, against their
// floor in the same iterations: the ready text-disc picture drawn turned once
// and the ready cover picture over it, on the same white canvas. With
// `turnOver` every frame also turns the wheel to its other face, whose
// pictures are kept once drawn.
void timeFrames(benchmark::State &state, VolvelleDocument &document, bool turnOver)
{
    LayerRenderer renderer(document);
    AssembledWheel wheel;
    const float textScale = MakingTextScale(wheelSize, Length());
    for (Face face : {Face::Back, Face::Front}) {
        wheel.setFace(face);
        wheel.build(renderer, document, wheelSize, textScale, 0);
    }
    const int rows = document.rows();
    int row = 0;

    Timing::Phase frame(Timing::operation);
    Timing::Phase fill(Timing::fillFloor);
    Timing::Phase floor(Timing::polygonFloor);
    for (auto _ : state) {
        row = (row + 1) % rows;
        const double turn = AssembledWheel::rowTurn(row, rows);
        frame.time([&] {
            QImage canvas = whiteCanvas();
            QPainter painter(&canvas);
            if (turnOver)
                wheel.setFace(OtherFace(wheel.face()));
            if (!wheel.isReady(wheelSize, textScale, 0))
                wheel.build(renderer, document, wheelSize, textScale, 0);
            wheel.paint(painter, wheelOrigin, turn);
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        });
        fill.time([] {
            const QImage canvas = whiteCanvas();
            benchmark::DoNotOptimize(canvas.constBits());
        });
        floor.time([&] {
            QImage canvas = whiteCanvas();
            QPainter painter(&canvas);
            painter.translate(wheelOrigin.x() + wheelSize / 2.0, wheelOrigin.y() + wheelSize / 2.0);
            painter.rotate(RowTurnSign(wheel.face()) * turn);
            painter.translate(-wheelSize / 2.0, -wheelSize / 2.0);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QPointF(0, 0), wheel.textDisc());
            painter.resetTransform();
            painter.drawImage(wheelOrigin, wheel.front());
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        });
    }
    frame.report(state);
    fill.report(state);
    floor.report(state);
}

void turnOneRow(benchmark::State &state)
{
    VolvelleDocument document;
    Yardsticks::makeCalendar(document);
    timeFrames(state, document, false);
}

// The calendar with its last three columns' windows on the back.
void turnOverEachFrame(benchmark::State &state)
{
    VolvelleDocument document;
    Yardsticks::makeDoubleSidedCalendar(document);
    timeFrames(state, document, true);
}

// The check the window repeats after every change of the document.
void checkEveryCell(benchmark::State &state)
{
    VolvelleDocument document;
    Yardsticks::makeCalendar(document);
    Timing::measure(state, [&] { benchmark::DoNotOptimize(CheckFit(document, Length()).size()); });
}

// What the window checks after one cell is typed.
void checkOneCell(benchmark::State &state)
{
    VolvelleDocument document;
    Yardsticks::makeCalendar(document);
    Timing::measure(state, [&] { benchmark::DoNotOptimize(CheckCellFit(document, Length(), 100, 1).size()); });
}

} // namespace

void registerWheelBenchmarks(ResultTable &table)
{
    const char *const turn = "calendar/assembled_turn_516";
    Timing::configure(benchmark::RegisterBenchmark(turn, turnOneRow));
    table.addRow({"calendar 365x6", "assembled wheel, one row on, 516", turn});
    const char *const turnOver = "calendar/assembled_turn_over_516";
    Timing::configure(benchmark::RegisterBenchmark(turnOver, turnOverEachFrame));
    table.addRow({"2-sided 365x3", "assembled wheel turned over, one row on, 516", turnOver});
    const char *const check = "calendar/fit_check";
    Timing::configure(benchmark::RegisterBenchmark(check, checkEveryCell));
    table.addRow({"calendar 365x6", "fit check of every cell", check});
    const char *const checkCell = "calendar/fit_check_one_cell";
    Timing::configure(benchmark::RegisterBenchmark(checkCell, checkOneCell));
    table.addRow({"calendar 365x6", "fit check of one edited cell", checkCell});
}
