#include "core/render/CellPicture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr int margin = 3;
constexpr float defaultPoints = 12.0f;
// A font below a pixel draws nothing useful and a zero size is refused.
constexpr float smallestPixels = 1.0f;
// 72 dots per inch, so the device's point is one pixel.
constexpr int dotsPerMeterAt72 = 2835;
// The width an unwrapped line may take, as Qt's own unwrapped text uses.
constexpr qreal unwrappedWidth = 0x01000000;

void setDotsAt72(QImage &image)
{
    image.setDotsPerMeterX(dotsPerMeterAt72);
    image.setDotsPerMeterY(dotsPerMeterAt72);
}

} // namespace

bool CanUseFonts()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

bool IsValidTextSize(float points)
{
    return points == 0.0f || (points >= SmallestTextPoints && points <= LargestTextPoints);
}

QFont CellFont(const QString &family, float points, float textScale)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        font.setFamilies({family});
    const float nominal = points > 0.0f ? std::min(points, LargestTextPoints) : defaultPoints;
    float scaled = nominal * textScale;
    if (!(scaled >= smallestPixels)) // also catches NaN
        scaled = smallestPixels;
    font.setPointSizeF(scaled);
    return font;
}

CellTextPainter::CellTextPainter(int width, int height)
    : device_(1, 1, QImage::Format_RGB32)
    , width_(width)
    , height_(height)
    , margin_(margin)
{
    setDotsAt72(device_);
}

void CellTextPainter::setFont(const QFont &font)
{
    font_ = QFont(font, &device_);
    ascent_ = QFontMetricsF(font_, &device_).ascent();
    hasFont_ = true;
    wrapWidth_ = width_ - 2 * margin_;
    // A word longer than the wrap width is broken rather than lost past the edge.
    option_.setWrapMode(wrapWidth_ > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Lines start at the left margin whatever the script's direction.
    option_.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

namespace {

QString withLineSeparators(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    lines.replace(QLatin1Char('\r'), QChar::LineSeparator);
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return lines;
}

bool isWordCharacter(QChar c)
{
    return !c.isSpace() && c != QChar::LineSeparator && !c.isPunct();
}

// The whole word around position `at` of the text.
QString wordAround(const QString &text, int at)
{
    int start = at;
    while (start > 0 && isWordCharacter(text.at(start - 1)))
        --start;
    int end = at;
    while (end < text.size() && isWordCharacter(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

} // namespace

qreal CellTextPainter::layOut(QTextLayout &layout) const
{
    layout.setTextOption(option_);
    layout.beginLayout();
    qreal top = 0.0;
    qreal firstAscent = -1.0;
    // Lines that would start below the cell cannot show; drawing stops there.
    const qreal lastTop = height_ - margin_;
    while (top < lastTop) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth_ > 0 ? wrapWidth_ : unwrappedWidth);
        line.setPosition(QPointF(0.0, top));
        if (firstAscent < 0.0)
            firstAscent = line.ascent();
        top += line.height();
    }
    layout.endLayout();
    // The first baseline sits at the font's ascent below the top margin.
    return margin_ + ascent_ - std::max<qreal>(firstAscent, 0.0);
}

void CellTextPainter::draw(QPainter &painter, const QString &text) const
{
    if (text.isEmpty() || !hasFont_)
        return;
    QTextLayout layout(withLineSeparators(text), font_, const_cast<QImage *>(&device_));
    const QPointF at(margin_, layOut(layout));
    if (outlines_)
        drawOutlines(painter, layout, at);
    else
        layout.draw(&painter, at);
}

// A line of a measured text, as a whole layout of the text would lay it out.
struct CellTextPainter::MeasuredLine
{
    qsizetype length = 0; // characters, trailing spaces and separator included
    qreal height = 0.0;
    qreal ascent = 0.0;
    qreal descent = 0.0;
    qreal naturalWidth = 0.0;
};

namespace {

// Characters past the last line taken from a window that must be laid out
// with it, so that what follows the window (a word cut short, a glyph shaped
// with its neighbour) cannot have changed where that line ends.
constexpr qsizetype windowSpare = 16;
// Lines laid out from one window, about; fewer keep the scans short, more
// spread the cost of each layout.
constexpr qsizetype linesPerWindow = 8;
constexpr qsizetype smallestWindow = 64;

} // namespace

qsizetype CellTextPainter::linesFrom(const QString &text, qsizetype start, qsizetype &window,
                                     std::vector<MeasuredLine> &lines) const
{
    // Qt lays a word longer than the line out by scanning the whole rest of
    // the word for every line it breaks, so a long word laid out at once
    // costs the square of its length. Lines need only the text they hold and
    // a little more, so they are laid out a few at a time from a window of
    // the text that grows until its first line ends well inside it.
    for (;;) {
        const qsizetype rest = text.size() - start;
        const bool wholeRest = window >= rest;
        const qsizetype end = wholeRest ? rest : window - windowSpare;
        QTextLayout layout(wholeRest ? text.mid(start) : text.mid(start, window), font_,
                           const_cast<QImage *>(&device_));
        layout.setTextOption(option_);
        layout.beginLayout();
        qsizetype taken = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wrapWidth_ > 0 ? wrapWidth_ : unwrappedWidth);
            const qsizetype length = line.textLength();
            // The rest of the text is all here: every line counts, the empty
            // one after a closing line break too.
            if (!wholeRest && (length <= 0 || taken + length >= end))
                break;
            lines.push_back({length, line.height(), line.ascent(), line.descent(), line.naturalTextWidth()});
            taken += length;
        }
        layout.endLayout();
        if (taken > 0 || wholeRest) {
            const qsizetype perLine = lines.empty() ? smallestWindow : taken / qsizetype(lines.size()) + 1;
            window = std::max(smallestWindow, linesPerWindow * perLine + windowSpare);
            return taken;
        }
        window *= 2;
    }
}

CellTextPainter::TextFit CellTextPainter::measure(const QString &text) const
{
    TextFit fit;
    if (text.isEmpty() || !hasFont_)
        return fit;
    const QString lines = withLineSeparators(text);
    const qreal width = wrapWidth_ > 0 ? wrapWidth_ : 0.0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, lines);
    qreal top = 0.0;
    qreal shift = 0.0;
    qsizetype window = smallestWindow;
    std::vector<MeasuredLine> laidOut;
    for (qsizetype start = 0; start < lines.size();) {
        laidOut.clear();
        if (linesFrom(lines, start, window, laidOut) <= 0)
            break;
        for (const MeasuredLine &line : laidOut) {
            if (fit.lines == 0) // the first baseline sits at the font's ascent below the top margin
                shift = margin_ + ascent_ - line.ascent;
            ++fit.lines;
            if (shift + top + line.ascent + line.descent <= height_ + 0.01)
                ++fit.linesInside;
            if (line.naturalWidth > width + 0.01)
                fit.tooNarrow = true;
            top += line.height;
            start += line.length;
            // A line may end only where the script allows a break (after a
            // space, between ideographs); anywhere else a word was cut.
            if (fit.brokenWord.isEmpty() && start < lines.size()) {
                breaks.setPosition(start);
                if (!breaks.isAtBoundary())
                    fit.brokenWord = wordAround(lines, start);
            }
        }
    }
    return fit;
}

