/*
 * Checks the reading layer above the splitter. Text goes through ReadImport into a DataSet plus a
 * LeftOut record of what was cut or dropped. DescribeResult and DescribeLeftOut turn those into
 * the sentences a user sees, and LooksLikeHeadingLine reads the DataSet to guess whether the first
 * line holds headings. Cutting to a UTF-8 byte budget and the text preview are checked on their
 * own with small tables.
 */
#include "core/import/HeadingGuess.h"
#include "core/import/ImportReading.h"
#include "core/import/TextPreview.h"

#include <QtTest>

class TestImportReading : public QObject
{
    Q_OBJECT

private slots:
    void cutToUtf8Bytes_data();
    void cutToUtf8Bytes();
    void longCellsAndHeadingsAreCutAndSaid();
    void literalRulesKeepTheirLimits();
    void descriptions();
    void preview_data();
    void preview();
    void headingGuess_data();
    void headingGuess();
};

void TestImportReading::cutToUtf8Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "abc" << 3 << "abc";
    QTest::newRow("ascii cut") << "abcd" << 3 << "abc";
    // Only whole characters are kept: é needs two bytes and € three, so neither fits next to a.
    QTest::newRow("two-byte letter not split") << QString::fromUtf8("aé") << 2 << "a";
    QTest::newRow("three-byte letter not split") << QString::fromUtf8("a€b") << 3 << "a";
    // The emoji is a surrogate pair of four UTF-8 bytes, so a fits in 4 bytes and both need 5.
    QTest::newRow("surrogate pair not split") << QString::fromUtf8("a😀") << 4 << "a";
    QTest::newRow("surrogate pair fits") << QString::fromUtf8("a😀") << 5 << QString::fromUtf8("a😀");
    QTest::newRow("empty") << "" << 0 << "";
}

void TestImportReading::cutToUtf8Bytes()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    const QString cut = CutToUtf8Bytes(text, maxBytes);
    QTEST(cut, "expected");
    // Whatever the input, the result never exceeds the byte budget.
    QVERIFY(cut.toUtf8().size() <= maxBytes);
}

void TestImportReading::longCellsAndHeadingsAreCutAndSaid()
{
    const QString longCell = QString::fromUtf8("é").repeated(20000); // 40,000 bytes
    const QString longHeading = QString(300, u'h');
    // Lines end in LF. Index 1 is the long heading, 5 and 6 are the long cells of rows 2 and 3,
    // and 7 is ok.
    const QString text = "a," + longHeading + "\n1,2\n3," + longCell + "\n" + longCell + ",ok\n";
    DataSet out;
    LeftOut leftOut;
    ReadImport(text, {Separator::Comma, true, true}, out, leftOut);
    QCOMPARE(out.data.at(1), QString(MaxHeadingBytes, u'h'));
    // A cell is cut to MaxCellBytes; with two-byte é that is MaxCellBytes / 2 characters, 16,383
    // of them for 32,767 bytes, with one byte left unused rather than a letter split.
    QCOMPARE(out.data.at(5), QString::fromUtf8("é").repeated(MaxCellBytes / 2));
    QCOMPARE(out.data.at(6), out.data.at(5));
    QCOMPARE(out.data.at(7), QString("ok"));
    QCOMPARE(leftOut.headingsCut.count, qsizetype(1));
    // Cut cells are reported by row under the heading line, counted from 1.
    QCOMPARE(leftOut.cellsCut.count, qsizetype(2));
    QCOMPARE(DescribeLeftOut(leftOut),
             (QStringList{"Cut short to the 255 bytes a heading holds: 1 heading, the first in column 2.",
                          "Cut short to the 32,767 bytes a cell holds: 2 cells, the first in row 2, column 2."}));

    // Without a heading line the first line is a row: its long field is a cell.
    out = DataSet();
    leftOut = LeftOut();
    // Now row 1 is the former heading line, and its 300 bytes fit within a cell's limit. It stays
    // whole, and the first cut cell is in row 3.
    ReadImport(text, {Separator::Comma, true, false}, out, leftOut);
    QCOMPARE(out.data.at(1), longHeading);
    QCOMPARE(leftOut.headingsCut.count, qsizetype(0));
    QCOMPARE(leftOut.cellsCut.first, qsizetype(3));
}

void TestImportReading::literalRulesKeepTheirLimits()
{
    QStringList lines;
    for (int i = 1; i <= 365; ++i)
        lines << QString("%1,Day %1").arg(i);
    // The lines end in CRLF, and each CRLF is read as one line end.
    const QString text = lines.join("\r\n");
    DataSet out;
    LeftOut leftOut;
    // With the second option false the 100-line limit applies; set to true, all 365 lines are read
    // and nothing is reported.
    ReadImport(text, {Separator::Comma, false, false}, out, leftOut);
    QCOMPARE(out.nrows, 100);
    QCOMPARE(DescribeLeftOut(leftOut), QStringList{"Only the first 100 lines are read; left out after them: 265 lines."});

    leftOut = LeftOut();
    ReadImport(text, {Separator::Comma, true, false}, out, leftOut);
    QCOMPARE(out.nrows, 365);
    QCOMPARE(out.data.last(), QString("Day 365"));
    QVERIFY(DescribeLeftOut(leftOut).isEmpty());
}

