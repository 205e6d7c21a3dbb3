/*
 * Builds the Export for Making form from the document's making settings and the choices last made,
 * and checks the answers before the dialog closes. Each combo box's index maps straight onto an
 * enum (format, grip, cut lines), except the layer box, which carries its MadeLayer as item data
 * because its list differs between single- and double-sided wheels. showPageFields enables the
 * custom page sides, the PNG size and the sheet sides only when they apply, and reruns whenever
 * the page, format or layer changes. tryAccept fills a candidate MakingSettings, refuses an
 * unreadable diameter, a layout that does not fit or a PNG that is too tall, and only then stores
 * it and accepts; callers read settings(), format(), layer(), plan() and pngPixels() afterwards.
 */
#include "ui/output/MakingDialog.h"

#include "core/making/MadeWheel.h"
#include "core/making/PngEncoder.h"
#include "ui/prompts/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

// settings_ starts as a copy of what is passed in and is replaced only when tryAccept succeeds, so
// after a cancel settings() still returns the original.
MakingDialog::MakingDialog(const MakingSettings &settings, Prompts &prompts, QWidget *parent,
                           const MakingChoices &choices, bool doubleSided)
    : QDialog(parent)
    , prompts_(prompts)
    , settings_(settings)
    , doubleSided_(doubleSided)
{
    setWindowTitle(QStringLiteral("Export for Making"));
    auto *form = new QFormLayout(this);

    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("Format"));
    format_->addItems({QStringLiteral("SVG (vectors, cut layer)"), QStringLiteral("PDF (vectors, true size)"),
                       QStringLiteral("PNG (picture)")});
    // The item order must follow MadeFormat's values, because format() casts the current index
    // straight back.
    format_->setCurrentIndex(int(choices.format));
    form->addRow(QStringLiteral("Format"), format_);

    layer_ = new QComboBox(this);
    layer_->setObjectName(QStringLiteral("Layer"));
    // Layers are stored as item data rather than found by position: the double-sided list adds two
    // entries before the sheet, so the sheet sits at index 2 or 4.
    layer_->addItem(QStringLiteral("Front disc"), int(MadeLayer::Front));
    layer_->addItem(QStringLiteral("Text disc"), int(MadeLayer::Text));
    if (doubleSided) {
        layer_->addItem(QStringLiteral("Back disc"), int(MadeLayer::Back));
        layer_->addItem(QStringLiteral("Back of the text disc"), int(MadeLayer::TextBack));
        layer_->addItem(QStringLiteral("Sheet with every disc"), int(MadeLayer::Sheet));
    } else {
        layer_->addItem(QStringLiteral("Sheet with both discs"), int(MadeLayer::Sheet));
    }
    // findData gives -1 when the remembered layer is not offered, such as Back on a single-sided
    // wheel; std::max turns that into index 0, the front disc.
    layer_->setCurrentIndex(std::max(0, layer_->findData(int(choices.layer))));
    form->addRow(QStringLiteral("Layer"), layer_);

    // Only a double-sided wheel's sheet has a choice of sides.
    sides_ = new QComboBox(this);
    sides_->setObjectName(QStringLiteral("Sides"));
    sides_->addItems({QStringLiteral("Two-sided: print on both sides, flipping on the long edge"),
                      QStringLiteral("One-sided: every piece on one side, for a cutting machine")});
    // Index 1 is the one-sided entry, and oneSided() tests the same index.
    sides_->setCurrentIndex(choices.oneSided ? 1 : 0);
    form->addRow(QStringLiteral("Sheet sides"), sides_);
    // On a single-sided wheel the row is hidden but the box still exists, so oneSided() can be
    // read; plan() ignores it there.
    form->setRowVisible(sides_, doubleSided);

    diameter_ = new QLineEdit(settings.diameter.text(), this);
    diameter_->setObjectName(QStringLiteral("Diameter"));
    diameter_->setToolTip(QStringLiteral("Such as 120mm, 12cm or 4.5in"));
    form->addRow(QStringLiteral("Disc diameter"), diameter_);

    page_ = new QComboBox(this);
    page_->setObjectName(QStringLiteral("Page"));
    page_->addItems(MakingPageNames());
    // On a box that cannot be edited, a stored name missing from MakingPageNames selects nothing,
    // so the first page name stays chosen.
    page_->setCurrentText(settings.pageName);
    form->addRow(QStringLiteral("Page"), page_);

    auto *custom = new QHBoxLayout;
    customWidth_ = new QDoubleSpinBox(this);
    customWidth_->setObjectName(QStringLiteral("CustomWidth"));
    customHeight_ = new QDoubleSpinBox(this);
    customHeight_->setObjectName(QStringLiteral("CustomHeight"));
    for (QDoubleSpinBox *side : {customWidth_, customHeight_}) {
        // The range is set before the values below, so a stored size outside it is clamped by the
        // spin box.
        side->setRange(SmallestPageSideMm, LargestPageSideMm);
        side->setDecimals(1);
        side->setSuffix(QStringLiteral(" mm"));
        custom->addWidget(side);
    }
    // Both sides are filled even when the page is not Custom, and tryAccept leaves customPageMm
    // alone then, so a stored custom size survives choosing a named page.
    customWidth_->setValue(settings.customPageMm.width());
    customHeight_->setValue(settings.customPageMm.height());
    form->addRow(QStringLiteral("Custom page"), custom);

    grip_ = new QComboBox(this);
    grip_->setObjectName(QStringLiteral("Grip"));
    grip_->addItems({QStringLiteral("Ring of the text disc around the front disc"),
                     QStringLiteral("Notches in the front disc's rim"), QStringLiteral("None")});
    // The grip items follow the Grip enum's order, since tryAccept casts the index back.
    grip_->setCurrentIndex(int(settings.grip));
    grip_->setToolTip(QStringLiteral("How the made wheel is turned by hand once put together"));
    form->addRow(QStringLiteral("Grip"), grip_);

    cutLines_ = new QComboBox(this);
    cutLines_->setObjectName(QStringLiteral("CutLines"));
    cutLines_->addItems({QStringLiteral("Laser for SVG, scissors on paper"), QStringLiteral("Laser (red hairline)"),
                         QStringLiteral("Scissors (a line to cut along)")});
    // The cut line items follow the CutLines enum's order for the same reason.
    cutLines_->setCurrentIndex(int(settings.cutLines));
    form->addRow(QStringLiteral("Cut lines"), cutLines_);

    outlines_ = new QCheckBox(QStringLiteral("Text as outlines"), this);
    outlines_->setObjectName(QStringLiteral("Outlines"));
    outlines_->setChecked(settings.textAsOutlines);
    form->addRow(QString(), outlines_);

    pixels_ = new QSpinBox(this);
    pixels_->setObjectName(QStringLiteral("Pixels"));
    pixels_->setRange(SmallestPng, LargestPng);
    // Set after the range, so a remembered size outside SmallestPng..LargestPng is clamped.
    pixels_->setValue(choices.pngPixels);
    pixels_->setSuffix(QStringLiteral(" pixels"));
    form->addRow(QStringLiteral("PNG size"), pixels_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Export"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ExportButton"));
    form->addRow(buttons);
    // OK goes through tryAccept rather than straight to accept, so a failed check keeps the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &MakingDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(page_, &QComboBox::currentTextChanged, this, &MakingDialog::showPageFields);
    connect(format_, &QComboBox::currentIndexChanged, this, &MakingDialog::showPageFields);
    connect(layer_, &QComboBox::currentIndexChanged, this, &MakingDialog::showPageFields);
    // Run once here so the enabled states match the starting choices before any signal fires.
    showPageFields();
}

