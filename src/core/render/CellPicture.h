#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QTextOption>
#include <vector>

// The font of a column's cells: the named family (the default font when the
// name is empty or the system lacks it) at points x textScale, where a size of
// 0 stands for the default 12 points.
QFont CellFont(const QString &family, float points, float textScale);

// Text sizes a column may have: 0 for the default, else 1 to 1000 points
// (letters about 35 cm high); larger ones are drawn at the largest.
inline constexpr float SmallestTextPoints = 1.0f;
inline constexpr float LargestTextPoints = 1000.0f;
bool IsValidTextSize(float points);

// Whether text can be laid out and drawn: fonts need the font database,
// which only a GUI application has (the offscreen platform will do).
bool CanUseFonts();

// Lays out and draws a column's cell text onto any painter whose coordinates
// are the cell's own (origin at its top-left corner, one unit a layer pixel),
// so a picture, a PDF and an SVG break lines alike. Text runs from
// (3, ascent + 3) wrapped to the width less a 3-pixel margin on both sides
// (the margin can be set);
// lines starting below the cell are not laid out. It neither clears nor clips.
// Fonts are resolved at 72 per inch, so a point is a pixel.
class CellTextPainter
{
public:
    CellTextPainter(int width, int height);

    // Text needs the font database of a GUI application; without a font set,
    // draw draws nothing.
    void setFont(const QFont &font);
    // Glyphs as filled outlines instead of text, for engravers.
    void setOutlines(bool outlines) { outlines_ = outlines; }
    // The margin in cell units; 3 unless set. Call before setFont.
    void setMargin(qreal margin) { margin_ = margin; }
    void draw(QPainter &painter, const QString &text) const;

    // How draw would lay the text out, without drawing it: whether every
    // line lies inside the cell and whether a word had to be broken.
    struct TextFit
    {
        int lines = 0;            // lines the text takes
        int linesInside = 0;      // of those, lines wholly inside the cell
        bool tooNarrow = false;   // a line is wider than the cell
        QString brokenWord;       // the first word split across two lines
        bool fits() const { return lines == linesInside && !tooNarrow && brokenWord.isEmpty(); }
    };
    TextFit measure(const QString &text) const;

    // The smallest cell, margins included, in which the text laid out without
    // wrapping lies wholly inside: a window this size shows it uncut. The
    // cell size given to the constructor does not matter.
    QSizeF neededSize(const QString &text) const;

private:
    // Lays out the lines that can show; returns where the first line's top goes.
    qreal layOut(class QTextLayout &layout) const;
    // Appends lines of `text` from `start` on, laid out from a window of the
    // text (`window` characters, grown as needed and then set for the next
    // call) exactly as a layout of the whole text lays them out, so a text
    // of any length is measured in time linear in it. Returns the characters
    // the lines take; 0 at the end.
    struct MeasuredLine;
    qsizetype linesFrom(const QString &text, qsizetype start, qsizetype &window,
                        std::vector<MeasuredLine> &lines) const;
    void drawOutlines(QPainter &painter, const class QTextLayout &layout, const QPointF &at) const;

    QImage device_; // a 72-per-inch device fonts are measured on
    int width_;
    int height_;
    QFont font_;
    QTextOption option_;
    qreal margin_;
    qreal ascent_ = 0.0;
    qreal wrapWidth_ = 0.0;
    bool hasFont_ = false;
    bool outlines_ = false;
};

// One column's cell picture, reused for every row because every row's cell of
// a column has the same size and font. Each row starts white; text is drawn
// by a CellTextPainter and cut at the cell's edges; a picture is stretched
// over the whole cell.
class CellPicture
{
public:
    // Text margins of `margin` pixels; 3 unless given.
    CellPicture(int width, int height, qreal textMargin = 3.0);
    CellPicture(const CellPicture &) = delete;
    CellPicture &operator=(const CellPicture &) = delete;

    // False when the picture could not be allocated.
    bool isValid() const { return painter_.isActive(); }

    void setFont(const QFont &font) { text_.setFont(font); }
    void showText(const QString &text);
    void showPicture(const QImage &picture);

    const QImage &image() const { return image_; }

private:
    void clear();

    QImage image_;
    QPainter painter_;
    CellTextPainter text_;
};
