/*
 * Reads and writes the one semicolon-separated page-setup text that holds a print dialog's page
 * layout, the wheel's making settings and the windows' faces. Every reader splits the text on ';'
 * and acts only when the first field is the tag; the fields after it are key=value pairs. The
 * with... methods never change this object but build a new PageSetup: most take out the fields
 * they own from the split list, append fresh ones and join again, so keys they do not own keep
 * their places. Lengths, grips and cut-line styles each have a writer and a parser that read each
 * other's output.
 */
#include "core/document/PageSetup.h"

#include <QRectF>
#include <QRegularExpression>
#include <QPageSize>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Both the page layout and the making settings begin the text with it.
constexpr QLatin1String kTag("orbiscribe-page");
// The making settings' keys, each written as key=value after the tag.
constexpr QLatin1String kDiameterKey("diameter");
constexpr QLatin1String kSheetKey("sheet");
constexpr QLatin1String kOutlinesKey("outlines");
constexpr QLatin1String kGripKey("grip");
constexpr QLatin1String kCutsKey("cuts");
// The sheet value for a page given by its own sides, written as Custom:WxH in millimetres.
constexpr QLatin1String kCustom("Custom");
constexpr QLatin1String kFacesKey("faces");
// One letter a column in the faces value: f for the front face, b for the back.
constexpr QChar kFrontLetter('f');
constexpr QChar kBackLetter('b');
// Larger than any sheet a cutter or printer takes; keeps every later product finite.
constexpr double kMaxLengthMm = 10000;

// Ten significant digits in the shortest form, so 180 gives "180" and 25.4 gives "25.4"; written
// numbers stay short and read back as they were.
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

// Reads "WxH" in millimetres, as written after "Custom:"; both sides must lie within the allowed
// page sides, so "300x5" fails and leaves size unchanged.
bool readCustomPage(const QString &value, QSizeF &size)
{
    const QStringList parts = value.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    const double w = parts[0].toDouble(&okW), h = parts[1].toDouble(&okH);
    if (!okW || !okH || !IsValidPageSide(w) || !IsValidPageSide(h))
        return false;
    size = QSizeF(w, h);
    return true;
}

// A point value for a margin or page side: blanks around it are allowed and zero is accepted,
// while negative, infinite or non-numeric text is refused and value is left unchanged.
bool readPoints(const QString &text, double &value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed) || parsed < 0)
        return false;
    value = parsed;
    return true;
}

// A standard size is matched by its QPageSize key ignoring case, so "a4" gives A4; Custom is
// skipped so that its key is never taken for a size. Anything else must be width x height in
// points, both above zero, as PageLayoutToText writes a size with no standard id.
bool readPageSize(const QString &text, QPageSize &size)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (pageId != QPageSize::Custom && QPageSize::key(pageId).compare(text, Qt::CaseInsensitive) == 0) {
            size = QPageSize(pageId);
            return true;
        }
    }
    const QStringList sides = text.split(QLatin1Char('x'));
    double width = 0;
    double height = 0;
    if (sides.size() != 2 || !readPoints(sides[0], width) || !readPoints(sides[1], height)
        || width <= 0 || height <= 0)
        return false;
    size = QPageSize(QSizeF(width, height), QPageSize::Point);
    // QPageSize may still refuse the sides, so its own validity decides the result.
    return size.isValid();
}

// The faces field, which the layout and making writers carry over rather than rewrite.
bool isFacesField(const QString &field)
{
    return field.startsWith(kFacesKey + QLatin1Char('='));
}

// The fields the making settings own; withMaking drops exactly these before appending its own, and
// withPageLayoutText carries them over.
bool isMakingField(const QString &field)
{
    return field.startsWith(kDiameterKey + QLatin1Char('=')) || field.startsWith(kSheetKey + QLatin1Char('='))
           || field.startsWith(kOutlinesKey + QLatin1Char('=')) || field.startsWith(kGripKey + QLatin1Char('='))
           || field.startsWith(kCutsKey + QLatin1Char('='));
}

} // namespace

// Both ends count: 50 and 2000 are accepted, 49.9 and 2000.1 are not.
bool IsValidPageSide(double millimetres)
{
    return millimetres >= SmallestPageSideMm && millimetres <= LargestPageSideMm;
}

