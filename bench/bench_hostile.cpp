/*
 * Builds documents at extreme sizes and times what the program does with them: the command-line
 * check of 365 cells that each hold a word of 32,767 letters, the text and assembled views of a
 * 32,767 x 100 wheel, a cell edit in that view, and undoing an import into a 32,767 x 20 table.
 * The 32,767 x 100 wheel is built once and shared by three benchmarks through largeWheel(), so the
 * cell-edit benchmark puts back the cell it changes. A last benchmark writes a sparse file and
 * reads the peak memory of a separate process that checks it, run under /usr/bin/time.
 */
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/making/CommandLine.h"
#include "core/document/PageSetup.h"
#include "core/render/AssembledWheel.h"
#include "core/render/LayerRenderer.h"
#include "core/undo/DocumentCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Timing::add;

// The size every page here is rendered at, as the table's labels give it.
constexpr int canvasSize = 516;
// The row count of every large table here, and the row count written into the sparse file.
constexpr int mostRows = 32767;

// ---- one long word a cell -----------------------------------------------------

// 365 rows of one column, every cell one word of 32,767 letters (the same
// word, or each row's own), in a box of the calendar's kind.
bool saveLongWords(const QString &path, bool sameWord)
{
    DocumentContents contents;
    contents.headings = QStringList{QStringLiteral("Word")};
    Box box;
    box.boxx = 0.3f;
    box.boxy = 0.0f;
    box.boxdx = 0.4f;
    box.boxdy = 0.1f;
    box.boxtextsize = 9.0f;
    contents.boxes = {box};
    // For a word of its own, row j keeps the length but swaps the first four letters for j's
    // digits: row 7 gives "7" followed by the word's length minus 4 letters, so no two rows hold
    // the same text.
    const QString word(VolvelleFile::maxCountedTextBytes, QLatin1Char('w'));
    for (int j = 0; j < 365; ++j)
        contents.rows.push_back(QStringList{sameWord ? word : QString::number(j) + word.mid(4)});
    return VolvelleFile::save(contents, path).status == VolvelleFile::SaveStatus::Saved;
}

void checkLongWords(benchmark::State &state, bool sameWord)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("words.vol"));
    if (!saveLongWords(path, sameWord)) {
        state.SkipWithError("the document did not save");
        return;
    }
    Timing::measure(state, [&] {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // Both streams are discarded each iteration; only a result of 1 counts as the long words
        // having been reported, and any other result skips the benchmark.
        if (CommandLine::run({QStringLiteral("--check"), path}, outStream, errStream) != 1)
            state.SkipWithError("the long words were not reported");
    });
}

// ---- a large wheel with real geometry --------------------------------------------

// 32,767 rows of `columns` columns, every cell a short text, each column's
// box a short radial strip at its own distance and side, as a calendar's.
void makeLargeWheel(VolvelleDocument &document, int columns)
{
    DocumentContents contents;
    for (int i = 0; i < columns; ++i) {
        contents.headings.append(QStringLiteral("C%1").arg(i));
        // For 100 columns, column i turns 7/100 of a circle past the one before it, and its radius
        // cycles through ten distances. For example, column 13 lies at 0.91 of a turn, at radius
        // 0.2 + 0.07 × 3 = 0.41.
        contents.boxes.push_back(Yardsticks::radialBox(i * 2.0 * M_PI * 7.0 / columns, 0.2 + 0.07 * (i % 10)));
    }
    contents.rows.reserve(mostRows);
    for (int j = 0; j < mostRows; ++j) {
        QStringList row;
        for (int i = 0; i < columns; ++i)
            row.append(QStringLiteral("%1.%2").arg(j + 1).arg(i));
        contents.rows.push_back(row);
    }
    document.replaceContents(contents, QImage());
}

VolvelleDocument &largeWheel()
{
    static VolvelleDocument document;
    // A function-local static is initialised once, on the first call, and the comma expression
    // turns the build into that initialiser; each later call returns the same document.
    static const bool made = (makeLargeWheel(document, 100), true);
    Q_UNUSED(made);
    return document;
}

