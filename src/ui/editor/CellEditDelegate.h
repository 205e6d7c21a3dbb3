#pragma once

#include <QStyledItemDelegate>

class DocumentHistory;
class VolvelleDocument;

// Stores what was typed into a cell as one undoable step instead of writing
// the model directly. The cell editor keeps its own undo while it is open.
// A cell opens with its whole text selected, so what is typed replaces it;
// and Paste of several cells is left to the table, which writes them all.
class CellEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CellEditDelegate(VolvelleDocument &document, DocumentHistory &history, QObject *parent = nullptr);

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    VolvelleDocument &document_;
    DocumentHistory &history_;
};
