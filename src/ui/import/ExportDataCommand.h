#pragma once

class Prompts;
class QWidget;
class VolvelleDocument;

// File > Export Data…: asks for a file name and writes the table there as a
// spreadsheet's CSV. A failed write says so and leaves any old file as it
// was. Returns true when the file was written.
bool runExportData(QWidget *parent, const VolvelleDocument &doc, Prompts &prompts);
