/*
 * Keeps a volvelle's table as a Qt table model: column headings, one window box per column, rows
 * of cell texts, a backdrop image and path, and the page-setup text. The headings set the column
 * count and the boxes are kept the same length; a row may be shorter than the column count, its
 * missing cells reading as empty, and trailing empty cells are trimmed after edits. Most edits
 * wrap their change in the model's begin/end calls or emit dataChanged, then mark the document
 * modified, and emit layoutContentChanged when what is drawn depends on them. contents() and
 * replaceContents() copy the saved part out and in.
 */
#include "core/document/VolvelleDocument.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <climits>

namespace {

// Drops the empty cells at a row's end, which a row need not hold.
void dropTrailingEmpty(QStringList &row)
{
    // Counts back over the empty cells: ["a", "", ""] becomes ["a"], and ["", ""] becomes an empty
    // row.
    qsizetype kept = row.size();
    while (kept > 0 && row.at(kept - 1).isEmpty())
        --kept;
    if (kept < row.size())
        row.resize(kept);
}

} // namespace

// Starts as the blank document resetToNew makes, with one column and one row.
VolvelleDocument::VolvelleDocument(QObject *parent)
    : QAbstractTableModel(parent)
{
    resetToNew();
}

// All parts are replaced inside one model reset so that views drop every index at once; the
// modified flag is cleared only after the reset and the marked column is unset.
void VolvelleDocument::resetToNew()
{
    beginResetModel();
    headings_ = QStringList{QStringLiteral("First")};
    rows_.assign(1, QStringList());
    boxes_.assign(1, Box::newBox());
    backdropPath_.clear();
    backimage_ = QImage();
    printerInfo_.clear();
    markedColumn_ = -1;
    endResetModel();
    setModified(false);
    emit layoutContentChanged();
}

// Positions outside the table give an empty string, as does a column past the row's stored cells.
QString VolvelleDocument::cell(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return QString();
    return rows_[size_t(row)].value(column);
}

// Writing the same text does nothing, so no signal and no modified flag follow. The row grows to
// reach the column and is trimmed again, so writing an empty text into a row's last cell shortens
// the row.
void VolvelleDocument::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return;
    QStringList &cells = rows_[size_t(row)];
    if (cells.value(column) == text)
        return;
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = text;
    dropTrailingEmpty(cells);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    markChanged();
}

QString VolvelleDocument::heading(int column) const
{
    return column >= 0 && column < columns() ? headings_.at(column) : QString();
}

// A column out of range or an unchanged text does nothing.
void VolvelleDocument::setHeading(int column, const QString &text)
{
    if (column < 0 || column >= columns() || headings_.at(column) == text)
        return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
    markChanged();
}

void VolvelleDocument::insertEmptyRow(int at)
{
    insertEmptyRows(at, 1);
}

void VolvelleDocument::removeRowAt(int row)
{
    removeRowsAt(row, 1);
}

// at is clamped into 0..rows(), so −3 inserts at the top and a large value appends; a count below
// 1 does nothing.
void VolvelleDocument::insertEmptyRows(int at, int count)
{
    if (count < 1)
        return;
    at = std::clamp(at, 0, rows());
    beginInsertRows(QModelIndex(), at, at + count - 1);
    rows_.insert(rows_.begin() + at, size_t(count), QStringList());
    endInsertRows();
    markChanged();
    emit layoutContentChanged();
}

void VolvelleDocument::removeRowsAt(int at, int count)
{
    if (at < 0 || at >= rows() || count < 1)
        return;
    // count is cut to the rows that exist: at 8 with count 5 on 10 rows removes rows 8 and 9.
    count = std::min(count, rows() - at);
    beginRemoveRows(QModelIndex(), at, at + count - 1);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    endRemoveRows();
    markChanged();
    emit layoutContentChanged();
}

// Pastes a block with its top-left cell at (row, column); parts falling past the last row or
// column are dropped, and cells whose text is unchanged are skipped. The changed cells' bounding
// rectangle is tracked so that one dataChanged covers them: changes at (2,1) and (4,3) report rows
// 2 to 4, columns 1 to 3. When nothing changed no signal is sent and the document stays
// unmodified.
void VolvelleDocument::setCellBlock(int row, int column, const std::vector<QStringList> &block)
{
    if (row < 0 || column < 0)
        return;
    int top = INT_MAX;
    int left = INT_MAX;
    int bottom = -1;
    int right = -1;
    for (size_t r = 0; r < block.size() && row + int(r) < rows(); ++r) {
        const int at = row + int(r);
        QStringList &cells = rows_[size_t(at)];
        const QStringList &texts = block[r];
        for (qsizetype c = 0; c < texts.size() && column + int(c) < columns(); ++c) {
            const int to = column + int(c);
            if (cells.value(to) == texts.at(c))
                continue;
            if (to >= cells.size())
                cells.resize(to + 1);
            cells[to] = texts.at(c);
            top = std::min(top, at);
            bottom = std::max(bottom, at);
            left = std::min(left, to);
            right = std::max(right, to);
        }
        // Trimmed once a row's cells are all written, so an empty cell in the middle stays until
        // the row's end is empty.
        dropTrailingEmpty(cells);
    }
    if (bottom < 0)
        return;
    emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
    markChanged();
}

