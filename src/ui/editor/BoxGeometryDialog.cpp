#include "ui/editor/BoxGeometryDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *lengthField(double low, double high, int decimals, double value)
{
    auto *field = new QDoubleSpinBox;
    field->setRange(low, high);
    field->setDecimals(decimals);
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
    const double values[4] = {placement.centreX, placement.centreY, placement.width, placement.height};
    const QString names[4] = {tr("Centre x"), tr("Centre y"), tr("Width"), tr("Height")};

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Disc units (radius 1)")), 0, 1);
    if (millimetresPerUnit_)
        grid->addWidget(new QLabel(tr("Millimetres")), 0, 2);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(names[i]), i + 1, 0);
        // Sizes are never negative; a centre may lie well outside the disc.
        const double low = i < 2 ? -100.0 : 0.0;
        unitFields_[i] = lengthField(low, 100.0, 4, values[i]);
        grid->addWidget(unitFields_[i], i + 1, 1);
        if (!millimetresPerUnit_)
            continue;
        const double scale = *millimetresPerUnit_;
        millimetreFields_[i] = lengthField(low * scale, 100.0 * scale, 2, values[i] * scale);
        grid->addWidget(millimetreFields_[i], i + 1, 2);
        QDoubleSpinBox *units = unitFields_[i];
        QDoubleSpinBox *millimetres = millimetreFields_[i];
        connect(units, &QDoubleSpinBox::valueChanged, millimetres, [millimetres, scale](double value) {
            const QSignalBlocker quiet(millimetres);
            millimetres->setValue(value * scale);
        });
        connect(millimetres, &QDoubleSpinBox::valueChanged, units, [units, scale](double value) {
            const QSignalBlocker quiet(units);
            units->setValue(value / scale);
        });
    }
    grid->addWidget(new QLabel(tr("Angle (degrees)")), 5, 0);
    angle_ = lengthField(-360.0, 360.0, 2, placement.angleDegrees);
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
    BoxPlacement placement;
    placement.centreX = unitFields_[0]->value();
    placement.centreY = unitFields_[1]->value();
    placement.width = unitFields_[2]->value();
    placement.height = unitFields_[3]->value();
    placement.angleDegrees = angle_->value();
    // Untouched fields keep the box exactly as it was, not rounded to the shown decimals.
    const BoxPlacement shown = PlacementOf(original_);
    const auto same = [](double a, double b, int decimals) {
        return QString::number(a, 'f', decimals) == QString::number(b, 'f', decimals);
    };
    if (same(placement.centreX, shown.centreX, 4) && same(placement.centreY, shown.centreY, 4)
        && same(placement.width, shown.width, 4) && same(placement.height, shown.height, 4)
        && same(placement.angleDegrees, shown.angleDegrees, 2))
        return original_;
    return WithPlacement(original_, placement);
}
