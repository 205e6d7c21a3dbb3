/*
 * Builds the Arrange Windows dialog: two exclusive radio buttons for the spoke layout, an
 * explanation label, and Set Diameter, Set Text Size, Cancel and Arrange buttons. It works nothing
 * out itself. Toggling the layout emits layoutChosen, and the caller answers by passing that
 * layout's arrangement to showArrangement, which sets the explanation and decides which buttons
 * are shown, enabled or default. Each of the three action buttons stores its Choice and then
 * accepts. choice() therefore matters only after an accepted exec; Cancel rejects and leaves
 * choice_ as it was.
 */
#include "ui/editor/ArrangeWindowsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ArrangeWindowsDialog::ArrangeWindowsDialog(const QString &offer, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ArrangeWindowsDialog"));
    setWindowTitle(tr("Arrange Windows"));
    auto *layout = new QVBoxLayout(this);
    // The offer label is added only when the caller passed text; Arrange Windows chosen from the
    // menu shows none.
    if (!offer.isEmpty()) {
        auto *intro = new QLabel(offer, this);
        intro->setObjectName(QStringLiteral("Offer"));
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    oneSpoke_ = new QRadioButton(tr("All windows on one spoke, read outwards"), this);
    oneSpoke_->setObjectName(QStringLiteral("OneSpoke"));
    spread_ = new QRadioButton(tr("Each window on its own spoke, spread around the disc"), this);
    spread_->setObjectName(QStringLiteral("Spread"));
    // The group is parented to the dialog and makes the two radio buttons exclusive, so exactly
    // one layout is checked at any time.
    auto *group = new QButtonGroup(this);
    group->addButton(oneSpoke_);
    group->addButton(spread_);
    // OneSpoke starts checked, so layout() has an answer even before the caller calls setLayout.
    oneSpoke_->setChecked(true);
    layout->addWidget(oneSpoke_);
    layout->addWidget(spread_);

    explanation_ = new QLabel(this);
    explanation_->setObjectName(QStringLiteral("Explanation"));
    explanation_->setWordWrap(true);
    explanation_->setMinimumWidth(360);
    layout->addWidget(explanation_);

    auto *buttons = new QHBoxLayout;
    // These two buttons get their captions only in showArrangement, once there is a value to name.
    setDiameter_ = new QPushButton(this);
    setDiameter_->setObjectName(QStringLiteral("SetDiameter"));
    setTextSize_ = new QPushButton(this);
    setTextSize_->setObjectName(QStringLiteral("SetTextSize"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    arrange_ = new QPushButton(tr("Arrange"), this);
    arrange_->setObjectName(QStringLiteral("Arrange"));
    buttons->addWidget(setDiameter_);
    buttons->addWidget(setTextSize_);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(arrange_);
    layout->addLayout(buttons);
    // With auto-default off, a focused button does not become the default. Enter then presses only
    // what showArrangement makes the default, which is Arrange when the arrangement fits.
    for (QPushButton *button : {setDiameter_, setTextSize_, cancel, arrange_})
        button->setAutoDefault(false);

    // Cancel only rejects; choice_ is left as it was and the caller ignores it on rejection.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(arrange_, &QPushButton::clicked, this, [this] { choose(Choice::Arrange); });
    connect(setDiameter_, &QPushButton::clicked, this, [this] { choose(Choice::SetDiameter); });
    connect(setTextSize_, &QPushButton::clicked, this, [this] { choose(Choice::SetTextSize); });
    // Only OneSpoke's toggle is connected. Because the buttons are exclusive, switching either way
    // toggles OneSpoke, so each switch emits exactly one layoutChosen: checking Spread unchecks
    // OneSpoke, gives false, and emits Spread.
    connect(oneSpoke_, &QRadioButton::toggled, this, [this](bool checked) {
        emit layoutChosen(checked ? SpokeLayout::OneSpoke : SpokeLayout::Spread);
    });
}

void ArrangeWindowsDialog::setDoubleSided(bool doubleSided)
{
    // Both captions change together so that they always describe the same sidedness.
    oneSpoke_->setText(doubleSided ? tr("On each face, all windows on one spoke, read outwards")
                                   : tr("All windows on one spoke, read outwards"));
    spread_->setText(doubleSided ? tr("On each face, each window on its own spoke, spread around the disc")
                                 : tr("Each window on its own spoke, spread around the disc"));
}

// Read from OneSpoke alone; exclusivity means unchecked OneSpoke is Spread.
SpokeLayout ArrangeWindowsDialog::layout() const
{
    return oneSpoke_->isChecked() ? SpokeLayout::OneSpoke : SpokeLayout::Spread;
}

// Checking the button already checked emits no toggle and therefore no layoutChosen.
void ArrangeWindowsDialog::setLayout(SpokeLayout layout)
{
    (layout == SpokeLayout::OneSpoke ? oneSpoke_ : spread_)->setChecked(true);
}

void ArrangeWindowsDialog::showArrangement(const WindowArrangement &arrangement)
{
    explanation_->setText(arrangement.explanation());
    // Arrange can be pressed only for an arrangement that fits.
    arrange_->setEnabled(arrangement.fits);
    // Enter arranges when it fits; nothing else is ever chosen by Enter alone.
    arrange_->setDefault(arrangement.fits);
    // An offer is shown only when the arrangement does not fit and the arranger found that value.
    // A fitting arrangement shows Arrange alone.
    const bool offerDiameter = !arrangement.fits && arrangement.smallestDiameter.has_value();
    const bool offerSize = !arrangement.fits && arrangement.largestTextSize.has_value();
    setDiameter_->setVisible(offerDiameter);
    setTextSize_->setVisible(offerSize);
    if (offerDiameter)
        setDiameter_->setText(tr("Set Diameter to %1").arg(arrangement.smallestDiameter->text()));
    if (offerSize)
        setTextSize_->setText(
            tr("Set Text Size to %1 pt").arg(QString::number(double(*arrangement.largestTextSize), 'g', 4)));
}

void ArrangeWindowsDialog::choose(Choice choice)
{
    // Stored before accept, so choice() is already set when exec returns.
    choice_ = choice;
    accept();
}
