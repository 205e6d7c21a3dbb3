/*
 * Builds the whole table as CSV text in memory, headings first and then one line per row, and only
 * then hands the finished bytes to WriteFileChecked.
 */
#include "core/import/DataExport.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/import/SpreadsheetText.h"

#include <QIODevice>

namespace {

void appendLine(QString &csv, const QStringList &fields)
{
    // Only a line of exactly one empty field takes this branch; an empty list of fields gives a
    // bare CR LF.
    if (fields.size() == 1 && fields.first().isEmpty()) {
        csv.append(QStringLiteral("\"\""));
    } else {
        for (qsizetype k = 0; k < fields.size(); ++k) {
            if (k > 0)
                csv.append(u',');
            csv.append(SpreadsheetField(fields.at(k)));
        }
    }
    csv.append(QStringLiteral("\r\n"));
}

} // namespace

QByteArray TableAsCsv(const VolvelleDocument &document)
{
    const int columns = document.columns();
    QString csv;
    // With no columns the result is the byte-order mark alone, with no heading line and no rows,
    // whatever rows() returns.
    if (columns > 0) {
        QStringList fields;
        fields.reserve(columns);
        for (int k = 0; k < columns; ++k)
            fields.append(document.heading(k));
        appendLine(csv, fields);
        for (int r = 0; r < document.rows(); ++r) {
            fields.clear();
            for (int k = 0; k < columns; ++k)
                fields.append(document.cell(r, k));
            appendLine(csv, fields);
        }
    }
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

bool ExportTableData(const VolvelleDocument &document, const QString &path)
{
    const QByteArray bytes = TableAsCsv(document);
    // The write counts as done only when the device reports every byte written; a short write
    // makes the export return false.
    return WriteFileChecked(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}