// Centimetres and inches are scaled to millimetres: 12cm gives 120, 4.5in gives 114.3.
double Length::millimetres() const
{
    switch (unit) {
    case Unit::Centimetres:
        return value * 10;
    case Unit::Inches:
        return value * 25.4;
    case Unit::Millimetres:
        break;
    }
    return value;
}

// The value is written with numberText so that ParseLength reads it back unchanged: 4.5 inches
// gives "4.5in".
QString Length::text() const
{
    const char *suffix = unit == Unit::Inches ? "in" : unit == Unit::Centimetres ? "cm" : "mm";
    return numberText(value) + QLatin1String(suffix);
}

// The number must be digits with at most one point, so signs and exponents never match, and the
// unit may be in any case. The value must also be above zero and at most 10000mm once converted,
// so "0mm" fails and so does "500in" (12700mm).
bool ParseLength(const QString &text, Length &length)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(mm|cm|in)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    Length result;
    bool ok = false;
    result.value = match.captured(1).toDouble(&ok);
    const QString unit = match.captured(2).toLower();
    result.unit = unit == QLatin1String("in")   ? Length::Unit::Inches
                  : unit == QLatin1String("cm") ? Length::Unit::Centimetres
                                                : Length::Unit::Millimetres;
    if (!ok || !std::isfinite(result.value) || result.value <= 0 || result.millimetres() > kMaxLengthMm)
        return false;
    length = result;
    return true;
}

// A Custom name takes the stored sides exactly; any other name is matched case-sensitively against
// QPageSize keys, and a name matching none gives A4.
QPageSize MakingSettings::pageSize() const
{
    if (pageName == kCustom)
        return QPageSize(customPageMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == pageName)
            return QPageSize(QPageSize::PageSizeId(id));
    }
    return QPageSize(QPageSize::A4);
}

// With a ring grip the text disc stands out by the ring width on both sides: a 180mm front disc
// gives a 196mm text disc.
double MakingSettings::textDiameterMm() const
{
    return frontDiameterMm() + (grip == Grip::Ring ? 2 * ringWidthMm : 0.0);
}

// The band is in fractions of the radius. For 180mm with a ring grip: radius 90, rim 4 + 0.6 =
// 4.6, inner 5/90 ≈ 0.056, outer 1 − 4.6/90 ≈ 0.949. With notches the marks reach 7 + 4 = 11mm in.
WindowBand MakingSettings::windowBand() const
{
    const double radiusMm = frontDiameterMm() / 2.0;
    WindowBand band;
    // A zero, negative or NaN radius keeps the default band from 0 to 1.
    if (!(radiusMm > 0))
        return band;
    const double marksMm = grip == Grip::Notches ? notchDepthMm + pointerDepthMm
                           : grip == Grip::Ring  ? pointerDepthMm
                                                 : 0.0;
    const double rimMm = marksMm + markClearMm;
    // A diameter of 10mm or less gives an inner edge of 1, and the max keeps the outer edge from
    // falling below the inner one.
    band.innerRadius = std::min(1.0, centreClearMm / radiusMm);
    band.outerRadius = std::max(band.innerRadius, 1.0 - rimMm / radiusMm);
    return band;
}

// Ring is handled after the switch so that the switch names every value and Ring is also what any
// other value gets.
QString GripWord(Grip grip)
{
    switch (grip) {
    case Grip::Notches:
        return QStringLiteral("notches");
    case Grip::None:
        return QStringLiteral("none");
    case Grip::Ring:
        break;
    }
    return QStringLiteral("ring");
}

// A case-insensitive match on the words GripWord writes; an unknown word returns false and leaves
// grip unchanged.
bool ParseGrip(const QString &word, Grip &grip)
{
    for (Grip each : {Grip::Ring, Grip::Notches, Grip::None}) {
        if (word.compare(GripWord(each), Qt::CaseInsensitive) == 0) {
            grip = each;
            return true;
        }
    }
    return false;
}

// Automatic has no word and gives the empty string; withMaking writes no cuts field for it.
QString CutLinesWord(CutLines style)
{
    switch (style) {
    case CutLines::Laser:
        return QStringLiteral("laser");
    case CutLines::Scissors:
        return QStringLiteral("scissors");
    case CutLines::Automatic:
        break;
    }
    return QString();
}

