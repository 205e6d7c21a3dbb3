#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextOption>

// The font of a column's cells: the named family (the default font when the
// name is empty or the system lacks it) at points x textScale, where a size of
// 0 stands for the default 12 points.
QFont CellFont(const QString &family, float points, float textScale);

// One column's cell picture, reused for every row because every row's cell of
// a column has the same size and font. Each row starts white; text runs from
// (3, ascent + 3) wrapped to the width less a 3-pixel margin on both sides and
// is cut at the cell's edges; a picture is stretched over the whole cell.
// Pixels are measured at 72 per inch, so a point is a pixel.
class CellPicture
{
public:
    CellPicture(int width, int height);
    CellPicture(const CellPicture &) = delete;
    CellPicture &operator=(const CellPicture &) = delete;

    // False when the picture could not be allocated.
    bool isValid() const { return painter_.isActive(); }

    // Text needs the font database of a GUI application; without a font set,
    // showText leaves the cell white.
    void setFont(const QFont &font);
    void showText(const QString &text);
    void showPicture(const QImage &picture);

    const QImage &image() const { return image_; }

private:
    void clear();

    QImage image_;
    QPainter painter_;
    QFont font_;
    QTextOption option_;
    qreal ascent_ = 0.0;
    qreal wrapWidth_ = 0.0;
    bool hasFont_ = false;
};
