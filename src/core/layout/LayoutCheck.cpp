/*
 * Phrases window coverings for the user and searches for the smallest wheel diameter at which the
 * document's windows, left where they are, still work. failure tests one diameter using a copy of
 * the settings made by at() with a new millimetre diameter. It checks each window against the band
 * AllowedRadii gives, runs the fit check, and returns the first problem as a phrase.
 * SmallestWorkingDiameter halves the range between 10 mm and 10 m using failure, then rounds the
 * result up in the settings' unit.
 */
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

// A window where the checks name it alone: a back one says so, since the
// front view does not show it.
QString window(const VolvelleDocument &document, int column)
{
    // A column past the boxes is named as a front window.
    const bool back = column < int(document.boxes().size()) && document.box(column).face == Face::Back;
    return (back ? QStringLiteral("back window ") : QStringLiteral("window ")) + named(document, column);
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
    // Only columns that have a box are checked.
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    for (int column = 0; column < columns; ++column) {
        const WindowShape shape = ShapeOf(document.box(column));
        // The band's margins are millimetres divided by the radius, so they take up more of a
        // smaller disc, and a window that clears them at one diameter can fail at a smaller one.
        if (shape.farthest() > band.outer)
            return QStringLiteral("%1 reaches too near the rim").arg(window(document, column));
        if (shape.nearest() < band.inner)
            return QStringLiteral("%1 reaches too near the pivot hole").arg(window(document, column));
    }
    const std::vector<MisfitCell> misfits = CheckFit(document, settings.diameter);
    // Only the first misfit is named, with its row shown counting from 1.
    if (!misfits.empty())
        return QStringLiteral("the text of row %1 does not fit %2")
            .arg(QString::number(misfits.front().row + 1), window(document, misfits.front().column));
    return QString();
}

} // namespace

QString DescribeCover(const WindowCover &cover, const VolvelleDocument &document)
{
    // Where the covering lies; a double-sided wheel says which face.
    const bool back = cover.column >= 0 && cover.column < int(document.boxes().size())
                      && document.box(cover.column).face == Face::Back;
    // A column outside the boxes counts as front.
    const QString where = back ? QStringLiteral("the back disc") : QStringLiteral("the front disc");
    const QString disc = back                        ? QStringLiteral("the back of the text disc")
                         : document.isDoubleSided() ? QStringLiteral("the front of the text disc")
                                                    : QStringLiteral("the text disc");
    // OtherRows, and any kind this switch does not return for, is phrased after the switch.
    switch (cover.kind) {
    case WindowCover::Kind::Windows:
        return QStringLiteral("Windows %1 and %2 overlap on %3.")
            .arg(named(document, cover.column), named(document, cover.other), where);
    case WindowCover::Kind::NeighbourRows:
        if (cover.rowOffset == 1)
            return QStringLiteral("Window %1: neighbouring rows cover each other on %2.")
                .arg(named(document, cover.column), disc);
        return QStringLiteral("Window %1: rows %2 apart cover each other on %3.")
            .arg(named(document, cover.column), QString::number(cover.rowOffset), disc);
    case WindowCover::Kind::OtherRows:
        break;
    }
    if (cover.rowOffset == 1)
        return QStringLiteral("Windows %1 and %2: their cells for neighbouring rows cover each other on %3.")
            .arg(named(document, cover.column), named(document, cover.other), disc);
    return QStringLiteral("Windows %1 and %2: their cells %3 rows apart cover each other on %4.")
        .arg(named(document, cover.column), named(document, cover.other), QString::number(cover.rowOffset), disc);
}

WorkingDiameter SmallestWorkingDiameter(const VolvelleDocument &document, const MakingSettings &settings,
                                        const std::vector<WindowCover> &covers)
{
    WorkingDiameter result;
    if (!covers.empty()) {
        // Turning and overlapping do not change with the wheel's size.
        QString why = DescribeCover(covers.front(), document);
        // The sentence is made to sit inside another: its first letter is lowered and its final
        // full stop dropped.
        why[0] = why[0].toLower();
        why.chop(1);
        result.whyNone = why;
        return result;
    }
    // If even 10 m fails, there is no range to search.
    const QString largest = failure(document, at(settings, kLargestMm));
    if (!largest.isEmpty()) {
        result.whyNone = largest;
        return result;
    }
    // A larger wheel only gives text and windows more room.
    double low = kSmallestMm;
    double high = kLargestMm;
    // If a 10 mm wheel already works, the search ends there.
    if (failure(document, at(settings, low)).isEmpty()) {
        high = low;
    } else {
        // Each step halves the range. Going from 9990 mm down to at most 0.05 mm takes 18 steps,
        // each a full failure check including the fit check.
        while (high - low > 0.05) {
            const double middle = (low + high) / 2;
            if (failure(document, at(settings, middle)).isEmpty())
                high = middle;
            else
                low = middle;
        }
    }
    // high always works, and rounding up in the unit only makes it larger. If the rounded length
    // still fails, up to three further steps of 1 mm, or of 0.1 cm or 0.1 inch, are tried.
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
