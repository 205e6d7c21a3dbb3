/*
 * Builds sample documents from real tables for tests to run against. Each builder makes its rows
 * and hands them to fill, which gives every heading a new box in DejaVu Sans at the builder's text
 * size and replaces the document's contents in one call, with no backdrop. all() pairs each
 * builder with a name, so a test can loop over every wheel.
 */
#pragma once

#include "core/document/VolvelleDocument.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <vector>

// Wheels people make, with their real tables, every box still where a new box
// starts (nothing placed yet).
namespace RealWheels {

// One box is made per heading, so the box count follows the headings.
inline void fill(VolvelleDocument &document, const QStringList &headings, const std::vector<QStringList> &rows,
                 float textSize)
{
    DocumentContents contents;
    contents.headings = headings;
    contents.rows = rows;
    for (int i = 0; i < headings.size(); ++i) {
        Box box = Box::newBox();
        box.boxtextfont = QStringLiteral("DejaVu Sans");
        box.boxtextsize = textSize;
        contents.boxes.push_back(box);
    }
    document.replaceContents(contents, QImage());
}

// The moon's 30 days: day, phase, how much of it is lit.
inline void moonPhases(VolvelleDocument &document)
{
    static const char *const phases[] = {"New Moon",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                         "Full Moon", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
    std::vector<QStringList> rows;
    for (int day = 0; day < 30; ++day) {
        // The lit share is 50(1 - cos(2π day / 29.53)): 0% on day 0 and about 100% on day 15,
        // where the cosine is near -1.
        const double lit = 50.0 * (1.0 - std::cos(2.0 * M_PI * day / 29.53));
        // The phase is the day scaled to eight phases and rounded: day 4 gives 1.08, Waxing
        // Crescent, while day 28 gives 7.59, rounded to 8, which the modulo turns back into New
        // Moon.
        rows.push_back({QString::number(day + 1), QLatin1String(phases[int(std::lround(day * 8.0 / 29.53)) % 8]),
                        QStringLiteral("%1%").arg(std::lround(lit))});
    }
    fill(document, {"Day", "Phase", "Lit"}, rows, 10.0f);
}

// The year's months with their days and birthstones.
inline void months(VolvelleDocument &document)
{
    const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // February has 28 days, as in a common year.
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const QStringList stones{"Garnet", "Amethyst", "Aquamarine", "Diamond", "Emerald", "Pearl",
                             "Ruby",   "Peridot",  "Sapphire",   "Opal",    "Topaz",   "Turquoise"};
    std::vector<QStringList> rows;
    for (int m = 0; m < 12; ++m)
        rows.push_back({names[m], QString::number(days[m]), stones[m]});
    fill(document, {"Month", "Days", "Stone"}, rows, 12.0f);
}

// Inches to centimetres and feet, 1 to 24.
inline void unitConversion(VolvelleDocument &document)
{
    std::vector<QStringList> rows;
    for (int inches = 1; inches <= 24; ++inches)
        rows.push_back({QStringLiteral("%1 in").arg(inches), QStringLiteral("%1 cm").arg(inches * 2.54, 0, 'f', 2),
                        QStringLiteral("%1 ft").arg(inches / 12.0, 0, 'f', 2)});
    fill(document, {"Inches", "Centimetres", "Feet"}, rows, 9.0f);
}

// Every day of a year: date, weekday, day of the year.
inline void calendar(VolvelleDocument &document)
{
    static const char *const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char *const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::vector<QStringList> rows;
    int month = 0;
    int day = 1;
    // The 365 rows cover a common year; the weekday cycles from Mon on the first row whatever the
    // year, and the month moves on once the day passes its length, ending at Dec 31.
    for (int j = 0; j < 365; ++j) {
        rows.push_back({QStringLiteral("%1 %2").arg(QLatin1String(monthNames[month])).arg(day),
                        QLatin1String(weekdays[j % 7]), QString::number(j + 1)});
        if (++day > monthDays[month]) {
            day = 1;
            ++month;
        }
    }
    // The smallest text size of the four, for the longest table.
    fill(document, {"Date", "Weekday", "Day"}, rows, 6.0f);
}

// A sample's name for test output, paired with the builder that fills a document with it.
struct Wheel
{
    const char *name;
    std::function<void(VolvelleDocument &)> make;
};

// Returns the four samples in a fixed order.
inline std::vector<Wheel> all()
{
    return {{"moon phases", moonPhases}, {"months", months}, {"unit conversion", unitConversion},
            {"calendar", calendar}};
}

} // namespace RealWheels
