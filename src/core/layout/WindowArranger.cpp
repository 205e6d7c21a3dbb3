/*
 * Works out where to cut each column's window so that its content fits on the wheel. When it does
 * not fit, it finds the smallest diameter, and the largest common text size, that would make it
 * fit. Each column is measured into a Need in points: text by its widest and tallest distinct
 * cell, pictures by their area reshaped to the pictures' proportions. Packer then places the Needs
 * at a given diameter, spoke by spoke and face by face. ArrangeWindows tries the current settings
 * first and runs the two searches, which call pack many times, only when that fails.
 */
#include "core/layout/WindowArranger.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/layout/DiscBand.h"
#include "core/layout/WindowOverlaps.h"
#include "core/render/CellPicture.h"
#include "core/render/NamedPictures.h"

#include <QFile>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// The largest wheel worth suggesting.
constexpr double kLargestDiameterMm = 10000.0;
// CellTextPainter's margin, in points on the made wheel.
constexpr double kTextMargin = 3.0;
// A hair of room beyond the measured line, so layout rounding never wraps it.
constexpr double kLineSlack = 1.0;
// A picture window whose area is lost keeps a square this size, in points.
constexpr double kDefaultPicturePoints = 36.0;
// Used when a box's text size is zero or negative.
constexpr float kDefaultTextSize = 12.0f;
// Pictures looked at for a column's proportions before giving up.
constexpr int kPicturesTried = 8;

// What one column's window needs, in points on the made wheel: its length
// along the text and its height across it, margins included.
struct Need
{
    double along = 0.0;
    double across = 0.0;
    bool picture = false;
    float textSize = kDefaultTextSize; // measured at
};

float effectiveSize(float size)
{
    return size > 0.0f ? size : kDefaultTextSize;
}

double pictureAspect(const VolvelleDocument &document, int column)
{
    // Only distinct, non-empty names count towards the eight tries, and a name whose file cannot
    // be opened still uses one. Returns 0 when no picture gives a positive size.
    int tried = 0;
    QSet<QString> seen;
    for (int row = 0; row < document.rows() && tried < kPicturesTried; ++row) {
        const QString name = document.cell(row, column);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        ++tried;
        QFile file;
        if (!OpenRegularFile(file, ResolvePictureName(name, document.theFile())))
            continue;
        QImageReader reader(&file);
        const QSize size = reader.size();
        if (size.width() > 0 && size.height() > 0)
            return double(size.width()) / size.height();
    }
    return 0.0;
}

Need measureText(const VolvelleDocument &document, int column, float size)
{
    const Box &box = document.box(column);
    CellTextPainter painter(1, 1);
    painter.setFont(CellFont(box.boxtextfont, size, 1.0f));
    Need need;
    need.textSize = effectiveSize(size);
    QSet<QString> measured;
    // Each distinct non-empty text is measured once. The Need takes the widest width and the
    // tallest height, which may come from different cells.
    for (int row = 0; row < document.rows(); ++row) {
        const QString text = document.cell(row, column);
        if (text.isEmpty() || measured.contains(text))
            continue;
        measured.insert(text);
        const QSizeF cell = painter.neededSize(text);
        need.along = std::max(need.along, cell.width());
        need.across = std::max(need.across, cell.height());
    }
    if (measured.isEmpty()) {
        // An empty column still gets a window a short word fits in.
        const QSizeF cell = painter.neededSize(QStringLiteral("MM"));
        need.along = cell.width();
        need.across = cell.height();
    }
    // The slack is added to the length only, not to the height.
    need.along += kLineSlack;
    return need;
}

Need measurePicture(const VolvelleDocument &document, int column, double pointsPerUnit)
{
    const Box &box = document.box(column);
    // Box sizes are in disc units, where the radius is 1, and pointsPerUnit turns them into points
    // on the made wheel.
    const double width = std::abs(double(box.boxdx)) * pointsPerUnit;
    const double height = std::abs(double(box.boxdy)) * pointsPerUnit;
    double area = width * height;
    // The negated comparison also catches NaN, so an area under one square point or not finite
    // falls back to a 36-point square of 1296 square points.
    if (!(area >= 1.0) || !std::isfinite(area))
        area = kDefaultPicturePoints * kDefaultPicturePoints;
    double aspect = pictureAspect(document, column);
    if (!(aspect > 0.0))
        aspect = width > 0.0 && height > 0.0 ? width / height : 1.0;
    Need need;
    need.picture = true;
    // The area is kept and reshaped to the aspect: an area of 1296 with aspect 4 gives 72 along
    // and 18 across.
    need.along = std::sqrt(area * aspect);
    need.across = std::sqrt(area / aspect);
    return need;
}

