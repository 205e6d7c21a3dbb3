#pragma once

#include "core/document/Box.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

class VolvelleDocument;

// The last text picture, what it was drawn from, and the cells whose text
// changed since: it follows the document's signals, and anything but a change
// of a few cells' text makes it stale.
class TextPageCache
{
public:
    explicit TextPageCache(VolvelleDocument &document);
    ~TextPageCache();

    // True when the kept picture was drawn as asked from the document as it
    // is, but for the changed cells.
    bool holds(int size, float textScale, bool made) const;
    const QImage &page() const { return page_; }
    // The cells (QPoint(column, row)) whose text changed since the picture
    // was kept; few enough to draw again alone.
    const std::vector<QPoint> &changedCells() const { return changedCells_; }

    // Keeps `page` as drawn from the document as it is now.
    void keep(const QImage &page, int size, float textScale, bool made);
    void forget();

private:
    void cellsChanged(int top, int left, int bottom, int right);

    VolvelleDocument &document_;
    std::unique_ptr<QObject> watcher_; // the connections to the document's signals
    QImage page_;
    int size_ = 0;
    float textScale_ = 0.0f;
    bool made_ = false;
    int rows_ = -1;
    QString theFile_;
    std::vector<Box> boxes_;
    bool stale_ = true;
    std::vector<QPoint> changedCells_;
};
