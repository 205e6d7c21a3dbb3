#pragma once

class DocumentHistory;
class Prompts;
class QWidget;
class VolvelleDocument;

// The Import Data command: choose a text file, show it in the import dialog,
// ask before adding or removing columns of a document with content, and
// replace the table in one undoable step. curbox is cleared (and the heading mark
// removed) when its column is gone. Returns true when the document changed,
// so the caller repaints; every other outcome leaves the document untouched.
bool runImportData(QWidget *parent, VolvelleDocument &doc, int &curbox, Prompts &prompts, DocumentHistory &history);
