#pragma once

#include <QString>

class DocumentHistory;
class Prompts;
class QWidget;
class VolvelleDocument;

// The File menu's commands for a wheel ready to make. Settings the user
// changes are kept in the document's page-setup text, as one undoable step.

// Export for Making: asks format, layer and settings, then whether to go on
// when cells do not fit at the diameter just confirmed, then where to save
// (the typed extension picks the format), and writes the file, or a PNG's
// pages as NAME-1.png, NAME-2.png..., whole or not at all. True when written;
// `summary` then says what ("Wrote Moon.pdf — 2 pages").
bool RunExportForMaking(QWidget *parent, VolvelleDocument &document, Prompts &prompts,
                        DocumentHistory &history, QString *summary = nullptr);

// Print Sheet: prints both discs at true size, as vectors, on the page the
// making settings name, through the platform's print dialog. True when printed.
bool RunPrintSheet(QWidget *parent, VolvelleDocument &document, Prompts &prompts);
