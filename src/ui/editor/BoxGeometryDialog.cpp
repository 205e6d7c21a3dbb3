/*
 * Shows one box's placement as four length fields in disc units plus an angle field. When a scale
 * is given, each length also gets a millimetre field. The two fields of a length are kept in step
 * by a pair of connections that block the other field's signals while writing to it, so an edit
 * never bounces back. The constructor keeps the exact placement and the values the fields actually
 * showed after rounding. box() compares the fields against those, so fields left alone give back
 * exact values, and a dialog left wholly alone gives back the original box.
 */
#include "ui/editor/BoxGeometryDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Builds a spin box with the given range, decimals and value. The value is set last, so the range
// in place already holds it.
QDoubleSpinBox *lengthField(double low, double high, int decimals, double value)
{
    auto *field = new QDoubleSpinBox;
    // The range always holds the value the box has, so it is shown as it is.
    field->setRange(std::min(low, value), std::max(high, value));
    field->setDecimals(decimals);
    // Four decimals step by 0.01; two decimals, used for millimetres and the angle, step by 1.
    field->setSingleStep(decimals > 2 ? 0.01 : 1.0);
    field->setValue(value);
    return field;
}

} // namespace

BoxGeometryDialog::BoxGeometryDialog(const Box &box, std::optional<double> millimetresPerUnit, QWidget *parent)
    : QDialog(parent)
    , original_(box)
    , millimetresPerUnit_(millimetresPerUnit)
{
    setObjectName(QStringLiteral("BoxGeometry"));
    setWindowTitle(tr("Box Geometry"));
    const BoxPlacement placement = PlacementOf(box);
    // Kept because the fields round to their decimals and would lose digits.
    exact_ = placement;
    const double values[4] = {placement.centreX, placement.centreY, placement.width, placement.height};
    const QString names[4] = {tr("Centre x"), tr("Centre y"), tr("Width"), tr("Height")};

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Disc units (radius 1)")), 0, 1);
    if (millimetresPerUnit_)
        grid->addWidget(new QLabel(tr("Millimetres")), 0, 2);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(names[i]), i + 1, 0);
        // Sizes typed are not negative (an edge drag may still have left one
        // so); a centre may lie well outside the disc.
        const double low = i < 2 ? -100.0 : 0.0;
        unitFields_[i] = lengthField(low, 100.0, 4, values[i]);
        // Read back after setValue, because the spin box stores the value rounded to 4 decimals:
        // 0.123456 is shown and stored as 0.1235.
        shownUnits_[i] = unitFields_[i]->value();
        grid->addWidget(unitFields_[i], i + 1, 1);
        if (!millimetresPerUnit_)
            continue;
        const double scale = *millimetresPerUnit_;
        // The range is scaled too. With 50 mm per unit, a centre runs from -5000 to 5000 mm.
        millimetreFields_[i] = lengthField(low * scale, 100.0 * scale, 2, values[i] * scale);
        grid->addWidget(millimetreFields_[i], i + 1, 2);
        QDoubleSpinBox *units = unitFields_[i];
        QDoubleSpinBox *millimetres = millimetreFields_[i];
        connect(units, &QDoubleSpinBox::valueChanged, millimetres, [millimetres, scale](double value) {
            // Without the blocker, the millimetre field's own change would write back into the
            // unit field, rounding it to a value derived from a 2-decimal millimetre figure.
            const QSignalBlocker quiet(millimetres);
            millimetres->setValue(value * scale);
        });
        connect(millimetres, &QDoubleSpinBox::valueChanged, units, [units, scale](double value) {
            const QSignalBlocker quiet(units);
            // Typing 25 mm at 50 mm per unit sets the unit field to 0.5.
            units->setValue(value / scale);
        });
    }
    grid->addWidget(new QLabel(tr("Angle (degrees)")), 5, 0);
    // The angle has no millimetre twin and takes no scale.
    angle_ = lengthField(-360.0, 360.0, 2, placement.angleDegrees);
    shownAngle_ = angle_->value();
    grid->addWidget(angle_, 5, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

Box BoxGeometryDialog::box() const
{
    // A field still showing what it showed at first keeps the box's exact
    // value, not the value rounded to the decimals shown.
    const auto valueOf = [](const QDoubleSpinBox *field, double shown, double exact) {
        // Equal only while the field still holds exactly the rounded value it was given. Any edit,
        // even back to a nearby value, takes the field's value.
        return field->value() == shown ? exact : field->value();
    };
    BoxPlacement placement;
    placement.centreX = valueOf(unitFields_[0], shownUnits_[0], exact_.centreX);
    placement.centreY = valueOf(unitFields_[1], shownUnits_[1], exact_.centreY);
    placement.width = valueOf(unitFields_[2], shownUnits_[2], exact_.width);
    placement.height = valueOf(unitFields_[3], shownUnits_[3], exact_.height);
    placement.angleDegrees = valueOf(angle_, shownAngle_, exact_.angleDegrees);
    // Compares the assembled placement with the exact one, field by field.
    const bool untouched = placement.centreX == exact_.centreX && placement.centreY == exact_.centreY
                           && placement.width == exact_.width && placement.height == exact_.height
                           && placement.angleDegrees == exact_.angleDegrees;
    // WithPlacement changes only the placement; the box's format stays as given.
    return untouched ? original_ : WithPlacement(original_, placement);
}