// Only Laser and Scissors are tried, so no word reads back as Automatic; an empty or unknown word
// leaves style unchanged.
bool ParseCutLines(const QString &word, CutLines &style)
{
    for (CutLines each : {CutLines::Laser, CutLines::Scissors}) {
        if (word.compare(CutLinesWord(each), Qt::CaseInsensitive) == 0) {
            style = each;
            return true;
        }
    }
    return false;
}

// The diameter is compared as typed, so 18cm and 180mm differ. The custom sides count only when
// the page is Custom, so two A4 settings with different stored custom sides are equal.
bool MakingSettings::operator==(const MakingSettings &other) const
{
    return diameter.value == other.diameter.value && diameter.unit == other.diameter.unit
           && pageName == other.pageName && textAsOutlines == other.textAsOutlines && grip == other.grip
           && cutLines == other.cutLines
           && (pageName != kCustom || customPageMm == other.customPageMm);
}

// Built afresh on each call; IsKnownPageName searches this list.
QStringList MakingPageNames()
{
    return {QStringLiteral("A4"),     QStringLiteral("A3"),      QStringLiteral("A5"),
            QStringLiteral("Letter"), QStringLiteral("Legal"),   QStringLiteral("Tabloid"),
            QStringLiteral("B5"),     QStringLiteral("B4"),      QString(kCustom)};
}

bool IsKnownPageName(const QString &name)
{
    return name != kCustom && MakingPageNames().contains(name);
}

// An invalid layout gives the empty text. A size with a standard id is written by its key and any
// other in points; margins are always in points, left, top, right, bottom.
QString PageLayoutToText(const QPageLayout &layout)
{
    if (!layout.isValid())
        return QString(); // read back as "keep the printer's defaults"
    const QPageSize size = layout.pageSize();
    QString sizeText;
    if (size.id() != QPageSize::Custom) {
        sizeText = QPageSize::key(size.id());
    } else {
        const QSizeF points = size.size(QPageSize::Point);
        sizeText = numberText(points.width()) + QLatin1Char('x') + numberText(points.height());
    }
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QString(kTag) + QStringLiteral(";size=") + sizeText + QStringLiteral(";orientation=")
           + (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                              : QStringLiteral("portrait"))
           + QStringLiteral(";margins=") + numberText(m.left()) + QLatin1Char(',') + numberText(m.top())
           + QLatin1Char(',') + numberText(m.right()) + QLatin1Char(',') + numberText(m.bottom());
}

// Every field after the tag must be key=value, and size, orientation and margins must each appear;
// a bad value for any of the three fails the whole text, and a later field with the same key
// replaces an earlier one.
bool PageLayoutFromText(const QString &text, QPageLayout &layout)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.isEmpty() || fields.first() != kTag)
        return false;

    QPageSize size;
    bool haveSize = false;
    bool haveOrientation = false;
    bool haveMargins = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf(QLatin1Char('='));
        if (equals < 0)
            return false;
        const QString key = fields[i].left(equals);
        const QString value = fields[i].mid(equals + 1);
        if (key == QLatin1String("size")) {
            haveSize = readPageSize(value, size);
            if (!haveSize)
                return false;
        } else if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (value == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else
                return false;
            haveOrientation = true;
        } else if (key == QLatin1String("margins")) {
            const QStringList sides = value.split(QLatin1Char(','));
            double left = 0, top = 0, right = 0, bottom = 0;
            if (sides.size() != 4 || !readPoints(sides[0], left) || !readPoints(sides[1], top)
                || !readPoints(sides[2], right) || !readPoints(sides[3], bottom))
                return false;
            margins = QMarginsF(left, top, right, bottom);
            haveMargins = true;
        }
        // Keys of a later version are skipped so that its settings still load.
    }
    if (!haveSize || !haveOrientation || !haveMargins)
        return false;

    // The layout is first built without margins so that its full rectangle, turned by the
    // orientation, can check that the margins leave some page: 300pt left plus 300pt right fails
    // on A4 portrait, which is about 595pt wide.
    QPageLayout result(size, orientation, QMarginsF(), QPageLayout::Point);
    const QRectF page = result.fullRect(QPageLayout::Point);
    if (margins.left() + margins.right() >= page.width() || margins.top() + margins.bottom() >= page.height())
        return false;
    result.setMargins(margins);
    layout = result;
    return true;
}

