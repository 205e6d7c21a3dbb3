#include "ui/editor/CellEditDelegate.h"

#include "core/document/VolvelleDocument.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/editor/TableCommands.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QWidget>

CellEditDelegate::CellEditDelegate(VolvelleDocument &document, DocumentHistory &history, QObject *parent)
    : QStyledItemDelegate(parent)
    , document_(document)
    , history_(history)
{
}

void CellEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
}

bool CellEditDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Left unclaimed, the key reaches Edit > Paste, which writes every cell.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)
        && TableCommands::clipboardHoldsSeveralCells())
        return true;
    // Return stores the cell at once, as Tab does: Qt's own handling stores it
    // later, and keys typed meanwhile would still land in the closing editor.
    auto *line = qobject_cast<QLineEdit *>(object);
    if (line && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            emit commitData(line);
            emit closeEditor(line, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (model != &document_) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QByteArray property = editor->metaObject()->userProperty().name();
    const QString text = editor->property(property.constData()).toString();
    // Opening and leaving a cell unchanged is not a step.
    if (text == document_.cell(index.row(), index.column()))
        return;
    history_.push(std::make_unique<SetCellCommand>(document_, index.row(), index.column(), text));
}
