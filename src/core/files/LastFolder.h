#pragma once

#include <QString>

// Where a save chooser opens: the folder of the document the window shows,
// else the folder last saved or exported to (kept in the platform's settings
// across runs), else the home folder; never the program's working folder.
QString StartFolder(const QString &documentPath);
// Notes the folder of a file just chosen for saving or exporting.
void RememberFolder(const QString &chosenPath);
// The folder last saved or exported to; empty when none is known or it is gone.
QString LastFolder();
