#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextLayout>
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
    // How showText would lay the text out, without drawing it: whether every
    // line lies inside the cell and whether a word had to be broken.
    struct TextFit
    {
        bool empty = true;        // nothing to lay out (no text or no font)
        int lines = 0;            // lines the text takes
        int linesInside = 0;      // of those, lines wholly inside the cell
        bool tooNarrow = false;   // a line is wider than the cell
        QString brokenWord;       // the first word split across two lines
        bool fits() const { return lines == linesInside && !tooNarrow && brokenWord.isEmpty(); }
    };
    TextFit measureText(const QString &text);
    void showPicture(const QImage &picture);

    const QImage &image() const { return image_; }

private:
    void clear();
    // Lays out every line the text takes (all of them when `allLines`, else
    // only those that can show) the one way showText draws them.
    qreal layOut(QTextLayout &layout, bool allLines) const;

    QImage image_;
    QPainter painter_;
    QFont font_;
    QTextOption option_;
    qreal ascent_ = 0.0;
    qreal wrapWidth_ = 0.0;
    bool hasFont_ = false;
};
