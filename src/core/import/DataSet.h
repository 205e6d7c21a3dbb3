#pragma once

#include <QStringList>

// A small table read from delimited text. Cell (r, k) is data[r * ncolumns + k].
// nrows counts the heading line too; Cancel sets both counts to -1.
struct DataSet
{
    int nrows = 0;
    int ncolumns = 0;
    QStringList data;
    bool hasHeaders = false;
};