void VolvelleDocument::moveRow(int from, int to)
{
    if (from < 0 || from >= rows() || to < 0 || to >= rows() || from == to)
        return;
    // Qt counts the destination before the move; a move down lands one further.
    const int destination = to > from ? to + 1 : to;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
    // Erasing then inserting at `to` leaves the row at index `to`: moving 1 to 3 in rows 0,1,2,3,4
    // gives 0,2,3,1,4.
    QStringList moved = std::move(rows_[size_t(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    endMoveRows();
    markChanged();
    // The text disc shows rows in their order, and every row-keyed note moves.
    emit layoutContentChanged();
}

// Appends with no cells, so the existing rows stay as short as they were.
void VolvelleDocument::appendColumn(const QString &headingText, const Box &newBox)
{
    insertColumnAt(columns(), headingText, newBox, QStringList());
}

// Each row takes the matching entry of cells, and rows past its end take empty text. A row too
// short to reach at gets nothing for an empty text and is padded with empty cells up to at for any
// other; the marked column moves right with the columns after it.
void VolvelleDocument::insertColumnAt(int at, const QString &headingText, const Box &newBox,
                                      const QStringList &cells)
{
    at = std::clamp(at, 0, columns());
    beginInsertColumns(QModelIndex(), at, at);
    headings_.insert(at, headingText);
    for (size_t r = 0; r < rows_.size(); ++r) {
        QStringList &row = rows_[r];
        const QString text = cells.value(qsizetype(r));
        if (at < row.size()) {
            row.insert(at, text);
        } else if (!text.isEmpty()) {
            row.resize(at);
            row.append(text);
        }
    }
    boxes_.insert(boxes_.begin() + at, newBox);
    if (markedColumn_ >= at)
        ++markedColumn_;
    endInsertColumns();
    markChanged();
    emit layoutContentChanged();
}

// A row loses the cell only if it reaches that column, then is trimmed since the removed cell may
// have been its last non-empty one. The marked column is unset if it is the one removed, or moves
// left if it lay after it.
void VolvelleDocument::removeColumnAt(int column)
{
    if (column < 0 || column >= columns())
        return;
    beginRemoveColumns(QModelIndex(), column, column);
    headings_.removeAt(column);
    for (QStringList &row : rows_) {
        if (column < row.size()) {
            row.removeAt(column);
            dropTrailingEmpty(row);
        }
    }
    boxes_.erase(boxes_.begin() + column);
    if (markedColumn_ == column)
        markedColumn_ = -1;
    else if (markedColumn_ > column)
        --markedColumn_;
    endRemoveColumns();
    markChanged();
    emit layoutContentChanged();
}

// The stored box keeps its own polyline number whatever newBox holds. Change is judged by
// sameSavedFields, so a box differing only in other fields is still stored but sends no signal and
// leaves the document unmodified. boxChanged carries a copy of the old box, and the heading is
// refreshed on a change of face because headerData draws back-face headings in italics.
void VolvelleDocument::setBox(int column, const Box &newBox)
{
    if (column < 0 || column >= int(boxes_.size()))
        return;
    Box &stored = boxes_[size_t(column)];
    const bool changed = !stored.sameSavedFields(newBox);
    const Box before = stored;
    const int polyline = stored.boxpolylinenumber;
    stored = newBox;
    stored.boxpolylinenumber = polyline;
    if (changed) {
        markChanged();
        emit boxChanged(column, before);
        emit layoutContentChanged();
        if (before.face != newBox.face)
            emit headerDataChanged(Qt::Horizontal, column, column);
    }
}

// Sends no signal and leaves the modified flag alone.
void VolvelleDocument::setBoxPolylineNumber(int column, int number)
{
    if (column >= 0 && column < int(boxes_.size()))
        boxes_[size_t(column)].boxpolylinenumber = number;
}

// Marks the document modified on every call, even for the same picture and path.
void VolvelleDocument::setBackdrop(const QImage &picture, const QString &path)
{
    backimage_ = picture;
    backdropPath_ = path;
    markChanged();
    emit layoutContentChanged();
}

void VolvelleDocument::setPrinterInfo(const QString &info)
{
    if (printerInfo_ == info)
        return;
    printerInfo_ = info;
    markChanged();
    // The diameter kept there sets the made text size.
    emit layoutContentChanged();
}

// modifiedChanged fires only when the flag really changes.
void VolvelleDocument::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void VolvelleDocument::markChanged()
{
    setModified(true);
}

// Copies the saved parts; the backdrop image, the marked column and the cell notes are not among
// them.
DocumentContents VolvelleDocument::contents() const
{
    DocumentContents result;
    result.headings = headings_;
    result.rows = rows_;
    result.boxes = boxes_;
    result.backdropPath = backdropPath_;
    result.printerInfo = printerInfo_;
    return result;
}

// Boxes are cut or padded with default-constructed boxes to the headings' count, and rows are cut
// to it and trimmed, so contents of mismatched lengths still give a consistent table. The modified
// flag is left as it was; the marked column is unset if it now lies outside the table.
void VolvelleDocument::replaceContents(const DocumentContents &contents, const QImage &backimage)
{
    beginResetModel();
    headings_ = contents.headings;
    boxes_ = contents.boxes;
    boxes_.resize(size_t(headings_.size()));
    rows_ = contents.rows;
    for (QStringList &row : rows_) {
        if (row.size() > headings_.size())
            row.resize(headings_.size());
        dropTrailingEmpty(row);
    }
    backdropPath_ = contents.backdropPath;
    backimage_ = backimage;
    printerInfo_ = contents.printerInfo;
    if (markedColumn_ >= columns())
        markedColumn_ = -1;
    endResetModel();
    emit layoutContentChanged();
}

// True only for a document that looks new: at most one row and column, an empty first cell and no
// change since the flag was last cleared. Zero rows or columns also pass, since cell() then gives
// an empty string.
bool VolvelleDocument::IsEmpty() const
{
    return rows() <= 1 && columns() <= 1 && cell(0, 0).isEmpty() && !modified_;
}

// Both the old and the new heading are refreshed so that the bold and underline move; a column out
// of range is stored but not signalled, and the modified flag is left alone.
void VolvelleDocument::setMarkedColumn(int column)
{
    if (column == markedColumn_)
        return;
    const int old = markedColumn_;
    markedColumn_ = column;
    if (old >= 0 && old < columns())
        emit headerDataChanged(Qt::Horizontal, old, old);
    if (column >= 0 && column < columns())
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int VolvelleDocument::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : rows();
}

int VolvelleDocument::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

// Unchanged notes send nothing; otherwise the whole table is refreshed for the decoration and
// tooltip roles only, leaving the modified flag alone.
void VolvelleDocument::setCellNotes(const QHash<QPoint, QString> &notes)
{
    if (notes == cellNotes_)
        return;
    cellNotes_ = notes;
    if (rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::DecorationRole, Qt::ToolTipRole});
}

// A cell with a note gets a red decoration and the note as its tooltip; the display and edit roles
// give the cell text, and every other role nothing.
QVariant VolvelleDocument::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && (role == Qt::DecorationRole || role == Qt::ToolTipRole)) {
        const QString note = cellNote(index.row(), index.column());
        if (note.isEmpty())
            return QVariant();
        return role == Qt::ToolTipRole ? QVariant(note) : QVariant(QColor(Qt::red));
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return cell(index.row(), index.column());
}

// Only the edit role writes, and it returns true even when the text is unchanged and setCell does
// nothing.
bool VolvelleDocument::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

QVariant VolvelleDocument::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows keep Qt's default vertical headers.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return heading(section);
    // A window on the back face is told apart in the table by an italic heading.
    const bool onBack = section >= 0 && section < int(boxes_.size()) && boxes_[size_t(section)].face == Face::Back;
    // A marked column is bold and underlined, a back-face column italic; one heading may be both.
    if (role == Qt::FontRole && (section == markedColumn_ || onBack)) {
        QFont font;
        font.setBold(section == markedColumn_);
        font.setUnderline(section == markedColumn_);
        font.setItalic(onBack);
        return font;
    }
    if (role == Qt::ToolTipRole && onBack)
        return tr("Its window is on the back face");
    return QVariant();
}

