#include "core/layout/LayoutCheck.h"

#include "core/document/VolvelleDocument.h"
#include "core/layout/DiscBand.h"
#include "core/layout/WindowArranger.h"
#include "core/render/FitCheck.h"

#include <algorithm>

namespace {

constexpr double kSmallestMm = 10.0;
constexpr double kLargestMm = 10000.0;

QString named(const VolvelleDocument &document, int column)
{
    return QStringLiteral("\u201C%1\u201D").arg(document.heading(column));
}

MakingSettings at(const MakingSettings &settings, double millimetres)
{
    MakingSettings result = settings;
    result.diameter.value = millimetres;
    result.diameter.unit = Length::Unit::Millimetres;
    return result;
}

// Why the windows as they are fail at this diameter; empty when they work.
QString failure(const VolvelleDocument &document, const MakingSettings &settings)
{
    const RadiusBand band = AllowedRadii(settings);
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    for (int column = 0; column < columns; ++column) {
        const WindowShape shape = ShapeOf(document.box(column));
        if (shape.farthest() > band.outer)
            return QStringLiteral("window %1 reaches too near the rim").arg(named(document, column));
        if (shape.nearest() < band.inner)
            return QStringLiteral("window %1 reaches too near the pivot hole").arg(named(document, column));
    }
    const std::vector<MisfitCell> misfits = CheckFit(document, settings.diameter);
    if (!misfits.empty())
        return QStringLiteral("the text of row %1 does not fit window %2")
            .arg(misfits.front().row + 1)
            .arg(named(document, misfits.front().column));
    return QString();
}

} // namespace

QString DescribeCover(const WindowCover &cover, const VolvelleDocument &document)
{
    switch (cover.kind) {
    case WindowCover::Kind::Windows:
        return QStringLiteral("Windows %1 and %2 overlap on the front disc.")
            .arg(named(document, cover.column), named(document, cover.other));
    case WindowCover::Kind::NeighbourRows:
        if (cover.rowOffset == 1)
            return QStringLiteral("Window %1: neighbouring rows cover each other on the text disc.")
                .arg(named(document, cover.column));
        return QStringLiteral("Window %1: rows %2 apart cover each other on the text disc.")
            .arg(named(document, cover.column))
            .arg(cover.rowOffset);
    case WindowCover::Kind::OtherRows:
        break;
    }
    if (cover.rowOffset == 1)
        return QStringLiteral("Windows %1 and %2: their cells for neighbouring rows cover each other on the text disc.")
            .arg(named(document, cover.column), named(document, cover.other));
    return QStringLiteral("Windows %1 and %2: their cells %3 rows apart cover each other on the text disc.")
        .arg(named(document, cover.column), named(document, cover.other))
        .arg(cover.rowOffset);
}

WorkingDiameter SmallestWorkingDiameter(const VolvelleDocument &document, const MakingSettings &settings,
                                        const std::vector<WindowCover> &covers)
{
    WorkingDiameter result;
    if (!covers.empty()) {
        // Turning and overlapping do not change with the wheel's size.
        QString why = DescribeCover(covers.front(), document);
        why[0] = why[0].toLower();
        why.chop(1);
        result.whyNone = why;
        return result;
    }
    const QString largest = failure(document, at(settings, kLargestMm));
    if (!largest.isEmpty()) {
        result.whyNone = largest;
        return result;
    }
    // A larger wheel only gives text and windows more room.
    double low = kSmallestMm;
    double high = kLargestMm;
    if (failure(document, at(settings, low)).isEmpty()) {
        high = low;
    } else {
        while (high - low > 0.05) {
            const double middle = (low + high) / 2;
            if (failure(document, at(settings, middle)).isEmpty())
                high = middle;
            else
                low = middle;
        }
    }
    Length length = RoundedUpLength(high, settings.diameter.unit);
    for (int tries = 0; tries < 4; ++tries) {
        MakingSettings candidate = settings;
        candidate.diameter = length;
        if (failure(document, candidate).isEmpty()) {
            result.smallest = length;
            return result;
        }
        length.value += length.unit == Length::Unit::Millimetres ? 1.0 : 0.1;
    }
    result.whyNone = failure(document, at(settings, kLargestMm));
    return result;
}
