/*
 * Suggests a CSV file name taken from the document's name, asks where to save it, and hands the
 * table to ExportTableData. A cancelled choice or a failed write returns false.
 */
#include "ui/import/ExportDataCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/import/DataExport.h"
#include "ui/prompts/Prompts.h"

#include <QFileInfo>

bool runExportData(QWidget *parent, const VolvelleDocument &doc, Prompts &prompts)
{
    // completeBaseName keeps inner dots, so "wheel.v2.vol" suggests "wheel.v2.csv"; an unsaved
    // document has no name and gets "Volvelle.csv".
    QString base = QFileInfo(doc.theFile()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Volvelle");
    const QString path = prompts.chooseSaveFile(parent, QStringLiteral("text/csv"), base + QStringLiteral(".csv"));
    if (path.isEmpty())
        return false;
    if (!ExportTableData(doc, path)) {
        prompts.showMessage(parent, QStringLiteral("Could not create or write to the output file ") + path);
        return false;
    }
    return true;
}