void TestImportReading::descriptions()
{
    DataSet data;
    QCOMPARE(DescribeResult(data), QString("Nothing to import."));
    data.nrows = 1;
    data.ncolumns = 1;
    QCOMPARE(DescribeResult(data), QString("Imports 1 row of 1 column."));
    data.hasHeaders = true;
    // With a heading line one of nrows is the headings, so nrows 1 gives 0 rows and 32,768 gives
    // 32,767 rows.
    QCOMPARE(DescribeResult(data), QString("Imports a heading line and 0 rows of 1 column."));
    data.nrows = 32768;
    data.ncolumns = 20;
    QCOMPARE(DescribeResult(data), QString("Imports a heading line and 32,767 rows of 20 columns."));

    LeftOut leftOut;
    leftOut.bytesNotRead = 3 * 1024 * 1024;
    leftOut.unclosedQuoteLine = 12;
    leftOut.linesPastCellLimit.add(40000, 7);
    leftOut.fieldsPastLastColumn.add(3);
    leftOut.linesAfterEmptyLine.add(9, 1);
    // The sentences come in a fixed order, not in the order the counts were set: the lines past
    // the cell limit, set before the empty line, are described after it.
    QCOMPARE(DescribeLeftOut(leftOut),
             (QStringList{"The file is too large to read whole: its last 3.0 MB are left out.",
                          "The quote that opens a field on line 12 is never closed: the rest of the text is in that "
                          "field.",
                          "The data ends at its first empty line; left out after it: 1 line, from line 9 on.",
                          "Left out, as one import fills at most 4,194,176 cells: 7 lines, from line 40,000 on.",
                          "A document holds at most 32,767 columns: fields after them are left out on 1 line, the "
                          "first being line 3."}));
}

void TestImportReading::preview_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mostLines");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("whole");
    QTest::newRow("empty") << "" << 3 << "" << 0 << true;
    QTest::newRow("one line") << "abc" << 3 << "abc" << 1 << true;
    // A final line end adds no empty line.
    QTest::newRow("final line end") << "a\r\nb\r\n" << 3 << "a\nb" << 2 << true;
    // CR, LF and CR LF each end one line, and the empty line between them is kept.
    QTest::newRow("CR, LF, CR LF, empty lines") << "a\rb\n\r\nc" << 4 << "a\nb\n\nc" << 4 << true;
    QTest::newRow("lines counted past those shown") << "1\n2\n3\n4\n5\n6" << 3 << "1\n2\n3" << 6 << false;
    // A cut line makes the preview not whole, even though every line is shown.
    QTest::newRow("long line cut") << "abcdefgh\nxy" << 3 << "abcd\nxy" << 2 << false;
}

void TestImportReading::preview()
{
    QFETCH(QString, text);
    QFETCH(int, mostLines);
    // Each shown line is cut to 4 characters, and lines counts every line in the text, whether
    // shown or not.
    const TextPreview preview = PreviewOf(text, mostLines, 4);
    QTEST(preview.shown, "shown");
    QTEST(int(preview.lines), "lines");
    QTEST(preview.whole, "whole");
}

void TestImportReading::headingGuess_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("headings");
    // In these rows the first line is taken as headings when it is text and the lines below differ
    // from it, whether as numbers, dates, signed decimals, percentages or in letter case.
    QTest::newRow("text over numbers") << "Month,Day,Sign\nJan,1,Aries\nFeb,2,Taurus" << true;
    QTest::newRow("text over dates") << "Date,Event\n2027-01-01,New Year\n2027-12-25,Christmas" << true;
    QTest::newRow("text over decimals and signs") << "x,Value\na,-1.5\nb,3,\nc,70%" << true;
    QTest::newRow("a line unlike the rest") << "NAME,Sign\nMercury,Aries\nVenus,Taurus\nMars,Gemini" << true;
    // Numbers, a first line like the rest, a single line or two lines of text give no heading
    // line.
    QTest::newRow("numbers only") << "1,2,3\n4,5,6" << false;
    QTest::newRow("text like the rest") << "Mercury,Aries\nVenus,Taurus\nMars,Gemini" << false;
    QTest::newRow("calendar rows") << "1 Jan,Monday\n2 Jan,Tuesday\n3 Jan,Wednesday" << false;
    QTest::newRow("numbers in the first line too") << "2026,12\n2027,1\n2028,2" << false;
    QTest::newRow("one line alone") << "Month,Day" << false;
    QTest::newRow("two lines of text") << "Name,Sign\nBob,Aries" << false;
    // Empty cells in the lines below do not count against the guess.
    QTest::newRow("empty cells below ignored") << "Name,Age\nann,\nbob,41" << true;
}

void TestImportReading::headingGuess()
{
    QFETCH(QString, text);
    DataSet data;
    LeftOut leftOut;
    // The text is read with the first line as a row, so that the guess sees it as data.
    ReadImport(text, {Separator::Comma, true, false}, data, leftOut);
    QTEST(LooksLikeHeadingLine(data), "headings");
}

QTEST_GUILESS_MAIN(TestImportReading)
#include "test_importreading.moc"