void textView(benchmark::State &state)
{
    VolvelleDocument &document = largeWheel();
    Timing::measure(state, [&] {
        // The renderer is built inside the timed work, so each iteration measures a fresh
        // renderer's text page.
        LayerRenderer renderer(document);
        const QImage page = renderer.CreateTextPage(canvasSize, 1.0f, -1);
        benchmark::DoNotOptimize(page.constBits());
    });
}

void cellEditInTextView(benchmark::State &state)
{
    VolvelleDocument &document = largeWheel();
    LayerRenderer renderer(document);
    // Drawing once before the timing makes every timed repaint one that follows an earlier drawing
    // by this renderer.
    renderer.CreateTextPage(canvasSize, 1.0f, -1);
    const QString before = document.cell(1000, 50);
    int edit = 0;
    Timing::measure(state, [&] {
        // The counter makes each edit a new value ("edit 1", "edit 2", …), so every iteration
        // really changes the cell.
        document.setCell(1000, 50, QStringLiteral("edit %1").arg(++edit));
        const QImage page = renderer.CreateTextPage(canvasSize, 1.0f, -1);
        benchmark::DoNotOptimize(page.constBits());
    });
    // The document is shared with the other wheel benchmarks, so the edited cell gets its first
    // value back.
    document.setCell(1000, 50, before);
}

void assembledView(benchmark::State &state)
{
    VolvelleDocument &document = largeWheel();
    const float textScale = MakingTextScale(canvasSize, Length());
    Timing::measure(state, [&] {
        LayerRenderer renderer(document);
        AssembledWheel wheel;
        wheel.build(renderer, document, canvasSize, textScale, -1);
        benchmark::DoNotOptimize(wheel.textDisc().constBits());
    });
}

// Undoing an import into a 32,767 x 20 table: the table comes back and the
// canvas is painted again.
void undoImport(benchmark::State &state)
{
    VolvelleDocument document;
    makeLargeWheel(document, 20);
    DocumentContents imported = document.contents();
    // The command swaps the 32,767-row table for the same columns cut to 100 rows on redo and
    // brings the full table back on undo.
    imported.rows.resize(100);
    ReplaceContentsCommand import(document, imported, QImage(), QStringLiteral("Import"));
    LayerRenderer renderer(document);
    Timing::Phase undo(Timing::operation);
    for (auto _ : state) {
        // Redo and the repaint after it run with the timing paused, so each iteration times only
        // the undo and its repaint, starting from a canvas that already shows the 100-row table.
        state.PauseTiming();
        import.redo();
        renderer.CreateFrontPage(canvasSize, true, -1);
        state.ResumeTiming();
        undo.time([&] {
            import.undo();
            const QImage page = renderer.CreateFrontPage(canvasSize, true, -1);
            benchmark::DoNotOptimize(page.constBits());
        });
    }
    undo.report(state);
    // Only the state after the last undo is checked.
    if (document.rows() != mostRows)
        state.SkipWithError("the undo did not bring the table back");
}

// ---- a sparse file -----------------------------------------------------------------

// A file of 32,767 rows and `columns` columns whose cells are all empty,
// their bytes a hole in the file, so it takes a few kilobytes of disk.
bool writeSparseFile(const QString &path, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray head;
    const auto int16 = [](QByteArray &bytes, int value) {
        char buffer[2];
        qToBigEndian(quint16(value), buffer);
        bytes.append(buffer, 2);
    };
    char tag[4];
    qToBigEndian(quint32(VolvelleFile::currentVersion), tag);
    head.append(tag, 4);
    int16(head, columns);
    for (int c = 0; c < columns; ++c)
        head.append(QByteArray(1 + 5 * 4 + 1, '\0')); // no heading, an all-zero box, no picture flag
    int16(head, mostRows);
    int16(head, columns);
    QByteArray tail;
    tail.append('\0'); // no backdrop
    int16(tail, columns);
    int16(tail, 0); // no page setup
    for (int c = 0; c < columns; ++c)
        tail.append(QByteArray(1 + 4, '\0')); // no font, size 0
    // Two bytes a cell: 32,767 × 1000 × 2 = 65,534,000 bytes between the head and the tail.
    const qint64 cells = qint64(mostRows) * columns * 2;
    // Resizing grows the file past the head without writing the cell bytes, and the tail goes
    // after them; the function returns false if any step fails.
    return file.write(head) == head.size() && file.resize(head.size() + cells) && file.seek(head.size() + cells)
           && file.write(tail) == tail.size();
}