// None whenever PageLayoutFromText refuses the text, an empty text included.
std::optional<QPageLayout> PageSetup::pageLayout() const
{
    QPageLayout layout;
    if (!PageLayoutFromText(text_, layout))
        return std::nullopt;
    return layout;
}

// Half the diameter in millimetres, since the model radius is 1: 180mm gives 90. A diameter field
// counts even when its value does not parse, and making() then keeps the default 180mm.
std::optional<double> PageSetup::millimetresPerDiscUnit() const
{
    // Only a diameter written into the text counts; the default is not "set".
    bool named = false;
    const QStringList fields = text_.split(QLatin1Char(';'));
    for (const QString &field : fields)
        named = named || field.startsWith(kDiameterKey + QLatin1Char('='));
    if (!named)
        return std::nullopt;
    return making().diameter.millimetres() / 2.0;
}

PageSetup PageSetup::withPageLayout(const QPageLayout &layout) const
{
    return withPageLayoutText(PageLayoutToText(layout));
}

// Fields without '=' and keys it does not know are skipped, and a later field of a key overrides
// an earlier one. A value that does not parse keeps its default, since each parser leaves its
// output untouched on failure; a sheet must be an offered name or Custom:WxH with valid sides, and
// outlines is on only for "1".
MakingSettings PageSetup::making() const
{
    MakingSettings settings;
    const QStringList fields = text_.split(QLatin1Char(';'));
    if (fields.isEmpty() || fields.first() != kTag)
        return settings;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = fields[i].left(equals);
        const QString value = fields[i].mid(equals + 1);
        if (key == kDiameterKey) {
            ParseLength(value, settings.diameter);
        } else if (key == kSheetKey) {
            if (IsKnownPageName(value)) {
                settings.pageName = value;
            } else if (value.startsWith(kCustom + QLatin1Char(':'))) {
                QSizeF size;
                if (readCustomPage(value.mid(kCustom.size() + 1), size)) {
                    settings.pageName = kCustom;
                    settings.customPageMm = size;
                }
            }
        } else if (key == kOutlinesKey) {
            settings.textAsOutlines = value == QLatin1String("1");
        } else if (key == kGripKey) {
            ParseGrip(value, settings.grip);
        } else if (key == kCutsKey) {
            ParseCutLines(value, settings.cutLines);
        }
    }
    return settings;
}

// Old making fields are removed wherever they stood and fresh ones appended after the remaining
// fields, so the layout, faces and unknown keys keep their order. Diameter, sheet and outlines are
// always written; grip and cuts only when they differ from their defaults.
PageSetup PageSetup::withMaking(const MakingSettings &settings) const
{
    QStringList fields = text_.split(QLatin1Char(';'));
    if (text_.isEmpty() || fields.first() != kTag)
        fields = QStringList{kTag}; // text we cannot read is replaced, as the page setup would
    // Starting at begin() + 1 keeps the tag.
    fields.erase(std::remove_if(fields.begin() + 1, fields.end(), isMakingField), fields.end());
    fields << kDiameterKey + QLatin1Char('=') + settings.diameter.text();
    if (settings.pageName == kCustom)
        fields << kSheetKey + QStringLiteral("=Custom:") + numberText(settings.customPageMm.width())
                      + QLatin1Char('x') + numberText(settings.customPageMm.height());
    else
        fields << kSheetKey + QLatin1Char('=') + settings.pageName;
    fields << kOutlinesKey + QLatin1Char('=') + (settings.textAsOutlines ? QLatin1Char('1') : QLatin1Char('0'));
    // Only what differs from a reader's default is written, so older files stay as they were.
    if (settings.grip != Grip::Ring)
        fields << kGripKey + QLatin1Char('=') + GripWord(settings.grip);
    if (settings.cutLines != CutLines::Automatic)
        fields << kCutsKey + QLatin1Char('=') + CutLinesWord(settings.cutLines);
    return PageSetup(fields.join(QLatin1Char(';')));
}

