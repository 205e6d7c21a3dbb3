/*
 * Carries out a window's cell commands on the data table: copy, cut, clear, paste, fill down and
 * fill series. Each reads the selection as one bounding rectangle clipped to the document and
 * builds a block of rows of text. It hands the block to write, which pushes one undoable
 * WriteCellsCommand only when cells would change or the table would grow, then selects the written
 * area. The clipboard carries the same block as tab-separated text and as CSV. availabilityChanged
 * fires on selection, current-cell and clipboard changes, so menus can ask canPaste, canFill and
 * hasActiveSelection again.
 */
#include "ui/editor/TableCommands.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/table/ClipboardText.h"
#include "core/table/FillSeries.h"
#include "core/undo/DocumentHistory.h"
#include "core/undo/WriteCellsCommand.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/FillSeriesDialog.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>

namespace {

const QString kCsvType = QStringLiteral("text/csv");

// Plain text wins over CSV when both are present; data with neither gives an empty block.
CellBlock clipboardCells()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    if (data->hasText())
        return ClipboardText::parse(data->text());
    if (data->hasFormat(kCsvType))
        return ClipboardText::parseCsv(QString::fromUtf8(data->data(kCsvType)));
    return {};
}

// Builds a block of the rectangle's size with every cell empty; e.g. a rectangle 3 wide and 2 high
// gives two rows of three empty strings.
CellBlock emptyBlock(const QRect &cells)
{
    QStringList row;
    for (int c = 0; c < cells.width(); ++c)
        row << QString();
    return CellBlock(size_t(cells.height()), row);
}

} // namespace

TableCommands::TableCommands(QWidget &window, DataTableView &table, VolvelleDocument &document,
                             DocumentHistory &history, Prompts &prompts, std::function<Box()> newBox)
    : QObject(&window)
    , window_(window)
    , table_(table)
    , document_(document)
    , history_(history)
    , prompts_(prompts)
    , newBox_(std::move(newBox))
{
    // The signal carries no state; listeners ask again for what is available.
    connect(table_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TableCommands::availabilityChanged);
    connect(table_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TableCommands::availabilityChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TableCommands::availabilityChanged);
}

QRect TableCommands::selectedCells() const
{
    QRect cells;
    const QItemSelectionModel *selection = table_.selectionModel();
    if (!selection)
        return cells;
    // Separate ranges merge into the one rectangle that bounds them all, so selecting B1 and D3
    // acts on all of B1:D3.
    for (const QItemSelectionRange &range : selection->selection()) {
        if (!range.isValid())
            continue;
        cells |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    }
    // Clipping drops any part of the rectangle that lies past the last row or column.
    return cells.intersected(QRect(0, 0, document_.columns(), document_.rows()));
}

bool TableCommands::hasActiveSelection() const
{
    // The window's focus widget is the one that has, or last had, the focus in it.
    const QWidget *focus = window_.focusWidget();
    // Focus on the table or on a widget inside it, such as an open cell editor, counts.
    const bool focused = focus && (focus == &table_ || table_.isAncestorOf(focus));
    return focused && !selectedCells().isEmpty();
}

bool TableCommands::canPaste() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const bool hasText = data && (data->hasText() || data->hasFormat(kCsvType));
    // Pasting also needs a current cell to anchor the block at.
    return hasText && table_.currentIndex().isValid();
}

bool TableCommands::canFill() const
{
    return !selectedCells().isEmpty();
}

bool TableCommands::clipboardHoldsSeveralCells()
{
    const CellBlock cells = clipboardCells();
    return cells.size() > 1 || BlockColumns(cells) > 1;
}

CellBlock TableCommands::cellsIn(const QRect &cells) const
{
    CellBlock block;
    for (int r = cells.top(); r <= cells.bottom(); ++r) {
        QStringList row;
        for (int c = cells.left(); c <= cells.right(); ++c)
            row << document_.cell(r, c);
        block.push_back(row);
    }
    return block;
}

void TableCommands::write(int row, int column, const CellBlock &block, const QString &name)
{
    // An empty block, or one with zero-width rows, writes nothing and leaves the selection
    // unchanged.
    if (block.empty() || BlockColumns(block) == 0)
        return;
    const QRect area(column, row, BlockColumns(block), int(block.size()));
    // A block reaching past the last row or column always becomes a command, because it enlarges
    // the table even when its texts are empty. Otherwise a block equal to the current cells is
    // skipped, so no empty undo step is added; newBox_ is called only when a command is pushed.
    const bool grows = area.right() >= document_.columns() || area.bottom() >= document_.rows();
    if (grows || cellsIn(area) != block)
        history_.push(std::make_unique<WriteCellsCommand>(document_, row, column, block, newBox_(), name));
    QItemSelectionModel *selection = table_.selectionModel();
    const QModelIndex first = document_.index(row, column);
    // The current cell moves to the block's top-left without touching the selection; the next call
    // then replaces the selection with the written area, even when nothing changed.
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(first, document_.index(area.bottom(), area.right())),
                      QItemSelectionModel::ClearAndSelect);
}