// The same need with its text at another size, estimated by scaling what
// lies inside the margins.
Need scaled(const Need &need, float size)
{
    if (need.picture)
        return need;
    // The length has a margin at both ends and the height a margin at one, so only the rest
    // scales. For example, 50 by 20 measured at 12 points becomes 6 + 44 * 0.5 = 28 by 3 + 17 *
    // 0.5 = 11.5 at 6 points.
    const double factor = double(size) / need.textSize;
    Need result = need;
    result.along = 2 * kTextMargin + (need.along - 2 * kTextMargin) * factor;
    result.across = kTextMargin + (need.across - kTextMargin) * factor;
    result.textSize = size;
    return result;
}

// Places windows of known needs on a disc of a given diameter.
class Packer
{
public:
    // boxes_ is held by reference, so the vector passed in must outlive the Packer.
    Packer(const std::vector<Box> &boxes, int rows, SpokeLayout layout)
        : boxes_(boxes)
        , rows_(rows)
        , layout_(layout)
    {
    }

    // Each face's windows are laid out on their own, in column order: the two
    // covers show different sides of the text disc.
    std::optional<std::vector<Box>> pack(const std::vector<Need> &needs, const MakingSettings &settings) const
    {
        // A disc unit is the radius, so points per unit is half the diameter in points. The gap is
        // turned from millimetres into disc units the same way.
        const double pointsPerUnit = settings.diameter.points() / 2.0;
        const double radiusMm = settings.diameter.millimetres() / 2.0;
        if (!(pointsPerUnit > 0.0) || !(radiusMm > 0.0))
            return std::nullopt;
        const RadiusBand band = AllowedRadii(settings);
        const double gap = kWindowGapMm / radiusMm;
        const int count = int(needs.size());
        struct FaceLayout
        {
            int windows = 0;
            int laidOut = 0;
            std::vector<Box> placed;
            std::vector<double> outers;
            double nextRadius = 0.0;
        };
        // Both faces start at the band's inner edge and count only their own windows, so each face
        // spreads its spokes over its own windows.
        FaceLayout faces[2];
        for (FaceLayout &face : faces)
            face.nextRadius = band.inner;
        for (int i = 0; i < count; ++i)
            ++faces[faceIndex(i)].windows;
        std::vector<Box> placed;
        placed.reserve(needs.size());
        for (int i = 0; i < count; ++i) {
            FaceLayout &face = faces[faceIndex(i)];
            const int k = face.laidOut++;
            // Spread spokes start at pi/2 and step down by a full turn divided by the face's
            // window count: four windows get pi/2, 0, -pi/2 and -pi.
            const double spoke = layout_ == SpokeLayout::OneSpoke ? kPi / 2 : kPi / 2 - kTwoPi * k / face.windows;
            // Rounded up to whole points as the fit check's cells are, with half a point to spare.
            const double along = (std::ceil(needs[size_t(i)].along) + 0.5) / pointsPerUnit;
            const double across = (std::ceil(needs[size_t(i)].across) + 0.5) / pointsPerUnit;
            std::optional<Box> best;
            double bestOuter = INFINITY;
            // Upright is tried first. Radial replaces it only if it reaches strictly less far out,
            // so the chosen window always has the smallest reach.
            for (const bool radial : {false, true}) {
                // Upright text runs across the spoke and radial text runs along it, so the two
                // sizes swap roles.
                const double tangential = radial ? across : along;
                const double depth = radial ? along : across;
                const double start = std::max(band.inner, innermostFor(tangential, gap));
                // On one spoke, a window starts past the previous one's reach. Spread windows try
                // their earliest start and then a gap past each window already on the face, in
                // rising order.
                std::vector<double> starts{layout_ == SpokeLayout::OneSpoke ? std::max(start, face.nextRadius)
                                                                            : start};
                if (layout_ == SpokeLayout::Spread) {
                    for (double outer : face.outers)
                        if (outer + gap > start)
                            starts.push_back(outer + gap);
                    std::sort(starts.begin(), starts.end());
                }
                for (double r0 : starts) {
                    // The farthest corner is at the hypotenuse of the outer edge and half the
                    // width across. It only grows with r0, so once it leaves the band or is no
                    // better than the best so far, later starts cannot do better.
                    const double outer = std::hypot(r0 + depth, tangential / 2);
                    if (outer > band.outer || outer >= bestOuter)
                        break;
                    const Box box = onSpoke(boxes_[size_t(i)], spoke, r0, tangential, depth, radial);
                    if (clearOf(box, face.placed, gap)) {
                        best = box;
                        bestOuter = outer;
                        break;
                    }
                }
            }
            // A single window that fits nowhere fails the whole layout.
            if (!best)
                return std::nullopt;
            placed.push_back(*best);
            face.placed.push_back(*best);
            face.outers.push_back(bestOuter);
            // nextRadius is read only in the one-spoke layout.
            face.nextRadius = bestOuter + gap;
        }
        return placed;
    }

private:
    int faceIndex(int column) const
    {
        // A column without a box counts as front.
        return size_t(column) < boxes_.size() && boxes_[size_t(column)].face == Face::Back ? 1 : 0;
    }

