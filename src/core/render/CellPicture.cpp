#include "core/render/CellPicture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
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

} // namespace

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

CellPicture::CellPicture(int width, int height)
    : image_(width, height, QImage::Format_RGB32)
{
    if (image_.isNull())
        return;
    image_.setDotsPerMeterX(dotsPerMeterAt72);
    image_.setDotsPerMeterY(dotsPerMeterAt72);
    if (!painter_.begin(&image_))
        return;
    painter_.setPen(Qt::black);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

void CellPicture::setFont(const QFont &font)
{
    font_ = QFont(font, &image_);
    ascent_ = QFontMetricsF(font_, &image_).ascent();
    hasFont_ = true;
    wrapWidth_ = image_.width() - 2 * margin;
    // A word longer than the wrap width is broken rather than lost past the edge.
    option_.setWrapMode(wrapWidth_ > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                       : QTextOption::NoWrap);
    // Lines start at the left margin whatever the script's direction.
    option_.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

void CellPicture::clear()
{
    painter_.fillRect(image_.rect(), Qt::white);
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

qreal CellPicture::layOut(QTextLayout &layout, bool allLines) const
{
    layout.setTextOption(option_);
    layout.beginLayout();
    qreal top = 0.0;
    qreal firstAscent = -1.0;
    // Lines that would start below the cell cannot show; drawing stops there.
    const qreal lastTop = image_.height() - margin;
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
    return margin + ascent_ - std::max<qreal>(firstAscent, 0.0);
}

void CellPicture::showText(const QString &text)
{
    clear();
    if (text.isEmpty() || !hasFont_)
        return;
    QTextLayout layout(withLineSeparators(text), font_, &image_);
    const qreal shift = layOut(layout, false);
    layout.draw(&painter_, QPointF(margin, shift));
}

CellPicture::TextFit CellPicture::measureText(const QString &text)
{
    TextFit fit;
    if (text.isEmpty() || !hasFont_)
        return fit;
    const QString lines = withLineSeparators(text);
    QTextLayout layout(lines, font_, &image_);
    const qreal shift = layOut(layout, true);
    fit.empty = false;
    fit.lines = layout.lineCount();
    const qreal width = wrapWidth_ > 0 ? wrapWidth_ : 0.0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, lines);
    for (int i = 0; i < fit.lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (shift + line.y() + line.ascent() + line.descent() <= image_.height() + 0.01)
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

void CellPicture::showPicture(const QImage &picture)
{
    clear();
    painter_.drawImage(QRectF(image_.rect()), picture, QRectF(picture.rect()));
}
