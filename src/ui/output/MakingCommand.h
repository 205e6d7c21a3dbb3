#pragma once

class DocumentHistory;
class Prompts;
class QWidget;
class VolvelleDocument;

// The File menu's commands for a wheel ready to make. Settings the user
// changes are kept in the document's page-setup text, as one undoable step.

// Export for Making: asks format, layer and settings, then where to save,
// and writes the file whole or not at all. True when a file was written.
bool RunExportForMaking(QWidget *parent, VolvelleDocument &document, Prompts &prompts,
                        DocumentHistory &history);

// Print Sheet: prints both discs at true size, as vectors, on the page the
// making settings name, through the platform's print dialog. True when printed.
bool RunPrintSheet(QWidget *parent, VolvelleDocument &document, Prompts &prompts);