    // The nearest the centre a window this wide across the spoke may start
    // so that its cells for neighbouring rows stay `gap` apart: at distance
    // r the rows' cells are r * tan(pitch / 2) either side of their spoke.
    double innermostFor(double tangential, double gap) const
    {
        // With fewer than three rows, no inner limit is set.
        if (rows_ < 3)
            return 0.0;
        // half is half the angle between rows. With 12 rows it is 15 degrees, so a window 0.1 wide
        // with a gap of 0.01 must start at least (0.1 + 0.01 / cos 15°) / (2 tan 15°), about
        // 0.206, from the centre.
        const double half = kPi / rows_;
        return (tangential + gap / std::cos(half)) / (2.0 * std::tan(half));
    }

    bool clearOf(const Box &box, const std::vector<Box> &placed, double gap) const
    {
        // On one spoke each window starts beyond the last one's reach.
        if (layout_ == SpokeLayout::OneSpoke)
            return true;
        // Spread windows are checked with CellsApart against every window already placed on the
        // same face.
        return std::all_of(placed.begin(), placed.end(),
                           [&](const Box &other) { return CellsApart(box, other, rows_, gap); });
    }

    // A window from r0 outwards on the spoke at angle `spoke`, centred on it:
    // upright text reads across the spoke, radial text outwards along it.
    static Box onSpoke(const Box &format, double spoke, double r0, double tangential, double depth, bool radial)
    {
        const double ux = std::cos(spoke), uy = std::sin(spoke); // outwards
        const double tx = std::sin(spoke), ty = -std::cos(spoke); // clockwise across
        Box box = format;
        // The starting corner lies half the tangential width off the spoke, on the side set by the
        // orientation.
        const double side = radial ? tangential / 2 : -tangential / 2;
        box.boxx = float(r0 * ux + side * tx);
        box.boxy = float(r0 * uy + side * ty);
        // std::remainder keeps the angle between -pi and pi.
        box.boxorientation = float(std::remainder(radial ? spoke : spoke - kPi / 2, kTwoPi));
        box.boxdx = float(radial ? depth : tangential);
        box.boxdy = float(radial ? tangential : depth);
        return box;
    }

    const std::vector<Box> &boxes_;
    int rows_;
    SpokeLayout layout_;
};

std::vector<Need> measureAll(const VolvelleDocument &document, double pointsPerUnit, std::optional<float> size)
{
    // Only columns with a box are measured, so needs can be shorter than the boxes.
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    std::vector<Need> needs;
    needs.reserve(size_t(columns));
    for (int column = 0; column < columns; ++column) {
        const Box &box = document.box(column);
        // A given size overrides every text box's own size; picture windows ignore it.
        needs.push_back(box.boxpictureflag ? measurePicture(document, column, pointsPerUnit)
                                           : measureText(document, column, size ? *size : box.boxtextsize));
    }
    return needs;
}

MakingSettings withDiameterMm(const MakingSettings &settings, double millimetres)
{
    MakingSettings result = settings;
    result.diameter.value = millimetres;
    result.diameter.unit = Length::Unit::Millimetres;
    return result;
}

} // namespace