void MakingDialog::showPageFields()
{
    // The page is matched by its displayed text, so the page name list must spell "Custom" exactly
    // this way; tryAccept makes the same test.
    const bool custom = page_->currentText() == QLatin1String("Custom");
    customWidth_->setEnabled(custom);
    customHeight_->setEnabled(custom);
    pixels_->setEnabled(format() == Format::Png);
    // The sides box is enabled only for the sheet layer, though plan() reads its index for
    // whichever layer is chosen.
    sides_->setEnabled(layer() == MadeLayer::Sheet);
}

MakingDialog::Format MakingDialog::format() const
{
    return Format(format_->currentIndex());
}

MadeLayer MakingDialog::layer() const
{
    // Reads the item data, giving the MadeLayer whatever position it holds in the list.
    return MadeLayer(layer_->currentData().toInt());
}

bool MakingDialog::oneSided() const
{
    return sides_->currentIndex() == 1;
}

SheetPlan MakingDialog::plan() const
{
    // A single-sided wheel always gets FrontFace, whatever the hidden sides box shows.
    if (!doubleSided_)
        return SheetPlan::FrontFace;
    return oneSided() ? SheetPlan::OneSided : SheetPlan::TwoSided;
}

int MakingDialog::pngPixels() const
{
    return pixels_->value();
}

