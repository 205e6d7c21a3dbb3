/*
 * Tests how a parsed DataSet is put into a document. questionFor decides whether a change in the
 * column count needs asking about. planImport builds an ImportPlan of new contents from the
 * document, the data and the selected box without touching the document. applyImport writes that
 * plan and updates the selected box through its reference. The shape helper builds documents whose
 * boxes, headings and cells all differ, so kept and copied parts can be told apart.
 */
#include "core/import/ImportApplier.h"

#include <QtTest>

// Lets ColumnQuestion serve as a QTest data column.
Q_DECLARE_METATYPE(ColumnQuestion)

namespace {

// Cells read r<row>c<column>, counted from zero, so dataSet(2, 3) holds r0c0 to r1c2.
DataSet dataSet(int nrows, int ncolumns, bool hasHeaders = false)
{
    DataSet data;
    data.nrows = nrows;
    data.ncolumns = ncolumns;
    data.hasHeaders = hasHeaders;
    for (int r = 0; r < nrows; ++r)
        for (int k = 0; k < ncolumns; ++k)
            data.data << QString("r%1c%2").arg(r).arg(k);
    return data;
}

// A document of the given size whose boxes, headings and cells can be told apart.
void shape(VolvelleDocument &doc, int columns, int rows)
{
    // The column loop stops at one, which leaves column 0 and its box in place while every row
    // goes.
    while (doc.columns() > 1)
        doc.removeColumnAt(doc.columns() - 1);
    while (doc.rows() > 0)
        doc.removeRowAt(0);
    // Column c gets x -0.5 + 0.2c, orientation 0.25c, font Font<c> and a picture, so that copies
    // of a given box can be recognised.
    for (int c = 1; c < columns; ++c) {
        Box box = Box::newBox();
        box.boxx = -0.5f + 0.2f * float(c);
        box.boxorientation = 0.25f * float(c);
        box.boxtextfont = QString("Font%1").arg(c);
        box.boxpictureflag = true;
        doc.appendColumn(QString("H%1").arg(c), box);
    }
    doc.setHeading(0, "H0");
    for (int r = 0; r < rows; ++r) {
        doc.insertEmptyRow(r);
        for (int c = 0; c < columns; ++c)
            doc.setCell(r, c, QString("old%1.%2").arg(r).arg(c));
    }
    // The flag is cleared so that the tests can tell an import sets it.
    doc.setModified(false);
}

} // namespace

class TestImportApplier : public QObject
{
    Q_OBJECT

private slots:
    void questionFor_data();
    void questionFor();
    void questionTexts();
    void emptyDocumentGrowsAStaircase();
    void moreColumnsContinueFromTheLastBox();
    void fewerColumnsDropBoxesAndSelection();
    void equalColumnsReplaceRowsOnly();
    void headingLine();
    void singleHeadingLineLeavesNoRows();
    void documentFieldsKept();
};

void TestImportApplier::questionFor_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("ncolumns");
    QTest::addColumn<ColumnQuestion>("expected");

    // One column with at most one row counts as empty, so there is no question whatever the data
    // width.
    QTest::newRow("one column, no row") << 1 << 0 << 3 << ColumnQuestion::None;
    QTest::newRow("one column, one row") << 1 << 1 << 3 << ColumnQuestion::None;
    // With several rows, even a single column asks before columns are added.
    QTest::newRow("one column, several rows, more") << 1 << 3 << 3 << ColumnQuestion::MoreColumns;
    QTest::newRow("one column, several rows, equal") << 1 << 3 << 1 << ColumnQuestion::None;
    QTest::newRow("five columns, fewer") << 5 << 1 << 2 << ColumnQuestion::FewerColumns;
    QTest::newRow("five columns, equal") << 5 << 2 << 5 << ColumnQuestion::None;
    // Two columns with no rows still ask, so emptiness needs a single column.
    QTest::newRow("two columns, no row, more") << 2 << 0 << 3 << ColumnQuestion::MoreColumns;
}

void TestImportApplier::questionFor()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, ncolumns);
    VolvelleDocument doc;
    shape(doc, columns, rows);
    // The leading :: reaches the free function rather than this class's slot of the same name; the
    // data always has 2 rows here.
    QTEST(::questionFor(doc, dataSet(2, ncolumns)), "expected");
}

void TestImportApplier::questionTexts()
{
    QCOMPARE(questionText(ColumnQuestion::MoreColumns),
             QString("The dataset has more columns than the current volvelle, do you want to create them?"));
    QCOMPARE(questionText(ColumnQuestion::FewerColumns),
             QString("The dataset has fewer columns than the current volvelle, do you want do delete the "
                     "extra ones?"));
    QVERIFY(questionText(ColumnQuestion::None).isEmpty());
}

