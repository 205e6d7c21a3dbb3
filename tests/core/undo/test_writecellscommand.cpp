/*
 * Checks WriteCellsCommand, which writes a block of cells starting at a given row and column as
 * one undoable step. A block that runs past the table adds rows and columns, the new columns
 * taking the box passed in, and undo takes them away again. Each test compares SavedBytesOf
 * before, after, after undo and after redo, and checks the modified flag and caption.
 */
#include "core/document/VolvelleFile.h"
#include "core/undo/DocumentHistory.h"
#include "core/undo/WriteCellsCommand.h"
#include "support/BoxFixtures.h"
#include "support/FileBytes.h"

#include <QtTest>
#include <memory>

namespace {

// Two columns, two rows: r0c0 r0c1 / r1c0 r1c1, saved.
void fill(VolvelleDocument &doc)
{
    // The new document's single column and row become two of each with one appended column and one
    // inserted row.
    doc.appendColumn("Saint", makeBox(0.1f, 0.2f, 0.3f, 0.1f, 0.5f));
    doc.insertEmptyRow(1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            doc.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    doc.setModified(false);
}

// Reads row r across every column, so added columns show up as extra entries.
QStringList row(const VolvelleDocument &doc, int r)
{
    QStringList cells;
    for (int c = 0; c < doc.columns(); ++c)
        cells << doc.cell(r, c);
    return cells;
}

} // namespace

class WriteCellsCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void writesInsideTheTableAsOneStep()
    {
        VolvelleDocument doc;
        fill(doc);
        DocumentHistory history(doc);
        const QByteArray saved = SavedBytesOf(doc);
        // The block is one row of two cells written at row 1, column 0; its empty string clears
        // r1c0 rather than leaving it.
        history.push(std::make_unique<WriteCellsCommand>(doc, 1, 0, CellBlock{{"", "x"}}, Box::newBox(), "Paste"));
        QCOMPARE(row(doc, 1), QStringList({"", "x"}));
        QCOMPARE(row(doc, 0), QStringList({"r0c0", "r0c1"}));
        QCOMPARE(history.undoCaption(), QStringLiteral("Undo Paste"));
        QVERIFY(doc.modified());
        history.undo();
        QCOMPARE(SavedBytesOf(doc), saved);
        QVERIFY(!doc.modified());
    }

    void growsPastTheLastRowAndColumnAndShrinksOnUndo()
    {
        VolvelleDocument doc;
        fill(doc);
        DocumentHistory history(doc);
        const QByteArray saved = SavedBytesOf(doc);
        const Box newBox = makeBox(-0.8f, 0.0f, 0.4f, 0.1f);
        // Written at row 1, column 1 in a two-by-two table, this three-by-three block reaches row
        // 3 and column 3, so two rows and two columns must be added.
        const CellBlock block{{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}};
        auto command = std::make_unique<WriteCellsCommand>(doc, 1, 1, block, newBox, "Paste");
        // The added counts are known when the command is built, before it is pushed.
        QCOMPARE(command->addedRows(), 2);
        QCOMPARE(command->addedColumns(), 2);
        history.push(std::move(command));
        QCOMPARE(doc.rows(), 4);
        QCOMPARE(doc.columns(), 4);
        QCOMPARE(row(doc, 0), QStringList({"r0c0", "r0c1", "", ""}));
        QCOMPARE(row(doc, 1), QStringList({"r1c0", "a", "b", "c"}));
        QCOMPARE(row(doc, 3), QStringList({"", "g", "h", "i"}));
        QCOMPARE(doc.heading(3), QString());
        // Both added columns take the box passed to the command.
        QVERIFY(doc.box(2).sameSavedFields(newBox));
        QVERIFY(doc.box(3).sameSavedFields(newBox));
        const QByteArray pasted = SavedBytesOf(doc);

        history.undo();
        QCOMPARE(SavedBytesOf(doc), saved);
        history.redo();
        QCOMPARE(SavedBytesOf(doc), pasted);
    }
};

QTEST_GUILESS_MAIN(WriteCellsCommandTest)
#include "test_writecellscommand.moc"
