/*
 * Keeps the last text picture together with the size, scale, mode, row count, file and boxes it
 * was drawn from. It watches the document to tell whether that picture can still be reused. Text
 * changes to a few cells are collected so those cells alone can be drawn again; structural or
 * layout changes, or too many cells, set stale_. holds is asked before reuse, keep after each
 * drawing, and forget drops everything.
 */
#include "core/render/TextPageCache.h"

#include "core/document/VolvelleDocument.h"

#include <algorithm>

namespace {

// More changed cells than this are drawn again with everything else.
constexpr qsizetype mostCellsRedrawn = 64;

} // namespace

TextPageCache::TextPageCache(VolvelleDocument &document)
    : document_(document)
    , watcher_(std::make_unique<QObject>())
{
    // The connections use watcher_ as their context, so Qt drops them when this object is
    // destroyed and the lambdas never run on a dead this.
    QObject *context = watcher_.get();
    const auto stale = [this] { stale_ = true; };
    QObject::connect(&document_, &QAbstractItemModel::dataChanged, context,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                         // Once the picture is stale, further cell changes need no tracking, and
                         // role changes that are not text are ignored.
                         if (!stale_ && VolvelleDocument::IsTextChange(roles))
                             cellsChanged(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column());
                     });
    QObject::connect(&document_, &QAbstractItemModel::modelReset, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsInserted, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsRemoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsMoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::columnsInserted, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::columnsRemoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::layoutChanged, context, stale);
    QObject::connect(&document_, &VolvelleDocument::layoutContentChanged, context, stale);
}

TextPageCache::~TextPageCache() = default;

void TextPageCache::cellsChanged(int top, int left, int bottom, int right)
{
    // For example, rows 2 to 4 by columns 0 to 1 is 6 cells; with 60 already listed, 66 passes 64
    // and the whole page goes stale.
    const qsizetype cells = qsizetype(bottom - top + 1) * (right - left + 1);
    if (cells + qsizetype(changedCells_.size()) > mostCellsRedrawn) {
        stale_ = true;
        return;
    }
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            changedCells_.emplace_back(column, row);
}

bool TextPageCache::holds(int size, float textScale, bool made) const
{
    return !stale_ && !page_.isNull() && size_ == size && textScale_ == textScale && made_ == made
           && rows_ == document_.rows() && theFile_ == document_.theFile() && SameSavedBoxes(boxes_, document_.boxes());
}

void TextPageCache::keep(const QImage &page, int size, float textScale, bool made)
{
    page_ = page;
    size_ = size;
    textScale_ = textScale;
    made_ = made;
    rows_ = document_.rows();
    theFile_ = document_.theFile();
    boxes_ = document_.boxes();
    stale_ = false;
    changedCells_.clear();
}

void TextPageCache::forget()
{
    page_ = QImage();
    size_ = 0;
    textScale_ = 0.0f;
    made_ = false;
    rows_ = -1;
    theFile_.clear();
    boxes_.clear();
    stale_ = true;
    changedCells_.clear();
}
