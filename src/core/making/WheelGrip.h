#pragma once

#include "core/document/Disc.h"
#include "core/document/PageSetup.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

class QPainter;
class VolvelleDocument;

// How the made wheel is turned and set: the rims the grip gives both discs,
// the pointer on the front disc and the row marks on the text disc. Lengths
// are millimetres about a disc's centre with y down, as on the page; angles
// are radians counter-clockwise from the right, as in the model.
//
// Row k's cells sit k/rows of a turn anticlockwise from row 1's, so its mark
// does too: turning the text disc until row k's mark meets the pointer brings
// row k's cells under the windows. The pointer is put nearest row 1's first
// window where it covers no window; marks never lie where a cell can be.
class WheelGrip
{
public:
    WheelGrip(VolvelleDocument &document, const MakingSettings &settings);

    double frontRadiusMm() const { return frontRadius_; }
    double textRadiusMm() const { return textRadius_; }
    double radiusMm(Disc disc) const;
    // The front disc's rim as cut: a circle, less the notches when there are any.
    QPainterPath frontRim() const;

    // Whether the pointer and the row marks are made; when not, why, for the
    // sheet's legend.
    bool marksShown() const { return marksShown_; }
    QString legendNote() const { return note_; }
    double pointerAngle() const { return pointerAngle_; }
    // The angle of row `row`'s mark (0 = row 1) on the unturned text disc.
    double rowMarkAngle(int row) const;
    // The angles of the notches' middles (none without notches).
    const QList<double> &notchAngles() const { return notches_; }

    // What is printed beside the cells: on a painter whose coordinates are
    // millimetres about the disc's centre.
    void paintFrontMarks(QPainter &painter) const;
    void paintTextMarks(QPainter &painter) const;
    void paintMarks(QPainter &painter, Disc disc) const;

    // The pointer's shape on the front disc (empty when it is not made).
    QPolygonF pointerShape() const;

private:
    QPainterPath notch(double angle) const;
    bool covers(const QPainterPath &area) const;
    QPainterPath pointerArea(double angle, double clearMm) const;

    MakingSettings settings_;
    double frontRadius_;
    double textRadius_;
    int rows_;
    QList<QPolygonF> windows_;
    double windowReach_ = 0; // the farthest any window reaches from the centre
    bool marksShown_ = false;
    QString note_;
    double pointerAngle_ = 0;
    QList<double> notches_;
    double bandInner_ = 0; // where the text disc's marks lie (from, to)
    double bandOuter_ = 0;
};
