/*
 * Lays out the Print Volvelle window at fixed pixel positions and prints the chosen layer each
 * time Print is pressed. A fresh QPrinter is made for each press and loaded from the document's
 * printerInfo, so changes made in the print dialog apply to that print only. Drawing goes through
 * the inherited renderLayer, which can be cancelled: a cancelled drawing returns quietly, while
 * any other failure names the printer or file it was aimed at. Done rejects the dialog.
 */
#include "ui/output/PrintWindow.h"

#include "core/document/VolvelleDocument.h"
#include "ui/prompts/Prompts.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/PrintCommand.h"
#include "ui/output/UnreadPicturesNote.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>

PrintWindow::PrintWindow(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                         QWidget *parent)
    : LayerOutputDialog(document, renderer, curbox, prompts, parent)
{
    setWindowTitle(QStringLiteral("Print Volvelle"));
    setFixedSize(302, 131);

    PrintWhat = new QComboBox(this);
    PrintWhat->setObjectName(QStringLiteral("PrintWhat"));
    // offerLayers fills the layer choices, and chosenDisc reads the same box back when printing.
    offerLayers(*PrintWhat, QStringLiteral("Print"));
    PrintWhat->setGeometry(48, 21, 204, 20);

    Quality = new QComboBox(this);
    Quality->setObjectName(QStringLiteral("Quality"));
    Quality->addItems({QStringLiteral("Draft Quality - 72 dpi"), QStringLiteral("Low Quality - 144 dpi"),
                       QStringLiteral("Medium Quality 216 dpi"), QStringLiteral("High Quality - 288 dpi")});
    // Starts at Low Quality; the index is passed to PrintLayer as its quality index 0..3, so the
    // list order must follow the dpi order.
    Quality->setCurrentIndex(1);
    Quality->setGeometry(48, 56, 204, 20);

    CancelButton = new QPushButton(QStringLiteral("Done"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(13, 98, 69, 20);
    CancelButton->setAutoDefault(false);

    PrintButton = new QPushButton(QStringLiteral("Print"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setGeometry(213, 98, 69, 20);
    // Print is the default button so Return prints; Done has autoDefault off so focusing it does
    // not take that over.
    PrintButton->setDefault(true);

    connect(PrintButton, &QPushButton::clicked, this, &PrintWindow::PrintButton_Action);
    connect(CancelButton, &QPushButton::clicked, this, &PrintWindow::CancelButton_Action);
}

void PrintWindow::PrintButton_Action()
{
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSettings(printer, document_.printerInfo());
    // Cancelling the platform's print dialog returns without printing or any message.
    if (!prompts_.runPrintDialog(this, printer))
        return;

    const Disc disc = chosenDisc(*PrintWhat);
    // Wraps the inherited renderLayer as a LayerRenderFunction, so PrintLayer draws through this
    // dialog's cancellable rendering.
    const auto render = [this](Disc shown, int size, float scale) { return renderLayer(shown, size, scale); };
    if (PrintLayer(printer, render, disc, Quality->currentIndex())) {
        if (!IsCover(disc)) // only the text disc draws picture cells
            TellUnreadPictures(this, prompts_, document_);
    } else if (!renderCancelled()) {
        // Names the output file when printing to a file, otherwise the printer.
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        prompts_.showMessage(this, QStringLiteral("Could not print to ") + target);
    }
}

void PrintWindow::CancelButton_Action()
{
    reject();
}
