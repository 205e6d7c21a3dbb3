// Feeds arbitrary bytes to the .vol reader. Besides the sanitizers' findings,
// a file the reader accepts must give a consistent table and survive being
// written and read again unchanged.
#include "core/document/VolvelleFile.h"

#include <QBuffer>
#include <cmath>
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

// Two columns and a row, so files with fewer columns drop some and files with
// more add some.
DocumentContents currentContents()
{
    DocumentContents contents;
    contents.headings = {QStringLiteral("First"), QStringLiteral("Second")};
    contents.rows = {{QStringLiteral("a"), QStringLiteral("b")}};
    Box second = Box::newBox();
    second.boxtextfont = QStringLiteral("DejaVu Sans");
    second.boxtextsize = 12.0f;
    second.boxpictureflag = true;
    contents.boxes = {Box::newBox(), second};
    contents.printerInfo = QStringLiteral("paper=A4");
    return contents;
}

std::optional<DocumentContents> read(const QByteArray &bytes, const DocumentContents &current)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return VolvelleFile::readFrom(buffer, current);
}

bool finite(const Box &box)
{
    return std::isfinite(box.boxx) && std::isfinite(box.boxy) && std::isfinite(box.boxdx)
           && std::isfinite(box.boxdy) && std::isfinite(box.boxorientation) && std::isfinite(box.boxtextsize);
}

void checkConsistent(const DocumentContents &contents)
{
    // A file without columns is valid (the editor opens it), so only the
    // shape is checked.
    const qsizetype columns = contents.headings.size();
    check(size_t(columns) == contents.boxes.size(), "boxes out of step with the columns");
    for (const QStringList &row : contents.rows)
        check(row.size() <= columns, "a row holds more cells than there are columns");
    for (const Box &box : contents.boxes)
        check(finite(box), "a box holds a number that is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DocumentContents current = currentContents();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DocumentContents> contents = read(bytes, current);
    if (!contents)
        return 0;
    checkConsistent(*contents);

    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    QString whatDoesNotFit;
    if (!VolvelleFile::writeTo(*contents, out, &whatDoesNotFit)) {
        // Latin-1 text read back as UTF-8 can outgrow its field; saying so is right.
        check(!whatDoesNotFit.isEmpty(), "a refused write says nothing about what does not fit");
        return 0;
    }
    const std::optional<DocumentContents> again = read(written, current);
    check(again.has_value(), "a written file does not read back");
    check(again->sameSaved(*contents), "a written file reads back different");
    return 0;
}
