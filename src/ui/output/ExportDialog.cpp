/*
 * Adds the export controls to LayerOutputDialog in a fixed layout. On Export it checks the size,
 * asks for a JPEG path, draws the chosen layer through the shared renderLayer and writes it. After
 * a text layer it reports unread pictures. Every path through ExportButton_Action returns without
 * closing the dialog, so a failed or cancelled export can be retried. Only Done closes it.
 */
#include "ui/output/ExportDialog.h"

#include "core/files/LastFolder.h"

#include "core/document/VolvelleDocument.h"
#include "ui/prompts/Prompts.h"
#include "core/render/LayerRenderer.h"
#include "ui/output/OutputCommand.h"
#include "core/render/OutputRules.h"
#include "core/files/SafeFiles.h"
#include "ui/output/UnreadPicturesNote.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString DefaultFileName(Disc disc)
{
    // "Back Text Layer" gives "backtextlayer.jpg".
    return LayerName(disc).remove(QLatin1Char(' ')).toLower() + QStringLiteral(".jpg");
}

} // namespace

ExportDialog::ExportDialog(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                           QWidget *parent)
    : LayerOutputDialog(document, renderer, curbox, prompts, parent)
{
    setWindowTitle(QStringLiteral("Export Volvelle"));
    setFixedSize(306, 149);

    StaticText1 = new QLabel(QStringLiteral("Image Size"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText1->setGeometry(20, 28, 100, 20);

    // The starting size comes from the document's backdrop, so a new dialog suggests a size
    // matching it.
    NPixels = new QLineEdit(InitialImageSizeText(document_.backimage()), this);
    NPixels->setObjectName(QStringLiteral("NPixels"));
    NPixels->setGeometry(130, 27, 80, 22);

    StaticText2 = new QLabel(QStringLiteral("pixels"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(215, 28, 100, 20);

    ExportWhat = new QComboBox(this);
    ExportWhat->setObjectName(QStringLiteral("ExportWhat"));
    // Each item stores int(disc) as its data, which chosenDisc reads back when Export is pressed.
    offerLayers(*ExportWhat, QStringLiteral("Export"));
    ExportWhat->setGeometry(53, 63, 204, 20);

    // Labelled Done because the dialog stays open for further exports. It only closes, and undoes
    // nothing already written.
    CancelButton = new QPushButton(QStringLiteral("Done"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(12, 103, 69, 20);
    // Return always means Export, whichever button has the focus.
    CancelButton->setAutoDefault(false);

    ExportButton = new QPushButton(QStringLiteral("Export"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    ExportButton->setGeometry(220, 103, 69, 20);
    ExportButton->setDefault(true);

    connect(ExportButton, &QPushButton::clicked, this, &ExportDialog::ExportButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &ExportDialog::CancelButton_Action);
}

void ExportDialog::ExportButton_Action()
{
    const Disc disc = chosenDisc(*ExportWhat);
    const QString defaultName = DefaultFileName(disc);

    const int pixels = ParseImageSize(NPixels->text());
    // A rejected size is reported before any file is asked for, so nothing is chosen, remembered
    // or drawn.
    if (!IsValidImageSize(pixels)) {
        prompts_.showMessage(this, QStringLiteral("The image size must be between 32 and 2048 pixels square"));
        return;
    }

    // The save dialog opens in the start folder worked out from the document's file, with the
    // layer-based name suggested.
    const QString path = prompts_.chooseSaveFileIn(this, StartFolder(document_.theFile()), QStringLiteral("image/jpeg"),
                                                   defaultName);
    if (path.isEmpty())
        return;
    // The folder is remembered as soon as a path is chosen, so it is kept even if the drawing is
    // then cancelled or the write fails.
    RememberFolder(path);

    // The text scale is derived from the chosen pixel size and the backdrop, so text stays in
    // proportion at any export size.
    const QImage picture = renderLayer(disc, pixels, ExportTextScale(pixels, document_.backimage()));
    // A cancelled drawing returns silently. The user pressed Cancel, so no message is shown and no
    // file is written.
    if (renderCancelled())
        return;
    QString whyNot;
    // WriteJpeg fills whyNot with the reason for a failure, which OutputFileMessage joins to the
    // path for the message.
    if (!WriteJpeg(picture, path, &whyNot)) {
        prompts_.showMessage(this, OutputFileMessage(path, whyNot));
        return;
    }
    if (!IsCover(disc)) // only the text disc draws picture cells
        TellUnreadPictures(this, prompts_, document_);
}

void ExportDialog::CancelButton_Action()
{
    // Done closes through reject, so the caller sees the dialog as closed rather than accepted
    // whatever was exported.
    reject();
}