void TableCommands::copy()
{
    const QRect cells = selectedCells();
    if (cells.isEmpty())
        return;
    const CellBlock block = cellsIn(cells);
    auto *data = new QMimeData;
    // Both forms of the same block go on the clipboard, which takes ownership of the QMimeData.
    data->setText(ClipboardText::toTabSeparated(block));
    data->setData(kCsvType, ClipboardText::toCsv(block).toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

void TableCommands::cut()
{
    const QRect cells = selectedCells();
    if (cells.isEmpty())
        return;
    // Copying comes first, so the clipboard holds the text before the cells are emptied in one
    // undo step named Cut.
    copy();
    write(cells.top(), cells.left(), emptyBlock(cells), tr("Cut"));
}

void TableCommands::clear()
{
    const QRect cells = selectedCells();
    if (!cells.isEmpty())
        write(cells.top(), cells.left(), emptyBlock(cells), tr("Clear"));
}

void TableCommands::paste()
{
    const QModelIndex at = table_.currentIndex();
    if (!at.isValid())
        return;
    CellBlock block = clipboardCells();
    if (block.empty())
        return;
    // One value pasted over a selection fills all of it, as spreadsheets do.
    const QRect selected = selectedCells();
    // E.g. one value with a 3×2 selection around the current cell fills all six cells. A single
    // selected cell, or a current cell outside the selection, pastes at the current cell instead;
    // qint64 keeps the area product from overflowing.
    if (block.size() == 1 && BlockColumns(block) == 1 && selected.contains(at.column(), at.row())
        && selected.width() * qint64(selected.height()) > 1) {
        block = CellBlock(size_t(selected.height()), QStringList(selected.width(), block.front().front()));
        write(selected.top(), selected.left(), block, tr("Paste"));
        return;
    }
    // The block must end within maxTableCount rows and columns counted from the current cell; e.g.
    // 10 rows pasted at row 32760 would reach 32770 and are refused with a message.
    if (at.row() + qsizetype(block.size()) > VolvelleFile::maxTableCount || at.column() + BlockColumns(block) > VolvelleFile::maxTableCount) {
        static_assert(VolvelleFile::maxTableCount == 32767, "the message names the limit");
        prompts_.showMessage(&window_, tr("The cells on the clipboard do not fit here: a volvelle holds at most "
                                          "32,767 rows and 32,767 columns."));
        return;
    }
    write(at.row(), at.column(), block, tr("Paste"));
}

void TableCommands::fillDown()
{
    const QRect cells = selectedCells();
    if (cells.isEmpty())
        return;
    // One selected row takes the row above it, as spreadsheets do.
    const bool fromAbove = cells.height() == 1 && cells.top() > 0;
    const int source = fromAbove ? cells.top() - 1 : cells.top();
    const int first = fromAbove ? cells.top() : cells.top() + 1;
    if (first > cells.bottom())
        return;
    const CellBlock sourceRow = cellsIn(QRect(cells.left(), source, cells.width(), 1));
    // Every written row is a copy of the source row's cells in the selected columns.
    const CellBlock block(size_t(cells.bottom() - first + 1), sourceRow.front());
    write(first, cells.left(), block, tr("Fill Down"));
}

void TableCommands::fillSeries()
{
    const QRect cells = selectedCells();
    if (cells.isEmpty())
        return;
    std::vector<QStringList> seeds;
    QStringList headings;
    for (int c = cells.left(); c <= cells.right(); ++c) {
        // The seeds are the top cell and, when two or more rows are selected, the cell below it if
        // that cell is not empty; an empty second cell makes a one-seed series.
        QStringList first{document_.cell(cells.top(), c)};
        const QString second = cells.height() > 1 ? document_.cell(cells.top() + 1, c) : QString();
        if (!second.isEmpty())
            first << second;
        seeds.push_back(first);
        headings << document_.heading(c);
    }
    // Down to the end of the selection; a selection of only the first cells
    // fills to the end of the table, or one row further.
    int lastRow = cells.bottom();
    // E.g. a selection of rows 8–9 in a 10-row table offers max(9, 10) = 10, one row past the end.
    if (cells.height() <= 2)
        lastRow = std::max(document_.rows() - 1, cells.bottom() + 1);
    FillSeriesDialog dialog(seeds, headings, cells.top(), lastRow, &window_);
    if (prompts_.execDialog(dialog) != QDialog::Accepted)
        return;
    // Counts rows from the selection's top to the chosen last row, which may lie past the
    // selection.
    const int rows = dialog.lastRow() - cells.top() + 1;
    const std::vector<SeriesFill> series = dialog.series();
    CellBlock block;
    // The block starts as the cells' current text, so skipped columns and seed rows are written
    // back with what they already hold.
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < cells.width(); ++c)
            row << document_.cell(cells.top() + r, cells.left() + c);
        block.push_back(row);
    }
    for (int c = 0; c < cells.width(); ++c) {
        // A column whose first cell is empty starts nothing and is left alone.
        if (seeds[size_t(c)].front().isEmpty())
            continue;
        const SeriesFill &column = series[size_t(c)];
        const QString problem = column.problem(std::max(rows - column.seedCount(), 0));
        // The first column that reports a problem stops the whole fill with a message before
        // anything is written.
        if (!problem.isEmpty()) {
            prompts_.showMessage(&window_, problem);
            return;
        }
        const QStringList values = column.continuation(std::max(rows - column.seedCount(), 0));
        for (int i = 0; i < values.size(); ++i)
            block[size_t(column.seedCount() + i)][c] = values.at(i);
    }
    write(cells.top(), cells.left(), block, tr("Fill Series"));
}
