/*
 * Times saving and opening each yardstick wheel as a .vol file, and splitting the largest import
 * text, then registers each benchmark with its row in the result table. Save and open build their
 * document before the timed loop, inside a temporary folder that is removed when the function
 * returns. Open saves the file once beforehand, so only the reading is timed.
 */
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/import/DelimitedText.h"

#include <QTemporaryDir>
#include <string>

namespace {

using Timing::add;
using Yardsticks::MakeDocument;
using Yardsticks::Yardstick;

// The document is made once, outside the timing; every iteration writes to the same path, so each
// save overwrites the last one's file.
void save(benchmark::State &state, MakeDocument make)
{
    QTemporaryDir folder;
    VolvelleDocument document;
    make(document);
    const QString path = folder.filePath(QStringLiteral("yardstick.vol"));
    Timing::measure(state, [&] {
        const VolvelleFile::SaveResult result = VolvelleFile::save(document.contents(), path);
        if (result.status != VolvelleFile::SaveStatus::Saved)
            state.SkipWithError("the yardstick did not save");
    });
}

void open(benchmark::State &state, MakeDocument make)
{
    QTemporaryDir folder;
    VolvelleDocument document;
    make(document);
    const QString path = folder.filePath(QStringLiteral("yardstick.vol"));
    // A failed save ends the benchmark with an error before any timed iteration runs.
    if (VolvelleFile::save(document.contents(), path).status != VolvelleFile::SaveStatus::Saved) {
        state.SkipWithError("the yardstick did not save");
        return;
    }
    const DocumentContents blank;
    Timing::measure(state, [&] {
        const VolvelleFile::OpenResult result = VolvelleFile::open(path, blank);
        if (result.status != VolvelleFile::OpenStatus::Opened)
            state.SkipWithError("the yardstick did not open");
        // Touching the rows' data keeps the compiler from discarding the opened result as unused.
        benchmark::DoNotOptimize(result.contents.rows.data());
    });
}

void split(benchmark::State &state)
{
    const QString text = Yardsticks::largestImportText();
    DataSet data;
    Timing::measure(state, [&] {
        // The separator is guessed inside the timed lambda, so the timing covers guessing as well
        // as splitting; `data` is reused by every iteration.
        SplitDelimited(text, GuessSeparator(text), false, data);
        benchmark::DoNotOptimize(data.data.constData());
    });
    // Only the last split's shape is checked, after the loop, against the most lines and fields an
    // import reads.
    if (data.nrows != DelimitedText::MaxLines || data.ncolumns != DelimitedText::MaxFields)
        state.SkipWithError("the import text did not split into 100 x 20");
}


} // namespace

void registerFileBenchmarks(ResultTable &table)
{
    for (const Yardstick &yardstick : Yardsticks::wheels()) {
        const MakeDocument make = yardstick.make;
        const std::string prefix = std::string(yardstick.key) + "/";
        // `make` is captured by value because the registered lambda runs later, after this
        // function has returned.
        add(prefix + "save", [make](benchmark::State &state) { save(state, make); });
        table.addRow({yardstick.label, "save (to a temporary file)", prefix + "save"});
        add(prefix + "open", [make](benchmark::State &state) { open(state, make); });
        table.addRow({yardstick.label, "open", prefix + "open"});
    }
    add("import/split", split);
    table.addRow({"import 100x20", "import split of the 100x20 text", "import/split"});
}
