#pragma once

#include <QStringList>
#include <vector>

// A rectangle of cell texts, row by row. Blocks made by this library are
// rectangular: every row holds as many texts as the widest.
using CellBlock = std::vector<QStringList>;

inline int BlockColumns(const CellBlock &block)
{
    return block.empty() ? 0 : int(block.front().size());
}
