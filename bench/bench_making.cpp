/*
 * Registers benchmarks that time making the printable sheet of both discs, as SVG and as PDF, for
 * each yardstick wheel, with the grip ring and without it, and a two-sided calendar sheet timed
 * against the one-sided one as its floor. Each benchmark builds its document and MadeWheel once,
 * before the timed loop, so only the export is measured. printProcessComparison runs after the
 * benchmarks: it saves the calendar to a temporary file and compares the program's own PNG export,
 * run as a whole process, with rsvg-convert rasterising the program's SVG export at the same size.
 */
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/making/MadeWheel.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <iomanip>
#include <string>

namespace {

using Timing::add;
using Yardsticks::MakeDocument;
using Yardsticks::Yardstick;

// Width and height in pixels of both PNG exports, so the two programs raster the same picture
// size.
constexpr int processPicture = 2048;
// Each process is started this many times and only the fastest run is kept.
constexpr int processRuns = 3;

// Settings shared by every sheet here: a 180 mm diameter parsed from its text form, and the grip
// asked for.
MakingSettings benchSettings(Grip grip)
{
    MakingSettings settings;
    ParseLength(QStringLiteral("180mm"), settings.diameter);
    settings.grip = grip;
    return settings;
}

// The sheet of both discs (two A4 pages at 180 mm) as SVG or PDF: with the
// grip ring and its row marks (the default), or with neither, as sheets were
// made before the grip, to weigh what the ring and marks cost.
void madeSheet(benchmark::State &state, MakeDocument make, bool pdf, Grip grip)
{
    VolvelleDocument document;
    make(document);
    // Built once, outside the timed loop, so each iteration measures only the export of the sheet
    // layer.
    MadeWheel wheel(document, benchSettings(grip));
    Timing::measure(state, [&] {
        const QByteArray bytes = pdf ? wheel.pdf(MadeLayer::Sheet) : wheel.svg(MadeLayer::Sheet);
        // An empty result makes the table show the run as failed, not the time of making nothing.
        if (bytes.isEmpty())
            state.SkipWithError("nothing was made");
        benchmark::DoNotOptimize(bytes.constData());
    });
}

// The double-sided calendar: its sheet PDF for two-sided printing, timed beside the one-sided
// calendar's sheet PDF as its floor, so the ratio column says what the
// second face costs.
void doubleSidedSheet(benchmark::State &state)
{
    VolvelleDocument oneFace, twoFaces;
    Yardsticks::makeCalendar(oneFace);
    Yardsticks::makeDoubleSidedCalendar(twoFaces);
    MadeWheel oneSided(oneFace, benchSettings(Grip::Ring));
    MadeWheel twoSided(twoFaces, benchSettings(Grip::Ring));
    // Both phases are timed in each iteration, one after the other, so load on the machine falls
    // on operation and floor alike; the table divides the operation's cpu by this floor's cpu for
    // its fill ratio.
    Timing::Phase operation(Timing::operation);
    Timing::Phase floor(Timing::fillFloor);
    for (auto _ : state) {
        operation.time([&] {
            const QByteArray bytes = twoSided.pdf(MadeLayer::Sheet);
            if (bytes.isEmpty())
                state.SkipWithError("nothing was made");
            benchmark::DoNotOptimize(bytes.constData());
        });
        floor.time([&] {
            const QByteArray bytes = oneSided.pdf(MadeLayer::Sheet);
            benchmark::DoNotOptimize(bytes.constData());
        });
    }
    // The table reads each phase's times back by the counter names built from its prefix.
    operation.report(state);
    floor.report(state);
}

// The fastest of a few runs of a program, in milliseconds; negative when it failed.
double fastestRun(const QString &program, const QStringList &arguments)
{
    // Negative means no run has finished yet, and is also what a failure returns.
    double fastest = -1;
    for (int run = 0; run < processRuns; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        // A run that passes two minutes, crashes or exits non-zero fails the whole measurement: if
        // the second run exits with 1, the result is -1 even though the first run succeeded.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return -1;
        // The time covers starting, loading and ending the process, since the timer starts before
        // start().
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The first run sets the value and later runs keep the minimum: 412, 390 and 405 ms give
        // 390.
        fastest = fastest < 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

} // namespace

void registerMakingBenchmarks(ResultTable &table)
{
    for (const Yardstick &yardstick : Yardsticks::wheels()) {
        // Copied by value into each lambda, because the loop variable is gone by the time the
        // benchmarks run.
        const MakeDocument make = yardstick.make;
        // The same name is given to Timing::add and to the table row, which is how the table finds
        // the result.
        const std::string prefix = std::string(yardstick.key) + "/";
        add(prefix + "sheet_svg", [make](benchmark::State &state) { madeSheet(state, make, false, Grip::Ring); });
        table.addRow({yardstick.label, "made sheet SVG, 180 mm, ring and row marks", prefix + "sheet_svg"});
        add(prefix + "sheet_svg_nogrip", [make](benchmark::State &state) { madeSheet(state, make, false, Grip::None); });
        table.addRow({yardstick.label, "made sheet SVG, 180 mm, no grip or marks", prefix + "sheet_svg_nogrip"});
        add(prefix + "sheet_pdf", [make](benchmark::State &state) { madeSheet(state, make, true, Grip::Ring); });
        table.addRow({yardstick.label, "made sheet PDF, 180 mm, ring and row marks", prefix + "sheet_pdf"});
        add(prefix + "sheet_pdf_nogrip", [make](benchmark::State &state) { madeSheet(state, make, true, Grip::None); });
        table.addRow({yardstick.label, "made sheet PDF, 180 mm, no grip or marks", prefix + "sheet_pdf_nogrip"});
    }
    add("calendar_double/sheet_pdf", doubleSidedSheet);
    table.addRow({"2-sided 365x3", "two-sided sheet PDF, 180 mm (floor: one-sided)", "calendar_double/sheet_pdf"});
}

void printProcessComparison(std::ostream &out)
{
    out << "\nWhole processes, calendar 365x6 text layer at " << processPicture
        << " pixels (fastest of " << processRuns << " runs):\n";
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QTemporaryDir folder;
    VolvelleDocument document;
    Yardsticks::makeCalendar(document);
    const QString vol = folder.filePath(QStringLiteral("calendar.vol"));
    const QString svg = folder.filePath(QStringLiteral("calendar.svg"));
    const QString size = QString::number(processPicture);
    // The SVG export checks that the program runs and also makes rsvg-convert's input; its time is
    // thrown away. If any step fails, or rsvg-convert was not found, nothing is timed.
    if (VolvelleFile::save(document.contents(), vol).status != VolvelleFile::SaveStatus::Saved
        || fastestRun(QStringLiteral(ORBISCRIBE_PROGRAM),
                      {"--export", svg, "--layer", "text", "--diameter", "180mm", vol})
               < 0
        || rsvg.isEmpty()) {
        out << "  not run (the program or rsvg-convert is missing)\n";
        return;
    }
    const double ours = fastestRun(QStringLiteral(ORBISCRIBE_PROGRAM),
                                   {"--export", folder.filePath(QStringLiteral("calendar.png")), "--layer",
                                    "text", "--size", size, vol});
    const double theirs
        = fastestRun(rsvg, {"-w", size, "-h", size, svg, "-o", folder.filePath(QStringLiteral("rsvg.png"))});
    out << std::fixed << std::setprecision(1);
    out << "  orbiscribe --export PNG   " << std::setw(8) << ours << " ms\n";
    out << "  rsvg-convert of its SVG   " << std::setw(8) << theirs << " ms\n";
    // The ratio is printed only when both programs succeeded: 600 ms for rsvg-convert and 200 ms
    // for the program prints 3.0x.
    if (ours > 0 && theirs > 0)
        out << "  rsvg-convert / orbiscribe " << std::setw(8) << theirs / ours << "x\n";
}
