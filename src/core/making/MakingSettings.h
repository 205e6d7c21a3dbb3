#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QString>

// How big the made wheel is and what it is made on. Kept inside the document's
// page-setup text beside the page layout, so the file format is unchanged.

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

struct MakingSettings
{
    Length diameter;                       // of both discs
    QString pageName = QStringLiteral("A4"); // a QPageSize key, or "Custom"
    QSizeF customPageMm{210, 297};         // used when pageName is "Custom"
    bool textAsOutlines = false;           // SVG text drawn as glyph paths

    // The page the sheet and the PDF are laid out on (portrait).
    QPageSize pageSize() const;
    bool operator==(const MakingSettings &other) const;
    bool operator!=(const MakingSettings &other) const { return !(*this == other); }
};

// The sides a custom page may have, in millimetres: from a small card to
// the widest paper plotters take.
inline constexpr double SmallestPageSideMm = 50;
inline constexpr double LargestPageSideMm = 2000;
bool IsValidPageSide(double millimetres);

// The page names offered, in the order offered; "Custom" last.
QStringList MakingPageNames();
// True for a name MakingPageNames offers other than "Custom".
bool IsKnownPageName(const QString &name);

// The settings kept in a page-setup text; every missing or unreadable value
// keeps its default.
MakingSettings MakingSettingsFromText(const QString &pageSetupText);
// The page-setup text with these settings written into it; every other key
// (the page layout's) is kept as it was.
QString MakingSettingsIntoText(const QString &pageSetupText, const MakingSettings &settings);

// A new page layout's text with the making settings of the old text carried
// over as they were (none when the old text held none).
QString KeepMakingSettings(const QString &oldText, const QString &newLayoutText);

// Pixels per point of a disc drawn `pixels` wide that stands for a disc of
// the given diameter, so text keeps its point size on the made wheel.
float MakingTextScale(double pixels, const Length &diameter);
