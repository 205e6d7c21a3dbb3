#pragma once

#include "core/import/DataSet.h"
#include "core/import/LeftOut.h"

#include <QByteArray>
#include <QString>

// The literal rules for delimited data files: lines end at carriage returns,
// fields end at one separator character, no quoting. Only the first MaxLines
// lines and the first MaxFields fields of each line are ever read.
namespace DelimitedText {

inline constexpr int MaxLines = 100;
inline constexpr int MaxFields = 20;

}

enum class Separator { Comma, Tab, Blank, Semicolon };

QChar SeparatorChar(Separator separator);

// The blank when the text has blanks but neither commas nor tabs; the tab when
// it has more tabs than commas; the comma otherwise.
Separator GuessSeparator(const QString &text);

// Splits text into out (which is reset first). Reading stops at the first empty
// line and, within a line, at the first empty field. The first line fixes the
// column count; extra fields of later lines are dropped and missing ones stay
// empty. Fields are taken as they stand: no trimming, no quotes, no merging.
// When leftOut is given, what these rules leave out of the text is added to it.
void SplitDelimited(const QString &text, Separator separator, bool hasHeaders, DataSet &out,
                    LeftOut *leftOut = nullptr);

// CRLF and LF become CR, the one line end the splitter knows.
QString NormaliseLineEnds(const QString &text);

// Drops a UTF-8 sequence cut off at the end of a partly read file, so the cut
// alone does not make the text look like Latin-1.
void DropIncompleteUtf8Tail(QByteArray &bytes);

// UTF-16 or UTF-32 when a byte-order mark says so; otherwise UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark is dropped), Latin-1
// otherwise, so that no byte is ever lost.
QString DecodeDataFile(const QByteArray &bytes);