// The most memory the program takes to open the file and check it, in
// megabytes, as GNU time reports it: a process forked from this one would
// count the pages it shares with this one.
double peakMegabytesOpening(const QString &path)
{
    QTemporaryDir folder;
    const QByteArray report = QFile::encodeName(folder.filePath(QStringLiteral("peak")));
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child silences its output, then runs the program's --check under /usr/bin/time,
        // whose %M writes the largest resident size in kilobytes to the report file. If exec
        // fails, the child exits with 127.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/usr/bin/time", "time", "-f", "%M", "-o", report.constData(), ORBISCRIBE_PROGRAM, "--check",
                file.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // A status of 1 is accepted, since --check returns 1 when it reports a problem; any higher
    // status, including 127 from a failed exec, gives -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    QFile peak(QFile::decodeName(report));
    bool ok = false;
    // A status other than 0 comes first on a line of its own.
    const double kilobytes
        = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().split('\n').last().toDouble(&ok) : 0.0;
    // The last line is the figure: a report of 51,200 kilobytes gives 50.0 megabytes. An
    // unreadable or unparsable report gives -1.
    return ok ? kilobytes / 1024.0 : -1.0;
}

void sparsePeakMemory(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sparse.vol"));
    if (!writeSparseFile(path, 1000)) {
        state.SkipWithError("the sparse file could not be written");
        return;
    }
    double peak = -1;
    // Every iteration forks a fresh process, and the counter holds the last iteration's peak as a
    // plain value, not averaged.
    for (auto _ : state) {
        peak = peakMegabytesOpening(path);
        if (peak < 0)
            state.SkipWithError("the child did not open the file");
    }
    state.counters["peak_mb"] = peak;
}

} // namespace

void registerHostileBenchmarks(ResultTable &table)
{
    // Each lambda fixes whether all 365 cells share one word or each has its own.
    add("words/check", [](benchmark::State &state) { checkLongWords(state, true); });
    table.addRow({"365 words of 32767 letters", "--check, one word in every cell (under 1 s)", "words/check"});
    add("words/check_each_own", [](benchmark::State &state) { checkLongWords(state, false); });
    table.addRow({"365 words of 32767 letters", "--check, each cell a word of its own", "words/check_each_own"});
    add("wheel32767x100/text_view", textView);
    table.addRow({"wheel 32767x100", "Text Layer view 516 (under 500 ms)", "wheel32767x100/text_view"});
    add("wheel32767x100/cell_edit", cellEditInTextView);
    table.addRow({"wheel 32767x100", "one cell edit in the Text Layer view (under 500 ms)", "wheel32767x100/cell_edit"});
    add("wheel32767x100/assembled_view", assembledView);
    table.addRow({"wheel 32767x100", "Assembled view 516 (under 500 ms)", "wheel32767x100/assembled_view"});
    add("wheel32767x20/undo_import", undoImport);
    table.addRow({"wheel 32767x20", "undo of an import, canvas repainted (under 500 ms)", "wheel32767x20/undo_import"});
    add("sparse32767x1000/peak_memory", sparsePeakMemory);
    table.addRow({"sparse 32767x1000, 8 KB on disk", "orbiscribe --check of it, whole process (under 100 MB)",
                  "sparse32767x1000/peak_memory"});
}
