/*
 * Turns menu actions into edits of the window's document. The font and size menus are arrays of
 * checkable items whose captions are the values themselves. newBoxFromMenus reads the checked
 * captions, showFormatOf checks the items that match a box, and chooseFont and chooseSize check
 * one item and apply its caption to the selected box. Edits to one box go through the window's
 * recordBoxEdit as a before box, an after box and a BoxEdit kind. Deleting and renaming a column
 * push commands onto the window's history. Commands that need a selection return quietly when
 * curbox lies outside 0 to columns-1.
 */
#include "ui/editor/BoxCommands.h"

#include "core/document/BoxPlacement.h"
#include "ui/app/Menu.h"
#include "ui/editor/BoxGeometryDialog.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/prompts/Prompts.h"

#include <QAction>

namespace {

// How the size menu writes a size: a whole size as its digits alone.
QString sizeCaption(float size)
{
    // Seven significant digits: 12.0 gives "12" and 10.5 gives "10.5". showFormatOf checks a size
    // item only when its caption equals this text.
    return QString::number(double(size), 'g', 7);
}

} // namespace

BoxCommands::BoxCommands(VolvelleWindow &window, Menu &menu, Prompts &prompts)
    : window_(window)
    , menu_(menu)
    , prompts_(prompts)
{
}

Box BoxCommands::newBoxFromMenus() const
{
    // The defaults of a new box stay when no font or size item is checked.
    Box box = Box::newBox();
    box.face = window_.shownFace();
    for (QAction *font : menu_.itemArray(MenuCommand::OneFont)) {
        if (font->isChecked()) {
            box.boxtextfont = font->text();
            break;
        }
    }
    for (QAction *size : menu_.itemArray(MenuCommand::OneSize)) {
        if (size->isChecked()) {
            // A caption that is not a number gives 0 through toFloat.
            box.boxtextsize = size->text().toFloat();
            break;
        }
    }
    // The picture mode comes from the Columns menu's Show Picture item.
    box.boxpictureflag = menu_.item(MenuCommand::ColumnsShowPicture)->isChecked();
    return box;
}

void BoxCommands::showFormatOf(const Box &box) const
{
    menu_.item(MenuCommand::ColumnsShowPicture)->setChecked(box.boxpictureflag);
    for (QAction *font : menu_.itemArray(MenuCommand::OneFont))
        font->setChecked(font->text().compare(box.boxtextfont, Qt::CaseInsensitive) == 0);
    const QString size = sizeCaption(box.boxtextsize);
    for (QAction *item : menu_.itemArray(MenuCommand::OneSize))
        item->setChecked(item->text().compare(size, Qt::CaseInsensitive) == 0);
}

bool BoxCommands::hasSelectedBox() const
{
    // curbox may be -1 for no selection, or past the last column.
    return window_.curbox() >= 0 && window_.curbox() < window_.document().columns();
}

void BoxCommands::checkOnlyAndApply(MenuCommand array, int index, BoxEdit edit,
                                    const std::function<void(Box &, const QString &)> &apply)
{
    const QList<QAction *> items = menu_.itemArray(array);
    // Runs before the range check, so an index out of range unchecks every item.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == index);
    // With no box selected only the check mark moves; the next new box takes it.
    if (index >= 0 && index < items.size() && hasSelectedBox()) {
        const int column = window_.curbox();
        // The box is copied and edited. The document's current box and the edited copy then become
        // the before and after of the step.
        Box box = window_.document().box(column);
        apply(box, items[index]->text());
        window_.recordBoxEdit(column, window_.document().box(column), box, edit);
    }
}

void BoxCommands::chooseFont(int index)
{
    checkOnlyAndApply(MenuCommand::OneFont, index, BoxEdit::Font,
                      [](Box &box, const QString &caption) { box.boxtextfont = caption; });
}

void BoxCommands::chooseSize(int index)
{
    checkOnlyAndApply(MenuCommand::OneSize, index, BoxEdit::TextSize,
                      [](Box &box, const QString &caption) { box.boxtextsize = caption.toFloat(); });
}

void BoxCommands::followShowPicture()
{
    // Read first: the item has already flipped itself, and with no box selected that new state is
    // all that changes.
    const bool state = menu_.item(MenuCommand::ColumnsShowPicture)->isChecked();
    if (!hasSelectedBox())
        return;
    const int column = window_.curbox();
    Box box = window_.document().box(column);
    box.boxpictureflag = state;
    window_.recordBoxEdit(column, window_.document().box(column), box, BoxEdit::ShowPicture);
}

void BoxCommands::editGeometry()
{
    if (!hasSelectedBox())
        return;
    const int column = window_.curbox();
    VolvelleDocument &document = window_.document();
    // The scale comes from the printer info. When it is empty, the dialog shows disc units only.
    BoxGeometryDialog dialog(document.box(column), MillimetresPerDiscUnit(document.printerInfo()), &window_);
    // The column is checked again once the modal dialog has closed, before its box is read as the
    // step's "before".
    if (prompts_.execDialog(dialog) == QDialog::Accepted && column < document.columns())
        window_.recordBoxEdit(column, document.box(column), dialog.box(), BoxEdit::Placement);
}

void BoxCommands::zeroAngle()
{
    if (!hasSelectedBox())
        return;
    const int column = window_.curbox();
    Box box = window_.document().box(column);
    box.boxorientation = 0.0f;
    window_.recordBoxEdit(column, window_.document().box(column), box, BoxEdit::ZeroAngle);
    // Zero Angle redraws the canvas itself after recording the step.
    window_.redrawCanvas();
}

void BoxCommands::moveToOtherFace()
{
    if (!hasSelectedBox())
        return;
    const int column = window_.curbox();
    const Box before = window_.document().box(column);
    Box after = before;
    after.face = OtherFace(before.face);
    // The step is recorded first, so shownCurbox reflects the box's new face when it is checked
    // below.
    window_.recordBoxEdit(column, before, after, BoxEdit::OtherFace);
    // Gone from the canvas, it is no longer the canvas's selection.
    if (window_.shownCurbox() < 0)
        window_.clearSelection();
    window_.redrawCanvas();
}

void BoxCommands::insertColumn()
{
    const QString name = prompts_.askFor(&window_, QStringLiteral("Name of the new column"));
    // An empty answer adds nothing.
    if (name.isEmpty())
        return;
    // The new column is taken to be the last one, which is where the cursor goes below.
    window_.DoNewBox(name, true);
    // What is typed next goes under the new, marked heading.
    VolvelleDocument &document = window_.document();
    DataTableView &table = window_.table();
    // With no current cell this is row 0, and the cursor moves only when the document has that
    // row.
    const int row = std::max(table.currentIndex().row(), 0);
    if (row < document.rows())
        table.setCurrentIndex(document.index(row, document.columns() - 1));
}

void BoxCommands::deleteColumn()
{
    VolvelleDocument &document = window_.document();
    // The last remaining column is never deleted.
    if (!hasSelectedBox() || document.columns() <= 1)
        return;
    const int column = window_.curbox();
    // The selection is cleared before the column goes, so it never names a removed column.
    window_.clearSelection();
    window_.history().push(std::make_unique<DeleteColumnCommand>(document, column));
    window_.redrawCanvas();
}

void BoxCommands::renameColumn()
{
    const QString name = prompts_.askFor(&window_, QStringLiteral("New name for the column"));
    VolvelleDocument &document = window_.document();
    // With no box selected there is no column to rename.
    if (!name.isEmpty() && hasSelectedBox() && name != document.heading(window_.curbox()))
        window_.history().push(std::make_unique<RenameColumnCommand>(document, window_.curbox(), name));
}