QSizeF CellTextPainter::neededSize(const QString &text) const
{
    if (text.isEmpty() || !hasFont_)
        return QSizeF(2 * margin_, 2 * margin_);
    QTextLayout layout(withLineSeparators(text), font_, const_cast<QImage *>(&device_));
    QTextOption unwrapped = option_;
    unwrapped.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(unwrapped);
    layout.beginLayout();
    qreal top = 0.0;
    qreal firstAscent = -1.0;
    qreal widest = 0.0;
    qreal bottom = 0.0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(unwrappedWidth);
        line.setPosition(QPointF(0.0, top));
        if (firstAscent < 0.0)
            firstAscent = line.ascent();
        widest = std::max(widest, line.naturalTextWidth());
        bottom = std::max(bottom, top + line.ascent() + line.descent());
        top += line.height();
    }
    layout.endLayout();
    // The same first baseline as layOut gives.
    const qreal shift = margin_ + ascent_ - std::max<qreal>(firstAscent, 0.0);
    return QSizeF(widest + 2 * margin_, shift + bottom);
}

void CellTextPainter::drawOutlines(QPainter &painter, const QTextLayout &layout, const QPointF &at) const
{
    QPainterPath glyphs;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            glyphs.addPath(font.pathForGlyph(indexes[i]).translated(at + positions[i]));
    }
    glyphs.setFillRule(Qt::WindingFill);
    painter.fillPath(glyphs, painter.pen().color());
}

CellPicture::CellPicture(int width, int height, qreal textMargin)
    : image_(width, height, QImage::Format_RGB32)
    , text_(width, height)
{
    text_.setMargin(textMargin);
    if (image_.isNull())
        return;
    setDotsAt72(image_);
    if (!painter_.begin(&image_))
        return;
    painter_.setPen(Qt::black);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

void CellPicture::clear()
{
    painter_.fillRect(image_.rect(), Qt::white);
}

void CellPicture::showText(const QString &text)
{
    clear();
    text_.draw(painter_, text);
}

void CellPicture::showPicture(const QImage &picture)
{
    clear();
    painter_.drawImage(QRectF(image_.rect()), picture, QRectF(picture.rect()));
}
