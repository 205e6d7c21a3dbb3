/*
 * Turns a split DataSet into new document contents in two steps. planImport builds a changed copy
 * of the contents and leaves the document alone, and applyImport swaps that copy in. questionFor
 * and questionText decide, before planning, whether a change in the column count must be asked
 * about. Box count, heading count and row width all follow data.ncolumns, so boxes, headings and
 * cells stay in step.
 */
#include "core/import/ImportApplier.h"

namespace {

// The next step of the staircase of new boxes.
Box steppedFrom(const Box &source)
{
    Box box;
    box.boxx = float(double(source.boxx) + 0.1);
    box.boxy = float(double(source.boxy) + 0.1);
    box.boxdx = source.boxdx;
    box.boxdy = source.boxdy;
    box.boxorientation = 0.0f;
    box.boxpictureflag = false;
    box.boxpolylinenumber = -1;
    box.boxtextfont = source.boxtextfont;
    box.boxtextsize = source.boxtextsize;
    // On its neighbour's face, whose coordinates it steps from.
    box.face = source.face;
    return box;
}

} // namespace

bool hasImportableData(const DataSet &data)
{
    return data.nrows >= 1 && data.ncolumns >= 1;
}

ColumnQuestion questionFor(const VolvelleDocument &doc, const DataSet &data)
{
    const int columns = doc.columns();
    // Checked before the counts are compared, so such a document is never asked about, even when
    // the column counts differ.
    if (columns == 1 && doc.rows() <= 1)
        return ColumnQuestion::None;
    if (data.ncolumns == columns)
        return ColumnQuestion::None;
    return data.ncolumns > columns ? ColumnQuestion::MoreColumns : ColumnQuestion::FewerColumns;
}

QString questionText(ColumnQuestion question)
{
    switch (question) {
    case ColumnQuestion::MoreColumns:
        return QStringLiteral(
            "The dataset has more columns than the current volvelle, do you want to create them?");
    case ColumnQuestion::FewerColumns:
        return QStringLiteral(
            "The dataset has fewer columns than the current volvelle, do you want do delete the extra ones?");
    case ColumnQuestion::None:
        break;
    }
    return QString();
}

ImportPlan planImport(const VolvelleDocument &doc, const DataSet &data, int curbox)
{
    ImportPlan plan;
    plan.contents = doc.contents();
    DocumentContents &contents = plan.contents;
    const int ncolumns = std::max(0, data.ncolumns);
    const int oldColumns = int(contents.boxes.size());

    contents.boxes.resize(size_t(ncolumns));
    // Only boxes past the old count are made, each stepping from the one before it: after a box at
    // (0, 0), two new boxes land at about (0.1, 0.1) and (0.2, 0.2). A document with no boxes
    // starts from Box::newBox().
    for (int target = oldColumns; target < ncolumns; ++target)
        contents.boxes[size_t(target)] =
            target == 0 ? Box::newBox() : steppedFrom(contents.boxes[size_t(target - 1)]);

    while (contents.headings.size() > ncolumns)
        contents.headings.removeLast();
    while (contents.headings.size() < ncolumns)
        contents.headings.append(QString());

    contents.rows.clear();
    for (int r = 0; r < data.nrows; ++r) {
        QStringList cells;
        for (int k = 0; k < ncolumns; ++k)
            cells.append(data.data.value(qsizetype(r) * ncolumns + k));
        // With headers, row 0 replaces every heading, so the padding and trimming above only shows
        // when the data set has none.
        if (r == 0 && data.hasHeaders)
            contents.headings = cells;
        else
            contents.rows.push_back(cells);
    }

    // Box indices now run from 0 to ncolumns − 1, so a selected box at or past ncolumns has no
    // column left; a curbox of −1 never clears.
    plan.clearsSelection = curbox >= ncolumns;
    return plan;
}

void applyImport(VolvelleDocument &doc, const ImportPlan &plan, int &curbox)
{
    // The current background image is handed back together with the new contents.
    doc.replaceContents(plan.contents, doc.backimage());
    doc.setModified(true);
    if (plan.clearsSelection) {
        curbox = -1;
        doc.setMarkedColumn(-1);
    }
}
