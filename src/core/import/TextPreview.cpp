/*
 * Splits text at CR, LF or CR LF, keeping the first mostLines lines joined by LF, each cut to
 * mostLineLength characters, while counting every line. A final line end adds no empty line, and
 * empty text gives zero lines with whole still true.
 */
#include "core/import/TextPreview.h"

#include <QStringView>

TextPreview PreviewOf(const QString &text, qsizetype mostLines, qsizetype mostLineLength)
{
    TextPreview preview;
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        if (preview.shownLines < mostLines) {
            if (preview.shownLines > 0)
                preview.shown.append(u'\n');
            preview.shown.append(all.mid(start, std::min(end - start, mostLineLength)));
            preview.whole = preview.whole && end - start <= mostLineLength;
            ++preview.shownLines;
        }
        ++preview.lines;
        if (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    // whole stays true only if no shown line was cut and no line was left unshown.
    preview.whole = preview.whole && preview.shownLines == preview.lines;
    return preview;
}