Qt::ItemFlags VolvelleDocument::flags(const QModelIndex &index) const
{
    // The invalid index accepts drops so that a row can be dropped below the last one;
    // supportedDropActions allows only moves.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
           | Qt::ItemIsDropEnabled;
}

Qt::DropActions VolvelleDocument::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool VolvelleDocument::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1)
        return false;
    // Qt gives the row before which to insert, while moveRow takes the final index, so a move down
    // is one less: row 1 dropped before row 4 goes to index 3. A drop just after itself gives to
    // equal to sourceRow and is refused.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    if (sourceRow < 0 || sourceRow >= rows() || to < 0 || to >= rows() || to == sourceRow)
        return false;
    moveRow(sourceRow, to);
    return true;
}

bool VolvelleDocument::isDoubleSided() const
{
    // Double-sided when at least one box's face is Back.
    return std::any_of(boxes_.begin(), boxes_.end(), [](const Box &box) { return box.face == Face::Back; });
}

bool SameSavedBoxes(const std::vector<Box> &a, const std::vector<Box> &b)
{
    // Equal only for the same length, with each pair alike in its saved fields.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Box &x, const Box &y) { return x.sameSavedFields(y); });
}

bool DocumentContents::sameSaved(const DocumentContents &other) const
{
    // Compares what contents() fills, the boxes by their saved fields only.
    return headings == other.headings && rows == other.rows && backdropPath == other.backdropPath
           && printerInfo == other.printerInfo && SameSavedBoxes(boxes, other.boxes);
}
