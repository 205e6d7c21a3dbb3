/*
 * Checks the undo commands that change a VolvelleDocument, run through a DocumentHistory, by
 * comparing the file bytes SavedBytesOf writes before a step, after it, after undo and after redo.
 * The command table holds factory lambdas rather than commands, so each command is built against a
 * freshly filled document, once front-only and once with its first window on the back face. The
 * same pass checks the modified flag and the Undo and Redo captions. Further slots cover keeping
 * faces through page-setup text, the saved state after undo and a new step, forgetting the
 * history, restoring a deleted column with its mark, and the box placement, angle snapping and
 * millimetre helpers.
 */
#include "core/document/BoxPlacement.h"
#include "core/document/VolvelleFile.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "support/BoxFixtures.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Two columns, three rows, every cell filled, a page setup.
void fill(VolvelleDocument &doc)
{
    // A new document has one column and one row here, so naming heading 0 and appending one column
    // gives two columns, and inserting rows at 1 and 2 gives three.
    doc.setHeading(0, "Day");
    doc.appendColumn("Saint", makeBox(0.1f, 0.2f, 0.3f, 0.1f, 0.5f));
    doc.insertEmptyRow(1);
    doc.insertEmptyRow(2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            doc.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    doc.setPrinterInfo("orbiscribe-page;diameter=120mm");
    // Clearing the flag makes the filled state count as saved; every check that undo leaves the
    // document unmodified depends on it.
    doc.setModified(false);
}

// The same with its first window on the back face.
void fillDoubleSided(VolvelleDocument &doc)
{
    fill(doc);
    // The box is copied, changed and set back, and setting it marks the document modified again,
    // so the flag is cleared a second time.
    Box back = doc.box(0);
    back.face = Face::Back;
    doc.setBox(0, back);
    doc.setModified(false);
}

// What a file of these bytes opens with.
DocumentContents opened(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A file that cannot be read gives empty contents, so the checks on it fail rather than
    // touching a missing value.
    return VolvelleFile::readFrom(buffer, DocumentContents()).value_or(DocumentContents());
}

using MakeCommand = std::function<std::unique_ptr<QUndoCommand>(VolvelleDocument &)>;

} // namespace

// Both types must be registered before they can be table columns in QTest.
Q_DECLARE_METATYPE(MakeCommand)
Q_DECLARE_METATYPE(Box)

class DocumentCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachCommandChangesThenRestoresTheFile_data()
    {
        QTest::addColumn<MakeCommand>("make");
        QTest::addColumn<QString>("name");
        // The factory is streamed before the name to match the order of the two columns above.
        auto add = [](const char *tag, const char *name, MakeCommand make) {
            QTest::newRow(tag) << make << QString::fromUtf8(name);
        };
        add("cell", "Typing", [](VolvelleDocument &d) { return std::make_unique<SetCellCommand>(d, 1, 1, "new"); });
        add("insert row", "Insert Row",
            [](VolvelleDocument &d) { return std::make_unique<InsertRowCommand>(d, 1); });
        // An index equal to the row count inserts after the last row.
        add("append row", "Insert Row",
            [](VolvelleDocument &d) { return std::make_unique<InsertRowCommand>(d, d.rows()); });
        add("delete row", "Delete Row",
            [](VolvelleDocument &d) { return std::make_unique<DeleteRowCommand>(d, 1); });
        add("move row down", "Move Row",
            [](VolvelleDocument &d) { return std::make_unique<MoveRowCommand>(d, 0, 2); });
        add("move row up", "Move Row", [](VolvelleDocument &d) { return std::make_unique<MoveRowCommand>(d, 2, 0); });
        add("insert column", "Insert Column",
            [](VolvelleDocument &d) { return std::make_unique<InsertColumnCommand>(d, "Moon", Box::newBox()); });
        add("delete first column", "Delete Column",
            [](VolvelleDocument &d) { return std::make_unique<DeleteColumnCommand>(d, 0); });
        add("delete last column", "Delete Column",
            [](VolvelleDocument &d) { return std::make_unique<DeleteColumnCommand>(d, 1); });
        add("rename", "Rename Column",
            [](VolvelleDocument &d) { return std::make_unique<RenameColumnCommand>(d, 1, "Feast"); });
        add("move box", "Move Box", [](VolvelleDocument &d) {
            Box after = d.box(1);
            after.boxx += 0.25f;
            // The command is given the box before and after the edit explicitly, and both are read
            // from the document when the factory runs.
            return std::make_unique<ChangeBoxCommand>(d, 1, d.box(1), after, BoxEdit::Move);
        });
        add("font", "Font", [](VolvelleDocument &d) {
            Box after = d.box(0);
            after.boxtextfont = "Serif";
            return std::make_unique<ChangeBoxCommand>(d, 0, d.box(0), after, BoxEdit::Font);
        });
        add("import", "Import Data", [](VolvelleDocument &d) {
            DocumentContents other;
            other.headings = QStringList{"A", "B", "C"};
            other.rows = {QStringList{"1", "2", "3"}};
            other.boxes = {Box::newBox(), Box::newBox(), Box::newBox()};
            // The import swaps the whole two-column table for a three-column, one-row table, with
            // an empty backdrop image.
            return std::make_unique<ReplaceContentsCommand>(d, other, QImage(), "Import Data");
        });
        add("backdrop", "Import Backdrop",
            [](VolvelleDocument &d) { return std::make_unique<SetBackdropCommand>(d, QImage(4, 4, QImage::Format_RGB32), "/p/b.png"); });
        add("page setup", "Page Setup", [](VolvelleDocument &d) {
            return std::make_unique<SetPrinterInfoCommand>(d, "orbiscribe-page;diameter=90mm", "Page Setup");
        });
        // In both documents box 1 starts on the front, so this always sends it to the back; box 0
        // below goes to the back in the front-only document and to the front in the double-sided
        // one.
        add("to the back", "Move to Other Face", [](VolvelleDocument &d) {
            Box after = d.box(1);
            after.face = OtherFace(after.face);
            return std::make_unique<ChangeBoxCommand>(d, 1, d.box(1), after, BoxEdit::OtherFace);
        });
        add("first to the other face", "Move to Other Face", [](VolvelleDocument &d) {
            Box after = d.box(0);
            after.face = OtherFace(after.face);
            return std::make_unique<ChangeBoxCommand>(d, 0, d.box(0), after, BoxEdit::OtherFace);
        });
    }

    void eachCommandChangesThenRestoresTheFile()
    {
        QFETCH(MakeCommand, make);
        QFETCH(QString, name);
        // Every step on a front-only document and on a double-sided one.
        for (const bool doubleSided : {false, true}) {
            VolvelleDocument doc;
            (doubleSided ? fillDoubleSided : fill)(doc);
            checkChangesThenRestores(doc, make, name);
            // A failed check inside the helper returns only from the helper, so the loop stops
            // here instead of repeating the case on the double-sided document.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Page Setup and Making Settings rewrite the page-setup text, which the
    // file also carries the faces in: the faces stay as they were.
    void pageSetupChangesKeepTheFaces()
    {
        VolvelleDocument doc;
        fillDoubleSided(doc);
        DocumentHistory history(doc);
        MakingSettings larger = doc.pageSetup().making();
        larger.diameter.value = 250;
        const QPageLayout a3(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
        // The second command reads doc.pageSetup() after the first has been applied, so the page
        // layout is set on top of the larger diameter rather than replacing it.
        history.push(std::make_unique<SetPrinterInfoCommand>(doc, doc.pageSetup().withMaking(larger).text(),
                                                             "Making Settings"));
        history.push(std::make_unique<SetPrinterInfoCommand>(doc, doc.pageSetup().withPageLayout(a3).text(),
                                                             "Page Setup"));
        // Reading the saved bytes back shows what a file written now would open with.
        const DocumentContents back = opened(SavedBytesOf(doc));
        QCOMPARE(back.boxes.size(), size_t(2));
        QVERIFY(back.boxes[0].face == Face::Back);
        QVERIFY(back.boxes[1].face == Face::Front);
        QCOMPARE(PageSetup(back.printerInfo).making(), larger);
        QCOMPARE(PageSetup(back.printerInfo).pageLayout()->pageSize().id(), QPageSize::A3);
        // The page-setup text read back from the file must equal the document's own.
        QCOMPARE(back.printerInfo, doc.printerInfo());
    }

private:
    // The undo must give the saved bytes exactly and the redo the changed bytes exactly; the final
    // undo shows that a redone step can be undone again.
    static void checkChangesThenRestores(VolvelleDocument &doc, const MakeCommand &make, const QString &name)
    {
        DocumentHistory history(doc);
        const QByteArray saved = SavedBytesOf(doc);

        history.push(make(doc));
        const QByteArray changed = SavedBytesOf(doc);
        QVERIFY(changed != saved);
        QVERIFY(doc.modified());
        QCOMPARE(history.undoCaption(), "Undo " + name);

        history.undo();
        QCOMPARE(SavedBytesOf(doc), saved);
        QVERIFY(!doc.modified());
        QCOMPARE(history.redoCaption(), "Redo " + name);

        history.redo();
        QCOMPARE(SavedBytesOf(doc), changed);
        QVERIFY(doc.modified());
        history.undo();
        QCOMPARE(SavedBytesOf(doc), saved);
    }

private slots:
    void modifiedFollowsTheSavedState()
    {
        VolvelleDocument doc;
        fill(doc);
        DocumentHistory history(doc);
        history.push(std::make_unique<SetCellCommand>(doc, 0, 0, "a"));
        history.push(std::make_unique<SetCellCommand>(doc, 0, 0, "b"));
        // Marking saved after both steps makes the "b" state the saved one, so undoing to "a"
        // counts as modified and redoing to "b" does not.
        history.markSaved();
        QVERIFY(!doc.modified());
        history.undo();
        QVERIFY(doc.modified());
        history.redo();
        QVERIFY(!doc.modified());
        // A new step after an undo drops the saved state from the history:
        // no undo or redo reaches it again.
        history.undo();
        history.push(std::make_unique<SetCellCommand>(doc, 0, 0, "c"));
        // After the new step "c" replaced "b", neither "a" nor the starting state is the saved
        // one, so both count as modified.
        history.undo();
        QVERIFY(doc.modified());
        history.undo();
        QVERIFY(doc.modified());
        // Two undos from "c" pass through "a" and end at the value fill wrote.
        QCOMPARE(doc.cell(0, 0), QStringLiteral("r0c0"));
    }

    void forgettingStartsANewHistory()
    {
        VolvelleDocument doc;
        DocumentHistory history(doc);
        history.push(std::make_unique<InsertRowCommand>(doc, 0));
        // After forget the pushed step can no longer be undone, the document counts as unchanged
        // and the captions carry no step name.
        history.forget();
        QVERIFY(!history.canUndo());
        QVERIFY(!doc.modified());
        QCOMPARE(history.undoCaption(), QStringLiteral("Undo"));
        QCOMPARE(history.redoCaption(), QStringLiteral("Redo"));
    }

    void deletedColumnComesBackWithItsMarkAndCells()
    {
        VolvelleDocument doc;
        fill(doc);
        doc.setMarkedColumn(1);
        DocumentHistory history(doc);
        // Deleting column 0 moves the mark from column 1 to 0, as the remaining column shifts
        // left.
        history.push(std::make_unique<DeleteColumnCommand>(doc, 0));
        QCOMPARE(doc.markedColumn(), 0);
        history.undo();
        QCOMPARE(doc.markedColumn(), 1);
        QCOMPARE(doc.heading(0), QStringLiteral("Day"));
        QCOMPARE(doc.cell(2, 0), QStringLiteral("r2c0"));
        // The column inserted back at 0 pushes the appended column's box back to index 1, where
        // its turn of 0.5 from fill is found.
        QCOMPARE(doc.box(1).boxorientation, 0.5f);
    }

    void placementRoundTrips_data()
    {
        QTest::addColumn<Box>("box");
        QTest::newRow("level") << makeBox(-0.8f, 0.0f, 0.4f, 0.1f);
        QTest::newRow("turned") << makeBox(0.2f, -0.3f, 0.5f, 0.2f, 1.2f);
        // A turn of -3.0 radians is close to half a turn the other way, so the box lies nearly
        // upside down.
        QTest::newRow("upside down") << makeBox(0.0f, 0.5f, 0.3f, 0.3f, -3.0f);
    }

    void placementRoundTrips()
    {
        QFETCH(Box, box);
        const BoxPlacement placement = PlacementOf(box);
        // Converting to a placement and back must give the same corner and turn within float
        // rounding, and the width unchanged.
        const Box back = WithPlacement(box, placement);
        QVERIFY(qAbs(back.boxx - box.boxx) < 1e-5f);
        QVERIFY(qAbs(back.boxy - box.boxy) < 1e-5f);
        QVERIFY(qAbs(back.boxorientation - box.boxorientation) < 1e-5f);
        QCOMPARE(back.boxdx, box.boxdx);
    }

    void placementNamesTheMiddle()
    {
        // A box turned a quarter: its width runs up from the corner.
        const BoxPlacement p = PlacementOf(makeBox(0.0f, 0.0f, 0.4f, 0.2f, float(M_PI / 2)));
        QVERIFY(qAbs(p.centreX - -0.1) < 1e-6);
        QVERIFY(qAbs(p.centreY - 0.2) < 1e-6);
        QVERIFY(qAbs(p.angleDegrees - 90.0) < 1e-4);
        // Turning about the middle keeps the middle where it was.
        BoxPlacement turned = p;
        turned.angleDegrees = 30;
        // The unturned box of the same size receives the 30 degree placement; its middle must land
        // where the quarter-turned box's middle was.
        const BoxPlacement again = PlacementOf(WithPlacement(makeBox(0, 0, 0.4f, 0.2f), turned));
        QVERIFY(qAbs(again.centreX - p.centreX) < 1e-6);
        QVERIFY(qAbs(again.centreY - p.centreY) < 1e-6);
    }

    void snapAndMillimetres()
    {
        // Angles snap to the nearest multiple of 15 degrees: 20 goes to 15 and -23 to -30, since
        // -23 is 7 from -30 but 8 from -15.
        QVERIFY(qAbs(SnapAngle(float(20 * M_PI / 180), 15) - float(15 * M_PI / 180)) < 1e-6f);
        QVERIFY(qAbs(SnapAngle(float(-23 * M_PI / 180), 15) - float(-30 * M_PI / 180)) < 1e-6f);
        QCOMPARE(SnapAngle(0.0f, 15), 0.0f);
        QVERIFY(!MillimetresPerDiscUnit(QString()).has_value());
        QVERIFY(!MillimetresPerDiscUnit("orbiscribe-page;sheet=A4").has_value());
        // Without a diameter there is no scale; a 12 cm diameter gives 60 millimetres, so one disc
        // unit is half the diameter.
        QCOMPARE(MillimetresPerDiscUnit("orbiscribe-page;diameter=12cm").value_or(0), 60.0);
    }
};

// Runs with a core application and no GUI application.
QTEST_GUILESS_MAIN(DocumentCommandsTest)
#include "test_documentcommands.moc"
