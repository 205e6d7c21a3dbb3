#pragma once

#include "core/document/VolvelleFile.h"
#include "core/import/DataSet.h"
#include "core/import/DelimitedText.h"
#include "core/import/LeftOut.h"

#include <QString>
#include <QStringList>

// Reading a data file's text into a DataSet by the import dialog's choices,
// and what to tell the user about the result before it is applied.

struct ImportChoices
{
    Separator separator = Separator::Comma;
    bool spreadsheetQuoting = true; // else the literal rules
    bool hasHeaders = false;
};

// The most bytes of a heading and of a cell, as the document's file holds them.
inline constexpr int MaxHeadingBytes = VolvelleFile::maxShortStringBytes;
inline constexpr int MaxCellBytes = VolvelleFile::maxCountedTextBytes;

// Splits text by the chosen rules into out, then cuts headings and cells to
// what the document's file can hold. Everything left out is added to leftOut.
void ReadImport(const QString &text, const ImportChoices &choices, DataSet &out, LeftOut &leftOut);

// Cuts each heading (the first row when data.hasHeaders) and cell longer than
// its field holds in UTF-8 to the longest whole-character start that fits.
void FitToDocumentLimits(DataSet &data, LeftOut &leftOut);

// One sentence for what the data set will give the table.
QString DescribeResult(const DataSet &data);

// One sentence for each kind of loss, in the order they matter to the user.
QStringList DescribeLeftOut(const LeftOut &leftOut);

// The longest start of text whose UTF-8 form has at most maxBytes bytes,
// never splitting a character.
QString CutToUtf8Bytes(const QString &text, int maxBytes);
