#pragma once

#include "core/document/Disc.h"
#include "core/document/PageSetup.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

class QPainter;
class VolvelleDocument;

// How the made wheel is turned and set: the rims the grip gives the discs,
// the pointer on each cover and the row marks on each side of the text disc.
// Lengths are millimetres about a disc's centre with y down, as on the page;
// angles are radians counter-clockwise from the right, as in the model, each
// as seen from the side it is on (a face's angle a is pi - a on the other).
//
// Row k's cells sit k/rows of a turn anticlockwise from row 1's (clockwise
// on the back side), so its mark does too: turning the text disc until row
// k's mark meets the pointer brings row k's cells under the windows. The
// pointer is put nearest row 1's first window where it covers no window; the
// back cover's pointer and notches lie behind the front's, so the covers'
// notches meet when stacked, and all are kept clear of both faces' windows.
// Marks never lie where a cell can be.
class WheelGrip
{
public:
    WheelGrip(VolvelleDocument &document, const MakingSettings &settings);

    double frontRadiusMm() const { return frontRadius_; }
    double textRadiusMm() const { return textRadius_; }
    double radiusMm(Disc disc) const;
    // A cover's rim as cut, seen from its face: a circle, less the notches
    // when there are any.
    QPainterPath coverRim(Face face) const;
    QPainterPath frontRim() const { return coverRim(Face::Front); }

    // Whether the pointer and the row marks are made; when not, why, for the
    // sheet's legend.
    bool marksShown() const { return marksShown_; }
    QString legendNote() const { return note_; }
    double pointerAngle(Face face = Face::Front) const;
    // The angle of row `row`'s mark (0 = row 1) on the unturned text disc's
    // side seen from `face`.
    double rowMarkAngle(int row, Face face = Face::Front) const;
    // The angles of the notches' middles on the front cover (none without notches).
    const QList<double> &notchAngles() const { return notches_; }

    // What is printed beside the cells: on a painter whose coordinates are
    // millimetres about the disc's centre, as seen from the disc's side.
    void paintPointer(QPainter &painter, Face face) const;
    void paintMarks(QPainter &painter, Disc disc) const;

    // The pointer's shape on a cover (empty when it is not made).
    QPolygonF pointerShape(Face face = Face::Front) const;

private:
    void paintTextMarks(QPainter &painter, Face face) const;
    QPainterPath notch(double angle) const;
    bool covers(const QPainterPath &area) const;
    QPainterPath pointerArea(double angle, double clearMm) const;

    MakingSettings settings_;
    double frontRadius_;
    double textRadius_;
    int rows_;
    QList<QPolygonF> windows_; // both faces', seen from the front
    double windowReach_ = 0; // the farthest any window reaches from the centre
    bool marksShown_ = false;
    QString note_;
    double pointerAngle_ = 0;
    QList<double> notches_;
    double bandInner_ = 0; // where the text disc's marks lie (from, to)
    double bandOuter_ = 0;
};
