#pragma once

#include <QStyledItemDelegate>

class DocumentHistory;
class VolvelleDocument;

// Stores what was typed into a cell as one undoable step instead of writing
// the model directly. The cell editor keeps its own undo while it is open.
class CellEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CellEditDelegate(VolvelleDocument &document, DocumentHistory &history, QObject *parent = nullptr);

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    VolvelleDocument &document_;
    DocumentHistory &history_;
};
