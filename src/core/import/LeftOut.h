#pragma once

#include <QtGlobal>

// How often one kind of loss happened and where first: a line number of the
// text (from 1), or for cells a row of the table (from 1, the heading line 0)
// and a column (from 1).
struct LeftOutCount
{
    qsizetype count = 0;
    qsizetype first = 0;
    qsizetype firstColumn = 0;

    void add(qsizetype where, qsizetype howMany = 1, qsizetype column = 0)
    {
        if (count == 0) {
            first = where;
            firstColumn = column;
        }
        count += howMany;
    }
};

// Everything a reading of delimited text leaves out, so that the import
// dialog can say so before anything is applied.
struct LeftOut
{
    // Losses of the literal rules, counted in lines.
    LeftOutCount linesPastReadLimit;    // lines after the first MaxLines
    LeftOutCount linesAfterEmptyLine;   // lines after the empty line that ends the data
    LeftOutCount fieldsPastReadLimit;   // lines with fields after the first MaxFields
    LeftOutCount fieldsAfterEmptyField; // lines whose text goes on after an empty field
    LeftOutCount fieldsPastFirstLine;   // later lines with more fields than the first
    // What the document cannot hold.
    LeftOutCount linesPastLastRow;      // lines after the last row a document holds
    LeftOutCount linesPastCellLimit;    // lines after the table reached its most cells
    LeftOutCount fieldsPastLastColumn;  // lines with fields after the last column
    LeftOutCount cellsCut;              // cells cut to what a cell holds
    LeftOutCount headingsCut;           // headings cut to what a heading holds
    qint64 bytesNotRead = 0;            // the end of a file too large to read whole
    // Nothing is lost, but a quote that never closes puts the rest of the text
    // into one cell; the line where that field starts, 0 for none.
    qsizetype unclosedQuoteLine = 0;
};