void TestImportApplier::emptyDocumentGrowsAStaircase()
{
    VolvelleDocument doc;
    Box first = Box::newBox();
    first.boxtextfont = "Geneva";
    first.boxtextsize = 14;
    first.boxorientation = 0.5f;
    first.boxpictureflag = true;
    doc.setBox(0, first);
    doc.setCell(0, 0, "typed text"); // one row with text still counts as empty
    doc.setModified(false);

    const DataSet data = dataSet(2, 3);
    QCOMPARE(::questionFor(doc, data), ColumnQuestion::None);
    int curbox = 0;
    // planImport takes curbox by value, while applyImport may change it through the reference.
    applyImport(doc, planImport(doc, data, curbox), curbox);

    QCOMPARE(doc.columns(), 3);
    QCOMPARE(int(doc.boxes().size()), 3);
    // Box 0 keeps every saved field. Each new box steps 0.1 right and down from the one before,
    // with the sum made in double and stored as float. It keeps the size, font and text size, and
    // resets orientation, picture flag and polyline number.
    QVERIFY(doc.box(0).sameSavedFields(first));
    for (int i = 1; i < 3; ++i) {
        const Box &before = doc.box(i - 1);
        const Box &box = doc.box(i);
        QCOMPARE(box.boxx, float(double(before.boxx) + 0.1));
        QCOMPARE(box.boxy, float(double(before.boxy) + 0.1));
        QCOMPARE(box.boxdx, first.boxdx);
        QCOMPARE(box.boxdy, first.boxdy);
        QCOMPARE(box.boxtextfont, QString("Geneva"));
        QCOMPARE(box.boxtextsize, 14.0f);
        QCOMPARE(box.boxorientation, 0.0f);
        QCOMPARE(box.boxpictureflag, false);
        QCOMPARE(box.boxpolylinenumber, -1);
    }
    // Rounding happens at each step: box 2 is box 1's stored float plus 0.1, not box 0 plus 0.2,
    // starting from -0.8 here.
    QCOMPARE(doc.box(2).boxx, float(double(float(double(-0.8f) + 0.1)) + 0.1));
    // With no heading line in the data, column 0 reads First and the added columns have empty
    // headings.
    QCOMPARE(doc.heading(0), QString("First"));
    QCOMPARE(doc.heading(1), QString());
    QCOMPARE(doc.heading(2), QString());
    QCOMPARE(doc.rows(), 2);
    QCOMPARE(doc.cell(0, 0), QString("r0c0"));
    QCOMPARE(doc.cell(1, 2), QString("r1c2"));
    QCOMPARE(curbox, 0);
    QVERIFY(doc.modified());
}

void TestImportApplier::moreColumnsContinueFromTheLastBox()
{
    VolvelleDocument doc;
    shape(doc, 2, 3);
    const Box last = doc.box(1);
    const DataSet data = dataSet(4, 4);
    QCOMPARE(::questionFor(doc, data), ColumnQuestion::MoreColumns);

    // Box 1 is selected; the new boxes copy the last box, here with its Font1, and step on from
    // it.
    const ImportPlan plan = planImport(doc, data, 1);
    QVERIFY(!plan.clearsSelection);
    QCOMPARE(int(plan.contents.boxes.size()), 4);
    QVERIFY(plan.contents.boxes[1].sameSavedFields(last));
    QCOMPARE(plan.contents.boxes[2].boxx, float(double(last.boxx) + 0.1));
    QCOMPARE(plan.contents.boxes[3].boxy, float(double(plan.contents.boxes[2].boxy) + 0.1));
    QCOMPARE(plan.contents.boxes[3].boxtextfont, QString("Font1"));
    // Existing headings are kept and the new columns get empty strings.
    QCOMPARE(plan.contents.headings, QStringList({"H0", "H1", "", ""}));
    QCOMPARE(int(plan.contents.rows.size()), 4);
    // Planning alone changes nothing.
    QCOMPARE(doc.columns(), 2);
    QVERIFY(!doc.modified());

    // The staircase goes on on the last box's face, in that face's coordinates.
    Box onBack = last;
    // Moving the last box to the back face puts both new boxes on the back, while box 0 stays on
    // the front.
    onBack.face = Face::Back;
    doc.setBox(1, onBack);
    const ImportPlan backPlan = planImport(doc, data, 1);
    QCOMPARE(backPlan.contents.boxes[2].face, Face::Back);
    QCOMPARE(backPlan.contents.boxes[3].face, Face::Back);
    QCOMPARE(backPlan.contents.boxes[0].face, Face::Front);
}

