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

QFont CellFont(const QString &family, float points, float textScale)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        font.setFamilies({family});
    const float nominal = points > 0.0f ? points : defaultPoints;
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

qreal CellTextPainter::layOut(QTextLayout &layout, bool allLines) const
{
    layout.setTextOption(option_);
    layout.beginLayout();
    qreal top = 0.0;
    qreal firstAscent = -1.0;
    // Lines that would start below the cell cannot show; drawing stops there.
    const qreal lastTop = height_ - margin_;
    while (allLines || top < lastTop) {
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
    const QPointF at(margin_, layOut(layout, false));
    if (outlines_)
        drawOutlines(painter, layout, at);
    else
        layout.draw(&painter, at);
}

CellTextPainter::TextFit CellTextPainter::measure(const QString &text) const
{
    TextFit fit;
    if (text.isEmpty() || !hasFont_)
        return fit;
    const QString lines = withLineSeparators(text);
    QTextLayout layout(lines, font_, const_cast<QImage *>(&device_));
    const qreal shift = layOut(layout, true);
    fit.lines = layout.lineCount();
    const qreal width = wrapWidth_ > 0 ? wrapWidth_ : 0.0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, lines);
    for (int i = 0; i < fit.lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (shift + line.y() + line.ascent() + line.descent() <= height_ + 0.01)
            ++fit.linesInside;
        if (line.naturalTextWidth() > width + 0.01)
            fit.tooNarrow = true;
        // A line may end only where the script allows a break (after a
        // space, between ideographs); anywhere else a word was cut.
        const int end = line.textStart() + line.textLength();
        if (fit.brokenWord.isEmpty() && i + 1 < fit.lines && end > 0 && end < lines.size()) {
            breaks.setPosition(end);
            if (!breaks.isAtBoundary())
                fit.brokenWord = wordAround(lines, end);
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
