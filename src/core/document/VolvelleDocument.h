#pragma once

#include "core/document/Box.h"
#include "core/document/PageSetup.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPoint>
#include <QImage>
#include <QStringList>
#include <vector>

// Everything a saved volvelle holds, taken or replaced as one value so that a
// reader or an import can build a whole new content before touching the
// document.
struct DocumentContents
{
    QStringList headings;            // one per column
    // Each row holds one text per column; a row may stop early, the cells it
    // leaves out being empty, so empty cells cost nothing.
    std::vector<QStringList> rows;
    std::vector<Box> boxes;          // one per column
    QString backdropPath;
    QString printerInfo;

    // The same file would be written from both (derived box fields aside).
    bool sameSaved(const DocumentContents &other) const;
};

// Box for box the same saved fields.
bool SameSavedBoxes(const std::vector<Box> &a, const std::vector<Box> &b);

// The data of one volvelle: the table (shown by the table view through this
// model, so there is no second copy), one Box per column kept in step with the
// columns, the backdrop and the page setup, and the unsaved-changes flag.
// Every change to what the file holds marks the document modified.
class VolvelleDocument : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit VolvelleDocument(QObject *parent = nullptr);

    // --- table -----------------------------------------------------------
    int columns() const { return headings_.size(); }
    int rows() const { return int(rows_.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Cells from (row, column) on, one list a row; what lies past the table
    // is left out. The views hear of one rectangle, not of every cell.
    void setCellBlock(int row, int column, const std::vector<QStringList> &block);
    QString heading(int column) const;
    void setHeading(int column, const QString &text);

    void insertEmptyRow(int at);   // at == rows() appends
    void removeRowAt(int row);
    // Many rows in one change for the views (a paste of thousands of rows).
    void insertEmptyRows(int at, int count);
    void removeRowsAt(int at, int count);
    void moveRow(int from, int to); // 'to' is the final index of the moved row

    // Adds a column at the right with empty cells and the given box.
    void appendColumn(const QString &heading, const Box &box);
    // Puts a column back at `at` with its heading, box and one cell per row
    // (missing cells are empty); at == columns() appends.
    void insertColumnAt(int at, const QString &heading, const Box &box, const QStringList &cells);
    void removeColumnAt(int column);

    // --- boxes -----------------------------------------------------------
    const std::vector<Box> &boxes() const { return boxes_; }
    const Box &box(int column) const { return boxes_.at(size_t(column)); }
    // Changes the box and marks the document modified when a saved field changed.
    void setBox(int column, const Box &box);
    // Only the derived polyline index changes; the document stays unmodified.
    void setBoxPolylineNumber(int column, int number);
    // True when some window is cut in the back cover.
    bool isDoubleSided() const;

    // --- document-wide fields ---------------------------------------------
    QString backdropPath() const { return backdropPath_; }
    const QImage &backimage() const { return backimage_; }
    // A loaded backdrop and the path it came from; marks the document modified.
    void setBackdrop(const QImage &picture, const QString &path);

    QString printerInfo() const { return printerInfo_; }
    // The page-setup text read: page layout and making settings.
    PageSetup pageSetup() const { return PageSetup(printerInfo_); }
    void setPrinterInfo(const QString &info);

    // Absolute path of the file last opened or saved; empty for none.
    QString theFile() const { return theFile_; }
    void setTheFile(const QString &path) { theFile_ = path; }

    bool modified() const { return modified_; }
    void setModified(bool modified);

    // Whole-content access for the file reader/writer and the data import.
    DocumentContents contents() const;
    // Replaces everything the file holds; the loaded backdrop picture is given
    // separately because the file keeps only its path.
    void replaceContents(const DocumentContents &contents, const QImage &backimage);

    // One empty row, one column headed "First", one new box; unmodified.
    void resetToNew();

    // At most one row and one column, an empty first cell, and unmodified.
    bool IsEmpty() const;

    // The column whose heading is shown marked (-1 for none). View state only.
    int markedColumn() const { return markedColumn_; }
    void setMarkedColumn(int column);

    // Notes shown on cells (a red mark and its text as the tooltip), such as
    // text too long for its window; keyed by QPoint(column, row). View state:
    // never saved and never marks the document modified.
    void setCellNotes(const QHash<QPoint, QString> &notes);
    QString cellNote(int row, int column) const { return cellNotes_.value(QPoint(column, row)); }

    // --- QAbstractTableModel ------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

    // Whether a dataChanged with these roles changed cell text (the cell
    // notes change other roles only).
    static bool IsTextChange(const QList<int> &roles)
    {
        return roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    }

signals:
    void modifiedChanged(bool modified);
    // Anything that changes the pictures: boxes, rows, columns, backdrop.
    void layoutContentChanged();
    // A saved field of one box changed; sent just before layoutContentChanged.
    void boxChanged(int column, const Box &before);

private:
    void markChanged();

    QStringList headings_;
    // Rows hold their cells up to the last one that is not empty (see
    // DocumentContents), so a large table of empty cells takes little memory.
    std::vector<QStringList> rows_;
    std::vector<Box> boxes_;
    QString backdropPath_;
    QImage backimage_;
    QString printerInfo_;
    QString theFile_;
    bool modified_ = false;
    int markedColumn_ = -1;
    QHash<QPoint, QString> cellNotes_;
};
