#pragma once

#include "core/document/Box.h"
#include "core/document/BoxPlacement.h"

#include <QDialog>
#include <optional>

class QDoubleSpinBox;

// Shows and sets one box's centre, width, height and turn. Lengths are in disc
// units (the disc's radius is 1) and, when the document names a diameter, also
// in millimetres; the two fields of a length follow each other.
class BoxGeometryDialog : public QDialog
{
    Q_OBJECT

public:
    BoxGeometryDialog(const Box &box, std::optional<double> millimetresPerUnit, QWidget *parent = nullptr);

    // The box with the placement shown; its format unchanged. Fields left as
    // they were shown keep the box's exact values; with none changed it is
    // the box given.
    Box box() const;

    // Disc-unit fields: centre x, centre y, width, height; then the angle.
    QDoubleSpinBox *unitField(int index) const { return unitFields_[index]; }
    // Millimetre fields in the same order; null when no diameter is set.
    QDoubleSpinBox *millimetreField(int index) const { return millimetreFields_[index]; }
    QDoubleSpinBox *angleField() const { return angle_; }

private:
    Box original_;
    BoxPlacement exact_;
    double shownUnits_[4] = {};
    double shownAngle_ = 0;
    std::optional<double> millimetresPerUnit_;
    QDoubleSpinBox *unitFields_[4] = {};
    QDoubleSpinBox *millimetreFields_[4] = {};
    QDoubleSpinBox *angle_ = nullptr;
};