QString MakingDialog::typeName(Format format)
{
    // Png breaks out to the shared return below, so any value outside the three cases also gets
    // the PNG type.
    switch (format) {
    case Format::Svg:
        return QStringLiteral("image/svg+xml");
    case Format::Pdf:
        return QStringLiteral("application/pdf");
    case Format::Png:
        break;
    }
    return QStringLiteral("image/png");
}

QString MakingDialog::extension(Format format)
{
    // Anything that is neither SVG nor PDF gets .png, matching typeName.
    return format == Format::Svg ? QStringLiteral(".svg")
           : format == Format::Pdf ? QStringLiteral(".pdf")
                                   : QStringLiteral(".png");
}

void MakingDialog::tryAccept()
{
    // Works on a copy, so settings_ stays untouched while any check fails.
    MakingSettings chosen = settings_;
    // ParseLength writes into chosen.diameter; when it fails, the message is shown and the dialog
    // stays open.
    if (!ParseLength(diameter_->text(), chosen.diameter)) {
        prompts_.showMessage(this, QStringLiteral("The diameter must be a length such as 120mm, 12cm or 4.5in"));
        return;
    }
    chosen.pageName = page_->currentText();
    if (chosen.pageName == QLatin1String("Custom"))
        chosen.customPageMm = QSizeF(customWidth_->value(), customHeight_->value());
    chosen.textAsOutlines = outlines_->isChecked();
    chosen.grip = Grip(grip_->currentIndex());
    chosen.cutLines = CutLines(cutLines_->currentIndex());
    // The fit test takes the layer, format and plan as well as the settings, so changing any of
    // them can change the answer.
    if (!MadeOutputFits(chosen, layer(), format(), plan())) {
        QString message = DoesNotFitMessage(chosen, layer(), plan());
        // Only the first character is raised to upper case, so the text opens the message as a
        // sentence, and the advice follows after a full stop.
        message[0] = message[0].toUpper();
        prompts_.showMessage(this, message + QStringLiteral(". Choose a larger page or a smaller diameter."));
        return;
    }
    // The picture size is worked out for any format but judged only for PNG, and only its height
    // is tested, against the same limit the PNG size box has as its maximum.
    const QSize picture = MadePngSize(chosen, layer(), pngPixels(), plan());
    if (format() == Format::Png && picture.height() > LargestPng) {
        prompts_.showMessage(this, QStringLiteral("The sheet would be a picture of %1 x %2 pixels; pictures are at most "
                                                  "%3 pixels on a side. Choose a smaller PNG size or a shorter page.")
                                       .arg(picture.width())
                                       .arg(picture.height())
                                       .arg(LargestPng));
        return;
    }
    // Stored only after every check has passed; settings() then returns it.
    settings_ = chosen;
    accept();
}
