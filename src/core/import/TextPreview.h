#pragma once

#include <QString>

// The start of a long text for a dialog to show: laying out every line of a
// large file would keep the dialog from opening promptly.
struct TextPreview
{
    QString shown;          // the first lines, each ended by LF but the last
    qsizetype lines = 0;    // lines in the whole text (CR, LF or CR LF end one)
    qsizetype shownLines = 0;
    bool whole = true;      // every line shown, none shortened
};

// At most mostLines lines, each cut to mostLineLength characters.
TextPreview PreviewOf(const QString &text, qsizetype mostLines, qsizetype mostLineLength);
