/*
 * Builds benchmark documents of fixed shape: a 365-row, six-column calendar whose boxes are radial
 * strips, a variant with three of its boxes moved to the back face, and a document filled by
 * importing delimited text at the reader's line and field limits. Each builder replaces the
 * document's contents. makeDoubleSidedCalendar relies on makeCalendar having left six boxes
 * behind.
 */
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/import/DelimitedText.h"
#include "core/import/ImportApplier.h"

#include <QStringList>
#include <cmath>

namespace Yardsticks {

// Puts the reference corner at polar position (angle, radius) and turns the strip by the same
// angle, so it points outward. For example, angle 0 and radius 0.25 give the corner (0.25, 0) with
// no turn.
Box radialBox(double angle, double radius)
{
    Box box;
    box.boxx = float(radius * std::cos(angle));
    box.boxy = float(radius * std::sin(angle));
    box.boxdx = 0.1f;
    box.boxdy = 0.015f;
    box.boxorientation = float(angle);
    box.boxtextsize = 4.0f;
    return box;
}

void makeCalendar(VolvelleDocument &document)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static const char *const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    constexpr int columns = 6;

    DocumentContents contents;
    contents.headings = QStringList{"Date", "Weekday", "Day", "Week", "Sunrise", "Note"};
    // Each column's box is a short radial strip at its own distance from the
    // centre and its own side of the disc, narrow enough that neighbouring
    // days do not overlap.
    for (int i = 0; i < columns; ++i) {
        // Column i sits at i times 60 degrees and at radius 0.25 + 0.11i, so the six columns fan
        // once round the disc at radii from 0.25 to 0.80.
        contents.boxes.push_back(radialBox(i * M_PI / 3.0, 0.25 + 0.11 * i));
    }
    int month = 0;
    int day = 1;
    // The year has no leap day (February is 28), so 365 days end on 31 December and month never
    // passes 11. Weekdays cycle from Monday, weeks are numbered j/7 + 1, and sunrise minutes are
    // j%60, zero-padded.
    for (int j = 0; j < 365; ++j) {
        contents.rows.push_back(QStringList{
            QStringLiteral("%1 %2").arg(QLatin1String(months[month])).arg(day),
            QLatin1String(weekdays[j % 7]), QString::number(j + 1), QStringLiteral("W%1").arg(j / 7 + 1),
            QStringLiteral("%1:%2").arg(6 + j % 3).arg(j % 60, 2, 10, QLatin1Char('0')),
            j % 30 == 0 ? QStringLiteral("Full moon") : QString()});
        // After 31 January, day becomes 32, which is more than 31, so it resets to 1 and month
        // moves to February.
        if (++day > monthDays[month]) {
            day = 1;
            ++month;
        }
    }
    document.replaceContents(contents, QImage());
}

void makeDoubleSidedCalendar(VolvelleDocument &document)
{
    // Boxes 3 to 5 are overwritten with copies of boxes 0 to 2 set on the back face. The indexes
    // up to 5 need the six boxes that makeCalendar made.
    makeCalendar(document);
    DocumentContents contents = document.contents();
    constexpr int perFace = 3;
    for (int i = 0; i < perFace; ++i) {
        Box &back = contents.boxes[size_t(perFace + i)];
        back = contents.boxes[size_t(i)];
        back.face = Face::Back;
    }
    document.replaceContents(contents, QImage());
}

QString largestImportText()
{
    QStringList lines;
    // Writes exactly MaxLines lines of MaxFields fields each. The value line*37%101 makes cells in
    // different lines differ.
    for (int line = 0; line < DelimitedText::MaxLines; ++line) {
        QStringList fields;
        for (int field = 0; field < DelimitedText::MaxFields; ++field)
            fields.append(QStringLiteral("Item %1.%2 value %3").arg(line).arg(field).arg(line * 37 % 101));
        lines.append(fields.join(QLatin1Char(',')));
    }
    // Carriage returns end the lines, which is the form the split reads once line feeds are gone.
    return lines.join(QLatin1Char('\r'));
}

void makeImported(VolvelleDocument &document)
{
    document.resetToNew();
    DataSet data;
    SplitDelimited(largestImportText(), Separator::Comma, false, data);
    // curbox starts at -1, and the plan is built from the freshly reset document before it is
    // applied.
    int curbox = -1;
    applyImport(document, planImport(document, data, curbox), curbox);
}

} // namespace Yardsticks