// When the old text is foreign or holds no making or faces field, the new layout text is taken as
// it is. Otherwise the kept fields follow the new layout's fields, after making fields already in
// the new text are dropped so that none appears twice.
PageSetup PageSetup::withPageLayoutText(const QString &newLayoutText) const
{
    const QStringList oldFields = text_.split(QLatin1Char(';'));
    if (oldFields.first() != kTag)
        return PageSetup(newLayoutText);
    QStringList kept;
    for (qsizetype i = 1; i < oldFields.size(); ++i) {
        if (isMakingField(oldFields[i]) || isFacesField(oldFields[i]))
            kept << oldFields[i];
    }
    if (kept.isEmpty())
        return PageSetup(newLayoutText);
    // An empty new text stands for the printer's defaults, so only the tag stands before the kept
    // fields.
    QStringList fields = newLayoutText.isEmpty() ? QStringList{kTag} : newLayoutText.split(QLatin1Char(';'));
    fields.erase(std::remove_if(fields.begin() + 1, fields.end(), isMakingField), fields.end());
    return PageSetup((fields + kept).join(QLatin1Char(';')));
}

// Starts all front and returns that as soon as a faces field has the wrong length or a letter
// other than f or b. With 4 columns, "ffbf" gives front, front, back, front; negative columns give
// an empty list.
std::vector<Face> PageSetup::faces(int columns) const
{
    std::vector<Face> result(size_t(std::max(columns, 0)), Face::Front);
    const QStringList fields = text_.split(QLatin1Char(';'));
    if (fields.first() != kTag)
        return result;
    for (const QString &field : fields) {
        if (!isFacesField(field))
            continue;
        const QString letters = field.mid(kFacesKey.size() + 1);
        if (letters.size() != columns)
            return result;
        for (int c = 0; c < columns; ++c) {
            if (letters[c] != kFrontLetter && letters[c] != kBackLetter)
                return std::vector<Face>(size_t(columns), Face::Front);
            result[size_t(c)] = letters[c] == kBackLetter ? Face::Back : Face::Front;
        }
    }
    return result;
}

// With no back face, the faces field is removed, or the text returned unchanged when it is foreign
// or holds none. Otherwise any old faces field is replaced by one appended last, holding one
// letter a face, and a foreign text is first replaced by the tag.
PageSetup PageSetup::withFaces(const std::vector<Face> &faces) const
{
    const bool anyBack = std::find(faces.begin(), faces.end(), Face::Back) != faces.end();
    QStringList fields = text_.split(QLatin1Char(';'));
    const bool ours = fields.first() == kTag;
    if (!anyBack) {
        if (!ours)
            return *this;
        // remove_if moves the kept fields to the front and returns the start of the leftover tail;
        // reaching end means no faces field was there.
        const auto kept = std::remove_if(fields.begin() + 1, fields.end(), isFacesField);
        if (kept == fields.end())
            return *this;
        fields.erase(kept, fields.end());
        // The tag alone was written only to carry the faces (in place of an
        // empty or foreign text), so it goes with them and a file reads back
        // as it was saved.
        if (fields.size() == 1)
            return PageSetup();
        return PageSetup(fields.join(QLatin1Char(';')));
    }
    if (!ours)
        fields = QStringList{kTag}; // text we cannot read is replaced, as the page setup would
    fields.erase(std::remove_if(fields.begin() + 1, fields.end(), isFacesField), fields.end());
    QString letters;
    for (const Face face : faces)
        letters += face == Face::Back ? kBackLetter : kFrontLetter;
    fields << kFacesKey + QLatin1Char('=') + letters;
    return PageSetup(fields.join(QLatin1Char(';')));
}

// Drawn pixels divided by the diameter in points: 180mm is about 510.2pt, so a disc drawn 1020
// pixels wide gives about 2.0. A diameter of zero or less, a NaN diameter, or pixels that are not
// finite give 1.
float MakingTextScale(double pixels, const Length &diameter)
{
    const double points = diameter.points();
    if (!(points > 0) || !std::isfinite(pixels))
        return 1.0f;
    return float(pixels / points);
}
