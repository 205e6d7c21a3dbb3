/*
 * Checks CSV export of a document's table in four ways. A written file, read back through the
 * import path, must rebuild the same headings and cells. Python's csv module must read it as the
 * same table. The bytes must match a fixed spreadsheet-style layout. A write that fails must leave
 * the earlier file in place. tableOf flattens headings and then cells row by row, so two documents
 * compare with one QCOMPARE.
 */
#include "core/document/VolvelleDocument.h"
#include "core/import/DataExport.h"
#include "core/import/ImportApplier.h"
#include "core/import/ImportReading.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Headings and rows with everything a CSV writer must take care of.
void fillTrickyTable(VolvelleDocument &doc)
{
    DocumentContents contents = doc.contents();
    // The headings and cells cover the CSV hazards: separators, doubled quotes, empty headings and
    // cells, LF and CRLF inside a cell, edge spaces, non-ASCII text, a formula-like start, leading
    // zeros and a row that is empty but for its last cell.
    contents.headings = {"Name, full", "Quote \"q\"", "", QString::fromUtf8("Größe")};
    // Four boxes go with the four headings.
    contents.boxes.assign(4, Box::newBox());
    contents.rows = {
        {"Smith, John", "said \"hi\"", "", "42"},
        {"two\nlines", "cr\r\nlf", " padded ", QString::fromUtf8("東京 😀")},
        {"", "", "", ""},
        {"=1+2", "0042", "a;b\tc", "\"\""},
        {"", "", "", "last"},
    };
    doc.replaceContents(contents, QImage());
}

// Headings come first, then cells in row order, so a lost or moved cell or a changed row count
// shows up as a list difference.
QStringList tableOf(const VolvelleDocument &doc)
{
    QStringList cells = doc.contents().headings;
    for (int r = 0; r < doc.rows(); ++r)
        for (int k = 0; k < doc.columns(); ++k)
            cells << doc.cell(r, k);
    return cells;
}

} // namespace

class TestDataExport : public QObject
{
    Q_OBJECT

private slots:
    void roundTripGivesTheSameTable_data();
    void roundTripGivesTheSameTable();
    void pythonsCsvReaderReadsTheSameTable();
    void bytesAsSpreadsheetsWriteThem();
    void failedWriteKeepsTheOldFile();
};

void TestDataExport::roundTripGivesTheSameTable_data()
{
    QTest::addColumn<QString>("shape");
    QTest::newRow("tricky cells") << "tricky";
    QTest::newRow("one column with empty cells") << "one column";
    QTest::newRow("headings only") << "no rows";
}

void TestDataExport::roundTripGivesTheSameTable()
{
    QFETCH(QString, shape);
    VolvelleDocument doc;
    doc.resetToNew();
    if (shape == "tricky") {
        fillTrickyTable(doc);
    } else if (shape == "one column") {
        DocumentContents contents = doc.contents();
        contents.headings = {""};
        contents.rows = {{""}, {"a"}, {""}, {""}};
        doc.replaceContents(contents, QImage());
    } else {
        DocumentContents contents = doc.contents();
        contents.headings = {"only", "headings"};
        contents.boxes.assign(2, Box::newBox());
        contents.rows.clear();
        doc.replaceContents(contents, QImage());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    QVERIFY(ExportTableData(doc, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    DataSet data;
    LeftOut leftOut;
    // The file is read back the way an import reads it, with comma separators and the first line
    // taken as headings, so the heading line and the cells land where export put them.
    ReadImport(DecodeDataFile(file.readAll()), {Separator::Comma, true, true}, data, leftOut);

    VolvelleDocument fresh;
    fresh.resetToNew();
    int curbox = 0;
    // The fresh document starts with one column and no rows, and the plan sizes it to the data
    // before it is applied.
    applyImport(fresh, planImport(fresh, data, curbox), curbox);
    QCOMPARE(fresh.columns(), doc.columns());
    QCOMPARE(fresh.rows(), doc.rows());
    QCOMPARE(tableOf(fresh), tableOf(doc));
}

void TestDataExport::pythonsCsvReaderReadsTheSameTable()
{
    VolvelleDocument doc;
    fillTrickyTable(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    QVERIFY(ExportTableData(doc, path));

    QProcess python;
    // Python opens the file with utf-8-sig so that the byte-order mark export writes is skipped,
    // and with newline='' so that line ends inside quoted cells reach csv intact; the rows go out
    // as JSON on stdout.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                             "    json.dump(list(csv.reader(f)), sys.stdout)\n",
                             path});
    // A python3 that cannot start makes waitForFinished return false, and the test fails here.
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    QStringList read;
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        // Every row, the heading line included, must have exactly as many fields as the document
        // has columns, so empty trailing cells are still written.
        QCOMPARE(row.toArray().size(), qsizetype(doc.columns()));
        for (const QJsonValue &cell : row.toArray())
            read << cell.toString();
    }
    QCOMPARE(read, tableOf(doc));
}

void TestDataExport::bytesAsSpreadsheetsWriteThem()
{
    VolvelleDocument doc;
    DocumentContents contents = doc.contents();
    contents.headings = {"a", "b"};
    contents.boxes.assign(2, Box::newBox());
    contents.rows = {{"1,5", ""}, {"", ""}};
    doc.replaceContents(contents, QImage());
    // The expected bytes are the UTF-8 byte-order mark, then CRLF after every line, with quotes
    // only around the cell holding a comma; empty cells are written as nothing, so the all-empty
    // last row is a lone comma.
    QCOMPARE(TableAsCsv(doc), QByteArray("\xEF\xBB\xBF" "a,b\r\n\"1,5\",\r\n,\r\n"));
}

void TestDataExport::failedWriteKeepsTheOldFile()
{
    VolvelleDocument doc;
    fillTrickyTable(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();

    // A child under a 64-byte file size limit: the export must fail and say so.
    const pid_t child = ::fork();
    // Only the child runs under the limit. Ignoring SIGXFSZ turns a write past 64 bytes into a
    // failed write instead of a killed process, and _exit skips the exit handlers in the copied
    // process. The tricky table needs more than 64 bytes, so the export must hit the limit.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(ExportTableData(doc, path) ? 0 : 3);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // Exit status 3 means ExportTableData returned false, and 0 would mean it claimed success.
    // After the failure the old bytes must still be whole, so the failed export left the target
    // file untouched.
    QCOMPARE(WEXITSTATUS(status), 3);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old bytes"));
}

QTEST_GUILESS_MAIN(TestDataExport)
#include "test_dataexport.moc"