// Rounds up to whole millimetres, to whole millimetres shown in centimetres, or to tenths of an
// inch. Subtracting 1e-9 keeps a value a rounding error above a step on that step, so
// 120.0000000001 mm gives 120 mm, not 121.
Length RoundedUpLength(double millimetres, Length::Unit unit)
{
    Length length;
    length.unit = unit;
    switch (unit) {
    case Length::Unit::Millimetres:
        length.value = std::ceil(millimetres - 1e-9);
        break;
    case Length::Unit::Centimetres:
        length.value = std::ceil(millimetres - 1e-9) / 10.0;
        break;
    case Length::Unit::Inches:
        length.value = std::ceil(millimetres / 2.54 - 1e-9) / 10.0;
        break;
    }
    return length;
}

namespace {

Length nextStep(const Length &length)
{
    Length next = length;
    next.value += length.unit == Length::Unit::Millimetres ? 1.0 : 0.1;
    return next;
}

std::vector<Box> withTextSize(std::vector<Box> boxes, float size)
{
    for (Box &box : boxes)
        if (!box.boxpictureflag)
            box.boxtextsize = size;
    return boxes;
}

void findSmallestDiameter(const Packer &packer, const std::vector<Need> &needs, const MakingSettings &settings,
                          WindowArrangement &result)
{
    // If even the largest wheel cannot hold the windows, smallestDiameter stays unset.
    if (!packer.pack(needs, withDiameterMm(settings, kLargestDiameterMm)))
        return;
    // Picture windows keep their size in points, so they grow with the wheel too.
    double low = settings.diameter.millimetres();
    double high = kLargestDiameterMm;
    // The current diameter has already failed to pack, so it is the lower bound, and high always
    // packs.
    while (high - low > 0.05) {
        const double middle = (low + high) / 2;
        if (packer.pack(needs, withDiameterMm(settings, middle)))
            high = middle;
        else
            low = middle;
    }
    // The length rounded up to the unit may still fail to pack, so up to four lengths one unit
    // step apart are tried, none beyond 10 m.
    Length length = RoundedUpLength(high, settings.diameter.unit);
    for (int tries = 0; tries < 4 && length.millimetres() <= kLargestDiameterMm; ++tries, length = nextStep(length)) {
        MakingSettings at = settings;
        at.diameter = length;
        if (const auto boxes = packer.pack(needs, at)) {
            result.smallestDiameter = length;
            result.boxesAtSmallestDiameter = *boxes;
            return;
        }
    }
}

void findLargestTextSize(const VolvelleDocument &document, const Packer &packer, const std::vector<Need> &needs,
                         const MakingSettings &settings, WindowArrangement &result)
{
    // The search starts from the largest text size any text window now has. With no text windows,
    // nothing is tried.
    float largest = 0.0f;
    for (const Need &need : needs)
        if (!need.picture)
            largest = std::max(largest, need.textSize);
    std::vector<float> sizes;
    for (float size : CandidateTextSizes())
        if (size <= largest)
            sizes.push_back(size);
    if (sizes.empty())
        return;
    // Estimates scale each Need instead of measuring fonts again, and pack at the current
    // diameter.
    const auto estimateFits = [&](float size) {
        std::vector<Need> estimate;
        for (const Need &need : needs)
            estimate.push_back(scaled(need, size));
        return bool(packer.pack(estimate, settings));
    };
    if (!estimateFits(sizes.front()))
        return;
    // The largest size whose estimate fits, then measured for real.
    size_t low = 0;
    // low always holds a size whose estimate fits, and high one that fails or lies past the end.
    // With sizes 1 to 12, the first probe is index 6, which is size 7.
    size_t high = sizes.size();
    while (high - low > 1) {
        const size_t middle = (low + high) / 2;
        if (estimateFits(sizes[middle]))
            low = middle;
        else
            high = middle;
    }
    // Estimates are close, not exact: measure, and step down while it does not fit.
    const double pointsPerUnit = settings.diameter.points() / 2.0;
    // At most four sizes are measured, going down from the estimate's choice. At index 0 the loop
    // returns before at could wrap below zero.
    for (size_t at = low, tries = 0; tries < 4; --at, ++tries) {
        const std::vector<Need> measured = measureAll(document, pointsPerUnit, sizes[at]);
        if (const auto boxes = packer.pack(measured, settings)) {
            result.largestTextSize = sizes[at];
            // The boxes are given the size they were measured at.
            result.boxesAtTextSize = withTextSize(*boxes, sizes[at]);
            return;
        }
        if (at == 0)
            return;
    }
}

} // namespace

