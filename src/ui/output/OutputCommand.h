#pragma once

#include <QString>

class DocumentHistory;
class Prompts;
class QPrinter;
class QWidget;
class VolvelleDocument;

// The document window's Page Setup and Import Backdrop commands, and the
// small pieces the export and print dialogs share.

// Shows the page setup dialog over the document's page settings. On confirm
// the settings are stored in printerInfo as one undoable step; cancel changes
// nothing. True when confirmed.
bool RunPageSetup(QWidget *parent, VolvelleDocument &document, Prompts &prompts, DocumentHistory &history);

// Asks for a GIF, JPEG, TIFF, BMP or PICT file and makes it the backdrop. A
// picture that cannot be opened is reported and nothing changes. True when
// the backdrop changed (one undoable step), so the caller repaints.
bool RunImportBackdrop(QWidget *parent, VolvelleDocument &document, Prompts &prompts, DocumentHistory &history);

// Applies the page settings kept in a document's printerInfo. Empty or
// unreadable text leaves the printer's defaults; margins the printer cannot
// print give way to its own, keeping the paper and orientation.
void LoadPrinterSettings(QPrinter &printer, const QString &printerInfo);

// The wait cursor for the life of the scope, over a long render.
class WaitCursorScope
{
public:
    WaitCursorScope();
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;
};
