// Feeds arbitrary bytes through the import's reading steps, as the import
// dialog does with a chosen file, and checks what the steps promise.
#include "core/import/DelimitedText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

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
    set.nrows = -1;
    set.ncolumns = -1;
    set.data = {QStringLiteral("left over")};
    SplitDelimited(text, separator, hasHeaders, set);
    check(set.hasHeaders == hasHeaders, "the heading flag is not kept");
    check(set.nrows >= 0 && set.nrows <= DelimitedText::MaxLines, "row count out of range");
    check(set.ncolumns >= 0 && set.ncolumns <= DelimitedText::MaxFields, "column count out of range");
    check(set.data.size() == qsizetype(set.nrows) * set.ncolumns, "cells out of step with the counts");
    const QChar sep = SeparatorChar(separator);
    for (const QString &cell : set.data)
        check(!cell.contains(sep) && !cell.contains(u'\r'), "a cell holds a separator or a line end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = DecodeDataFile(bytes);
    // Latin-1 gives one character per byte; UTF-8 never more characters than bytes.
    check(decoded.size() <= bytes.size(), "decoding made more characters than bytes");

    const QString text = NormaliseLineEnds(decoded);
    check(!text.contains(u'\n'), "a line feed survived");
    check(text.size() <= decoded.size(), "line ends grew the text");

    const Separator guessed = GuessSeparator(text);
    for (const bool hasHeaders : {false, true})
        checkSplit(text, guessed, hasHeaders);
    for (const Separator separator : {Separator::Comma, Separator::Tab, Separator::Blank})
        if (separator != guessed)
            checkSplit(text, separator, false);

    const QString shown = ImportablePart(text, 80);
    check(shown.count(u'\r') < DelimitedText::MaxLines, "more lines shown than can be imported");
    return 0;
}
