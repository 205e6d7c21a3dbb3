#include "InChild.h"
#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/table/ClipboardText.h"
#include "core/undo/DocumentHistory.h"
#include "core/undo/WriteCellsCommand.h"

#include <QTableView>

#include <memory>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The calendar's 365 rows of six cells as a spreadsheet puts them on the clipboard.
QString calendarAsClipboardText()
{
    VolvelleDocument calendar;
    Yardsticks::makeCalendar(calendar);
    return ClipboardText::toTabSeparated(calendar.contents().rows);
}

// Pastes the text at the first cell of a new document, which grows to 365 × 6
// in one undoable step; false when the table did not come out that size.
bool pasteIntoNewDocument(const QString &text)
{
    VolvelleDocument document;
    DocumentHistory history(document);
    history.push(std::make_unique<WriteCellsCommand>(document, 0, 0, ClipboardText::parse(text), Box::newBox(),
                                                     QStringLiteral("Paste")));
    return document.rows() == 365 && document.columns() == 6;
}

void paste(benchmark::State &state)
{
    const QString text = calendarAsClipboardText();
    Timing::measure(state, [&] {
        if (!pasteIntoNewDocument(text))
            state.SkipWithError("the paste did not give 365 x 6 cells");
    });
}

// The most memory a fresh process takes for the paste, in megabytes,
// measured in a child of its own so that nothing else this program did counts.
void pastePeakMemory(benchmark::State &state)
{
    const QString text = calendarAsClipboardText();
    double peak = -1;
    for (auto _ : state) {
        const long kilobytes = RunInChild([&text]() -> long {
            if (!pasteIntoNewDocument(text))
                return -1;
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            return usage.ru_maxrss;
        });
        if (kilobytes < 0)
            state.SkipWithError("the child did not report its memory");
        peak = double(kilobytes) / 1024.0;
    }
    state.counters["peak_mb"] = peak;
}

// A year of days pasted many times over: 32,767 rows of six cells, into a new
// document a table view shows, as the window's table does.
void pasteLongTableIntoView(benchmark::State &state)
{
    VolvelleDocument calendar;
    Yardsticks::makeCalendar(calendar);
    std::vector<QStringList> rows;
    while (rows.size() < 32767)
        rows.push_back(calendar.contents().rows[rows.size() % 365]);
    const QString text = ClipboardText::toTabSeparated(rows);
    Timing::measure(state, [&] {
        VolvelleDocument document;
        QTableView view;
        view.setModel(&document);
        DocumentHistory history(document);
        history.push(std::make_unique<WriteCellsCommand>(document, 0, 0, ClipboardText::parse(text), Box::newBox(),
                                                         QStringLiteral("Paste")));
        if (document.rows() != 32767 || document.columns() != 6)
            state.SkipWithError("the paste did not give 32767 x 6 cells");
    });
}

} // namespace

void registerPasteBenchmarks(ResultTable &table)
{
    Timing::add("paste/calendar", paste);
    table.addRow({"paste 365x6", "paste the calendar's cells into a new document", "paste/calendar"});
    Timing::add("paste/peak_memory", pastePeakMemory);
    table.addRow({"paste 365x6", "parse and paste in a fresh process", "paste/peak_memory"});
    Timing::add("paste/long_into_view", pasteLongTableIntoView);
    table.addRow({"paste 32767x6", "paste into a new document shown in a table view", "paste/long_into_view"});
}
