/*
 * Tests ClipboardText, which turns pasted tab- or comma-separated text into a CellBlock of rows
 * and cells and writes blocks back as tab-separated or CSV text. The data rows pin down line ends,
 * quoting, ragged rows and when commas count as separators; the round-trip slot checks that each
 * writer's output reads back through its matching parser.
 */
#include "core/table/ClipboardText.h"

#include <QtTest>

// CellBlock must be a registered metatype to serve as a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(CellBlock)

class ClipboardTextTest : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatSpreadsheetsAndPeopleCopy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CellBlock>("cells");
        QTest::newRow("one cell") << "Mercury" << CellBlock{{"Mercury"}};
        // A line end after the last row adds no empty row, while an empty line between rows gives
        // a row of one empty cell.
        QTest::newRow("a column, line end after the last")
            << "Jan\nFeb\nMar\n" << CellBlock{{"Jan"}, {"Feb"}, {"Mar"}};
        QTest::newRow("tabs, CR LF lines") << "a\tb\r\nc\td\r\n" << CellBlock{{"a", "b"}, {"c", "d"}};
        QTest::newRow("old Mac line ends") << "a\tb\rc\td" << CellBlock{{"a", "b"}, {"c", "d"}};
        QTest::newRow("empty cells kept")
            << "Mercury\t\t0.39\n\tVenus\t" << CellBlock{{"Mercury", "", "0.39"}, {"", "Venus", ""}};
        // Rows shorter than the widest are padded with empty cells, so every row ends up with the
        // same count.
        QTest::newRow("short rows filled") << "a\tb\tc\nd\n" << CellBlock{{"a", "b", "c"}, {"d", "", ""}};
        QTest::newRow("empty line in the middle") << "a\n\nb" << CellBlock{{"a"}, {""}, {"b"}};
        QTest::newRow("quoted tab, line break and quote")
            << "\"x\ty\"\t\"two\nlines\"\t\"say \"\"hi\"\"\"\nz\t\t"
            << CellBlock{{"x\ty", "two\nlines", "say \"hi\""}, {"z", "", ""}};
        QTest::newRow("a quote inside a cell is text") << "5\" wide\t3" << CellBlock{{"5\" wide", "3"}};
        // A quote that never closes is kept as text, and the tab and line break after it still
        // split cells.
        QTest::newRow("a quote never closed is text") << "\"open\tb\nc\td" << CellBlock{{"\"open", "b"}, {"c", "d"}};
        QTest::newRow("comma-separated, quoted comma")
            << "\"Smith, John\",42\nDoe,7\n" << CellBlock{{"Smith, John", "42"}, {"Doe", "7"}};
        QTest::newRow("commas in a tab-separated block stay")
            << "1,5\t2\n3\t4,5" << CellBlock{{"1,5", "2"}, {"3", "4,5"}};
        // Commas split cells only when every line gives the same count; here the lines would give
        // two and one, so each line stays a single cell.
        QTest::newRow("commas that do not line up: one cell a line")
            << "Hello, world\nBye" << CellBlock{{"Hello, world"}, {"Bye"}};
        QTest::newRow("empty") << "" << CellBlock{};
    }

    void readsWhatSpreadsheetsAndPeopleCopy()
    {
        QFETCH(QString, text);
        QFETCH(CellBlock, cells);
        QCOMPARE(ClipboardText::parse(text), cells);
    }

    void writesTextThatReadsBackTheSame_data()
    {
        QTest::addColumn<CellBlock>("cells");
        QTest::newRow("plain") << CellBlock{{"a", "b"}, {"c", "d"}};
        QTest::newRow("awkward cells") << CellBlock{{"\"quoted\"", "tab\there", "line\nbreak", "Smith, John"},
                                                     {"", "", "", "r\rc"}};
        QTest::newRow("last row one empty cell") << CellBlock{{"x"}, {""}};
        QTest::newRow("one empty cell") << CellBlock{{""}};
        QTest::newRow("empty row between") << CellBlock{{"x"}, {""}, {"y"}};
    }

    void writesTextThatReadsBackTheSame()
    {
        QFETCH(CellBlock, cells);
        QCOMPARE(ClipboardText::parse(ClipboardText::toTabSeparated(cells)), cells);
        QCOMPARE(ClipboardText::parseCsv(ClipboardText::toCsv(cells)), cells);
    }

    void writesTheFormsOtherProgramsRead()
    {
        const CellBlock cells{{"Smith, John", "42"}, {"say \"hi\"", ""}};
        // Tab-separated output leaves quotes and commas bare and ends without a final line break.
        QCOMPARE(ClipboardText::toTabSeparated(cells), QStringLiteral("Smith, John\t42\nsay \"hi\"\t"));
        // CSV quotes only cells holding a comma or a quote, doubles the quotes inside them, and
        // ends every row with CR LF, the last one included.
        QCOMPARE(ClipboardText::toCsv(cells), QStringLiteral("\"Smith, John\",42\r\n\"say \"\"hi\"\"\",\r\n"));
    }
};

QTEST_APPLESS_MAIN(ClipboardTextTest)
#include "test_clipboardtext.moc"
