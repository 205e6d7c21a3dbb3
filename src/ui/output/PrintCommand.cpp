#include "ui/output/PrintCommand.h"

#include "core/render/LayerRenderer.h"
#include "core/render/OutputRules.h"

#include "core/files/SafeFiles.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPainter>
#include <QPrinter>

bool PrintLayer(QPrinter &printer, LayerRenderer &renderer, Disc disc, int qualityIndex, int curbox)
{
    return PrintLayer(
        printer,
        [&](Disc shown, int size, float scale) {
            switch (shown) {
            case Disc::Front:
            case Disc::Back:
                return renderer.CreateFrontPage(size, false, curbox, FaceOf(shown));
            case Disc::Text:
            case Disc::TextBack:
                break;
            }
            return renderer.CreateTextPage(size, scale, curbox, FaceOf(shown));
        },
        disc, qualityIndex);
}

bool PrintLayer(QPrinter &printer, const LayerRenderFunction &render, Disc disc, int qualityIndex)
{
    const double width = printer.pageLayout().paintRect(QPageLayout::Point).width();
    const int pixels = PrintPictureSize(width, qualityIndex);
    if (pixels < 1)
        return false;
    const QImage picture = render(disc, pixels, PrintTextScale(pixels, width));
    // A cancelled or failed drawing prints nothing at all.
    if (picture.isNull())
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: written as every file is, whole or not at all.
        return WriteFileChecked(printer.outputFileName(), [&](QIODevice &out) {
            QPdfWriter pdf(&out);
            pdf.setPageLayout(printer.pageLayout());
            pdf.setResolution(printer.resolution());
            pdf.setCreator(printer.creator());
            pdf.setTitle(printer.docName());
            return DrawPrintedLayer(pdf, picture, width);
        });
    }
    return DrawPrintedLayer(printer, picture, width);
}

bool DrawPrintedLayer(QPaintDevice &device, const QImage &picture, double widthPoints)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter starts in device pixels at the printable area's corner;
    // working in points makes the square exactly the printable width.
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, widthPoints, widthPoints), picture);
    // Ending the painter emits the one page and closes the job; asking for
    // a next page here would add a blank one.
    return painter.end();
}