void TestImportApplier::fewerColumnsDropBoxesAndSelection()
{
    VolvelleDocument doc;
    shape(doc, 5, 2);
    const Box kept0 = doc.box(0);
    const Box kept1 = doc.box(1);
    doc.setMarkedColumn(3);
    const DataSet data = dataSet(3, 2);
    QCOMPARE(::questionFor(doc, data), ColumnQuestion::FewerColumns);

    // With box 1 or no box (-1) selected, cutting to two columns clears nothing.
    QVERIFY(!planImport(doc, data, 1).clearsSelection);
    QVERIFY(!planImport(doc, data, -1).clearsSelection);
    int curbox = 3;
    applyImport(doc, planImport(doc, data, curbox), curbox);

    // Box 3 is dropped, so applyImport sets curbox to -1 and also clears the marked column, which
    // was 3.
    QCOMPARE(curbox, -1);
    QCOMPARE(doc.markedColumn(), -1);
    QCOMPARE(doc.columns(), 2);
    QCOMPARE(int(doc.boxes().size()), 2);
    // The first two boxes and headings stay as they were; only the surplus columns go.
    QVERIFY(doc.box(0).sameSavedFields(kept0));
    QVERIFY(doc.box(1).sameSavedFields(kept1));
    QCOMPARE(doc.heading(0), QString("H0"));
    QCOMPARE(doc.heading(1), QString("H1"));
    QCOMPARE(doc.rows(), 3);
    QCOMPARE(doc.cell(2, 1), QString("r2c1"));
    QVERIFY(doc.modified());
}

void TestImportApplier::equalColumnsReplaceRowsOnly()
{
    VolvelleDocument doc;
    shape(doc, 3, 5);
    const std::vector<Box> before = doc.boxes();
    const DataSet data = dataSet(2, 3);
    QCOMPARE(::questionFor(doc, data), ColumnQuestion::None);
    int curbox = 2;
    applyImport(doc, planImport(doc, data, curbox), curbox);

    // Equal widths keep boxes, headings and the selection, and the two imported rows replace all
    // five old ones.
    QCOMPARE(curbox, 2);
    QCOMPARE(doc.rows(), 2);
    for (int c = 0; c < 3; ++c) {
        QVERIFY(doc.box(c).sameSavedFields(before[size_t(c)]));
        QCOMPARE(doc.heading(c), QString("H%1").arg(c));
        QCOMPARE(doc.cell(1, c), QString("r1c%1").arg(c));
    }
    QVERIFY(doc.modified());
}

void TestImportApplier::headingLine()
{
    VolvelleDocument doc;
    shape(doc, 2, 1);
    // With hasHeaders set, the first of three lines becomes the headings and two rows remain; the
    // document grows from two to three columns through the plan alone.
    DataSet data = dataSet(3, 3, true);
    data.data[1] = QString(); // an empty heading stays empty
    int curbox = -1;
    applyImport(doc, planImport(doc, data, curbox), curbox);

    QCOMPARE(doc.columns(), 3);
    QCOMPARE(doc.heading(0), QString("r0c0"));
    QCOMPARE(doc.heading(1), QString());
    QCOMPARE(doc.heading(2), QString("r0c2"));
    QCOMPARE(doc.rows(), 2);
    QCOMPARE(doc.cell(0, 0), QString("r1c0"));
    QCOMPARE(doc.cell(1, 2), QString("r2c2"));
}

void TestImportApplier::singleHeadingLineLeavesNoRows()
{
    VolvelleDocument doc;
    shape(doc, 2, 4);
    int curbox = 0;
    // A data set holding only a heading line removes every old row, yet it still marks the
    // document modified.
    applyImport(doc, planImport(doc, dataSet(1, 2, true), curbox), curbox);
    QCOMPARE(doc.rows(), 0);
    QCOMPARE(doc.heading(0), QString("r0c0"));
    QCOMPARE(doc.heading(1), QString("r0c1"));
    QVERIFY(doc.modified());
}

void TestImportApplier::documentFieldsKept()
{
    VolvelleDocument doc;
    QImage backdrop(4, 4, QImage::Format_RGB32);
    backdrop.fill(Qt::red);
    // Backdrop, printer info and file path must come through the import unchanged.
    doc.setBackdrop(backdrop, "/pictures/back.gif");
    doc.setPrinterInfo("printer settings");
    doc.setTheFile("/docs/wheel.vol");
    int curbox = 0;
    // A data set whose cells fall short of nrows x ncolumns reads the missing ones as empty.
    DataSet data = dataSet(2, 2);
    // This keeps three of the four cells, r0c0, r0c1 and r1c0, so cell (1, 1) is absent.
    data.data.resize(3);
    applyImport(doc, planImport(doc, data, curbox), curbox);

    QCOMPARE(doc.backdropPath(), QString("/pictures/back.gif"));
    QCOMPARE(doc.backimage(), backdrop);
    QCOMPARE(doc.printerInfo(), QString("printer settings"));
    QCOMPARE(doc.theFile(), QString("/docs/wheel.vol"));
    QCOMPARE(doc.cell(1, 0), QString("r1c0"));
    QCOMPARE(doc.cell(1, 1), QString());
}

QTEST_GUILESS_MAIN(TestImportApplier)
#include "test_importapplier.moc"
