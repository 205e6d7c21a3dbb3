/*
 * Runs Arrange Windows from start to finish. Both spoke arrangements are worked out before the
 * dialog opens. While it is open, each layout the user picks is previewed by writing its boxes
 * straight into the document. When it closes, the boxes from before the dialog are always put back
 * first. Only then, and only when the answer yields boxes, is a single ArrangeWindowsCommand
 * pushed, carrying the boxes and printer info from before and after. OfferArrangeAfterImport calls
 * it with an offer line, and only when the imported windows were never placed.
 */
#include "ui/editor/ArrangeWindowsCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/layout/WindowArranger.h"
#include "core/undo/ArrangeWindowsCommand.h"
#include "core/undo/DocumentHistory.h"
#include "ui/editor/ArrangeWindowsDialog.h"
#include "ui/prompts/Prompts.h"

#include <QGuiApplication>
#include <QCursor>

bool RunArrangeWindows(QWidget *parent, VolvelleDocument &document, DocumentHistory &history, Prompts &prompts,
                       const QString &offer)
{
    // With no columns there are no windows to arrange, so this returns false without showing the
    // dialog.
    if (document.columns() < 1)
        return false;
    // Taken before any preview writes boxes: it is what every exit puts back and what the step
    // records as its "before".
    const std::vector<Box> before = document.boxes();
    const QString info = document.printerInfo();
    const MakingSettings settings = PageSetup(info).making();

    // Both arrangements are worked out once, under a wait cursor, so switching the radio buttons
    // in the dialog only looks one of them up.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const WindowArrangement oneSpoke = ArrangeWindows(document, SpokeLayout::OneSpoke, settings);
    const WindowArrangement spread = ArrangeWindows(document, SpokeLayout::Spread, settings);
    QGuiApplication::restoreOverrideCursor();
    // Returns a reference to one of the two locals above; it is valid only while this function
    // runs.
    const auto arrangementFor = [&](SpokeLayout layout) -> const WindowArrangement & {
        return layout == SpokeLayout::OneSpoke ? oneSpoke : spread;
    };

    ArrangeWindowsDialog dialog(offer, parent);
    dialog.setDoubleSided(document.isDoubleSided());
    // What the canvas shows while the dialog is open: the arrangement, or
    // when it does not fit, the one a larger wheel would take.
    const auto preview = [&](SpokeLayout layout) {
        const WindowArrangement &arrangement = arrangementFor(layout);
        dialog.showArrangement(arrangement);
        // Fits: the arrangement's boxes. Otherwise, the boxes at the smallest diameter when there
        // are any. With neither, the boxes as they were.
        if (arrangement.fits)
            ArrangeWindowsCommand::showBoxes(document, arrangement.boxes);
        else if (!arrangement.boxesAtSmallestDiameter.empty())
            ArrangeWindowsCommand::showBoxes(document, arrangement.boxesAtSmallestDiameter);
        else
            ArrangeWindowsCommand::showBoxes(document, before);
    };
    // The dialog is the connection's context, so the connection ends when the dialog is destroyed.
    QObject::connect(&dialog, &ArrangeWindowsDialog::layoutChosen, &dialog, preview);
    // Spread first only when it alone fits.
    dialog.setLayout(!oneSpoke.fits && spread.fits ? SpokeLayout::Spread : SpokeLayout::OneSpoke);
    // Called directly because setLayout(OneSpoke) emits nothing: OneSpoke starts checked, and
    // checking it again toggles nothing.
    preview(dialog.layout());

    const int result = prompts.execDialog(dialog);
    // Read after exec, because the user may have switched layouts while the dialog was open.
    const WindowArrangement &chosen = arrangementFor(dialog.layout());
    // The previews were not steps: the document gets back its boxes from before, whatever the
    // answer, and the history then resyncs its modified state.
    ArrangeWindowsCommand::showBoxes(document, before);
    history.resyncModified();
    if (result != QDialog::Accepted)
        return false;

    std::vector<Box> after;
    QString infoAfter = info;
    switch (dialog.choice()) {
    case ArrangeWindowsDialog::Choice::Arrange:
        after = chosen.boxes;
        break;
    case ArrangeWindowsDialog::Choice::SetDiameter:
        // Without a smallest diameter, `after` stays empty and nothing is recorded. With one, the
        // making diameter in the printer info becomes that diameter, so the step changes both the
        // boxes and the info.
        if (chosen.smallestDiameter) {
            MakingSettings larger = settings;
            larger.diameter = *chosen.smallestDiameter;
            infoAfter = PageSetup(info).withMaking(larger).text();
            after = chosen.boxesAtSmallestDiameter;
        }
        break;
    case ArrangeWindowsDialog::Choice::SetTextSize:
        after = chosen.boxesAtTextSize;
        break;
    }
    // An answer that yields no boxes, such as an empty boxesAtTextSize, leaves the document as it
    // was and reports no change.
    if (after.empty())
        return false;
    // Boxes and printer info change together as one undoable step.
    history.push(std::make_unique<ArrangeWindowsCommand>(document, before, after, info, infoAfter));
    return true;
}

bool OfferArrangeAfterImport(QWidget *parent, VolvelleDocument &document, DocumentHistory &history,
                             Prompts &prompts)
{
    // Offered only when there are columns and WindowsNeverPlaced holds for the current boxes.
    if (document.columns() < 1 || !WindowsNeverPlaced(document.boxes(), document.columns()))
        return false;
    return RunArrangeWindows(parent, document, history, prompts,
                             QObject::tr("The imported columns' windows lie on top of one another. "
                                         "Arrange them so that every cell shows?"));
}
