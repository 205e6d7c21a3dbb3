// Feeds arbitrary bytes through the import's reading steps, as the import
// dialog does with a chosen file, and checks what the steps promise.
#include "core/import/DelimitedText.h"
#include "core/import/HeadingGuess.h"
#include "core/import/ImportReading.h"
#include "core/import/SpreadsheetText.h"
#include "core/import/TextPreview.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Names the broken rule on stderr and aborts, so the fuzzer records the input as a crash.
void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkSplit(const QString &text, Separator separator, bool hasHeaders)
{
    DataSet set;
    // Impossible counts and a stray cell go in first, so the checks below also prove that
    // SplitDelimited replaces everything it was given.
    set.nrows = -1;
    set.ncolumns = -1;
    set.data = {QStringLiteral("left over")};
    SplitDelimited(text, separator, hasHeaders, set);
    check(set.hasHeaders == hasHeaders, "the heading flag is not kept");
    check(set.nrows >= 0 && set.nrows <= DelimitedText::MaxLines, "row count out of range");
    check(set.ncolumns >= 0 && set.ncolumns <= DelimitedText::MaxFields, "column count out of range");
    // Cells form a full grid, row by row. nrows is widened to qsizetype before the multiply.
    check(set.data.size() == qsizetype(set.nrows) * set.ncolumns, "cells out of step with the counts");
    const QChar sep = SeparatorChar(separator);
    // Separators and carriage returns only divide cells and never survive inside one.
    for (const QString &cell : set.data)
        check(!cell.contains(sep) && !cell.contains(u'\r'), "a cell holds a separator or a line end");
}

// The spreadsheet rules: within the document's limits, every cell within
// what the file holds once fitted, and the literal rules' losses never
// claimed for them.
void checkSpreadsheet(const QString &text, Separator separator, bool hasHeaders)
{
    DataSet set;
    LeftOut leftOut;
    ReadImport(text, {separator, true, hasHeaders}, set, leftOut);
    check(set.hasHeaders == hasHeaders, "the heading flag is not kept");
    // A heading line may come on top of MaxRows data rows, so the limit grows by one when there
    // are headings.
    check(set.nrows >= 0 && set.nrows <= SpreadsheetText::MaxRows + (hasHeaders ? 1 : 0), "row count out of range");
    check(set.ncolumns >= 0 && set.ncolumns <= SpreadsheetText::MaxColumns, "column count out of range");
    check((set.nrows == 0) == (set.ncolumns == 0), "rows without columns or columns without rows");
    check(set.data.size() == qsizetype(set.nrows) * set.ncolumns, "cells out of step with the counts");
    for (qsizetype i = 0; i < set.data.size(); ++i) {
        // With headings, the first ncolumns cells are the heading row and are held to
        // MaxHeadingBytes. Every other cell is held to MaxCellBytes, counted in UTF-8 bytes.
        const int most = hasHeaders && i < set.ncolumns ? MaxHeadingBytes : MaxCellBytes;
        check(set.data.at(i).toUtf8().size() <= most, "a cell longer than the file holds");
    }
    check(leftOut.linesPastReadLimit.count == 0 && leftOut.fieldsAfterEmptyField.count == 0,
          "a literal rule's loss claimed for spreadsheet quoting");
    if (!hasHeaders)
        LooksLikeHeadingLine(set);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying it, and the buffer lives for the whole
    // call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = DecodeDataFile(bytes);
    // Latin-1 gives one character per byte; UTF-8 never more characters than bytes.
    check(decoded.size() <= bytes.size(), "decoding made more characters than bytes");

    // The literal split reads the normalised text, while the spreadsheet reader and the preview
    // get the decoded text with its own line ends.
    const QString text = NormaliseLineEnds(decoded);
    check(!text.contains(u'\n'), "a line feed survived");
    check(text.size() <= decoded.size(), "line ends grew the text");

    // The guessed separator is tried both with and without headings. Each other separator is tried
    // only without them, so every separator is split at least once.
    const Separator guessed = GuessSeparator(text);
    for (const bool hasHeaders : {false, true})
        checkSplit(text, guessed, hasHeaders);
    for (const Separator separator : {Separator::Comma, Separator::Tab, Separator::Blank})
        if (separator != guessed)
            checkSplit(text, separator, false);

    const Separator spreadsheetGuess = GuessSpreadsheetSeparator(decoded);
    for (const bool hasHeaders : {false, true})
        checkSpreadsheet(decoded, spreadsheetGuess, hasHeaders);

    const TextPreview preview = PreviewOf(decoded, 50, 80);
    check(preview.shownLines <= 50 && preview.shownLines <= preview.lines, "more lines shown than asked or held");
    // Shown lines are joined by line feeds, so n lines hold n - 1 of them, and zero lines hold
    // none.
    check(preview.shown.count(u'\n') == std::max<qsizetype>(0, preview.shownLines - 1), "shown lines miscounted");
    return 0;
}