const std::vector<float> &CandidateTextSizes()
{
    // There are 33 sizes: every whole point up to 24, then every 2 up to 36, then every 4 up to
    // 48.
    static const std::vector<float> sizes{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                          18, 19, 20, 21, 22, 23, 24, 26, 28, 30, 32, 34, 36, 40, 44, 48};
    return sizes;
}

WindowArrangement ArrangeWindows(const VolvelleDocument &document, SpokeLayout layout,
                                 const MakingSettings &settings)
{
    WindowArrangement result;
    result.diameter = settings.diameter;
    // Without usable fonts, text cannot be measured, and the result reports neither a fit nor an
    // alternative.
    if (!CanUseFonts())
        return result;
    const double pointsPerUnit = settings.diameter.points() / 2.0;
    const std::vector<Need> needs = measureAll(document, pointsPerUnit, std::nullopt);
    const Packer packer(document.boxes(), document.rows(), layout);
    if (const auto boxes = packer.pack(needs, settings)) {
        result.fits = true;
        result.boxes = *boxes;
        // Boxes of columns past the measured ones are kept as they are, so the result has one box
        // per document box.
        result.boxes.insert(result.boxes.end(), document.boxes().begin() + long(boxes->size()), document.boxes().end());
        return result;
    }
    findSmallestDiameter(packer, needs, settings, result);
    findLargestTextSize(document, packer, needs, settings, result);
    // Each alternative that was found is completed the same way.
    for (std::vector<Box> *boxes : {&result.boxesAtSmallestDiameter, &result.boxesAtTextSize})
        if (!boxes->empty())
            boxes->insert(boxes->end(), document.boxes().begin() + long(boxes->size()), document.boxes().end());
    return result;
}

QString WindowArrangement::explanation() const
{
    const QString here = diameter.text();
    if (fits)
        return QStringLiteral("Every window fits at a diameter of %1.").arg(here);
    QString text = QStringLiteral("The windows do not fit on a wheel %1 across.").arg(here);
    // Formatting with 'g' and 4 significant digits shows 12 as 12 and 10.5 as 10.5.
    const QString size = largestTextSize ? QString::number(double(*largestTextSize), 'g', 4) : QString();
    if (smallestDiameter && largestTextSize)
        text += QStringLiteral(" They fit at a diameter of %1, or at %2 with all text at %3 points.")
                    .arg(smallestDiameter->text(), here, size);
    else if (smallestDiameter)
        text += QStringLiteral(" They fit at a diameter of %1; no text size makes them fit at %2.")
                    .arg(smallestDiameter->text(), here);
    else if (largestTextSize)
        text += QStringLiteral(" They fit with all text at %1 points.").arg(size);
    else
        text += QStringLiteral(" No wheel up to 10 m across holds them, at any text size.");
    return text;
}

bool WindowsNeverPlaced(const std::vector<Box> &boxes, int columns)
{
    // True when, among the first columns, each box either has newBox's position, size and
    // orientation, or has the box before it moved by 0.1 in x and y with orientation 0. The first
    // box must match newBox, and an empty list counts as never placed.
    const Box start = Box::newBox();
    const auto sameShape = [](const Box &a, const Box &b) {
        return a.boxx == b.boxx && a.boxy == b.boxy && a.boxdx == b.boxdx && a.boxdy == b.boxdy
               && a.boxorientation == b.boxorientation;
    };
    columns = std::min(columns, int(boxes.size()));
    for (int i = 0; i < columns; ++i) {
        const Box &box = boxes[size_t(i)];
        if (sameShape(box, start))
            continue;
        if (i == 0)
            return false;
        Box stepped = boxes[size_t(i - 1)];
        // The comparison is exact, so a box matches only if its float coordinates equal this
        // computation bit for bit.
        stepped.boxx = float(double(stepped.boxx) + 0.1);
        stepped.boxy = float(double(stepped.boxy) + 0.1);
        stepped.boxorientation = 0.0f;
        if (!sameShape(box, stepped))
            return false;
    }
    return true;
}
