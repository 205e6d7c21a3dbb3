#pragma once

#include "core/document/VolvelleDocument.h"
#include "core/import/DataSet.h"

#include <QString>

// Applying an imported DataSet to a document, without any user interface:
// which question to ask first, the new contents, and the change in one step.

enum class ColumnQuestion { None, MoreColumns, FewerColumns };

// True when the data set holds at least one row and one column to apply.
bool hasImportableData(const DataSet &data);

// A document of one column and at most one row counts as empty and is
// replaced without asking; otherwise a change in the column count is asked.
ColumnQuestion questionFor(const VolvelleDocument &doc, const DataSet &data);

// The exact sentence for a question; empty for ColumnQuestion::None.
QString questionText(ColumnQuestion question);

struct ImportPlan
{
    DocumentContents contents;
    bool clearsSelection = false; // the selected box's column is gone
};

// The document's contents with the data set applied: ncolumns columns, boxes
// of kept columns unchanged, each new box a step 0.1 right and 0.1 up from the
// box before it; all rows replaced; headings taken from the first row when the
// data set has headers, else kept (new columns get empty headings).
// Requires hasImportableData(data).
ImportPlan planImport(const VolvelleDocument &doc, const DataSet &data, int curbox);

// Replaces the document's contents in one step, marks it modified and, when
// the plan says so, clears the selection and the marked heading.
void applyImport(VolvelleDocument &doc, const ImportPlan &plan, int &curbox);
