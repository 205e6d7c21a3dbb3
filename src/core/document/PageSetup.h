#pragma once

#include "core/document/Disc.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// The document's page setup: the page layout the print dialogs keep, and how
// big the made wheel is and what it is made on. Both live in one text, the
// document's `printerInfo`, so the file format is unchanged; this file is the
// only place that reads or writes that text.

// A length as the user typed it: "120mm", "12cm", "4.5in" (blanks allowed
// between number and unit).
struct Length
{
    enum class Unit { Millimetres, Centimetres, Inches };

    double value = 180;
    Unit unit = Unit::Millimetres;

    double millimetres() const;
    double points() const { return millimetres() / 25.4 * 72.0; }
    // "120mm", "12cm", "4.5in": reads back with ParseLength.
    QString text() const;
};

// False, leaving length untouched, for text that is not a positive finite
// number followed by mm, cm or in.
bool ParseLength(const QString &text, Length &length);

// How the made wheel is turned by hand once put together: the text disc
// stands out around the front disc as a ring, notches in the front disc's rim
// bare the text disc to a thumb, or nothing (the user mounts it otherwise).
enum class Grip { Ring, Notches, None };

// How cut lines are drawn: a hairline a laser cutter follows, or a line a
// person with scissors sees on paper. Automatic picks by output.
enum class CutLines { Automatic, Laser, Scissors };

// The hole a paper fastener or a bolt goes through, the same on both discs.
constexpr double kPivotHoleMm = 4.0;

// The part of the front disc where windows may lie, in model units (the disc's
// radius is 1): every window point's distance from the centre lies in
// [innerRadius, outerRadius], clear of the pivot and centre cross inside and
// of the grip's notches and the row pointer at the rim.
struct WindowBand
{
    double innerRadius = 0;
    double outerRadius = 1;
};

struct MakingSettings
{
    Length diameter;                       // of the front disc (and the cells' layout)
    QString pageName = QStringLiteral("A4"); // a QPageSize key, or "Custom"
    QSizeF customPageMm{210, 297};         // used when pageName is "Custom"
    bool textAsOutlines = false;           // SVG text drawn as glyph paths
    Grip grip = Grip::Ring;
    CutLines cutLines = CutLines::Automatic;

    // The width of the ring on the radius, by which a thumb turns the text disc.
    static constexpr double ringWidthMm = 8.0;
    // How deep a notch reaches into the front disc, and how far the printed
    // row pointer reaches in from the rim.
    static constexpr double notchDepthMm = 7.0;
    static constexpr double pointerDepthMm = 4.0;
    // Kept clear around the centre: the pivot hole and the centre cross.
    static constexpr double centreClearMm = 5.0;
    // Kept between a window and any mark or notch.
    static constexpr double markClearMm = 0.6;

    // The front disc's diameter, and the text disc's (larger by the ring).
    double frontDiameterMm() const { return diameter.millimetres(); }
    double textDiameterMm() const;
    // Where the front disc's windows may lie so that they keep clear of the
    // grip and the marks at this diameter.
    WindowBand windowBand() const;

    // The page the sheet and the PDF are laid out on (portrait).
    QPageSize pageSize() const;
    bool operator==(const MakingSettings &other) const;
    bool operator!=(const MakingSettings &other) const { return !(*this == other); }
};

// The words the command line and the page-setup text use: "ring", "notches",
// "none"; "laser", "scissors" ("" for automatic).
QString GripWord(Grip grip);
bool ParseGrip(const QString &word, Grip &grip);
QString CutLinesWord(CutLines style);
bool ParseCutLines(const QString &word, CutLines &style);

// The sides a custom page may have, in millimetres: from a small card to
// the widest paper plotters take.
inline constexpr double SmallestPageSideMm = 50;
inline constexpr double LargestPageSideMm = 2000;
bool IsValidPageSide(double millimetres);

// The page names offered, in the order offered; "Custom" last.
QStringList MakingPageNames();
// True for a name MakingPageNames offers other than "Custom".
bool IsKnownPageName(const QString &name);

// The page-setup text as one value:
// "orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36;diameter=180mm;sheet=A4;outlines=0".
// The page layout's keys are those PageLayoutToText writes, the making
// settings' keys "diameter", "sheet", "outlines", "grip" and "cuts", and the
// windows' faces "faces" when some window is on the back. Keys it
// does not know are kept as they are, so a later version's settings survive.
class PageSetup
{
public:
    PageSetup() = default; // no text: the printer's defaults and default making settings
    explicit PageSetup(const QString &text) : text_(text) {}

    const QString &text() const { return text_; }
    bool operator==(const PageSetup &other) const { return text_ == other.text_; }
    bool operator!=(const PageSetup &other) const { return text_ != other.text_; }

    // The page layout kept, or none (keep the printer's defaults) when the
    // text holds no whole layout.
    std::optional<QPageLayout> pageLayout() const;
    // The making settings kept; every missing or unreadable value keeps its default.
    MakingSettings making() const;
    // Millimetres per model unit (the disc's radius is 1) when a diameter is
    // written into the text; none when only the default applies.
    std::optional<double> millimetresPerDiscUnit() const;

    // These making settings written in; every other key is kept as it was,
    // and text that is not ours is replaced.
    PageSetup withMaking(const MakingSettings &settings) const;
    // A new page layout's text (PageLayoutToText, "" for the printer's
    // defaults) with this setup's making settings carried over as they were
    // written (none when it held none).
    PageSetup withPageLayoutText(const QString &layoutText) const;
    PageSetup withPageLayout(const QPageLayout &layout) const;

    // The face of each of `columns` windows: what the "faces" key holds
    // ("faces=ffbf", a letter a column), all front when it holds nothing or
    // does not match the number of columns (an older program changed them).
    std::vector<Face> faces(int columns) const;
    // The faces written in as the text's last key; nothing is written when
    // every window is on the front, so such a document's text is unchanged.
    // Taking the faces out of a text that held nothing else gives no text.
    PageSetup withFaces(const std::vector<Face> &faces) const;
    PageSetup withoutFaces() const { return withFaces({}); }

private:
    QString text_;
};

// The page layout alone as our own small text form:
// "orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36"
// (margins left, top, right, bottom in points; a size without a standard name
// is written as width x height in points, e.g. "size=600x800").
QString PageLayoutToText(const QPageLayout &layout);
// False, leaving layout untouched, for any text this form cannot read.
bool PageLayoutFromText(const QString &text, QPageLayout &layout);

// The same readings straight from and into a page-setup text.
inline MakingSettings MakingSettingsFromText(const QString &pageSetupText)
{
    return PageSetup(pageSetupText).making();
}
inline QString MakingSettingsIntoText(const QString &pageSetupText, const MakingSettings &settings)
{
    return PageSetup(pageSetupText).withMaking(settings).text();
}
inline QString KeepMakingSettings(const QString &oldText, const QString &newLayoutText)
{
    return PageSetup(oldText).withPageLayoutText(newLayoutText).text();
}

// Pixels per point of a disc drawn `pixels` wide that stands for a disc of
// the given diameter, so text keeps its point size on the made wheel.
float MakingTextScale(double pixels, const Length &diameter);
